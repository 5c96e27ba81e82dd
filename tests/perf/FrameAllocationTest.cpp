// Per-frame work allocates nothing once the engine has warmed up: whole
// frames of the real main loop (real device, fonts and world) are run with
// every operator new counted. Built as its own program, since it replaces
// the global allocation functions.
#include "app/Engine.h"
#include "platform/Graphics.h"
#include "render/Device.h"
#include "render/GpuBuffers.h"
#include "render/ShaderPrograms.h"
#include "render/TextLayer.h"
#include "support/EngineFixture.h"
#include "support/ScratchFolder.h"
#include "world/StartingScene.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long> allocations{0};

class FrameAllocations : public testing::Test {
protected:
    void SetUp() override
    {
        folder.CopyData();
        folder.Write("config.ini", "[display]\nWindowWidth=320\nWindowHeight=240\n[game]\nDebug=1\n");
        ctx.showErrorBox = &BoxRecorder::Record;
        ASSERT_TRUE(InitializeEngine(ctx));
        BuildStartingScene(ctx);
    }

    void TearDown() override { ShutdownEngine(ctx); }

    // Allocations made by `frames` whole frames.
    long AllocationsOver(int frames)
    {
        const long before = allocations.load();
        for (int i = 0; i < frames; ++i)
            RunFrame(ctx, clock);
        return allocations.load() - before;
    }

    ScratchFolder folder;
    EngineContext ctx;
    FrameClock clock;
};

TEST_F(FrameAllocations, PausedFramesAllocateNothing)
{
    ctx.gameState = Paused;
    EXPECT_GT(AllocationsOver(10), 0); // the first layouts and glyphs: the count sees them
    EXPECT_EQ(AllocationsOver(100), 0);
}

TEST_F(FrameAllocations, ExitingFramesAllocateNothing)
{
    ctx.gameState = Exiting;
    AllocationsOver(10);
    EXPECT_EQ(AllocationsOver(100), 0);
}

TEST_F(FrameAllocations, KeyAndMouseIntakeAllocatesNothing)
{
    ctx.gameState = Paused;
    AllocationsOver(10);
    const long before = allocations.load();
    for (int i = 0; i < 50; ++i) {
        ctx.messages.Post(RawKeyMessage(0x57, WM_KEYDOWN));
        ctx.messages.Post(KeyDownMessage(0x57));
        ctx.messages.Post(RawKeyMessage(0x57, WM_KEYUP));
        RunFrame(ctx, clock);
    }
    EXPECT_EQ(allocations.load() - before, 0);
}

} // namespace

void* operator new(std::size_t size)
{
    ++allocations;
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}
