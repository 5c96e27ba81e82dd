// test: the 3D world (grid, entities, model). Position through world, view
// and projection (row vectors: the engine stores its matrices transposed, so
// they arrive here as written). Colours above 1 are scaled down by their
// largest channel, so an overbright colour keeps its hue instead of clipping
// to white: (2, 1, 1) shows pink, (0.9, 1.1, 2) light blue, (1, 1, 1) white.
// With the light on (ShadKind), each face is shaded by the sun.
//
// Each program file holds both stages. The engine compiles it twice: with
// VERTEX_STAGE defined and VShader as the entry, then with PIXEL_STAGE
// defined and PShader as the entry. Vertex inputs are POSITION and COLOR.

layout(std140) uniform SceneConstants {
    mat4 world;
    mat4 view;
    mat4 projection;
    vec4 tint;
    vec4 light; // xyz: towards the sun in world space; w: 1 lights this draw
};

#ifdef VERTEX_STAGE
in vec3 POSITION;
in vec4 COLOR;
out vec4 vertexColor;
out vec3 viewPosition;

void VShader()
{
    vec4 inView = vec4(POSITION, 1.0) * world * view;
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
out vec4 pixelColor;

// The face's normal from how the position changes across the pixel, turned
// towards the eye (at the origin of view space); an ambient part plus the
// sun's light on it.
void PShader()
{
    if (light.w < 0.5) {
        pixelColor = vertexColor;
        return;
    }
    vec3 normal = normalize(cross(dFdx(viewPosition), dFdy(viewPosition)));
    if (dot(normal, viewPosition) > 0.0)
        normal = -normal;
    vec3 sun = normalize((vec4(light.xyz, 0.0) * view).xyz);
    float shade = 0.45 + 0.55 * max(dot(normal, sun), 0.0);
    pixelColor = vec4(vertexColor.rgb * shade, vertexColor.a);
}
#endif
