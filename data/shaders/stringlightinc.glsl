// What the string-light programs share: the item's block, the bulbs' effect and their quads.
// Each bulb comes as four corners of one quad: kBulb makes it the bulb's body along its
// direction, kGlow and kLight a square that faces the camera around the bulb.

const int kMaxKeys = 150;

layout(std140, binding = 2) uniform StringLightBlock {
  vec4 stringKeys[kMaxKeys];  // keyframe values in x, 0.1 s apart at speed 100
  vec4 stringColours[5];      // linear
  vec4 stringTint;            // sockets and stick bodies, linear
  vec2 stringSize;            // quad width and length, inches
  vec2 stringStrength;        // emission of each bulb by its effect value, of every body
  int stringGroups;
  int stringKeyCount;
  float stringInterpolate;
  float stringSpeed;          // percent
};

// The effect's brightness (0..1) of a bulb with `timeOffset` seconds now.
float BulbEffect(float timeOffset) {
  int n = max(min(stringKeyCount, kMaxKeys), 1);
  float p = ((passAnimationClock + 100.0) * stringSpeed / 100.0 + timeOffset) * 10.0;
  float j = floor(p);
  float f = stringInterpolate > 0.5 ? p - j : 0.0;
  // Wrapped into 0..n-1 also for negative positions.
  int a = int(mod(j, float(n)));
  int b = (a + 1) % n;
  return mix(stringKeys[a].x, stringKeys[b].x, f);
}

vec3 BulbColour(float index) { return stringColours[clamp(int(index), 0, 4)].rgb; }

#ifdef STAGE_VS
layout(location = 0) in vec4 inCentre;     // quad centre, corner number
layout(location = 1) in vec4 inDirection;  // body direction (scaled), inside-a-stick flag
layout(location = 2) in vec2 inEffect;     // colour index, time offset

layout(location = 0) out vec2 bulbCorner;       // -1..1 across, -1 at the socket .. 1 at the tip
layout(location = 1) flat out vec3 bulbColour;  // linear
layout(location = 2) flat out float bulbValue;  // effect brightness
layout(location = 3) out float bulbDepth;       // view depth
layout(location = 4) flat out vec3 bulbCentre;
layout(location = 5) flat out vec3 bulbSide;
layout(location = 6) flat out vec3 bulbAxis;
layout(location = 7) flat out vec3 bulbFront;
layout(location = 8) flat out float bulbInside;

void main() {
  // Corners run round the quad (its two triangles are 0 1 2 and 0 2 3).
  int corner = int(inCentre.w + 0.5);
  vec2 c = vec2(corner == 1 || corner == 2 ? 1.0 : -1.0, corner >= 2 ? 1.0 : -1.0);
  vec3 centre = inCentre.xyz;
  vec3 toEye = passEye - centre;
  float eyeDistance = length(toEye);
  vec3 front = eyeDistance > 1e-4 ? toEye / eyeDistance : vec3(0.0, 0.0, -1.0);
  vec3 world;
#if kBulb
  // The body stands along its direction and turns about it towards the camera.
  float scale = length(inDirection.xyz);
  vec3 axis = scale > 1e-6 ? inDirection.xyz / scale : vec3(0.0, -1.0, 0.0);
  vec3 side = cross(axis, front);
  if (dot(side, side) < 1e-8) side = abs(axis.x) < 0.9 ? cross(axis, vec3(1.0, 0.0, 0.0))
                                                       : cross(axis, vec3(0.0, 0.0, 1.0));
  side = normalize(side);
  float len = stringSize.y * max(scale, 1e-3);
  world = centre + side * (stringSize.x * 0.5 * c.x) + axis * (len * 0.5 * c.y);
  bulbAxis = axis;
  bulbSide = side;
#else
  // A square facing the camera, brought towards it by half its size so that the bulb's own
  // body does not hide it.
  vec3 right = normalize((vec4(1.0, 0.0, 0.0, 0.0) * passWorld).xyz);
  vec3 up = normalize((vec4(0.0, 1.0, 0.0, 0.0) * passWorld).xyz);
  float r = stringSize.x * 0.5;
  vec3 shifted = centre + front * min(r * 0.5, max(eyeDistance - 1.0, 0.0));
  world = shifted + right * (r * c.x) + up * (r * c.y);
  bulbAxis = up;
  bulbSide = right;
#endif
  bulbCorner = c;
  bulbColour = BulbColour(inEffect.x);
  bulbValue = BulbEffect(inEffect.y);
  bulbDepth = ViewDepth(world);
  bulbCentre = centre;
  bulbFront = front;
  bulbInside = inDirection.w;
  gl_Position = ToClip(world);
}
#endif

#ifdef STAGE_PS
layout(location = 0) in vec2 bulbCorner;
layout(location = 1) flat in vec3 bulbColour;
layout(location = 2) flat in float bulbValue;
layout(location = 3) in float bulbDepth;
layout(location = 4) flat in vec3 bulbCentre;
layout(location = 5) flat in vec3 bulbSide;
layout(location = 6) flat in vec3 bulbAxis;
layout(location = 7) flat in vec3 bulbFront;
layout(location = 8) flat in float bulbInside;
#endif
