// The direction towards the sun, safe for a damaged design: angles that are not numbers (or a
// zero vector) give the sun at the zenith instead of spreading NaN over the picture.
vec3 SunTowards() {
  vec3 d = passSunDirection;
  if (any(isnan(d)) || any(isinf(d)) || dot(d, d) < 1e-12) return vec3(0.0, 1.0, 0.0);
  return normalize(d);
}
