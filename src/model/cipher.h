#pragma once

#include <QString>

// User-facing texts that the program keeps enciphered: hexadecimal of the UTF-8 bytes, each
// XOR-ed with the fixed key text. EncipherText exists to produce the constants.
QString DecipherText(const char* hex);
QByteArray EncipherText(const QString& text);
