/*
 * Checks that text kept in fixed char16_t arrays stays within them, both when SetFieldText writes
 * it and when FieldText reads it back.
 */
#include "settings/softdata.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(FieldText, LongTextIsCutToKeepTheTerminatingNul) {
    char16_t field[8];
    // Filled with x, so a terminator in the last unit can only come from the call: 12 units are
    // offered and 7 fit before it.
    std::fill(std::begin(field), std::end(field), u'x');
    SetFieldText(field, QStringLiteral("云雀0123456789"));
    EXPECT_EQ(FieldText(field), QStringLiteral("云雀01234"));
    EXPECT_EQ(field[7], u'\0');
}

TEST(FieldText, ShorterTextClearsWhatALongerOneLeft) {
    char16_t field[8];
    SetFieldText(field, QStringLiteral("abcdefg"));
    SetFieldText(field, QStringLiteral("ab"));
    EXPECT_EQ(FieldText(field), QStringLiteral("ab"));
    EXPECT_TRUE(std::all_of(field + 2, field + 8, [](char16_t unit) { return unit == 0; }));
}

TEST(FieldText, FieldWithoutNulReadsNoFurtherThanItsEnd) {
    char16_t fields[2][4] = {{u'a', u'b', u'c', u'd'}, {u'e', u'f', 0, 0}};
    EXPECT_EQ(FieldText(fields[0]), QStringLiteral("abcd"));
}

} // namespace
