// DebugOverlay: the physics view and the choice of page.
#include "diagnostics/DebugOverlay.h"

#include "app/EngineContext.h"
#include "app/FrameClock.h"
#include "diagnostics/InputView.h"
#include "render/Batches.h"
#include "render/ScenePasses.h"
#include "render/ShaderPrograms.h"
#include "render/Shapes.h"
#include "world/Entity.h"
#include "world/PhysicsWorld.h"

namespace {

// Draws debugging aids over the finished scene, with depth testing off. DrawDebugOverlay binds the
// plain program once, then draws the physics view and the chosen page, each under its own switch.
// The physics view gathers its lines in one batch between BeginLines and FlushLines, using the
// camera matrices in ctx.transforms, and adds the entity markers afterwards as 2D squares.
// StartSampler prepares the usage history separately from the drawing.
constexpr Rgba kGreen{0, 1, 0, 1};
constexpr Rgba kRed{1, 0, 0, 1};
constexpr Rgba kBlack{0, 0, 0, 1};
constexpr float kVectorScale = 0.1f;
constexpr float kMarkerSize = 10.0f;

ColorVertex At(const btVector3& p, const Rgba& color)
{
    return MakeVertex(p.x(), p.y(), p.z(), color);
}

btVector3 Origin(const Entity& entity)
{
    const Matrix4x4 world = entity.GetWorldMatrix();
    // With row vectors the bottom row holds the position.
    return {world.m[3][0], world.m[3][1], world.m[3][2]};
}

// Each entity's linear velocity in green and angular velocity in red, from
// its centre, at a tenth of their length.
void QueueVelocityLines(EngineContext& ctx)
{
    // Each listed entity must have a body, as its velocities are read without a check.
    for (const Entity* entity : ctx.world.entityList) {
        const btVector3 p = Origin(*entity);
        QueueLine(ctx, At(p, kGreen), At(p + kVectorScale * entity->body->getLinearVelocity(), kGreen));
        QueueLine(ctx, At(p, kRed), At(p + kVectorScale * entity->body->getAngularVelocity(), kRed));
    }
}

// The normals of the player's contacts, black at the contact, red at the tip.
void QueueContactNormals(EngineContext& ctx)
{
    const Entity* player = ctx.world.player.entity;
    if (player == nullptr)
        return;
    for (const btManifoldPoint* point : ctx.world.contactMaps.ContactPointsOf(player->body.get())) {
        // Bullet gives the contact point on body B and a unit normal pointing from B towards A, so
        // the line is 0.1 long whichever of the two the player is.
        const btVector3& start = point->m_positionWorldOnB;
        QueueLine(ctx, At(start, kBlack), At(start + kVectorScale * point->m_normalWorldOnB, kRed));
    }
}

// A red square on every entity in front of the camera.
void DrawEntityMarkers(EngineContext& ctx)
{
    const Settings& s = ctx.settings;
    // View comes first because row vectors meet the left factor first.
    const Matrix4x4 viewProjection = Multiply(ctx.transforms.ViewMatrix, ctx.transforms.ProjectionMatrix);
    const auto width = static_cast<float>(s.WindowWidth);
    const auto height = static_cast<float>(s.WindowHeight);
    for (const Entity* entity : ctx.world.entityList) {
        const btVector3 p = Origin(*entity);
        const ScreenPoint screen = ProjectToScreen(viewProjection, {p.x(), p.y(), p.z()}, width, height);
        // Points behind the camera would otherwise project to mirrored places on the screen. The
        // half-size shifts centre the square: 100, 50 is passed as 95, 55.
        if (screen.depth > 0)
            FillRect2D(ctx, kMarkerSize, kMarkerSize, screen.x - kMarkerSize / 2, screen.y + kMarkerSize / 2,
                       ctx.renderer.plainProgram, kRed, kWhite);
    }
}

void DrawPhysicsView(EngineContext& ctx)
{
    // Must precede the queued lines, and FlushLines must follow the last of them; Bullet's
    // wireframe goes out through the world's debug drawer in between.
    BeginLines(ctx, ctx.transforms.WorldMatrix, ctx.transforms.ViewMatrix, ctx.transforms.ProjectionMatrix);
    ctx.world.dynamicsWorld->world->debugDrawWorld();
    QueueVelocityLines(ctx);
    QueueContactNormals(ctx);
    FlushLines(ctx);
    DrawEntityMarkers(ctx);
}

} // namespace

HRESULT StartSampler(EngineContext& ctx)
{
    FillStartingHistory(ctx.usageSampler);
    return S_OK;
}

void DrawDebugOverlay(EngineContext& ctx, const FrameClock& clock)
{
    Platform::SetDepthState(DepthOffState);
    // Without the program neither the physics view nor a page is drawn.
    if (!BindProgram(ctx.renderer, ctx.renderer.plainProgram))
        return;
    // Independent of overlayVisible, so the physics view can show without a page.
    if (ctx.debugViews.physicsViewVisible && ctx.world.dynamicsWorld)
        DrawPhysicsView(ctx);
    if (!ctx.debugViews.overlayVisible)
        return;
    // A page number other than 0 or 1 draws nothing.
    if (ctx.debugViews.overlayPage == 0)
        DrawStatistics(ctx, clock, ctx.settings.screenRight, ctx.settings.screenTop);
    else if (ctx.debugViews.overlayPage == 1)
        DrawInputView(ctx);
}
