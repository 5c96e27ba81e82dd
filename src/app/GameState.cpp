// GameState: Escape, kPause and kDevConsole move the game between Playing,
// Paused and Exiting, or end it. One transition per frame.
#include "app/Engine.h"

namespace {

// Escape from Playing or Paused: with Debug on the game ends at once,
// otherwise it freezes and dims, waiting for a second Escape.
void OnEscape(EngineContext& ctx)
{
    if (ctx.settings.Debug)
        PostQuitMessage(ctx.messages, 0);
    else
        ctx.gameState = GameState::Exiting;
}

} // namespace

void UpdateGameState(EngineContext& ctx)
{
    const bool consoleClosed = !ctx.devConsole.open;
    const bool escape = ctx.input.keyboard.Escape().JustPressed() && consoleClosed;
    // A playing demo ignores live game input; Escape and the console stay.
    const bool demoPlaying = ctx.demos.mode == DemoMode::Playing;
    const bool pause = ctx.input.keyboard.kPause().JustPressed() && consoleClosed && !demoPlaying;

    switch (ctx.gameState) {
    case GameState::Playing:
        if (escape)
            OnEscape(ctx);
        else if (pause)
            ctx.gameState = GameState::Paused;
        break;
    case GameState::Exiting:
        if (escape)
            PostQuitMessage(ctx.messages, 0);
        break;
    case GameState::Paused:
        if (escape)
            OnEscape(ctx);
        else if (pause)
            ctx.gameState = GameState::Playing;
        break;
    default:
        break;
    }

    if (ctx.input.keyboard.kDevConsole().JustPressed() && ctx.devConsole.enabled)
        ctx.devConsole.open = !ctx.devConsole.open;
}
