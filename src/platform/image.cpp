#include "platform/image.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>

#include <string>

#include "platform/platformlog.h"
#include "platform/qtbridge.h"

namespace caldrix::platform {

namespace {

// QImage allocates any size its 32-bit byte count allows; the program's pictures stay far
// below this, so larger requests are mistakes, not pictures.
constexpr int kMaxSide = 32768;

bool SizeIsSane(int width, int height) {
  return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide;
}

// Pictures the program makes carry a fixed resolution of 100 dpi (what the toolkit assumes
// without a screen), so that the same picture is written to the same bytes whether or not a
// screen, and which one, is there.
constexpr int kDotsPerMetre = 3937;

QImage NewQImage(int width, int height, QImage::Format format) {
  QImage image(width, height, format);
  image.setDotsPerMeterX(kDotsPerMetre);
  image.setDotsPerMeterY(kDotsPerMetre);
  return image;
}

}  // namespace

struct Image::Impl {
  QImage image;
};

const QImage& ImageAccess::Get(const Image& image) { return image.impl_->image; }
QImage& ImageAccess::Get(Image& image) { return image.impl_->image; }

Image ImageAccess::Make(QImage image) {
  Image result;
  if (image.isNull()) return result;
  if (image.format() != QImage::Format_ARGB32) image = image.convertToFormat(QImage::Format_ARGB32);
  result.impl_->image = std::move(image);
  return result;
}

Image::Image() : impl_(std::make_unique<Impl>()) {}

Image::Image(int width, int height) : Image() {
  if (!SizeIsSane(width, height)) {
    PlatformLog("Cannot make an image of %d x %d pixels", width, height);
    return;
  }
  QImage image = NewQImage(width, height, QImage::Format_ARGB32);
  if (image.isNull()) {
    PlatformLog("Out of memory for an image of %d x %d pixels", width, height);
    return;
  }
  image.fill(Qt::transparent);
  impl_->image = std::move(image);
}

Image::Image(const Image& other) : impl_(std::make_unique<Impl>(*other.impl_)) {}

Image& Image::operator=(const Image& other) {
  if (this != &other) *impl_ = *other.impl_;
  return *this;
}

Image::Image(Image&& other) noexcept : impl_(std::make_unique<Impl>()) {
  impl_->image.swap(other.impl_->image);
}

Image& Image::operator=(Image&& other) noexcept {
  impl_->image.swap(other.impl_->image);
  other.impl_->image = QImage();
  return *this;
}

Image::~Image() = default;

Image Image::Decode(const void* data, size_t size) {
  if (!data || size == 0 || size > static_cast<size_t>(INT32_MAX)) {
    PlatformLog("Cannot read an image from %zu bytes", size);
    return {};
  }
  // Pictures up to 16384 pixels a side (1 GiB of pixels) are the program's to shrink; the
  // readers' default limit would refuse them long before.
  static const bool limitRaised = [] {
    QImageReader::setAllocationLimit(1100);
    return true;
  }();
  (void)limitRaised;
  QImage image;
  // TGA files have no signature at their start; their usual first bytes (no identifier, no
  // colour map) also pass the WBMP reader's sniffing, which then claims and fails them. So a
  // picture no reader decodes is tried as TGA last.
  if (!image.loadFromData(static_cast<const uchar*>(data), static_cast<int>(size)) &&
      !image.loadFromData(static_cast<const uchar*>(data), static_cast<int>(size), "tga")) {
    PlatformLog("Cannot read an image from %zu bytes: not a known image format", size);
    return {};
  }
  return ImageAccess::Make(std::move(image));
}

Image Image::FromSvg(std::string_view svg, int width, int height) {
  if (!SizeIsSane(width, height)) {
    PlatformLog("Cannot draw an SVG document at %d x %d pixels", width, height);
    return {};
  }
  QSvgRenderer renderer(QByteArray(svg.data(), static_cast<qsizetype>(svg.size())));
  if (!renderer.isValid()) {
    PlatformLog("Cannot read an SVG document of %zu bytes", svg.size());
    return {};
  }
  // Drawn premultiplied (what the painter blends in), then stored straight.
  QImage image = NewQImage(width, height, QImage::Format_ARGB32_Premultiplied);
  if (image.isNull()) {
    PlatformLog("Out of memory for an image of %d x %d pixels", width, height);
    return {};
  }
  image.fill(Qt::transparent);
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    renderer.render(&painter, QRectF(0, 0, width, height));
  }
  return ImageAccess::Make(std::move(image));
}

bool Image::SvgSize(std::string_view svg, double& width, double& height) {
  QSvgRenderer renderer(QByteArray(svg.data(), static_cast<qsizetype>(svg.size())));
  if (!renderer.isValid()) return false;
  QSizeF size = renderer.viewBoxF().size();
  if (size.isEmpty()) size = renderer.defaultSize();
  if (size.isEmpty()) return false;
  width = size.width();
  height = size.height();
  return true;
}

std::vector<uint8_t> Image::Encode(std::string_view format, int quality) const {
  std::vector<uint8_t> bytes;
  if (IsEmpty()) return bytes;
  // The toolkit reads TGA files but cannot write them: an uncompressed 32-bit picture, rows
  // top first (descriptor: 8 alpha bits, upper-left origin), pixels B, G, R, A as held, and
  // the version 2 footer.
  if (format == "tga" || format == "TGA") {
    const int w = width();
    const int h = height();
    if (w > 0xFFFF || h > 0xFFFF) {
      PlatformLog("Cannot write an image of %d x %d as 'tga'", w, h);
      return bytes;
    }
    bytes = {0,
             0,
             2,
             0,
             0,
             0,
             0,
             0,
             0,
             0,
             0,
             0,
             static_cast<uint8_t>(w & 0xFF),
             static_cast<uint8_t>(w >> 8),
             static_cast<uint8_t>(h & 0xFF),
             static_cast<uint8_t>(h >> 8),
             32,
             0x28};
    for (int y = 0; y < h; ++y) {
      const uint8_t* row = bits() + static_cast<ptrdiff_t>(y) * stride();
      bytes.insert(bytes.end(), row, row + static_cast<ptrdiff_t>(w) * 4);
    }
    // The version 2 footer (no extension or developer area), which readers look for.
    static constexpr char kFooter[] = "\0\0\0\0\0\0\0\0TRUEVISION-XFILE.";
    bytes.insert(bytes.end(), kFooter, kFooter + sizeof kFooter);
    return bytes;
  }
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  const std::string name(format);
  if (!impl_->image.save(&buffer, name.c_str(), quality)) {
    PlatformLog("Cannot write an image as '%s'", name.c_str());
    return bytes;
  }
  bytes.assign(data.constBegin(), data.constEnd());
  return bytes;
}

bool Image::IsEmpty() const { return impl_->image.isNull(); }
int Image::width() const { return impl_->image.width(); }
int Image::height() const { return impl_->image.height(); }
int Image::stride() const { return static_cast<int>(impl_->image.bytesPerLine()); }
const uint8_t* Image::bits() const { return impl_->image.constBits(); }
uint8_t* Image::bits() { return impl_->image.isNull() ? nullptr : impl_->image.bits(); }

Color Image::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width() || y >= height()) return {0, 0, 0, 0};
  const uint8_t* p = bits() + static_cast<ptrdiff_t>(y) * stride() + x * 4;
  return {p[2], p[1], p[0], p[3]};
}

void Image::SetPixel(int x, int y, Color color) {
  if (x < 0 || y < 0 || x >= width() || y >= height()) return;
  uint8_t* p = bits() + static_cast<ptrdiff_t>(y) * stride() + x * 4;
  p[0] = color.b;
  p[1] = color.g;
  p[2] = color.r;
  p[3] = color.a;
}

void Image::Fill(Color color) {
  if (!IsEmpty()) impl_->image.fill(ToQColor(color));
}

}  // namespace caldrix::platform
