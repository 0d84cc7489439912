#pragma once

#include <QString>
#include <QStringList>

// The addresses of an input file, one a line: UTF-8 (a byte-order mark is skipped), lines ended
// by LF or CR LF, spaces around an address dropped, empty lines and lines starting with "#" left
// out. False with the reason in error when the file cannot be read, is too large, or is no
// UTF-8 text.
bool ReadAddressFile(const QString& path, QStringList& addresses, QString& error);

// The addresses in their order, each once; repeated tells how many repeats were left out.
QStringList WithoutRepeats(const QStringList& addresses, int& repeated);
