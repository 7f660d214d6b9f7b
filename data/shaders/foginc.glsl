// Distance fog, one formula for the fog pass over the opaque scene and for the see-through
// surfaces drawn after it: how much of the hour's fog colour covers a world point, by its
// distance beyond the fog start, thinning above the fog height. The view's fog values are in
// the pass block: start, falloff, amount, height (passOptions52) and the colour (passOptions68,
// linear).

float FogCover(vec3 world) {
  float start = passOptions52[0];
  float falloff = passOptions52[1];
  float amount = clamp(passOptions52[2], 0.0, 1.0);
  float height = passOptions52[3];
  float distance = length(world - passEye);
  float fog = 1.0 - exp(-max(distance - start, 0.0) * falloff);
  // Above the fog height the fog thins over the same height again.
  if (height > 0.0) fog *= clamp(1.0 - (world.y - height) / height, 0.0, 1.0);
  return clamp(fog * amount, 0.0, 1.0);
}

vec3 FogColour() { return passOptions68; }
