// TextEncoding: the engine's wide text to and from UTF-8.
#pragma once

#include <string>
#include <string_view>

// Appends the UTF-8 form of `text` to `out`; invalid code points become U+FFFD.
void AppendUtf8(std::string& out, std::wstring_view text);
std::string ToUtf8(std::wstring_view text);
// Decodes UTF-8; malformed sequences become U+FFFD, one per bad byte.
std::wstring FromUtf8(std::string_view text);
