#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/math/box3.h"
#include "foundation/math/point2.h"
#include "foundation/math/point3.h"
#include "platform/gpu.h"
#include "platform/image.h"
#include "render/shaders/mesh/meshshader.h"
#include "render/shaders/plan/planshader.h"

namespace caldrix {

namespace platform {
class PdfDocument;
}

// Kinds of embedded document.
inline constexpr int kEmbedPdf = 1;
inline constexpr int kEmbedDrawing = 2;
inline constexpr int kEmbedOle = 3;

// What the view tells embedded textures each frame: re-rendering waits until the camera has
// rested for half a second and the mouse is released.
struct EmbedViewState {
  double now = 0.0;                // seconds, the frame clock
  double cameraChanged = -1000.0;  // when the view's camera last changed
  bool mouseCaptured = false;
};
EmbedViewState& GetEmbedViewState();

// The constants of one embedded picture, as the embed program's block lays them out (80
// bytes), and outside the block the picture to bind (none while the picture is off screen).
class EmbedParms : public ShaderParms {
 public:
  void Reset() override { view.reset(); }

  struct Block {
    float placement[16] = {};  // the unit quad onto the visible part, transposed
    // Below 10 the picture's near-white background fades out, the more the lower the value;
    // 10 and above keep it.
    float background = 10.0f;
    float opacity = 1.0f;
    float level = 0.0f;  // how far the picture is dimmed while objects are shown dimmed
    float unused = 0.0f;
  } block;
  TextureRef view;
};
static_assert(sizeof(EmbedParms::Block) == 80);

// The item an embedded document is drawn with in the plan: the object's placement in the
// ground plane (filled by its owner), and what `EmbeddedTexture::Prepare` writes.
class EmbedItem : public ShaderItem {
 public:
  void Reset() override { parms.Reset(); }

  Point3 centre;
  float width = 0.0f;  // x extent, object units
  float depth = 0.0f;  // z extent
  float angle = 0.0f;  // about the vertical axis, radians
  bool mirrorX = false;
  bool mirrorZ = false;
  bool keepTexture = false;  // reuse the texture whatever the view does
  EmbedParms parms;
};

// The pixel size of an embedded texture: the visible part's pixel size, brought within
// `limit` on its longer side keeping `aspect` (x extent over z extent); each side at least 1.
void EmbedTextureSize(int width, int height, float aspect, int limit, int* outWidth,
                      int* outHeight);

// A document that is not a picture (a PDF page, an OLE object's picture, a drawing) shown as
// a texture in the plan, rendered at the screen resolution of the object's visible part and
// again once the view has come to rest. UI thread; the GPU steps need the device.
class EmbeddedTexture {
 public:
  explicit EmbeddedTexture(std::string name);
  virtual ~EmbeddedTexture();
  EmbeddedTexture(const EmbeddedTexture&) = delete;
  EmbeddedTexture& operator=(const EmbeddedTexture&) = delete;

  // Opens the document of a native file path; false when it cannot be shown.
  virtual bool LoadFile(const std::string& nativePath) = 0;
  // Reads the document from the bytes of an overlay container's payload.
  virtual bool LoadStream(std::span<const uint8_t> payload,
                          std::span<const uint8_t> descriptor) = 0;
  virtual int GetKind() const = 0;
  // Draws the visible part of the object into all of `target` (the texture, white): the part
  // starts at `originX`, `originY` inside the object and is `visibleWidth` x `visibleHeight`;
  // the object is `fullWidth` x `fullHeight`; object units, y running down.
  virtual void RenderTo(platform::Image& target, float originX, float originY, float visibleWidth,
                        float visibleHeight, float fullWidth, float fullHeight) = 0;

  // The texture of an overlay container (".cxt", read through the data-file manager); none,
  // with one log line, for anything else or a damaged container.
  static std::unique_ptr<EmbeddedTexture> Create(std::string_view path);
  // The same from the container's bytes.
  static std::unique_ptr<EmbeddedTexture> CreateFromBytes(std::string_view path,
                                                          std::span<const uint8_t> bytes);

  // Works out the visible part of the item's object in the current pass, brings the texture
  // up to date when needed and writes the item's matrix, dim amount and view. False (and no
  // view) when nothing of the object is visible.
  bool Prepare(EmbedItem& item);
  // Renders the texture for the visible part of the object box (object-local; y unused) when
  // the boxes, the resolution or the dirty flag call for it.
  void Update(const Box3& visible, const Box3& full);

  const std::string& name() const { return name_; }
  const TextureRef& view() const { return view_; }
  int contentWidth = 0;
  int contentHeight = 0;
  int textureWidth = 0;
  int textureHeight = 0;
  Box3 visibleBox;
  Box3 fullBox;
  bool dirty = true;
  uint64_t renders = 0;  // how often the document was drawn

 private:
  std::string name_;
  platform::gpu::Texture texture_;
  TextureRef view_;
};

// Where a region of a PDF page lands when the region spans a window extent: `draw`, the
// region in the window's units, and `page`, the whole page in them (from 0, 0). The region
// (left, top, right, bottom) and the page size are in inches; sides round half away from 0.
struct PdfRegionRects {
  platform::Rect draw;
  platform::Rect page;
};
PdfRegionRects MapPdfRegion(float left, float top, float right, float bottom, float pageWidth,
                            float pageHeight, platform::Size windowExtent);

// A page of a PDF document.
class PdfTexture : public EmbeddedTexture {
 public:
  explicit PdfTexture(std::string name);
  ~PdfTexture() override;
  // Logs "Loading <file>". A file that cannot be read gives false without a message; one that
  // asks for a password shows message 9637, any other that cannot be opened 6138, each naming
  // the file, and loads nothing.
  bool LoadFile(const std::string& nativePath) override;
  // The payload is the PDF file; descriptor bytes 12-15 hold the page number (from 0).
  bool LoadStream(std::span<const uint8_t> payload, std::span<const uint8_t> descriptor) override;
  int GetKind() const override { return kEmbedPdf; }
  void RenderTo(platform::Image& target, float originX, float originY, float visibleWidth,
                float visibleHeight, float fullWidth, float fullHeight) override;
  // The page's size in inches; 0 without a document.
  double PageWidthInches() const;
  double PageHeightInches() const;
  // Draws the region (inches, MapPdfRegion) of the page into `target`, which is the viewport:
  // the region spans `windowExtent` logical units, drawn scaled to the target's size. Nothing
  // without a document or for an empty region or extent.
  void DrawRegion(platform::Image& target, float left, float top, float right, float bottom,
                  platform::Size windowExtent) const;

  int page = 0;

 private:
  std::unique_ptr<platform::PdfDocument> document_;
};

// An embedded OLE object of the plan. There is no OLE here: it shows the picture stored with
// it, or a framed placeholder, and says so once in the log.
class OleTexture : public EmbeddedTexture {
 public:
  using EmbeddedTexture::EmbeddedTexture;
  bool LoadFile(const std::string&) override { return true; }
  bool LoadStream(std::span<const uint8_t>, std::span<const uint8_t>) override { return true; }
  int GetKind() const override { return kEmbedOle; }
  void RenderTo(platform::Image& target, float originX, float originY, float visibleWidth,
                float visibleHeight, float fullWidth, float fullHeight) override;

  platform::Image picture;  // the picture stored with the object; may be empty
};

// A drawing overlay: no drawing reader exists, so it never loads and draws nothing.
class DwgTexture : public EmbeddedTexture {
 public:
  using EmbeddedTexture::EmbeddedTexture;
  bool LoadFile(const std::string&) override { return false; }
  bool LoadStream(std::span<const uint8_t>, std::span<const uint8_t>) override { return false; }
  int GetKind() const override { return kEmbedDrawing; }
  void RenderTo(platform::Image&, float, float, float, float, float, float) override {}

  float scale[2] = {1.0f, 1.0f};
  std::vector<std::string> layers;  // copied by the overlay
};

// Embedded documents in the plan (table entry 116, a plan child): each item is the unit quad
// placed on the visible part of its object, with the document's texture.
class EmbedShader : public PlanChildShader {
 public:
  EmbedShader();
  ShaderItem* NewItem() override { return new EmbedItem(); }
  std::vector<platform::gpu::VertexAttrib> GetInputLayout() const override;
  void Begin() override;
  void DrawItem(ShaderItem& item) override;

  // Queues `texture` over an object of `width` x `depth` around `centre`, turned by `angle`
  // about the vertical axis; brings the texture up to date first. Nothing is queued when no
  // part of the object is visible.
  void AddItem(EmbeddedTexture& texture, const Point3& centre, float width, float depth,
               float angle, bool mirrorX, bool mirrorZ, bool keepTexture, float sortDepth);
};

// Queues one embedded picture for the current pass on `shader` (its parent draws it): a
// pooled item is filled again in every field, the texture prepares its placement and picture,
// and the item is appended even when the picture is off screen (then without a picture, and
// nothing is drawn for it). `size` is the width (x) and length (z) around `position`; `angle`
// turns it about the vertical in radians; `opacity` 0..1; `changing` keeps the texture's last
// picture while the object is changed live; `depth` orders it among the plan's items.
void QueueEmbedItem(EmbedShader& shader, EmbeddedTexture& texture, const Point3& position,
                    const Point2& size, float angle, float opacity, bool flipHorizontal,
                    bool flipVertical, bool changing, float background, float depth);

}  // namespace caldrix
