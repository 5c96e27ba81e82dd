/*
 * Drives a started engine by posting messages to its queue and running frames on a made-up clock.
 * Start comes first, as it installs that clock. Key and MouseMove only post, so their input waits
 * for the next frame run, while Submit runs one itself.
 */
#include "support/EngineSession.h"

#include "core/VirtualKeys.h"
#include "support/EngineFixture.h"

#include <utility>

namespace {

uint32_t ticks = 0;
uint32_t frameIndex = 0;

uint32_t UnevenTicks()
{
    // The first call adds 4 + 7 % 23 = 11 ms, the fourth 4 + 28 % 23 = 9. The exchange zeroes the
    // stall, so it lengthens one call only.
    return ticks += 4 + (++frameIndex * 7) % 23 + std::exchange(EngineSession::stallTicks, 0u);
}

} // namespace

uint32_t EngineSession::stallTicks = 0;

void EngineSession::RestartTicks()
{
    // ticks is left alone, so the clock never runs backwards.
    frameIndex = 0;
}

bool EngineSession::Start(const std::string& config)
{
    started = StartEngine(folder, ctx, config);
    clock.tickSource = &UnevenTicks;
    return started;
}

void EngineSession::Stop()
{
    // A second Stop, or one after a failed Start, does nothing.
    if (std::exchange(started, false))
        ShutdownEngine(ctx);
}

void EngineSession::Frames(int count)
{
    for (int i = 0; i < count; ++i)
        RunFrame(ctx, clock);
}

void EngineSession::Submit(std::wstring_view line)
{
    ctx.devConsole.open = true;
    for (wchar_t c : line) {
        Message character;
        character.message = WM_CHAR;
        character.wParam = static_cast<uint64_t>(c);
        ctx.messages.Post(character);
    }
    ctx.messages.Post(KeyDownMessage(VK_RETURN));
    RunFrame(ctx, clock);
    ctx.devConsole.open = false;
}

void EngineSession::Key(uint16_t code, uint32_t keyMessage)
{
    ctx.messages.Post(RawKeyMessage(code, keyMessage));
    // A press also posts the window message; other raw events go alone.
    if (keyMessage == WM_KEYDOWN)
        ctx.messages.Post(KeyDownMessage(code));
}

void EngineSession::MouseMove(int32_t dx, int32_t dy)
{
    Message mouse;
    mouse.message = WM_INPUT;
    mouse.raw.dwType = RIM_TYPEMOUSE;
    mouse.raw.mouse = {dx, dy, 0, 0};
    ctx.messages.Post(mouse);
}

bool EngineSession::ConsoleHas(std::wstring_view text) const
{
    for (const std::wstring& line : ctx.devConsole.lines)
        if (line.find(text) != std::wstring::npos)
            return true;
    return false;
}
