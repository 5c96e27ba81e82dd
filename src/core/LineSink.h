// LineSink: somewhere a subsystem hands a piece of text with its line kind
// without knowing who shows it (the developer console, a test's recorder).
// An empty sink drops the text.
#pragma once

#include "core/LineKind.h"

#include <string_view>

struct LineSink {
    void (*write)(void* target, LineKind kind, std::wstring_view text) = nullptr;
    void* target = nullptr;

    void operator()(LineKind kind, std::wstring_view text) const
    {
        if (write != nullptr)
            write(target, kind, text);
    }
};
