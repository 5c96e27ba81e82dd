// LibraryChatter: what the libraries print on their own while they start.
//
// ALSA and OpenAL Soft print a dozen lines on a machine without a sound
// card, and Mesa prints its loader's complaints, before the engine's one
// clear line in the log. Unless Platform::ShowLibraryChatter(true) was said
// (Debug=1), a QuietLibraries points standard error at /dev/null for as
// long as it lives, around the calls that start those libraries.
#pragma once

namespace Platform {

class QuietLibraries {
public:
    QuietLibraries();
    ~QuietLibraries();
    QuietLibraries(const QuietLibraries&) = delete;
    QuietLibraries& operator=(const QuietLibraries&) = delete;

private:
    int saved = -1; // standard error as it was, while it points at /dev/null
};

// Whether library chatter is shown (Debug=1).
bool LibraryChatterShown();

} // namespace Platform
