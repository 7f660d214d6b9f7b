#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/geometry.h"

namespace caldrix::platform {

// A picture in memory: 32 bits a pixel, bytes B, G, R, A in that order (straight alpha),
// rows top first. Copies share their pixels until one of them is written (bits()).
class Image {
 public:
  Image();
  // Transparent black. A size of 0 or less, or one too large to allocate, gives an empty
  // image and one log line.
  Image(int width, int height);
  Image(const Image& other);
  Image& operator=(const Image& other);
  Image(Image&& other) noexcept;
  Image& operator=(Image&& other) noexcept;
  ~Image();

  // Reads an image file held in memory (BMP, PNG, JPEG, GIF and the other formats of the
  // toolkit's image readers). Unreadable bytes give an empty image and one log line.
  static Image Decode(const void* data, size_t size);
  // Draws an SVG document stretched to exactly width x height, on transparent black.
  // Unparsable documents and bad sizes give an empty image and one log line.
  static Image FromSvg(std::string_view svg, int width, int height);
  // The SVG document's own size (its view box's when it gives no width and height); false,
  // leaving both untouched, when the document cannot be read or has no size.
  static bool SvgSize(std::string_view svg, double& width, double& height);
  // The image as a file of the format ("png", "bmp", "jpg", "tga", "tiff"); empty when it
  // cannot be made. `quality` 0..100 for the lossy formats, -1 for the writer's default.
  std::vector<uint8_t> Encode(std::string_view format, int quality = -1) const;

  bool IsEmpty() const;
  int width() const;
  int height() const;
  Size size() const { return {width(), height()}; }
  int stride() const;  // bytes from one row to the next
  const uint8_t* bits() const;
  uint8_t* bits();
  // Outside the image: transparent black, and writes are ignored.
  Color Pixel(int x, int y) const;
  void SetPixel(int x, int y, Color color);
  void Fill(Color color);

 private:
  friend struct ImageAccess;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace caldrix::platform
