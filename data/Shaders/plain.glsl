// plain: screen shapes and overlays. Position through world, view and
// projection (row vectors: the engine stores its matrices transposed, so they
// arrive here as written); vertex colour times the tint.
//
// Each program file holds both stages. The engine compiles it twice: with
// VERTEX_STAGE defined and VShader as the entry, then with PIXEL_STAGE
// defined and PShader as the entry. Vertex inputs are POSITION and COLOR.

layout(std140) uniform SceneConstants {
    mat4 world;
    mat4 view;
    mat4 projection;
    vec4 tint;
};

#ifdef VERTEX_STAGE
in vec3 POSITION;
in vec4 COLOR;
out vec4 vertexColor;

void VShader()
{
    gl_Position = vec4(POSITION, 1.0) * world * view * projection;
    vertexColor = COLOR * tint;
}
#endif

#ifdef PIXEL_STAGE
in vec4 vertexColor;
out vec4 pixelColor;

void PShader()
{
    pixelColor = vertexColor;
}
#endif
