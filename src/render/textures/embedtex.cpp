/*
 * Shows embedded documents (PDF pages, drawings, OLE pictures) as textured quads lying on the
 * plan. CreateFromBytes unpacks a container and picks the texture class from its descriptor. For
 * each frame AddItem or QueueEmbedItem takes an item from the shader and calls Prepare, which
 * finds the part of the object in view, has Update paint it on the CPU through RenderTo and upload
 * it, and then stores placement and view in the item for DrawItem. Prepare needs a current pass,
 * and the shared EmbedViewState lets it keep the last picture while the view is moving.
 */
#include "render/textures/embedtex.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "foundation/littleendian.h"
#include "foundation/log.h"
#include "foundation/math/matrix.h"
#include "persist/appservices.h"
#include "platform/canvas.h"
#include "platform/files.h"
#include "platform/pdfdocument.h"
#include "platform/text.h"
#include "render/device/device.h"
#include "render/device/geom.h"
#include "render/device/renderpass.h"
#include "render/textures/texture.h"
#include "render/textures/texturespec.h"

namespace caldrix {

namespace gpu = platform::gpu;

namespace {

constexpr uint32_t kDescriptorMagic = 0x48571923;
constexpr uint32_t kPdfEncrypted = 9637;
constexpr uint32_t kPdfOpenFailed = 6138;
constexpr size_t kDescriptorSize = 552;
// Both tables hold pairs of a 32-bit offset and a 32-bit size. Each spans 112 bytes, which makes
// room for 14 entries.
constexpr size_t kTableA = 32;
constexpr size_t kTableB = 144;
constexpr size_t kTableEnd = 256;  // table B ends where the header does

// The visible box comes from corners carried back through the camera, so tiny float differences
// between frames must not count as a change and cause a new render.
bool SameBox(const Box3& a, const Box3& b) {
  constexpr float kTolerance = 1e-5f;
  return std::fabs(a.minX - b.minX) <= kTolerance && std::fabs(a.minY - b.minY) <= kTolerance &&
         std::fabs(a.minZ - b.minZ) <= kTolerance && std::fabs(a.maxX - b.maxX) <= kTolerance &&
         std::fabs(a.maxY - b.maxY) <= kTolerance && std::fabs(a.maxZ - b.maxZ) <= kTolerance;
}

// The placement of an object: its centre moved to the origin, turned back and mirrored.
Matrix ObjectTransform(const EmbedItem& item) {
  // This undoes the placement that Prepare builds, so the steps run in the opposite order: there
  // mirror, turn, move; here move back, turn back, mirror. A mirror is its own inverse. A change
  // to one of the two must be made in the other as well, or the visible part will be worked out
  // for the wrong place.
  Matrix m;
  m.TranslateXYZ(-item.centre.x, -item.centre.y, -item.centre.z);
  m.RotateY(-item.angle);
  if (item.mirrorX || item.mirrorZ)
    m.ScaleXYZ(item.mirrorX ? -1.0f : 1.0f, 1.0f, item.mirrorZ ? -1.0f : 1.0f);
  return m;
}

// Says once that OLE objects show only their stored picture here.
void SayOleOnce() {
  static bool said = false;
  if (said) return;
  said = true;
  LogMessage("Embedded OLE objects show their stored picture; editing them is not available");
}

}  // namespace

EmbedViewState& GetEmbedViewState() {
  static EmbedViewState state;
  return state;
}

void EmbedTextureSize(int width, int height, float aspect, int limit, int* outWidth,
                      int* outHeight) {
  // The longer side is the one held to the limit, and the other follows from `aspect`, width over
  // height. With a limit of 2048, 4000x1000 at aspect 4 becomes 2048x512. A very thin strip can
  // round to 0, hence the minimum of 1 at the end.
  int w = width;
  int h = height;
  if (w < h && h > limit) {
    h = limit;
    w = static_cast<int>(std::lround(static_cast<double>(limit) * aspect));
  } else if (w >= h && w > limit) {
    w = limit;
    h = static_cast<int>(std::lround(static_cast<double>(limit) / aspect));
  }
  *outWidth = std::max(w, 1);
  *outHeight = std::max(h, 1);
}

EmbeddedTexture::EmbeddedTexture(std::string name) : name_(std::move(name)) {}
EmbeddedTexture::~EmbeddedTexture() = default;

std::unique_ptr<EmbeddedTexture> EmbeddedTexture::Create(std::string_view path) {
  std::vector<uint8_t> bytes;
  if (!ReadDataFile(path, &bytes)) {
    LogMessage("Overlay %.*s: the file cannot be read", static_cast<int>(path.size()), path.data());
    return nullptr;
  }
  return CreateFromBytes(path, bytes);
}

std::unique_ptr<EmbeddedTexture> EmbeddedTexture::CreateFromBytes(std::string_view path,
                                                                  std::span<const uint8_t> bytes) {
  const std::string name(path);
  const size_t star = name.find('*');
  // Text after the '*' is no part of the file name and must not reach the extension test. Without
  // a star, find gives npos and substr keeps the whole name.
  const std::string file = name.substr(0, star);
  const size_t dot = file.rfind('.');
  std::string extension = dot == std::string::npos ? std::string() : file.substr(dot);
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (extension != ".cxt") return nullptr;
  // Returns a null pointer, so each check can log its reason and leave in one statement.
  auto fail = [&](const char* why) {
    LogMessage("Overlay %s: %s", name.c_str(), why);
    return nullptr;
  };
  // Every offset and size is checked against the file before it is used.
  if (bytes.size() <= kTableEnd) return fail("the container is too short");
  if (ReadLe32(bytes.data() + 0) != kTextureContainerMagic ||
      ReadLe32(bytes.data() + 4) != kTextureContainerVersion)
    return fail("not an overlay container");
  const uint32_t count = ReadLe32(bytes.data() + 24);
  // The 16-bit field at 28 selects the table: 0 means the first, anything else the second.
  const bool tableA = ReadLe16(bytes.data() + 28) == 0;
  const size_t table = tableA ? kTableA : kTableB;
  const size_t tableLimit = tableA ? kTableB : kTableEnd;
  if (count == 0 || count > (tableLimit - table) / 8) return fail("bad entry count");
  // Held in 64 bits because the sum of two 32-bit values can wrap: 0xFFFFFFF0 plus 0x20 would come
  // out as 0x10 and pass the range test.
  const uint64_t payloadOffset = ReadLe32(bytes.data() + table);
  const uint64_t payloadSize = ReadLe32(bytes.data() + table + 4);
  // The first entry is the document itself; the last one is needed because the descriptor begins
  // right where its data ends. With a single entry the two are the same.
  const uint64_t lastOffset = ReadLe32(bytes.data() + table + 8 * (count - 1));
  const uint64_t lastSize = ReadLe32(bytes.data() + table + 8 * (count - 1) + 4);
  const uint64_t end = lastOffset + lastSize;
  // The order matters: `end` must be known to lie inside the file before it is subtracted,
  // otherwise the unsigned difference would wrap to a huge number.
  if (payloadOffset + payloadSize > bytes.size() || end > bytes.size() ||
      bytes.size() - end <= kDescriptorSize)
    return fail("an entry lies outside the file");
  const std::span<const uint8_t> descriptor = bytes.subspan(end, kDescriptorSize);
  if (ReadLe32(descriptor.data() + 0) != kDescriptorMagic ||
      ReadLe32(descriptor.data() + 4) != kTextureContainerVersion)
    return fail("bad descriptor");
  const uint32_t kind = ReadLe32(descriptor.data() + 8);
  std::unique_ptr<EmbeddedTexture> texture;
  if (kind == kEmbedPdf) {
    texture = std::make_unique<PdfTexture>(name);
  } else if (kind == kEmbedDrawing) {
    texture = std::make_unique<DwgTexture>(name);
  } else {
    return fail("unknown kind");
  }
  // The full name, look included, was given to the texture above, since Update parses it again. A
  // failed load destroys the texture on return.
  if (!texture->LoadStream(bytes.subspan(payloadOffset, payloadSize), descriptor))
    return fail("the document cannot be shown");
  return texture;
}

// False means that there is no pass or that the object lies outside the viewport. True does not
// promise a picture: when Update could not make one, the item's view is null, so callers must test
// it.
bool EmbeddedTexture::Prepare(EmbedItem& item) {
  const RenderPass* pass = CurrentPass();
  const RenderDevice* device = Device();
  if (!pass) {
    item.parms.view.reset();
    return false;
  }
  const EmbedViewState& state = GetEmbedViewState();
  Box3 visible;
  // While the camera is moving, and for half a second after, or while the mouse is captured, the
  // last picture is shown again without rendering the document. It may be coarse or cover less
  // than what is in view. A final render never takes this path.
  const bool reuse =
      view_ && contentWidth > 0 && !visibleBox.IsEmpty() && pass->mask != kRenderFinal &&
      (item.keepTexture || state.mouseCaptured || state.now - state.cameraChanged < 0.5);
  const Matrix object = ObjectTransform(item);
  if (reuse) {
    // The quad below is then laid over the part that the old picture shows, so the picture stays
    // in its place on the object while the camera moves.
    visible = visibleBox;
  } else {
    // The viewport's corners, back through the camera into the object's frame.
    const PassViewport& v = pass->viewport;
    const float xs[4] = {v.x, v.x, v.x + v.width, v.x + v.width};
    const float ys[4] = {v.y + v.height, v.y, v.y, v.y + v.height};
    const float range = v.maxDepth - v.minDepth;
    // A depth halfway into the buffer range, 0.5 for the usual 0 to 1. An empty range would divide
    // by zero. Just x and z of the resulting points are used.
    const float z = range != 0.0f ? (0.5f - v.minDepth) / range : 0.5f;
    Point3 corners[4];
    for (int i = 0; i < 4; ++i) {
      // Pixels to the -1..1 range of clip space, with y flipped because pixel rows run downwards.
      // For a viewport at x 100 and 800 wide, 100 gives -1 and 900 gives 1.
      const Point3 ndc{(xs[i] - v.x) * 2.0f / std::max(v.width, 1.0f) - 1.0f,
                       1.0f - (ys[i] - v.y) * 2.0f / std::max(v.height, 1.0f), z};
      Point3 world;
      pass->inverseViewProjection.TransformCoord(world, ndc);
      object.TransformCoord(corners[i], world);
    }
    Box3 cornerBox;
    // For a turned object the box around the four corners is larger than what is really in view,
    // so at worst some unseen margin is rendered too.
    BoundBox::AddPoints(cornerBox, corners, 4);
    // The object's own frame has its origin at the centre and the document flat at y 0.
    const Box3 own{-item.width / 2, 0, -item.depth / 2, item.width / 2, 0, item.depth / 2};
    if (cornerBox.IsEmpty()) {
      // With no usable corners the whole object is rendered.
      visible = own;
    } else {
      // The overlap of the viewport and the object in x and z. The y range is a fixed 0..1, as
      // height plays no part here.
      visible = {std::max(cornerBox.minX, own.minX), 0.0f, std::max(cornerBox.minZ, own.minZ),
                 std::min(cornerBox.maxX, own.maxX), 1.0f, std::min(cornerBox.maxZ, own.maxZ)};
      if (visible.IsEmpty()) {
        // The item loses its view, but the texture keeps its picture and visible box for when the
        // object comes back on screen.
        item.parms.view.reset();
        return false;
      }
    }
    Update(visible, own);
  }
  // The unit quad turned into the ground plane, over the visible part.
  Matrix m;
  m.RotateX(1.5707963f);
  // Half sizes, because the quad reaches from -1 to 1. A visible x range of 2..6 gives a scale of
  // 2 and a centre of 4, which takes -1..1 to 2..6.
  const float halfWidth = (visible.maxX - visible.minX) / 2.0f;
  const float halfDepth = (visible.maxZ - visible.minZ) / 2.0f;
  if (halfWidth != 1.0f || halfDepth != 1.0f) m.ScaleXYZ(halfWidth, 1.0f, halfDepth);
  const float centreX = (visible.minX + visible.maxX) / 2.0f;
  const float centreZ = (visible.minZ + visible.maxZ) / 2.0f;
  if (centreX != 0.0f || centreZ != 0.0f) m.TranslateXYZ(centreX, 0.0f, centreZ);
  // Mirrored after the shift to the visible part, so that the part's offset from the object's
  // centre is mirrored too. Doing it before the shift would put a partly visible mirrored object
  // on the wrong side.
  if (item.mirrorX || item.mirrorZ)
    m.ScaleXYZ(item.mirrorX ? -1.0f : 1.0f, 1.0f, item.mirrorZ ? -1.0f : 1.0f);
  m.RotateY(item.angle);
  m.TranslateXYZ(item.centre.x, item.centre.y, item.centre.z);
  StoreTransposed(item.parms.block.placement, m);
  item.parms.block.level = device && device->dimDepth > 0 ? 8.0f / 255.0f : 0.0f;
  // The item shares ownership, so the view it draws with outlives a later Update that replaces
  // `view_`.
  item.parms.view = view_;
  return true;
}

// Both boxes are in the object's frame: `visible` is the part to paint and `full` the whole
// object.
void EmbeddedTexture::Update(const Box3& visible, const Box3& full) {
  const RenderPass* pass = CurrentPass();
  const RenderDevice* device = Device();
  if (!pass || !device) return;
  const float extentX = visible.maxX - visible.minX;
  const float extentZ = visible.maxZ - visible.minZ;
  // The pass's pixel size is the length one screen pixel covers, so an extent of 120 at 0.1 asks
  // for 1200 pixels.
  const float pixel = pass->pixelSize > 0.0f ? pass->pixelSize : 1.0f;
  const int width = std::max(1, static_cast<int>(std::lround(extentX / pixel)));
  const int height = std::max(1, static_cast<int>(std::lround(extentZ / pixel)));
  // The floor on the depth keeps a strip of almost no depth from dividing by zero.
  const float aspect = extentX / std::max(extentZ, 0.01f);
  int texW = 0;
  int texH = 0;
  EmbedTextureSize(width, height, aspect, device->highQualityMode ? 8192 : 2048, &texW, &texH);
  // The sizes compared here are those wanted before the texture limit. Setting `dirty` forces a
  // new render even when size and boxes are the same.
  if (view_ && !dirty && contentWidth == width && contentHeight == height &&
      SameBox(visible, visibleBox) && SameBox(full, fullBox))
    return;
  contentWidth = width;
  contentHeight = height;
  visibleBox = visible;
  fullBox = full;
  dirty = false;
  // A texture of the right size is kept and its pixels are overwritten.
  if (!view_ || texW != textureWidth || texH != textureHeight) {
    // Dropped before the new ones are made. If either creation fails, `view_` stays null, which
    // defeats both the test above and the reuse in Prepare, so the next call tries again.
    view_.reset();
    texture_.Reset();
    gpu::TextureDesc desc;
    desc.format = gpu::Format::kR8G8B8A8UnormSrgb;
    desc.width = static_cast<uint32_t>(texW);
    desc.height = static_cast<uint32_t>(texH);
    desc.bindings = gpu::kBindShaderResource;
    gpu::Status status = gpu::Status::kOk;
    texture_ = gpu::CreateTexture(desc, &status);
    if (!CheckGpuResult(status, "embedtex", __LINE__)) return;
    auto view = std::make_shared<gpu::View>(
        gpu::View::Create(texture_, gpu::ViewKind::kShaderResource, desc.format, &status));
    if (!CheckGpuResult(status, "embedtex", __LINE__) || !*view) return;
    view_ = std::move(view);
    textureWidth = texW;
    textureHeight = texH;
  }
  platform::Image picture(texW, texH);
  // Opaque white is the paper: it shows wherever RenderTo paints nothing.
  picture.Fill({255, 255, 255, 255});
  // The picture's top row is the object's largest z, so the vertical origin is measured down from
  // there. With the object at z -50..50 and -10..30 visible, it is 20.
  RenderTo(picture, visible.minX - full.minX, full.maxZ - visible.maxZ, extentX, extentZ,
           full.maxX - full.minX, full.maxZ - full.minZ);
  ++renders;
  std::vector<uint8_t> rgba(static_cast<size_t>(texW) * static_cast<size_t>(texH) * 4);
  for (int y = 0; y < texH; ++y) {
    // Rows are addressed through the stride, which may be longer than the row's pixels, while the
    // upload buffer is packed tightly.
    const uint8_t* row = picture.bits() + static_cast<size_t>(y) * picture.stride();
    uint8_t* out = rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(texW) * 4;
    for (int x = 0; x < texW; ++x) {
      // The canvas picture has blue first and the texture red first, so the two are exchanged;
      // alpha is forced to opaque.
      out[x * 4] = row[x * 4 + 2];
      out[x * 4 + 1] = row[x * 4 + 1];
      out[x * 4 + 2] = row[x * 4];
      out[x * 4 + 3] = 255;
    }
  }
  gpu::WritePixels(
      texture_, 0, 0, static_cast<uint32_t>(texW), static_cast<uint32_t>(texH),
      std::span<const std::byte>(reinterpret_cast<const std::byte*>(rgba.data()), rgba.size()));
  // A look in the name (tint, brightness...) is applied to the rendered picture.
  const TextureSpec look = ParseTextureSpec(name_);
  // Parsing the bare name gives a specification without a look, so a difference means that the
  // name carries one.
  if (look != ParseTextureSpec(look.name)) {
    Texture processed(name_, kTexUncompressed);
    processed.LoadFromGpuTexture(*view_, kTexUncompressed);
    if (processed.view) view_ = processed.view;
  }
}

// ---- PDF pages.

PdfTexture::PdfTexture(std::string name) : EmbeddedTexture(std::move(name)) {}
PdfTexture::~PdfTexture() = default;

bool PdfTexture::LoadFile(const std::string& nativePath) {
  // Released first, so a failed load leaves no document and the page sizes become 0.
  document_.reset();
  const std::string name = std::filesystem::path(nativePath).filename().string();
  LogMessage("Loading %s", name.c_str());
  // An unreadable file ends here without a message box; the errors by number are for files that
  // can be read but not opened.
  if (!platform::CheckReadableFile(nativePath).ok()) return false;
  platform::PdfStatus status = platform::PdfStatus::kOk;
  document_ = platform::PdfDocument::Open(nativePath, &status);
  if (!document_) {
    ShowErrorById(status == platform::PdfStatus::kLocked ? kPdfEncrypted : kPdfOpenFailed, name);
    return false;
  }
  return true;
}

bool PdfTexture::LoadStream(std::span<const uint8_t> payload, std::span<const uint8_t> descriptor) {
  // The page index is zero-based and sits at byte 12 of the descriptor. A stored value above
  // 0x7FFFFFFF turns negative in the cast and is refused below.
  page = descriptor.size() >= 16 ? static_cast<int>(ReadLe32(descriptor.data() + 12)) : 0;
  platform::PdfStatus status = platform::PdfStatus::kOk;
  document_ = platform::PdfDocument::FromBytes(payload, &status);
  if (!document_ || page < 0 || page >= document_->PageCount()) {
    // Dropping the document for a page out of range keeps the other methods from asking for a page
    // that does not exist.
    document_.reset();
    return false;
  }
  return true;
}

void PdfTexture::RenderTo(platform::Image& target, float originX, float originY, float visibleWidth,
                          float visibleHeight, float fullWidth, float fullHeight) {
  if (visibleWidth <= 0.0f || visibleHeight <= 0.0f || fullWidth <= 0.0f || fullHeight <= 0.0f)
    return;
  // The page spans the whole object: the visible part is a region of the page in inches.
  const float inchesX = static_cast<float>(PageWidthInches()) / fullWidth;
  // Inches of page per unit of object. An 8.5 inch page on an object 17 wide gives 0.5, so a
  // visible part starting 4 from the left begins 2 inches into the page.
  const float inchesY = static_cast<float>(PageHeightInches()) / fullHeight;
  DrawRegion(target, originX * inchesX, originY * inchesY, (originX + visibleWidth) * inchesX,
             (originY + visibleHeight) * inchesY, target.size());
}

double PdfTexture::PageWidthInches() const {
  // PDF sizes are in points, 72 to the inch. Without a document the result is 0, which makes
  // DrawRegion paint nothing.
  return document_ ? document_->PageWidth(page) / 72.0 : 0.0;
}

double PdfTexture::PageHeightInches() const {
  return document_ ? document_->PageHeight(page) / 72.0 : 0.0;
}

void PdfTexture::DrawRegion(platform::Image& target, float left, float top, float right,
                            float bottom, platform::Size windowExtent) const {
  const float pageWidth = static_cast<float>(PageWidthInches());
  const float pageHeight = static_cast<float>(PageHeightInches());
  // Written as !(right > left) so that a NaN edge is turned away as well as an empty region.
  if (!document_ || target.IsEmpty() || !(right > left) || !(bottom > top) ||
      windowExtent.width <= 0 || windowExtent.height <= 0 || pageWidth <= 0.0f ||
      pageHeight <= 0.0f)
    return;
  const PdfRegionRects rects =
      MapPdfRegion(left, top, right, bottom, pageWidth, pageHeight, windowExtent);
  // Window units to target pixels.
  const double toPixelX = target.width() / static_cast<double>(windowExtent.width);
  const double toPixelY = target.height() / static_cast<double>(windowExtent.height);
  // The whole page in target pixels divided by its inches. With an 8.5 inch page, the region
  // 0..4.25 and window and target both 850 wide, the page becomes 1700 pixels and the resolution
  // 200.
  const double dpiX = rects.page.right * toPixelX / pageWidth;
  const double dpiY = rects.page.bottom * toPixelY / pageHeight;
  // The page is scaled as a whole, but just the window of the target's size at the region's corner
  // is asked for, so zooming in far does not need a picture of the full page.
  const platform::Image part = document_->Render(
      page, dpiX, dpiY, static_cast<int>(std::lround(rects.draw.left * toPixelX)),
      static_cast<int>(std::lround(rects.draw.top * toPixelY)), target.width(), target.height());
  if (part.IsEmpty()) return;
  platform::Canvas canvas(target);
  canvas.DrawImage(part, {0, 0});
}

// Scales the page so that the region fills the window, giving the region and the whole page in
// window units. A region 2..6 in a window 800 wide has a scale of 200: it lies at 400..1200, and
// an 8.5 inch page is 1700 wide. The region must not be empty, as its sides are divisors;
// DrawRegion checks this first.
PdfRegionRects MapPdfRegion(float left, float top, float right, float bottom, float pageWidth,
                            float pageHeight, platform::Size windowExtent) {
  const double sx = windowExtent.width / (static_cast<double>(right) - left);
  const double sy = windowExtent.height / (static_cast<double>(bottom) - top);
  auto nearest = [](double v) { return static_cast<int>(std::lround(v)); };
  return {{nearest(sx * left), nearest(sy * top), nearest(sx * right), nearest(sy * bottom)},
          {0, 0, nearest(sx * pageWidth), nearest(sy * pageHeight)}};
}

// ---- OLE objects.

void OleTexture::RenderTo(platform::Image& target, float originX, float originY, float visibleWidth,
                          float visibleHeight, float fullWidth, float fullHeight) {
  SayOleOnce();
  if (visibleWidth <= 0.0f || visibleHeight <= 0.0f) return;
  // Pixels per unit of the object. With 25 of a width of 100 visible from 50 on and a target of
  // 500 pixels, this is 20, and the whole object runs from -1000 to 1000, with the visible part at
  // 0..500.
  const double perUnitX = target.width() / static_cast<double>(visibleWidth);
  const double perUnitY = target.height() / static_cast<double>(visibleHeight);
  // The whole object in texture pixels, placed so that the visible part fills the target.
  const platform::Rect whole{static_cast<int>(std::lround(-originX * perUnitX)),
                             static_cast<int>(std::lround(-originY * perUnitY)),
                             static_cast<int>(std::lround((fullWidth - originX) * perUnitX)),
                             static_cast<int>(std::lround((fullHeight - originY) * perUnitY))};
  platform::Canvas canvas(target);
  if (!picture.IsEmpty()) {
    canvas.DrawImage(picture, whole, {0, 0, picture.width(), picture.height()},
                     platform::ImageFilter::kSmooth);
    // The stored picture fills the object, so the placeholder below is for an empty one.
    return;
  }
  // No picture: a grey frame with a cross, so the object's place stays visible.
  canvas.FrameRect(whole, {128, 128, 128, 255}, 2);
  canvas.SetPen({128, 128, 128, 255});
  canvas.Line({whole.left, whole.top}, {whole.right, whole.bottom});
  canvas.Line({whole.left, whole.bottom}, {whole.right, whole.top});
}

// ---- The plan child.

EmbedShader::EmbedShader() : PlanChildShader(116, "Embed", "data\\shaders\\embed.glsl") {}

std::vector<gpu::VertexAttrib> EmbedShader::GetInputLayout() const {
  // Three floats at byte 0 and two at byte 12 make 20 bytes a vertex, the stride that Begin
  // passes; the two must change together.
  return {{0, 0, 3, gpu::AttribType::kFloat, 0}, {1, 0, 2, gpu::AttribType::kFloat, 12}};
}

// Binds what all items share, the program and the quad's vertices. DrawItem relies on both and
// binds just what differs from item to item.
void EmbedShader::Begin() {
  BindProgram();
  if (const RenderDevice* device = Device())
    gpu::BindVertexBuffer(inputLayout, 0, device->ScreenQuad().vertexBuffer, 0, 20);
}

namespace {

// Fills every field of a taken item for `texture`, so that nothing of its last use remains.
void FillEmbedItem(EmbedItem& item, const Point3& centre, float width, float depth, float angle,
                   bool mirrorX, bool mirrorZ, bool keepTexture, float sortDepth) {
  item.centre = centre;
  item.width = width;
  item.depth = depth;
  item.angle = angle;
  item.mirrorX = mirrorX;
  item.mirrorZ = mirrorZ;
  item.keepTexture = keepTexture;
  item.depthMode = kPlanDepthOff;
  item.blendMode = kPlanBlendAlpha;
  item.sortDepth = sortDepth;
  // Puts the whole block back to its defaults, so values such as the opacity have to be set after
  // this call, and Prepare adds the placement later still.
  item.parms.block = EmbedParms::Block{};
  item.parms.view.reset();
}

}  // namespace

void EmbedShader::AddItem(EmbeddedTexture& texture, const Point3& centre, float width, float depth,
                          float angle, bool mirrorX, bool mirrorZ, bool keepTexture,
                          float sortDepth) {
  auto* item = static_cast<EmbedItem*>(TakeItem());
  if (!item) return;
  FillEmbedItem(*item, centre, width, depth, angle, mirrorX, mirrorZ, keepTexture, sortDepth);
  // An item taken from the shader must go back through ReturnItem or on through Append. Here one
  // without a picture is returned, including the case where Prepare succeeds but no texture could
  // be made.
  if (!texture.Prepare(*item) || !item->parms.view) {
    ReturnItem(item);
    return;
  }
  Append(item);
}

void QueueEmbedItem(EmbedShader& shader, EmbeddedTexture& texture, const Point3& position,
                    const Point2& size, float angle, float opacity, bool flipHorizontal,
                    bool flipVertical, bool changing, float background, float depth) {
  auto* item = static_cast<EmbedItem*>(shader.TakeItem());
  if (!item) return;
  // `changing` serves as the item's keep-texture mark, so Prepare shows the last picture again as
  // long as it is set.
  FillEmbedItem(*item, position, size.x, size.y, angle, flipHorizontal, flipVertical, changing,
                depth);
  item->parms.block.opacity = opacity;
  item->parms.block.background = background;
  // An item off screen keeps no picture and draws nothing, but is queued all the same.
  if (!texture.Prepare(*item)) item->parms.view.reset();
  shader.Append(item);
}

void EmbedShader::DrawItem(ShaderItem& entry) {
  const auto& item = static_cast<const EmbedItem&>(entry);
  // Items queued by QueueEmbedItem can arrive without a picture.
  if (!item.parms.view) return;
  BindStreamedBlock(1, &item.parms.block, sizeof(item.parms.block));
  gpu::BindTexture(0, item.parms.view.get());
  // Four vertices as a strip form the two triangles of the quad bound in Begin; the placement in
  // the block puts them on the plan.
  gpu::Draw(gpu::Topology::kTriangleStrip, 4, 0);
}

}  // namespace caldrix
