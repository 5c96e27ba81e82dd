// Player and orbit-camera motion on the real Bullet world with real input
// records, through the player command built from them.
#include "config/Settings.h"
#include "core/Transforms.h"
#include "input/InputIntake.h"
#include "input/PlayerCommand.h"
#include "support/WorldFixture.h"
#include "world/Entity.h"
#include "world/PhysicsWorld.h"
#include "world/PlayerCamera.h"
#include "world/WorldMap.h"
#include "world/Simulation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr float kPi = std::numbers::pi_v<float>;

// What player and camera motion read and write.
struct MotionRecords {
    Diagnostics diagnostics;
    WorldState world;
    InputState input;
    Settings settings;
    Transforms transforms;
};

// Each test gets a fresh world with the starting scene, fixed key bindings and sensitivities, and
// controller 0 connected. Tests write raw input into `ctx.input`, and the helpers turn it into a
// PlayerCommand before the player or the camera sees it.
class PlayerCamera : public testing::Test {
protected:
    void SetUp() override
    {
        StartWorld(ctx.world, ctx.diagnostics);
        ctx.settings.kForward = 0x57;
        ctx.settings.kBackward = 0x53;
        ctx.settings.kLeft = 0x41;
        ctx.settings.kRight = 0x44;
        ctx.settings.kSprint = 0xA0;
        ctx.settings.kJump = 0x20;
        ctx.settings.mSensibility = 0.5f;
        ctx.settings.xSensibility = 0.5f;
        ctx.settings.aspectRatio = 4.0f / 3.0f;
        // The bindings are made from the settings, so the key codes have to be filled in before
        // this call.
        BindActions(ctx.input.keyboard, ctx.settings);
        ctx.input.controllers[0].Connect();
    }

    // Valid once SetUp has run, since StartWorld makes the player's entity.
    btRigidBody& Body() { return *ctx.world.player.entity->body; }

    // The command the devices give, as the update builds it.
    PlayerCommand Command(double dt) { return BuildPlayerCommand(SampleCommandInput(ctx.input), ctx.settings, dt); }

    // Clears the linear velocity as well, so that a fall or walk from before the move does not
    // carry on at the new place. Spin is left as it was.
    void PlacePlayer(float x, float y, float z)
    {
        ctx.world.player.entity->SetTransform(Translation(x, y, z));
        Body().setLinearVelocity(btVector3(0, 0, 0));
    }

    // Player update and world step, as the update step runs them.
    void Play(double seconds, bool platforms = false)
    {
        // The frame count is cut to a whole number: 0.5 s runs 30 frames.
        for (int i = 0; i < static_cast<int>(seconds * 60.0); ++i) {
            // Platforms move first, so that the player update reads the velocities they have in
            // this same frame. Without the flag they stay where they are.
            if (platforms)
                AnimatePlatforms(ctx.world, kFrame);
            // The player update sets the body's velocity and the step then integrates it, so a
            // test that wants the velocity as it was set calls UpdatePlayer without a step after
            // it.
            UpdatePlayer(ctx.world, Command(kFrame));
            StepSimulation(ctx.world, kFrame);
        }
    }

    // Press followed by EndFrame leaves the button held down, past the frame of its press. It
    // stays held until Release, so a test can add a second key to the first.
    void Hold(InputButton& key)
    {
        key.Press();
        key.EndFrame();
    }

    // The command is built with the same dt the camera gets, because stick motion is scaled by
    // time. Nothing here clears the mouse deltas, so calling this again applies the same motion
    // again.
    void UpdateCameraFor(double dt)
    {
        UpdateCamera(ctx.world, ctx.transforms, ctx.settings, Command(dt), dt);
    }

    MotionRecords ctx;
};

void ExpectVector(const btVector3& actual, float x, float y, float z, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x(), x, tolerance);
    EXPECT_NEAR(actual.y(), y, tolerance);
    EXPECT_NEAR(actual.z(), z, tolerance);
}

bool Finite(const Matrix4x4& matrix)
{
    for (const auto& row : matrix.m) {
        for (float value : row) {
            if (!std::isfinite(value))
                return false;
        }
    }
    return true;
}

// ---- player -------------------------------------------------------------------

TEST_F(PlayerCamera, ForwardAlongYawWalksAndSprints)
{
    Play(0.5); // the player settles on the ground
    ASSERT_FALSE(ctx.world.player.inAir);
    // Yaw is measured from +X towards +Z, so a yaw of pi/2 makes forward +Z. The walk is then 2
    // along z, and 4 once sprint is held as well.
    ctx.world.camera.yaw = kPi / 2;
    Hold(ctx.input.keyboard.kForward());
    UpdatePlayer(ctx.world, Command(kFrame));
    ExpectVector(Body().getLinearVelocity(), 0, 0, 2);
    Hold(ctx.input.keyboard.kSprint());
    UpdatePlayer(ctx.world, Command(kFrame));
    ExpectVector(Body().getLinearVelocity(), 0, 0, 4);
}

TEST_F(PlayerCamera, DiagonalIsNormalised)
{
    Play(0.5);
    Hold(ctx.input.keyboard.kForward());
    Hold(ctx.input.keyboard.kRight());
    UpdatePlayer(ctx.world, Command(kFrame));
    // Two unit directions added without normalising would give a speed of about 2.83 instead of 2.
    EXPECT_NEAR(Body().getLinearVelocity().length(), 2.0f, 1e-4f);
}

TEST_F(PlayerCamera, DisabledControlIgnoresKeysButNotTheLeftStick)
{
    Play(0.5);
    ctx.world.player.controlEnabled = false;
    Hold(ctx.input.keyboard.kForward());
    Hold(ctx.input.keyboard.kJump());
    UpdatePlayer(ctx.world, Command(kFrame));
    // The zero in y shows that the jump was ignored along with the walk, although the player
    // stands on the ground.
    ExpectVector(Body().getLinearVelocity(), 0, 0, 0);

    ctx.world.camera.yaw = kPi / 2; // stick forward (+Y) walks along the heading
    // The keys are still held here, so the speed of 2 has to come from the stick alone.
    ctx.input.controllers[0].leftY.delta = 1.0f;
    UpdatePlayer(ctx.world, Command(kFrame));
    ExpectVector(Body().getLinearVelocity(), 0, 0, 2);
}

TEST_F(PlayerCamera, PlayerTurnsTowardsWhereItWalks)
{
    Play(0.5);
    ctx.world.camera.yaw = 0; // forward is +X, a quarter turn right of the body's +Z
    Hold(ctx.input.keyboard.kForward());
    UpdatePlayer(ctx.world, Command(kFrame));
    // The turn rate is ten times the angle left to turn: a quarter turn gives about 15.7 radians a
    // second.
    EXPECT_NEAR(Body().getAngularVelocity().y(), kPi / 2 * 10, 1e-3f);
    // The rate shrinks with the angle left, so the body closes in on the heading gradually, and
    // the check after a second allows 0.02.
    Play(1.0);
    const btVector3 forward = quatRotate(Body().getOrientation(), btVector3(0, 0, 1));
    ExpectVector(forward, 1, 0, 0, 0.02f);
}

// One platform to ride: `platform` is its index in the world's entityList, and x and z are offsets
// from its centre.
struct PlatformCase {
    const char* name;
    size_t platform;
    float x, z; // where on the platform the player stands
};

class CarriedByPlatform : public PlayerCamera, public testing::WithParamInterface<PlatformCase> {};

TEST_P(CarriedByPlatform, GroundMotionComesFromThePlatform)
{
    const PlatformCase& c = GetParam();
    // The clocks are set by hand and the platforms then animated by zero seconds, which puts them
    // in their pose for 0.3 s. The player is placed from that pose, so it must be read after the
    // call.
    for (MovingPlatform& platform : ctx.world.platforms)
        platform.clock = 0.3;
    AnimatePlatforms(ctx.world, 0);
    const Matrix4x4 start = ctx.world.entityList[c.platform]->GetWorldMatrix();
    PlacePlayer(start.m[3][0] + c.x, start.m[3][1] + 0.15f + 0.3f, start.m[3][2] + c.z);
    // Half a second with the platforms running lets the player drop onto the surface and be
    // carried before anything is measured.
    Play(0.5, true);
    ASSERT_FALSE(ctx.world.player.inAir);

    const btRigidBody& platform = *ctx.world.entityList[c.platform]->body;
    const float w = platform.getAngularVelocity().y();
    const btVector3 v = platform.getLinearVelocity();
    btTransform playerTransform; // the player's position as its motion state gives it
    Body().getMotionState()->getWorldTransform(playerTransform);
    const btVector3 r = playerTransform.getOrigin() - platform.getWorldTransform().getOrigin();
    UpdatePlayer(ctx.world, Command(kFrame));
    const Player& player = ctx.world.player;
    EXPECT_NEAR(player.groundSpin.y, w, 1e-3f);
    // The velocity of a point on a turning body is v + w x r. With the spin about y alone this
    // adds r.z * w to x and takes r.x * w from z, so a player 0.3 along x from the centre gets
    // -0.3 * w in z.
    EXPECT_NEAR(player.groundVelocity.x, v.x() + r.z() * w, 1e-3f);
    EXPECT_NEAR(player.groundVelocity.z, v.z() - r.x() * w, 1e-3f);
    // Guards against a platform at rest, for which the comparisons above would hold with zeros on
    // both sides.
    EXPECT_GT(std::abs(player.groundVelocity.x) + std::abs(player.groundVelocity.z), 0.1f) << "the platform moves";
    // Standing still, the player keeps its place on the platform.
    ExpectVector(Body().getLinearVelocity(), player.groundVelocity.x, 0, player.groundVelocity.z, 1e-3f);
}

// The player stands 0.3 off the centre of the turning platform, because at the centre the spin
// would give it no velocity to check.
INSTANTIATE_TEST_SUITE_P(Platforms, CarriedByPlatform,
                         testing::Values(PlatformCase{"sliding", 4, 0, 0}, PlatformCase{"turning", 3, 0.3f, 0}),
                         [](const testing::TestParamInfo<PlatformCase>& testInfo) { return std::string(testInfo.param.name); });

struct TiltCase {
    float degrees;
    bool supported;
};

class SupportTilt : public PlayerCamera, public testing::WithParamInterface<TiltCase> {};

TEST_P(SupportTilt, NormalsUpToThirtySixDegreesSupport)
{
    const float tilt = GetParam().degrees * kPi / 180.0f;
    btRigidBody& ground = *ctx.world.entityList[0]->body;
    // A contact made by hand, without stepping the world, so that its normal is exact. Bullet
    // gives the normal on the second body, pointing at the first: with the player first and the
    // ground second, a tilt of 0 is a floor pushing the player up, and 180 a surface pushing it
    // down.
    btPersistentManifold manifold(&Body(), &ground, 0, 0.02f, 0.02f);
    // The upward part of the normal is the cosine of the tilt: about 0.87 at 30 degrees, which
    // supports, and 0.77 at 40, which does not.
    const btVector3 normal(std::sin(tilt), std::cos(tilt), 0);
    manifold.addManifoldPoint(btManifoldPoint(btVector3(0, 0, 0), btVector3(0, 0, 0), normal, 0));
    ContactMaps maps;
    btPersistentManifold* const filed[] = {&manifold};
    // CheckGround looks contacts up in these maps, so the manifold is filed first; it must outlive
    // the maps' use, as they are given a pointer to it.
    FileManifolds(maps, *ctx.world.dynamicsWorld->world, filed);
    CheckGround(ctx.world.player, maps);
    EXPECT_EQ(ctx.world.player.inAir, !GetParam().supported);
}

INSTANTIATE_TEST_SUITE_P(Tilts, SupportTilt,
                         testing::Values(TiltCase{0, true}, TiltCase{30, true}, TiltCase{40, false},
                                         TiltCase{180, false}));

TEST_F(PlayerCamera, NoContactsMeansInAir)
{
    CheckGround(ctx.world.player, ContactMaps{});
    EXPECT_TRUE(ctx.world.player.inAir);
}

TEST_F(PlayerCamera, JumpOnlyWhenSupportedAndAgainOnLanding)
{
    PlacePlayer(1, 2, -1); // in the air
    Hold(ctx.input.keyboard.kJump());
    UpdatePlayer(ctx.world, Command(kFrame));
    EXPECT_LT(Body().getLinearVelocity().y(), 1.0f) << "jumped without support";

    int takeOffs = 0;
    bool wasRising = false;
    for (int i = 0; i < 4 * 60; ++i) {
        UpdatePlayer(ctx.world, Command(kFrame));
        // Exact equality works because the velocity is read after the player update and before the
        // step, where gravity would already have lowered it.
        const bool rising = Body().getLinearVelocity().y() == ctx.world.player.jumpSpeed;
        // Counts the change into rising, so a jump speed seen in several frames running is one
        // take-off.
        if (rising && !wasRising)
            ++takeOffs;
        wasRising = rising;
        StepSimulation(ctx.world, kFrame);
    }
    EXPECT_GE(takeOffs, 2) << "holding jump jumps again on landing";
}

// ---- camera -------------------------------------------------------------------

struct LookCase {
    const char* name;
    float mouseX, mouseY, wheel, stickX, stickY;
    bool rightButton, leftTrigger, invertMouseX;
    float azimuth, polar, zoom, fovFactor; // expected, from the starting pi/2, pi/2, 1, 1
};

class LookCases : public PlayerCamera, public testing::WithParamInterface<LookCase> {};

TEST_P(LookCases, InputsMoveTheOrbit)
{
    const LookCase& c = GetParam();
    // Mouse deltas are counts and are not scaled by time, while a stick's deflection is multiplied
    // by the 0.1 s of the update below.
    ctx.input.mouse.deltaX = c.mouseX;
    ctx.input.mouse.deltaY = c.mouseY;
    ctx.input.mouse.deltaWheel = c.wheel;
    ctx.input.controllers[0].rightX.delta = c.stickX;
    ctx.input.controllers[0].rightY.delta = c.stickY;
    // The right button or the left trigger turns vertical motion into zoom: in those cases both
    // angles are expected to stay at their start.
    if (c.rightButton)
        Hold(ctx.input.mouse.Right());
    if (c.leftTrigger)
        Hold(ctx.input.controllers[0].LeftTrigger());
    ctx.settings.InvertMouseXAxis = c.invertMouseX;
    UpdateCameraFor(0.1);
    const Camera& camera = ctx.world.camera;
    EXPECT_NEAR(camera.azimuth, c.azimuth, 1e-5f);
    // Polar is held between 0.1 and pi - 0.1. The limit cases send 10,000 counts, or 25 radians,
    // far past either end.
    EXPECT_NEAR(camera.polar, c.polar, 1e-5f);
    // Zoom changes by 0.0015 per count: 100 counts down add 0.15, and a full stick takes 0.0015
    // off. It stops at 0.2.
    EXPECT_NEAR(camera.zoom, c.zoom, 1e-5f);
    // The wheel moves the factor the opposite way to its sign, 0.0015 per unit: -120 adds 0.18. It
    // stays between 0.1 and 3.9.
    EXPECT_NEAR(camera.fovFactor, c.fovFactor, 1e-5f);
}

constexpr float kHalfPi = kPi / 2;

// Mouse gain 0.5 x 0.005 = 0.0025 per count; stick gain 0.5 x 6 x 0.1 s = 0.3.
INSTANTIATE_TEST_SUITE_P(
    Camera, LookCases,
    testing::Values(
        LookCase{"mouse_right_turns_azimuth", 100, 0, 0, 0, 0, false, false, false, kHalfPi - 0.25f, kHalfPi, 1, 1},
        LookCase{"mouse_down_raises_polar", 0, 100, 0, 0, 0, false, false, false, kHalfPi, kHalfPi + 0.25f, 1, 1},
        LookCase{"inverted_mouse_x", 100, 0, 0, 0, 0, false, false, true, kHalfPi + 0.25f, kHalfPi, 1, 1},
        LookCase{"stick_right", 0, 0, 0, 1, 0, false, false, false, kHalfPi - 0.3f, kHalfPi, 1, 1},
        LookCase{"stick_up_lowers_polar", 0, 0, 0, 0, 1, false, false, false, kHalfPi, kHalfPi - 0.3f, 1, 1},
        LookCase{"right_button_zooms", 100, 100, 0, 0, 0, true, false, false, kHalfPi, kHalfPi, 1.15f, 1},
        LookCase{"left_trigger_zooms_with_stick", 0, 0, 0, 0, 1, false, true, false, kHalfPi, kHalfPi, 0.9985f, 1},
        LookCase{"wheel_notch_towards_user", 0, 0, -120, 0, 0, false, false, false, kHalfPi, kHalfPi, 1, 1.18f},
        LookCase{"polar_upper_limit", 0, 10000, 0, 0, 0, false, false, false, kHalfPi, kPi - 0.1f, 1, 1},
        LookCase{"polar_lower_limit", 0, -10000, 0, 0, 0, false, false, false, kHalfPi, 0.1f, 1, 1},
        LookCase{"zoom_lower_limit", 0, -10000, 0, 0, 0, true, false, false, kHalfPi, kHalfPi, 0.2f, 1},
        LookCase{"fov_lower_limit", 0, 0, 10000, 0, 0, false, false, false, kHalfPi, kHalfPi, 1, 0.1f},
        LookCase{"fov_upper_limit", 0, 0, -10000, 0, 0, false, false, false, kHalfPi, kHalfPi, 1, 3.9f}),
    [](const testing::TestParamInfo<LookCase>& testInfo) { return std::string(testInfo.param.name); });

TEST_F(PlayerCamera, DisabledControlIgnoresMouseAndStick)
{
    // This is the camera's own flag, apart from the player's. It stops the right stick too,
    // whereas the left stick still walks a player whose control is disabled.
    ctx.world.camera.controlEnabled = false;
    ctx.input.mouse.deltaX = 100;
    ctx.input.mouse.deltaWheel = -120;
    ctx.input.controllers[0].rightY.delta = 1;
    UpdateCameraFor(0.1);
    // Compared exactly, since ignored input must leave the values untouched and not merely close.
    EXPECT_EQ(ctx.world.camera.azimuth, kHalfPi);
    EXPECT_EQ(ctx.world.camera.polar, kHalfPi);
    EXPECT_EQ(ctx.world.camera.fovFactor, 1.0f);
}

TEST_F(PlayerCamera, AnglesStayFiniteAndWithinOneTurnWhateverTheInput)
{
    // With a delta of a million the product passes the largest float, about 3.4e38, so the gain
    // overflows to infinity before any limit is applied. The angles must still come out finite.
    ctx.settings.mSensibility = 1e38f; // finite, as config.ini allows
    ctx.input.mouse.deltaX = 1e6f;
    ctx.input.mouse.deltaY = -1e6f;
    UpdateCameraFor(kFrame);
    const Camera& camera = ctx.world.camera;
    EXPECT_TRUE(std::isfinite(camera.azimuth) && std::isfinite(camera.polar));
    EXPECT_TRUE(std::isfinite(ctx.transforms.ViewMatrix.m[3][0]));

    ctx.settings.mSensibility = 0.5f;
    ctx.input.mouse.deltaY = 0;
    ctx.input.mouse.deltaX = 4000; // 10 radians a frame
    // Taken after the extreme input, so the check at the end does not depend on which finite angle
    // that left.
    const float start = camera.azimuth;
    for (int frame = 0; frame < 100; ++frame) {
        UpdateCameraFor(kFrame);
        ASSERT_LE(std::abs(camera.azimuth), kPi) << "frame " << frame;
    }
    // Wrapping changes the angle by whole turns, so cosines are compared. A hundred frames of 10
    // radians make 1000, subtracted because moving the mouse right lowers the azimuth.
    EXPECT_NEAR(std::cos(camera.azimuth), std::cos(start - 1000.0f), 1e-3f);
}

TEST_F(PlayerCamera, SmoothingIsIndependentOfTheFrameRate)
{
    // The first vector is the current value and the second the target it moves towards.
    Smoother once{{0, 0, 0}, {10, -4, 2}, 0.99};
    Smoother twice = once;
    SmoothToward(once, 0.2);
    // Two steps of 0.1 s must leave the same remainder as one of 0.2 s, which holds when the
    // fraction left is a power of the elapsed time. A fixed share per call would fail: halving
    // leaves 50% after one call and 25% after two.
    SmoothToward(twice, 0.1);
    SmoothToward(twice, 0.1);
    EXPECT_NEAR(once.current.x, twice.current.x, 1e-5f);
    EXPECT_NEAR(once.current.y, twice.current.y, 1e-5f);
    EXPECT_NEAR(once.current.z, twice.current.z, 1e-5f);
    // The value has moved but not arrived; a smoother that did nothing or jumped to the target
    // would pass the comparisons above.
    EXPECT_GT(once.current.x, 0.0f);
    EXPECT_LT(once.current.x, 10.0f);
}

TEST_F(PlayerCamera, MatricesForAKnownEyeAndTarget)
{
    // Target: the player at its start (1, 0.3, -1); head 0.26 above. Orbit
    // angles pi/2: the look-at point 2 ahead along +Z, the eye 2 behind.
    ctx.world.cameraTargetIndex = 1;
    UpdateCameraFor(kFrame);
    const Matrix4x4& view = ctx.transforms.ViewMatrix;
    // The eye is at 1, 0.56, -3, its height being 0.3 + 0.26. It looks along +Z, so the axes are
    // the world's own and the last row is the eye negated.
    const float expectedView[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {-1, -0.56f, 3, 1}};
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(view.m[r][c], expectedView[r][c], 1e-5f) << r << "," << c;
    }
    // Half of a 45 degree vertical field of view, giving a scale of about 2.414. The horizontal
    // scale is that times 3/4, the inverse of the aspect ratio.
    const float yScale = 1.0f / std::tan(kPi / 8);
    const Matrix4x4& projection = ctx.transforms.ProjectionMatrix;
    EXPECT_NEAR(projection.m[0][0], yScale * 0.75f, 1e-5f);
    EXPECT_NEAR(projection.m[1][1], yScale, 1e-5f);
    // Depth runs from 0 at the near plane, 0.001, to 1 at the far plane, 10000. The 1 in the next
    // check copies the view z into w for the perspective divide.
    EXPECT_NEAR(projection.m[2][2], 10000.0f / (10000.0f - 0.001f), 1e-6f);
    EXPECT_EQ(projection.m[2][3], 1.0f);
    EXPECT_NEAR(projection.m[3][2], -0.001f, 1e-6f);
    EXPECT_NEAR(ctx.world.camera.yaw, kHalfPi, 1e-5f);
}

TEST_F(PlayerCamera, WallBetweenHeadAndEyePullsTheEyeInFront)
{
    PlacePlayer(-2.5f, 0.3f, -1); // the wall spans x -3.3 to -2.7
    StepSimulation(ctx.world, kFrame);
    ctx.world.cameraTargetIndex = 1;
    ctx.world.camera.azimuth = 0; // the eye 2 behind the head along -X, beyond the wall
    UpdateCameraFor(kFrame);
    const Float3 head{-2.5f, 0.56f, -1};
    // The eye stops 0.1 in front of the wall's near face at x = -2.7.
    const Float3 expectedEye{-2.6f, 0.56f, -1};
    // The view direction is taken anew from the pulled eye to the look-at point, which does not
    // move.
    const Matrix4x4 expected = LookTo(expectedEye, Normalize(ctx.world.camera.lookAtSmoother.current - expectedEye), {0, 1, 0});
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(ctx.transforms.ViewMatrix.m[3][c], expected.m[3][c], 1e-3f);
    // The pull changes the matrix alone. The smoother holds the unobstructed eye at x = -4.5, so
    // the wall leaves no trace in the smoothing.
    EXPECT_NEAR(ctx.world.camera.eyeSmoother.current.x, head.x - 2.0f, 1e-4f) << "the smoother keeps its own eye";
}

// Where the view matrix puts the eye: minus the last row turned back by the axes.
Float3 EyeOf(const Matrix4x4& view)
{
    // The last row holds the eye's negated dot product with each axis, and the axes are the
    // matrix's columns. They are orthonormal, so summing the axes weighted by that row and
    // negating gives the eye back: -1, -0.56, 3 with unaligned axes absent gives 1, 0.56, -3.
    float eye[3];
    for (int i = 0; i < 3; ++i)
        eye[i] = -(view.m[3][0] * view.m[i][0] + view.m[3][1] * view.m[i][1] + view.m[3][2] * view.m[i][2]);
    return {eye[0], eye[1], eye[2]};
}

TEST_F(PlayerCamera, EyeStaysOnThePlayersSideOfTheWallAtEveryDistanceTouchingToo)
{
    // The wall's face is at x = -2.7; the player's body has a radius of 0.1.
    for (const float x : {-2.6f, -2.61f, -2.65f, -2.5f, -2.3f, -1.5f}) {
        // At -2.6 the body just touches the face, and at -2.61 and -2.65 it starts 0.01 and 0.05
        // inside the wall. At -1.5 the unobstructed eye would be at -3.5, past the wall's far side
        // at -3.3.
        PlacePlayer(x, 0.3f, -1);
        StepSimulation(ctx.world, kFrame);
        ctx.world.cameraTargetIndex = 1;
        ctx.world.camera.azimuth = 0; // looking at the wall: the eye would be 2 m behind it
        UpdateCameraFor(kFrame);
        const Float3 eye = EyeOf(ctx.transforms.ViewMatrix);
        EXPECT_GT(eye.x, -2.7f) << "player at x " << x;
        // An eye at plus infinity would pass the comparison above, so finiteness is checked on its
        // own.
        EXPECT_TRUE(std::isfinite(eye.x)) << "player at x " << x;
    }
}

TEST_F(PlayerCamera, EyeOnTheLookAtPointKeepsTheLastHeadingAndView)
{
    ctx.world.camera.yaw = 0.7f;
    // The view gets a known value and a copy is kept. The byte comparison below then shows that
    // the matrix was left alone when there was no direction to build one from.
    const Matrix4x4 before = ctx.transforms.ViewMatrix = LookTo({0, 0, -1}, {0, 0, 1}, {0, 1, 0});
    UpdateCameraFor(0.0); // both smoothers still at the origin: no direction
    EXPECT_EQ(ctx.world.camera.yaw, 0.7f);
    EXPECT_TRUE(Finite(ctx.transforms.ViewMatrix));
    EXPECT_EQ(std::memcmp(&before, &ctx.transforms.ViewMatrix, sizeof before), 0);

    // The eye on the head point: no obstruction direction, the view still finite.
    ctx.world.cameraTargetIndex = 1;
    // Both smoothers are set by hand and the update takes zero seconds, so they stay there. The
    // look-at point is 2 ahead along +Z, hence the yaw of pi/2 although the eye sits on the head.
    ctx.world.camera.eyeSmoother.current = {1, 0.56f, -1};
    ctx.world.camera.lookAtSmoother.current = {1, 0.56f, 1};
    UpdateCameraFor(0.0);
    EXPECT_TRUE(Finite(ctx.transforms.ViewMatrix));
    EXPECT_NEAR(ctx.world.camera.yaw, kHalfPi, 1e-5f);
}

TEST_F(PlayerCamera, WobbleGlidesFromTheOriginWithinTheFirstSecond)
{
    ctx.world.cameraTargetIndex = 1;
    ctx.settings.CameraWobble = true;
    UpdateCameraFor(kFrame);
    // The target is worked out by the update, so it is read after the first one.
    const Float3 eyeTarget = ctx.world.camera.eyeSmoother.target;
    EXPECT_LT(Length(ctx.world.camera.eyeSmoother.current), 0.5f * Length(eyeTarget)) << "still near the origin";
    // Starts at 1 because one frame has already run: 60 frames in all make the second.
    for (int i = 1; i < 60; ++i)
        UpdateCameraFor(kFrame);
    EXPECT_LT(Length(ctx.world.camera.eyeSmoother.current - eyeTarget), 1e-3f);
}

TEST_F(PlayerCamera, WithoutWobbleTheFirstFrameIsBehindThePlayer)
{
    ctx.world.cameraTargetIndex = 1;
    ctx.settings.CameraWobble = false;
    UpdateCameraFor(kFrame);
    const Float3 eye = ctx.world.camera.eyeSmoother.current;
    // One update is enough without wobble: the eye is already 2 behind the player's start at z =
    // -1.
    EXPECT_NEAR(eye.x, 1, 1e-5f);
    EXPECT_NEAR(eye.y, 0.56f, 1e-5f);
    EXPECT_NEAR(eye.z, -3, 1e-5f);
}

// The middle mouse button and the right stick's click recentre on the
// player; the left stick's click does not.
TEST_F(PlayerCamera, MiddleButtonAndRightStickClickSwingTheLookAtPointToThePlayer)
{
    struct Recentre {
        const char* name;
        InputButton* button;
        bool recentres;
    };
    ControllerSlot& pad = ctx.input.controllers[0];
    for (const Recentre& r : {Recentre{"middle button", &ctx.input.mouse.Middle(), true},
                              Recentre{"right stick click", &pad.RightStick(), true},
                              Recentre{"left stick click", &pad.buttons[4], false}}) {
        // Set again on each pass, since a recentring button may have moved the target to the
        // player in the pass before.
        ctx.world.cameraTargetIndex = 0; // the ground plane
        // A zoom away from 1 makes the reset visible: recentring puts it back to 1.
        ctx.world.camera.zoom = 2.0f;
        Hold(*r.button);
        UpdateCameraFor(kFrame);
        // Released before the next pass, or this button would still recentre while another is
        // being tested.
        r.button->Release();
        r.button->EndFrame();
        EXPECT_EQ(ctx.world.camera.zoom, r.recentres ? 1.0f : 2.0f) << r.name;
        // The smoother's target is read, not its current value, because the look-at point may
        // still be on its way after a single frame.
        const Float3 target = ctx.world.camera.lookAtSmoother.target;
        // The closeness to the player's start at 1, 0.3, -1 is compared with the expected answer,
        // so the left stick's click fails the test if it does bring the target there.
        EXPECT_EQ(std::abs(target.x - 1) < 1e-5f && std::abs(target.y - 0.3f) < 1e-5f && std::abs(target.z + 1) < 1e-5f,
                  r.recentres)
            << r.name;
    }
}

} // namespace
