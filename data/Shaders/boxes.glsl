// boxes: every entity box of a frame in one instanced draw. The vertices are
// the 36 corners of a unit box (-1..1); each instance scales them by its half
// extents and places them with its own world matrix, then view and
// projection (row vectors, as in test). The colour is the instance's colour
// times the tint, placed and scaled as test does (scene.glsl), so both draw
// the same pixels. With the light on (ShadKind), each face is shaded by the
// sun.
//
// Each program file holds both stages. The engine compiles it twice: with
// VERTEX_STAGE defined and VShader as the entry, then with PIXEL_STAGE
// defined and PShader as the entry. Vertex inputs are POSITION, and per
// instance INSTANCE_WORLD, INSTANCE_HALF and INSTANCE_COLOR.

#include "scene.glsl"
#include "instances.glsl"

#ifdef VERTEX_STAGE
void VShader()
{
    PlaceVertex(InstanceCorner(), INSTANCE_COLOR);
}
#endif

#ifdef PIXEL_STAGE
void PShader()
{
    pixelColor = Lit(vertexColor, worldPosition, viewPosition, vec3(0.0));
}
#endif
