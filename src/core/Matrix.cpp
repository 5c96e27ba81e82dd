// Matrix constructions written out: left-handed look-to, field-of-view
// perspective and orthographic projection, for row vectors.
#include "core/Matrix.h"

#include <cmath>

// Builds and combines matrices for row vectors, so offsets sit in the bottom row and a product
// applies its left factor first. The constructions start from an identity or from the zeros of a
// new Matrix4x4 and fill in the cells they need. TransformPoint applies the result to a point and
// ends with the division by w that a perspective matrix relies on.
Matrix4x4 Matrix4x4::Identity()
{
    Matrix4x4 identity;
    for (int i = 0; i < 4; ++i)
        identity.m[i][i] = 1.0f;
    return identity;
}

// Neither argument is written to, so a result may be assigned back to one of them. Swapping a and
// b generally changes the result.
Matrix4x4 Multiply(const Matrix4x4& a, const Matrix4x4& b)
{
    Matrix4x4 product;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a.m[row][k] * b.m[k][column];
            product.m[row][column] = sum;
        }
    }
    return product;
}

Matrix4x4 Translation(float x, float y, float z)
{
    Matrix4x4 matrix = Matrix4x4::Identity();
    matrix.m[3][0] = x;
    matrix.m[3][1] = y;
    matrix.m[3][2] = z;
    return matrix;
}

Matrix4x4 Scaling(float x, float y, float z)
{
    Matrix4x4 matrix = Matrix4x4::Identity();
    matrix.m[0][0] = x;
    matrix.m[1][1] = y;
    matrix.m[2][2] = z;
    return matrix;
}

namespace {

// The rotation by `angle` in the plane of axes a and b (a turning towards b).
Matrix4x4 PlaneRotation(int a, int b, float angle)
{
    Matrix4x4 matrix = Matrix4x4::Identity();
    matrix.m[a][a] = std::cos(angle);
    matrix.m[a][b] = std::sin(angle);
    matrix.m[b][a] = -std::sin(angle);
    matrix.m[b][b] = std::cos(angle);
    return matrix;
}

} // namespace

Matrix4x4 RotationX(float angle) { return PlaneRotation(1, 2, angle); }
// Axis 2 before axis 0 turns z towards x: a quarter turn takes (0, 0, 1) to (1, 0, 0).
Matrix4x4 RotationY(float angle) { return PlaneRotation(2, 0, angle); }
Matrix4x4 RotationZ(float angle) { return PlaneRotation(0, 1, angle); }

Matrix4x4 Transpose(const Matrix4x4& matrix)
{
    Matrix4x4 transposed;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column)
            transposed.m[column][row] = matrix.m[row][column];
    }
    return transposed;
}

Matrix4x4 LookTo(Float3 eye, Float3 direction, Float3 up)
{
    const Float3 forward = Normalize(direction);
    // This order gives the left-handed right: up (0, 1, 0) and forward (0, 0, 1) give (1, 0, 0).
    // up must not be parallel to direction, or the product is zero and Normalize returns it
    // unchanged.
    const Float3 right = Normalize(Cross(up, forward));
    const Float3 trueUp = Cross(forward, right);
    Matrix4x4 view;
    const Float3 axes[3] = {right, trueUp, forward};
    for (int column = 0; column < 3; ++column) {
        view.m[0][column] = axes[column].x;
        view.m[1][column] = axes[column].y;
        view.m[2][column] = axes[column].z;
        // Moves the eye to the origin: with the eye at z = -5 looking along +z, the third column
        // gets 5, so the world's origin lies 5 ahead.
        view.m[3][column] = -Dot(axes[column], eye);
    }
    view.m[3][3] = 1.0f;
    return view;
}

Matrix4x4 PerspectiveFov(float fieldOfView, float aspect, float nearZ, float farZ)
{
    // The cotangent of half the angle: 90 degrees gives 1, and an aspect of 2 then makes w 0.5.
    const float h = std::cos(0.5f * fieldOfView) / std::sin(0.5f * fieldOfView);
    const float w = h / aspect;
    const float f = farZ / (farZ - nearZ);
    Matrix4x4 projection;
    projection.m[0][0] = w;
    projection.m[1][1] = h;
    projection.m[2][2] = f;
    projection.m[2][3] = 1.0f;
    // Depth before the division is f * (z - nearZ) and w is z, which gives 0 at nearZ and farZ /
    // farZ = 1 at farZ.
    projection.m[3][2] = -f * nearZ;
    return projection;
}

Matrix4x4 Orthographic(float width, float height, float nearZ, float farZ)
{
    const float g = 1.0f / (farZ - nearZ);
    Matrix4x4 projection;
    projection.m[0][0] = 2.0f / width;
    projection.m[1][1] = 2.0f / height;
    projection.m[2][2] = g;
    projection.m[3][2] = -g * nearZ;
    projection.m[3][3] = 1.0f;
    return projection;
}

Float3 TransformPoint(Float3 p, const Matrix4x4& matrix)
{
    float out[4];
    for (int column = 0; column < 4; ++column)
        out[column] = p.x * matrix.m[0][column] + p.y * matrix.m[1][column] + p.z * matrix.m[2][column] +
                      matrix.m[3][column];
    // w must not be zero. After PerspectiveFov it is the view-space z, so a point behind the eye
    // has a negative w and its x and y change sign.
    return {out[0] / out[3], out[1] / out[3], out[2] / out[3]};
}
