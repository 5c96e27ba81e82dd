// IniFile: the engine's reader for INI settings files.
//
// Rules: "[section]" headers and "key=value" lines; section and key names
// match without regard to case; the first occurrence of a key in a section
// wins; blanks around names and values are trimmed and one pair of matching
// quotes around a value is removed; lines starting with ';' are comments; a
// UTF-8 byte-order mark and CRLF line ends are accepted; any other line is
// ignored. A missing or unreadable file reads as empty.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

// One line as the reader takes it: a section header (BrokenSection: "[" with
// no "]", which leaves every section), a "key=value" line, or anything else
// (blank, comment, ignored). For a key, `name` and `value` are as read
// (trimmed, unquoted) and the value as written spans `valueLength`
// characters from `valueOffset` of the raw line.
struct IniLine {
    enum Kind { Other, Section, BrokenSection, Key } kind = Other;
    std::string_view name;
    std::string_view value;
    size_t valueOffset = 0;
    size_t valueLength = 0;
};

// `raw` is one line without its line feed.
IniLine ReadIniLine(std::string_view raw);
// Section and key names match without regard to case: both the same in
// this form.
std::string IniNameKey(std::string_view name);
bool SameIniName(std::string_view a, std::string_view b);

class IniFile {
public:
    static IniFile Load(const std::string& path);
    static IniFile Parse(std::string_view content);

    std::optional<std::string_view> Find(std::string_view section, std::string_view key) const;

private:
    // Values by lower-case "section\nkey": names hold no line break.
    std::unordered_map<std::string, std::string> values;
};

// Integer reading of a value: optional sign and decimal digits, stopping at the
// first other character; no digits give 0; out-of-range values saturate.
int32_t ReadProfileInt(std::string_view value);
// Key-code reading: decimal, or hexadecimal after "0x"; nothing when the text
// does not start with a number.
std::optional<int32_t> ReadKeyCode(std::string_view value);
// Number reading: the C library's text-to-double conversion, 0.0 when the text
// is not a number.
float ReadNumber(std::string_view value);
