// Physically based shading shared by the sun-light programs: GGX microfacets with Smith
// visibility and Schlick's Fresnel for the sun, and the split-sum approximation (the BRDF
// table of the default textures) for light from the environment.

const float kPi = 3.14159265;

struct PbrSurface {
  vec3 albedo;      // linear
  vec3 normal;      // unit, world space
  float roughness;  // perceptual, 0..1
  float metalness;  // 0..1
};

// Materials describe a surface by metallic, smoothness and emission (the material target's red,
// green and blue, and the mesh programs' PBR values); lighting works with perceptual roughness.
void PbrSetMaterial(inout PbrSurface s, vec3 material, float minRoughness) {
  s.metalness = clamp(material.r, 0.0, 1.0);
  s.roughness = clamp(1.0 - material.g, minRoughness, 1.0);
}

// Light a surface sends out of its own (lit lamps, glowing glass) in the picture's units before
// the exposure: an emission of 1 shows the surface's own colour whatever the light around it.
vec3 PbrEmitted(vec3 albedo, float emission, float exposure) {
  return albedo * clamp(emission, 0.0, 1.0) / max(exposure, 1e-4);
}

vec3 PbrF0(PbrSurface s) { return mix(vec3(0.04), s.albedo, s.metalness); }

vec3 FresnelSchlick(vec3 f0, float cosTheta) {
  return f0 + (1.0 - f0) * pow(1.0 - clamp(cosTheta, 0.0, 1.0), 5.0);
}

vec3 FresnelSchlickRoughness(vec3 f0, float cosTheta, float roughness) {
  return f0 + (max(vec3(1.0 - roughness), f0) - f0) * pow(1.0 - clamp(cosTheta, 0.0, 1.0), 5.0);
}

float DistributionGgx(float nh, float roughness) {
  float a = roughness * roughness;
  float a2 = a * a;
  float d = nh * nh * (a2 - 1.0) + 1.0;
  return a2 / max(kPi * d * d, 1e-6);
}

float VisibilitySmith(float nv, float nl, float roughness) {
  float k = (roughness + 1.0) * (roughness + 1.0) / 8.0;
  float gv = nv / (nv * (1.0 - k) + k);
  float gl = nl / (nl * (1.0 - k) + k);
  return gv * gl / max(4.0 * nv * nl, 1e-4);
}

// Outgoing radiance towards `v` for light of irradiance `light` (at normal incidence) from `l`.
vec3 PbrDirect(PbrSurface s, vec3 v, vec3 l, vec3 light) {
  float nl = dot(s.normal, l);
  if (nl <= 0.0) return vec3(0.0);
  vec3 h = normalize(v + l);
  float nv = max(dot(s.normal, v), 1e-3);
  float nh = max(dot(s.normal, h), 0.0);
  vec3 f = FresnelSchlick(PbrF0(s), max(dot(h, v), 0.0));
  vec3 specular = f * DistributionGgx(nh, s.roughness) * VisibilitySmith(nv, nl, s.roughness);
  vec3 diffuse = (1.0 - f) * (1.0 - s.metalness) * s.albedo / kPi;
  return (diffuse + specular) * light * nl;
}

// The environment's light reflected along `r` by a surface of `roughness`: each mip level of
// the environment cube is prefiltered for the roughness level / (levels - 1).
vec3 PbrPrefiltered(samplerCube environment, vec3 r, float roughness) {
  float last = float(max(textureQueryLevels(environment) - 1, 0));
  return textureLod(environment, r, roughness * last).rgb;
}

// Environment light: `irradiance` for the diffuse part, `prefiltered` (the reflection along
// the mirrored view at this roughness) for the specular part, weighted by the BRDF table
// (x: scale of F0, y: bias; looked up by n.v and roughness).
vec3 PbrAmbient(PbrSurface s, vec3 v, vec3 irradiance, vec3 prefiltered, sampler2D brdfTable) {
  float nv = max(dot(s.normal, v), 1e-3);
  vec3 f0 = PbrF0(s);
  vec3 f = FresnelSchlickRoughness(f0, nv, s.roughness);
  vec2 brdf = texture(brdfTable, vec2(nv, s.roughness)).rg;
  vec3 diffuse = (1.0 - f) * (1.0 - s.metalness) * s.albedo * irradiance;
  vec3 specular = prefiltered * (f0 * brdf.x + brdf.y);
  return diffuse + specular;
}
