/*
 * Offers a Direct3D-like drawing interface on top of one OpenGL 4.5 core context: buffers,
 * textures and views, fences, render targets, drawing state, programs and draws. Initialize must
 * succeed first, since it sets the clip, winding and pixel packing conventions the rest relies on.
 * Process-wide state behind S() caches framebuffers by the views they join and mirrors the scissor
 * and write masks, so that clears can lift these and put them back. GL errors reach the error
 * handler through the debug output, except inside a HandledScope, where the call returns them as
 * its own Status. Calls that may change a resource advance a write serial, by which a caller can
 * tell that nothing was written in between.
 */
#include "platform/gpu.h"

#include <GL/glcorearb.h>

#include "platform/glenums.h"
#include "platform/gpupipeline.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <unordered_map>

// Block-compressed formats that the core header leaves to the S3TC extensions, which every
// driver of this layer offers.
#ifndef GL_COMPRESSED_RGBA_S3TC_DXT1_EXT
#define GL_COMPRESSED_RGBA_S3TC_DXT1_EXT 0x83F1
#define GL_COMPRESSED_RGBA_S3TC_DXT5_EXT 0x83F3
#endif
#ifndef GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT1_EXT
#define GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT1_EXT 0x8C4D
#define GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT5_EXT 0x8C4F
#endif

namespace caldrix::platform::gpu {

using detail::GlCompare;
using detail::GlTopology;

namespace {

// How one Format is stored and transferred. A format with both storages, such as kR32Typeless, can
// become a colour or a depth texture. The block-compressed ones have no transfer format and 0
// bytes, because a single texel of them has no size of its own; LevelByteSize counts their blocks
// instead. All zeros, as for kUnknown, makes CreateTexture and the view makers refuse the format.
struct FormatInfo {
  GLenum colourStorage;  // internal format as colour storage (0: none)
  GLenum depthStorage;   // internal format as depth storage (0: none)
  GLenum pixelFormat;    // transfer format for reads and writes of the colour form
  GLenum pixelType;
  uint32_t bytes;  // bytes per texel of a read
};

FormatInfo Info(Format format) {
  switch (format) {
    case Format::kR8G8B8A8Unorm:
      return {GL_RGBA8, 0, GL_RGBA, GL_UNSIGNED_BYTE, 4};
    case Format::kR8G8B8A8UnormSrgb:
      return {GL_SRGB8_ALPHA8, 0, GL_RGBA, GL_UNSIGNED_BYTE, 4};
    case Format::kR10G10B10A2Unorm:
      // The _REV packing puts red in the lowest ten bits and alpha in the top two.
      return {GL_RGB10_A2, 0, GL_RGBA, GL_UNSIGNED_INT_2_10_10_10_REV, 4};
    case Format::kR16G16B16A16Float:
      return {GL_RGBA16F, 0, GL_RGBA, GL_HALF_FLOAT, 8};
    case Format::kR32G32B32A32Float:
      return {GL_RGBA32F, 0, GL_RGBA, GL_FLOAT, 16};
    case Format::kR32Float:
      // The depth form lets a view of this format read a 32-bit float depth texture, since
      // View::Create matches depth storage by this field. kR16Unorm does the same for 16-bit
      // depth.
      return {GL_R32F, GL_DEPTH_COMPONENT32F, GL_RED, GL_FLOAT, 4};
    case Format::kR16Unorm:
      return {GL_R16, GL_DEPTH_COMPONENT16, GL_RED, GL_UNSIGNED_SHORT, 2};
    case Format::kR8Unorm:
      return {GL_R8, 0, GL_RED, GL_UNSIGNED_BYTE, 1};
    case Format::kR8G8Unorm:
      return {GL_RG8, 0, GL_RG, GL_UNSIGNED_BYTE, 2};
    case Format::kR32Typeless:
      return {GL_R32F, GL_DEPTH_COMPONENT32F, GL_RED, GL_FLOAT, 4};
    case Format::kR16Typeless:
      return {GL_R16, GL_DEPTH_COMPONENT16, GL_RED, GL_UNSIGNED_SHORT, 2};
    case Format::kR24G8Typeless:
    case Format::kR24UnormX8Typeless:
    case Format::kD24UnormS8Uint:
      // The three formats share one storage, so a texture made with the typeless one can be drawn
      // into through kD24UnormS8Uint and read through kR24UnormX8Typeless. Reads deliver depth as
      // a float, without the stencil.
      return {0, GL_DEPTH24_STENCIL8, GL_DEPTH_COMPONENT, GL_FLOAT, 4};
    case Format::kD32Float:
      return {0, GL_DEPTH_COMPONENT32F, GL_DEPTH_COMPONENT, GL_FLOAT, 4};
    case Format::kD16Unorm:
      return {0, GL_DEPTH_COMPONENT16, GL_DEPTH_COMPONENT, GL_FLOAT, 4};
    case Format::kR11G11B10Float:
      return {GL_R11F_G11F_B10F, 0, GL_RGB, GL_UNSIGNED_INT_10F_11F_11F_REV, 4};
    case Format::kBC1Unorm:
      return {GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, 0, 0, 0, 0};
    case Format::kBC1UnormSrgb:
      return {GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT1_EXT, 0, 0, 0, 0};
    case Format::kBC3Unorm:
      return {GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0, 0, 0, 0};
    case Format::kBC3UnormSrgb:
      return {GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT5_EXT, 0, 0, 0, 0};
    case Format::kBC5Unorm:
      return {GL_COMPRESSED_RG_RGTC2, 0, 0, 0, 0};
    case Format::kUnknown:
      break;
  }
  return {0, 0, 0, 0, 0};
}

bool IsDepthStorage(GLenum internalFormat) {
  return internalFormat == GL_DEPTH_COMPONENT32F || internalFormat == GL_DEPTH_COMPONENT16 ||
         internalFormat == GL_DEPTH24_STENCIL8;
}

// Process-wide state of the one context this layer drives (UI thread only).
struct State {
  ErrorHandler handler;
  int handledDepth = 0;  // >0 while a call reports its own result
  // Keyed by view names: colour targets 0 to 7, then the depth view, with 0 for an empty place. An
  // entry goes when a view it names is reset.
  std::map<std::array<GLuint, 9>, GLuint> framebuffers;
  // The address at which each kDynamic buffer stays mapped, from its creation to its Reset.
  // WriteBuffer takes a missing entry to mean that the buffer is not dynamic.
  std::unordered_map<GLuint, void*> mappedBuffers;
  // Programs made at their first use: the maker while it has not run, and the program each
  // stands for once it has (0 when the maker failed).
  std::unordered_map<GLuint, std::function<Program()>> programMakers;
  std::unordered_map<GLuint, Program> madePrograms;
  // Bound while no vertex layout is: a core profile refuses to draw without a vertex array.
  GLuint emptyVertexArray = 0;
  // Framebuffers without attachments, by their default width and height.
  std::map<std::pair<uint32_t, uint32_t>, GLuint> emptyFramebuffers;
  // Masks in force for drawing; clears lift them (see ClearScope).
  bool scissorOn = false;
  // The raster state's own scissor and the last scissor rectangle, under a draw limit.
  bool rasterScissor = false;
  // Left, top, right and bottom in pixels, right and bottom exclusive; drawLimit and frameClip use
  // the same order.
  std::array<int, 4> scissorRect{0, 0, 0, 0};
  std::optional<std::array<int, 4>> drawLimit;
  // The frame clip, the size of the targets it applies to and the size of those bound now.
  std::optional<std::array<int, 4>> frameClip;
  uint32_t clipWidth = 0;
  uint32_t clipHeight = 0;
  uint32_t boundWidth = 0;
  uint32_t boundHeight = 0;
  bool depthWriteOn = true;
  uint8_t stencilWriteMask = 0xFF;
  uint8_t colourWriteMask0 = 0xF;  // ColourWrite bits of target 0, the one a clear writes
  bool reportedSinceCheck = false;
  ResetKind lastReset = ResetKind::kNone;
};

// Never destroyed: programs still alive at exit must not reach a state that is gone.
State& S() {
  static State* state = new State;
  return *state;
}

// The default takes GL_INVALID_OPERATION and GL_INVALID_FRAMEBUFFER_OPERATION, among others.
Status FromGlError(GLenum error) {
  switch (error) {
    case GL_NO_ERROR:
      return Status::kOk;
    case GL_OUT_OF_MEMORY:
      return Status::kOutOfMemory;
    case GL_INVALID_VALUE:
    case GL_INVALID_ENUM:
      return Status::kInvalidValue;
    case GL_CONTEXT_LOST:
      return Status::kContextLost;
    default:
      return Status::kInvalidOperation;
  }
}

// Inside this scope errors are the caller's result, not a report to the error handler.
class HandledScope {
 public:
  // Empties GL's error queue first, so that Result cannot blame this call for an older error. The
  // depth is a count because scopes may nest.
  HandledScope() {
    while (glGetError() != GL_NO_ERROR) {
    }
    ++S().handledDepth;
  }
  ~HandledScope() { --S().handledDepth; }
  // Returns the first error since the scope began or since the last call, and empties the queue so
  // that none is left for CheckContext to find.
  Status Result() {
    Status result = Status::kOk;
    for (GLenum error; (error = glGetError()) != GL_NO_ERROR;)
      if (result == Status::kOk) result = FromGlError(error);
    return result;
  }
};

void ApplyColourWriteMask(uint32_t target, uint8_t mask) {
  glColorMaski(target, (mask & kWriteRed) != 0, (mask & kWriteGreen) != 0, (mask & kWriteBlue) != 0,
               (mask & kWriteAlpha) != 0);
}

// Targets are matched by size alone. With a clip set for 1920 x 1080, every target of that size is
// clipped, while one of 512 x 512 is drawn whole.
bool ClipAppliesTo(uint32_t width, uint32_t height) {
  const State& s = S();
  return s.frameClip && width == s.clipWidth && height == s.clipHeight;
}

// Turns edges into the origin and size GL wants. Edges that cross, as after an empty intersection,
// give size 0, which draws nothing; a negative size would be a GL error and leave the old
// rectangle in force.
void ApplyScissorRect(const std::array<int, 4>& rect) {
  glScissor(rect[0], rect[1], std::max(0, rect[2] - rect[0]), std::max(0, rect[3] - rect[1]));
}

void EnableScissor(bool on) {
  if (on) {
    glEnable(GL_SCISSOR_TEST);
  } else {
    glDisable(GL_SCISSOR_TEST);
  }
}

// The scissor the next draw obeys: the draw limit, else the raster state's own, each within
// the frame clip where it applies to the bound targets.
void ApplyDrawScissor() {
  State& s = S();
  std::array<int, 4> rect = s.drawLimit ? *s.drawLimit : s.scissorRect;
  bool on = s.drawLimit.has_value() || s.rasterScissor;
  if (ClipAppliesTo(s.boundWidth, s.boundHeight)) {
    const std::array<int, 4>& clip = *s.frameClip;
    // For example, a scissor of {10, 10, 50, 50} within a clip of {60, 0, 100, 100} becomes {60,
    // 10, 50, 50}, which ApplyScissorRect turns into a width of 0. Without a scissor of its own,
    // the draw gets the clip itself, and the test has to be switched on for it.
    rect = on ? std::array<int, 4>{std::max(rect[0], clip[0]), std::max(rect[1], clip[1]),
                                   std::min(rect[2], clip[2]), std::min(rect[3], clip[3])}
              : clip;
    on = true;
  }
  ApplyScissorRect(rect);
  EnableScissor(on);
  s.scissorOn = on;
}

// The targets just bound are `width` x `height`: the frame clip applies to them or not.
void NoteBoundSize(uint32_t width, uint32_t height) {
  State& s = S();
  s.boundWidth = width;
  s.boundHeight = height;
  // Without a frame clip the scissor does not depend on the size of the targets, so there is
  // nothing to send.
  if (s.frameClip) ApplyDrawScissor();
}

// Direct3D's clears ignore the scissor and every write mask; GL's obey them. Lifts them for
// one clear of a view of `width` x `height` (the frame clip alone stays) and puts back what
// the drawing state set, so the next draw still obeys them.
class ClearScope {
 public:
  // A clear of a view whose size does not match the clip runs with the scissor test off. The masks
  // of colour target 0 suffice, because the clears here write draw buffer 0.
  ClearScope(uint32_t width, uint32_t height) {
    const bool clipped = ClipAppliesTo(width, height);
    if (clipped) ApplyScissorRect(*S().frameClip);
    EnableScissor(clipped);
    ApplyMasks(true, 0xFF, kWriteAll);
  }
  ~ClearScope() {
    const State& s = S();
    // Under a frame clip the constructor may have replaced the rectangle as well, so the whole
    // scissor is worked out again. Otherwise only the switch was touched, and the rectangle still
    // stands.
    if (s.frameClip) {
      ApplyDrawScissor();
    } else {
      EnableScissor(s.scissorOn);
    }
    ApplyMasks(s.depthWriteOn, s.stencilWriteMask, s.colourWriteMask0);
  }
  ClearScope(const ClearScope&) = delete;
  ClearScope& operator=(const ClearScope&) = delete;

 private:
  static void ApplyMasks(bool depthWrite, uint8_t stencilMask, uint8_t colourMask) {
    glDepthMask(depthWrite ? GL_TRUE : GL_FALSE);
    glStencilMask(stencilMask);
    ApplyColourWriteMask(0, colourMask);
  }
};

// Passes an error to the handler unless a HandledScope is open. The flag is set only past that
// test and even when no handler is installed; CheckContext reads it to avoid giving the same error
// twice.
void Report(Status status, std::string_view message) {
  if (S().handledDepth > 0) return;
  S().reportedSinceCheck = true;
  if (S().handler) S().handler(status, message);
}

void APIENTRY DebugCallback(GLenum, GLenum type, GLuint, GLenum, GLsizei length,
                            const GLchar* message, const void*) {
  // Performance hints, deprecation notes and other messages that are not errors stop here.
  if (type != GL_DEBUG_TYPE_ERROR) return;
  // A negative length means that the message ends with a zero.
  const std::string_view text =
      length >= 0 ? std::string_view(message, static_cast<size_t>(length)) : message;
  // The callback gets no GL error code that it could map, so running out of memory is recognised
  // by the message text and everything else counts as an invalid operation.
  Status status = Status::kInvalidOperation;
  if (text.find("out of memory") != std::string_view::npos ||
      text.find("OUT_OF_MEMORY") != std::string_view::npos)
    status = Status::kOutOfMemory;
  Report(status, text);
}

GLenum GlAddress(Address address) {
  switch (address) {
    case Address::kWrap:
      return GL_REPEAT;
    case Address::kClamp:
      return GL_CLAMP_TO_EDGE;
    case Address::kBorder:
      return GL_CLAMP_TO_BORDER;
  }
  return GL_REPEAT;
}

// Deletes each cached framebuffer that has this view attached. It has to run before the view's
// name is released: GL may hand the same name to a new view, and the cache would then return a
// framebuffer built for the old one.
void ForgetFramebuffersOf(GLuint viewName) {
  auto& framebuffers = S().framebuffers;
  for (auto it = framebuffers.begin(); it != framebuffers.end();) {
    if (std::find(it->first.begin(), it->first.end(), viewName) != it->first.end()) {
      glDeleteFramebuffers(1, &it->second);
      it = framebuffers.erase(it);
    } else {
      ++it;
    }
  }
}

// Asks GL for the view's real internal format, because a View carries only its Format, and
// kR32Float, for one, may stand over colour or depth storage.
GLenum StorageOf(GLuint textureName) {
  GLint internalFormat = 0;
  glGetTextureLevelParameteriv(textureName, 0, GL_TEXTURE_INTERNAL_FORMAT, &internalFormat);
  return static_cast<GLenum>(internalFormat);
}

// The framebuffer object for exactly these attachments, made on first use.
GLuint FramebufferFor(std::span<const View* const> colours, const View* depth, Status* status) {
  std::array<GLuint, 9> key{};
  const size_t count = std::min<size_t>(colours.size(), 8);
  // A null view and one without a name both leave 0. Trailing nulls therefore give the same key as
  // a shorter list, which is sound because GL sets the draw buffers past `count` to none.
  for (size_t i = 0; i < count; ++i) key[i] = colours[i] ? colours[i]->Name() : 0;
  key[8] = depth ? depth->Name() : 0;
  auto found = S().framebuffers.find(key);
  if (found != S().framebuffers.end()) {
    *status = Status::kOk;
    return found->second;
  }
  GLuint framebuffer = 0;
  glCreateFramebuffers(1, &framebuffer);
  GLenum drawBuffers[8];
  for (size_t i = 0; i < count; ++i) {
    // Place i writes attachment i even when earlier places are empty, so the fragment outputs keep
    // their numbers.
    drawBuffers[i] = key[i] ? GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(i) : GL_NONE;
    if (key[i]) glNamedFramebufferTexture(framebuffer, drawBuffers[i], key[i], 0);
  }
  if (count > 0) {
    glNamedFramebufferDrawBuffers(framebuffer, static_cast<GLsizei>(count), drawBuffers);
  } else {
    glNamedFramebufferDrawBuffer(framebuffer, GL_NONE);
  }
  glNamedFramebufferReadBuffer(framebuffer, count > 0 && key[0] ? GL_COLOR_ATTACHMENT0 : GL_NONE);
  if (key[8]) {
    // Only the format with stencil bits uses the combined attachment; the others have no stencil
    // to attach.
    const GLenum attachment = depth->GetFormat() == Format::kD24UnormS8Uint
                                  ? GL_DEPTH_STENCIL_ATTACHMENT
                                  : GL_DEPTH_ATTACHMENT;
    glNamedFramebufferTexture(framebuffer, attachment, key[8], 0);
  }
  // A failed combination is not cached, so asking for it again builds and checks it once more.
  if (glCheckNamedFramebufferStatus(framebuffer, GL_DRAW_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    glDeleteFramebuffers(1, &framebuffer);
    *status = Status::kIncomplete;
    return 0;
  }
  S().framebuffers.emplace(key, framebuffer);
  *status = Status::kOk;
  return framebuffer;
}

// A core profile lists its extensions one by one; the single long string of older contexts is not
// available there.
bool HasExtension(const char* name) {
  GLint count = 0;
  glGetIntegerv(GL_NUM_EXTENSIONS, &count);
  for (GLint i = 0; i < count; ++i) {
    const char* extension =
        reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
    if (extension && std::strcmp(extension, name) == 0) return true;
  }
  return false;
}

// glGetString returns null when no context is current, which must not reach std::string.
std::string GlString(GLenum name) {
  const char* text = reinterpret_cast<const char*>(glGetString(name));
  return text ? text : "";
}

}  // namespace

const char* StatusName(Status status) {
  switch (status) {
    case Status::kOk:
      return "ok";
    case Status::kInvalidValue:
      return "invalid value";
    case Status::kInvalidOperation:
      return "invalid call";
    case Status::kOutOfMemory:
      return "out of memory";
    case Status::kIncomplete:
      return "incomplete render targets";
    case Status::kContextLost:
      return "context lost";
    case Status::kCompileFailed:
      return "compile failed";
    case Status::kUnsupported:
      return "unsupported";
    case Status::kNoContext:
      return "no context";
  }
  return "unknown";
}

void SetErrorHandler(ErrorHandler handler) { S().handler = std::move(handler); }

uint32_t ReadBytesPerTexel(Format format) { return Info(format).bytes; }

bool IsBlockCompressed(Format format) {
  return format == Format::kBC1Unorm || format == Format::kBC1UnormSrgb ||
         format == Format::kBC3Unorm || format == Format::kBC3UnormSrgb ||
         format == Format::kBC5Unorm;
}

// Bytes of one tightly packed level. Compressed sizes round up to whole 4 x 4 blocks: 10 x 6
// texels make 3 * 2 = 6 blocks, so 48 bytes in BC1 and 96 in BC3 or BC5. A 1 x 1 level still takes
// a whole block.
size_t LevelByteSize(Format format, uint32_t width, uint32_t height) {
  if (IsBlockCompressed(format)) {
    const size_t blocks = static_cast<size_t>((width + 3) / 4) * ((height + 3) / 4);
    const bool eightByteBlocks = format == Format::kBC1Unorm || format == Format::kBC1UnormSrgb;
    return blocks * (eightByteBlocks ? 8 : 16);
  }
  return static_cast<size_t>(width) * height * Info(format).bytes;
}

bool IsDepthFormat(Format format) {
  return format == Format::kD24UnormS8Uint || format == Format::kD32Float ||
         format == Format::kD16Unorm;
}

// ---- Context.

bool Initialize(std::string* error) {
  std::string ignored;
  if (!error) error = &ignored;
  // Without a current context glGetString returns null, and no other GL call here would mean
  // anything.
  if (!glGetString(GL_VERSION)) {
    *error = "No OpenGL context is current";
    return false;
  }
  const DeviceInfo info = QueryDeviceInfo();
  // Major and minor are joined into one number: 4.5 gives 45 and passes, 4.3 gives 43 and is
  // refused.
  if (info.major * 10 + info.minor < 45 || !info.coreProfile) {
    *error = "OpenGL 4.5 core profile is required; the driver offers " + info.version;
    return false;
  }
  glEnable(GL_DEBUG_OUTPUT);
  // Makes the driver call DebugCallback on the calling thread, inside the failing call.
  // HandledScope depends on this: a message that came later could arrive after the scope had
  // closed.
  glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
  glDebugMessageCallback(DebugCallback, nullptr);

  // Direct3D's conventions once for all: depth 0..1 and window row 0 at the top. Clip
  // control's upper-left origin also negates the rasterizer's area term, so facing is judged
  // as seen on screen and Direct3D's clockwise front faces stay clockwise.
  glClipControl(GL_UPPER_LEFT, GL_ZERO_TO_ONE);
  glFrontFace(GL_CW);
  // GL encodes on writing only for attachments of an sRGB format, so the format of the view
  // decides: a kR8G8B8A8Unorm view stores its values unencoded even with this on.
  glEnable(GL_FRAMEBUFFER_SRGB);
  glEnable(GL_TEXTURE_CUBE_MAP_SEAMLESS);
  // Rows are packed without padding, as LevelByteSize and the size checks assume. With GL's
  // default of 4, a row of three kR8Unorm texels would take 4 bytes instead of 3.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (!S().emptyVertexArray) glCreateVertexArrays(1, &S().emptyVertexArray);
  glBindVertexArray(S().emptyVertexArray);
  // From here to the end, GL and the copies kept in S() are brought to the same values, so that
  // the first ClearScope restores what is really in force.
  SetRasterState(RasterState{});
  SetDepthState(DepthState{});
  detail::SetStencilWriteMask(0xFF);
  for (uint32_t target = 0; target < 8; ++target) detail::SetColourWriteMask(target, kWriteAll);
  return true;
}

DeviceInfo QueryDeviceInfo() {
  DeviceInfo info;
  info.vendor = GlString(GL_VENDOR);
  info.renderer = GlString(GL_RENDERER);
  info.version = GlString(GL_VERSION);
  glGetIntegerv(GL_MAJOR_VERSION, &info.major);
  glGetIntegerv(GL_MINOR_VERSION, &info.minor);
  GLint profile = 0;
  glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &profile);
  info.coreProfile = (profile & GL_CONTEXT_CORE_PROFILE_BIT) != 0;
  // Mesa's processor-based rasterizers give these names in the renderer string.
  for (const char* name : {"llvmpipe", "softpipe", "swrast"})
    if (info.renderer.find(name) != std::string::npos) info.software = true;
  if (HasExtension("GL_NVX_gpu_memory_info")) {
    GLint kilobytes = 0;
    glGetIntegerv(0x9047, &kilobytes);  // GPU_MEMORY_INFO_DEDICATED_VIDMEM_NVX
    // Widened before multiplying: 8 GB is 8388608 kilobytes, and times 1024 that no longer fits 32
    // bits.
    info.dedicatedVideoMemory = static_cast<int64_t>(kilobytes) * 1024;
  }
  return info;
}

// Looks for a device reset first, since other errors mean little after one, and records its kind
// for LastReset. Otherwise it empties the error queue and returns the first error, unless
// something was reported since the last check.
Status CheckContext() {
  if (!glGetString(GL_VERSION)) return Status::kNoContext;
  switch (glGetGraphicsResetStatus()) {
    case GL_NO_ERROR:
      break;
    case GL_GUILTY_CONTEXT_RESET:
      S().lastReset = ResetKind::kGuilty;
      return Status::kContextLost;
    case GL_INNOCENT_CONTEXT_RESET:
      S().lastReset = ResetKind::kInnocent;
      return Status::kContextLost;
    default:
      S().lastReset = ResetKind::kUnknown;
      return Status::kContextLost;
  }
  Status result = Status::kOk;
  for (GLenum error; (error = glGetError()) != GL_NO_ERROR;)
    if (result == Status::kOk) result = FromGlError(error);
  // Errors the debug output already handed to the error handler are not news.
  if (S().reportedSinceCheck) result = Status::kOk;
  S().reportedSinceCheck = false;
  return result;
}

ResetKind LastReset() { return S().lastReset; }
// False when no context is current, since nothing can be asked then. Unlike CheckContext it
// neither records the kind of reset nor touches the error queue.
bool ContextLost() { return glGetString(GL_VERSION) && glGetGraphicsResetStatus() != GL_NO_ERROR; }

uint32_t MaxTextureSize() {
  GLint maxSize = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
  return maxSize > 0 ? static_cast<uint32_t>(maxSize) : 0;
}

void Flush() { glFlush(); }
void Finish() { glFinish(); }

// Deletes what this layer made for itself; objects the callers own are left to them. The context
// must still be current. The names are set back to zero or cleared, so a later Initialize makes a
// new vertex array.
void Shutdown() {
  for (auto& [key, framebuffer] : S().framebuffers) glDeleteFramebuffers(1, &framebuffer);
  S().framebuffers.clear();
  for (auto& [size, framebuffer] : S().emptyFramebuffers) glDeleteFramebuffers(1, &framebuffer);
  S().emptyFramebuffers.clear();
  if (S().emptyVertexArray) glDeleteVertexArrays(1, &S().emptyVertexArray);
  S().emptyVertexArray = 0;
  if (glGetString(GL_VERSION)) glDebugMessageCallback(nullptr, nullptr);
}

namespace {
// The counter lives in a function, as a static made at first use, so it is ready whatever runs
// first. The depth below works the same way.
uint64_t& WriteSerialValue() {
  static uint64_t serial = 0;
  return serial;
}
int& UncountedDepth() {
  static int depth = 0;
  return depth;
}
}  // namespace

uint64_t WriteSerial() { return WriteSerialValue(); }
// Writing calls run this before their own checks, so a refused write also advances the serial. A
// changed serial means that something may have been written, not that it was.
void NoteWrite() {
  if (UncountedDepth() == 0) ++WriteSerialValue();
}
// While one of these objects exists, writes leave the serial alone. They may nest; counting
// resumes when the last one goes.
UncountedWrites::UncountedWrites() { ++UncountedDepth(); }
UncountedWrites::~UncountedWrites() { --UncountedDepth(); }

// ---- Owned objects.

template <>
void Object<BufferTag>::Reset() {
  if (!name_) return;
  // Erasing the entry tells whether the buffer was mapped, and also keeps a reused name from being
  // taken for a dynamic buffer.
  if (S().mappedBuffers.erase(name_)) glUnmapNamedBuffer(name_);
  glDeleteBuffers(1, &name_);
  name_ = 0;
}
template <>
void Object<SamplerTag>::Reset() {
  if (name_) glDeleteSamplers(1, &name_);
  name_ = 0;
}
template <>
void Object<ProgramTag>::Reset() {
  // The name may stand for a program that is made later. A maker that has not run is dropped with
  // it, and a program already made is deleted along with its placeholder.
  if (name_) {
    S().programMakers.erase(name_);
    auto made = S().madePrograms.find(name_);
    if (made != S().madePrograms.end()) {
      // Deleted when `program` goes, after the table no longer holds it.
      const Program program = std::move(made->second);
      S().madePrograms.erase(made);
    }
    glDeleteProgram(name_);
  }
  name_ = 0;
}
template <>
void Object<VertexLayoutTag>::Reset() {
  if (name_) glDeleteVertexArrays(1, &name_);
  name_ = 0;
}

// ---- Buffers.

Buffer CreateBuffer(size_t size, BufferUsage usage, const void* data, Status* status) {
  NoteWrite();
  Status ignored;
  if (!status) status = &ignored;
  if (size == 0) {
    *status = Status::kInvalidValue;
    return Buffer();
  }
  HandledScope scope;
  GLuint name = 0;
  glCreateBuffers(1, &name);
  // With flags 0, for a usage that is neither kDefault nor kDynamic, the contents are fixed by
  // `data` at creation. kDefault accepts UpdateBuffer and kDynamic accepts WriteBuffer, each
  // through its flag here.
  GLbitfield flags = 0;
  if (usage == BufferUsage::kDefault) flags = GL_DYNAMIC_STORAGE_BIT;
  if (usage == BufferUsage::kDynamic)
    flags = GL_MAP_WRITE_BIT | GL_MAP_PERSISTENT_BIT | GL_MAP_COHERENT_BIT;
  glNamedBufferStorage(name, static_cast<GLsizeiptr>(size), data, flags);
  // A dynamic buffer stays mapped for its whole life. Persistent lets draws use it while it is
  // mapped, and coherent makes writes visible to later commands without a flush.
  void* mapped = nullptr;
  if (usage == BufferUsage::kDynamic)
    mapped = glMapNamedBufferRange(
        name, 0, static_cast<GLsizeiptr>(size),
        GL_MAP_WRITE_BIT | GL_MAP_PERSISTENT_BIT | GL_MAP_COHERENT_BIT | GL_MAP_UNSYNCHRONIZED_BIT);
  *status = scope.Result();
  if (*status == Status::kOk && usage == BufferUsage::kDynamic && !mapped)
    *status = Status::kOutOfMemory;
  if (*status != Status::kOk) {
    // Deleting also ends a mapping that did succeed; the table does not hold the buffer yet.
    glDeleteBuffers(1, &name);
    return Buffer();
  }
  if (mapped) S().mappedBuffers[name] = mapped;
  return Buffer(name);
}

// For kDefault buffers, the ones created with GL_DYNAMIC_STORAGE_BIT; on the others GL raises an
// error. GL keeps the order: draws issued earlier still see the old contents.
void UpdateBuffer(const Buffer& buffer, size_t offset, const void* data, size_t size) {
  NoteWrite();
  if (!buffer || size == 0) return;
  glNamedBufferSubData(buffer.Name(), static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(size),
                       data);
}

// Copies straight into the mapped memory. Nothing here waits for the device, so the caller must
// not overwrite bytes that draws already issued may still read; a Fence inserted after those draws
// tells when they are done.
void WriteBuffer(const Buffer& buffer, size_t offset, const void* data, size_t size) {
  NoteWrite();
  auto found = S().mappedBuffers.find(buffer.Name());
  if (found == S().mappedBuffers.end()) {
    Report(Status::kInvalidOperation, "write into a buffer that is not dynamic");
    return;
  }
  if (offset + size > BufferSize(buffer)) {
    Report(Status::kInvalidValue, "write past the end of a dynamic buffer");
    return;
  }
  std::memcpy(static_cast<std::byte*>(found->second) + offset, data, size);
}

// Asks GL each time, as a Buffer does not carry its size here. An empty buffer has size 0.
size_t BufferSize(const Buffer& buffer) {
  if (!buffer) return 0;
  GLint64 size = 0;
  glGetNamedBufferParameteri64v(buffer.Name(), GL_BUFFER_SIZE, &size);
  return static_cast<size_t>(size);
}

// Waits until the device has finished the earlier commands that write the buffer, so it can be
// slow in the middle of a frame.
bool ReadBuffer(const Buffer& buffer, size_t offset, std::span<std::byte> out) {
  if (!buffer || offset + out.size() > BufferSize(buffer)) return false;
  glGetNamedBufferSubData(buffer.Name(), static_cast<GLintptr>(offset),
                          static_cast<GLsizeiptr>(out.size()), out.data());
  return true;
}

// ---- Fences.

Fence::~Fence() {
  if (sync_) glDeleteSync(static_cast<GLsync>(sync_));
}
// The source is left empty, so the sync object is deleted once. An empty fence counts as passed.
Fence::Fence(Fence&& other) noexcept : sync_(other.sync_) { other.sync_ = nullptr; }
Fence& Fence::operator=(Fence&& other) noexcept {
  if (this != &other) {
    if (sync_) glDeleteSync(static_cast<GLsync>(sync_));
    sync_ = other.sync_;
    other.sync_ = nullptr;
  }
  return *this;
}

Fence Fence::Insert() {
  Fence fence;
  fence.sync_ = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  return fence;
}

// Asks without waiting and without flushing. Commands that were never flushed may not run, so a
// loop that polls this needs a Flush after Insert; Wait flushes by itself.
bool Fence::Passed() const {
  if (!sync_) return true;
  GLint value = GL_UNSIGNALED;
  glGetSynciv(static_cast<GLsync>(sync_), GL_SYNC_STATUS, 1, nullptr, &value);
  return value == GL_SIGNALED;
}

bool Fence::Wait(int timeoutMs) const {
  if (!sync_) return true;
  HandledScope handled;
  // A negative timeout becomes 0, which only asks; 5 ms becomes 5000000 ns. The factor is applied
  // after widening, so long waits do not overflow.
  const GLuint64 timeoutNs = static_cast<GLuint64>(std::max(timeoutMs, 0)) * 1000000u;
  const GLenum result =
      glClientWaitSync(static_cast<GLsync>(sync_), GL_SYNC_FLUSH_COMMANDS_BIT, timeoutNs);
  // A wait that failed is this call's answer, not a device error.
  handled.Result();
  return result == GL_ALREADY_SIGNALED || result == GL_CONDITION_SATISFIED;
}

// ---- Textures and views.

template <>
void Object<TextureTag>::Reset() {
  // Views of the texture stay usable: GL keeps the storage until the last texture or view that
  // shares it is deleted.
  if (name_) glDeleteTextures(1, &name_);
  name_ = 0;
}
template <>
void Object<ViewTag>::Reset() {
  if (!name_) return;
  // First the framebuffers, while the name still means this view; see ForgetFramebuffersOf.
  ForgetFramebuffersOf(name_);
  glDeleteTextures(1, &name_);
  name_ = 0;
}

namespace {

// A single layer is a plain 2D texture, not an array of one. View::Create and the copies use the
// same rule, so that the targets agree with the one the storage was made with.
GLenum TargetOf(const TextureDesc& desc) {
  if (desc.cube) return GL_TEXTURE_CUBE_MAP;
  return desc.arraySize > 1 ? GL_TEXTURE_2D_ARRAY : GL_TEXTURE_2D;
}

// Levels down to 1 x 1, following the longer side: 300 x 200 halves through 150, 75, 37, 18, 9, 4
// and 2 to 1, which makes 9.
uint32_t FullMipCount(uint32_t width, uint32_t height) {
  uint32_t levels = 1;
  for (uint32_t size = std::max(width, height); size > 1; size /= 2) ++levels;
  return levels;
}

}  // namespace

Texture CreateTexture(const TextureDesc& desc, Status* status) {
  NoteWrite();
  Status ignored;
  if (!status) status = &ignored;
  const FormatInfo info = Info(desc.format);
  // A depth binding demands the depth form of the format. Without it the colour form is preferred
  // and the depth form is the fallback, as for kR24G8Typeless, which has no colour form.
  const bool depth = (desc.bindings & kBindDepthStencil) != 0;
  const GLenum storage =
      depth ? info.depthStorage : (info.colourStorage ? info.colourStorage : info.depthStorage);
  // A cube is described as six layers of square pictures; anything else needs at least one layer.
  const bool layersFit =
      desc.cube ? desc.arraySize == 6 && desc.width == desc.height : desc.arraySize >= 1;
  if (!storage || desc.width == 0 || desc.height == 0 || (depth && !info.depthStorage) ||
      !layersFit || desc.mipLevels == 0 || desc.mipLevels > FullMipCount(desc.width, desc.height) ||
      (IsBlockCompressed(desc.format) && desc.zeroFill)) {
    *status = Status::kInvalidValue;
    return Texture();
  }
  GLint maxSize = 0;
  glGetIntegerv(desc.cube ? GL_MAX_CUBE_MAP_TEXTURE_SIZE : GL_MAX_TEXTURE_SIZE, &maxSize);
  GLint maxLayers = 0;
  glGetIntegerv(GL_MAX_ARRAY_TEXTURE_LAYERS, &maxLayers);
  if (desc.width > static_cast<uint32_t>(maxSize) || desc.height > static_cast<uint32_t>(maxSize) ||
      desc.arraySize > static_cast<uint32_t>(maxLayers)) {
    *status = Status::kInvalidValue;
    return Texture();
  }
  HandledScope scope;
  Texture texture;
  const GLenum target = TargetOf(desc);
  GLuint name = 0;
  glCreateTextures(target, 1, &name);
  // Owned from here on, so the early return below also deletes the name.
  texture.name_ = Object<TextureTag>(name);
  if (target == GL_TEXTURE_2D_ARRAY) {
    glTextureStorage3D(name, static_cast<GLsizei>(desc.mipLevels), storage,
                       static_cast<GLsizei>(desc.width), static_cast<GLsizei>(desc.height),
                       static_cast<GLsizei>(desc.arraySize));
  } else {
    glTextureStorage2D(name, static_cast<GLsizei>(desc.mipLevels), storage,
                       static_cast<GLsizei>(desc.width), static_cast<GLsizei>(desc.height));
  }
  if (desc.zeroFill) {
    for (GLint level = 0; level < static_cast<GLint>(desc.mipLevels); ++level) {
      if (IsDepthStorage(storage)) {
        const GLenum format =
            storage == GL_DEPTH24_STENCIL8 ? GL_DEPTH_STENCIL : GL_DEPTH_COMPONENT;
        const GLenum type = storage == GL_DEPTH24_STENCIL8 ? GL_UNSIGNED_INT_24_8 : GL_FLOAT;
        // Null data clears to zeros, in every layer of the level. Combined depth and stencil has
        // to be cleared with its own format and type, which differ from the ones Info gives for
        // reads.
        glClearTexImage(name, level, format, type, nullptr);
      } else {
        glClearTexImage(name, level, info.pixelFormat, info.pixelType, nullptr);
      }
    }
  }
  *status = scope.Result();
  if (*status != Status::kOk) return Texture();
  // The description is filled in only on success. `storage` is kept beside it because the format
  // alone does not tell whether the colour or the depth form was chosen.
  texture.desc_ = desc;
  texture.storageFormat_ = storage;
  return texture;
}

View View::Create(const Texture& texture, ViewKind kind, Format format, Status* status) {
  // A new view may take the address of one let go of: what it names changes as by a write.
  NoteWrite();
  Status ignored;
  if (!status) status = &ignored;
  View view;
  const FormatInfo info = Info(format);
  // Views of depth storage need the texture's exact internal format, since GL lets depth formats
  // be viewed only as themselves. A kR32Float view fits GL_DEPTH_COMPONENT32F, a kR16Unorm view
  // does not.
  const bool depthStorage = IsDepthStorage(texture.storageFormat_);
  // Depth storage is viewed only through formats of its own family; colour storage through
  // the colour form of the format.
  GLenum viewFormat = depthStorage ? info.depthStorage : info.colourStorage;
  // The second test ties kind and format together: a kDepthStencil view must have a depth format
  // over depth storage, and a depth format over depth storage allows no other kind. To read a
  // depth texture, use a format such as kR32Float instead.
  if (!texture || !viewFormat || (depthStorage && viewFormat != texture.storageFormat_) ||
      (kind == ViewKind::kDepthStencil) != (depthStorage && IsDepthFormat(format)) ||
      (kind == ViewKind::kRenderTarget && depthStorage)) {
    *status = Status::kInvalidValue;
    return view;
  }
  HandledScope scope;
  GLuint name = 0;
  // glTextureView wants a name that has never had a target, so glGenTextures is used; a name from
  // glCreateTextures would be refused.
  glGenTextures(1, &name);
  view.name_ = Object<ViewTag>(name);
  glTextureView(name, TargetOf(texture.desc_), texture.Name(), viewFormat, 0,
                texture.desc_.mipLevels, 0, texture.desc_.arraySize);
  // Sampling the combined format returns the depth, not the stencil index.
  if (texture.storageFormat_ == GL_DEPTH24_STENCIL8)
    glTextureParameteri(name, GL_DEPTH_STENCIL_TEXTURE_MODE, GL_DEPTH_COMPONENT);
  *status = scope.Result();
  if (*status != Status::kOk) {
    view.Reset();
    return view;
  }
  view.kind_ = kind;
  view.format_ = format;
  view.width_ = texture.desc_.width;
  view.height_ = texture.desc_.height;
  return view;
}

View View::CreateRange(const Texture& texture, ViewKind kind, Format format, uint32_t firstLevel,
                       uint32_t levelCount, uint32_t firstLayer, uint32_t layerCount,
                       Status* status) {
  NoteWrite();
  Status ignored;
  if (!status) status = &ignored;
  View view;
  const TextureDesc& desc = texture.desc_;
  // Ranges are for colour textures only, so the colour form is the one that counts.
  const GLenum viewFormat = Info(format).colourStorage;
  // Only all six faces together can be sampled as a cube. One face alone becomes a 2D view, which
  // can also be drawn into, and several layers become an array.
  const bool wholeCube = desc.cube && firstLayer == 0 && layerCount == 6;
  if (!texture || !viewFormat || IsDepthStorage(texture.storageFormat_) ||
      kind == ViewKind::kDepthStencil || levelCount == 0 || layerCount == 0 ||
      firstLevel + levelCount > desc.mipLevels || firstLayer + layerCount > desc.arraySize ||
      (kind == ViewKind::kRenderTarget && levelCount != 1)) {
    *status = Status::kInvalidValue;
    return view;
  }
  const GLenum target =
      wholeCube ? GL_TEXTURE_CUBE_MAP : (layerCount == 1 ? GL_TEXTURE_2D : GL_TEXTURE_2D_ARRAY);
  HandledScope scope;
  GLuint name = 0;
  glGenTextures(1, &name);
  view.name_ = Object<ViewTag>(name);
  glTextureView(name, target, texture.Name(), viewFormat, firstLevel, levelCount, firstLayer,
                layerCount);
  *status = scope.Result();
  if (*status != Status::kOk) {
    view.Reset();
    return view;
  }
  view.kind_ = kind;
  view.format_ = format;
  // The size of the first level in the view: level 3 of a 256 x 4 texture is 32 x 1, as the short
  // side stops at 1.
  view.width_ = std::max(1u, desc.width >> firstLevel);
  view.height_ = std::max(1u, desc.height >> firstLevel);
  return view;
}

bool ReadPixels(const View& view, uint32_t x, uint32_t y, uint32_t width, uint32_t height,
                std::span<std::byte> out, uint32_t layer) {
  // The rectangle is measured in the view's first level, which for a view from CreateRange need
  // not be level 0 of the texture.
  if (!view || x + width > view.Width() || y + height > view.Height()) return false;
  if (IsBlockCompressed(view.GetFormat())) {
    // The driver decompresses a whole level into plain texels; rectangles of a compressed
    // picture would have to fall on its 4 x 4 blocks, so only the whole picture is read.
    if (x != 0 || y != 0 || width != view.Width() || height != view.Height() || layer != 0 ||
        out.size() < static_cast<size_t>(width) * height * 4)
      return false;
    // Layer 0 only: a whole level of an array or cube would not fit `out`, and the driver
    // would then write nothing.
    HandledScope scope;
    glGetTextureSubImage(view.Name(), 0, 0, 0, 0, static_cast<GLsizei>(width),
                         static_cast<GLsizei>(height), 1, GL_RGBA, GL_UNSIGNED_BYTE,
                         static_cast<GLsizei>(out.size()), out.data());
    return scope.Result() == Status::kOk;
  }
  const GLenum storage = StorageOf(view.Name());
  const FormatInfo info = Info(view.GetFormat());
  GLenum format = info.pixelFormat;
  GLenum type = info.pixelType;
  uint32_t bytes = info.bytes;
  // Depth storage is read as floats whatever the view's format says. A kR16Unorm view of 16-bit
  // depth would otherwise ask for a red channel, which depth storage does not have; it needs 4
  // bytes a texel here, not 2.
  if (IsDepthStorage(storage)) {
    format = GL_DEPTH_COMPONENT;
    type = GL_FLOAT;
    bytes = 4;
  }
  const size_t needed = static_cast<size_t>(width) * height * bytes;
  if (out.size() < needed) return false;
  glGetTextureSubImage(view.Name(), 0, static_cast<GLint>(x), static_cast<GLint>(y),
                       static_cast<GLint>(layer), static_cast<GLsizei>(width),
                       static_cast<GLsizei>(height), 1, format, type,
                       static_cast<GLsizei>(out.size()), out.data());
  return true;
}

bool CopyTexture(const Texture& dest, const Texture& source) {
  return CopyTextureMoved(dest, source, 0, 0);
}

// Copies level 0 so that texel (x, y) of `source` lands on (x + dx, y + dy) of `dest`. Parts that
// fall outside `dest` are cut off, and texels of `dest` that nothing lands on keep their values.
bool CopyTextureMoved(const Texture& dest, const Texture& source, int dx, int dy) {
  NoteWrite();
  if (!dest || !source) return false;
  // GL copies raw bits between formats with texels of equal size, so no conversion takes place:
  // sRGB and plain 8-bit textures exchange their stored values.
  if (ReadBytesPerTexel(dest.Desc().format) != ReadBytesPerTexel(source.Desc().format))
    return false;
  const int destWidth = static_cast<int>(dest.Desc().width);
  const int destHeight = static_cast<int>(dest.Desc().height);
  // The rectangle of `dest` that texels of `source` land on.
  std::array<int, 4> rect{std::max(dx, 0), std::max(dy, 0),
                          std::min(destWidth, static_cast<int>(source.Desc().width) + dx),
                          std::min(destHeight, static_cast<int>(source.Desc().height) + dy)};
  // A copy does not obey the scissor test, so the frame clip has to be applied by hand.
  if (ClipAppliesTo(dest.Desc().width, dest.Desc().height)) {
    const std::array<int, 4>& clip = *S().frameClip;
    rect = {std::max(rect[0], clip[0]), std::max(rect[1], clip[1]), std::min(rect[2], clip[2]),
            std::min(rect[3], clip[3])};
  }
  // Nothing overlaps. That is a finished copy rather than a failure.
  if (rect[0] >= rect[2] || rect[1] >= rect[3]) return true;
  // The source corner is the target corner moved back. With dx = -10 and both textures 100 wide,
  // the target spans 0 to 90 and the source starts at 10.
  glCopyImageSubData(source.Name(), GL_TEXTURE_2D, 0, rect[0] - dx, rect[1] - dy, 0, dest.Name(),
                     GL_TEXTURE_2D, 0, rect[0], rect[1], 0, rect[2] - rect[0], rect[3] - rect[1],
                     1);
  return true;
}

bool CopyTextureLevels(const Texture& dest, const Texture& source, uint32_t levels) {
  NoteWrite();
  if (!dest || !source) return false;
  const TextureDesc& d = dest.Desc();
  const TextureDesc& s = source.Desc();
  // The two must have the same shape, because each level is copied whole, with all layers or cube
  // faces in one call. `levels` may exceed the count; the loop stops at the smaller. Unlike
  // CopyTextureMoved, this pays no heed to the frame clip.
  if (d.width != s.width || d.height != s.height || d.mipLevels != s.mipLevels ||
      d.arraySize != s.arraySize || d.cube != s.cube ||
      ReadBytesPerTexel(d.format) != ReadBytesPerTexel(s.format))
    return false;
  for (uint32_t level = 0; level < std::min(s.mipLevels, levels); ++level) {
    glCopyImageSubData(
        source.Name(), TargetOf(s), static_cast<GLint>(level), 0, 0, 0, dest.Name(), TargetOf(d),
        static_cast<GLint>(level), 0, 0, 0, static_cast<GLsizei>(std::max(1u, s.width >> level)),
        static_cast<GLsizei>(std::max(1u, s.height >> level)), static_cast<GLsizei>(s.arraySize));
  }
  return true;
}

void GenerateMips(const Texture& texture) {
  NoteWrite();
  // Rebuilds the smaller levels from level 0, so it belongs after the last write to that level.
  // With a single level there is nothing to build.
  if (texture && texture.Desc().mipLevels > 1) glGenerateTextureMipmap(texture.Name());
}

bool WritePixels(const Texture& texture, uint32_t x, uint32_t y, uint32_t width, uint32_t height,
                 std::span<const std::byte> data) {
  NoteWrite();
  const TextureDesc& desc = texture.Desc();
  const FormatInfo info = Info(desc.format);
  // `data` holds rows packed without gaps, in the transfer format that Info gives, and may be
  // longer than needed.
  if (!texture || IsDepthStorage(texture.storageFormat_) || x + width > desc.width ||
      y + height > desc.height || data.size() < static_cast<size_t>(width) * height * info.bytes)
    return false;
  glTextureSubImage2D(texture.Name(), 0, static_cast<GLint>(x), static_cast<GLint>(y),
                      static_cast<GLsizei>(width), static_cast<GLsizei>(height), info.pixelFormat,
                      info.pixelType, data.data());
  return true;
}

bool ClearTexture(const Texture& texture, const float rgba[4]) {
  NoteWrite();
  if (!texture || IsDepthStorage(texture.storageFormat_) || IsBlockCompressed(texture.desc_.format))
    return false;
  HandledScope scope;
  // Fills the whole of level 0, whatever the scissor, masks or frame clip say; ClearRenderTarget
  // is the one that keeps to the frame clip. Further levels are left as they are.
  glClearTexImage(texture.Name(), 0, GL_RGBA, GL_FLOAT, rgba);
  return scope.Result() == Status::kOk;
}

bool WriteLevel(const Texture& texture, uint32_t level, uint32_t layer,
                std::span<const std::byte> data) {
  NoteWrite();
  const TextureDesc& desc = texture.Desc();
  if (!texture || IsDepthStorage(texture.storageFormat_) || level >= desc.mipLevels ||
      layer >= desc.arraySize)
    return false;
  const uint32_t width = std::max(1u, desc.width >> level);
  const uint32_t height = std::max(1u, desc.height >> level);
  const size_t size = LevelByteSize(desc.format, width, height);
  // The size must match exactly, unlike WritePixels: a different one usually means the data
  // belongs to another level or format.
  if (data.size() != size) return false;
  const GLint mip = static_cast<GLint>(level);
  const GLsizei w = static_cast<GLsizei>(width);
  const GLsizei h = static_cast<GLsizei>(height);
  // Arrays and cubes are written through the 3D call, with the layer, or the face of a cube, as
  // its depth coordinate.
  const bool layered = TargetOf(desc) != GL_TEXTURE_2D;
  if (IsBlockCompressed(desc.format)) {
    const GLsizei bytes = static_cast<GLsizei>(size);
    if (layered) {
      glCompressedTextureSubImage3D(texture.Name(), mip, 0, 0, static_cast<GLint>(layer), w, h, 1,
                                    texture.storageFormat_, bytes, data.data());
    } else {
      glCompressedTextureSubImage2D(texture.Name(), mip, 0, 0, w, h, texture.storageFormat_, bytes,
                                    data.data());
    }
    return true;
  }
  const FormatInfo info = Info(desc.format);
  if (layered) {
    glTextureSubImage3D(texture.Name(), mip, 0, 0, static_cast<GLint>(layer), w, h, 1,
                        info.pixelFormat, info.pixelType, data.data());
  } else {
    glTextureSubImage2D(texture.Name(), mip, 0, 0, w, h, info.pixelFormat, info.pixelType,
                        data.data());
  }
  return true;
}

// ---- Drawing state.

Sampler CreateSampler(const SamplerDesc& desc) {
  GLuint name = 0;
  glCreateSamplers(1, &name);
  const bool point = desc.filter == Filter::kPoint;
  // Every filter but kPoint blends between texels and between mip levels; the anisotropic and
  // comparison filters add their settings on top of that.
  glSamplerParameteri(name, GL_TEXTURE_MIN_FILTER,
                      point ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
  glSamplerParameteri(name, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
  glSamplerParameteri(name, GL_TEXTURE_WRAP_S, static_cast<GLint>(GlAddress(desc.addressU)));
  glSamplerParameteri(name, GL_TEXTURE_WRAP_T, static_cast<GLint>(GlAddress(desc.addressV)));
  glSamplerParameteri(name, GL_TEXTURE_WRAP_R, static_cast<GLint>(GlAddress(desc.addressW)));
  glSamplerParameterf(name, GL_TEXTURE_LOD_BIAS, desc.lodBias);
  glSamplerParameterf(name, GL_TEXTURE_MIN_LOD, desc.minLod);
  glSamplerParameterf(name, GL_TEXTURE_MAX_LOD, desc.maxLod);
  glSamplerParameterfv(name, GL_TEXTURE_BORDER_COLOR, desc.border);
  // GL refuses an anisotropy below 1, so smaller values are raised to 1, which means none.
  if (desc.filter == Filter::kAnisotropic)
    glSamplerParameterf(name, GL_TEXTURE_MAX_ANISOTROPY, std::max(1.0f, desc.maxAnisotropy));
  // The sampler compares the reference value with the stored depth and returns the result, so the
  // shader must use a shadow sampler with it.
  if (desc.filter == Filter::kComparisonLinear) {
    glSamplerParameteri(name, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glSamplerParameteri(name, GL_TEXTURE_COMPARE_FUNC, static_cast<GLint>(GlCompare(desc.compare)));
  }
  return Sampler(name);
}

// Sets every part of the state on each call, so nothing carries over from the one before.
void SetRasterState(const RasterState& state) {
  if (state.cull == CullMode::kNone) {
    glDisable(GL_CULL_FACE);
  } else {
    glEnable(GL_CULL_FACE);
    glCullFace(state.cull == CullMode::kFront ? GL_FRONT : GL_BACK);
  }
  glPolygonMode(GL_FRONT_AND_BACK, state.fill == FillMode::kWireframe ? GL_LINE : GL_FILL);
  // Recorded before ApplyDrawScissor, which combines it with the draw limit and the frame clip.
  S().rasterScissor = state.scissor;
  ApplyDrawScissor();
  if (state.slopeScaledBias != 0.0f) {
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Only the slope factor is used; the constant offset stays 0.
    glPolygonOffset(state.slopeScaledBias, 0.0f);
  } else {
    glDisable(GL_POLYGON_OFFSET_FILL);
  }
  // Without depth clipping, geometry beyond the near and far planes is kept and its depth is
  // clamped, which GL switches on as the opposite flag.
  if (state.depthClip) {
    glDisable(GL_DEPTH_CLAMP);
  } else {
    glEnable(GL_DEPTH_CLAMP);
  }
  if (state.antialiasedLines) {
    glEnable(GL_LINE_SMOOTH);
  } else {
    glDisable(GL_LINE_SMOOTH);
  }
}

void SetDepthState(const DepthState& state) {
  if (state.test) {
    glEnable(GL_DEPTH_TEST);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  glDepthMask(state.write ? GL_TRUE : GL_FALSE);
  // Kept for ClearScope, which switches depth writes on for a clear and then returns to this
  // value. With the depth test off GL writes no depth, whatever the mask says.
  S().depthWriteOn = state.write;
  glDepthFunc(GlCompare(state.compare));
}

namespace detail {

// Any change of the stencil mask has to come through here, or the next clear would put back an
// outdated one. The same holds for the mask of colour target 0 below.
void SetStencilWriteMask(uint8_t mask) {
  glStencilMask(mask);
  S().stencilWriteMask = mask;
}

void SetColourWriteMask(uint32_t target, uint8_t mask) {
  ApplyColourWriteMask(target, mask);
  if (target == 0) S().colourWriteMask0 = mask;
}

}  // namespace detail

// ---- Render targets.

Status SetRenderTargets(std::span<const View* const> colours, const View* depth) {
  if (colours.size() > 8) return Status::kInvalidValue;
  if (colours.empty() && !depth) {
    // With no targets the default framebuffer is bound. The size 0 x 0 keeps a frame clip of any
    // real size from applying to it.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    NoteBoundSize(0, 0);
    return Status::kOk;
  }
  Status status = Status::kOk;
  const GLuint framebuffer = FramebufferFor(colours, depth, &status);
  // After a failure the targets bound before stay bound, so the caller must look at the status
  // before drawing.
  if (status != Status::kOk) {
    Report(status, "render targets cannot be drawn into together");
    return status;
  }
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
  // The first colour target, or else the depth target, stands for the size of them all when the
  // frame clip is matched.
  const View* first = !colours.empty() && colours[0] ? colours[0] : depth;
  NoteBoundSize(first ? first->Width() : 0, first ? first->Height() : 0);
  return Status::kOk;
}

// Tries a combination without binding or reporting it. One that works stays cached, so
// SetRenderTargets finds it ready.
Status CheckRenderTargets(std::span<const View* const> colours, const View* depth) {
  if (colours.size() > 8) return Status::kInvalidValue;
  Status status = Status::kOk;
  FramebufferFor(colours, depth, &status);
  return status;
}

void ClearRenderTarget(const View& view, const float rgba[4]) {
  NoteWrite();
  const View* colours[] = {&view};
  Status status = Status::kOk;
  // The clear goes through a framebuffer that holds only this view, so the targets bound for
  // drawing are not disturbed.
  const GLuint framebuffer = FramebufferFor(colours, nullptr, &status);
  if (!framebuffer) {
    Report(status, "cannot clear a render target");
    return;
  }
  ClearScope scope(view.Width(), view.Height());
  glClearNamedFramebufferfv(framebuffer, GL_COLOR, 0, rgba);
}

void ClearDepthStencil(const View& view, float depth, uint8_t stencil) {
  NoteWrite();
  Status status = Status::kOk;
  const GLuint framebuffer = FramebufferFor({}, &view, &status);
  if (!framebuffer) {
    Report(status, "cannot clear a depth target");
    return;
  }
  ClearScope scope(view.Width(), view.Height());
  // Both parts are cleared in one call. For a format without stencil bits the `stencil` argument
  // has no effect.
  if (view.GetFormat() == Format::kD24UnormS8Uint) {
    glClearNamedFramebufferfi(framebuffer, GL_DEPTH_STENCIL, 0, depth, stencil);
  } else {
    glClearNamedFramebufferfv(framebuffer, GL_DEPTH, 0, &depth);
  }
}

void ClearStencil(const View& view, uint8_t stencil) {
  NoteWrite();
  Status status = Status::kOk;
  const GLuint framebuffer = FramebufferFor({}, &view, &status);
  // Only the format with stencil bits is accepted; its depth is left as it is.
  if (!framebuffer || view.GetFormat() != Format::kD24UnormS8Uint) {
    Report(status, "cannot clear a stencil target");
    return;
  }
  ClearScope scope(view.Width(), view.Height());
  // GL takes stencil clear values as signed integers, hence the wider copy.
  const GLint value = stencil;
  glClearNamedFramebufferiv(framebuffer, GL_STENCIL, 0, &value);
}

// Binds a framebuffer without attachments, for draws whose results go elsewhere, such as into
// images bound with BindImage. The default size gives the rasterizer its area. One is kept for
// each size until Shutdown, so many different sizes add up.
Status SetEmptyRenderTarget(uint32_t width, uint32_t height) {
  if (width == 0 || height == 0) return Status::kInvalidValue;
  auto& framebuffers = S().emptyFramebuffers;
  auto found = framebuffers.find({width, height});
  if (found == framebuffers.end()) {
    GLuint framebuffer = 0;
    glCreateFramebuffers(1, &framebuffer);
    glNamedFramebufferParameteri(framebuffer, GL_FRAMEBUFFER_DEFAULT_WIDTH,
                                 static_cast<GLint>(width));
    glNamedFramebufferParameteri(framebuffer, GL_FRAMEBUFFER_DEFAULT_HEIGHT,
                                 static_cast<GLint>(height));
    glNamedFramebufferDrawBuffer(framebuffer, GL_NONE);
    if (glCheckNamedFramebufferStatus(framebuffer, GL_DRAW_FRAMEBUFFER) !=
        GL_FRAMEBUFFER_COMPLETE) {
      glDeleteFramebuffers(1, &framebuffer);
      Report(Status::kIncomplete, "an empty framebuffer of that size cannot be drawn into");
      return Status::kIncomplete;
    }
    found = framebuffers.emplace(std::make_pair(width, height), framebuffer).first;
  }
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, found->second);
  NoteBoundSize(width, height);
  return Status::kOk;
}

void SetViewport(float x, float y, float width, float height, float minDepth, float maxDepth) {
  // With the upper-left origin that Initialize sets, y counts from the top edge, as in Direct3D.
  glViewportIndexedf(0, x, y, width, height);
  glDepthRangeIndexed(0, minDepth, maxDepth);
}

void SetScissor(int left, int top, int right, int bottom) {
  S().scissorRect = {left, top, right, bottom};
  // With a frame clip the combination has to be worked out anew. Under a draw limit alone, the
  // rectangle is only remembered and comes into force when the limit is lifted. Whether the test
  // is on is up to the raster state, not to this call.
  if (S().frameClip) {
    ApplyDrawScissor();
  } else if (!S().drawLimit) {
    ApplyScissorRect(S().scissorRect);
  }
}

// While a limit is set it takes the place of the raster state's scissor and works even when that
// is off. An empty optional brings the raster state's own back.
void LimitDraws(const std::optional<std::array<int, 4>>& rect) {
  S().drawLimit = rect;
  ApplyDrawScissor();
}

// `width` and `height` name the size of the targets to be clipped; others are drawn in full.
// Unlike a draw limit, the clip also holds for the render target clears and for CopyTextureMoved.
// An empty optional removes it.
void ClipFrame(const std::optional<std::array<int, 4>>& rect, uint32_t width, uint32_t height) {
  State& s = S();
  s.frameClip = rect;
  s.clipWidth = width;
  s.clipHeight = height;
  ApplyDrawScissor();
}

// ---- Programs.

namespace {

GLuint CompileStage(GLenum stage, std::string_view source, std::string* log) {
  const GLuint shader = glCreateShader(stage);
  const GLchar* text = source.data();
  const GLint length = static_cast<GLint>(source.size());
  // The length is passed along because a string_view need not end with a zero.
  glShaderSource(shader, 1, &text, &length);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  GLint logLength = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &logLength);
  // GL counts the closing zero in the length, so 1 means an empty log. The log is kept after a
  // success too, since it may hold warnings.
  if (logLength > 1 && log) {
    std::string text(static_cast<size_t>(logLength), '\0');
    glGetShaderInfoLog(shader, logLength, nullptr, text.data());
    text.resize(std::strlen(text.c_str()));
    *log += (stage == GL_VERTEX_SHADER ? "vertex: " : "fragment: ") + text;
  }
  if (!ok) {
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

Program CreateProgram(std::string_view vertexSource, std::string_view fragmentSource,
                      std::string* log) {
  HandledScope scope;
  // Both stages are compiled even if the first fails, so that the log shows the errors of both.
  const GLuint vertex = CompileStage(GL_VERTEX_SHADER, vertexSource, log);
  const GLuint fragment = CompileStage(GL_FRAGMENT_SHADER, fragmentSource, log);
  if (!vertex || !fragment) {
    if (vertex) glDeleteShader(vertex);
    if (fragment) glDeleteShader(fragment);
    return Program();
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  glLinkProgram(program);
  // The linked program keeps its own code, so the shaders can go. Detaching them first lets the
  // deletion take effect at once instead of when the program goes.
  glDetachShader(program, vertex);
  glDetachShader(program, fragment);
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint logLength = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &logLength);
    if (logLength > 1 && log) {
      std::string text(static_cast<size_t>(logLength), '\0');
      glGetProgramInfoLog(program, logLength, nullptr, text.data());
      text.resize(std::strlen(text.c_str()));
      *log += "link: " + text;
    }
    glDeleteProgram(program);
    return Program();
  }
  return Program(program);
}

Program CreateProgramOnFirstUse(std::function<Program()> make) {
  // An unlinked program object serves as the placeholder. Its name comes from GL, so it cannot
  // collide with a real program, and the tables use it as their key.
  const GLuint name = glCreateProgram();
  if (!name) return Program();
  S().programMakers.emplace(name, std::move(make));
  return Program(name);
}

// Gives the name GL should work with, running the maker at the first request. Code that passes a
// program to GL has to go through here, because Name() of a placeholder is a program that was
// never linked. A failed maker leaves an empty program behind, so the result is 0 from then on and
// the maker is not tried again.
GLuint ProgramName(const Program& program) {
  const GLuint name = program.Name();
  if (!name || (S().programMakers.empty() && S().madePrograms.empty())) return name;
  auto maker = S().programMakers.find(name);
  if (maker != S().programMakers.end()) {
    // Moved out and erased before it runs: the maker may itself create or use such programs, which
    // would change the table under the iterator.
    const std::function<Program()> make = std::move(maker->second);
    S().programMakers.erase(maker);
    S().madePrograms.emplace(name, make());
  }
  auto made = S().madePrograms.find(name);
  return made == S().madePrograms.end() ? name : made->second.Name();
}

void UseProgram(const Program& program) { glUseProgram(ProgramName(program)); }

BlockLayout QueryBlockLayout(const Program& program, std::string_view blockName) {
  BlockLayout layout;
  // The layout exists only after linking, so a program waiting for its first use is made now.
  const GLuint programName = ProgramName(program);
  if (!programName) return layout;
  const std::string name(blockName);
  const GLuint block = glGetUniformBlockIndex(programName, name.c_str());
  // GL also gives this index for a block that the linker removed as unused; the layout then stays
  // empty, with no members.
  if (block == GL_INVALID_INDEX) return layout;
  glGetActiveUniformBlockiv(programName, block, GL_UNIFORM_BLOCK_DATA_SIZE, &layout.size);
  GLint count = 0;
  glGetActiveUniformBlockiv(programName, block, GL_UNIFORM_BLOCK_ACTIVE_UNIFORMS, &count);
  std::vector<GLint> indices(static_cast<size_t>(count));
  if (count > 0)
    glGetActiveUniformBlockiv(programName, block, GL_UNIFORM_BLOCK_ACTIVE_UNIFORM_INDICES,
                              indices.data());
  // GL returns the indices as signed values but wants them unsigned in the queries that follow.
  std::vector<GLuint> unsignedIndices(indices.begin(), indices.end());
  std::vector<GLint> offsets(indices.size()), arrayStrides(indices.size()),
      matrixStrides(indices.size());
  if (count > 0) {
    glGetActiveUniformsiv(programName, count, unsignedIndices.data(), GL_UNIFORM_OFFSET,
                          offsets.data());
    glGetActiveUniformsiv(programName, count, unsignedIndices.data(), GL_UNIFORM_ARRAY_STRIDE,
                          arrayStrides.data());
    glGetActiveUniformsiv(programName, count, unsignedIndices.data(), GL_UNIFORM_MATRIX_STRIDE,
                          matrixStrides.data());
  }
  for (size_t i = 0; i < unsignedIndices.size(); ++i) {
    char text[256] = {};
    GLsizei length = 0;
    glGetActiveUniformName(programName, unsignedIndices[i], sizeof(text), &length, text);
    layout.members.push_back({std::string(text, static_cast<size_t>(length)), offsets[i],
                              arrayStrides[i], matrixStrides[i]});
  }
  // GL lists uniforms in an order of its own; by offset they follow their places in the buffer.
  std::sort(layout.members.begin(), layout.members.end(),
            [](const BlockMember& a, const BlockMember& b) { return a.offset < b.offset; });
  return layout;
}

void BindUniformBuffer(uint32_t slot, const Buffer& buffer, size_t offset, size_t size) {
  // `offset` must be a multiple of the driver's GL_UNIFORM_BUFFER_OFFSET_ALIGNMENT, or GL refuses
  // the binding.
  glBindBufferRange(GL_UNIFORM_BUFFER, slot, buffer.Name(), static_cast<GLintptr>(offset),
                    static_cast<GLsizeiptr>(size));
}

void BindTexture(uint32_t unit, const View* view) {
  glBindTextureUnit(unit, view ? view->Name() : 0);
}

bool BindImage(uint32_t unit, const View* view, ImageAccess access) {
  // Counted as a write already at binding, because the stores a shader makes through the image
  // cannot be seen from here.
  NoteWrite();
  if (!view) {
    glBindImageTexture(unit, 0, 0, GL_FALSE, 0, GL_READ_ONLY, GL_RGBA8);
    return true;
  }
  const GLenum format = Info(view->GetFormat()).colourStorage;
  // The format must have a colour form, since GL is told it explicitly at the binding.
  if (view->Kind() != ViewKind::kUnorderedAccess || !*view || !format) return false;
  const GLenum glAccess = access == ImageAccess::kRead    ? GL_READ_ONLY
                          : access == ImageAccess::kWrite ? GL_WRITE_ONLY
                                                          : GL_READ_WRITE;
  // Binds the first level of the view with all its layers.
  glBindImageTexture(unit, view->Name(), 0, GL_TRUE, 0, glAccess, format);
  return true;
}

// Image stores are not ordered with later use by themselves. Call this between a draw that stores
// and whatever uses the result: image loads, texture sampling, drawing into the same texture, or
// texture uploads and reads.
void ImageStoreBarrier() {
  glMemoryBarrier(GL_SHADER_IMAGE_ACCESS_BARRIER_BIT | GL_TEXTURE_FETCH_BARRIER_BIT |
                  GL_FRAMEBUFFER_BARRIER_BIT | GL_TEXTURE_UPDATE_BARRIER_BIT);
}

void BindSampler(uint32_t unit, const Sampler* sampler) {
  // A null sampler unbinds, and the unit then uses the texture's own sampling parameters.
  glBindSampler(unit, sampler ? sampler->Name() : 0);
}

// ---- Vertex input and drawing.

VertexLayout CreateVertexLayout(std::span<const VertexAttrib> attributes) {
  GLuint vertexArray = 0;
  glCreateVertexArrays(1, &vertexArray);
  for (const VertexAttrib& attribute : attributes) {
    glEnableVertexArrayAttrib(vertexArray, attribute.location);
    if (attribute.type == AttribType::kUnsignedByteInteger) {
      glVertexArrayAttribIFormat(vertexArray, attribute.location, attribute.components,
                                 GL_UNSIGNED_BYTE, attribute.offset);
      glVertexArrayAttribBinding(vertexArray, attribute.location, attribute.binding);
      continue;
    }
    GLenum type = GL_FLOAT;
    GLboolean normalized = GL_FALSE;
    if (attribute.type == AttribType::kUnsignedByteNormalized) {
      type = GL_UNSIGNED_BYTE;
      normalized = GL_TRUE;
    } else if (attribute.type == AttribType::kByteNormalized) {
      type = GL_BYTE;
      // Signed bytes map to -1..1, so 127 arrives as 1.0.
      normalized = GL_TRUE;
    }
    glVertexArrayAttribFormat(vertexArray, attribute.location, attribute.components, type,
                              normalized, attribute.offset);
    // Ties the attribute to a buffer slot, not to a buffer; BindVertexBuffer fills the slot later,
    // so one layout can serve many meshes.
    glVertexArrayAttribBinding(vertexArray, attribute.location, attribute.binding);
  }
  return VertexLayout(vertexArray);
}

void BindVertexLayout(const VertexLayout& layout) {
  // An empty layout selects the shared empty vertex array, for draws whose shader makes its
  // vertices without any input.
  glBindVertexArray(layout ? layout.Name() : S().emptyVertexArray);
}

// The buffer is stored in the layout itself, which need not be bound. It stays there for later
// draws with the same layout until the slot is filled again.
void BindVertexBuffer(const VertexLayout& layout, uint32_t slot, const Buffer& buffer,
                      size_t offset, uint32_t stride) {
  glVertexArrayVertexBuffer(layout.Name(), slot, buffer.Name(), static_cast<GLintptr>(offset),
                            static_cast<GLsizei>(stride));
}

void BindIndexBuffer(const VertexLayout& layout, const Buffer& buffer) {
  // Also part of the layout. DrawIndexed reads the contents as 32-bit indices.
  glVertexArrayElementBuffer(layout.Name(), buffer.Name());
}

void Draw(Topology topology, uint32_t vertexCount, uint32_t firstVertex) {
  NoteWrite();
  glDrawArrays(GlTopology(topology), static_cast<GLint>(firstVertex),
               static_cast<GLsizei>(vertexCount));
}

void DrawIndexed(Topology topology, uint32_t indexCount, uint32_t firstIndex, int32_t baseVertex) {
  NoteWrite();
  // GL wants the start as a byte offset into the index buffer, passed as a pointer: firstIndex 6
  // becomes 24. It is widened first so that a large index does not overflow. `baseVertex` is added
  // to each index after it is read.
  glDrawElementsBaseVertex(GlTopology(topology), static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(static_cast<uintptr_t>(firstIndex) * 4),
                           baseVertex);
}

}  // namespace caldrix::platform::gpu
