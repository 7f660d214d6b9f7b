#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/math/float4.h"
#include "foundation/math/matrix.h"
#include "platform/gpu.h"
#include "render/device/buffermgr.h"
#include "render/device/geom.h"
#include "render/shaders/mesh/meshshader.h"
#include "render/shaders/shader.h"

namespace caldrix {

// The overlay geometry every view draws over the scene colour: coloured line lists and strips
// (with or without a depth test), filled interface polygons, the selection outline, textured
// screen sprites, and the terrain skirts into the G-buffer. Callers queue items while the
// frame is queued; each shader draws its queue in order. UI thread.

inline constexpr int kShaderLineList = 68;

// A line list: 16-byte vertices {x, y, z, packed colour (red in the low byte)}.
class LineListItem final : public ShaderItem {
 public:
  void Reset() override;
  bool AddToFrameKey(Hash64& key) const override;
  const platform::gpu::Buffer* buffer = nullptr;  // held by its pool for the frame
  uint32_t offset = 0;
  uint32_t vertexCount = 0;
};

class LineListShader : public Shader {
 public:
  LineListShader();
  void Draw() override;
  int GetKind() const override { return index_; }
  std::string GetName() const override { return name_; }
  ShaderItem* NewItem() override { return new LineListItem(); }
  std::vector<platform::gpu::VertexAttrib> GetInputLayout() const override;

  // Queues `vertexCount` vertices at `vertices` (a frame-temporary slice).
  void AddItem(const TempBufferSlice& vertices, uint32_t vertexCount);

 protected:
  LineListShader(int index, std::string name, bool depthTest);

 private:
  int index_;
  std::string name_;
};

// Copies `count` vertices of `stride` bytes at `vertices` (the line list's vertex layout) into
// the frame's temporaries and queues them on the line-list shader; nothing without a device,
// that shader or a vertex.
void QueueLineList(const void* vertices, size_t count, size_t stride);

// The same with a depth test (less, no writes).
class LineListZShader : public LineListShader {
 public:
  LineListZShader();
};

// The colour a line-strip, polygon or outline shader last uploaded.
class LineStripParms : public ShaderParms {
 public:
  // Makes the next item upload whatever its colour.
  void Reset() override;
  Float4 colour;
};
using PolyUIParms = LineStripParms;

// A colour as the line shaders upload it: each byte of the packed colour (red lowest) over
// 255, red, green and blue raised to 2.2; grey (127/255) while objects are shown dimmed.
Float4 LineColour(uint32_t packed, bool dimmed);
// True when any component differs (NaN counts as different).
bool ColourDiffers(const Float4& a, const Float4& b);

// A line strip: 12-byte positions, one colour.
class LineStripItem final : public ShaderItem {
 public:
  void Reset() override;
  bool AddToFrameKey(Hash64& key) const override;
  const platform::gpu::Buffer* buffer = nullptr;
  uint32_t offset = 0;
  uint32_t vertexCount = 0;
  LineStripParms parms;
};

class LineStripShader : public Shader {
 public:
  LineStripShader();
  void Draw() override;
  int GetKind() const override { return index_; }
  std::string GetName() const override { return name_; }
  ShaderItem* NewItem() override { return new LineStripItem(); }
  std::vector<platform::gpu::VertexAttrib> GetInputLayout() const override;

  // Queues a strip of `vertexCount` positions in `packed` colour.
  void AddItem(const TempBufferSlice& vertices, uint32_t vertexCount, uint32_t packed);

  LineStripParms parms;
  uint64_t colourUploads = 0;

 protected:
  LineStripShader(int index, std::string name, bool depthTest);

 private:
  int index_;
  std::string name_;
};

class LineStripZShader : public LineStripShader {
 public:
  LineStripZShader();
};

// Filled interface polygons: 12-byte positions, optionally indexed (32-bit), one colour.
class PolyUIItem final : public ShaderItem {
 public:
  void Reset() override;
  bool AddToFrameKey(Hash64& key) const override;
  const platform::gpu::Buffer* vertexBuffer = nullptr;
  uint32_t vertexOffset = 0;
  const platform::gpu::Buffer* indexBuffer = nullptr;  // none: drawn without indices
  uint32_t indexOffset = 0;
  uint32_t count = 0;
  Float4 colour;
};

class PolyUIShader : public Shader {
 public:
  PolyUIShader();
  void Draw() override;
  int GetKind() const override { return 67; }
  std::string GetName() const override { return "PolyUI"; }
  ShaderItem* NewItem() override { return new PolyUIItem(); }
  std::vector<platform::gpu::VertexAttrib> GetInputLayout() const override;

  // Queues `count` elements (indices when `indices` has a buffer, else vertices).
  void AddItem(const TempBufferSlice& vertices, const TempBufferSlice& indices, uint32_t count,
               uint32_t packed);

  PolyUIParms parms;
};

// The selection outline: a triangle strip of 16-byte vertices {pixel x, pixel y, u, v}
// (pixels of the pass from its top-left), textured and coloured.
class SelLineItem final : public ShaderItem {
 public:
  void Reset() override;
  bool AddToFrameKey(Hash64& key) const override;
  const platform::gpu::Buffer* buffer = nullptr;
  uint32_t offset = 0;
  uint32_t vertexCount = 0;
  Float4 colour;
  TextureRef texture;
};

class SelLineParms : public LineStripParms {
 public:
  void Reset() override;
  const platform::gpu::View* texture = nullptr;
};

class SelLineShader : public Shader {
 public:
  SelLineShader();
  void Draw() override;
  int GetKind() const override { return 70; }
  ShaderItem* NewItem() override { return new SelLineItem(); }
  std::vector<platform::gpu::VertexAttrib> GetInputLayout() const override;

  // `colour` is gamma-encoded.
  void AddItem(const TempBufferSlice& vertices, uint32_t vertexCount, TextureRef texture,
               const Float4& colour);

  SelLineParms parms;
};

// The 112-byte block of a screen sprite (uniform block binding 1).
struct SpriteUIConstants {
  float placement[16];  // transposed: screen quad to clip space
  float uRow[4];        // texture-coordinate rows
  float vRow[4];
  float colour[4];  // linear
};
static_assert(sizeof(SpriteUIConstants) == 112);

inline constexpr int kSpriteNormal = 1;
inline constexpr int kSpriteAdditive = 2;

class SpriteUIItem final : public ShaderItem {
 public:
  void Reset() override;
  bool AddToFrameKey(Hash64& key) const override;
  int blendKind = kSpriteNormal;
  SpriteUIConstants constants{};
  TextureRef texture;
};

class SpriteUIParms : public ShaderParms {
 public:
  void Reset() override;
  SpriteUIConstants constants{};
  const platform::gpu::View* texture = nullptr;
};

// Screen sprites (markers, icons, lens-flare elements) on the device's screen quad: alpha
// blended, or additive (alpha written as 0). Sorted sprites draw from far to near.
class SpriteUIShader : public Shader {
 public:
  SpriteUIShader();
  void Draw() override;
  int GetKind() const override { return 72; }
  ShaderItem* NewItem() override { return new SpriteUIItem(); }
  std::vector<platform::gpu::VertexAttrib> GetInputLayout() const override;

  // `placement` maps the screen quad to clip space; the first two columns of `textureMatrix`
  // become the texture-coordinate rows; `colour` is gamma-encoded. A `sortDepth` other than
  // 9999998 is inserted before the first queued sprite of smaller depth.
  void AddItem(const Matrix& placement, const Matrix& textureMatrix, TextureRef texture,
               const Float4& colour, int blendKind, float sortDepth);

  SpriteUIParms parms;
  platform::gpu::BlendState additiveBlend;
  uint64_t blendSwitches = 0;
};

// The terrain's skirts: the walls down from the terrain's edge, 12-byte positions drawn as a
// triangle strip.
class SkirtRenderGeom : public RenderGeom {
 public:
  SkirtRenderGeom(const void* positions, int vertexCount, const uint32_t* indices, int indexCount);
};

class SkirtItem : public ShaderItem {
 public:
  void Reset() override;
  std::shared_ptr<const SkirtRenderGeom> geom;
  int vertexCount = 0;
  int indexCount = 0;
};

// Skirts into the G-buffer with depth and stencil 1, in the pass's terrain wall colour; with
// the wireframe display switch on, outlined in white.
class SkirtShader : public Shader {
 public:
  SkirtShader();
  void Draw() override;
  int GetKind() const override { return 6; }
  ShaderItem* NewItem() override { return new SkirtItem(); }
  std::vector<platform::gpu::VertexAttrib> GetInputLayout() const override;

  void AddItem(std::shared_ptr<const SkirtRenderGeom> geom);
};

// Makes the entry at `index` when it is one of these shaders (6, 65-70, 72); none otherwise.
std::unique_ptr<Shader> MakeLineShader(int index);

}  // namespace caldrix
