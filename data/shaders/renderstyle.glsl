#version 450 core
// Stylises a (median-filtered) picture with a medium's texture, repeated one texel per pixel:
// - pencil (style 0 and 1): a grey drawing on paper; red is the paper's grain, green and blue
//   two directions of strokes that darker areas gain in turn, and outlines follow the edges;
// - painting (2): the colours a little stronger, raised and lowered by the canvas weave in red,
//   with darker brush edges;
// - watercolour (3): lighter washes on paper (red), pigment grain (green) and pooling (blue)
//   with the darker rims that washes dry to.
// Tones are worked on a square-root scale, close to how bright they look.
#include "fullscreen.glsl"

layout(std140, binding = 1) uniform RenderStyleBlock {
  vec4 styleParms;  // x: strength 0 .. 1, y: style index
};

#ifdef STAGE_PS
layout(binding = 0) uniform sampler2D sourceTexture;
layout(binding = 1) uniform sampler2D styleTexture;
layout(location = 0) out vec4 outColour;

ivec2 pictureSize;

vec3 Picture(ivec2 p) {
  return max(texelFetch(sourceTexture, clamp(p, ivec2(0), pictureSize - 1), 0).rgb, vec3(0.0));
}
float Tone(vec3 linear) { return dot(sqrt(linear), vec3(0.299, 0.587, 0.114)); }

// The strength of the picture's edge at `p` (Sobel on the tone).
float Edge(ivec2 p) {
  float t[9];
  for (int y = -1; y <= 1; ++y)
    for (int x = -1; x <= 1; ++x) t[(y + 1) * 3 + x + 1] = Tone(Picture(p + ivec2(x, y)));
  float gx = (t[2] + 2.0 * t[5] + t[8]) - (t[0] + 2.0 * t[3] + t[6]);
  float gy = (t[6] + 2.0 * t[7] + t[8]) - (t[0] + 2.0 * t[1] + t[2]);
  return length(vec2(gx, gy)) * 0.25;
}

void main() {
  pictureSize = textureSize(sourceTexture, 0);
  ivec2 p = clamp(ivec2(screenUv * vec2(pictureSize)), ivec2(0), pictureSize - 1);
  vec4 source = texelFetch(sourceTexture, p, 0);
  vec3 colour = max(source.rgb, vec3(0.0));
  vec4 medium = texture(styleTexture, gl_FragCoord.xy / vec2(textureSize(styleTexture, 0)));
  float edge = smoothstep(0.08, 0.4, Edge(p));
  int style = int(styleParms.y + 0.5);
  vec3 s = sqrt(colour);
  vec3 stylised;
  if (style == 2) {
    float grey = dot(s, vec3(0.299, 0.587, 0.114));
    vec3 paint = clamp(mix(vec3(grey), s, 1.2), 0.0, 1.0);
    paint *= (0.8 + 0.3 * medium.r) * (1.0 - 0.3 * edge);
    stylised = paint * paint;
  } else if (style == 3) {
    vec3 wash = mix(s, vec3(1.0), 0.2);
    wash *= 0.9 + 0.2 * medium.g;
    wash = mix(wash, wash * wash, 0.35 * medium.b);
    wash *= (1.0 - 0.3 * edge) * medium.r;
    stylised = wash * wash;
  } else {
    float dark = 1.0 - Tone(colour);
    float strokes = medium.g * smoothstep(0.15, 0.55, dark) + medium.b * smoothstep(0.45, 0.85, dark);
    float ink = clamp(strokes + edge, 0.0, 1.0);
    float tone = medium.r * (1.0 - 0.85 * ink);
    stylised = vec3(tone * tone);
  }
  outColour = vec4(mix(colour, stylised, clamp(styleParms.x, 0.0, 1.0)), source.a);
}
#endif
