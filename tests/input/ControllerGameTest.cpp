// The whole engine (start-up on the offscreen driver, real frames) with a
// virtual controller plugged in: the left stick walks the player, the right
// stick turns the camera.
#include "app/Engine.h"
#include "support/EngineFixture.h"
#include "support/ScratchFolder.h"
#include "support/VirtualPad.h"
#include "world/Entity.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

uint32_t ticks = 0;
uint32_t SixtyHertz() { return ticks += 16; }

class ControllerGame : public testing::Test {
protected:
    void SetUp() override
    {
        pad = std::make_unique<VirtualPad>(); // plugged in before start-up
        ASSERT_TRUE(pad->Attached()) << SDL_GetError();
        ASSERT_TRUE(StartEngine(folder, ctx, "[display]\nWindowWidth=320\nWindowHeight=240\n[game]\nCameraWobble=0\n"));
        clock.tickSource = &SixtyHertz;
        Frames(30); // the player settles on the ground
    }

    void TearDown() override
    {
        ShutdownEngine(ctx);
        pad.reset();
        MessageQueue leftover;
        Platform::PumpMessages(ctx.mainWindow, leftover); // the platform lets the pad go
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            RunFrame(ctx, clock);
    }

    Float3 PlayerPosition() const
    {
        const Matrix4x4 m = ctx.world.player.entity->GetWorldMatrix();
        return {m.m[3][0], m.m[3][1], m.m[3][2]};
    }

    ScratchFolder folder;
    EngineContext ctx;
    FrameClock clock;
    std::unique_ptr<VirtualPad> pad;
};

TEST_F(ControllerGame, LeftStickWalksThePlayerAlongTheView)
{
    ASSERT_TRUE(ctx.input.controllers[0].connected);
    const Float3 start = PlayerPosition();
    pad->SetAxis(SDL_CONTROLLER_AXIS_LEFTY, -32768); // pushed fully forward
    Frames(60);
    const Float3 moved = PlayerPosition() - start;
    EXPECT_GT(moved.z, 1.0f) << "the starting view looks along +Z";
    EXPECT_LT(std::abs(moved.x), 0.2f);
}

TEST_F(ControllerGame, RightStickTurnsTheCamera)
{
    const float azimuth = ctx.world.camera.azimuth;
    const float yaw = ctx.world.camera.yaw;
    pad->SetAxis(SDL_CONTROLLER_AXIS_RIGHTX, 32767);
    Frames(30);
    EXPECT_LT(ctx.world.camera.azimuth, azimuth - 0.5f);
    EXPECT_GT(std::abs(ctx.world.camera.yaw - yaw), 0.5f);
}

} // namespace
