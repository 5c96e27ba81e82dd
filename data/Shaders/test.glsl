// test: the 3D world (grid, entities, model). Position through world, view
// and projection (row vectors: the engine stores its matrices transposed, so
// they arrive here as written). Colours above 1 are scaled down by their
// largest channel, so an overbright colour keeps its hue instead of clipping
// to white: (2, 1, 1) shows pink, (0.9, 1.1, 2) light blue, (1, 1, 1) white.
// With the light on (ShadKind), each face is shaded by the sun (lighting.glsl).
//
// Each program file holds both stages. The engine compiles it twice: with
// VERTEX_STAGE defined and VShader as the entry, then with PIXEL_STAGE
// defined and PShader as the entry. Vertex inputs are POSITION and COLOR.

#include "lighting.glsl"

#ifdef VERTEX_STAGE
in vec3 POSITION;
in vec4 COLOR;
out vec4 vertexColor;
out vec3 viewPosition;
out vec3 worldPosition;

void VShader()
{
    vec4 inWorld = vec4(POSITION, 1.0) * world;
    worldPosition = inWorld.xyz;
    vec4 inView = inWorld * view;
    viewPosition = inView.xyz;
    gl_Position = inView * projection;
    vec4 color = COLOR * tint;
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
