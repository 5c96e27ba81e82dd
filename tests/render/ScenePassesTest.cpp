// Scene passes, shapes and text, read back from the real renderer.
#include "model/Model.h"
#include "model/ModelFit.h"
#include "model/ModelImport.h"
#include "model/FbxTestFiles.h"
#include "render/Device.h"
#include "render/RenderFixture.h"
#include "render/ScenePasses.h"
#include "render/ShaderPrograms.h"
#include "render/Shapes.h"
#include "render/TextLayer.h"
#include "support/WorldFixture.h"
#include "world/Entity.h"
#include "world/SceneBoxes.h"

#include <cstdio>
#include <map>
#include <numbers>

namespace {

constexpr Pixel kGreenPixel{0, 255, 0, 255};

class Scene : public RenderFixture {
protected:
    void SetUp() override
    {
        RenderFixture::SetUp();
        ASSERT_TRUE(StartGraphics(320, 240, 320, 240));
        ASSERT_EQ(LoadFonts(ctx), S_OK);
        StartWorld(world, diagnostics);
        LoadModel(diagnostics, character, kCharacterFile);
    }

    // One frame's passes and text, without presenting: the world's boxes and
    // the character at the player, as the shell hands them over.
    void DrawFrame()
    {
        BeginFrame(ctx);
        GridPass(ctx);
        CollectSceneBoxes(world.entityList, boxes);
        const Entity* player = world.player.entity;
        WorldPass(ctx, boxes, {&character, StandingAt(character, CharacterPlacement(*player)), false});
        GameStatePass(ctx, gameState, frameTime, pausePulse);
        FinishTextFrame(ctx.text);
        ResetTextSlots(ctx.text);
        ReadBack();
    }

    // The colours of a box turned to show three faces: those of its (blue)
    // pixels that cover more than 30 pixels.
    size_t TurnedBoxShades()
    {
        const Matrix4x4 turned = Multiply(Multiply(RotationY(0.7f), RotationX(-0.5f)), Translation(0, 0, 1.5f));
        BeginFrame(ctx);
        WorldPass(ctx, {{turned, {0.3f, 0.3f, 0.3f}, {0.2f, 0.4f, 1.0f, 1.0f}}}, {});
        ReadBack();
        std::map<Pixel, int> counts;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const Pixel p = At(x, y);
                if (p != kClearPixel && p[2] > p[0] + 40 && p[2] > p[1] + 40)
                    ++counts[p];
            }
        std::erase_if(counts, [](const auto& shade) { return shade.second <= 30; });
        return counts.size();
    }

    // Only `entity`, at (0, 0, 1) in front of the starting camera.
    void ShowAlone(Entity& entity)
    {
        Matrix4x4 placement = Matrix4x4::Identity();
        placement.m[3][2] = 1.0f;
        entity.SetTransform(placement);
        world.entityList = {&entity};
    }

    // Whether a pixel of row y within a column or two of x is `expected`
    // (a line exactly on a pixel edge may fall on either side).
    bool NearColumn(int x, int y, Pixel expected) const
    {
        for (int column = x - 2; column <= x + 1; ++column)
            if (At(column, y) == expected)
                return true;
        return false;
    }

    int CountOf(Pixel expected) const
    {
        int count = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                count += At(x, y) == expected;
        return count;
    }

    // Pixels in the rectangle whose channels are all at least `threshold`.
    int BrightPixels(int x0, int y0, int x1, int y1, uint8_t threshold) const
    {
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const Pixel p = At(x, y);
                count += p[0] >= threshold && p[1] >= threshold && p[2] >= threshold;
            }
        return count;
    }

    WorldState world;
    Model character;
    SceneBoxList boxes;
    GameState gameState = GameState::Playing;
    double frameTime = 0.0;
    double pausePulse = 0.0;

};

// The same scene started with ShadKind on: its programs are built with the
// sun's light and shadow.
class LitScene : public Scene {
protected:
    void SetUp() override
    {
        settings.ShadKind = 1;
        Scene::SetUp();
    }
};


TEST_F(Scene, StartingSceneFromTheStartingCamera)
{
    DrawFrame();
    int horizon = 0; // the grid, seen edge-on, is one black row through the centre
    for (int y = 118; y <= 121; ++y)
        horizon += At(40, y) == Pixel{0, 0, 0, 255} && At(280, y) == Pixel{0, 0, 0, 255};
    EXPECT_EQ(horizon, 1);
    EXPECT_TRUE(NearColumn(160, 60, Pixel{0, 0, 0, 255})); // the post rises from the origin
    EXPECT_EQ(At(160, 5), (Pixel{255, 128, 128, 255})); // the turning platform above
    EXPECT_EQ(At(1, 100), (Pixel{255, 255, 255, 255})); // the wall at the left edge
    EXPECT_EQ(At(160, 200), kClearPixel);
}

struct ColorCase {
    EntityKind kind;
    int activationState;
    Pixel expected;
};

TEST_F(Scene, EntityColoursStayDistinguishable)
{
    const ColorCase cases[] = {
        {EntityKind::Platform, ACTIVE_TAG, {255, 128, 128, 255}},         // (2, 1, 1)
        {EntityKind::Cube, ACTIVE_TAG, {115, 140, 255, 255}},             // (0.9, 1.1, 2.0)
        {EntityKind::Cube, WANTS_DEACTIVATION, {255, 0, 0, 255}},         // about to sleep
        {EntityKind::Cube, ISLAND_SLEEPING, {255, 255, 255, 255}},        // asleep
        {EntityKind::Wall, ACTIVE_TAG, {255, 255, 255, 255}},
    };
    Entity& cube = *world.entityList[6];
    ShowAlone(cube);
    for (const ColorCase& c : cases) {
        cube.kind = c.kind;
        cube.body->forceActivationState(c.activationState);
        DrawFrame();
        const Pixel p = At(165, 110); // beside the grid lines through the centre
        for (int channel = 0; channel < 4; ++channel)
            EXPECT_NEAR(p[channel], c.expected[channel], 1) << "kind " << static_cast<int>(c.kind) << " state " << c.activationState;
    }
}

// A box turned to show three faces: the flat default draws it in its one
// colour; started with ShadKind on, the sun gives each face its own shade.
TEST_F(Scene, AFlatBoxIsOneColour)
{
    EXPECT_EQ(TurnedBoxShades(), 1u);
}

TEST_F(LitScene, TheSunGivesEachFaceItsOwnShade)
{
    EXPECT_EQ(TurnedBoxShades(), 3u);
}

TEST_F(Scene, PlayerBodyIsNotDrawn)
{
    character = Model{}; // the character would stand there
    ShowAlone(*world.player.entity);
    DrawFrame();
    EXPECT_EQ(At(165, 110), kClearPixel);
}

TEST_F(Scene, GamePausedIsCentredNearTwoHundredAndFollowsThePulse)
{
    settings.ResolutionY = 240;
    world.entityList.clear();
    gameState = GameState::Paused;
    frameTime = 0.0;
    pausePulse = std::numbers::pi / 2; // full opacity
    DrawFrame();
    int minX = width, maxX = 0, minY = height, maxY = 0, count = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (At(x, y)[0] > 200 && At(x, y)[2] > 200) {
                minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
                ++count;
            }
    ASSERT_GT(count, 100);
    EXPECT_NEAR((minX + maxX) / 2.0, 160.0, 3.0);
    EXPECT_NEAR((minY + maxY) / 2.0, 200.0, 4.0);

    pausePulse = std::numbers::pi / 6; // alpha 127
    DrawFrame();
    int brightest = 0;
    for (int y = 180; y < 220; ++y)
        for (int x = 60; x < 260; ++x)
            brightest = std::max<int>(brightest, At(x, y)[0]);
    EXPECT_NEAR(brightest, 127, 4);

    gameState = GameState::Playing;
    DrawFrame();
    EXPECT_EQ(BrightPixels(0, 150, 320, 240, 120), 0);
    EXPECT_EQ(pausePulse, 0.0);
}

TEST_F(Scene, ExitingDarkensEveryPixelByAQuarter)
{
    world.entityList.clear();
    gameState = GameState::Exiting;
    DrawFrame();
    const Pixel dimmed{0, 38, 77, 255}; // 75 % of (0, 51, 102)
    for (auto [x, y] : {std::pair{0, 0}, {319, 239}})
        for (int channel = 0; channel < 4; ++channel)
            EXPECT_NEAR(At(x, y)[channel], dimmed[channel], 1) << x << "," << y;
    EXPECT_TRUE(NearColumn(160, 60, Pixel{0, 0, 0, 255})); // the grid's post darkened too
}

TEST_F(Scene, FullScreenRectangleCoversTheScreen)
{
    BeginFrame(ctx);
    BindProgram(ctx.renderer, ctx.renderer.plainProgram);
    Platform::SetDepthState(DepthOffState);
    FillRect2D(ctx, 320, 240, -160, 120, ctx.renderer.plainProgram, {0, 1, 0, 1}, kWhite);
    ReadBack();
    EXPECT_EQ(BrightPixels(0, 0, 320, 240, 0), 320 * 240);
    for (auto [x, y] : {std::pair{0, 0}, {319, 0}, {0, 239}, {319, 239}, {160, 120}})
        EXPECT_EQ(At(x, y), kGreenPixel) << x << "," << y;
}

TEST_F(Scene, OutlineAndThickLineLandOnTheirPixels)
{
    BeginFrame(ctx);
    BindProgram(ctx.renderer, ctx.renderer.plainProgram);
    Platform::SetDepthState(DepthOffState);
    // Outline of the rectangle x -50..50, y -20..20 (y down), 4 pixels thick.
    DrawRect2D(ctx, 100, 40, -50, 20, 4, ctx.renderer.plainProgram, {0, 1, 0, 1}, kWhite);
    // A horizontal line 6 pixels thick at y = 80 from x -100 to 100.
    DrawLine2D(ctx, 6, ctx.renderer.plainProgram, -100, 80, 100, 80, {0, 1, 0, 1}, {0, 1, 0, 1}, kWhite);
    ReadBack();
    EXPECT_EQ(At(160, 100), kGreenPixel);     // top edge at y -20 -> row 100
    EXPECT_EQ(At(160, 140), kGreenPixel);     // bottom edge at y 20 -> row 140
    EXPECT_EQ(At(110, 120), kGreenPixel);     // left edge at x -50 -> column 110
    EXPECT_EQ(At(210, 120), kGreenPixel);     // right edge
    EXPECT_EQ(At(108, 98), kGreenPixel);      // corner covered by the extension
    EXPECT_EQ(At(160, 120), kClearPixel);     // inside stays clear
    EXPECT_EQ(At(160, 95), kClearPixel);      // beyond the thickness
    EXPECT_EQ(At(160, 198), kGreenPixel);     // line rows 197..202 around row 200
    EXPECT_EQ(At(160, 204), kClearPixel);
    EXPECT_EQ(At(55, 200), kClearPixel);      // before its start
}

TEST_F(Scene, EllipseIsFilledAndNotCulled)
{
    BeginFrame(ctx);
    BindProgram(ctx.renderer, ctx.renderer.plainProgram);
    Platform::SetDepthState(DepthOffState);
    FillEllipse2D(ctx, 60, 30, 0, 0, ctx.renderer.plainProgram, {0, 1, 0, 1}, kWhite);
    ReadBack();
    EXPECT_EQ(At(160, 120), kGreenPixel);
    EXPECT_EQ(At(215, 120), kGreenPixel); // near the end of the long axis
    EXPECT_EQ(At(160, 93), kGreenPixel);  // near the end of the short axis
    EXPECT_EQ(At(225, 120), kClearPixel);
    EXPECT_EQ(At(210, 95), kClearPixel); // outside, in the bounding box's corner
    const int filled = CountOf(kGreenPixel);
    EXPECT_NEAR(filled, std::numbers::pi * 60 * 30, 150); // area of the ellipse
}

TEST_F(Scene, TextInkLiesInsideTheMeasuredBox)
{
    BeginFrame(ctx);
    const std::wstring hello = L"Hello, console";
    const TextRect box = MeasureString(ctx.text.ConsolasText, hello, 12);
    EXPECT_NEAR(box.right, 7.0f * static_cast<float>(hello.size()), 0.5f); // 7-pixel pitch
    QueueText(ctx, ctx.text.ConsolasText, 12, 40, hello, 30, 0xFFFFFFFF, 0);
    FinishTextFrame(ctx.text);
    ReadBack();
    int inside = 0, outside = 0;
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x) {
            if (At(x, y)[0] < 150)
                continue;
            const bool in = x >= 40 && static_cast<float>(x) < 40 + box.right + 1 && y >= 30 && static_cast<float>(y) < 30 + box.bottom + 1;
            (in ? inside : outside) += 1;
        }
    EXPECT_GT(inside, 30);
    EXPECT_EQ(outside, 0);
}

TEST_F(Scene, TextQueuedBeforeTheAtlasFillsKeepsItsGlyphs)
{
    auto drawHello = [&](bool fillAtlas) {
        BeginFrame(ctx);
        QueueText(ctx, ctx.text.ArialText, 24, 20, L"Hello", 20, 0xFFFFFFFF, 0);
        for (int size = 100; fillAtlas && size < 300; ++size) // far more glyphs than one atlas holds, off screen
            QueueText(ctx, ctx.text.ArialText, static_cast<float>(size), 1000, L"W", 0, 0xFFFFFFFF, 0);
        FinishTextFrame(ctx.text);
        ResetTextSlots(ctx.text);
        ReadBack();
        return std::vector<uint8_t>(pixels);
    };
    const std::vector<uint8_t> alone = drawHello(false);
    const std::vector<uint8_t> withFill = drawHello(true);
    size_t differing = 0;
    for (size_t i = 0; i < alone.size(); ++i)
        differing += alone[i] != withFill[i] ? 1 : 0;
    EXPECT_EQ(differing, 0u);
}

TEST_F(Scene, CentredTextIsCentredOnItsPoint)
{
    BeginFrame(ctx);
    QueueText(ctx, ctx.text.ArialText, 30, 160, L"MIDDLE", 120, 0xFFFFFFFF, kTextCentred);
    FinishTextFrame(ctx.text);
    ReadBack();
    int minX = 320, maxX = 0, minY = 240, maxY = 0;
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 320; ++x)
            if (At(x, y)[0] > 150)
                minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
    EXPECT_NEAR((minX + maxX) / 2.0, 160.0, 3.0);
    EXPECT_NEAR((minY + maxY) / 2.0, 120.0, 6.0); // capitals sit above the line's middle
}

TEST_F(Scene, SlotsMatchCallsByOrderAndKeepOldLayouts)
{
    QueueText(ctx, ctx.text.ConsolasText, 12, 0, L"same", 0, 0xFFFFFFFF, 0);
    QueueText(ctx, ctx.text.ArialText, 12, 0, L"other", 0, 0xFFFFFFFF, 0);
    ResetTextSlots(ctx.text);
    ASSERT_EQ(ctx.text.textSlots.size(), 2u);
    const float firstWidth = ctx.text.textSlots[0].layout.extent.width;

    QueueText(ctx, ctx.text.ConsolasText, 24, 5, L"same", 5, 0xFF0000FF, 0); // same text, bigger size
    EXPECT_EQ(ctx.text.textSlots[0].layout.extent.width, firstWidth);         // old layout kept
    EXPECT_EQ(ctx.text.textSlots[0].size, 24.0f);
    EXPECT_EQ(ctx.text.textSlots[0].x, 5.0f);
    QueueText(ctx, ctx.text.ConsolasText, 12, 0, L"changed", 0, 0xFFFFFFFF, 0);
    EXPECT_EQ(ctx.text.textSlots[1].text, L"changed");
    EXPECT_EQ(ctx.text.textSlots[1].family, L"Consolas");
    QueueText(ctx, ctx.text.ConsolasText, 12, 0, L"third", 0, 0xFFFFFFFF, 0);
    EXPECT_EQ(ctx.text.textSlots.size(), 3u);

    TextLayer inactive;
    QueueText(ctx, inactive, 12, 0, L"dropped", 0, 0xFFFFFFFF, 0);
    EXPECT_EQ(ctx.text.textSlotIndex, 3u); // no slot taken
}

TEST_F(Scene, LargeModelIsDrawnInBlocksWithoutHoles)
{
    // A 40 x 40 grid of quads in the model's x-y plane: 1681 vertices and
    // 9600 indices, standing upright after the model's axis change.
    Model& model = character;
    constexpr int n = 40;
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i)
            model.positions.push_back({0.0f, (static_cast<float>(i) - n / 2) * 10.0f, (static_cast<float>(j) - n / 2) * 10.0f});
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const int a = j * (n + 1) + i, b = a + 1, c = a + n + 1, d = c + 1;
            for (int index : {a, c, d, a, d, b, a, d, c, a, b, d}) // both windings
                model.indices.push_back(index);
        }
    model.indices.push_back(99999); // a hostile index: its triangle is skipped
    model.indices.push_back(0);
    model.indices.push_back(1);
    ShowAlone(*world.player.entity);
    world.entityList.clear();
    ctx.transforms.ObjectMatrix = Matrix4x4::Identity();
    ctx.transforms.ObjectMatrix.m[3][2] = 1.0f;
    BeginFrame(ctx);
    DrawModel(ctx, model, false);
    ReadBack();
    ASSERT_GT(model.drawBatches.size(), 1u);
    for (const ModelBatch& batch : model.drawBatches) {
        EXPECT_LE(batch.vertices.size(), 512u);
        EXPECT_LE(batch.indices.size(), 512u);
    }
    // The square spans 0.64 units two units ahead, about 92 pixels: every
    // pixel of its middle is white.
    EXPECT_EQ(BrightPixels(130, 90, 190, 150, 250), 60 * 60);
}

// With the light on, a model's own normals shade it: normals towards the sun
// light a quad fully, zero normals leave it the face's shade, as a model
// without normals has.
TEST_F(LitScene, AModelIsLitByItsOwnNormals)
{
    world.entityList.clear();
    // A quad in the model's y-z plane (both windings), upright before the camera.
    const auto quadModel = [] {
        Model model;
        model.positions = {{0, -100, -100}, {0, 100, -100}, {0, -100, 100}, {0, 100, 100}};
        model.indices = {0, 2, 3, 0, 3, 1, 0, 3, 2, 0, 1, 3};
        return model;
    };
    // The sun's direction (0.4, 1, -0.6) carried back into model space
    // through the model's mirror and turns.
    const float half = std::numbers::pi_v<float> / 2.0f;
    const Matrix4x4 axes = Multiply(Multiply(Scaling(-1, 1, 1), RotationZ(half)), RotationX(-half));
    const float sun[3] = {0.4f, 1.0f, -0.6f};
    Float3 towardsSun;
    float* out[3] = {&towardsSun.x, &towardsSun.y, &towardsSun.z};
    for (int i = 0; i < 3; ++i)
        *out[i] = axes.m[i][0] * sun[0] + axes.m[i][1] * sun[1] + axes.m[i][2] * sun[2];
    const auto centreOf = [this](Model& model) {
        ctx.transforms.ObjectMatrix = StandingAt(model, Translation(0.0f, 0.0f, 1.0f));
        BeginFrame(ctx);
        renderer.drawLight = {0.4f, 1.0f, -0.6f, 1.0f};
        DrawModel(ctx, model, false);
        renderer.drawLight = {};
        ReadBack();
        return At(160, 120);
    };
    Model faceNormals = quadModel();
    Model ownNormals = quadModel();
    ownNormals.cornerNormals.assign(ownNormals.indices.size(), towardsSun);
    Model pointNormals = quadModel(); // a smooth mesh: the points' normals alone
    pointNormals.normals.assign(pointNormals.positions.size(), towardsSun);
    Model zeroNormals = quadModel();
    zeroNormals.cornerNormals.assign(zeroNormals.indices.size(), Float3{});
    const Pixel face = centreOf(faceNormals);
    EXPECT_LT(face[0], 250) << "the face turns from the sun: not fully lit";
    EXPECT_EQ(centreOf(ownNormals), (Pixel{255, 255, 255, 255}));
    EXPECT_EQ(centreOf(pointNormals), (Pixel{255, 255, 255, 255}));
    EXPECT_EQ(centreOf(zeroNormals), face);
}

TEST_F(Scene, LabelsMarkTheModelVertices)
{
    Model& model = character;
    model.positions = {{0, 0, 0}, {0, 50, 0}, {0, 0, 50}};
    model.indices = {0, 1, 2};
    world.entityList.clear();
    ctx.transforms.ObjectMatrix = StandingAt(model, Translation(0.0f, 0.0f, 1.0f));
    BeginFrame(ctx);
    DrawModel(ctx, model, true);
    ReadBack();
    const ScreenPoint origin =
        ProjectToScreen(Multiply(ctx.transforms.ObjectMatrix, Multiply(ctx.transforms.ViewMatrix, ctx.transforms.ProjectionMatrix)), {0, 0, 0}, 320, 240);
    EXPECT_EQ(At(160 + static_cast<int>(origin.x), 120 + static_cast<int>(origin.y)), kGreenPixel);
    EXPECT_EQ(ctx.text.textSlotIndex, 3u); // one number per vertex
}

TEST(ProjectToScreen, CentreAndCorners)
{
    const Matrix4x4 vp = Multiply(LookTo({0, 0, -1}, {0, 0, 1}, {0, 1, 0}),
                                  PerspectiveFov(std::numbers::pi_v<float> / 2, 1.0f, 0.001f, 10000.0f));
    const ScreenPoint centre = ProjectToScreen(vp, {0, 0, 0}, 200, 100);
    EXPECT_NEAR(centre.x, 0.0f, 1e-4f);
    EXPECT_NEAR(centre.y, 0.0f, 1e-4f);
    const ScreenPoint upperRight = ProjectToScreen(vp, {1, 1, 0}, 200, 100);
    EXPECT_NEAR(upperRight.x, 100.0f, 0.2f);
    EXPECT_NEAR(upperRight.y, -50.0f, 0.2f); // y down
}

} // namespace

// The rows and columns the character covers: pixels brighter than the grid.
struct Extent {
    int top = 1 << 30, bottom = -1, left = 1 << 30, right = -1;
};

TEST_F(Scene, FittedModelsStandOnTheGroundAtThePlayersHeight)
{
    // The same 0.4 x 1.8 x 0.3 m figure: Y up in metres, and Z up in
    // centimetres with -Y its front, as Maya and Blender write them.
    folder.Write("Models/yup_metres.fbx", AsciiFbxWithAxes(UprightBox(0.4, 1.8, 0.3), 1, 2, 1, 100));
    folder.Write("Models/zup_centimetres.fbx", AsciiFbxWithAxes(UprightBox(40, 30, 180), 2, 1, -1, 1));
    ShowAlone(*world.player.entity);
    const auto extentOf = [&](const char* file, bool fit) {
        LoadModel(diagnostics, character, file, fit);
        DrawFrame();
        Extent e;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const Pixel p = At(x, y);
                if (p != kClearPixel && p[0] > 100 && p[1] > 100 && p[2] > 100)
                    e = {std::min(e.top, y), std::max(e.bottom, y), std::min(e.left, x), std::max(e.right, x)};
            }
        return e;
    };
    const Extent chara = extentOf("chara.fbx", false); // 375 units at 0.0016 m: the body's 0.6 m
    ASSERT_GT(chara.bottom - chara.top, 40) << "the character shows";
    // The shipped character's file says its own axes and unit: fitted, it
    // stands as the fixed rule stands it.
    for (const char* file : {"chara.fbx", "yup_metres.fbx", "zup_centimetres.fbx"}) {
        const Extent fitted = extentOf(file, true);
        EXPECT_NEAR(fitted.top, chara.top, 2) << file << ": as tall as the body";
        EXPECT_NEAR(fitted.bottom, chara.bottom, 2) << file << ": standing on the body's bottom";
        EXPECT_NEAR((fitted.left + fitted.right) / 2.0, (chara.left + chara.right) / 2.0, 2) << file << ": on its axis";
        EXPECT_LT(fitted.right - fitted.left, fitted.bottom - fitted.top) << file << ": upright, not lying down";
    }
    // Unfitted, the metre file is a speck a few pixels tall.
    const Extent speck = extentOf("yup_metres.fbx", false);
    EXPECT_LT(speck.bottom - speck.top, 6);
}
