// The debug overlay on the real renderer at 1280x720: the statistics page,
// the input view and the physics view, read back pixel by pixel.
#include "diagnostics/UsageSampler.h"
#include "input/InputIntake.h"
#include "model/Model.h"
#include "model/ModelFit.h"
#include "model/ModelImport.h"
#include "overlay/DebugDrawer.h"
#include "overlay/DebugOverlay.h"
#include "overlay/InputView.h"
#include "render/Device.h"
#include "render/RenderFixture.h"
#include "render/ScenePasses.h"
#include "render/TextLayer.h"
#include "world/Entity.h"
#include "world/PhysicsWorld.h"
#include "world/SceneBoxes.h"
#include "maps/MapLoading.h"
#include "world/WorldState.h"
#include "world/Simulation.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr Pixel kRedPixel{255, 0, 0, 255};
constexpr Pixel kGraphPixel{255, 15, 153, 255};

uint64_t fakeTick = 0;
Platform::ProcessorTimes fakeSystem, fakeProcess;
bool FakeSystem(Platform::ProcessorTimes& t)
{
    t = fakeSystem;
    return true;
}
bool FakeProcess(Platform::ProcessorTimes& t)
{
    t = fakeProcess;
    return true;
}
uint64_t FakeTick() { return fakeTick; }

bool Near(Pixel a, Pixel b, int tolerance = 1)
{
    for (size_t i = 0; i < 3; ++i)
        if (std::abs(a[i] - b[i]) > tolerance)
            return false;
    return true;
}

class Overlay : public RenderFixture {
protected:
    void SetUp() override
    {
        RenderFixture::SetUp();
        Start(kWidth, kHeight);
    }

    // A 1280x720 window drawn at this resolution, with the starting scene.
    void Start(int resolutionX, int resolutionY)
    {
        ASSERT_TRUE(StartGraphics(kWidth, kHeight, resolutionX, resolutionY));
        ASSERT_EQ(LoadFonts(ctx), S_OK);
        InitPhysics(world, diagnostics, std::make_unique<DXDebugDrawer>(ctx));
        BuildStartingScene(world, diagnostics);
        LoadModel(diagnostics, character, kCharacterFile);
        StartSampler(usageSampler);
        fakeTick = 1000;
        fakeSystem = fakeProcess = {};
        usageSampler.sources.systemTimes = &FakeSystem;
        usageSampler.sources.processTimes = &FakeProcess;
        usageSampler.sources.tick = &FakeTick;
    }

    // Clears, draws the overlay alone (or over the world pass) and reads back.
    void DrawOverlay(bool withWorld = false)
    {
        BeginFrame(ctx);
        if (withWorld) {
            CollectSceneBoxes(world.entityList, boxes);
            WorldPass(ctx, boxes,
                      {&character, StandingAt(character, CharacterPlacement(*world.player.entity)), views.physicsViewVisible});
        }
        OverlaySources sources{world, input, {usageSampler, workingSetSize}, frame};
        DrawDebugOverlay(ctx, views, sources);
        FinishTextFrame(ctx.text);
        ResetTextSlots(ctx.text);
        ReadBack();
    }

    void ShowPage(int page)
    {
        views.overlayVisible = true;
        views.overlayPage = page;
    }

    // The pixel at shape coordinates (x, y): from the centre, y down.
    Pixel AtShape(float x, float y) const
    {
        return At(static_cast<int>(std::floor(kWidth / 2.0f + x)), static_cast<int>(std::floor(kHeight / 2.0f + y)));
    }

    // The centre pixel of an input-view element (diagram units, centre x,
    // bottom y, height h) of the diagram at origin (ox, oy).
    Pixel AtElement(float x, float y, float h, float ox, float oy) const
    {
        return AtShape(2200 * x + ox, -(2200 * (y + h / 2) - oy));
    }

    int CountNear(Pixel expected) const
    {
        int count = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                count += Near(At(x, y), expected, 0);
        return count;
    }

    WorldState world;
    Model character;
    SceneBoxList boxes;
    InputState input;
    UsageSampler usageSampler;
    uint64_t workingSetSize = 0;
    DebugViews views;
    FrameFigures frame;
};

} // namespace

TEST_F(Overlay, StatisticsTextsCarryTheirValuesAtTheirPlaces)
{
    frame.fps = 59.5f;
    frame.framesInWindow = 60;
    frame.maxFps = 120.25f;
    ShowPage(0);
    DrawOverlay();
    const struct {
        std::wstring start;
        float x, y;
    } expected[] = {
        {L"Total entities: " + std::to_wstring(world.entityList.size()), 1020, 506},
        {L"FPS: 59.50 (60)", 1020, 520},
        {L"Max: 120.25", 1155, 520},
        {L"CPU usage: -1%", 1020, 642}, // no share before a second sample
        {L"RAM usage: ", 1020, 656},
        {L"Alloc.: ", 1020, 670},
    };
    ASSERT_GE(ctx.text.textSlots.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const TextSlot& slot = ctx.text.textSlots[i];
        EXPECT_TRUE(slot.text.starts_with(expected[i].start)) << "slot " << i;
        EXPECT_EQ(slot.x, expected[i].x) << "slot " << i;
        EXPECT_EQ(slot.y, expected[i].y) << "slot " << i;
        EXPECT_EQ(slot.size, 10.0f);
        EXPECT_EQ(slot.color, 0xFFFFFFFFu);
    }
    const std::wstring& alloc = ctx.text.textSlots[5].text;
    EXPECT_TRUE(alloc.ends_with(L" GB")) << std::string(alloc.begin(), alloc.end());
    EXPECT_GT(std::wcstod(alloc.c_str() + 8, nullptr), 1.0); // megabytes held by this process
}

TEST_F(Overlay, FrameBarLengthAndColourFollowTheFrameCount)
{
    ShowPage(0);
    // Bar row: shape y T - 179 = 181. Ends at R - 260 + 0.7843 f, whole
    // pixels, until 256 frames; from then on 200.78 pixels long.
    const struct {
        int frames;
        Pixel color;
        float end; // shape x of the end
    } cases[] = {
        {60, {195, 60, 0, 255}, 427},  // mostly red
        {255, {0, 255, 0, 255}, 579},  // full length, pure green
        {300, {0, 210, 45, 255}, 580}, // turning towards blue
    };
    for (const auto& c : cases) {
        frame.framesInWindow = c.frames;
        DrawOverlay();
        float lastBar = -1000;
        for (float x = 380; x < 640; ++x)
            if (Near(AtShape(x, 181), c.color))
                lastBar = x;
        EXPECT_EQ(AtShape(385, 181), c.color) << c.frames << " frames";
        EXPECT_NEAR(lastBar, c.end - 1, 1) << c.frames << " frames";
    }
}

TEST_F(Overlay, ProcessorGraphAndBarShowTheShare)
{
    ShowPage(0);
    DrawOverlay(); // the first sample: no share yet, the bar is 0.055 px long
    EXPECT_FALSE(Near(AtShape(385, 272), kGraphPixel));
    fakeTick += 300;
    fakeSystem.user += 1000;
    fakeProcess.user += 500;
    DrawOverlay(); // 50 %: the bar runs to R - 258 + 97.25
    EXPECT_EQ(AtShape(385, 272), kGraphPixel);
    EXPECT_EQ(AtShape(475, 272), kGraphPixel);
    EXPECT_NE(AtShape(485, 272), kGraphPixel);
    // The graph: zeros along T - 110, the newest point 25 px higher.
    EXPECT_EQ(AtShape(400, 250), kGraphPixel);
    int risen = 0;
    for (float y = 224; y < 250; ++y)
        for (float x = 574; x <= 580; ++x)
            risen += AtShape(x, y) == kGraphPixel;
    EXPECT_GT(risen, 10);
}

TEST_F(Overlay, InputViewColoursKeysByTheStateOfTheirBindings)
{
    ShowPage(1);
    // W (kForward), S (kBackward), left Shift (kSprint), Space (kJump), and
    // an unbound key.
    const struct {
        InputButton* button;
        float x, y, h;
    } keys[] = {
        {&input.keyboard.kForward(), 0.1475f, -0.12f, 0.01f},
        {&input.keyboard.kBackward(), 0.15f, -0.135f, 0.01f},
        {&input.keyboard.kSprint(), 0.11f, -0.15f, 0.01f},
        {&input.keyboard.kJump(), 0.19775f, -0.165f, 0.01f},
    };
    const struct {
        ButtonState state;
        Pixel color;
    } states[] = {
        {ButtonState::Up, {255, 255, 255, 255}},
        {ButtonState::Pressed, {0, 255, 0, 255}},
        {ButtonState::Held, {0, 0, 255, 255}},
        {ButtonState::Released, {255, 0, 0, 255}},
    };
    for (const auto& s : states) {
        for (const auto& key : keys)
            key.button->state = s.state;
        DrawOverlay();
        for (const auto& key : keys)
            EXPECT_TRUE(Near(AtElement(key.x, key.y, key.h, 0, -300), s.color)) << "key at " << key.x << ", state " << static_cast<int>(s.state);
        EXPECT_TRUE(Near(AtElement(0.1775f, -0.12f, 0.01f, 0, -300), {102, 102, 102, 255})); // R: unbound grey
    }
}

TEST_F(Overlay, InputViewShowsMouseButtonsAndTheController)
{
    ShowPage(1);
    input.mouse.Left().state = ButtonState::Pressed;
    DrawOverlay();
    EXPECT_TRUE(Near(AtElement(0.1f, -0.05f, 0.01f, 90, -330), {0, 255, 0, 255}));  // left button
    EXPECT_TRUE(Near(AtElement(0.12f, -0.05f, 0.01f, 90, -330), {255, 255, 255, 255})); // right: up
    // No controller: every button dark grey.
    EXPECT_TRUE(Near(AtElement(0.2475f, -0.05f, 0.005f, 0, -300), {77, 77, 77, 255}));  // A
    EXPECT_TRUE(Near(AtElement(0.2125f, -0.04f, 0.005f, 0, -300), {77, 77, 77, 255}));  // D-pad up

    ControllerSlot& pad = input.controllers[0];
    pad.Connect();
    pad.A().state = ButtonState::Held;
    pad.leftX.delta = 1.0f; // the left knob moves 4.4 px right
    DrawOverlay();
    EXPECT_TRUE(Near(AtElement(0.2475f, -0.05f, 0.005f, 0, -300), {0, 0, 255, 255}));        // A held
    EXPECT_TRUE(Near(AtElement(0.2125f, -0.04f, 0.005f, 0, -300), {255, 255, 255, 255}));    // D-pad up: up
    EXPECT_TRUE(Near(AtShape(487.3f + 4.4f + 9.0f, -300 + 116.6f), {255, 255, 255, 255})); // knob's right rim
    EXPECT_TRUE(Near(AtShape(487.3f - 13.0f, -300 + 116.6f), {102, 102, 102, 255}));       // well, uncovered
}

TEST_F(Overlay, PagesAreExclusiveAndHiddenWithTheOverlayOff)
{
    const Pixel wKey{255, 255, 255, 255};
    const struct {
        bool visible;
        int page;
        bool statistics, inputView;
    } cases[] = {{true, 0, true, false}, {true, 1, false, true}, {true, 2, false, false}, {false, 1, false, false}};
    for (const auto& c : cases) {
        views.overlayVisible = c.visible;
        views.overlayPage = c.page;
        DrawOverlay();
        EXPECT_EQ(Near(AtShape(385, 250), kGraphPixel), c.statistics) << "page " << c.page;
        EXPECT_EQ(Near(AtElement(0.1475f, -0.12f, 0.01f, 0, -300), wKey), c.inputView) << "page " << c.page;
    }
}

TEST_F(Overlay, PhysicsViewDrawsWireframesMarkersAndOneBatchEqualsLineByLine)
{
    ctx.transforms.ViewMatrix = LookTo({0, 4, -10}, {0, -0.3f, 1}, {0, 1, 0});
    ASSERT_EQ(world.dynamicsWorld->world->getDebugDrawer()->getDebugMode(), btIDebugDraw::DBG_DrawWireframe);
    DrawOverlay(true);
    const std::vector<uint8_t> sceneOnly = pixels;

    views.physicsViewVisible = true;
    DrawOverlay(true);
    const std::vector<uint8_t> batched = pixels;
    int changed = 0;
    for (size_t i = 0; i < pixels.size(); i += 4)
        changed += pixels[i] != sceneOnly[i] || pixels[i + 1] != sceneOnly[i + 1] || pixels[i + 2] != sceneOnly[i + 2];
    EXPECT_GT(changed, 2000);

    // A red square on every entity in front of the camera (the player's lies
    // under the model's vertex numbers, text being drawn last).
    const Matrix4x4 viewProjection = Multiply(ctx.transforms.ViewMatrix, ctx.transforms.ProjectionMatrix);
    int marked = 0;
    for (const Entity* entity : world.entityList) {
        const Matrix4x4 placed = entity->GetWorldMatrix();
        const ScreenPoint p = ProjectToScreen(viewProjection, {placed.m[3][0], placed.m[3][1], placed.m[3][2]}, kWidth, kHeight);
        if (entity->kind == EntityKind::Player || p.depth <= 0 || std::abs(p.x) > 600 || std::abs(p.y) > 330)
            continue;
        EXPECT_EQ(AtShape(p.x, p.y), kRedPixel) << "entity kind " << static_cast<int>(entity->kind);
        ++marked;
    }
    EXPECT_GE(marked, 5);

    auto& drawer = static_cast<DXDebugDrawer&>(*world.dynamicsWorld->world->getDebugDrawer());
    drawer.drawEachLine = true;
    DrawOverlay(true);
    drawer.drawEachLine = false;
    EXPECT_TRUE(pixels == batched);
}

namespace {

// Drawn at 1920x1080 into a 1280x720 window: the markers still sit on their
// entities in the back buffer, as everything else is drawn there.
class StretchedOverlay : public Overlay {
protected:
    void SetUp() override
    {
        RenderFixture::SetUp();
        Start(1920, 1080);
    }
};

TEST_F(StretchedOverlay, EntityMarkersAreProjectedWithTheBackBuffersSize)
{
    ctx.transforms.ViewMatrix = LookTo({0, 4, -10}, {0, -0.3f, 1}, {0, 1, 0});
    views.physicsViewVisible = true;
    DrawOverlay(true);
    ASSERT_EQ(width, 1920);
    const Matrix4x4 viewProjection = Multiply(ctx.transforms.ViewMatrix, ctx.transforms.ProjectionMatrix);
    int marked = 0;
    for (const Entity* entity : world.entityList) {
        const Matrix4x4 placed = entity->GetWorldMatrix();
        const ScreenPoint p = ProjectToScreen(viewProjection, {placed.m[3][0], placed.m[3][1], placed.m[3][2]}, 1920, 1080);
        if (entity->kind == EntityKind::Player || p.depth <= 0 || std::abs(p.x) > 900 || std::abs(p.y) > 500)
            continue;
        EXPECT_EQ(At(static_cast<int>(std::floor(960 + p.x)), static_cast<int>(std::floor(540 + p.y))), kRedPixel)
            << "entity kind " << static_cast<int>(entity->kind);
        ++marked;
    }
    EXPECT_GE(marked, 5);
}

} // namespace
