// boxes: every entity box of a frame in one instanced draw. The vertices are
// the 36 corners of a unit box (-1..1); each instance scales them by its half
// extents and places them with its own world matrix, then view and
// projection (row vectors, as in test). The colour is the instance's colour
// times the tint, with test's overbright scaling so both draw the same
// pixels. With the light on (ShadKind), each face is shaded by the sun (lighting.glsl).
//
// Each program file holds both stages. The engine compiles it twice: with
// VERTEX_STAGE defined and VShader as the entry, then with PIXEL_STAGE
// defined and PShader as the entry. Vertex inputs are POSITION, and per
// instance INSTANCE_WORLD, INSTANCE_HALF and INSTANCE_COLOR.

#include "lighting.glsl"

#ifdef VERTEX_STAGE
in vec3 POSITION;
in mat4 INSTANCE_WORLD;
in vec3 INSTANCE_HALF;
in vec4 INSTANCE_COLOR;
out vec4 vertexColor;
out vec3 viewPosition;
out vec3 worldPosition;

void VShader()
{
    vec4 inWorld = vec4(POSITION * INSTANCE_HALF, 1.0) * INSTANCE_WORLD;
    worldPosition = inWorld.xyz;
    vec4 inView = inWorld * view;
    viewPosition = inView.xyz;
    gl_Position = inView * projection;
    vec4 color = INSTANCE_COLOR * tint;
    float brightest = max(max(color.r, color.g), max(color.b, 1.0));
    vertexColor = vec4(color.rgb / brightest, min(color.a, 1.0));
}
#endif

#ifdef PIXEL_STAGE
in vec4 vertexColor;
in vec3 viewPosition;
in vec3 worldPosition;
out vec4 pixelColor;

void PShader()
{
    pixelColor = Lit(vertexColor, worldPosition, viewPosition);
}
#endif
