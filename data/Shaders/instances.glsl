// instances: the vertex inputs of the programs that draw instances of the
// unit box (boxes, shadow), and where an instance puts a corner in the
// world: scaled by its half extents, placed by its own world matrix. Included
// with a line `#include "instances.glsl"`.

#ifdef VERTEX_STAGE
in vec3 POSITION;
in mat4 INSTANCE_WORLD;
in vec3 INSTANCE_HALF;
in vec4 INSTANCE_COLOR;

vec4 InstanceCorner()
{
    return vec4(POSITION * INSTANCE_HALF, 1.0) * INSTANCE_WORLD;
}
#endif
