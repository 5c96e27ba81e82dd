// DXDebugDrawer: library lines into the line batch, or one draw per line.
#include "overlay/DebugDrawer.h"

#include "render/Batches.h"
#include "render/RenderContext.h"

namespace {

// Turns the physics library's lines into pairs of opaque coloured vertices, then draws them at
// once or adds them to the batch, as drawEachLine says.
ColorVertex LineEnd(const btVector3& point, const btVector3& color)
{
    return MakeVertex(point.x(), point.y(), point.z(), {color.x(), color.y(), color.z(), 1.0f});
}

} // namespace

void DXDebugDrawer::drawLine(const btVector3& from, const btVector3& to, const btVector3& fromColor,
                             const btVector3& toColor)
{
    if (drawEachLine)
        DrawWorldLine(ctx, LineEnd(from, fromColor), LineEnd(to, toColor));
    else
        QueueLine(ctx, LineEnd(from, fromColor), LineEnd(to, toColor));
}

void DXDebugDrawer::drawLine(const btVector3& from, const btVector3& to, const btVector3& color)
{
    // Passing one colour for both ends keeps the choice between batch and single draw in one
    // place.
    drawLine(from, to, color, color);
}
