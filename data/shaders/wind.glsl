// Sway of plants and cloth in the wind: a small offset that grows with height.
vec3 WindOffset(vec3 worldPosition, float height, float amount) {
  float phase = passAnimationClock * 1.7 + worldPosition.x * 0.013 + worldPosition.z * 0.011;
  float sway = sin(phase) * passWind * amount * max(height, 0.0);
  return vec3(sway, 0.0, sway * 0.5);
}
