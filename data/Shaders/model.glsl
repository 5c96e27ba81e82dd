// model: the character's mesh. As test, with the vertices' own normals
// (NORMAL, in model space; zero where the file gave none), carried into
// world space for the light.
//
// Each program file holds both stages. The engine compiles it twice: with
// VERTEX_STAGE defined and VShader as the entry, then with PIXEL_STAGE
// defined and PShader as the entry. Vertex inputs are POSITION, COLOR and
// NORMAL.

#include "scene.glsl"

#ifdef VERTEX_STAGE
in vec3 POSITION;
in vec4 COLOR;
in vec3 NORMAL;
out vec3 worldNormal;

void VShader()
{
    worldNormal = (vec4(NORMAL, 0.0) * world).xyz;
    PlaceVertex(vec4(POSITION, 1.0) * world, COLOR);
}
#endif

#ifdef PIXEL_STAGE
in vec3 worldNormal;

void PShader()
{
    pixelColor = Lit(vertexColor, worldPosition, viewPosition, worldNormal);
}
#endif
