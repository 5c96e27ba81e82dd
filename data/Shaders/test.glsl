// test: the 3D world (grid, entities, model). Position through world, view
// and projection (row vectors: the engine stores its matrices transposed, so
// they arrive here as written). Colours above 1 are scaled down by their
// largest channel, so an overbright colour keeps its hue instead of clipping
// to white: (2, 1, 1) shows pink, (0.9, 1.1, 2) light blue, (1, 1, 1) white.
// With the light on (ShadKind), each face is shaded by the sun (scene.glsl).
//
// Each program file holds both stages. The engine compiles it twice: with
// VERTEX_STAGE defined and VShader as the entry, then with PIXEL_STAGE
// defined and PShader as the entry. Vertex inputs are POSITION and COLOR.

#include "scene.glsl"

#ifdef VERTEX_STAGE
in vec3 POSITION;
in vec4 COLOR;

void VShader()
{
    PlaceVertex(vec4(POSITION, 1.0) * world, COLOR);
}
#endif

#ifdef PIXEL_STAGE
void PShader()
{
    pixelColor = Lit(vertexColor, worldPosition, viewPosition, vec3(0.0));
}
#endif
