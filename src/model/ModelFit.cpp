// ModelFit: the file's axes turned to the model's, and the fit's placement.
#include "model/ModelFit.h"

#include "model/FbxScene.h"
#include "model/Model.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>

namespace {

// The unit vector along axis `axis` (0 to 2), signed.
Float3 AxisVector(int axis, int sign)
{
    Float3 v{};
    const float s = sign < 0 ? -1.0f : 1.0f;
    (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = s;
    return v;
}

// Row vectors: the file's front goes to +X, its side (up x front) to +Y and
// its up to +Z, so a point's model coordinates are its dot products with
// front, side and up.
Matrix4x4 FileToModel(const AxisSystem& axes)
{
    Float3 up = AxisVector(axes.up, axes.upSign);
    Float3 front = AxisVector(axes.front, axes.frontSign);
    if (axes.up == axes.front) // a file whose axes make no frame: FBX's default front
        front = AxisVector(axes.up == 2 ? 1 : 2, 1);
    const Float3 side = Cross(up, front);
    Matrix4x4 m = Matrix4x4::Identity();
    const Float3 columns[3] = {front, side, up};
    for (int column = 0; column < 3; ++column) {
        m.m[0][column] = columns[column].x;
        m.m[1][column] = columns[column].y;
        m.m[2][column] = columns[column].z;
    }
    return m;
}

} // namespace

AxisSystem AxisSystemOf(const Fbx::Scene& scene)
{
    AxisSystem axes;
    const auto axis = [](double value, int fallback) {
        return value >= 0 && value <= 2 && value == std::floor(value) ? static_cast<int>(value) : fallback;
    };
    const auto sign = [](double value) { return value < 0 ? -1 : 1; };
    const Fbx::GlobalSettings& g = scene.globals;
    axes.up = axis(g.upAxis, axes.up);
    axes.upSign = sign(g.upAxisSign);
    axes.front = axis(g.frontAxis, axes.front);
    axes.frontSign = sign(g.frontAxisSign);
    if (std::isfinite(g.unitScaleFactor) && g.unitScaleFactor > 0)
        axes.unitCentimetres = g.unitScaleFactor;
    return axes;
}

float FixedRuleHeight(const Model& model)
{
    float low = std::numeric_limits<float>::infinity(), high = -low;
    for (const Float3& p : model.positions) {
        if (std::isfinite(p.z)) {
            low = std::min(low, p.z);
            high = std::max(high, p.z);
        }
    }
    return high >= low ? (high - low) * kFixedModelScale : 0.0f;
}

Matrix4x4 StandingAt(const Model& model, const Matrix4x4& feet)
{
    const float half = std::numbers::pi_v<float> / 2.0f;
    const Matrix4x4 placement = model.fit ? *model.fit : Scaling(-kFixedModelScale, kFixedModelScale, kFixedModelScale);
    return Multiply(Multiply(Multiply(placement, RotationZ(half)), RotationX(-half)), feet);
}

bool FitModel(Model& model, const AxisSystem& axes, float height, std::string& description)
{
    const Matrix4x4 turn = FileToModel(axes);
    Float3 low{INFINITY, INFINITY, INFINITY}, high{-INFINITY, -INFINITY, -INFINITY};
    for (const Float3& p : model.positions) {
        const Float3 q = TransformPoint(p, turn);
        if (!std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z))
            continue;
        low = {std::min(low.x, q.x), std::min(low.y, q.y), std::min(low.z, q.z)};
        high = {std::max(high.x, q.x), std::max(high.y, q.y), std::max(high.z, q.z)};
    }
    const float tall = high.z - low.z;
    if (!(tall > 0.0f) || !std::isfinite(tall))
        return false;
    const float scale = height / tall;
    // The middle of the footprint over the origin, the lowest point on it;
    // X mirrored as the fixed rule mirrors it.
    const Matrix4x4 centred =
        Multiply(turn, Translation(-(low.x + high.x) / 2, -(low.y + high.y) / 2, -low.z));
    model.fit = Multiply(centred, Scaling(-scale, scale, scale));
    char text[200];
    std::snprintf(text, sizeof text, "%g units tall, up %s%c, front %s%c, %g cm a unit: scaled by %g to %g m",
                  static_cast<double>(tall), axes.upSign < 0 ? "-" : "+", "XYZ"[axes.up], axes.frontSign < 0 ? "-" : "+",
                  "XYZ"[axes.front], axes.unitCentimetres, static_cast<double>(scale), static_cast<double>(height));
    description = text;
    return true;
}
