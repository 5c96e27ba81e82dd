// Matrix4x4: a 4x4 float matrix in rows, for row vectors (v' = v * M),
// left-handed, y up.
#pragma once

struct Matrix4x4 {
    float m[4][4] = {};

    static Matrix4x4 Identity()
    {
        Matrix4x4 identity;
        for (int i = 0; i < 4; ++i)
            identity.m[i][i] = 1.0f;
        return identity;
    }
};
