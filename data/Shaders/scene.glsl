// scene: what the world's programs (boxes, test, model, shadow) share: the
// scene constants; in the vertex stage, the placement of a world position
// through view and projection with the colour's overbright scaling (a colour
// above 1 is scaled down by its largest channel, so it keeps its hue); in
// the pixel stage, the sun's light and shadow on a pixel. Included with a
// line `#include "scene.glsl"`.
//
// The engine defines SCENE_LIT when ShadKind is on; without it the light and
// shadow code is left out and Lit() is the colour as it is.
//
// With the light on (ShadKind), each pixel is shaded by its normal: the one
// the vertices carry (a model's own, from its file) or, where they carry
// none, the face's, found from how the world position changes across the
// pixel; either is turned towards the eye. An ambient part plus the sun's
// light on it. With the shadow map
// on, the sun's part is what the map lets through: four lookups half a texel
// apart, each a 2x2 percentage-closer test of the comparing sampler, so a
// shadow's edge is a soft ramp two texels wide instead of a sawtooth of
// texel steps. The lookup is taken off the face along its normal (half a
// texel, up to two as the face turns from the sun) and its depth is biased
// by the face's slope to the sun: a part thinner than a few texels (the
// character's arms at 1024) then shows no notches of its own back faces, and
// the edges where a lit face meets the map's back faces stay lit.

layout(std140) uniform SceneConstants {
    mat4 world;
    mat4 view;
    mat4 projection;
    vec4 tint;
    vec4 light;            // xyz: towards the sun in world space; w: 1 lights this draw
    mat4 shadowProjection; // world space to the shadow map's clip space
    vec4 shadow;           // x: 1 reads the shadow map; y: depth bias; z: one texel in metres
};

#ifdef VERTEX_STAGE
out vec4 vertexColor;
#ifdef SCENE_LIT
out vec3 viewPosition;
out vec3 worldPosition;
#endif

void PlaceVertex(vec4 inWorld, vec4 color)
{
    vec4 inView = inWorld * view;
#ifdef SCENE_LIT
    worldPosition = inWorld.xyz;
    viewPosition = inView.xyz;
#endif
    gl_Position = inView * projection;
    vec4 tinted = color * tint;
    float brightest = max(max(tinted.r, tinted.g), max(tinted.b, 1.0));
    vertexColor = vec4(tinted.rgb / brightest, min(tinted.a, 1.0));
}
#endif

#ifdef PIXEL_STAGE
in vec4 vertexColor;
out vec4 pixelColor;

#ifndef SCENE_LIT
// Flat: the colour as it is; the light's inputs are never read, so the
// positions are not even carried to the pixel.
#define Lit(color, worldPosition, viewPosition, normal) (color)
#else
in vec3 viewPosition;
in vec3 worldPosition;

uniform sampler2DShadow shadowMap;

float SunLetThrough(vec3 worldPosition, vec3 normal, float facing)
{
    if (shadow.x < 0.5)
        return 1.0;
    float grazing = sqrt(1.0 - facing * facing);
    vec3 lookup = worldPosition + normal * (shadow.z * (0.5 + 1.5 * grazing));
    vec4 clip = vec4(lookup, 1.0) * shadowProjection;
    float slope = min(grazing / max(facing, 0.05), 8.0); // the face's depth change across a texel, in biases
    vec3 at = vec3(clip.xy * 0.5 + 0.5, clip.z - shadow.y * (1.0 + slope));
    if (at.z >= 1.0)
        return 1.0; // beyond the map's far plane
    vec2 texel = 1.0 / vec2(textureSize(shadowMap, 0));
    float sum = texture(shadowMap, at + vec3(-0.5 * texel.x, -0.5 * texel.y, 0.0)) +
                texture(shadowMap, at + vec3(0.5 * texel.x, -0.5 * texel.y, 0.0)) +
                texture(shadowMap, at + vec3(-0.5 * texel.x, 0.5 * texel.y, 0.0)) +
                texture(shadowMap, at + vec3(0.5 * texel.x, 0.5 * texel.y, 0.0));
    return 0.25 * sum;
}

vec4 Lit(vec4 color, vec3 worldPosition, vec3 viewPosition, vec3 givenNormal)
{
    if (light.w < 0.5)
        return color;
    vec3 face = cross(dFdx(worldPosition), dFdy(worldPosition));
    vec3 normal = normalize(dot(givenNormal, givenNormal) > 1e-12 ? givenNormal : face);
    if (dot((vec4(normal, 0.0) * view).xyz, viewPosition) > 0.0)
        normal = -normal;
    float facing = dot(normal, normalize(light.xyz));
    float sun = facing > 0.0 ? facing * SunLetThrough(worldPosition, normal, facing) : 0.0;
    return vec4(color.rgb * (0.45 + 0.55 * sun), color.a);
}
#endif
#endif
