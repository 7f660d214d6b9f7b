#pragma once

#include <vector>

namespace caldrix {

class PtTracer;

// A traced picture with the denoiser's guides at each pixel's first hit, as the rasteriser
// would give them: all packed at the picture's size, row by row.
struct PtGuidedPicture {
  std::vector<float> image;    // RGBA: the mean of the traced passes, diffuse plus specular
  std::vector<float> albedo;   // RGB of the first hit, zero where the camera ray hits nothing
  std::vector<float> normals;  // XYZ of the first hit's normal
  std::vector<float> depth;    // the camera ray's length to its first hit, `kPtFar` without one
};

// Traces `passes` (at least 1) passes of the tracer's started render and returns the mean of
// their diffuse plus specular images (RGBA floats). Blocks as `PtTracer::TracePass`.
std::vector<float> PtAveragePasses(PtTracer& tracer, int passes);

// `PtAveragePasses` with the first-hit guides of the tracer's camera.
PtGuidedPicture PtTraceGuided(PtTracer& tracer, int passes);

// The measures of a traced or denoised picture against a reference of the same size (RGBA
// floats; alpha is not compared).
// Mean luminance.
double PtMeanLuminance(const std::vector<float>& image);
// Mean square error of the colour channels, each relative to the reference's square (plus
// 0.01, so that black pixels do not dominate).
double PtRelativeMse(const std::vector<float>& image, const std::vector<float>& reference);
// Mean structural similarity (1: alike) of the luminance as shown (x / (1 + x), then the
// display's gamma 2.2) over 8 x 8 windows 4 pixels apart; 1 for pictures smaller than a window,
// 0 when either holds fewer than `width` x `height` pixels.
double PtShownSsim(const std::vector<float>& image, const std::vector<float>& reference, int width,
                   int height);

}  // namespace caldrix
