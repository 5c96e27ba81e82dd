// FileStems: file names checked and listed.
#include "console/FileStems.h"

#include "core/DataFolder.h"

#include <algorithm>
#include <filesystem>

bool IsFileStem(std::wstring_view name)
{
    return !name.empty() && name.size() <= 64 && std::all_of(name.begin(), name.end(), [](wchar_t c) {
        return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'-' || c == L'_';
    });
}

bool NameMaybeReplaced(const std::vector<std::wstring>& words, bool& replace)
{
    replace = words.size() == 3 && words[2] == L"replace";
    return (words.size() == 2 || replace) && IsFileStem(words[1]);
}

std::vector<std::wstring> FileStems(const char* folder, std::string_view extension)
{
    constexpr size_t kMaxListedFiles = 4096;
    std::vector<std::wstring> stems;
    for (const std::filesystem::path& listed : ListedFolders(folder)) {
        std::error_code error;
        size_t looked = 0;
        for (std::filesystem::directory_iterator it(listed, error), end;
             !error && it != end && looked < kMaxListedFiles; it.increment(error), ++looked) {
            const std::filesystem::path& path = it->path();
            // The name's own bytes: one that is not UTF-8 is not a stem
            // either, and a wide conversion of it would throw.
            const std::string bytes = path.stem().native();
            std::wstring stem(bytes.begin(), bytes.end());
            if (path.extension() == extension && IsFileStem(stem) && it->is_regular_file(error))
                stems.push_back(std::move(stem));
        }
    }
    std::sort(stems.begin(), stems.end());
    stems.erase(std::unique(stems.begin(), stems.end()), stems.end()); // a user's file over an installed one
    return stems;
}
