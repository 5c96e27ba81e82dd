// lighting: what the lit programs (boxes, test) share: the scene constants
// and, in the pixel stage, the sun's light and shadow on a pixel. Included
// with a line `#include "lighting.glsl"`.
//
// With the light on (ShadKind), each face is shaded by its own normal, found
// from how the world position changes across the pixel and turned towards
// the eye: an ambient part plus the sun's light on it. With the shadow map
// on, the sun's part is what the map lets through: one lookup, which the
// comparing sampler makes a 2x2 percentage-closer test, taken a little off the face
// along its normal (more the more the face turns from the sun), so that the
// edges where a lit face meets the map's back faces stay lit.

layout(std140) uniform SceneConstants {
    mat4 world;
    mat4 view;
    mat4 projection;
    vec4 tint;
    vec4 light;            // xyz: towards the sun in world space; w: 1 lights this draw
    mat4 shadowProjection; // world space to the shadow map's clip space
    vec4 shadow;           // x: 1 reads the shadow map; y: depth bias; z: one texel in metres
};

#ifdef PIXEL_STAGE
uniform sampler2DShadow shadowMap;

float SunLetThrough(vec3 worldPosition, vec3 normal, float facing)
{
    if (shadow.x < 0.5)
        return 1.0;
    vec3 lookup = worldPosition + normal * (1.5 * shadow.z * sqrt(1.0 - facing * facing));
    vec4 clip = vec4(lookup, 1.0) * shadowProjection;
    vec3 at = vec3(clip.xy * 0.5 + 0.5, clip.z - shadow.y);
    if (at.z >= 1.0)
        return 1.0; // beyond the map's far plane
    return texture(shadowMap, at); // four texels compared, weighted by where `at` falls among them
}

vec4 Lit(vec4 color, vec3 worldPosition, vec3 viewPosition)
{
    if (light.w < 0.5)
        return color;
    vec3 normal = normalize(cross(dFdx(worldPosition), dFdy(worldPosition)));
    if (dot((vec4(normal, 0.0) * view).xyz, viewPosition) > 0.0)
        normal = -normal;
    float facing = dot(normal, normalize(light.xyz));
    float sun = facing > 0.0 ? facing * SunLetThrough(worldPosition, normal, facing) : 0.0;
    return vec4(color.rgb * (0.45 + 0.55 * sun), color.a);
}
#endif
