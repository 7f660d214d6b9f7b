#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gpu.h"
#include "platform/gpupipeline.h"
#include "render/shaders/shaderprogram.h"

namespace caldrix {

class Hash64;
class Object;
class RenderPass;
struct PassPoint;
struct PassRect;

// One queued draw. Items are pooled by the shader whose `NewItem` made them and reused frame
// after frame; `Reset` drops what the item held for one frame before it goes back.
class ShaderItem {
 public:
  ShaderItem() = default;
  virtual ~ShaderItem();
  ShaderItem(const ShaderItem&) = delete;
  ShaderItem& operator=(const ShaderItem&) = delete;

  virtual void Reset() = 0;
  virtual bool IsMeshItem() const { return false; }
  // Adds to `key` what drawing the item reads beyond its base fields, the pass, the settings
  // and GPU memory: its own values and what its geometry and textures are. False when the item
  // cannot tell: a frame that holds it is drawn again, never kept from the last one.
  virtual bool AddToFrameKey(Hash64& /*key*/) const { return false; }
  // The pixels of `pass` that drawing the item may touch (right and bottom one past the last);
  // false when the item cannot tell. A frame whose changed items all tell is drawn again only
  // there.
  virtual bool DrawnRect(const RenderPass& /*pass*/, PassRect& /*rect*/) const { return false; }
  // Adds to `key` what `AddToFrameKey` adds less where the orthographic `pass` puts the item:
  // that goes to `place`, in pixels from where the world's origin lands (`PanOriginOf`). Key
  // and place stay while the camera slides, and the item's pixels slide with the picture.
  // False when the item cannot tell or stays at a place of the screen: a frame that holds it
  // is not slid.
  virtual bool AddToPanKey(Hash64& /*key*/, const RenderPass& /*pass*/,
                           PassPoint& /*place*/) const {
    return false;
  }

  // The base fields as a reused item starts with them.
  void ResetBase();

  int kind = 0;
  ShaderItem* next = nullptr;
  ShaderItem* previous = nullptr;
  int childSlot = -1;  // index into the parent's children; -1 when queued on its own shader
  // How a parent that draws its children's items in one loop (the plan view) sets depth and
  // blending for the item: depth 0 off, 1 tested without writes, 2 tested and written; blend
  // 0 opaque, 1 alpha, 2 additive, 5 premultiplied, 6 brighten; cull 0 none, 1 back, 2 front.
  int depthMode = 1;
  int blendMode = 0;
  int cullMode = 0;
  int flags = 0;
  // 0 unless the drawing code sorts; kUnsortedDepth and kUnsortedInstanceable mean unsorted.
  float sortDepth = 0.0f;
};

inline constexpr float kUnsortedDepth = 9999999.0f;
inline constexpr float kUnsortedInstanceable = 9999998.0f;

// A two-ended intrusive list of items; the list never owns them.
class ShaderItemList {
 public:
  bool Empty() const { return head_ == nullptr; }
  ShaderItem* Head() const { return head_; }
  ShaderItem* Tail() const { return tail_; }
  size_t Count() const;
  void PushBack(ShaderItem* item);
  void PushFront(ShaderItem* item);
  // Inserts `item` right after `position`, which is in the list.
  void InsertAfter(ShaderItem* position, ShaderItem* item);
  void Remove(ShaderItem* item);
  ShaderItem* PopFront();
  // Makes the list exactly `items`, in their order (items of this list, or of none).
  void Assign(std::span<ShaderItem* const> items);
  // Deletes every item.
  void DeleteAll();

 private:
  ShaderItem* head_ = nullptr;
  ShaderItem* tail_ = nullptr;
};

// A block of cached drawing state (constants last uploaded, textures last bound).
class ShaderParms {
 public:
  virtual ~ShaderParms();
  // Forgets the cached values so that the next item uploads and binds everything.
  virtual void Reset() = 0;
};

// How `Shader::Load` treats a program that does not compile: at start-up the program cannot
// go on without it; on a reload the previous program is kept.
enum class ShaderLoadMode { kStartUp, kReload };

// One GPU program of the renderer with its fixed pipeline states and its item lists. Objects
// queue items during a frame; `Draw` draws them all; `EndFrame` returns them to the pool.
// Children queue on their parent, which draws them in one order, and get them back at the end
// of the frame. UI thread only.
class Shader {
 public:
  // `sourceFile` is a data path ("data\shaders\copy.glsl"); empty or "[...]" compiles nothing.
  explicit Shader(std::string sourceFile);
  virtual ~Shader();
  Shader(const Shader&) = delete;
  Shader& operator=(const Shader&) = delete;

  virtual void BeginFrame();
  virtual void EndFrame();
  virtual void Draw() = 0;
  // Draws the queued glow silhouettes (selection glow children) with the glow's depth and
  // stencil states; the stencil reference is each item's glow id.
  virtual void DrawSelGlow(const platform::gpu::DepthState& /*depth*/,
                           const platform::gpu::StencilState& /*stencil*/) {}
  // The shader's index in the shader table.
  virtual int GetKind() const = 0;
  virtual int GetFirstChild() const { return -1; }
  virtual std::string GetName() const { return sourceFile_; }
  virtual void Append(ShaderItem* item);
  virtual bool IsEnabled() const;
  virtual ShaderItem* NewItem() { return nullptr; }
  // Compiles the program (through the program cache) and makes the vertex layout. A program
  // that cannot be had ends the program at start-up (file and driver log); on a reload it is
  // logged and the previous program kept. True when the shader has what it needs.
  virtual bool Load(ShaderLoadMode mode = ShaderLoadMode::kStartUp);
  // Vertex attributes and, per vertex-buffer slot, whether it advances per instance.
  virtual std::vector<platform::gpu::VertexAttrib> GetInputLayout() const { return {}; }
  virtual std::vector<uint32_t> GetInstanceSlots() const { return {}; }
  virtual void Flush();

  void AddInclude(std::string path) { includes_.push_back(std::move(path)); }
  void AddDefine(std::string name, std::string value);
  // Recompiles when test mode is on, the application was activated since the last look and a
  // watched file changed. Called first by every Draw.
  void CheckReload();

  // An item ready to fill: the pool's head, or a new one; base fields re-initialised.
  ShaderItem* TakeItem();
  // Puts an item that will not be drawn back into this shader's pool.
  void ReturnItem(ShaderItem* item);

  const std::string& SourceFile() const { return sourceFile_; }
  const std::vector<ShaderDefine>& Defines() const { return defines_; }
  const std::vector<std::string>& Includes() const { return includes_; }
  const ShaderItemList& Queue() const { return queue_; }
  const ShaderItemList& Pool() const { return pool_; }
  ShaderItemList& MutableQueue() { return queue_; }
  bool CompilesProgram() const { return !sourceFile_.empty() && sourceFile_[0] != '['; }
  // Binds the program, vertex layout, depth, stencil, blend and rasterizer states.
  void BindPipeline(uint32_t stencilReference) const;
  // Starts a draw of the queue into the current pass's G-buffer: reloads, binds the pipeline
  // with stencil reference 1 and the G-buffer targets. False, with nothing bound, when nothing
  // is queued, the shader is off, or its program, the pass or the device is missing.
  bool BeginGBufferDraw();
  // Starts a draw of the queue into the current pass's targets: reloads the program and
  // returns the pass. Null, with nothing done, when nothing is queued, the shader is off, or
  // the pass, its target set or the device is missing.
  RenderPass* BeginTargetDraw();

  platform::gpu::Program program;
  platform::gpu::VertexLayout inputLayout;
  platform::gpu::Buffer constantBuffer;  // uniform block binding 1; none in the base
  size_t constantBufferSize = 0;
  platform::gpu::DepthState depthState;
  platform::gpu::StencilState stencilState;
  platform::gpu::BlendState blendState;
  int rasterState = 0;  // index of the device's rasterizer state; 0 culls back faces
  uint32_t renderModeMask = 0xFFFFFFFF;
  Shader* parent = nullptr;
  std::vector<Shader*> children;
  // Programs of newer GPU classes: made only on a device of type 2.
  bool needsModernDevice = false;

  // Creates the constant buffer (default usage); a failure is a device error.
  void CreateConstantBuffer(size_t size);

 protected:
  // Compiles the source with `defines` into `out` (also a shader's further programs: passes,
  // variants), and lists the files it read in `files` when given. A failure is treated as
  // Load treats one and gives false, `out` unchanged.
  bool CompileProgram(ShaderLoadMode mode, const std::vector<ShaderDefine>& defines,
                      platform::gpu::Program& out, std::vector<std::string>* files = nullptr);

  std::string sourceFile_;

 private:
  struct Watched {
    std::string path;  // portable full path
    int64_t stamp = 0;
  };
  static int64_t Stamp(const std::string& path);

  ShaderItemList queue_;
  ShaderItemList pool_;
  double reloadStamp_ = 0.0;
  std::vector<Watched> watched_;
  std::vector<std::string> includes_;
  std::vector<ShaderDefine> defines_;
};

// States that several shader families name.
// Stencil write: read mask 0x00, write mask 0xFF, the reference replaces on pass, always.
// Uploads a constant block that changes from item to item and binds it to uniform `slot`:
// it goes into the frame's temporary buffers, because rewriting one uniform buffer between
// draws makes the driver wait for the draws before it.
void BindStreamedBlock(uint32_t slot, const void* data, uint32_t size);

platform::gpu::StencilState StencilWriteState();
// Stencil equal: read mask 0xFF, write mask 0x00, everything kept, equal to the reference.
platform::gpu::StencilState StencilEqualState();
// Stencil read, never written, passing where the reference 1 is at most the stored value: the
// pixels scene geometry covered (the lighting passes draw with reference 1).
platform::gpu::StencilState CoveredPixels();
// Blending enabled with its colour and alpha factors (both operations add).
platform::gpu::TargetBlend Blending(platform::gpu::BlendFactor srcColour,
                                    platform::gpu::BlendFactor destColour,
                                    platform::gpu::BlendFactor srcAlpha,
                                    platform::gpu::BlendFactor destAlpha);
// Alpha blending: colour and alpha = source alpha x source + (1 - source alpha) x destination.
platform::gpu::TargetBlend AlphaBlending();

// A shader that belongs to a parent: its items are queued on the parent with its slot.
class ChildShader : public Shader {
 public:
  using Shader::Shader;
  void Append(ShaderItem* item) override;
  // Queues `item` for the parent to draw with `blendMode` and `depthMode` in the order of
  // `sortDepth`; its culling stays as a taken item starts (none).
  void AppendSorted(ShaderItem* item, int blendMode, int depthMode, float sortDepth);
};

// Hot reload of shader programs while test mode is on: the application sets test mode and
// takes a new activation time each time its window is activated.
void SetShaderTestMode(bool on);
bool ShaderTestMode();
void SetShaderActivationTime(double time);
double ShaderActivationTime();

// What the selection glow needs to know of the program, set by the application each frame.
struct SelectionGlowInputs {
  uint32_t frame = 0;
  bool walkthrough = false;
  bool glowEnabled = true;  // "SelGlowEnabled"
};
SelectionGlowInputs& GetSelectionGlowInputs();

// The glow id of `object` in this frame (a stencil reference by its absolute value): 0 unless
// the current pass has mask exactly 1, no walkthrough runs, the glow is enabled and the object
// is selected or highlighted. Ids restart at 1 each frame and wrap from 255 to 1. Adds 0x80
// (selected, positive id) or 0x40 (highlighted, negative id) to `flags`.
int SelectionGlowId(Object* object, uint8_t* flags);

}  // namespace caldrix
