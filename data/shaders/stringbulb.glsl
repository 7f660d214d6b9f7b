#version 450 core
// String-light bulbs into the G-buffer: each quad is cut to the bulb's outline (a rounded
// glass with its socket at the cord, or a tube on a stick) and shaded as a rounded body. The
// glass emits in the bulb's colour by the effect; sockets and stick bodies take the tint.
#include "utils.glsl"
#include "stringlightinc.glsl"

#ifdef STAGE_PS
layout(location = 0) out vec4 outColour;
layout(location = 1) out vec4 outNormal;
layout(location = 2) out vec4 outMaterial;
layout(location = 3) out vec4 outFlags;
layout(location = 4) out vec4 outDepth;

// Socket share of the body's length, from the cord end.
const float kSocket = 0.2;

void main() {
  vec2 c = bulbCorner;
  // Sticks (bodies that glow by themselves) are tubes with rounded ends; bulbs are ovals.
  bool stick = stringStrength.y > 0.0 || stringSize.y > 3.0 * stringSize.x;
  float across = c.x * c.x;
  if (stick) {
    float endRoom = min(stringSize.x / max(stringSize.y, 1e-3), 0.5) * 2.0;
    float t = max(abs(c.y) - (1.0 - endRoom), 0.0) / endRoom;
    if (across + t * t > 1.0) discard;
  } else if (across + c.y * c.y > 1.0) {
    discard;
  }
  float bulge = sqrt(max(1.0 - across, 0.0));
  vec3 n = normalize(bulbSide * c.x + bulbFront * bulge + bulbAxis * (stick ? 0.0 : c.y * 0.3));
  bool socket = !stick && c.y < -1.0 + 2.0 * kSocket;
  vec3 albedo;
  float emission;
  if (socket) {
    albedo = stringTint.rgb;
    emission = 0.0;
  } else if (stick) {
    albedo = mix(stringTint.rgb, vec3(0.9, 0.9, 0.95), 0.7);
    emission = stringStrength.y;
  } else {
    albedo = bulbColour;
    emission = stringStrength.x * bulbValue;
  }
  outColour = vec4(albedo, 1.0);
  outNormal = vec4(n * 0.5 + 0.5, 1.0);
  outMaterial = vec4(0.0, socket ? 0.3 : 0.8, emission, 1.0);
  outFlags = vec4(0.0, 0.0, 0.0, 1.0);
  outDepth = vec4(bulbDepth);
}
#endif
