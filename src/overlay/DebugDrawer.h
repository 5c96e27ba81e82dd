// DXDebugDrawer: Bullet's debug drawing through the engine's renderer. The
// library's shapes all end in drawLine; each line joins the line batch, so a
// whole debugDrawWorld becomes a few draws. Spheres given by a point,
// triangles, contact points and 3D text are not shown.
//
// The drawer binds no program and sets no depth state: the caller begins the
// line batch (BeginLines) before debugDrawWorld and flushes it after.
#pragma once

#include <LinearMath/btIDebugDraw.h>

struct RenderContext;

class DXDebugDrawer : public btIDebugDraw {
public:
    explicit DXDebugDrawer(RenderContext& render) : ctx(render) {}

    void drawLine(const btVector3& from, const btVector3& to, const btVector3& fromColor, const btVector3& toColor) override;
    void drawLine(const btVector3& from, const btVector3& to, const btVector3& color) override;
    void drawSphere(const btVector3&, btScalar, const btVector3&) override {}
    void drawTriangle(const btVector3&, const btVector3&, const btVector3&, const btVector3&, btScalar) override {}
    void drawContactPoint(const btVector3&, const btVector3&, btScalar, int, const btVector3&) override {}
    void reportErrorWarning(const char*) override {}
    void draw3dText(const btVector3&, const char*) override {}
    void setDebugMode(int mode) override { debugMode = mode; }
    int getDebugMode() const override { return debugMode; }

    // Each line drawn at once with its own buffer fill and draw, as the
    // reference the batch is measured and checked against.
    bool drawEachLine = false;

private:
    RenderContext& ctx;
    int debugMode = 0;
};
