// LineEditor: the console's input line: editing keys with the characters
// the platform queued behind them, history, Tab completion and submission.
#pragma once

#include "console/ConsoleOutput.h"
#include "console/LineQueue.h"
#include "platform/Messages.h"

#include <cstdint>
#include <string>
#include <vector>

class CommandRegistry;

// The most characters the history holds; past it the oldest lines go.
inline constexpr size_t kHistoryCharacterLimit = size_t{1} << 20;

// What a key-down reaches besides the line: the output (Tab's candidates,
// Page Up and Down), the queue Enter files the line in, the commands Tab
// completes from, the messages whose characters behind the key are its own,
// and the key that opens the console, which types nothing.
struct EditTargets {
    ConsoleOutput& output;
    LineQueue& queue;
    const CommandRegistry& commands;
    MessageQueue& messages;
    int consoleKey = 0;
};

struct LineEditor {
    std::wstring input;
    int32_t cursor = 0;
    int32_t inputScroll = 0; // the first input character shown; keeps the caret in the box
    std::vector<std::wstring> history;
    size_t historyCharacters = 0; // held in `history`
    int32_t historyIndex = 0;
    double caretTimer = 0.0;
    bool caretVisible = false;

    // A key-down while the console is open: editing, history, submission
    // (Enter files the line; it runs in the command phase), completion.
    void OnKeyDown(const Message& message, const EditTargets& targets);
    // A typed character that came without a key-down of its own (an input
    // method, a compose sequence, a character not on the layout): inserted
    // at the caret under the same rule as typed keys.
    void OnCharacter(const Message& message);
    void ResetInput();
};
