// InputButton transitions: every (state, transition) pair.
#include "input/InputButton.h"

#include <gtest/gtest.h>

namespace {

enum Transition { DoPress, DoRelease, DoReleasePolled, DoEndFrame };

struct TransitionCase {
    uint8_t from;
    Transition transition;
    uint8_t to;
};

void PrintTo(const TransitionCase& c, std::ostream* out)
{
    *out << int(c.from) << " -(" << int(c.transition) << ")-> " << int(c.to);
}

std::string TransitionName(const testing::TestParamInfo<TransitionCase>& info)
{
    static const char* const states[] = {"Inactive", "Up", "Pressed", "Held", "Released"};
    static const char* const transitions[] = {"Press", "Release", "ReleasePolled", "EndFrame"};
    return std::string(states[info.param.from]) + "_" + transitions[info.param.transition];
}

class ButtonTransitions : public testing::TestWithParam<TransitionCase> {};

TEST_P(ButtonTransitions, GiveState)
{
    InputButton button;
    button.state = GetParam().from;
    switch (GetParam().transition) {
    case DoPress: button.Press(); break;
    case DoRelease: button.Release(); break;
    case DoReleasePolled: button.ReleasePolled(); break;
    case DoEndFrame: button.EndFrame(); break;
    }
    EXPECT_EQ(button.state, GetParam().to);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ButtonTransitions,
    testing::Values(TransitionCase{Inactive, DoPress, Inactive}, TransitionCase{Up, DoPress, Pressed},
                    TransitionCase{Pressed, DoPress, Pressed}, TransitionCase{Held, DoPress, Held},
                    TransitionCase{Released, DoPress, Pressed},
                    TransitionCase{Inactive, DoRelease, Inactive}, TransitionCase{Up, DoRelease, Released},
                    TransitionCase{Pressed, DoRelease, Released}, TransitionCase{Held, DoRelease, Released},
                    TransitionCase{Released, DoRelease, Released},
                    TransitionCase{Inactive, DoReleasePolled, Inactive}, TransitionCase{Up, DoReleasePolled, Up},
                    TransitionCase{Pressed, DoReleasePolled, Released},
                    TransitionCase{Held, DoReleasePolled, Released},
                    TransitionCase{Released, DoReleasePolled, Released},
                    TransitionCase{Inactive, DoEndFrame, Inactive}, TransitionCase{Up, DoEndFrame, Up},
                    TransitionCase{Pressed, DoEndFrame, Held}, TransitionCase{Held, DoEndFrame, Held},
                    TransitionCase{Released, DoEndFrame, Up}),
    TransitionName);

TEST(InputButton, PressTimeLivesFromPressToEndOfReleaseFrame)
{
    InputButton button;
    button.Press();
    const int32_t firstPress = button.pressTime;
    EXPECT_GE(firstPress, 0);
    button.EndFrame();
    button.Press(); // repeat while held keeps the first press time
    EXPECT_EQ(button.pressTime, firstPress);
    button.Release();
    EXPECT_TRUE(button.IsDown()); // released is still down for this frame
    button.EndFrame();
    EXPECT_EQ(button.state, Up);
    EXPECT_EQ(button.pressTime, -1);
}

TEST(InputButton, AssignKeepsTheState)
{
    InputButton button;
    button.Press();
    button.Assign(0x41, "A");
    EXPECT_EQ(button.state, Pressed);
    EXPECT_EQ(button.code, 0x41);
    EXPECT_EQ(button.name, "A");
}

} // namespace
