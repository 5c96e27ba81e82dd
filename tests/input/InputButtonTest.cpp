// InputButton transitions: every (state, transition) pair.
#include "input/InputButton.h"

#include <gtest/gtest.h>

namespace {

// Checks InputButton on its own, without a window or messages. A table sets a starting state,
// applies one transition and compares the result, covering the five states with each of four
// transitions. The single tests after it cover what one step cannot show: the press time,
// rebinding, and a release that is remembered until the frame ends. The values here also index a
// table of names, so the order must match there.
enum Transition { DoPress, DoRelease, DoReleasePolled, DoEndFrame };

struct TransitionCase {
    ButtonState from;
    Transition transition;
    ButtonState to;
};

// gtest finds this by its name and argument type and uses it to describe a case, so it has to stay
// in the namespace of TransitionCase.
void PrintTo(const TransitionCase& c, std::ostream* out)
{
    *out << int(c.from) << " -(" << int(c.transition) << ")-> " << int(c.to);
}

// Builds names such as Held_Release from a case. Two cases with the same state and transition
// would give the same name, which gtest does not accept.
std::string TransitionName(const testing::TestParamInfo<TransitionCase>& info)
{
    // Indexed by the number of the ButtonState, so the order has to follow that enum.
    static const char* const states[] = {"Inactive", "Up", "Pressed", "Held", "Released"};
    static const char* const transitions[] = {"Press", "Release", "ReleasePolled", "EndFrame"};
    return std::string(states[static_cast<int>(info.param.from)]) + "_" + transitions[info.param.transition];
}

class ButtonTransitions : public testing::TestWithParam<TransitionCase> {};

TEST_P(ButtonTransitions, GiveState)
{
    InputButton button;
    // Sets the state directly, with no release waiting from an earlier call.
    button.state = GetParam().from;
    switch (GetParam().transition) {
    case DoPress: button.Press(); break;
    case DoRelease: button.Release(); break;
    case DoReleasePolled: button.ReleasePolled(); break;
    case DoEndFrame: button.EndFrame(); break;
    }
    EXPECT_EQ(button.state, GetParam().to);
}

// Release and ReleasePolled differ only from Up: the first gives one Released frame, the second
// leaves the button Up, so a source that reports the button as up on every poll does not release
// it again and again. Inactive ignores all four transitions, and a release from Pressed leaves the
// state alone until the frame ends.
INSTANTIATE_TEST_SUITE_P(
    Table, ButtonTransitions,
    testing::Values(TransitionCase{ButtonState::Inactive, DoPress, ButtonState::Inactive}, TransitionCase{ButtonState::Up, DoPress, ButtonState::Pressed},
                    TransitionCase{ButtonState::Pressed, DoPress, ButtonState::Pressed}, TransitionCase{ButtonState::Held, DoPress, ButtonState::Held},
                    TransitionCase{ButtonState::Released, DoPress, ButtonState::Pressed},
                    TransitionCase{ButtonState::Inactive, DoRelease, ButtonState::Inactive}, TransitionCase{ButtonState::Up, DoRelease, ButtonState::Released},
                    TransitionCase{ButtonState::Pressed, DoRelease, ButtonState::Pressed}, TransitionCase{ButtonState::Held, DoRelease, ButtonState::Released},
                    TransitionCase{ButtonState::Released, DoRelease, ButtonState::Released},
                    TransitionCase{ButtonState::Inactive, DoReleasePolled, ButtonState::Inactive}, TransitionCase{ButtonState::Up, DoReleasePolled, ButtonState::Up},
                    TransitionCase{ButtonState::Pressed, DoReleasePolled, ButtonState::Pressed},
                    TransitionCase{ButtonState::Held, DoReleasePolled, ButtonState::Released},
                    TransitionCase{ButtonState::Released, DoReleasePolled, ButtonState::Released},
                    TransitionCase{ButtonState::Inactive, DoEndFrame, ButtonState::Inactive}, TransitionCase{ButtonState::Up, DoEndFrame, ButtonState::Up},
                    TransitionCase{ButtonState::Pressed, DoEndFrame, ButtonState::Held}, TransitionCase{ButtonState::Held, DoEndFrame, ButtonState::Held},
                    TransitionCase{ButtonState::Released, DoEndFrame, ButtonState::Up}),
    TransitionName);

TEST(InputButton, PressTimeLivesFromPressToEndOfReleaseFrame)
{
    InputButton button;
    button.Press();
    const int32_t firstPress = button.pressTime;
    // A press time is 0 or more, because -1 stands for no press.
    EXPECT_GE(firstPress, 0);
    button.EndFrame();
    button.Press(); // repeat while held keeps the first press time
    EXPECT_EQ(button.pressTime, firstPress);
    button.Release();
    EXPECT_TRUE(button.IsDown()); // released is still down for this frame
    // This step takes Released to Up and clears the press time with it.
    button.EndFrame();
    EXPECT_EQ(button.state, ButtonState::Up);
    EXPECT_EQ(button.pressTime, -1);
}

// Binding another key changes the code and the name only, so a button that is down stays down.
TEST(InputButton, AssignKeepsTheState)
{
    InputButton button;
    button.Press();
    button.Assign(0x41, "A");
    EXPECT_EQ(button.state, ButtonState::Pressed);
    EXPECT_EQ(button.code, 0x41);
    EXPECT_EQ(button.name, "A");
}

// A tap between two frames (a slow frame, a typing tool): the press is seen
// for a frame, then the release, in order; pressed again meanwhile, it stays.
TEST(InputButton, PressAndReleaseBeforeAFrameEndsArePressedThenReleasedThenUp)
{
    for (const bool polled : {false, true}) {
        InputButton button;
        button.Press();
        // Both kinds of release must be put off while the state is Pressed, as the table shows no
        // change for either.
        polled ? button.ReleasePolled() : button.Release();
        EXPECT_EQ(button.state, ButtonState::Pressed) << "polled " << polled;
        button.EndFrame();
        EXPECT_EQ(button.state, ButtonState::Released) << "polled " << polled;
        button.EndFrame();
        EXPECT_EQ(button.state, ButtonState::Up) << "polled " << polled;
    }
    InputButton button;
    button.Press();
    button.Release();
    // The second press takes back the waiting release; otherwise the frame would end in Released
    // while the button is down.
    button.Press(); // down again before the frame ended
    button.EndFrame();
    EXPECT_EQ(button.state, ButtonState::Held);
}

} // namespace
