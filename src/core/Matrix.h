// Matrix4x4: a 4x4 float matrix in rows, for row vectors (v' = v * M),
// left-handed, y up; and the constructions the renderer needs.
#pragma once

#include "core/Float3.h"

struct Matrix4x4 {
    float m[4][4] = {};

    static Matrix4x4 Identity();
};

Matrix4x4 Multiply(const Matrix4x4& a, const Matrix4x4& b);
Matrix4x4 Translation(float x, float y, float z);
Matrix4x4 Scaling(float x, float y, float z);
// Rotations by `angle` radians: about x maps (0, 1, 0) to (0, cos, sin);
// about y maps (1, 0, 0) to (cos, 0, -sin); about z maps (1, 0, 0) to
// (cos, sin, 0).
Matrix4x4 RotationX(float angle);
Matrix4x4 RotationY(float angle);
Matrix4x4 RotationZ(float angle);
Matrix4x4 Transpose(const Matrix4x4& matrix);
// Looking from `eye` along `direction` with `up` roughly up.
Matrix4x4 LookTo(Float3 eye, Float3 direction, Float3 up);
// Vertical field of view in radians; clip-space depth 0 at near, 1 at far.
Matrix4x4 PerspectiveFov(float fieldOfView, float aspect, float nearZ, float farZ);
// One unit per pixel, origin at the centre, y up.
Matrix4x4 Orthographic(float width, float height, float nearZ, float farZ);
// The row vector (p, 1) times the matrix, divided by w.
Float3 TransformPoint(Float3 point, const Matrix4x4& matrix);
