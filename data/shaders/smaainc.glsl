// Shared settings and helpers of the three anti-aliasing passes (subpixel morphological
// anti-aliasing, single sample). Quality: contrast threshold 0.1, eight search steps of two
// pixels each way along edges and eight steps along diagonals; no corner search.
const float kSmaaThreshold = 0.1;
const int kSmaaMaxSearchSteps = 8;
const int kSmaaMaxSearchStepsDiag = 8;
// An edge is dropped when a neighbouring edge is this many times stronger.
const float kSmaaLocalContrast = 2.0;
// The lookup tables: the area table's blocks are 16 texels a side (distances stored as their
// square roots), in seven bands of subsample offsets; the search table is cut to 64 x 16.
const float kSmaaAreaMaxDistance = 16.0;
const vec2 kSmaaAreaPixel = 1.0 / vec2(160.0, 560.0);
const float kSmaaAreaBand = 1.0 / 7.0;
// The diagonal half: blocks of 20 texels a side (distances in pixels) from column 80.
const int kSmaaAreaMaxDistanceDiag = 20;
const int kSmaaAreaDiagColumn = 80;
const vec2 kSmaaSearchSize = vec2(66.0, 33.0);
const vec2 kSmaaSearchPackedSize = vec2(64.0, 16.0);

// 1/width, 1/height, width, height of the picture being smoothed.
vec4 SmaaMetrics(sampler2D picture) {
  vec2 size = vec2(textureSize(picture, 0));
  return vec4(1.0 / size, size);
}

// The perceived brightness the edge search compares, on a roughly perceptual scale.
float SmaaLuma(vec3 colour) {
  return dot(sqrt(clamp(colour, 0.0, 1.0)), vec3(0.2126, 0.7152, 0.0722));
}
