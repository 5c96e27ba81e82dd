// The one UTF-8 decoder: strict, one replacement per malformed piece.
#include "core/TextEncoding.h"

#include <gtest/gtest.h>

namespace {

// Feeds byte strings, valid and malformed, to FromUtf8 and compares the wide text, then sends one
// text through ToUtf8 and back.
struct DecodeCase {
    const char* name;
    std::string bytes;
    std::wstring expected;
};

class Utf8Decoding : public testing::TestWithParam<DecodeCase> {};

TEST_P(Utf8Decoding, DecodesOrReplaces)
{
    EXPECT_EQ(FromUtf8(GetParam().bytes), GetParam().expected);
}

// One replacement covers a piece that could still have become a character: E2 82 lacks just its
// last byte, so it gives one U+FFFD. C0 can start nothing and AF alone is a stray continuation, so
// that pair gives two. E0 80 and ED A0 already break at the second byte, hence three.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8Decoding,
    testing::Values(DecodeCase{"ascii", "spawn", L"spawn"},
                    DecodeCase{"two_three_four_bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80",
                               std::wstring{L'\u00E9', L'\u20AC', static_cast<wchar_t>(0x1F600)}},
                    // Accepted by a lenient decoder: overlong forms and encoded surrogates.
                    DecodeCase{"overlong_two_byte_slash", "\xC0\xAF", L"\uFFFD\uFFFD"},
                    DecodeCase{"overlong_three_byte", "\xE0\x80\xAF", L"\uFFFD\uFFFD\uFFFD"},
                    DecodeCase{"encoded_surrogate", "\xED\xA0\x80", L"\uFFFD\uFFFD\uFFFD"},
                    DecodeCase{"past_unicode", "\xF4\x90\x80\x80", L"\uFFFD\uFFFD\uFFFD\uFFFD"},
                    DecodeCase{"cut_short_at_end", "a\xE2\x82", L"a\uFFFD"},
                    DecodeCase{"cut_short_before_ascii", "\xE2\x82z", L"\uFFFDz"},
                    DecodeCase{"stray_continuation", "\x80x", L"\uFFFDx"}),
    [](const testing::TestParamInfo<DecodeCase>& testInfo) { return std::string(testInfo.param.name); });

TEST(Utf8Encoding, RoundTripsEveryPlane)
{
    // U+07FF and U+10FFFF are the last code points of the two-byte and four-byte forms; the latter
    // fits one element only where wchar_t has 32 bits.
    const std::wstring text{L'A', L'\u07FF', L'\uFFFC', static_cast<wchar_t>(0x10FFFF)};
    EXPECT_EQ(FromUtf8(ToUtf8(text)), text);
}

} // namespace
