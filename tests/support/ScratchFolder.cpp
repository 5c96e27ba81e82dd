// ScratchFolder: mkdtemp, chdir in, and everything removed on the way out.
#include "support/ScratchFolder.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

ScratchFolder::ScratchFolder() : previous(std::filesystem::current_path())
{
    std::string pattern = (std::filesystem::temp_directory_path() / "veltrane-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a scratch folder");
    path = pattern;
    std::filesystem::current_path(path);
}

ScratchFolder::~ScratchFolder()
{
    std::filesystem::current_path(previous);
    std::error_code ignored;
    std::filesystem::permissions(path, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(path, ignored);
}

void ScratchFolder::CopyData() const
{
    // What the program reads, not what a run of it wrote there (the log,
    // screenshots, dumps, recorded demos).
    const std::filesystem::path data = VELTRANE_DATA_DIR;
    for (const char* kept : {"config.ini", "Shaders", "Models", "Sounds", "Maps", "Demos/tour.vdemo"}) {
        std::filesystem::create_directories((path / kept).parent_path());
        std::filesystem::copy(data / kept, path / kept, std::filesystem::copy_options::recursive);
    }
}

void ScratchFolder::Write(const std::string& name, const std::string& content) const
{
    std::ofstream(path / name, std::ios::binary) << content;
}

std::string ScratchFolder::Read(const std::string& name) const
{
    std::ifstream file(path / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}
