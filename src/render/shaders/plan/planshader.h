#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

#include "foundation/math/float4.h"
#include "foundation/math/matrix.h"
#include "platform/font.h"
#include "platform/gpu.h"
#include "platform/gpupipeline.h"
#include "platform/image.h"
#include "render/device/renderpass.h"
#include "render/device/rendertarget.h"
#include "render/shaders/interface/textpicture.h"
#include "render/shaders/mesh/meshshader.h"
#include "render/shaders/plan/plangeomrun.h"
#include "render/shaders/shadertable.h"

namespace caldrix {

class PlantSymbolItem;
class PlantSymbolShader;
class RenderGeom;
class Texture;

// The plan view's blend modes (an item's `blendMode` while the plan parent draws it).
inline constexpr int kPlanBlendOpaque = 0;
inline constexpr int kPlanBlendAlpha = 1;
inline constexpr int kPlanBlendAdditive = 2;
inline constexpr int kPlanBlendPremultiplied = 5;
inline constexpr int kPlanBlendBrighten = 6;
inline constexpr int kPlanBlendModes = 7;

// The plan view's depth modes (an item's `depthMode`).
inline constexpr int kPlanDepthOff = 0;
inline constexpr int kPlanDepthTest = 1;       // less-or-equal, no writes
inline constexpr int kPlanDepthTestWrite = 2;  // less, with writes

// Sort depths with a list of their own: the first two draw before everything sorted, the
// last two after it without a depth test.
inline constexpr float kPlanFirst = 9999999.0f;
inline constexpr float kPlanSecond = 9999998.0f;
inline constexpr float kPlanLast = -9999999.0f;
inline constexpr float kPlanVeryLast = -10000000.0f;

inline constexpr int kPlanFirstChild = 94;
inline constexpr int kPlanLastChild = 118;
inline constexpr int kPlanListCount = 6;
// The child slot of the plant symbols, which sort into a list of their own.
inline constexpr int kPlantSymbolSlot = 115 - kPlanFirstChild;

// Base of every child of the plan parent: items queue on the parent, which calls `Begin`
// whenever the drawing child changes and `DrawItem` for each item. A child never draws by
// itself.
class PlanChildShader : public ChildShader {
 public:
  PlanChildShader(int index, std::string name, std::string sourceFile);

  void Draw() override {}
  int GetKind() const override { return index_; }
  std::string GetName() const override { return name_; }

  // Binds the child's program and its own resources; forgets what it last uploaded.
  virtual void Begin();
  virtual void DrawItem(ShaderItem& item) = 0;
  virtual bool UsesScissor() const { return false; }
  // Draws the items a child held back to draw them together (in their order). The parent
  // calls it before it changes the blend, depth or rasterizer state, before it changes to a
  // child that does not share the run, and after its last item.
  virtual void FlushRun() {}
  // Whether `next`'s items may join a run this child holds (only a child itself, unless
  // children draw their runs through one program).
  virtual bool SharesRunWith(const PlanChildShader& next) const { return &next == this; }

 protected:
  // Binds program, vertex layout and the plan parent's other state stays as it is.
  void BindProgram() const;

 private:
  int index_;
  std::string name_;
};

// Counts of what one plan draw changed, for statistics and tests.
struct PlanDrawStats {
  uint64_t items = 0;
  uint64_t childChanges = 0;
  uint64_t blendChanges = 0;
  uint64_t depthChanges = 0;
  uint64_t rasterChanges = 0;
  friend bool operator==(const PlanDrawStats&, const PlanDrawStats&) = default;
};

// The plan view's parent shader (table entry 0): keeps every plan item of a frame in six
// ordered lists and draws them in one loop, changing child program, blend, depth and
// rasterizer state only where an item differs from the one before. UI thread.
class PlanShader : public ParentShader {
 public:
  PlanShader();

  // Files the item by its sort depth: 9999999 into list 0, 9999998 into list 1, -9999999 into
  // list 4 and -10000000 into list 5 (those two without depth test), any other value (NaN
  // included) into list 2, or list 3 for plant symbols, in descending order, ties keeping
  // queue order and NaN last.
  void Append(ShaderItem* item) override;
  void Draw() override;
  // Returns every item to the child that made it.
  void Flush() override;

  // A list in drawing order.
  const ShaderItemList& List(int index) const;
  ShaderItemList& MutableList(int index);
  // Binds the plan colour target (with depth) of the current pass again; a child that drew
  // elsewhere calls it.
  void BindPlanTarget() const;
  // Sets the blend slot of `mode` (0..6).
  void SetBlend(int mode) const;
  // The drawing child at `slot`, or none.
  PlanChildShader* Child(int slot) const;
  // The plant symbols' child, or none: every plant asks for it as it queues.
  PlantSymbolShader* SymbolChild() const;

  // What the last draw changed; the running total across draws.
  PlanDrawStats lastDraw;
  PlanDrawStats total;
  // The shapes, wide lines and gradients held back: the three children share it.
  PlanGeomRun geomRun;

 private:
  // Gives the symbols from `first` on their mass ids, and lists them in `symbols`.
  void AssignMassIds(ShaderItem* first, std::vector<PlantSymbolItem*>& symbols) const;
  // Gives the queued symbols their mass ids and the ids they read as a draw of every item
  // meets them: afresh from each change of drawing child in the symbols' list. Once for what
  // is queued, before the first draw: a frame drawn again in parts draws only the items that
  // meet each part, and would number the symbols apart from the whole frame otherwise.
  void AssignQueuedMassIds();
  // Lists 2 and 3 take items unsorted and are sorted (stably) when first read, so a frame of
  // n sorted items costs n log n rather than n^2.
  void SortLists() const;

  // The children as drawing children, in slot order, found once the children are all there.
  const std::vector<PlanChildShader*>& Drawers() const;

  mutable std::vector<PlanChildShader*> drawers_;
  mutable PlantSymbolShader* symbolChild_ = nullptr;
  // The symbols of the frame drawing, in drawing order (kept for their storage).
  std::vector<PlantSymbolItem*> symbolItems_;
  mutable std::array<ShaderItemList, kPlanListCount> lists_;
  mutable bool unsorted_[kPlanListCount] = {};
  // The queued symbols have their mass ids (`AssignQueuedMassIds`).
  bool massIdsAssigned_ = false;
  // The depths of the items a sorted list took, in queue order, and the queue positions in
  // drawing order that they sorted into: lists 2 and 3 of the last sort.
  struct SortOrder {
    std::vector<float> depths;
    std::vector<uint32_t> indices;
  };
  mutable std::array<SortOrder, 2> sortOrders_;
  // Lists 2 and 3 in list order with their depths, taken as items are filed so that the sort
  // need not walk the list; not known once a caller may have changed the list.
  struct FiledItems {
    std::vector<ShaderItem*> items;
    std::vector<float> depths;
    bool known = true;
  };
  mutable std::array<FiledItems, 2> filed_;
  // A sorted list's items and depths in drawing order (kept for their storage).
  mutable std::vector<ShaderItem*> sortedScratch_;
  mutable std::vector<float> sortedDepths_;
  std::array<platform::gpu::DepthState, 3> depthStates_;
  std::array<platform::gpu::BlendState, kPlanBlendModes> blendStates_;
};

// The plan parent of the table, or none before the table is built.
PlanShader* GetPlanShader();

// What a plan item's block holds for dimming: 8/255 while the device draws objects dimmed
// (`RenderDevice::dimDepth`), else 0.
float PlanDimAmount();

// The encoding of a plant-mass id as a colour: one byte of the id per channel, most
// significant first.
Float4 PlantMassIdColour(uint32_t id);

// ---- Shapes, wide lines and gradients.

// The 64-byte block of the shapes, wide lines and gradients (uniform block binding 1).
struct PlanShapeConstants {
  float uRow[4];
  float vRow[4];
  float colour[4];  // linear: red, green and blue raised to 2.2
  float dim;        // 8/255 while objects are shown dimmed, else 0
  float unused[3];
};
static_assert(sizeof(PlanShapeConstants) == 64);

// One shape, wide line or gradient of the plan: its geometry (20-byte position + uv
// vertices), texture and block. The geometry and texture are held for the frame.
class PlanShapeItem : public ShaderItem {
 public:
  void Reset() override;
  // The shape's values; false for a kind of its own (a subclass that does not say).
  bool AddToFrameKey(Hash64& key) const override;
  bool AddShapeToKey(Hash64& key) const;
  // Its geometry lies in the world, placed by the pass: it slides with the picture.
  bool AddToPanKey(Hash64& key, const RenderPass& pass, PassPoint& place) const override;

  PlanShapeConstants constants{};
  std::shared_ptr<const RenderGeom> geom;
  int vertexCount = 0;
  int indexCount = 0;
  TextureRef texture;
};

// Fills the geometry, texture and block of a shape, wide line or gradient item: the first two
// columns of `textureMatrix` as the texture-coordinate rows, `colour` (gamma-encoded) made
// linear, the dim value from the device. Without geometry both counts are 0.
void FillPlanGeomItem(PlanShapeItem& item, std::shared_ptr<const RenderGeom> geom,
                      TextureRef texture, const Float4& colour, const Matrix& textureMatrix);

// The cached block and texture of one child while the plan draws.
class PlanShapeParms : public ShaderParms {
 public:
  void Reset() override;
  bool valid = false;
  PlanShapeConstants constants{};
  const platform::gpu::View* texture = nullptr;
};

// Shared by shapes (indexed triangle list), wide lines (triangle strip without indices) and
// gradients (indexed triangle list). The three programs are one program with the item's
// values per vertex, so consecutive items of all three kinds with one texture are drawn as one
// run (the plan parent's `geomRun`).
class PlanGeomShader : public PlanChildShader {
 public:
  PlanGeomShader(int index, std::string name, std::string sourceFile,
                 platform::gpu::Topology topology, bool indexed);

  bool Load(ShaderLoadMode mode = ShaderLoadMode::kStartUp) override;
  ShaderItem* NewItem() override { return new PlanShapeItem(); }
  // Stream 0: the geometry's 20-byte vertices; stream 1: the item's values, per vertex.
  std::vector<platform::gpu::VertexAttrib> GetInputLayout() const override;
  void Begin() override;
  void DrawItem(ShaderItem& item) override;
  void FlushRun() override;
  bool SharesRunWith(const PlanChildShader& next) const override;

  // Queues `geom` with `texture` (none: white), a gamma-encoded colour, the first two columns
  // of `textureMatrix` as the texture-coordinate rows, `depthMode` and `sortDepth`; alpha
  // blended, dimmed while the device's dim depth is above 0.
  void AddItem(std::shared_ptr<const RenderGeom> geom, TextureRef texture, const Float4& colour,
               const Matrix& textureMatrix, int depthMode, float sortDepth);

  PlanShapeParms parms;
  // Uploads of per-draw values: one per run drawn.
  uint64_t constantUploads = 0;
  // Draws runs that hold gradients and other items together.
  platform::gpu::Program mixedProgram;
  // Draws runs with the white texture (none given) without reading it.
  platform::gpu::Program untexturedProgram;
  // Runs drawn by `untexturedProgram` (for statistics and tests).
  uint64_t untexturedRuns = 0;

 protected:
  bool gradient_ = false;

 private:
  void BindRunTexture(const platform::gpu::View* texture);
  // Draws the run with the program for what it holds.
  void DrawRun(PlanGeomRun& run);
  void DrawWireframe(const PlanShapeItem& item);

  platform::gpu::Topology topology_;
  bool indexed_;
};

class PlanShapeShader : public PlanGeomShader {
 public:
  PlanShapeShader();
};
class PlanWideLineShader : public PlanGeomShader {
 public:
  PlanWideLineShader();
};
class PlanGradientShader : public PlanGeomShader {
 public:
  PlanGradientShader();
};

// ---- Plant symbols.

// The 112-byte block of a plant symbol (uniform block binding 1).
struct PlantSymbolConstants {
  float placement[16];  // transposed: maps the screen quad to clip space
  float colour[4];      // linear
  float massId[4];      // written when the plan draws
  float dim;
  float extra;
  float coverMerge;  // 1: merges with the symbols of its mass before it in its run
  float number;      // its place in its run, written when the run is drawn
};
static_assert(sizeof(PlantSymbolConstants) == 112);

// Where a plant symbol can cover, in normalised device coordinates with a margin; unbounded
// when its placement is projective enough to reach behind the eye.
struct PlantSymbolBounds {
  float left = 0.0f;
  float bottom = 0.0f;
  float right = 0.0f;
  float top = 0.0f;
  bool bounded = false;
  bool Overlaps(const PlantSymbolBounds& other) const;
  void Grow(const PlantSymbolBounds& other);
};

// What a symbol's item holds before the plan gives it its mass id, less its picture: what its
// placement, colour and screen rectangle make of it in one view. Its owner may keep it while
// those and the view stay.
struct PlantSymbolValues {
  PlantSymbolConstants constants{};
  PassRect pixelRect;
  float height = 0.0f;
  PlantSymbolBounds bounds;
};

class PlantSymbolItem final : public ShaderItem {
 public:
  void Reset() override;
  bool AddToFrameKey(Hash64& key) const override;
  bool DrawnRect(const RenderPass& pass, PassRect& rect) const override;
  bool AddToPanKey(Hash64& key, const RenderPass& pass, PassPoint& place) const override;

  PlantSymbolConstants constants{};
  TextureRef texture;
  int32_t textureSerial = 0;
  PassRect pixelRect;
  float height = 0.0f;  // inches; plants of similar height merge in mass mode 2
  uint32_t massId = 0;  // the id `constants.massId` encodes, 0 until the plan assigns one
  bool idRead = true;   // a later symbol may read the id this one writes
  // Where `constants.placement` puts the quad, found once as the symbol queues: the frame's
  // key, the part drawn again, the runs and the ids read all ask for it.
  PlantSymbolBounds bounds;
};

PlantSymbolBounds PlantSymbolBoundsOf(const PlantSymbolConstants& constants);
// The same for any screen quad drawn through `placement` (transposed, as the programs read it).
PlantSymbolBounds ScreenQuadBoundsOf(const float (&placement)[16]);
// The pixels of `pass` that `bounds` touch; false when unbounded.
bool PixelRectOf(const PlantSymbolBounds& bounds, const RenderPass& pass, PassRect& rect);

// Plant symbols: each symbol is drawn, then its mass id is written into G-buffer target 2, so
// that later symbols of the same mass merge with it: where a symbol of the same mass was drawn
// already, a symbol shows its plant's flat colour (its picture's mean colour, tinted by the
// item's colour) instead of its picture, so outlines inside a mass disappear. The merge rule
// ("PlantMassBlend"): 0 none, 1 all plants, 2 plants of similar height, 3 plants with the same
// symbol.
// Symbols are held back and drawn in runs: one draw of the symbols' quads (a triangle list whose
// vertices carry their symbol's block: the software device runs its whole vertex stage once per
// instance of an instanced draw), then one of their ids. A symbol joins the run when what it reads
// of the ids is known without them: no symbol before it had its id (so none of the ids can match),
// or every symbol of the run that may cover its pixels has its id. Then the pixels it shares with a
// symbol before it in the run merge, found by a first draw of the run that keeps the least symbol
// number covering each pixel, and the others read the ids as they were before the run. So the
// pixels are those of drawing the symbols one by one. The id of a symbol is written only where
// a later symbol may read it (`FindReadIds`): on the software device every draw costs its pixels.
class PlantSymbolShader : public PlanChildShader {
 public:
  // Symbols drawn by one run at most.
  static constexpr size_t kRunLimit = 1024;
  // Ids draws left out because no later symbol reads them (for statistics and tests).
  uint64_t idDrawsLeftOut = 0;

  PlantSymbolShader();

  bool Load(ShaderLoadMode mode = ShaderLoadMode::kStartUp) override;
  ShaderItem* NewItem() override { return new PlantSymbolItem(); }
  // Stream 0: the corners of the symbols' quads; stream 1, per vertex: its symbol's 112-byte
  // block.
  std::vector<platform::gpu::VertexAttrib> GetInputLayout() const override;
  void Begin() override;
  void DrawItem(ShaderItem& item) override;
  void FlushRun() override;
  // Marks the symbols from `first` on (the plan's ordered list, ids assigned) whose ids a later
  // symbol may read: one that reads ids (its mass drawn before it, or id 0, which the target is
  // cleared to) and may cover some of the same pixels. The others' ids are never read.
  static void FindReadIds(ShaderItem* first);
  // The same for the symbols listed in drawing order.
  static void FindReadIds(std::span<PlantSymbolItem* const> items);

  // Queues a symbol: `placement` maps the screen quad to clip space; `colour` is gamma-encoded.
  void AddItem(const Matrix& placement, const Float4& colour, const Texture& symbol,
               const PassRect& pixelRect, float height, float sortDepth, float extra);
  // The values that queue makes of those arguments (the device's dimming read now), and the
  // queue from them: the same item as the call above.
  static PlantSymbolValues MakeValues(const Matrix& placement, const Float4& colour,
                                      const PassRect& pixelRect, float height, float extra);
  void AddItem(const PlantSymbolValues& values, const Texture& symbol, float sortDepth);

  platform::gpu::Program massProgram;   // writes the symbol's id
  platform::gpu::Program coverProgram;  // writes the symbol's number in its run
  platform::gpu::BlendState massBlend;
  platform::gpu::BlendState coverBlend;  // keeps the least
  // Symbols one run holds at most (1 draws them one by one).
  size_t runLimit = kRunLimit;
  // Runs drawn (for statistics and tests).
  uint64_t runs = 0;

 private:
  // The least symbol number of the run covering each pixel, sized to the pass.
  void DrawCover(const RenderTargetSet& set, uint32_t indices, uint32_t firstIndex);

  std::vector<PlantSymbolConstants> run_;
  std::vector<std::byte> upload_;  // the run's corners, blocks and indices
  std::vector<PlantSymbolBounds> runBounds_;
  std::vector<uint32_t> runIds_;
  std::vector<uint32_t> runIdWriters_;  // the run's symbols whose ids may be read, by number
  bool runMerges_ = false;  // some symbol of the run merges with one before it in the run
  bool runOneMass_ = true;  // every symbol of the run has the first one's mass id
  RenderTarget cover_;
  int coverWidth_ = 0;
  int coverHeight_ = 0;
  PlantSymbolBounds runUnion_;
  const platform::gpu::View* runTexture_ = nullptr;
  // The ids drawn since the id target was cleared.
  std::unordered_set<uint32_t> drawnIds_;
};

// The current "PlantMassBlend" mode: the program settings' value, 0..3.
int PlantMassBlendMode();

// ---- Sprites, text, depth clearing.

class PlanSpriteUIItem final : public ShaderItem {
 public:
  void Reset() override;
  bool AddToFrameKey(Hash64& key) const override;
  float constants[20] = {};  // 80 bytes, as the sprite's user fills them
  TextureRef texture;
};

// Screen-quad sprites of the plan (markers, handles): the item's 80-byte block carries the
// placement matrix (transposed), then a colour (linear).
class PlanSpriteUIShader : public PlanChildShader {
 public:
  // Sprites drawn by one instanced draw at most: the program's block holds this many.
  static constexpr size_t kRunLimit = 200;

  PlanSpriteUIShader();
  bool Load(ShaderLoadMode mode = ShaderLoadMode::kStartUp) override;
  ShaderItem* NewItem() override { return new PlanSpriteUIItem(); }
  std::vector<platform::gpu::VertexAttrib> GetInputLayout() const override;
  void Begin() override;
  // Holds the sprite back: consecutive sprites of one texture are drawn together, since the
  // software device pays for every change of a program's constants as for a whole draw.
  void DrawItem(ShaderItem& item) override;
  void FlushRun() override;

  // Queues a sprite: `placement` maps the screen quad to clip space, `colour` gamma-encoded.
  void AddItem(const Matrix& placement, const Float4& colour, TextureRef texture, float sortDepth);

  // Draws runs of sprites with the white texture (none given) without reading it.
  platform::gpu::Program untexturedProgram;
  // Runs drawn by `untexturedProgram` (for statistics and tests).
  uint64_t untexturedRuns = 0;

 private:
  const platform::gpu::View* cachedTexture_ = nullptr;
  // The blocks of the sprites held back, and their texture.
  std::vector<float> run_;
  const platform::gpu::View* runTexture_ = nullptr;
};

// A text of the plan, laid out and drawn by the window toolkit's canvas.
class PlanTextItem final : public ShaderItem {
 public:
  void Reset() override;
  bool AddToFrameKey(Hash64& key) const override;
  TextRun run;
  PassRect pixelRect;  // where the text lands, in pixels of the pass
};

// Text of the plan: consecutive text items form a run whose texts are drawn by the canvas into
// a picture of the run's rectangle, uploaded and composited in one quad, scissored to the run.
class PlanTextShader : public PlanChildShader {
 public:
  PlanTextShader();
  ShaderItem* NewItem() override { return new PlanTextItem(); }
  std::vector<platform::gpu::VertexAttrib> GetInputLayout() const override;
  bool UsesScissor() const override { return true; }
  void Begin() override;
  void DrawItem(ShaderItem& item) override;

  // Queues a text; `pixelRect` bounds it in pass pixels (the run is cleared and composited
  // only inside the union of its items' rectangles).
  void AddItem(std::string text, const platform::FontDesc& font, uint32_t colour,
               const float transform[6], const PassRect& pixelRect, float sortDepth);

  // The run rectangle of the last composited run (for tests).
  PassRect lastRun;

 private:
  bool open_ = false;
  TextPicture picture_;
};

class PlanClearDepthItem final : public ShaderItem {
 public:
  void Reset() override {}
  bool AddToFrameKey(Hash64& /*key*/) const override { return true; }
};

// Resets depth for everything drawn after its item: clears the depth view and linear depth.
class PlanClearDepthShader : public PlanChildShader {
 public:
  PlanClearDepthShader();
  ShaderItem* NewItem() override { return new PlanClearDepthItem(); }
  void DrawItem(ShaderItem& item) override;
  void AddItem(float sortDepth);
};

// Makes the entry of a plan shader or child at `index` (0, 95-97, 114, 115, 117, 118), or
// none for other indices.
std::unique_ptr<Shader> MakePlanShader(int index);

}  // namespace caldrix
