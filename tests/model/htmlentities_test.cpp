/*
 * Checks the decoder for named and numeric character references, which leaves alone whatever is
 * not a complete, valid reference.
 */
#include "model/htmlentities.h"

#include "support/qstringprinter.h"

#include <gtest/gtest.h>

namespace {

// The text is read once, so "&amp;lt;" stops at "&lt;", unlike with DecodeHtmlEntities, and
// "&nbsp;" stays a no-break space. Numbers that are no character, such as 0, a surrogate or one
// above 0x10FFFF, stay as written.
TEST(DecodeCharacterReferences, DecodesWhatReferencesNameAndKeepsTheRest) {
    const struct {
        const char* text;
        const char* decoded;
    } cases[] = {
        {"&quot;&amp;&lt;&gt;&nbsp;&#39;&apos;", "\"&<>\u00a0''"},
        {"&middot; na&iuml;ve caf&eacute; &hellip; &thetasym; &Omega;", "· naïve café … ϑ Ω"},
        {"&#20013;&#x4e2d;&#X4E2D;&#x1F600;", "中中中😀"},
        // Nothing invented: names that are none, references without ";", lone "&".
        {"&bogus; &amp &#; &#x; &#xZZ; &#-1; &#0; &#xD800; &#x110000; & ;", "&bogus; &amp &#; &#x; "
                                                                            "&#xZZ; &#-1; &#0; "
                                                                            "&#xD800; &#x110000; "
                                                                            "& ;"},
        {"a & b && c &&amp; d;", "a & b && c && d;"},
        {"&amp;lt;", "&lt;"},
        {"tail &", "tail &"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeCharacterReferences(QString::fromUtf8(c.text)),
                  QString::fromUtf8(c.decoded))
            << c.text;
}

} // namespace
