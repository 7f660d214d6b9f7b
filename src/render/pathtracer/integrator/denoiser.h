#pragma once

#include <string>
#include <vector>

// Our denoiser of path-traced pictures: an edge-avoiding a-trous wavelet filter over packed RGB
// float triples, working in place on its own buffer (the colour it is given is also its
// output). The filter follows the edges of the lighting (luminance differences measured
// against the local noise, in a tone-compressed space) and, where guides are given, the edges
// of the surfaces' albedo, normals and depth, so that texture and geometry stay sharp while
// the noise of flat regions is averaged away.

namespace caldrix {

class Denoiser {
 public:
  // A buffer of width x height x 3 floats. False (and no buffer) for a size without pixels.
  bool Create(int width, int height);
  bool Ready() const { return !buffer_.empty(); }
  float* Buffer() { return buffer_.empty() ? nullptr : buffer_.data(); }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Optional guides of the first surfaces seen, of the same size (none: null): albedo (RGB
  // triples), unit normals (XYZ triples) and depth (one value a pixel, any linear unit). Read
  // during `Execute` only.
  void SetGuides(const float* albedo, const float* normals, const float* depth = nullptr) {
    albedo_ = albedo;
    normals_ = normals;
    depth_ = depth;
  }
  // Filters the buffer in place on all processors, keeping its mean luminance. False with
  // `error` set when there is nothing to filter. Values that are not finite or negative count
  // as black.
  bool Execute(std::string* error);

  // Filter passes; each doubles the spread of the 5 x 5 kernel.
  static constexpr int kPasses = 5;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<float> buffer_;
  const float* albedo_ = nullptr;
  const float* normals_ = nullptr;
  const float* depth_ = nullptr;
};

}  // namespace caldrix
