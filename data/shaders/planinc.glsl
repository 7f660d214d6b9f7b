// What every plan program shares: how a dimmed object looks.
vec4 PlanDimmed(vec4 colour, float dim) {
  if (dim > 0.0) colour.rgb = mix(colour.rgb, vec3(0.2), 0.6);
  return colour;
}
