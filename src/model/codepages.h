#pragma once

#include <QByteArray>
#include <QString>

// Code page numbers as the service and the file formats name them. GBK stands in for the
// ANSI code page.
enum CodePage : int {
    CP_ANSI = 0,
    CP_GBK = 936,
    CP_BIG5 = 950,
    CP_EUCKR = 51949,
    CP_UTF8 = 65001,
};

// GBK bytes; a character GBK cannot hold becomes "?"; ends at the first NUL.
QByteArray WideToGbk(const QString& text);
// Converts exactly byteCount bytes; the result ends at its first NUL character.
QString BytesToWide(const char* bytes, int codePage, qsizetype byteCount);
// Byte-structure test only; pure ASCII is not UTF-8 by this test.
bool IsUtf8(const char* bytes, qsizetype byteCount);
