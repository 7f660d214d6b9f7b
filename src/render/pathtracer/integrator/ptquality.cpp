/*
 * Traces pictures to be measured and scores them against references. The tracing half drives a
 * started `PtTracer` pass by pass, sums its two images and then shoots each pixel's camera ray
 * once more for the denoiser's guides. The scoring half is plain arithmetic over RGBA float
 * vectors: it steps four floats a pixel and leaves alpha out.
 */
#include "render/pathtracer/integrator/ptquality.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "render/pathtracer/integrator/pttracer.h"
#include "render/pathtracer/kernel/ptbsdf.h"
#include "render/pathtracer/kernel/ptkernel.h"
#include "render/pathtracer/scene/ptscene.h"

namespace caldrix {

namespace {

double PixelLuminance(const float* rgb) { return PtLuminance({rgb[0], rgb[1], rgb[2]}); }

// The luminance of each pixel as the display shows it.
std::vector<double> ShownLuminance(const std::vector<float>& rgba) {
  std::vector<double> values(rgba.size() / 4);
  for (size_t i = 0; i < values.size(); ++i) {
    // Negative luminance is cut to 0, since `std::pow` gives NaN for a negative base with this
    // exponent. A luminance of 1 becomes 0.5, then 0.5^(1/2.2), about 0.73.
    const double l = std::max(PixelLuminance(&rgba[i * 4]), 0.0);
    values[i] = std::pow(l / (1.0 + l), 1.0 / 2.2);
  }
  return values;
}

}  // namespace

std::vector<float> PtAveragePasses(PtTracer& tracer, int passes) {
  passes = std::max(passes, 1);
  std::vector<float> sum(tracer.diffuseImage.size(), 0.0f);
  for (int pass = 0; pass < passes; ++pass) {
    tracer.TracePass();
    // `TracePass` overwrites the two images, so they are added up after each pass.
    for (size_t i = 0; i < sum.size(); ++i)
      sum[i] += tracer.diffuseImage[i] + tracer.specularImage[i];
  }
  for (float& value : sum) value /= static_cast<float>(passes);
  return sum;
}

PtGuidedPicture PtTraceGuided(PtTracer& tracer, int passes) {
  PtGuidedPicture out;
  out.image = PtAveragePasses(tracer, passes);
  const int width = tracer.width;
  const int height = tracer.height;
  const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
  out.albedo.assign(pixels * 3, 0.0f);
  out.normals.assign(pixels * 3, 0.0f);
  out.depth.assign(pixels, kPtFar);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      // Every sample of this pixel starts with the same ray, so the guides lie on the surface the
      // picture shows.
      PtRay ray = tracer.CameraRay(x, y);
      PtHit hit;
      tracer.Scene()->Intersect(ray, hit);
      const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(width) + x) * 3;
      out.normals[at] = hit.normal.x;
      out.normals[at + 1] = hit.normal.y;
      out.normals[at + 2] = hit.normal.z;
      if (!hit.hit) continue;
      out.albedo[at] = hit.albedo.x;
      out.albedo[at + 1] = hit.albedo.y;
      out.albedo[at + 2] = hit.albedo.z;
      // `Intersect` has shortened the ray to the hit. `at` counts floats of triples, so `at / 3`
      // is the pixel.
      out.depth[at / 3] = ray.farDistance;
    }
  return out;
}

double PtMeanLuminance(const std::vector<float>& image) {
  if (image.size() < 4) return 0.0;
  double sum = 0.0;
  for (size_t i = 0; i + 3 < image.size(); i += 4) sum += PixelLuminance(&image[i]);
  return sum / static_cast<double>(image.size() / 4);
}

double PtRelativeMse(const std::vector<float>& image, const std::vector<float>& reference) {
  // The whole pixels that both hold: 11 and 10 floats leave 8, which is two pixels.
  const size_t size = std::min(image.size(), reference.size()) / 4 * 4;
  if (size == 0) return 0.0;
  double sum = 0.0;
  for (size_t i = 0; i < size; i += 4)
    for (size_t c = 0; c < 3; ++c) {
      const double d = image[i + c] - reference[i + c];
      // An error of 0.1 counts 0.01 / 0.01 = 1 on black, but 0.01 / 1.01, about 0.0099, where the
      // reference is 1.
      sum += d * d / (reference[i + c] * reference[i + c] + 0.01);
    }
  return sum / static_cast<double>(size / 4 * 3);
}

double PtShownSsim(const std::vector<float>& image, const std::vector<float>& reference, int width,
                   int height) {
  const size_t pixels = static_cast<size_t>(std::max(width, 0)) * std::max(height, 0);
  if (image.size() < pixels * 4 || reference.size() < pixels * 4) return 0.0;
  const std::vector<double> a = ShownLuminance(image);
  const std::vector<double> b = ShownLuminance(reference);
  // The customary stabilising terms of SSIM for values from 0 to 1; they keep the quotient below
  // defined when both windows are black.
  constexpr double kC1 = 0.01 * 0.01;
  constexpr double kC2 = 0.03 * 0.03;
  constexpr int kWindow = 8;
  constexpr int kStep = 4;
  constexpr double kCount = kWindow * kWindow;
  double sum = 0.0;
  int windows = 0;
  for (int y0 = 0; y0 + kWindow <= height; y0 += kStep) {
    // Windows overlap by half, and one that would cross the border is dropped: at a width of 18
    // they start at 0, 4 and 8, so the last two columns count in none.
    for (int x0 = 0; x0 + kWindow <= width; x0 += kStep) {
      auto at = [&](int x, int y) { return static_cast<size_t>(y) * width + x; };
      double ma = 0.0;
      double mb = 0.0;
      for (int y = y0; y < y0 + kWindow; ++y)
        for (int x = x0; x < x0 + kWindow; ++x) {
          ma += a[at(x, y)];
          mb += b[at(x, y)];
        }
      ma /= kCount;
      mb /= kCount;
      // Deviations from the window's means, not sums of squares, so that flat bright windows
      // lose no precision.
      double va = 0.0;
      double vb = 0.0;
      double cov = 0.0;
      for (int y = y0; y < y0 + kWindow; ++y)
        for (int x = x0; x < x0 + kWindow; ++x) {
          const double da = a[at(x, y)] - ma;
          const double db = b[at(x, y)] - mb;
          va += da * da;
          vb += db * db;
          cov += da * db;
        }
      va /= kCount - 1;
      vb /= kCount - 1;
      cov /= kCount - 1;
      // For equal windows the means, variances and covariance agree and the quotient is 1.
      sum += (2 * ma * mb + kC1) * (2 * cov + kC2) / ((ma * ma + mb * mb + kC1) * (va + vb + kC2));
      ++windows;
    }
  }
  return windows > 0 ? sum / windows : 1.0;
}

}  // namespace caldrix
