#pragma once

#include <QString>
#include <QStringList>

// Marker-based text routines the site adapters take pages apart with. Positions count UTF-16
// units; -1 means the marker does not occur. All searches are case-sensitive.

enum : unsigned {
    EXTRACT_CONSUME = 1, // afterwards the source is what follows the start marker
    EXTRACT_TO_END = 2,  // a missing end marker gives everything after the start marker
};

QString ExtractBetween(QString& source, const QString& startMarker, const QString& endMarker,
                       unsigned options);
qsizetype SkipPast(const QString& marker, bool includeMarker, QString& text);
qsizetype CutAt(const QString& marker, QString& text);
qsizetype CountOf(const QString& text, const QString& separator);
// A text without the separator gives 0 and no pieces at all.
qsizetype SplitText(const QString& text, const QString& separator, QStringList& pieces);
void ReplaceList(QString& target, const QString& findList, const QString& replaceList);
QString DecodeUnicodeEscapes(const QString& text);
// The value of a hexadecimal digit, either case; -1 for another character.
int HexDigit(QChar c);
