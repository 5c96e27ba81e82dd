// DebugOverlay: the physics view and the choice of page.
#include "overlay/DebugOverlay.h"

#include "overlay/InputView.h"
#include "render/Batches.h"
#include "render/RenderContext.h"
#include "render/ScenePasses.h"
#include "render/ShaderPrograms.h"
#include "render/Shapes.h"
#include "world/Entity.h"
#include "world/PhysicsWorld.h"
#include "world/WorldState.h"

namespace {

// Draws the debug layers over the finished scene: first the physics view, then the chosen page.
// The two have separate switches, and both need the plain program bound. In the physics view the
// library's wireframes, the velocity lines and the contact normals share one line batch in world
// space, and the entity markers follow as flat squares in pixels.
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
    // Matrices here multiply row vectors, so the translation is the fourth row.
    const Matrix4x4 world = entity.GetWorldMatrix();
    return {world.m[3][0], world.m[3][1], world.m[3][2]};
}

// Each entity's linear velocity in green and angular velocity in red, from
// its centre, at a tenth of their length.
void QueueVelocityLines(RenderContext& ctx, const EntityList& entities)
{
    for (const Entity* entity : entities) {
        const btVector3 p = Origin(*entity);
        QueueLine(ctx, At(p, kGreen), At(p + kVectorScale * entity->body->getLinearVelocity(), kGreen));
        QueueLine(ctx, At(p, kRed), At(p + kVectorScale * entity->body->getAngularVelocity(), kRed));
    }
}

// The normals of the player's contacts, black at the contact, red at the tip.
void QueueContactNormals(RenderContext& ctx, const WorldState& world)
{
    const Entity* player = world.player.entity;
    if (player == nullptr)
        return;
    for (const btManifoldPoint* point : world.contactMaps.ContactPointsOf(player->body.get())) {
        const btVector3& start = point->m_positionWorldOnB;
        // Bullet's contact normals have unit length, so these lines are 0.1 units long.
        QueueLine(ctx, At(start, kBlack), At(start + kVectorScale * point->m_normalWorldOnB, kRed));
    }
}

// A red square on every entity in front of the camera.
void DrawEntityMarkers(RenderContext& ctx, const EntityList& entities)
{
    const Settings& s = ctx.settings;
    const Matrix4x4 viewProjection = Multiply(ctx.transforms.ViewMatrix, ctx.transforms.ProjectionMatrix);
    // Back-buffer pixels, as every other overlay shape is drawn in.
    const auto width = static_cast<float>(s.ResolutionX);
    const auto height = static_cast<float>(s.ResolutionY);
    for (const Entity* entity : entities) {
        const btVector3 p = Origin(*entity);
        const ScreenPoint screen = ProjectToScreen(viewProjection, {p.x(), p.y(), p.z()}, width, height);
        // A point behind the camera would project to a misleading place, so it gets no marker. The
        // offsets of half the size centre the square: a point at (400, 300) is covered from 395 to
        // 405 across and from 295 to 305 down.
        if (screen.depth > 0)
            FillRect2D(ctx, kMarkerSize, kMarkerSize, screen.x - kMarkerSize / 2, screen.y + kMarkerSize / 2,
                       ctx.renderer.plainProgram, kRed, kWhite);
    }
}

void DrawPhysicsView(RenderContext& ctx, const WorldState& world)
{
    // The batch must be open before debugDrawWorld, whose drawLine calls queue into it.
    BeginLines(ctx, ctx.transforms.WorldMatrix, ctx.transforms.ViewMatrix, ctx.transforms.ProjectionMatrix);
    world.dynamicsWorld->world->debugDrawWorld();
    QueueVelocityLines(ctx, world.entityList);
    QueueContactNormals(ctx, world);
    // The lines go out before the markers; with depth testing off, draw order decides what ends up
    // on top.
    FlushLines(ctx);
    DrawEntityMarkers(ctx, world.entityList);
}

} // namespace

void DrawDebugOverlay(RenderContext& ctx, const DebugViews& views, OverlaySources& sources)
{
    Platform::SetDepthState(DepthOffState);
    // The input view writes into the current program's vertex buffer, so without a bound program
    // nothing is drawn.
    if (!BindProgram(ctx.renderer, ctx.renderer.plainProgram))
        return;
    if (views.physicsViewVisible && sources.world.dynamicsWorld)
        DrawPhysicsView(ctx, sources.world);
    if (!views.overlayVisible)
        return;
    // A page number other than 0 or 1 shows nothing. Page 1 skips the processor sample that
    // DrawStatistics takes.
    if (views.overlayPage == 0)
        DrawStatistics(ctx, sources.usage, sources.frame, sources.world.entityList.size(), ctx.settings.screenRight,
                       ctx.settings.screenTop);
    else if (views.overlayPage == 1)
        DrawInputView(ctx, sources.input);
}
