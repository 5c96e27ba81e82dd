// shadow: the boxes of a frame into the sun's shadow map, depth only. The
// vertex stage places the unit box's corners as boxes does; the view and
// projection are the sun's. The pixel stage writes nothing.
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
    gl_Position = InstanceCorner() * view * projection;
}
#endif

#ifdef PIXEL_STAGE
void PShader()
{
}
#endif
