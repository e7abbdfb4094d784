// Escaping outside text for messages: what stays, what becomes an escape, and where a long text is cut.
#include "app/Printable.h"

#include <gtest/gtest.h>

namespace suds::app {
namespace {

TEST(Printable, EscapesEveryByteATerminalActsOn) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"plain text 123", "plain text 123"},
        {"a\nb\rc\td", "a\\nb\\rc\\td"},
        {"\x1b[31mred", "\\x1b[31mred"},
        {std::string("nul\0byte", 8), "nul\\x00byte"},
        {"del\x7f", "del\\x7f"},
        {"back\\slash", "back\\\\slash"},
        {"\xc3\xa9t\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80",
         "\xc3\xa9t\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"},
        {"\xc2\x9b"
         "2J",
         "\\xc2\\x9b2J"},  // the 8-bit CSI, written as UTF-8
        {"\x9b"
         "2J",
         "\\x9b2J"},                                   // and as a raw byte
        {"\xc3", "\\xc3"},                             // a letter cut short
        {"\xc0\xaf", "\\xc0\\xaf"},                    // an overlong slash
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},           // a surrogate half
        {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},  // beyond U+10FFFF
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(Printable(in), out) << out;
}

TEST(Printable, QuoteEscapesQuotesAndCutsLongTexts) {
    EXPECT_EQ(Quote("it's"), "'it\\'s'");
    EXPECT_EQ(Quote(""), "''");
    EXPECT_EQ(Quote("abcdef", 4), "'abcd...'");
    // A cut never splits a letter into escapes.
    EXPECT_EQ(Quote("ab\xc3\xa9zz", 3), "'ab...'");
    EXPECT_EQ(Quote(std::string(1000, '\n')).size(), 2 + 200 * 2 + 3u);
}

}  // namespace
}  // namespace suds::app
