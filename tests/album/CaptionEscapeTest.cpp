#include "CaptionEscape.h"

#include <gtest/gtest.h>

// The builder's preview and the player's pages write captions into one
// script by this one escape.
TEST(CaptionEscapeTest, CaptionsCannotEndTheScriptsStringOrOpenMarkup) {
    EXPECT_EQ(EscapeCaption(QStringLiteral("Rock & Roll's")),
              QStringLiteral("Rock &#38; Roll&#39;s"));
    // A caption stands in a script's string literal: a character that ends
    // the script's line there (a lone CR, a line or paragraph separator, any
    // control character) would break the whole caption box.
    EXPECT_EQ(EscapeCaption(QStringLiteral("a\rb\u2028c\u2029d\te\x01"
                                           "f\x7f")),
              QStringLiteral("a&#13;b&#8232;c&#8233;d&#9;e&#1;f&#127;"));
    // Blanks, letters and characters beyond ASCII stay as they are.
    EXPECT_EQ(EscapeCaption(QStringLiteral("\"#%&'()/<>@[\\]^`{|}~ ok a\u00e9")),
              QStringLiteral("&#34;&#35;&#37;&#38;&#39;&#40;&#41;&#47;&#60;&#62;&#64;&#91;&#92;"
                             "&#93;&#94;&#96;&#123;&#124;&#125;&#126; ok a\u00e9"));
}
