// Per-frame work allocates nothing once the engine has warmed up: whole
// frames of the real main loop (real device, fonts and world) are run with
// every operator new counted. Built as its own program, since it links the
// counting allocator.
#include "app/Engine.h"
#include "platform/Graphics.h"
#include "render/Device.h"
#include "render/GpuBuffers.h"
#include "render/ShaderPrograms.h"
#include "render/TextLayer.h"
#include "support/CountingNew.h"
#include "support/EngineFixture.h"
#include "support/ScratchFolder.h"
#include "world/Entity.h"
#include "world/SpawnRegistry.h"
#include "world/Spawning.h"

#include <gtest/gtest.h>

namespace {

class FrameAllocations : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(StartEngine(folder, ctx, "[display]\nWindowWidth=320\nWindowHeight=240\n[game]\nDebug=1\n"));
    }

    void TearDown() override { ShutdownEngine(ctx); }

    // Allocations made by `frames` whole frames.
    long AllocationsOver(int frames)
    {
        const long before = AllocationCount();
        for (int i = 0; i < frames; ++i)
            RunFrame(ctx, clock);
        return AllocationCount() - before;
    }

    ScratchFolder folder;
    EngineContext ctx;
    FrameClock clock;
};

TEST_F(FrameAllocations, PausedFramesAllocateNothing)
{
    ctx.gameState = GameState::Paused;
    EXPECT_GT(AllocationsOver(10), 0); // the first layouts and glyphs: the count sees them
    EXPECT_EQ(AllocationsOver(100), 0);
}

TEST_F(FrameAllocations, ExitingFramesAllocateNothing)
{
    ctx.gameState = GameState::Exiting;
    AllocationsOver(10);
    EXPECT_EQ(AllocationsOver(100), 0);
}

uint32_t ticks = 0;
uint32_t SixtyHertz() { return ticks += 16; }

TEST_F(FrameAllocations, PlayingFramesAllocateNothingOnceTheSceneHasSettled)
{
    clock.tickSource = &SixtyHertz; // game time runs at 60 Hz whatever the machine
    ctx.gameState = GameState::Playing;
    EXPECT_GT(AllocationsOver(600), 0); // the cubes fall and come to rest; contacts are known
    // Walking and looking around: player, camera, physics, console and text.
    ctx.messages.Post(RawKeyMessage(0x57, WM_KEYDOWN));
    const long allocations = AllocationsOver(100);
    EXPECT_EQ(allocations, 0);
}

TEST_F(FrameAllocations, FramesWithMoreBoxesThanOneInstanceBufferAllocateNothing)
{
    // 1500 cubes hung asleep on a grid in the air: every one is drawn each
    // frame, none moves.
    for (int i = 0; i < 1500; ++i)
        SpawnObjects(ctx.world, {}, 1, 1.5f * static_cast<float>(i % 40 - 20), 20.0f, 1.5f * static_cast<float>(i / 40) + 5.0f, L"cube");
    for (Entity* entity : ctx.world.entityList)
        if (entity->kind == EntityKind::Cube)
            entity->body->forceActivationState(ISLAND_SLEEPING);
    ctx.gameState = GameState::Playing;
    AllocationsOver(10);
    EXPECT_EQ(AllocationsOver(50), 0);
}

TEST_F(FrameAllocations, OverlayFramesAllocateNothing)
{
    ctx.gameState = GameState::Paused;
    ctx.debugViews.physicsViewVisible = true;
    ctx.debugViews.overlayVisible = true;
    for (int page : {0, 1}) {
        ctx.debugViews.overlayPage = page;
        AllocationsOver(10);
        EXPECT_EQ(AllocationsOver(50), 0) << "page " << page;
    }
}

TEST_F(FrameAllocations, KeyAndMouseIntakeAllocatesNothing)
{
    ctx.gameState = GameState::Paused;
    AllocationsOver(10);
    const long before = AllocationCount();
    for (int i = 0; i < 50; ++i) {
        ctx.messages.Post(RawKeyMessage(0x57, WM_KEYDOWN));
        ctx.messages.Post(KeyDownMessage(0x57));
        ctx.messages.Post(RawKeyMessage(0x57, WM_KEYUP));
        RunFrame(ctx, clock);
    }
    EXPECT_EQ(AllocationCount() - before, 0);
}

} // namespace

TEST_F(FrameAllocations, ConsoleFramesAllocateNothingWhileTheOutputStaysOrScrolls)
{
    clock.tickSource = &SixtyHertz;
    for (int i = 0; i < 60; ++i)
        ctx.devConsole.AddLine(LineKind::Progress, std::wstring(200, L'x') + L"\n");
    ctx.devConsole.open = true;
    ctx.gameState = GameState::Paused;
    AllocationsOver(60); // the slide, the first layouts, the output's image, the caret's first blink
    EXPECT_EQ(AllocationsOver(100), 0) << "the output shown as it is, the caret blinking";
    const auto scrolled = [&](int frames) {
        const long before = AllocationCount();
        for (int i = 0; i < frames; ++i) {
            ctx.devConsole.ScrollBy(i % 2 == 0 ? -3 : 3); // the image drawn again every frame
            RunFrame(ctx, clock);
        }
        return AllocationCount() - before;
    };
    scrolled(4);
    EXPECT_EQ(scrolled(20), 0);
}
