// IniFile: parsing, lookup and value conversions.
#include "config/IniFile.h"

#include "core/FileRead.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace {

// Parses ini text into a table and converts single values to numbers. Parse feeds one line at a
// time to ReadIniLine and stores each key under a name joined from section and key, both folded by
// IniNameKey; Find builds the same name to look it up. ReadIniLine also tells where the value
// stands in the raw line, which UpdatedConfig uses to replace it in place. The integer conversions
// share ReadDigits and Saturate, so a number too large is capped and does not wrap.
constexpr std::string_view kBlanks = " \t\v\f\r";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The carriage return counts as a blank, so CRLF and LF lines read alike.
std::string_view Trim(std::string_view text)
{
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    const size_t last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

std::string_view Unquote(std::string_view value)
{
    // At least two characters, so that a lone quote is not taken for its own pair; just one pair
    // comes off.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

} // namespace

// Only ASCII letters are folded, so the result does not depend on the locale and other bytes must
// match exactly.
std::string IniNameKey(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return out;
}

namespace {

// Digits in `base` from the start of `text`, accumulated with saturation;
// nothing when there is no digit.
std::optional<int64_t> ReadDigits(std::string_view text, int base)
{
    // Beyond int32_t on both sides, so a capped value still saturates once its sign is applied,
    // yet low enough that the next multiplication fits in 64 bits. 99999999999 stops at
    // 4294967296, and Saturate makes it 2147483647.
    constexpr int64_t kLimit = int64_t{1} << 32;
    int64_t value = 0;
    size_t count = 0;
    for (char c : text) {
        int digit = c >= '0' && c <= '9' ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : base;
        if (digit >= base)
            break;
        value = std::min(value * base + digit, kLimit);
        ++count;
    }
    if (count == 0)
        return std::nullopt;
    return value;
}

int32_t Saturate(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

} // namespace

IniFile IniFile::Load(const std::string& path)
{
    std::string content, reason;
    ReadRegularFile(path, content, reason); // a file that cannot be read reads as empty
    return Parse(content);
}

IniFile IniFile::Parse(std::string_view content)
{
    IniFile ini;
    if (content.substr(0, kByteOrderMark.size()) == kByteOrderMark)
        content.remove_prefix(kByteOrderMark.size());
    // One table of the right size from the start: no rehashing on big files.
    ini.values.reserve(static_cast<size_t>(std::count(content.begin(), content.end(), '\n')) + 1);
    std::string section;
    bool inSection = false;
    while (!content.empty()) {
        const size_t end = content.find('\n');
        const IniLine line = ReadIniLine(content.substr(0, end));
        content.remove_prefix(end == std::string_view::npos ? content.size() : end + 1);
        if (line.kind == IniLine::Section || line.kind == IniLine::BrokenSection) {
            inSection = line.kind == IniLine::Section;
            section = IniNameKey(line.name);
        } else if (line.kind == IniLine::Key && inSection) { // the first occurrence of a key wins
            // Lines are cut at line feeds, so neither name holds one, and section ab with key c
            // cannot collide with section a with key bc.
            ini.values.try_emplace(section + '\n' + IniNameKey(line.name), line.value);
        }
    }
    return ini;
}

IniLine ReadIniLine(std::string_view raw)
{
    const std::string_view line = Trim(raw);
    // Only whole lines are comments: a semicolon after a value stays part of the value.
    if (line.empty() || line.front() == ';')
        return {};
    if (line.front() == '[') {
        const size_t close = line.find(']');
        if (close == std::string_view::npos)
            return {IniLine::BrokenSection, {}, {}, 0, 0};
        return {IniLine::Section, Trim(line.substr(1, close - 1)), {}, 0, 0};
    }
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos)
        return {};
    const std::string_view key = Trim(line.substr(0, equals));
    if (key.empty())
        return {};
    const std::string_view written = Trim(line.substr(equals + 1));
    // An empty result of Trim does not point into raw, so the place right after the equals sign is
    // given, where a new value can be inserted.
    const size_t offset = written.empty() ? static_cast<size_t>(line.data() + equals + 1 - raw.data())
                                          : static_cast<size_t>(written.data() - raw.data());
    // Offset and length take in the quotes, the value does not: Key="5" gives offset 4, length 3
    // and value 5.
    return {IniLine::Key, key, Unquote(written), offset, written.size()};
}

bool SameIniName(std::string_view a, std::string_view b)
{
    return IniNameKey(a) == IniNameKey(b);
}

std::optional<std::string_view> IniFile::Find(std::string_view section, std::string_view key) const
{
    std::string name = IniNameKey(section);
    name += '\n';
    name += IniNameKey(key);
    const auto entry = values.find(name);
    if (entry == values.end())
        return std::nullopt;
    return std::string_view(entry->second);
}

// Leading digits count and the rest is ignored: 12ms reads as 12, and text without leading digits
// as 0.
int32_t ReadProfileInt(std::string_view value)
{
    const bool negative = !value.empty() && value.front() == '-';
    if (!value.empty() && (value.front() == '-' || value.front() == '+'))
        value.remove_prefix(1);
    const int64_t magnitude = ReadDigits(value, 10).value_or(0);
    return Saturate(negative ? -magnitude : magnitude);
}

std::optional<int32_t> ReadKeyCode(std::string_view value)
{
    value = Trim(value);
    const bool negative = !value.empty() && value.front() == '-';
    if (!value.empty() && (value.front() == '-' || value.front() == '+'))
        value.remove_prefix(1);
    std::optional<int64_t> magnitude;
    // 0x1B reads as 27. With no hex digit after the prefix the decimal reading takes over, stops
    // at the x and gives 0.
    if (value.size() > 2 && value[0] == '0' && (value[1] == 'x' || value[1] == 'X'))
        magnitude = ReadDigits(value.substr(2), 16);
    if (!magnitude)
        magnitude = ReadDigits(value, 10);
    if (!magnitude)
        return std::nullopt;
    return Saturate(negative ? -*magnitude : *magnitude);
}

float ReadNumber(std::string_view value)
{
    // strtod needs a terminating null, which a view need not have. Text that starts with no number
    // gives 0.
    const std::string text(value);
    return static_cast<float>(std::strtod(text.c_str(), nullptr));
}
