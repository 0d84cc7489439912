/*
 * Checks that enciphered text is stored as hex digits, can be read back in either letter case, and
 * does not show the original.
 */
#include "model/cipher.h"

#include "support/qstringprinter.h"

#include <gtest/gtest.h>

namespace {

TEST(Cipher, deciphersWhatWasEnciphered) {
    for (const QString& text :
         {QString("请输入博客地址"), QString("http://x.lofter.com/"), QString()}) {
        const QByteArray hex = EncipherText(text);
        EXPECT_EQ(DecipherText(hex.constData()), text);
        EXPECT_EQ(DecipherText(hex.toUpper().constData()), text);
    }
}

TEST(Cipher, storesNoPlainText) {
    const QString text = "the same letters, the same letters";
    const QByteArray hex = EncipherText(text);
    // Two hex digits for each UTF-8 byte: the cipher adds no length.
    EXPECT_EQ(hex.size(), text.toUtf8().size() * 2);
    EXPECT_NE(hex, text.toUtf8().toHex());
    EXPECT_FALSE(QByteArray::fromHex(hex).contains("same"));
}

} // namespace
