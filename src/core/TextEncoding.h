// TextEncoding: the engine's wide text to and from UTF-8.
#pragma once

#include <string>
#include <string_view>

// Appends the UTF-8 form of `text` to `out`; invalid code points become U+FFFD.
void AppendUtf8(std::string& out, std::wstring_view text);
std::string ToUtf8(std::wstring_view text);
// Decodes UTF-8 strictly; each malformed piece becomes one U+FFFD.
std::wstring FromUtf8(std::string_view text);
// Decodes the code point at `position` (which must be inside `text`) and
// moves past it. Overlong forms, encoded surrogates, values past U+10FFFF,
// stray continuation bytes and sequences cut short give one U+FFFD for the
// longest well-formed start they have (Unicode's maximal-subpart rule), so no
// byte is read twice or past the end.
char32_t DecodeUtf8(std::string_view text, size_t& position);
