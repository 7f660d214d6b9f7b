// The taps of the separable Gaussian blur: NTAPS texels (5, 9 or 15) centred on `at` along
// `axis`, weighted with a standard deviation of a third of the half width (which keeps the
// tails small) and normalised; taps beyond the edge repeat the edge texel. Whole texels are
// read, no filtering: on a software device a filtered tap costs four reads and their blend.
vec4 BlurTaps(sampler2D source, ivec2 at, ivec2 axis) {
  const int halfTaps = NTAPS / 2;
  const float sigma = max(float(halfTaps) / 3.0, 0.5);
  const ivec2 last = textureSize(source, 0) - 1;
  vec4 sum = vec4(0.0);
  float weights = 0.0;
  for (int i = -halfTaps; i <= halfTaps; ++i) {
    float w = exp(-0.5 * float(i * i) / (sigma * sigma));
    sum += texelFetch(source, clamp(at + axis * i, ivec2(0), last), 0) * w;
    weights += w;
  }
  return sum / weights;
}
