// A course in the real engine: a pickup taken and a goal reached give their
// log lines and the map's best time, kept in Saves/ and written over only by
// a better run; a save keeps the run; a recorded run replays to the same
// finish time.
#include "app/CourseRuns.h"
#include "support/EngineSession.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The player drops from where it stands onto the goal, taking the pickup it
// starts in.
constexpr const char* kDropMap = "[ground]\n[player]\nposition = 0 3 0\n[pickup]\nposition = 0 3 0\nsize = 0.5\n"
                                 "[goal]\nposition = 0 0.3 0\nsize = 1 0.4 1\n";

class CourseRuns : public testing::Test, public EngineSession {
public:
    void SetUp() override
    {
        ASSERT_TRUE(Start("[display]\nWindowWidth=320\nWindowHeight=240\n[game]\nDebug=1\n"));
        folder.Write("Maps/drop.map", kDropMap);
    }
    void TearDown() override { Stop(); }

    // The console's lines that start with `prefix`.
    std::vector<std::wstring> Lines(std::wstring_view prefix) const
    {
        std::vector<std::wstring> found;
        for (const std::wstring& line : ctx.devConsole.lines)
            if (line.find(prefix) != std::wstring::npos)
                found.push_back(line.substr(line.find(prefix)));
        return found;
    }
};

TEST_F(CourseRuns, AFinishedRunKeepsTheBestTimeAndAReplayFinishesAlike)
{
    Submit(L"loadmap drop");
    Submit(L"record drop");
    Frames(120);
    Submit(L"stoprecord");
    const std::vector<std::wstring> finished = Lines(L"Finished in ");
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(Lines(L"Picked up 1 of 1").size(), 2u) << "after loadmap, and again as the recording starts the map over";
    const std::optional<double> best = ReadBestTime("drop");
    ASSERT_TRUE(best.has_value());
    EXPECT_GT(*best, 0.3) << "a fall of a few metres";
    EXPECT_EQ(ctx.world.course.runSeconds, *best) << "the time stops at the goal";

    folder.Write("Saves/drop.best", "0.25\n"); // a better run than this one
    Submit(L"playdemo drop");
    for (int i = 0; i < 400 && ctx.demos.mode == DemoMode::Playing; ++i)
        Frames(1);
    const std::vector<std::wstring> replayed = Lines(L"Finished in ");
    ASSERT_EQ(replayed.size(), 2u);
    EXPECT_EQ(replayed[1].substr(0, replayed[1].find(L" (best")), finished[0].substr(0, finished[0].find(L" (best")))
        << "the same time, to the hundredth";
    EXPECT_NE(replayed[1].find(L"(best 0.25 s)"), std::wstring::npos) << replayed[1];
    EXPECT_EQ(folder.Read("Saves/drop.best"), "0.25\n") << "a better time stays";
}

TEST_F(CourseRuns, ASaveKeepsTheRunAndRStartsItOver)
{
    folder.Write("Maps/far.map", "[ground]\n[player]\nposition = 0 0.3 0\n[pickup]\nposition = 0 0.3 0\n"
                                 "[pickup]\nposition = 30 0.3 0\n[goal]\nposition = 50 0.3 0\n");
    Submit(L"loadmap far");
    Frames(30);
    const CourseState& course = ctx.world.course;
    ASSERT_EQ(course.pickupsTaken, 1);
    Key('P', WM_KEYDOWN); // paused, so the time stands while saving
    Key('P', WM_KEYUP);
    Frames(1);
    const double seconds = course.runSeconds;
    Submit(L"save mid");
    Key('R', WM_KEYDOWN);
    Key('R', WM_KEYUP);
    Frames(1);
    EXPECT_EQ(course.pickupsTaken, 0) << "R starts the run over";
    EXPECT_EQ(course.runSeconds, 0.0);
    Submit(L"load mid");
    EXPECT_EQ(course.pickupsTaken, 1);
    EXPECT_EQ(course.runSeconds, seconds);
    EXPECT_EQ(std::count(course.taken.begin(), course.taken.end(), 1), 1);
    EXPECT_FALSE(course.finished);
}

} // namespace
