#pragma once

#include <QString>
#include <QStringView>

// The text that HTML character references in text stand for: HTML's named entities ("&eacute;",
// "&middot;"), "&apos;" and numeric references ("&#39;", "&#x4e2d;"), each ended by ";". A
// reference that names nothing, one without its ";" and a lone "&" stay as written.
QString DecodeCharacterReferences(QStringView text);
