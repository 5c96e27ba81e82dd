// ScratchFolder: a fresh temporary working directory for one test.
#pragma once

#include <filesystem>
#include <string>

class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Copies what the program reads at run time (config.ini, Shaders/,
    // Models/, Sounds/, Maps/, the demo kept in Demos/) in.
    void CopyData() const;
    void Write(const std::string& name, const std::string& content) const;
    std::string Read(const std::string& name) const;
    const std::filesystem::path& Path() const { return path; }

private:
    std::filesystem::path previous;
    std::filesystem::path path;
};
