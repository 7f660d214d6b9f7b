// What the see-through mesh programs share: the mesh vertex stage, and in the pixel stage the
// inputs the alpha parent binds for all its children (reflection probe, BRDF table, sky
// irradiance, the sun's shadow cascades, the scene's linear depth, whether the frame is fogged)
// with forward lighting. Slot 0 holds the item's colour texture, slot 1 its third texture (or
// the reflection picture).

#ifdef STAGE_VS
out MeshVertex {
  vec3 normal;
  vec2 uv;
  vec3 world;
  vec3 info;
} outVertex;

void main() {
  vec3 world = InstancePosition(inPositionU.xyz);
  outVertex.normal = InstanceNormal(inNormalV.xyz);
  outVertex.uv = MeshUv(vec2(inPositionU.w, inNormalV.w));
  outVertex.world = world;
  outVertex.info = instanceInfo;
  gl_Position = ToClip(world);
}
#endif

#ifdef STAGE_PS
#define SHADOW_MAP_UNIT 5
#include "sundirinc.glsl"
#include "sunshadowinc.glsl"
#include "pbr.glsl"
#include "foginc.glsl"

// 1 when the fog pass has fogged the scene these surfaces are drawn over, else 0.
layout(std140, binding = 2) uniform AlphaFogBlock {
  float alphaFogged;
};

in MeshVertex {
  vec3 normal;
  vec2 uv;
  vec3 world;
  vec3 info;
} inVertex;

layout(binding = 0) uniform sampler2D meshTexture;
layout(binding = 1) uniform sampler2D meshSecondTexture;
layout(binding = 2) uniform samplerCube reflectionProbe;
layout(binding = 3) uniform sampler2D brdfTable;
layout(binding = 4) uniform samplerCube irradianceCube;
layout(binding = 9) uniform sampler2D sceneDepth;

layout(location = 0) out vec4 outColour;

// The surface normal turned towards the viewer: see-through surfaces are seen from both sides.
vec3 FacingNormal(vec3 v) {
  vec3 n = normalize(inVertex.normal);
  return dot(n, v) < 0.0 ? -n : n;
}

// 1 where the sun reaches the point; everywhere when the pass has no cascades (size 0).
float SunReaches(vec3 world, float nl) {
  if (shadowSize <= 0.0) return 1.0;
  return SunShadow(world, nl);
}

// Light leaving a see-through surface towards the viewer, split into the part its body lets
// through tinted (`body`, to be weighted by opacity) and its reflections (`sheen`), as the
// deferred sun light lights opaque pixels.
void AlphaLight(PbrSurface s, vec3 world, out vec3 body, out vec3 sheen) {
  vec3 v = normalize(passEye - world);
  vec3 l = SunTowards();
  float nl = dot(s.normal, l);
  vec3 f0 = PbrF0(s);
  vec3 sun = passColour1 * passSunFactor * passLightColour;
  body = vec3(0.0);
  sheen = vec3(0.0);
  if (nl > 0.0) {
    float shadow = SunReaches(world, nl);
    vec3 h = normalize(v + l);
    float nv = max(dot(s.normal, v), 1e-3);
    vec3 f = FresnelSchlick(f0, max(dot(h, v), 0.0));
    float nh = max(dot(s.normal, h), 0.0);
    sheen += f * DistributionGgx(nh, s.roughness) * VisibilitySmith(nv, nl, s.roughness) * sun *
             nl * shadow;
    body += (1.0 - f) * (1.0 - s.metalness) * s.albedo / kPi * sun * nl * shadow;
  }
  float up = s.normal.y * 0.5 + 0.5;
  vec3 irradiance = passColour2 * passAmbientScale * mix(0.6, 1.0, up) +
                    texture(irradianceCube, s.normal).rgb * passAmbientScale;
  float nv = max(dot(s.normal, v), 1e-3);
  vec3 fr = FresnelSchlickRoughness(f0, nv, s.roughness);
  vec2 brdf = texture(brdfTable, vec2(nv, s.roughness)).rg;
  vec3 prefiltered = PbrPrefiltered(reflectionProbe, reflect(-v, s.normal), s.roughness);
  body += (1.0 - fr) * (1.0 - s.metalness) * s.albedo * irradiance;
  sheen += prefiltered * (f0 * brdf.x + brdf.y);
}

// How much fog covers the surface at `world`: the cover the fog pass gave the scene around it,
// so that a see-through surface fades into the haze with what lies beside and behind it.
float AlphaFogCover(vec3 world) { return alphaFogged > 0.5 ? FogCover(world) : 0.0; }

// The surface of the item's material at this pixel.
PbrSurface AlphaSurface(vec3 albedo, vec3 v) {
  PbrSurface s;
  s.albedo = albedo;
  s.normal = FacingNormal(v);
  vec4 pbr = texture(meshSecondTexture, inVertex.uv);
  PbrSetMaterial(s, vec3(meshPbr * pbr.rg, meshPbr2 * pbr.b), 0.05);
  return s;
}
#endif
