#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The renderer's small GPU interface over OpenGL 4.5 core (direct state access). Everything
// here runs on the thread whose context is current (the UI thread) and on that context only.
//
// Conventions fixed by `Initialize`, so callers keep Direct3D's: clip space depth runs 0..1,
// window row 0 is the top of the image (viewports, scissors, texture rows and read-backs all
// count from the top), front faces are clockwise as seen on screen, and writes into sRGB views
// are encoded. Only presentation to a window flips the image.
namespace caldrix::platform::gpu {

enum class Status {
  kOk,
  kInvalidValue,
  kInvalidOperation,
  kOutOfMemory,
  kIncomplete,   // a set of render targets that cannot be drawn into together
  kContextLost,  // the driver reset the context (device removed, hung or reset)
  kCompileFailed,
  kUnsupported,
  kNoContext,
};
const char* StatusName(Status status);

// Called for every error the driver reports outside a call that handles its own result.
// `message` is the driver's text.
using ErrorHandler = std::function<void(Status status, std::string_view message)>;
void SetErrorHandler(ErrorHandler handler);

struct DeviceInfo {
  std::string vendor;    // GL_VENDOR
  std::string renderer;  // GL_RENDERER
  std::string version;   // GL_VERSION
  int major = 0;
  int minor = 0;
  bool coreProfile = false;
  bool software = false;  // Mesa's llvmpipe, softpipe or swrast
  // Dedicated video memory in bytes where the driver tells it, else -1.
  int64_t dedicatedVideoMemory = -1;
};

// Checks that the current context is a 4.5 core context and sets the conventions above plus
// synchronous error reporting. False (with one English sentence in `error`) when it is not.
bool Initialize(std::string* error);
DeviceInfo QueryDeviceInfo();

// kContextLost once the driver has reset the context (only a context made with reset
// notification can tell), else the first pending error the error handler has not been told
// of, else kOk.
Status CheckContext();
// How the driver explained the last reset CheckContext saw: caused by this program's work,
// by another program's, or it cannot say; kNone before any.
enum class ResetKind { kNone, kGuilty, kInnocent, kUnknown };
ResetKind LastReset();
// True once the driver has reset the context; unlike CheckContext it takes no pending error.
bool ContextLost();
// The largest side of a 2D texture (and so of a render target) the device makes.
uint32_t MaxTextureSize();
void Flush();
// Counts every call that may change GPU memory: draws, clears, uploads, copies, mip making.
// A picture kept from an earlier frame is still the one in its target while the count has
// not moved. Never decreases.
uint64_t WriteSerial();
void NoteWrite();
// While one lives, writes are not counted: a frame's temporary buffers (whose bytes the frame's
// key takes instead) and the pass block (part of the key too).
class UncountedWrites {
 public:
  UncountedWrites();
  ~UncountedWrites();
  UncountedWrites(const UncountedWrites&) = delete;
  UncountedWrites& operator=(const UncountedWrites&) = delete;
};
void Finish();
// Drops what this layer keeps for the context (framebuffer objects, the empty vertex
// layout); called before the context goes.
void Shutdown();

// ---- Formats. Names follow the texel layouts the renderer's targets are described in.
enum class Format : uint8_t {
  kUnknown,
  kR8G8B8A8Unorm,
  kR8G8B8A8UnormSrgb,
  kR10G10B10A2Unorm,
  kR16G16B16A16Float,
  kR32G32B32A32Float,
  kR32Float,
  kR16Unorm,
  kR8Unorm,
  // Depth storage that is read as a single channel in shaders and written as depth.
  kR32Typeless,
  kR16Typeless,
  kR24G8Typeless,
  kR24UnormX8Typeless,  // the depth part of R24G8, for sampling
  kD32Float,
  kD16Unorm,
  kD24UnormS8Uint,
  // Picture formats of textures read from files.
  kR11G11B10Float,
  kBC1Unorm,  // S3TC DXT1, 8 bytes a 4x4 block
  kBC1UnormSrgb,
  kBC3Unorm,  // S3TC DXT5, 16 bytes a 4x4 block
  kBC3UnormSrgb,
  kBC5Unorm,   // RGTC2, 16 bytes a 4x4 block
  kR8G8Unorm,  // two 8-bit channels (a video frame's interleaved chroma)
};
// Bytes of one texel as `ReadPixels` returns it (depth formats as one 32-bit float); 0 for
// block-compressed formats, which cannot be read back.
uint32_t ReadBytesPerTexel(Format format);
bool IsDepthFormat(Format format);
bool IsBlockCompressed(Format format);
// Bytes of one mip level of one layer as `WriteLevel` takes it: tightly packed rows of
// texels, or of 4x4 blocks for block-compressed formats.
size_t LevelByteSize(Format format, uint32_t width, uint32_t height);

// ---- Owned objects. Each owns one driver object, is move-only and frees it when destroyed.
template <typename Tag>
class Object {
 public:
  Object() = default;
  explicit Object(uint32_t name) : name_(name) {}
  ~Object() { Reset(); }
  Object(Object&& other) noexcept : name_(other.name_) { other.name_ = 0; }
  Object& operator=(Object&& other) noexcept {
    if (this != &other) {
      Reset();
      name_ = other.name_;
      other.name_ = 0;
    }
    return *this;
  }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  void Reset();
  explicit operator bool() const { return name_ != 0; }
  uint32_t Name() const { return name_; }

 private:
  uint32_t name_ = 0;
};

struct BufferTag;
struct SamplerTag;
struct ProgramTag;
struct VertexLayoutTag;
struct TextureTag;
struct ViewTag;
using Buffer = Object<BufferTag>;
using Sampler = Object<SamplerTag>;
using Program = Object<ProgramTag>;
using VertexLayout = Object<VertexLayoutTag>;
template <>
void Object<BufferTag>::Reset();
template <>
void Object<SamplerTag>::Reset();
template <>
void Object<ProgramTag>::Reset();
template <>
void Object<VertexLayoutTag>::Reset();
template <>
void Object<TextureTag>::Reset();
// A view also lets go of the framebuffers it was drawn into.
template <>
void Object<ViewTag>::Reset();

// ---- Buffers.
enum class BufferUsage {
  kImmutable,  // contents given at creation, never changed
  kDefault,    // changed with UpdateBuffer, in order with drawing
  kDynamic,    // written by the CPU with WriteBuffer; stays mapped for its whole life
};
// Null `data` leaves the contents undefined. On failure the buffer is empty and `status`
// (when given) tells why; failures here are the caller's to handle.
Buffer CreateBuffer(size_t size, BufferUsage usage, const void* data, Status* status = nullptr);
void UpdateBuffer(const Buffer& buffer, size_t offset, const void* data, size_t size);
// Copies into a dynamic buffer without waiting for the GPU: the caller guarantees (by a fence)
// that the GPU no longer reads that range.
void WriteBuffer(const Buffer& buffer, size_t offset, const void* data, size_t size);
size_t BufferSize(const Buffer& buffer);
// Copies bytes back from a buffer (waits for the GPU); false when the range is outside.
bool ReadBuffer(const Buffer& buffer, size_t offset, std::span<std::byte> out);

// ---- Fences: passed once the GPU has finished everything issued before them.
class Fence {
 public:
  Fence() = default;
  ~Fence();
  Fence(Fence&& other) noexcept;
  Fence& operator=(Fence&& other) noexcept;
  Fence(const Fence&) = delete;
  Fence& operator=(const Fence&) = delete;

  static Fence Insert();
  // Asks without flushing and without waiting.
  bool Passed() const;
  // Flushes the calling context and waits on this thread until the fence has passed or
  // `timeoutMs` milliseconds have gone by. True once it has passed (an empty fence has
  // nothing to wait for); false when the time ran out or the driver could not wait.
  bool Wait(int timeoutMs) const;
  explicit operator bool() const { return sync_ != nullptr; }

 private:
  void* sync_ = nullptr;
};

// ---- Textures and views. A texture is one immutable 2D storage: a mip chain of one or more
// levels, one or more layers (an array, or the six faces of a cube); a view is a typed window
// on all of it, itself a texture object. Views keep the storage alive, so a texture may be
// dropped while its views live on.
enum Binding : uint32_t {
  kBindRenderTarget = 1,
  kBindShaderResource = 2,
  kBindDepthStencil = 4,
  kBindUnorderedAccess = 8,
};

struct TextureDesc {
  Format format = Format::kUnknown;
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t bindings = 0;  // Binding bits: a typeless format becomes depth storage with
                          // kBindDepthStencil, single-channel colour storage without it
  bool zeroFill = false;
  uint32_t mipLevels = 1;
  uint32_t arraySize = 1;  // 6 for a cube
  bool cube = false;       // six layers seen as a cube map (+X, -X, +Y, -Y, +Z, -Z)
};

class Texture {
 public:
  Texture() = default;

  void Reset() { name_.Reset(); }
  explicit operator bool() const { return static_cast<bool>(name_); }
  uint32_t Name() const { return name_.Name(); }
  const TextureDesc& Desc() const { return desc_; }

 private:
  friend Texture CreateTexture(const TextureDesc&, Status*);
  friend class View;
  friend bool WritePixels(const Texture&, uint32_t, uint32_t, uint32_t, uint32_t,
                          std::span<const std::byte>);
  friend bool WriteLevel(const Texture&, uint32_t, uint32_t, std::span<const std::byte>);
  friend bool ClearTexture(const Texture&, const float*);
  Object<TextureTag> name_;
  TextureDesc desc_;
  uint32_t storageFormat_ = 0;
};

Texture CreateTexture(const TextureDesc& desc, Status* status = nullptr);

enum class ViewKind { kShaderResource, kRenderTarget, kDepthStencil, kUnorderedAccess };

class View {
 public:
  View() = default;

  // A view of `texture` with `format`, which must suit the storage (depth storage is viewed
  // with its depth format or its readable single-channel format). An empty view and the
  // status on failure.
  static View Create(const Texture& texture, ViewKind kind, Format format,
                     Status* status = nullptr);
  // A view of `levelCount` mip levels from `firstLevel` and `layerCount` layers from
  // `firstLayer`: a single layer is seen as a plain 2D texture (one face of a cube, which can
  // then be drawn into), all six layers of a cube as a cube. The view's level 0 is
  // `firstLevel`, and its size that level's. Colour storage only.
  static View CreateRange(const Texture& texture, ViewKind kind, Format format, uint32_t firstLevel,
                          uint32_t levelCount, uint32_t firstLayer, uint32_t layerCount,
                          Status* status = nullptr);

  void Reset() { name_.Reset(); }
  explicit operator bool() const { return static_cast<bool>(name_); }
  uint32_t Name() const { return name_.Name(); }
  ViewKind Kind() const { return kind_; }
  Format GetFormat() const { return format_; }
  uint32_t Width() const { return width_; }
  uint32_t Height() const { return height_; }

 private:
  Object<ViewTag> name_;
  ViewKind kind_ = ViewKind::kShaderResource;
  Format format_ = Format::kUnknown;
  uint32_t width_ = 0;
  uint32_t height_ = 0;
};

// Reads a rectangle of the view's texture (of its layer `layer`: a cube face or an array
// layer), rows from the top, tightly packed, in the layout `ReadBytesPerTexel` gives; a
// block-compressed picture is read whole, decompressed to 8-bit RGBA. False when `out` is too
// small or the rectangle is outside (or, compressed, not the whole of layer 0).
bool ReadPixels(const View& view, uint32_t x, uint32_t y, uint32_t width, uint32_t height,
                std::span<std::byte> out, uint32_t layer = 0);
// Replaces a rectangle of a colour texture with tightly packed texels of its format.
bool WritePixels(const Texture& texture, uint32_t x, uint32_t y, uint32_t width, uint32_t height,
                 std::span<const std::byte> data);
// Copies level 0 of `source` into level 0 of `dest`, texel for texel, over the smaller of
// the two sizes; the formats must have texels of the same size. False when they do not.
bool CopyTexture(const Texture& dest, const Texture& source);
// `CopyTexture` with the texels moved by (`dx`, `dy`): the texel at (x, y) of `source` lands
// at (x + dx, y + dy) of `dest`; what falls outside either is left out, and texels of `dest`
// nothing lands on keep what they held. `dest` and `source` must differ.
bool CopyTextureMoved(const Texture& dest, const Texture& source, int dx, int dy);
// Copies every mip level of every layer of `source` into `dest`, which must have the same
// size, level count, layer count and texel size. False when they differ. `levels` below the
// level count copies only that many levels from level 0.
bool CopyTextureLevels(const Texture& dest, const Texture& source,
                       uint32_t levels = UINT32_MAX);
// Fills mip levels 1 and up of every layer from level 0 (box filtered by the driver).
void GenerateMips(const Texture& texture);
// Replaces one whole mip level of one layer (a cube face) with `data`, exactly
// `LevelByteSize` bytes of the level's size. False for a level, layer or size that does not
// fit the texture, or for depth storage.
bool WriteLevel(const Texture& texture, uint32_t level, uint32_t layer,
                std::span<const std::byte> data);

// Clears level 0 of every layer of a colour texture to `rgba` (converted to its format).
// False for depth storage or block-compressed formats.
bool ClearTexture(const Texture& texture, const float rgba[4]);

// ---- Unordered access: programs that load and store texels of a texture directly. The view
// must be of kind kUnorderedAccess and of a format a program can declare for images
// (RGBA8, RGBA16F, RGBA32F, R32F). Stores become visible to later reads only after
// `ImageStoreBarrier`.
enum class ImageAccess { kRead, kWrite, kReadWrite };
// Binds level 0 of the view's texture, all its layers, to image unit `unit`; none unbinds.
// False (nothing bound) for a view that is not an unordered-access view.
bool BindImage(uint32_t unit, const View* view, ImageAccess access);
// Makes every image store issued so far visible to the texture reads, image loads and
// framebuffer writes that follow.
void ImageStoreBarrier();
// Binds a framebuffer without attachments of `width` x `height` texels: draws then run their
// fragment programs over that area, which write only through images.
Status SetEmptyRenderTarget(uint32_t width, uint32_t height);

// ---- Drawing state.
enum class Filter { kPoint, kLinear, kAnisotropic, kComparisonLinear };
enum class Address { kWrap, kClamp, kBorder };
enum class Compare {
  kNever,
  kLess,
  kLessEqual,
  kEqual,
  kGreater,
  kGreaterEqual,
  kAlways,
  kNotEqual,
};

struct SamplerDesc {
  Filter filter = Filter::kLinear;
  Address addressU = Address::kWrap;
  Address addressV = Address::kWrap;
  Address addressW = Address::kWrap;
  float lodBias = 0.0f;
  float maxAnisotropy = 1.0f;
  Compare compare = Compare::kNever;  // used with kComparisonLinear
  float border[4] = {0, 0, 0, 0};
  float minLod = 0.0f;
  float maxLod = 3.402823466e+38f;
};
Sampler CreateSampler(const SamplerDesc& desc);

enum class CullMode { kNone, kFront, kBack };
enum class FillMode { kSolid, kWireframe };
struct RasterState {
  FillMode fill = FillMode::kSolid;
  CullMode cull = CullMode::kBack;
  bool scissor = false;
  float slopeScaledBias = 0.0f;
  bool depthClip = true;
  bool antialiasedLines = true;
  friend bool operator==(const RasterState&, const RasterState&) = default;
};
void SetRasterState(const RasterState& state);

struct DepthState {
  bool test = true;
  bool write = true;
  Compare compare = Compare::kLessEqual;
};
void SetDepthState(const DepthState& state);

// ---- Render targets. Up to eight colour views and one depth view drawn into together; the
// framebuffer object behind each combination is made once and kept until a view goes. No
// views at all unbinds every target.
Status SetRenderTargets(std::span<const View* const> colours, const View* depth);
// Checks whether the views could be drawn into together, without binding them.
Status CheckRenderTargets(std::span<const View* const> colours, const View* depth);
// Clears cover the whole view whatever the scissor and the write masks say, as Direct3D's do
// (only a frame clip limits them, see `ClipFrame`); the scissor and masks stay in force for the
// draws that follow.
void ClearRenderTarget(const View& view, const float rgba[4]);
void ClearDepthStencil(const View& view, float depth, uint8_t stencil);
// The stencil part of a depth-stencil view alone; its depth stays.
void ClearStencil(const View& view, uint8_t stencil);
// Pixel rectangle from the top-left; depth range as Direct3D's viewport has it.
void SetViewport(float x, float y, float width, float height, float minDepth, float maxDepth);
void SetScissor(int left, int top, int right, int bottom);
// While a limit is set, every draw touches only that pixel rectangle of its target (left, top,
// right, bottom), whatever the raster state's scissor says; clears still cover the whole view.
// `std::nullopt` lifts it and the raster state's own scissor rules again. For passes whose
// result is read in one part of the picture only.
void LimitDraws(const std::optional<std::array<int, 4>>& rect);
// While a frame clip is set, draws into targets of `width` x `height`, clears of them and
// copies into them touch only that pixel rectangle (left, top, right, bottom), within any
// scissor or draw limit; targets of other sizes are untouched by it. For a frame drawn again
// only where it changed. `std::nullopt` lifts it.
void ClipFrame(const std::optional<std::array<int, 4>>& rect, uint32_t width, uint32_t height);

// ---- Programs.
// Compiles and links a vertex and a fragment stage (GLSL 4.50). On failure the program is
// empty and `log` holds the driver's messages.
Program CreateProgram(std::string_view vertexSource, std::string_view fragmentSource,
                      std::string* log);
void UseProgram(const Program& program);

// Reflection of a linked program's uniform block: its size and each member's byte offset.
struct BlockMember {
  std::string name;
  int offset = -1;
  int arrayStride = 0;
  int matrixStride = 0;
};
struct BlockLayout {
  int size = -1;  // -1 when the program has no such block
  std::vector<BlockMember> members;
};
BlockLayout QueryBlockLayout(const Program& program, std::string_view blockName);

void BindUniformBuffer(uint32_t slot, const Buffer& buffer, size_t offset, size_t size);
void BindTexture(uint32_t unit, const View* view);
void BindSampler(uint32_t unit, const Sampler* sampler);

// ---- Vertex input and drawing.
// kUnsignedByteInteger reaches the program as unsigned integers (uvec).
enum class AttribType { kFloat, kUnsignedByteNormalized, kByteNormalized, kUnsignedByteInteger };
struct VertexAttrib {
  uint32_t location = 0;
  uint32_t binding = 0;  // vertex-buffer slot
  int components = 4;
  AttribType type = AttribType::kFloat;
  uint32_t offset = 0;
};
VertexLayout CreateVertexLayout(std::span<const VertexAttrib> attributes);
void BindVertexLayout(const VertexLayout& layout);
void BindVertexBuffer(const VertexLayout& layout, uint32_t slot, const Buffer& buffer,
                      size_t offset, uint32_t stride);
// Indices are 32-bit.
void BindIndexBuffer(const VertexLayout& layout, const Buffer& buffer);

enum class Topology { kTriangleList, kTriangleStrip, kLineList, kLineStrip, kPointList };
void Draw(Topology topology, uint32_t vertexCount, uint32_t firstVertex);
void DrawIndexed(Topology topology, uint32_t indexCount, uint32_t firstIndex, int32_t baseVertex);

}  // namespace caldrix::platform::gpu
