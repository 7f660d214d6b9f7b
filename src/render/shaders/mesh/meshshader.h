#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/math/float4.h"
#include "foundation/math/matrix.h"
#include "render/shaders/shader.h"

namespace caldrix {

class Mesh;
class MeshRenderGeom;
class Object;

// A texture as items hold it: counted, so a texture lives while a queued item uses it.
using TextureRef = std::shared_ptr<const platform::gpu::View>;

// What the mesh shaders need of a mesh's material, as the materials library describes it.
struct MeshShading {
  Float4 uvRows[2] = {{1, 0, 0, 0}, {0, 1, 0, 0}};
  Float4 colour = {1, 1, 1, 1};  // as the user picked it (gamma-encoded)
  float pbr[3] = {0, 0.4f, 0};   // metallic, smoothness, emission: the program's defaults
  float scale = 1.0f;
  float shaderParm = 0.0f;
  bool ownPbrTexture = false;  // a third texture of its own and "NoPbrTex" off
  bool cull = true;
  uint8_t clamp = 0;
  int renderGroup = 8;
  bool accentHost = false;  // the mesh writes stencil 2 for accents drawn over it
  TextureRef textures[3];   // null: white
  uint32_t batchKey = 0;
};

// Supplies the shading of a mesh; the materials library registers one. Without one every
// mesh draws as a white, back-face-culled opaque mesh (render group 8).
class MeshShadingSource {
 public:
  virtual ~MeshShadingSource();
  virtual void Describe(const Mesh& mesh, MeshShading* shading) const = 0;
};
void SetMeshShadingSource(const MeshShadingSource* source);
const MeshShadingSource* GetMeshShadingSource();

// The constant block of the mesh shaders (uniform block binding 1, std140, 96 bytes).
struct MeshConstants {
  float uvRow0[4];
  float uvRow1[4];
  float colour[4];  // linear: red, green and blue raised to 2.2
  float pbr01[2];
  float pbr2;
  float scale;
  float shading[4];  // the object's four shading parameters
  float flags;       // the item's flag byte / 255
  float shaderParm;
  float one;
  float notPerspective;  // 0 in a perspective pass, else 1
  friend bool operator==(const MeshConstants&, const MeshConstants&) = default;
};
static_assert(sizeof(MeshConstants) == 96);

// The per-instance record (116 bytes; the layout reads the first 112).
struct MeshInstanceRecord {
  float world[16];    // transposed: group i is column i of the world matrix
  float inverse[9];   // the rows of the inverse of the world matrix's upper 3x3
  float info[3];      // flag byte / 255, 1 for two-sided materials, 0
  uint32_t trailing;  // 0
};
static_assert(sizeof(MeshInstanceRecord) == 116);

// One draw of a mesh, as the mesh drawing code asks for it.
struct MeshDrawRequest {
  int shader = 8;
  Object* object = nullptr;
  const Float4* shadingParams = nullptr;  // the part owner's four values, or none
  const void* part = nullptr;
  const Mesh* mesh = nullptr;
  float sortDepth = kUnsortedInstanceable;
  Matrix world;
  // The mesh's shading when the caller already has it; else it is asked for.
  const MeshShading* shading = nullptr;
  // A skinned mesh's pose: its part's palette (entry 0 the identity), in world space.
  const Matrix* bones = nullptr;
  int boneCount = 0;
};

// Cull kinds of a mesh item.
inline constexpr int kCullNone = 0;
inline constexpr int kCullBack = 1;
inline constexpr int kCullFront = 2;

class MeshItem : public ShaderItem {
 public:
  ~MeshItem() override;
  void Reset() override;
  bool IsMeshItem() const override { return true; }
  // A mesh item and a plant item give their values; the other kinds (their own fields) do not.
  bool AddToFrameKey(Hash64& key) const override;
  // Drawn through the camera of the pass it was queued for, it slides with that pass's picture.
  bool AddToPanKey(Hash64& key, const RenderPass& pass, PassPoint& place) const override;
  virtual void Setup(const MeshDrawRequest& request);
  // True when `other` can be drawn in the same instanced draw as this item.
  virtual bool CanInstanceWith(const MeshItem& other) const;

  int cullKind = kCullBack;
  uint8_t clamp = 0;
  uint8_t flagByte = 0;
  MeshConstants constants{};
  TextureRef textures[3];
  int glowId = 0;
  MeshInstanceRecord record{};
  int shaderIndex = -1;
  const Mesh* mesh = nullptr;
  const MeshRenderGeom* geom = nullptr;
  const platform::gpu::Buffer* instanceBuffer = nullptr;  // owned by the temporary pool
  uint32_t instanceOffset = 0;
  uint32_t instanceCount = 0;
  // The instances are copies of a small mesh (see WriteMeshReplicas): `instanceBuffer` holds
  // their vertices, each vertex's instance record and their indices.
  bool replicated = false;
  bool instanceable = true;
  bool accentHost = false;
  uint32_t batchKey = 0;
  Matrix passView;
  Matrix passProjection;
  MeshItem* nextInstance = nullptr;

 private:
  // The values of `AddToFrameKey`, with the camera's slide left out of the view when asked.
  bool AddValuesToKey(Hash64& key, bool slideLeftOut) const;
};

// Everything a queued mesh item carries, copied into another item (the next-instance link
// excepted): the copies a second pass of the same draw takes.
void CopyMeshItem(MeshItem& to, const MeshItem& from);

// Plant items mark two-sided leaves for the plant program.
class PlantItem : public MeshItem {
 public:
  void Setup(const MeshDrawRequest& request) override;
};

// The state a mesh shader last uploaded and bound.
class MeshParms : public ShaderParms {
 public:
  void Reset() override;
  // Keeps `c` when it differs from the block last kept (texture rows, colour and material
  // values, flags, shader parameter); true when it did, so that the caller uploads it.
  bool Take(const MeshConstants& c);
  bool valid = false;
  MeshConstants constants{};
  const platform::gpu::View* textures[3] = {nullptr, nullptr, nullptr};
};

// How a mesh shader tests and writes depth and stencil, and how it writes colour.
enum class MeshDepthKind {
  kWriteStencil,  // depth less-or-equal with write; stencil = reference on pass
  kAccent,        // depth less-or-equal, no write; draws where stencil equals 2
  kDecal,         // depth less-or-equal, no write; no stencil
  kUnblock,       // depth always with write; stencil equal, decrement on pass
  kNoDepth,       // no depth test, no stencil
};
enum class MeshBlendKind {
  kCutout,      // five targets, alpha to coverage (a discard below alpha 0.5 here)
  kOpaque,      // five targets
  kAlphaBlend,  // target 0 only, blended by source alpha
  kNoColour,
};

struct MeshShaderConfig {
  std::string source;  // data path of the program file
  int index = 8;
  std::string name;
  std::vector<ShaderDefine> defines;
  uint32_t stencilReference = 1;
  MeshDepthKind depth = MeshDepthKind::kWriteStencil;
  MeshBlendKind blend = MeshBlendKind::kCutout;
  bool plantItems = false;
  bool needsModernDevice = false;
  // The constructor leaves the loading to a member with its own layout or variants.
  bool loadLater = false;
  // The table entry whose queued items this shader draws again instead of a queue of its
  // own; -1 for its own queue.
  int itemSource = -1;
};

// Base of every mesh shader: one vertex format (36-byte vertices at slot 0, 116-byte instance
// records at slot 1), one constant block, one drawing routine with an optional wireframe
// overlay. The family members differ in program, defines and states.
class MeshShaderBase : public Shader {
 public:
  // Loads the program and makes the constant buffer and states.
  explicit MeshShaderBase(const MeshShaderConfig& config);
  ~MeshShaderBase() override;

  void BeginFrame() override {}
  void EndFrame() override;
  void Draw() override;
  int GetKind() const override { return index_; }
  std::string GetName() const override { return name_; }
  ShaderItem* NewItem() override;
  std::vector<platform::gpu::VertexAttrib> GetInputLayout() const override;
  std::vector<uint32_t> GetInstanceSlots() const override { return {1}; }

  virtual void DrawItem(MeshItem& item);
  virtual uint32_t GetStencilRef() const { return stencilReference_; }
  virtual int GetWireframeState() const { return 6; }
  virtual void SetSamplers();

  // Items queued through the mesh drawing code (the selection glow changes nothing here).
  MeshItem* TakeMeshItem() { return static_cast<MeshItem*>(TakeItem()); }

  MeshParms parms;
  // Constant-block uploads and texture rebinds since construction, for statistics and tests.
  uint64_t constantUploads = 0;
  uint64_t textureRebinds = 0;

 protected:
  // Binds the item's vertices, instances and indices and draws its instances; false when the
  // item has nothing to draw. Members with further vertex streams bind those too.
  virtual bool DrawInstances(const MeshItem& item) const;
  // Binds the item's three textures (the default white, bump and white where it has none) to
  // units 0 to 2, unless they are the ones bound last.
  void BindItemTextures(const MeshItem& item);

 private:
  int index_;
  std::string name_;
  uint32_t stencilReference_;
  bool plantItems_;
  int itemSource_;
  // The items Draw walks: its own queue, or that of the entry named by itemSource.
  const ShaderItemList& DrawnItems() const;
};

// Binds the item's mesh vertices (slot 0), instance records (slot 1) and indices and draws its
// instances as a triangle list; false when the item has nothing to draw.
bool DrawMeshInstances(const platform::gpu::VertexLayout& layout, const MeshItem& item);

// The software device runs its vertex stage once per instance of an instanced draw, which costs
// far more than the few vertices of a card: a run of instances of a small mesh (one that keeps
// its replica copy) is drawn there as copies in one plain draw instead, each vertex carrying
// its instance's record, the copies in instance order (the same pixels). Writes the copies'
// vertices, their vertices' records and their indices, in that order, into `out`, from the
// `count` instance records at `records`.
void WriteMeshReplicas(const MeshRenderGeom& geom, const std::byte* records, uint32_t count,
                       std::vector<std::byte>& out);
// Draws an item whose instances were written as replicas: slots 0 and 1 and the indices from
// its instance buffer, slot 1 fed per vertex for the draw. False when it has nothing to draw.
bool DrawMeshReplicas(const platform::gpu::VertexLayout& layout, const MeshItem& item);

// A gamma-encoded colour channel as the shaders receive it: raised to the power 2.2.
float LinearChannel(float gamma);

// A shading's texture-coordinate rows, its colour (red, green and blue linear, alpha as it is)
// and its PBR values ((1, 1) and 0 when the material has a PBR texture of its own) into a
// constant block laid out as the mesh family's: `uvRow0`, `uvRow1`, `colour`, `pbr01`, `pbr2`.
template <typename Block>
void StoreSurfaceConstants(const MeshShading& shading, Block& block) {
  for (int i = 0; i < 2; ++i) {
    float* row = i == 0 ? block.uvRow0 : block.uvRow1;
    row[0] = shading.uvRows[i].x;
    row[1] = shading.uvRows[i].y;
    row[2] = shading.uvRows[i].z;
    row[3] = shading.uvRows[i].w;
  }
  block.colour[0] = LinearChannel(shading.colour.x);
  block.colour[1] = LinearChannel(shading.colour.y);
  block.colour[2] = LinearChannel(shading.colour.z);
  block.colour[3] = shading.colour.w;
  const bool own = shading.ownPbrTexture;
  block.pbr01[0] = own ? 1.0f : shading.pbr[0];
  block.pbr01[1] = own ? 1.0f : shading.pbr[1];
  block.pbr2 = own ? 0.0f : shading.pbr[2];
}

// The mesh vertex layout shared with the other shaders that draw meshes.
std::vector<platform::gpu::VertexAttrib> MeshInputLayout();

// Display switches of the mesh drawing: bit 0x10 of the first display-flag byte draws the
// wireframe over every mesh.
struct MeshDrawSettings {
  bool wireframe = false;
};
MeshDrawSettings& GetMeshDrawSettings();

// A 1x1 white texture for items without their own, a flat bump texture, a dither pattern and a
// zero vertex stream; made on first use
// with the context current and dropped with `ReleaseMeshDefaults`.
const platform::gpu::View& DefaultWhiteTexture();
const platform::gpu::View& DefaultBumpTexture();
const platform::gpu::View& DefaultDitherTexture();
// Sixteen zero bytes, bound with stride 0 for a vertex stream a mesh does not have.
const platform::gpu::Buffer& DefaultZeroStream();
void ReleaseMeshDefaults();

}  // namespace caldrix
