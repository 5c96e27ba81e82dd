// TextEncoding: UTF-8 conversions written out, independent of the C locale.
#include "core/TextEncoding.h"

#include <cstdint>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsScalarValue(char32_t c)
{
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
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

struct ByteRange {
    uint8_t low, high;
};

// The bytes that may follow a lead byte. The narrower ranges after E0, ED, F0
// and F4 shut out overlong forms, encoded surrogates and values past U+10FFFF.
ByteRange SecondByteRange(uint8_t lead)
{
    switch (lead) {
    case 0xE0: return {0xA0, 0xBF};
    case 0xED: return {0x80, 0x9F};
    case 0xF0: return {0x90, 0xBF};
    case 0xF4: return {0x80, 0x8F};
    default: return {0x80, 0xBF};
    }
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

char32_t DecodeUtf8(std::string_view text, size_t& position)
{
    const auto lead = static_cast<uint8_t>(text[position++]);
    const int length = SequenceLength(lead);
    if (length == 1)
        return lead;
    if (length == 0)
        return kReplacement;
    char32_t c = lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        if (position >= text.size())
            return kReplacement;
        const auto next = static_cast<uint8_t>(text[position]);
        const ByteRange allowed = k == 1 ? SecondByteRange(lead) : ByteRange{0x80, 0xBF};
        if (next < allowed.low || next > allowed.high)
            return kReplacement;
        c = (c << 6) | (next & 0x3F);
        ++position;
    }
    return c;
}

std::wstring FromUtf8(std::string_view text)
{
    std::wstring out;
    out.reserve(text.size());
    size_t position = 0;
    while (position < text.size())
        out += static_cast<wchar_t>(DecodeUtf8(text, position));
    return out;
}
