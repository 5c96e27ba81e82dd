// UpdateGameState: (state, keys just pressed, Debug, console) -> state or quit.
#include "app/Engine.h"

#include <gtest/gtest.h>

namespace {

enum Keys : unsigned { None = 0, Esc = 1, Pause = 2, Console = 4 };

struct StateCase {
    int state;
    unsigned keys;
    bool debug;
    bool consoleOpen;
    int expectedState;
    bool expectQuit;
    bool expectConsoleOpen;
};

bool QuitPosted(EngineContext& ctx)
{
    Message message;
    while (ctx.messages.Take(message)) {
        if (message.message == WM_QUIT)
            return true;
    }
    return false;
}

void PrintTo(const StateCase& c, std::ostream* out)
{
    *out << "state " << c.state << " keys " << c.keys << " -> " << c.expectedState;
}

std::string CaseName(const testing::TestParamInfo<StateCase>& info)
{
    const StateCase& c = info.param;
    const std::string state = c.state == Playing  ? "Playing"
                              : c.state == Paused ? "Paused"
                              : c.state == Exiting ? "Exiting"
                                                   : "Starting";
    std::string keys = c.keys == None ? "NoKey" : "";
    if (c.keys & Esc) keys += "Esc";
    if (c.keys & Pause) keys += "Pause";
    if (c.keys & Console) keys += "Console";
    return std::to_string(info.index) + "_" + state + "_" + keys + (c.debug ? "_Debug" : "") +
           (c.consoleOpen ? "_ConsoleOpen" : "");
}

class GameStateCases : public testing::TestWithParam<StateCase> {};

TEST_P(GameStateCases, Transition)
{
    const StateCase& c = GetParam();
    EngineContext ctx;
    ctx.gameState = c.state;
    ctx.settings.Debug = c.debug;
    ctx.devConsole.enabled = c.debug;
    ctx.devConsole.open = c.consoleOpen;
    ctx.keyboard.kDevConsole().code = 0xC0;
    ctx.keyboard.kPause().code = 0x50;
    if (c.keys & Esc)
        ctx.keyboard.Escape().Press();
    if (c.keys & Pause)
        ctx.keyboard.kPause().Press();
    if (c.keys & Console)
        ctx.keyboard.kDevConsole().Press();

    UpdateGameState(ctx);

    EXPECT_EQ(ctx.gameState, c.expectedState);
    EXPECT_EQ(QuitPosted(ctx), c.expectQuit);
    EXPECT_EQ(ctx.devConsole.open, c.expectConsoleOpen);
}

INSTANTIATE_TEST_SUITE_P(
    Table, GameStateCases,
    testing::Values(
        // state    keys           debug  console  -> state   quit   console
        StateCase{Playing, None, false, false, Playing, false, false},
        StateCase{Playing, Esc, false, false, Exiting, false, false},
        StateCase{Playing, Esc, true, false, Playing, true, false},
        StateCase{Playing, Esc, true, true, Playing, false, true},
        StateCase{Playing, Pause, false, false, Paused, false, false},
        StateCase{Playing, Pause, true, true, Playing, false, true},
        StateCase{Playing, Esc | Pause, false, false, Exiting, false, false},
        StateCase{Playing, Esc | Pause, true, false, Playing, true, false},
        StateCase{Exiting, Esc, false, false, Exiting, true, false},
        StateCase{Exiting, Esc, true, false, Exiting, true, false},
        StateCase{Exiting, Pause, false, false, Exiting, false, false},
        StateCase{Exiting, Esc, true, true, Exiting, false, true},
        StateCase{Paused, Pause, false, false, Playing, false, false},
        StateCase{Paused, Esc, false, false, Exiting, false, false},
        StateCase{Paused, Esc, true, false, Paused, true, false},
        StateCase{Paused, Esc | Pause, false, false, Exiting, false, false},
        StateCase{Paused, Pause, true, true, Paused, false, true},
        // The console toggles in every state, after any change of this call.
        StateCase{Playing, Console, true, false, Playing, false, true},
        StateCase{Playing, Console, true, true, Playing, false, false},
        StateCase{Playing, Pause | Console, true, false, Paused, false, true},
        StateCase{Exiting, Console, true, false, Exiting, false, true},
        StateCase{Playing, Console, false, false, Playing, false, false},
        StateCase{Starting, Esc | Pause, false, false, Starting, false, false}),
    CaseName);

TEST(GameState, HeldOrReleasedKeysDoNotAct)
{
    EngineContext ctx;
    ctx.gameState = Playing;
    ctx.keyboard.Escape().Press();
    ctx.keyboard.Escape().EndFrame(); // Held
    ctx.keyboard.kPause().Press();
    ctx.keyboard.kPause().Release(); // pressed and released in one intake
    UpdateGameState(ctx);
    EXPECT_EQ(ctx.gameState, Playing);
}

} // namespace
