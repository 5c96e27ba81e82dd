// Fuzz target: any text typed into the open developer console. Bytes below
// 0x20 pick an editing key (Enter submits the line to the interpreter); a
// byte from 0xF0 takes the next three as any code point, typed behind a
// key-down (0xF0 to 0xF7) or alone as an input method sends it (0xF8 on);
// other bytes are characters behind a key-down. After each key the console
// draws a frame (with no renderer its text and shapes are dropped, but the
// layout logic runs).
//
// Nothing may crash, read out of bounds or hang, and every reply must hold:
// only characters that were typed or that the console's messages are made
// of (printable ASCII), no NUL, and a spawn's confirmation ends in three
// numbers that read back as the position the line asked for.
//
// The world is built once per process; what a line can change (the
// console, the message queue, spawned entities, the settings) is put back
// between inputs. The target works in a temporary folder of its own (lines
// write and read files there: condump, writeconfig, exec), so corpus folders
// are given as absolute paths.
#include "config/Settings.h"
#include "console/ConsoleDisplay.h"
#include "console/DevConsole.h"
#include "core/VirtualKeys.h"
#include "render/RenderContext.h"
#include "support/ConsoleLinks.h"
#include "world/PhysicsWorld.h"
#include "maps/MapLoading.h"
#include "world/WorldState.h"
#include "world/Simulation.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cwchar>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// Indexed by the byte modulo 12, so that 8, 9 and 13 are Backspace, Tab and
// Enter as in text.
constexpr VirtualKey kEditingKeys[] = {VK_LEFT,  VK_RETURN, VK_UP,  VK_RIGHT, VK_DOWN, VK_DELETE,
                                       VK_PRIOR, VK_NEXT,   VK_BACK, VK_TAB,  VK_HOME, VK_END};

Settings StartingSettings()
{
    Settings s;
    s.kDevConsole = VK_OEM_3;
    return s;
}

// The console over the starting world, with a renderer that has nothing
// loaded, in a folder of its own: lines may write files (condump,
// writeconfig) and read scripts.
struct ConsoleOnWorld {
    ConsoleOnWorld()
    {
        char folder[] = "/tmp/veltrane-fuzz-console-XXXXXX";
        if (mkdtemp(folder) == nullptr || chdir(folder) != 0)
            std::abort();
        InitPhysics(world, diagnostics, nullptr);
        BuildStartingScene(world, diagnostics);
        startingEntities = world.entityList.size();
    }

    // Back to the state after start-up: no spawned entity, no message, a
    // fresh open console.
    void Reset()
    {
        while (world.entityList.size() > startingEntities) {
            world.entityList.pop_back();
            world.dynamicsWorld->entities.pop_back(); // its destructor takes the body out of the world
        }
        world.spawnedEntities = 0;
        links.spawned.clear();
        links.changed.clear();
        Message left;
        while (messages.Take(left)) {
        }
        console = DevConsole{};
        settings = latchedSettings = StartingSettings();
        console.enabled = true;
        console.open = true;
    }

    Diagnostics diagnostics;
    WorldState world;
    size_t startingEntities = 0;
    MessageQueue messages;
    Settings settings = StartingSettings();
    Settings latchedSettings = settings;
    DevConsole console;
    ConsoleLinks links{console, world, messages, settings, latchedSettings};
    RendererState renderer;
    Transforms transforms;
    TextState text;
    RenderContext render{renderer, transforms, text, diagnostics, settings};
};

// A frame of the console: its slide, then its drawing.
void Frame(ConsoleOnWorld& ctx)
{
    AdvanceConsole(ctx.console, 0.016, 0.0f);
    DrawConsole(ctx.render, ctx.console);
}

void Press(ConsoleOnWorld& ctx, VirtualKey key, uint32_t character)
{
    if (character != 0) {
        Message typed;
        typed.message = WM_CHAR;
        typed.wParam = character;
        ctx.messages.Post(typed);
    }
    Message down;
    down.message = WM_KEYDOWN;
    down.wParam = key;
    ctx.console.OnKeyDown(down, ctx.messages, ctx.settings.kDevConsole, ctx.links.commands);
    while (!ctx.console.submitted.empty())
        ctx.console.RunSubmitted(ctx.links.commands, kMaxConsoleLinesPerFrame);
    Frame(ctx);
}

void TypeAlone(ConsoleOnWorld& ctx, uint32_t character)
{
    Message typed;
    typed.message = WM_CHAR;
    typed.wParam = character;
    ctx.console.OnCharacter(typed);
    Frame(ctx);
}

std::vector<std::wstring> Words(std::wstring_view line)
{
    std::vector<std::wstring> words;
    for (size_t start = 0; start < line.size();) {
        const size_t end = std::min(line.find(L' ', start), line.size());
        if (end > start)
            words.emplace_back(line.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

// The stored line without its "&#0k" kind codes.
std::wstring WithoutCodes(const std::wstring& line)
{
    std::wstring text;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line.compare(i, 3, L"&#0") == 0 && i + 3 < line.size() && line[i + 3] >= L'0' && line[i + 3] <= L'5')
            i += 3;
        else
            text += line[i];
    }
    return text;
}

// "Spawned N 'id' at coordinates X Y Z": the three numbers read back, and
// when the submitted line gave the position, each is its coordinate as "%f"
// writes it (six decimals: 1e-8 reads 0.000000).
void CheckConfirmation(const std::wstring& reply, const std::wstring& submitted)
{
    const std::vector<std::wstring> words = Words(reply);
    if (words.size() < 3)
        std::abort();
    const std::vector<std::wstring> asked = Words(submitted);
    for (size_t i = 0; i < 3; ++i) {
        const std::wstring& number = words[words.size() - 3 + i];
        wchar_t* end = nullptr;
        std::wcstod(number.c_str(), &end);
        if (end != number.c_str() + number.size())
            std::abort();
        if (asked.size() < 6)
            continue;
        const auto coordinate = static_cast<float>(std::wcstod(asked[3 + i].c_str(), nullptr));
        char expected[64];
        const int length = std::snprintf(expected, sizeof expected, "%f", static_cast<double>(coordinate));
        if (length <= 0 || number != std::wstring(expected, expected + length))
            std::abort();
    }
}

// Every stored line against what was typed; each confirmation against the
// line echoed before it.
void CheckReplies(const DevConsole& console, const std::set<wchar_t>& typed)
{
    std::wstring submitted;
    for (const std::wstring& stored : console.lines) {
        const std::wstring line = WithoutCodes(stored);
        for (const wchar_t c : line) {
            // Printable ASCII, or the section sign of the key named 0xDF.
            const bool formatted = (c >= 0x20 && c <= 0x7E) || c == 0xA7;
            if (c == L'\0' || (!formatted && typed.count(c) == 0))
                std::abort();
        }
        if (line.starts_with(L">> "))
            submitted = line.substr(3);
        else if (line.starts_with(L"Spawned "))
            CheckConfirmation(line, submitted);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static ConsoleOnWorld ctx;
    ctx.Reset();
    std::set<wchar_t> typed;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] < 0x20) {
            Press(ctx, kEditingKeys[data[i] % std::size(kEditingKeys)], 0);
        } else if (data[i] >= 0xF0 && i + 3 < size) {
            const uint32_t character = ((uint32_t{data[i + 1]} << 16) | (uint32_t{data[i + 2]} << 8) | data[i + 3]) % 0x110000;
            typed.insert(static_cast<wchar_t>(character));
            if (data[i] < 0xF8)
                Press(ctx, VirtualKeyLetter('A'), character);
            else
                TypeAlone(ctx, character);
            i += 3;
        } else {
            typed.insert(static_cast<wchar_t>(data[i]));
            Press(ctx, VirtualKeyLetter('A'), data[i]);
        }
    }
    Press(ctx, VK_RETURN, 0);
    CheckReplies(ctx.console, typed);
    return 0;
}
