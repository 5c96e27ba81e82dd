// The instanced box draw and the line batch against one draw per box or line,
// compared pixel for pixel on the real renderer.
#include "render/Batches.h"
#include "render/Device.h"
#include "render/RenderFixture.h"
#include "render/ScenePasses.h"
#include "render/ShaderPrograms.h"
#include "support/WorldFixture.h"
#include "world/SceneBoxes.h"
#include "world/Entity.h"

#include <cmath>

namespace {

// One box as both drawing paths take it. The tests hand the same list to both, so a differing
// pixel comes from the drawing and not from the input.
struct PlacedBox {
    Matrix4x4 world;
    Float3 half;
    Rgba color;
};

// Every colour a box can take: white (walls, sleeping cubes), platform pink,
// active light blue, about-to-sleep red.
constexpr Rgba kBoxColors[] = {{1, 1, 1, 1}, {2, 1, 1, 1}, {0.9f, 1.1f, 2.0f, 1}, {1, 0, 0, 1}};

class Batches : public RenderFixture {
protected:
    void SetUp() override
    {
        RenderFixture::SetUp();
        ASSERT_TRUE(StartGraphics(320, 240, 320, 240));
        ctx.transforms.ViewMatrix = LookTo({0, 6, -14}, {0, -0.35f, 1}, {0, 1, 0});
    }

    // The reference picture: each box's placement goes into ObjectMatrix before its own DrawBox
    // call. The result is a copy, because the next ReadBack overwrites `pixels`.
    std::vector<uint8_t> DrawOneByOne(const std::vector<PlacedBox>& boxes)
    {
        BeginFrame(ctx);
        EXPECT_TRUE(BindProgram(ctx.renderer, ctx.renderer.testProgram));
        Platform::SetDepthState(DepthOnState);
        for (const PlacedBox& box : boxes) {
            ctx.transforms.ObjectMatrix = box.world;
            DrawBox(ctx, box.half, box.color, kWhite);
        }
        ReadBack();
        return pixels;
    }

    std::vector<uint8_t> DrawInstanced(const std::vector<PlacedBox>& boxes)
    {
        BeginFrame(ctx);
        Platform::SetDepthState(DepthOnState);
        EXPECT_TRUE(BeginBoxes(ctx));
        for (const PlacedBox& box : boxes)
            QueueBox(ctx, box.world, box.half, box.color);
        // Has to come before the read-back, so that boxes still waiting in a partly filled buffer
        // are in the picture.
        FlushBoxes(ctx);
        ReadBack();
        return pixels;
    }

    int PixelsDifferentFromClear() const
    {
        int count = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                count += At(x, y) != kClearPixel;
        return count;
    }
};

// Pixels whose colour differs between two read-backs of the same size.
int DifferingPixels(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    int count = 0;
    // Steps over whole four-byte pixels; a pixel counts once however many of its channels differ.
    for (size_t i = 0; i + 3 < a.size() && i + 3 < b.size(); i += 4)
        count += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2] || a[i + 3] != b[i + 3];
    return count;
}

// A grid of `count` boxes, turned, stretched and coloured in turn so that
// neighbours overlap and the depth test decides.
std::vector<PlacedBox> BoxField(int count, float spacing)
{
    std::vector<PlacedBox> boxes;
    // The smallest square grid that holds them all: 12 boxes give ceil(3.46) = 4 columns, hence 3
    // rows.
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    for (int i = 0; i < count; ++i) {
        // With 4 columns and a spacing of 2, x runs from -4 to 2.
        const float x = (static_cast<float>(i % side) - static_cast<float>(side) / 2) * spacing;
        const float z = static_cast<float>(i / side) * spacing;
        const Matrix4x4 turn = Multiply(RotationY(0.37f * static_cast<float>(i)), RotationX(0.21f * static_cast<float>(i % 7)));
        const Float3 half{spacing * (0.3f + 0.1f * static_cast<float>(i % 3)), spacing * 0.4f, spacing * (0.25f + 0.05f * static_cast<float>(i % 5))};
        // The turn stands left of the translation, so a box turns about its own centre before it
        // is moved into place.
        boxes.push_back({Multiply(turn, Translation(x, 0.5f * static_cast<float>(i % 4), z)), half, kBoxColors[i % 4]});
    }
    return boxes;
}

// The colour each entity should show: walls white, platforms pink, anything
// else by its body's activation state.
Rgba ExpectedColor(const Entity& entity)
{
    if (entity.kind == EntityKind::Wall)
        return kWhite;
    if (entity.kind == EntityKind::Platform)
        return {2, 1, 1, 1};
    // Walls and platforms have returned by now, so their activation state has no say.
    // ISLAND_SLEEPING and DISABLE_DEACTIVATION both fall to the default, white.
    switch (entity.body->getActivationState()) {
    case ACTIVE_TAG: return {0.9f, 1.1f, 2.0f, 1};
    case WANTS_DEACTIVATION: return {1, 0, 0, 1};
    default: return kWhite;
    }
}

} // namespace

TEST_F(Batches, InstancedBoxesMatchOneDrawPerBox)
{
    // The second count is one and a half times the capacity: one full instance buffer and half of
    // another.
    const struct {
        int count;
        float spacing;
    } cases[] = {{12, 2.0f}, {static_cast<int>(kBoxInstanceCapacity) * 3 / 2, 0.45f}};
    for (const auto& c : cases) {
        const std::vector<PlacedBox> boxes = BoxField(c.count, c.spacing);
        const std::vector<uint8_t> expected = DrawOneByOne(boxes);
        // Two blank pictures would match as well, so at least a twentieth of the frame, 3840 of
        // 76800 pixels, must be covered first.
        ASSERT_GT(PixelsDifferentFromClear(), width * height / 20) << c.count << " boxes";
        EXPECT_EQ(DifferingPixels(DrawInstanced(boxes), expected), 0) << c.count << " boxes";
    }
}

TEST_F(Batches, BoxesBeyondOneInstanceBufferAreAllDrawn)
{
    // The last box alone sits in the second buffer's draw.
    std::vector<PlacedBox> boxes(kBoxInstanceCapacity, {Translation(0, -100, 0), {0.1f, 0.1f, 0.1f}, kWhite});
    // The view's centre ray starts at (0, 6, -14) and drops 0.35 per unit of z. It is at y 1.1
    // over z = 0 and 0.75 at z = 1, so it enters this box through its top face, and the centre
    // pixel must be red.
    boxes.push_back({Translation(0, 0, 0), {1, 1, 1}, {1, 0, 0, 1}});
    DrawInstanced(boxes);
    EXPECT_EQ(At(160, 120), (Pixel{255, 0, 0, 255}));
}

TEST_F(Batches, WorldPassDrawsEveryEntityAsItsBoxInItsColour)
{
    WorldState world;
    StartWorld(world, diagnostics);
    const int states[] = {ACTIVE_TAG, WANTS_DEACTIVATION, ISLAND_SLEEPING, DISABLE_DEACTIVATION};
    // Guarantees indices 5 to 8, whose remainders by 4 are 1, 2, 3 and 0, so every entry of
    // `states` comes up.
    ASSERT_GT(world.entityList.size(), 8u);
    for (size_t i = 5; i < world.entityList.size(); ++i) {
        Entity& entity = *world.entityList[i];
        if (entity.kind == EntityKind::Player)
            continue;
        const auto turn = static_cast<float>(i);
        // Spreads the entities along x, 2.5 apart: index 5 stands at -5, index 7 at 0.
        entity.SetTransform(Multiply(RotationY(0.6f * turn), Translation(2.5f * turn - 17.5f, 1.0f, 0.0f)));
        // Bullet's setActivationState leaves a body in DISABLE_DEACTIVATION as it is; the forced
        // call sets the state regardless.
        entity.body->forceActivationState(states[i % 4]);
    }
    std::vector<PlacedBox> reference;
    for (const Entity* entity : world.entityList) {
        // The player's body has no box in the world pass, so the reference leaves it out too.
        if (entity->kind == EntityKind::Player)
            continue;
        const btVector3& d = entity->dimensions;
        reference.push_back({entity->GetWorldMatrix(), {d.x(), d.y(), d.z()}, ExpectedColor(*entity)});
    }
    const std::vector<uint8_t> expected = DrawOneByOne(reference);

    SceneBoxList scene;
    CollectSceneBoxes(world.entityList, scene);
    BeginFrame(ctx);
    WorldPass(ctx, scene, {});
    ReadBack();
    EXPECT_EQ(DifferingPixels(pixels, expected), 0);
}
