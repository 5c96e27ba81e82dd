// Fuzz target: any bytes typed into the open developer console. Bytes below
// 0x20 pick an editing key (Enter submits the line to the interpreter);
// other bytes arrive as characters behind a key-down, as the platform queues
// them. After each key the console draws a frame (with no renderer its text
// and shapes are dropped, but the line parsing runs). Nothing may crash, read
// out of bounds or hang.
#include "console/DevConsole.h"
#include "core/VirtualKeys.h"
#include "render/RenderContext.h"
#include "world/PhysicsWorld.h"
#include "world/StartingScene.h"
#include "world/WorldState.h"

#include <cstddef>
#include <cstdint>

namespace {

// Indexed by the byte modulo 10, so that 8, 9 and 13 are Backspace, Tab and
// Enter as in text.
constexpr VirtualKey kEditingKeys[] = {VK_LEFT,   VK_RIGHT, VK_UP,   VK_RETURN, VK_DOWN,
                                       VK_DELETE, VK_PRIOR, VK_NEXT, VK_BACK,   VK_TAB};

// The console over the starting world, with a renderer that has nothing
// loaded.
struct ConsoleOnWorld {
    ConsoleOnWorld()
    {
        InitPhysics(world, diagnostics, nullptr);
        BuildStartingScene(world, diagnostics);
        console.enabled = true;
        console.open = true;
    }

    Diagnostics diagnostics;
    WorldState world;
    MessageQueue messages;
    ConsoleTargets targets{world, messages, 0};
    DevConsole console;
    RendererState renderer;
    Transforms transforms;
    TextState text;
    Settings settings;
    RenderContext render{renderer, transforms, text, diagnostics, settings};
};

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
    ctx.console.OnKeyDown(ctx.targets, down);
    ctx.console.Update(ctx.render, 0.016, 0.0f);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ConsoleOnWorld ctx;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] < 0x20)
            Press(ctx, kEditingKeys[data[i] % std::size(kEditingKeys)], 0);
        else if (data[i] >= 0xF0 && i + 1 < size) // a character beyond Latin-1
            Press(ctx, VirtualKeyLetter('A'), 0x400u + data[++i]);
        else
            Press(ctx, VirtualKeyLetter('A'), data[i]);
    }
    Press(ctx, VK_RETURN, 0);
    return 0;
}
