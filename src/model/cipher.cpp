#include "model/cipher.h"

namespace {

// Changing the key makes every stored text unreadable: the constants are enciphered with it.
constexpr char kKey[] = "LanTuFang.Skylark";

QByteArray XorWithKey(QByteArray bytes) {
    const qsizetype keyLength = qsizetype(sizeof(kKey) - 1);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char(bytes[i] ^ kKey[i % keyLength]);
    return bytes;
}

} // namespace

QString DecipherText(const char* hex) {
    return QString::fromUtf8(XorWithKey(QByteArray::fromHex(QByteArray(hex))));
}

QByteArray EncipherText(const QString& text) {
    return XorWithKey(text.toUtf8()).toHex();
}
