#version 450 core
// One face of one mip level of a prefiltered environment cube: the light a surface of the
// level's roughness reflects towards a viewer looking straight at it (GGX lobes, the viewer
// along the normal). Roughness 0 copies the source's own texel (of the target's size).
#include "fullscreen.glsl"

layout(std140, binding = 1) uniform CalcSpecularBlock {
  float filterRoughness;
  int filterFace;
  float sourceSize;
  float targetSize;
};

#ifdef STAGE_PS
layout(binding = 0) uniform samplerCube sourceCube;
layout(location = 0) out vec4 outColour;

const float kPi = 3.14159265;
const uint kMaxSamples = 32u;

// The direction through a texel of a face, in the cube map's own face layout (row 0 of a face
// is its top, as the faces are stored).
vec3 FaceDirection(int face, vec2 uv) {
  vec2 p = uv * 2.0 - 1.0;
  if (face == 0) return vec3(1.0, -p.y, -p.x);
  if (face == 1) return vec3(-1.0, -p.y, p.x);
  if (face == 2) return vec3(p.x, 1.0, p.y);
  if (face == 3) return vec3(p.x, -1.0, -p.y);
  if (face == 4) return vec3(p.x, -p.y, 1.0);
  return vec3(-p.x, -p.y, -1.0);
}

vec2 Hammersley(uint i, uint count) {
  return vec2(float(i) / float(count), float(bitfieldReverse(i)) * 2.3283064365386963e-10);
}

void main() {
  vec3 n = normalize(FaceDirection(filterFace, gl_FragCoord.xy / targetSize));
  if (filterRoughness <= 0.0) {
    // A larger source is read at the level of the target's own texels.
    outColour = vec4(textureLod(sourceCube, n, log2(max(sourceSize / targetSize, 1.0))).rgb, 1.0);
    return;
  }
  float a = filterRoughness * filterRoughness;
  float a2 = a * a;
  vec3 up = abs(n.y) < 0.999 ? vec3(0.0, 1.0, 0.0) : vec3(1.0, 0.0, 0.0);
  vec3 tx = normalize(cross(up, n));
  vec3 ty = cross(n, tx);
  // The solid angle of one source texel; each sample reads the level whose texels cover the
  // solid angle its share of the lobe does, so few samples give a smooth result.
  float texelAngle = 4.0 * kPi / (6.0 * sourceSize * sourceSize);
  // The glossy levels are the large ones, and their lobes span a few source texels: fewer
  // samples serve them (the level choice below does the averaging).
  uint samples = uint(clamp(ceil(64.0 * filterRoughness), 8.0, float(kMaxSamples)));
  vec3 sum = vec3(0.0);
  float weight = 0.0;
  for (uint i = 0u; i < samples; ++i) {
    vec2 xi = Hammersley(i, samples);
    float phi = 2.0 * kPi * xi.x;
    float cosTheta = sqrt((1.0 - xi.y) / (1.0 + (a2 - 1.0) * xi.y));
    float sinTheta = sqrt(1.0 - cosTheta * cosTheta);
    vec3 h = tx * (sinTheta * cos(phi)) + ty * (sinTheta * sin(phi)) + n * cosTheta;
    vec3 l = 2.0 * dot(n, h) * h - n;
    float nl = dot(n, l);
    if (nl <= 0.0) continue;
    float nh = max(dot(n, h), 0.0);
    float d = nh * nh * (a2 - 1.0) + 1.0;
    float pdf = a2 / (kPi * d * d) / 4.0;
    float sampleAngle = 1.0 / (float(samples) * pdf + 1e-4);
    float lod = max(0.5 * log2(sampleAngle / texelAngle) + 1.0, 0.0);
    sum += textureLod(sourceCube, l, lod).rgb * nl;
    weight += nl;
  }
  outColour = vec4(sum / max(weight, 1e-4), 1.0);
}
#endif
