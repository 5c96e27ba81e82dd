// boxes: every entity box of a frame in one instanced draw. The vertices are
// the 36 corners of a unit box (-1..1); each instance scales them by its half
// extents and places them with its own world matrix, then view and
// projection (row vectors, as in test). The colour is the instance's colour
// times the tint, with test's overbright scaling so both draw the same
// pixels. With the light on (ShadKind), each face is shaded by the sun.
//
// Each program file holds both stages. The engine compiles it twice: with
// VERTEX_STAGE defined and VShader as the entry, then with PIXEL_STAGE
// defined and PShader as the entry. Vertex inputs are POSITION, and per
// instance INSTANCE_WORLD, INSTANCE_HALF and INSTANCE_COLOR.

layout(std140) uniform SceneConstants {
    mat4 world;
    mat4 view;
    mat4 projection;
    vec4 tint;
    vec4 light; // xyz: towards the sun in world space; w: 1 lights this draw
};

#ifdef VERTEX_STAGE
in vec3 POSITION;
in mat4 INSTANCE_WORLD;
in vec3 INSTANCE_HALF;
in vec4 INSTANCE_COLOR;
out vec4 vertexColor;
out vec3 viewPosition;

void VShader()
{
    vec4 inView = vec4(POSITION * INSTANCE_HALF, 1.0) * INSTANCE_WORLD * view;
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
