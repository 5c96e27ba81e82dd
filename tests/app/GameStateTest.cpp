// UpdateGameState: (state, keys just pressed, Debug, console) -> state or quit.
#include "app/Engine.h"

#include <gtest/gtest.h>

namespace {

// Runs UpdateGameState once for each row of a table and checks what it left behind. A case builds
// a bare EngineContext, sets the state, Debug and console flags, presses the row's keys, makes the
// call, then compares the state, the posted quit and the console's open flag. The keys are single
// bits, so a row can press several in the same frame. A separate test walks buttons through their
// held and released states to show that only a fresh press counts.
enum Keys : unsigned { None = 0, Esc = 1, Pause = 2, Console = 4 };

struct StateCase {
    GameState state;
    unsigned keys;
    bool debug;
    bool consoleOpen;
    GameState expectedState;
    bool expectQuit;
    bool expectConsoleOpen;
};

// Takes messages off the queue until it meets WM_QUIT or the queue is empty. The messages it
// passes are gone, so a second call does not find the same quit again.
bool QuitPosted(EngineContext& ctx)
{
    Message message;
    while (ctx.messages.Take(message)) {
        if (message.message == WM_QUIT)
            return true;
    }
    return false;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// StateCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const StateCase& c, std::ostream* out)
{
    *out << "state " << static_cast<int>(c.state) << " keys " << c.keys << " -> " << static_cast<int>(c.expectedState);
}

// GoogleTest wants unique names made of letters, digits and underscores. The leading index keeps
// rows apart even when the rest is equal: the third row becomes "2_Playing_Esc_Debug".
std::string CaseName(const testing::TestParamInfo<StateCase>& info)
{
    const StateCase& c = info.param;
    const std::string state = c.state == GameState::Playing  ? "Playing"
                              : c.state == GameState::Paused ? "Paused"
                              : c.state == GameState::Exiting ? "Exiting"
                                                   : "Starting";
    std::string keys = c.keys == None ? "NoKey" : "";
    // Keys are appended in a fixed order, so Esc | Pause reads "EscPause".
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
    // The debug column drives both the setting and the console's enabled flag, so no row has one
    // without the other.
    ctx.settings.Debug = c.debug;
    ctx.devConsole.enabled = c.debug;
    ctx.devConsole.open = c.consoleOpen;
    ctx.input.keyboard.kDevConsole().code = 0xC0;
    ctx.input.keyboard.kPause().code = 0x50;
    if (c.keys & Esc)
        ctx.input.keyboard.Escape().Press();
    if (c.keys & Pause)
        ctx.input.keyboard.kPause().Press();
    if (c.keys & Console)
        ctx.input.keyboard.kDevConsole().Press();

    UpdateGameState(ctx);

    EXPECT_EQ(ctx.gameState, c.expectedState);
    // This check empties the queue up to the quit, so it can be made only once per case.
    EXPECT_EQ(QuitPosted(ctx), c.expectQuit);
    EXPECT_EQ(ctx.devConsole.open, c.expectConsoleOpen);
}

// Escape with Debug off goes to Exiting first, and a second Escape there posts the quit; with
// Debug on and the console closed it quits at once and leaves the state alone. Escape beats Pause
// when both are pressed, and an open console blocks both. Pause | Console from Playing gives
// Paused with the console open, which holds only if the pause is handled before the console
// toggles.
INSTANTIATE_TEST_SUITE_P(
    Table, GameStateCases,
    testing::Values(
        // state    keys           debug  console  -> state   quit   console
        StateCase{GameState::Playing, None, false, false, GameState::Playing, false, false},
        StateCase{GameState::Playing, Esc, false, false, GameState::Exiting, false, false},
        StateCase{GameState::Playing, Esc, true, false, GameState::Playing, true, false},
        StateCase{GameState::Playing, Esc, true, true, GameState::Playing, false, true},
        StateCase{GameState::Playing, Pause, false, false, GameState::Paused, false, false},
        StateCase{GameState::Playing, Pause, true, true, GameState::Playing, false, true},
        StateCase{GameState::Playing, Esc | Pause, false, false, GameState::Exiting, false, false},
        StateCase{GameState::Playing, Esc | Pause, true, false, GameState::Playing, true, false},
        StateCase{GameState::Exiting, Esc, false, false, GameState::Exiting, true, false},
        StateCase{GameState::Exiting, Esc, true, false, GameState::Exiting, true, false},
        StateCase{GameState::Exiting, Pause, false, false, GameState::Exiting, false, false},
        StateCase{GameState::Exiting, Esc, true, true, GameState::Exiting, false, true},
        StateCase{GameState::Paused, Pause, false, false, GameState::Playing, false, false},
        StateCase{GameState::Paused, Esc, false, false, GameState::Exiting, false, false},
        StateCase{GameState::Paused, Esc, true, false, GameState::Paused, true, false},
        StateCase{GameState::Paused, Esc | Pause, false, false, GameState::Exiting, false, false},
        StateCase{GameState::Paused, Pause, true, true, GameState::Paused, false, true},
        // The console toggles in every state, after any change of this call.
        StateCase{GameState::Playing, Console, true, false, GameState::Playing, false, true},
        StateCase{GameState::Playing, Console, true, true, GameState::Playing, false, false},
        StateCase{GameState::Playing, Pause | Console, true, false, GameState::Paused, false, true},
        StateCase{GameState::Exiting, Console, true, false, GameState::Exiting, false, true},
        StateCase{GameState::Playing, Console, false, false, GameState::Playing, false, false},
        StateCase{GameState::Starting, Esc | Pause, false, false, GameState::Starting, false, false}),
    CaseName);

// Held and released keys do nothing; the same key pressed afresh acts.
TEST(GameState, OnlyAFreshPressActs)
{
    EngineContext ctx;
    ctx.gameState = GameState::Playing;
    ctx.input.keyboard.kPause().code = 0x50;
    ctx.input.keyboard.Escape().Press();
    // Ending the frame turns the fresh press into a hold, which must neither change the state nor
    // post a quit.
    ctx.input.keyboard.Escape().EndFrame(); // Held
    ctx.input.keyboard.kPause().Press();
    ctx.input.keyboard.kPause().EndFrame();
    ctx.input.keyboard.kPause().Release(); // released after a frame: Released
    UpdateGameState(ctx);
    EXPECT_EQ(ctx.gameState, GameState::Playing);
    EXPECT_FALSE(QuitPosted(ctx));

    // The released button has to pass through one more frame end to be up again, so that the next
    // Press counts as fresh. Escape is still held here and must not get in the way of the pause.
    ctx.input.keyboard.kPause().EndFrame(); // Up
    ctx.input.keyboard.kPause().Press();
    UpdateGameState(ctx);
    EXPECT_EQ(ctx.gameState, GameState::Paused);
}

} // namespace
