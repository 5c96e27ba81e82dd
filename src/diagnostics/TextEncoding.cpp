// TextEncoding: UTF-8 conversions written out, independent of the C locale.
#include "diagnostics/TextEncoding.h"

#include <cstdint>

namespace {

// Converts between wide text and UTF-8, putting U+FFFD in place of whatever has no valid form.
// Encoding goes character by character through AppendCodePoint; decoding sizes each sequence from
// its lead byte, gathers the continuation bytes and then checks the result. Both directions use
// IsScalarValue, so they reject the same code points.
constexpr char32_t kReplacement = 0xFFFD;

bool IsScalarValue(char32_t c)
{
    // Excludes the surrogate range and values beyond Unicode's last code point.
    return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}

void AppendCodePoint(std::string& out, char32_t c)
{
    if (!IsScalarValue(c))
        c = kReplacement;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // U+20AC takes this branch and becomes E2 82 AC: the top 4 bits, then two groups of 6.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Length of the sequence a lead byte opens and the bits it carries; 0 for a
// byte that cannot open one.
int SequenceLength(uint8_t lead)
{
    if (lead < 0x80) return 1;
    // C0 and C1 are left out because they could only open overlong forms of ASCII.
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    // Leads above F4 would encode values past 0x10FFFF.
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

} // namespace

void AppendUtf8(std::string& out, std::wstring_view text)
{
    for (wchar_t c : text)
        AppendCodePoint(out, static_cast<char32_t>(c));
}

std::string ToUtf8(std::wstring_view text)
{
    std::string out;
    out.reserve(text.size());
    AppendUtf8(out, text);
    return out;
}

std::wstring FromUtf8(std::string_view text)
{
    std::wstring out;
    // Enough for any input, since each wide character uses up at least one byte.
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<uint8_t>(text[i]);
        const int length = SequenceLength(lead);
        // The shift leaves the lead's payload bits: 0x1F for length 2, 0x0F for 3 and 0x07 for 4.
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        // Checking the length here keeps the loop from reading past the end of the text.
        bool valid = length > 0 && i + length <= text.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto next = static_cast<uint8_t>(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        // Refuses overlong forms, such as E0 80 80 for zero, and encoded surrogates.
        valid = valid && IsScalarValue(c) && !(length == 3 && c < 0x800) && !(length == 4 && c < 0x10000);
        out += static_cast<wchar_t>(valid ? c : kReplacement);
        // Moving one byte after a failure lets decoding pick up again: E2 82 41 gives two
        // replacements, then 'A'.
        i += valid ? length : 1;
    }
    return out;
}
