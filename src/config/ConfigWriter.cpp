// ConfigWriter: the values of config.ini's lines replaced in place, the
// missing keys added to their sections.
#include "config/ConfigWriter.h"

#include "config/IniFile.h"
#include "config/SettingTable.h"
#include "config/Settings.h"
#include "core/FileRead.h"
#include "core/FileWrite.h"

#include <map>
#include <vector>

namespace {

// Taken off before the lines are read, since it would otherwise stand before the first header's
// "[", and put back at the front of the output.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

struct RawLine {
    std::string text; // without its line feed
    // False only for a last line that has no line feed after it.
    bool ended = false; // a line feed followed it
};

// Splits without loss: "a\r\nb" gives "a\r" ended and "b" not ended, so writing the lines back
// restores the text exactly. A final line feed makes no extra empty line.
std::vector<RawLine> SplitLines(std::string_view content)
{
    std::vector<RawLine> lines;
    while (!content.empty()) {
        const size_t end = content.find('\n');
        lines.push_back({std::string(content.substr(0, end)), end != std::string_view::npos});
        content.remove_prefix(end == std::string_view::npos ? content.size() : end + 1);
    }
    return lines;
}

// The file's own line end: that of its first line (CRLF or LF).
std::string_view LineEnd(const std::vector<RawLine>& lines)
{
    return !lines.empty() && lines.front().ended && lines.front().text.ends_with('\r') ? "\r\n" : "\n";
}

// Covers both reasons to leave a key alone, and is asked when replacing a value as well as when
// adding a missing key.
bool Untouched(const Settings& settings, const SettingSpec& spec, const SettingChanges& changes)
{
    return !changes.Marked(spec) || (spec.placement && settings.Fullscreen);
}

// Where the value itself stands in a key line's written value: before an
// inline "; comment", inside its quotes.
struct ValueSpan {
    size_t offset;
    size_t length;
};

// With `"800" ; note` written at offset 12, the cut at ';' and the trim leave `"800"`, and the
// span is offset 13, length 3. A blank value gives length 0, so the replacement is inserted there.
ValueSpan ValueItself(std::string_view line, const IniLine& read)
{
    std::string_view written = line.substr(read.valueOffset, read.valueLength);
    written = written.substr(0, written.find(';'));
    written = written.substr(0, written.find_last_not_of(" \t\v\f") + 1);
    const bool quoted = written.size() >= 2 && (written.front() == '"' || written.front() == '\'') &&
                        written.back() == written.front();
    return quoted ? ValueSpan{read.valueOffset + 1, written.size() - 2} : ValueSpan{read.valueOffset, written.size()};
}

// Puts the key's value in the line when what is written there reads as
// something else.
void UpdateValue(RawLine& line, const IniLine& read, const SettingSpec& spec, const Settings& settings)
{
    // The line is read into a copy and compared by meaning, not by spelling: a key code written as
    // 87 stays so when the binding is 0x57.
    Settings written = settings;
    ReadSetting(written, spec, read.value, {});
    if (SameSetting(written, settings, spec))
        return;
    const ValueSpan value = ValueItself(line.text, read);
    // `read` describes the text before this change, so neither its views nor its offsets may be
    // used afterwards.
    line.text.replace(value.offset, value.length, FormatSetting(settings, spec));
}

} // namespace

void SettingChanges::Mark(const SettingSpec& spec)
{
    // Sizes the list on first use; marks already set are kept.
    marked.resize(SettingTable().size());
    // The index is a distance between addresses, so `spec` must be an element of the setting table
    // itself, not a copy of one.
    marked[static_cast<size_t>(&spec - SettingTable().data())] = true;
}

bool SettingChanges::Marked(const SettingSpec& spec) const
{
    const auto index = static_cast<size_t>(&spec - SettingTable().data());
    // A fresh SettingChanges has an empty list, and the bound check makes every key of it
    // unmarked.
    return index < marked.size() && marked[index];
}

SettingChanges SettingChanges::All()
{
    SettingChanges all;
    all.marked.assign(SettingTable().size(), true);
    return all;
}

// Works in three steps: replace values in the lines while noting where each section ends, collect
// the missing keys, then write everything out. Lines are not inserted during the first step, so
// the indexes in `sectionEnd` stay right.
std::string UpdatedConfig(std::string_view original, const Settings& settings, const SettingChanges& changes)
{
    const bool marked = original.starts_with(kByteOrderMark);
    std::vector<RawLine> lines = SplitLines(marked ? original.substr(kByteOrderMark.size()) : original);
    const std::span<const SettingSpec> table = SettingTable();
    std::vector<bool> found(table.size(), false);
    std::map<std::string, size_t> sectionEnd; // lower-case section: index of its last header or key line
    std::string section;
    bool inSection = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        const IniLine read = ReadIniLine(lines[i].text);
        if (read.kind == IniLine::Section || read.kind == IniLine::BrokenSection) {
            // After a broken header no section is open, so the keys below it are passed over until
            // the next good header.
            inSection = read.kind == IniLine::Section;
            section = IniNameKey(read.name);
            if (inSection)
                sectionEnd[section] = i;
            continue;
        }
        if (read.kind != IniLine::Key || !inSection)
            continue;
        // Unknown keys move the end too, but blank lines and comments do not, so added keys land
        // straight after the last key. A section that appears twice is extended at its later
        // place.
        sectionEnd[section] = i;
        const SettingSpec* spec = FindSetting(read.name);
        // FindSetting goes by key name alone, so a known key under the wrong section has to be
        // turned away here.
        if (spec == nullptr || !SameIniName(spec->section, section))
            continue;
        const size_t index = static_cast<size_t>(spec - table.data());
        if (found[index]) // a later duplicate: the reader never takes it
            continue;
        // Set even when the key is left untouched, or the next loop could add a second line for
        // it.
        found[index] = true;
        if (!Untouched(settings, *spec, changes))
            UpdateValue(lines[i], read, *spec, settings);
    }

    // The missing keys that differ from their defaults, by section.
    std::map<std::string, std::vector<std::string>> added;
    std::vector<std::string> newSections; // in table order
    for (size_t i = 0; i < table.size(); ++i) {
        const SettingSpec& spec = table[i];
        // The default is worked out from the current settings: a ResolutionX equal to WindowWidth
        // is not added, as its absence already reads as that.
        if (found[i] || Untouched(settings, spec, changes) || SameSetting(WithDefault(settings, spec), settings, spec))
            continue;
        std::vector<std::string>& keys = added[spec.section];
        // The list is empty only for the section's first key, so each new section is named once.
        // The lookup does not fold case, so the table's section names must be lower-case like the
        // keys of `sectionEnd`.
        if (keys.empty() && !sectionEnd.contains(spec.section))
            newSections.emplace_back(spec.section);
        keys.push_back(std::string(spec.key) + "=" + FormatSetting(settings, spec));
    }

    const std::string_view end = LineEnd(lines);
    std::string out(marked ? kByteOrderMark : "");
    const auto appendKeys = [&](const std::vector<std::string>& keys) {
        for (const std::string& key : keys)
            out.append(key).append(end);
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        out += lines[i].text;
        // A carriage return is still part of the text, so only the line feed is put back.
        if (lines[i].ended)
            out += '\n';
        for (const auto& [name, last] : sectionEnd) {
            if (last != i || !added.contains(name))
                continue;
            // Without this the first added key would be glued to the file's last line: "[audio]"
            // with no line feed becomes "[audio]", a line end, then the key.
            if (!lines[i].ended)
                out += end;
            appendKeys(added[name]);
        }
    }
    for (const std::string& name : newSections) {
        if (!out.empty() && !out.ends_with('\n'))
            out += end;
        out.append("[").append(name).append("]").append(end);
        appendKeys(added[name]);
    }
    return out;
}

bool WriteConfig(const std::string& path, const Settings& settings, const SettingChanges& changes, std::string& error)
{
    error = RefusalToWrite(path, true, {});
    if (!error.empty())
        return false;
    std::string original;
    // Only an unreadable file stops the write, since writing then would lose its contents. A
    // missing one goes on with an empty `original`, and the message it may have left is cleared
    // below.
    if (ReadRegularFile(path, original, error) == FileReadError::Unreadable)
        return false;
    error.clear();
    PendingFile file;
    if (!file.Open(path, error))
        return false;
    file.Write(UpdatedConfig(original, settings, changes));
    // The outcome is Commit's, so a true result means the new file was put in place.
    return file.Commit(error);
}
