// Transforms: the matrices of the next draws. The camera writes the view and
// projection each update; the renderer reads them for every draw.
#pragma once

#include "core/Matrix.h"

// The scene's world, object, view and projection matrices, and the screen
// pair for 2D shapes.
struct Transforms {
    Matrix4x4 WorldMatrix;
    Matrix4x4 ObjectMatrix;
    Matrix4x4 ViewMatrix;
    Matrix4x4 ProjectionMatrix;
    Matrix4x4 ScreenViewMatrix;
    Matrix4x4 ScreenProjectionMatrix;
};
