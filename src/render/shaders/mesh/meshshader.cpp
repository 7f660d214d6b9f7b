/*
 * Turns requests to draw meshes into queued items and draws those items with shared GPU state.
 * Setup captures the current pass's camera, the material values and a per-instance record.
 * CanInstanceWith then tells whether two items may share one instanced draw. A shader's Draw walks
 * a queue, sets stencil reference and culling where they change, and hands each item to DrawItem.
 * DrawItem uses the shader's MeshParms to skip constants and textures that are already in place,
 * so that cache must be reset whenever something else changes those bindings. The shading source,
 * default textures and draw settings are shared by the whole process.
 */
#include "render/shaders/mesh/meshshader.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <typeinfo>
#include <vector>

#include "foundation/hash64.h"
#include "mesh/mesh.h"
#include "objects/object.h"
#include "platform/gpupipeline.h"
#include "render/device/device.h"
#include "render/device/geom.h"
#include "render/device/renderpass.h"
#include "render/device/rendertarget.h"
#include "render/shaders/shadertable.h"

namespace caldrix {

namespace gpu = platform::gpu;

namespace {

// The static sits inside a function so that it exists on first use, whatever the order in which
// files are initialised.
const MeshShadingSource*& ShadingSource() {
  static const MeshShadingSource* source = nullptr;
  return source;
}

// Decides two things below: these indices get no inverse matrix in their records, and fewer
// material values have to match for their items to be instanced together.
bool IsDepthShader(int index) { return index >= 75 && index <= 80; }

struct MeshDefaults {
  gpu::Texture white, bump, dither;
  gpu::View whiteView, bumpView, ditherView;
  gpu::Buffer zeros;
};
// Holds a pointer rather than the object, so that the GPU resources can be dropped explicitly and
// made again by the next accessor call.
std::unique_ptr<MeshDefaults>& Defaults() {
  static std::unique_ptr<MeshDefaults> defaults;
  return defaults;
}

// Expects `rgba` to hold size * size * 4 bytes, tightly packed. When the texture cannot be
// created, `view` is left as it was.
void MakeTexture(uint32_t size, const uint8_t* rgba, gpu::Texture* texture, gpu::View* view) {
  gpu::TextureDesc desc;
  desc.format = gpu::Format::kR8G8B8A8Unorm;
  desc.width = size;
  desc.height = size;
  desc.bindings = gpu::kBindShaderResource;
  gpu::Status status = gpu::Status::kOk;
  *texture = gpu::CreateTexture(desc, &status);
  if (!CheckGpuResult(status, "meshshader", __LINE__)) return;
  gpu::WritePixels(*texture, 0, 0, size, size,
                   std::span<const std::byte>(reinterpret_cast<const std::byte*>(rgba),
                                              size_t{size} * size * 4));
  *view = gpu::View::Create(*texture, gpu::ViewKind::kShaderResource, desc.format, &status);
  CheckGpuResult(status, "meshshader", __LINE__);
}

// Builds the whole set on the first request for any of its members. The set is stored even when a
// creation step reported a failure, so a failed resource is not tried again until
// ReleaseMeshDefaults has run.
MeshDefaults& EnsureDefaults() {
  if (!Defaults()) {
    auto defaults = std::make_unique<MeshDefaults>();
    const uint8_t white[4] = {255, 255, 255, 255};
    // A normal of (0, 0, 1) stored as unsigned bytes: 128 is about zero and 255 is one, so the
    // surface stays unbent.
    const uint8_t bump[4] = {128, 128, 255, 255};
    // An ordered 4x4 dither pattern in the red channel.
    static constexpr uint8_t kOrder[16] = {0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5};
    uint8_t dither[64];
    for (int i = 0; i < 16; ++i) {
      // Places each of the 16 ranks in the middle of its step of 16: rank 0 gives 8, rank 8 gives
      // 136 and rank 15 gives 248, so no threshold is fully black or white.
      const uint8_t v = static_cast<uint8_t>(kOrder[i] * 16 + 8);
      dither[i * 4] = dither[i * 4 + 1] = dither[i * 4 + 2] = v;
      dither[i * 4 + 3] = 255;
    }
    MakeTexture(1, white, &defaults->white, &defaults->whiteView);
    MakeTexture(1, bump, &defaults->bump, &defaults->bumpView);
    MakeTexture(4, dither, &defaults->dither, &defaults->ditherView);
    const float zeros[4] = {0, 0, 0, 0};
    gpu::Status status = gpu::Status::kOk;
    defaults->zeros =
        gpu::CreateBuffer(sizeof(zeros), gpu::BufferUsage::kImmutable, zeros, &status);
    CheckGpuResult(status, "meshshader", __LINE__);
    Defaults() = std::move(defaults);
  }
  return *Defaults();
}

}  // namespace

// For example, 0.5 becomes about 0.218, while 0 and 1 stay as they are. A negative input gives
// NaN, as std::pow does for a fractional exponent.
float LinearChannel(float gamma) { return std::pow(gamma, 2.2f); }

MeshShadingSource::~MeshShadingSource() = default;
// Keeps only the pointer, so the source has to stay alive until another one, or null, is set.
void SetMeshShadingSource(const MeshShadingSource* source) { ShadingSource() = source; }
const MeshShadingSource* GetMeshShadingSource() { return ShadingSource(); }

const gpu::View& DefaultWhiteTexture() { return EnsureDefaults().whiteView; }
const gpu::View& DefaultBumpTexture() { return EnsureDefaults().bumpView; }
const gpu::View& DefaultDitherTexture() { return EnsureDefaults().ditherView; }
const gpu::Buffer& DefaultZeroStream() { return EnsureDefaults().zeros; }
// References handed out by the Default accessors end here. The next accessor call builds a new
// set.
void ReleaseMeshDefaults() { Defaults().reset(); }

MeshDrawSettings& GetMeshDrawSettings() {
  static MeshDrawSettings settings;
  return settings;
}

// ---- Items.

MeshItem::~MeshItem() = default;

// Drops the item's texture references and its links to borrowed instance data, so that an idle
// item keeps no texture alive. The other fields keep their old values until Setup or CopyMeshItem
// writes them.
void MeshItem::Reset() {
  for (TextureRef& texture : textures) texture.reset();
  instanceBuffer = nullptr;
  replicated = false;
  nextInstance = nullptr;
}

bool MeshItem::AddToFrameKey(Hash64& key) const { return AddValuesToKey(key, false); }

// The captured camera is compared first, so an item queued with another camera returns false
// without adding to the key.
bool MeshItem::AddToPanKey(Hash64& key, const RenderPass& pass, PassPoint&) const {
  return passView == pass.view && passProjection == pass.projection && AddValuesToKey(key, true);
}

bool MeshItem::AddValuesToKey(Hash64& key, bool slideLeftOut) const {
  static_assert(sizeof(MeshItem) == 512 && sizeof(PlantItem) == sizeof(MeshItem),
                "a new field: add it to the frame key");
  // The exact type is compared, not the base class: a further derived item could carry fields that
  // this function does not know, and its key would miss their changes.
  if (typeid(*this) != typeid(MeshItem) && typeid(*this) != typeid(PlantItem)) return false;
  for (int value :
       {cullKind, static_cast<int>(clamp), static_cast<int>(flagByte), glowId, shaderIndex,
        static_cast<int>(replicated), static_cast<int>(instanceable), static_cast<int>(accentHost)})
    key.Add(value);
  key.Add(constants);
  for (const TextureRef& texture : textures) key.AddPointer(texture.get());
  key.Add(record);
  key.AddPointer(mesh);
  key.AddPointer(geom);
  // The instances' place in the frame's temporary buffers moves from frame to frame; their
  // bytes are the frame's own part of the key.
  key.Add(static_cast<int>(instanceBuffer != nullptr));
  key.Add(instanceCount);
  key.Add(batchKey);
  Matrix view = passView;
  // Row 3 of the view holds the camera's translation. With it cleared, two frames that differ only
  // by a slide of the camera give the same view values, while a rotation or zoom still changes the
  // key.
  if (slideLeftOut) view.m[3][0] = view.m[3][1] = view.m[3][2] = 0.0f;
  key.Add(view);
  key.Add(passProjection);
  key.AddPointer(nextInstance);
  return true;
}

// Fills the item from the request. Items are reused, so fields are written even where the value is
// a default. The captured camera is the exception: without a current pass it keeps its earlier
// value.
void MeshItem::Setup(const MeshDrawRequest& request) {
  if (const RenderPass* pass = CurrentPass()) {
    passView = pass->view;
    passProjection = pass->projection;
  }
  nextInstance = nullptr;
  shaderIndex = request.shader;
  childSlot = -1;
  depthMode = 2;
  blendMode = 0;
  sortDepth = request.sortDepth;

  // Swaps rows and columns for the shader. With i = 0 and j = 3, world[3] takes m[3][0], so the
  // translation ends up in the last element of each group of four.
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) record.world[i * 4 + j] = request.world.m[j][i];

  instanceBuffer = nullptr;
  instanceOffset = 0;
  replicated = false;
  mesh = request.mesh;
  geom = nullptr;
  // A geometry of another GPU type leaves `geom` null, and the draw functions then report that
  // there is nothing to draw.
  if (mesh && mesh->Geometry().gpu)
    geom = dynamic_cast<const MeshRenderGeom*>(mesh->Geometry().gpu.get());
  instanceCount = 0;
  instanceable = true;

  MeshShading described;
  // The source is asked only when the caller brought no shading. Without a mesh or a source,
  // `described` keeps the defaults of MeshShading.
  if (!request.shading && mesh && ShadingSource()) ShadingSource()->Describe(*mesh, &described);
  const MeshShading& shading = request.shading ? *request.shading : described;
  // A mirrored world matrix reverses the triangle winding, so the faces to drop are then the front
  // ones as the rasteriser sees them.
  cullKind = !shading.cull ? kCullNone : request.world.IsMirrored() ? kCullFront : kCullBack;
  cullMode = cullKind;
  clamp = shading.clamp;
  accentHost = shading.accentHost;
  batchKey = shading.batchKey;

  if (!IsDepthShader(request.shader)) {
    Point3 rows[3];
    request.world.Invert3x3(rows);
    for (int r = 0; r < 3; ++r) {
      record.inverse[r * 3] = rows[r].x;
      record.inverse[r * 3 + 1] = rows[r].y;
      record.inverse[r * 3 + 2] = rows[r].z;
    }
  } else {
    // Reused items may still hold an older inverse. Clearing it keeps the record's bytes, which go
    // into the frame key, independent of what the item was used for before.
    std::memset(record.inverse, 0, sizeof(record.inverse));
  }

  StoreSurfaceConstants(shading, constants);
  constants.scale = shading.scale;
  constants.shaderParm = shading.shaderParm;
  constants.one = 1.0f;
  const RenderPass* pass = CurrentPass();
  constants.notPerspective = pass && pass->kind == kPassPerspective ? 0.0f : 1.0f;
  for (int i = 0; i < 3; ++i) textures[i] = shading.textures[i];
  const Float4 zero;
  const Float4& params = request.shadingParams ? *request.shadingParams : zero;
  constants.shading[0] = params.x, constants.shading[1] = params.y, constants.shading[2] = params.z,
  constants.shading[3] = params.w;

  glowId = 0;
  // Without an object only 0x20 is set. With one, 0x20 and 0x02 are each set unless both of their
  // flag bits are present, so an object with none of those flags and no dimming starts with 0x22.
  uint8_t bits = 0x20;
  if (Object* object = request.object) {
    bits = 0;
    if (Device() && Device()->dimDepth > 0) bits |= 0x08;
    if (!((object->flags & 0x200000) && (object->advFlags & 0x200))) bits |= 0x20;
    if (!((object->flags & 0x02) && (object->advFlags & 0x02))) bits |= 0x02;
    // Receives the address of `bits` and may change them, so it has to run before the byte is
    // stored in the item, the record and the constants.
    glowId = SelectionGlowId(object, &bits);
    // A glowing object needs its own stencil reference, which one instanced draw could not vary
    // between instances.
    if (glowId != 0) instanceable = false;
  }
  flagByte = bits;
  record.info[0] = bits / 255.0f;
  record.info[1] = shading.cull ? 0.0f : 1.0f;
  record.info[2] = 0.0f;
  record.trailing = 0;
  constants.flags = bits / 255.0f;
}

// Copies field by field. The textures are counted references, so the copy keeps them alive by
// itself, while mesh, geometry and instance buffer stay borrowed. A field added to MeshItem has to
// be added here as well.
void CopyMeshItem(MeshItem& to, const MeshItem& from) {
  to.kind = from.kind;
  to.depthMode = from.depthMode;
  to.blendMode = from.blendMode;
  to.cullMode = from.cullMode;
  to.flags = from.flags;
  to.sortDepth = from.sortDepth;
  to.cullKind = from.cullKind;
  to.clamp = from.clamp;
  to.flagByte = from.flagByte;
  to.constants = from.constants;
  for (int i = 0; i < 3; ++i) to.textures[i] = from.textures[i];
  to.glowId = from.glowId;
  to.record = from.record;
  to.shaderIndex = from.shaderIndex;
  to.mesh = from.mesh;
  to.geom = from.geom;
  to.instanceBuffer = from.instanceBuffer;
  to.instanceOffset = from.instanceOffset;
  to.instanceCount = from.instanceCount;
  to.replicated = from.replicated;
  to.instanceable = from.instanceable;
  to.accentHost = from.accentHost;
  to.batchKey = from.batchKey;
  to.passView = from.passView;
  to.passProjection = from.passProjection;
  // The copy starts outside any chain; keeping the link would lead from it into the instances
  // chained to the source.
  to.nextInstance = nullptr;
}

// World matrix, inverse and info may differ, since each instance brings its own record. What sits
// in the shared constant block or a texture unit has to match.
bool MeshItem::CanInstanceWith(const MeshItem& other) const {
  // Geometry is compared by address, so two different meshes that share one geometry can still be
  // drawn together.
  if (!other.instanceable || !mesh || !other.mesh || &mesh->Geometry() != &other.mesh->Geometry())
    return false;
  if (shaderIndex != other.shaderIndex) return false;
  if (sortDepth != other.sortDepth || cullKind != other.cullKind || clamp != other.clamp)
    return false;
  const MeshConstants& a = constants;
  const MeshConstants& b = other.constants;
  if (a.scale != b.scale || a.shaderParm != b.shaderParm || textures[0] != other.textures[0])
    return false;
  for (int i = 0; i < 4; ++i)
    if (a.colour[i] != b.colour[i]) return false;
  // For the depth indices the comparison ends here; the other two textures, the PBR values and the
  // texture-coordinate rows do not keep their items apart.
  if (IsDepthShader(shaderIndex)) return true;
  if (textures[1] != other.textures[1] || textures[2] != other.textures[2]) return false;
  if (a.pbr01[0] != b.pbr01[0] || a.pbr01[1] != b.pbr01[1] || a.pbr2 != b.pbr2) return false;
  for (int i = 0; i < 4; ++i)
    if (a.uvRow0[i] != b.uvRow0[i] || a.uvRow1[i] != b.uvRow1[i]) return false;
  return true;
}

void PlantItem::Setup(const MeshDrawRequest& request) {
  MeshItem::Setup(request);
  // Adds 0x10 in the scale of the flag byte: flags 0x22 give 34/255, which becomes 50/255 for a
  // two-sided material. Only the record changes; `flagByte` and the constant block keep the plain
  // value.
  if (record.info[1] != 0.0f) record.info[0] += 16.0f / 255.0f;
}

// After this the next Take returns true whatever it is given, and the next texture bind goes
// through, since no view has a null address.
void MeshParms::Reset() {
  valid = false;
  for (const gpu::View*& texture : textures) texture = nullptr;
}

bool MeshParms::Take(const MeshConstants& c) {
  // Each memcmp spans neighbouring fields: the first 32 bytes are uvRow0 and uvRow1, the second
  // are colour, pbr01, pbr2 and scale (16 + 8 + 4 + 4). Reordering MeshConstants would silently
  // change what is compared.
  const bool same = valid && std::memcmp(c.uvRow0, constants.uvRow0, 32) == 0 &&
                    std::memcmp(c.colour, constants.colour, 32) == 0 &&
                    c.flags == constants.flags && c.shaderParm == constants.shaderParm;
  if (same) return false;
  constants = c;
  valid = true;
  return true;
}

// ---- Shaders.

std::vector<gpu::VertexAttrib> MeshInputLayout() {
  using gpu::AttribType;
  // Each entry gives location, buffer slot, component count, type and byte offset. The offsets
  // have to follow GpuMeshVertex for slot 0 and MeshInstanceRecord for slot 1.
  std::vector<gpu::VertexAttrib> layout = {
      {0, 0, 4, AttribType::kFloat, 0},                    // position, u
      {1, 0, 4, AttribType::kFloat, 16},                   // normal, v
      {2, 0, 4, AttribType::kUnsignedByteNormalized, 32},  // tangent
  };
  // The world matrix takes locations 3 to 6 at offsets 0, 16, 32 and 48. The inverse follows at 7
  // to 9 with offsets 64, 76 and 88, and info begins at 100, right after its last row.
  for (uint32_t i = 0; i < 4; ++i) layout.push_back({3 + i, 1, 4, AttribType::kFloat, 16 * i});
  for (uint32_t i = 0; i < 3; ++i) layout.push_back({7 + i, 1, 3, AttribType::kFloat, 64 + 12 * i});
  layout.push_back({10, 1, 3, AttribType::kFloat, 100});  // info
  return layout;
}

MeshShaderBase::MeshShaderBase(const MeshShaderConfig& config)
    : Shader(config.source),
      index_(config.index),
      name_(config.name),
      stencilReference_(config.stencilReference),
      plantItems_(config.plantItems),
      itemSource_(config.itemSource) {
  // Defines have to be in place before Load, which builds the program.
  for (const ShaderDefine& define : config.defines) AddDefine(define.name, define.value);
  needsModernDevice = config.needsModernDevice;
  // During this constructor a virtual call reaches this class's version, not a derived one. A
  // member with its own input layout therefore sets `loadLater` and loads from its own
  // constructor.
  if (!config.loadLater) Load();
  CreateConstantBuffer(sizeof(MeshConstants));

  // Starts from the default state, which the kinds without stencil use keep.
  gpu::StencilState stencil;
  switch (config.depth) {
    case MeshDepthKind::kWriteStencil:
      depthState = {true, true, gpu::Compare::kLessEqual};
      stencil = StencilWriteState();
      break;
    case MeshDepthKind::kAccent:
      depthState = {true, false, gpu::Compare::kLessEqual};
      stencil = StencilEqualState();
      break;
    case MeshDepthKind::kDecal:
      depthState = {true, false, gpu::Compare::kLessEqual};
      break;
    case MeshDepthKind::kUnblock:
      depthState = {true, true, gpu::Compare::kAlways};
      stencil.enabled = true;
      stencil.compare = gpu::Compare::kEqual;
      stencil.passOp = gpu::StencilOp::kDecrement;
      break;
    case MeshDepthKind::kNoDepth:
      depthState = {false, false, gpu::Compare::kAlways};
      break;
  }
  stencilState = stencil;

  blendState = gpu::BlendState{};
  switch (config.blend) {
    case MeshBlendKind::kCutout:
      blendState.alphaToCoverage = true;
      break;
    case MeshBlendKind::kOpaque:
      break;
    case MeshBlendKind::kAlphaBlend:
      blendState.targets[0] = AlphaBlending();
      // Targets 1 to 7 are masked so that a blended surface leaves what opaque meshes wrote there
      // unchanged.
      for (int i = 1; i < 8; ++i) blendState.targets[i].writeMask = 0;
      break;
    case MeshBlendKind::kNoColour:
      for (gpu::TargetBlend& target : blendState.targets) target.writeMask = 0;
      break;
  }
}

MeshShaderBase::~MeshShaderBase() { parms.Reset(); }

// The cache holds bare view addresses that it does not own. Forgetting them each frame keeps a new
// view at a reused address from being taken for one already bound.
void MeshShaderBase::EndFrame() {
  parms.Reset();
  Shader::EndFrame();
}

// TakeMeshItem casts whatever this returns, so an override has to return a MeshItem or a class
// derived from it.
ShaderItem* MeshShaderBase::NewItem() {
  if (plantItems_) return new PlantItem();
  return new MeshItem();
}

std::vector<gpu::VertexAttrib> MeshShaderBase::GetInputLayout() const { return MeshInputLayout(); }

void MeshShaderBase::SetSamplers() {
  RenderDevice* device = Device();
  if (!device) return;
  const bool bank = device->highQualityMode;
  gpu::BindSampler(0, &device->GetSampler(bank, SamplerKind::kAnisotropicWrap));
  gpu::BindSampler(1, &device->GetSampler(bank, SamplerKind::kAnisotropicClamp));
}

// Falls back to the shader's own queue when the named table entry has no shader. A borrowed queue
// must still hold its items when this shader draws.
const ShaderItemList& MeshShaderBase::DrawnItems() const {
  if (itemSource_ >= 0) {
    if (const Shader* source = GetShader(itemSource_)) return source->Queue();
  }
  return Queue();
}

// Needs a current pass once there is something to draw. Shared state is set once before the loop;
// inside it, stencil reference and raster state are sent only when they change from one item to
// the next.
void MeshShaderBase::Draw() {
  const ShaderItemList& items = DrawnItems();
  if (items.Empty() || !IsEnabled()) return;
  // Comes before the program test because a reload can change whether there is a program.
  CheckReload();
  if (!program) return;
  RenderPass* pass = CurrentPass();
  RenderDevice* device = Device();
  if (pass->targetSet) pass->targetSet->BindGBuffer();
  SetSamplers();
  // Other shaders may have used the same units and blocks since the last draw, so the first item
  // has to upload and bind everything.
  parms.Reset();
  BeginFrame();
  gpu::BindTexture(3, &DefaultDitherTexture());
  uint32_t reference = GetStencilRef();
  BindPipeline(reference);
  // Matches no cull kind, so the first item sets the raster state.
  int lastCull = -1;
  const bool wireframe = GetMeshDrawSettings().wireframe;
  for (ShaderItem* entry = items.Head(); entry; entry = entry->next) {
    MeshItem& item = *static_cast<MeshItem*>(entry);
    // Hosts of accents write 2, the value accent shaders test for; other items use the shader's
    // own reference. The two may alternate within one queue.
    const uint32_t wanted = item.accentHost ? 2 : GetStencilRef();
    if (wanted != reference) {
      reference = wanted;
      gpu::SetStencilState(stencilState, reference);
    }
    if (item.cullKind != lastCull && device) {
      lastCull = item.cullKind;
      int state = 0;
      // The volume's voxelisation looks at every face from one side or the other.
      if (item.cullKind == kCullNone || pass->mask == kRenderLitVolume) {
        state = 1;
      } else if (item.cullKind == kCullBack) {
        // A mirrored pass turns the winding round once more, so states 0 and 2 change places: a
        // back-culled item uses 0 normally and 2 in a mirrored pass.
        state = pass->mirrored ? 2 : 0;
      } else {
        state = pass->mirrored ? 0 : 2;
      }
      gpu::SetRasterState(device->GetRasterState(state));
    }
    DrawItem(item);
    // The overlay in DrawItem leaves its own raster state set, so the next item must set its state
    // again even if its cull kind is the same.
    if (wireframe) lastCull = -1;
  }
  // Leaves no item texture or dither pattern bound for whatever is drawn next.
  for (uint32_t unit = 0; unit < 8; ++unit) gpu::BindTexture(unit, nullptr);
}

void WriteMeshReplicas(const MeshRenderGeom& geom, const std::byte* records, uint32_t count,
                       std::vector<std::byte>& out) {
  const std::vector<GpuMeshVertex>& vertices = geom.replicaVertices;
  const std::vector<uint32_t>& indices = geom.replicaIndices;
  const size_t copies = size_t{count} * vertices.size();
  // With 3 instances of a mesh of 4 vertices and 6 indices, there are 12 copies: vertices fill
  // bytes 0 to 431, records start at 432, indices at 1824, and the total is 1896 bytes.
  // DrawMeshReplicas computes the same offsets, so both must change together.
  out.resize(copies * (sizeof(GpuMeshVertex) + sizeof(MeshInstanceRecord)) +
             size_t{count} * indices.size() * sizeof(uint32_t));
  std::byte* vertexOut = out.data();
  std::byte* recordOut = vertexOut + copies * sizeof(GpuMeshVertex);
  auto* indexOut = reinterpret_cast<uint32_t*>(recordOut + copies * sizeof(MeshInstanceRecord));
  const auto perCopy = static_cast<uint32_t>(vertices.size());
  for (uint32_t instance = 0; instance < count; ++instance) {
    std::memcpy(vertexOut, vertices.data(), vertices.size() * sizeof(GpuMeshVertex));
    vertexOut += vertices.size() * sizeof(GpuMeshVertex);
    for (uint32_t vertex = 0; vertex < perCopy; ++vertex) {
      std::memcpy(recordOut, records + size_t{instance} * sizeof(MeshInstanceRecord),
                  sizeof(MeshInstanceRecord));
      recordOut += sizeof(MeshInstanceRecord);
    }
    // Moves each index into its own copy's vertices: with 4 vertices per copy, index 3 of instance
    // 2 becomes 11.
    for (const uint32_t index : indices) *indexOut++ = index + instance * perCopy;
  }
}

// `instanceOffset` is where the replica block starts in the buffer, and `instanceCount` still
// counts instances, not vertices.
bool DrawMeshReplicas(const gpu::VertexLayout& layout, const MeshItem& item) {
  if (!item.geom || !item.instanceBuffer || item.instanceCount == 0) return false;
  const MeshRenderGeom& geom = *item.geom;
  const size_t copies = size_t{item.instanceCount} * geom.replicaVertices.size();
  const size_t indexCount = size_t{item.instanceCount} * geom.replicaIndices.size();
  if (copies == 0 || indexCount == 0) return false;
  const size_t records = item.instanceOffset + copies * sizeof(GpuMeshVertex);
  // The index buffer is bound without an offset, so the start is passed as an index count from the
  // beginning of the buffer. A block at 1000 with 12 copies has its records at 1432 and indices at
  // 2824, first index 706. The offset must therefore be a multiple of 4.
  const size_t firstIndex = records + copies * sizeof(MeshInstanceRecord);
  gpu::BindVertexBuffer(layout, 0, *item.instanceBuffer, item.instanceOffset,
                        sizeof(GpuMeshVertex));
  gpu::BindVertexBuffer(layout, 1, *item.instanceBuffer, records, sizeof(MeshInstanceRecord));
  gpu::BindIndexBuffer(layout, *item.instanceBuffer);
  // Divisor 0 advances the records with each vertex. It is set back to 1 after the draw because
  // the same layout also serves real instanced draws.
  gpu::SetVertexSlotDivisor(layout, 1, 0);
  gpu::DrawIndexed(gpu::Topology::kTriangleList, static_cast<uint32_t>(indexCount),
                   static_cast<uint32_t>(firstIndex / sizeof(uint32_t)), 0);
  gpu::SetVertexSlotDivisor(layout, 1, 1);
  return true;
}

// All checks come before the first bind, so a false result leaves the bindings untouched.
bool DrawMeshInstances(const gpu::VertexLayout& layout, const MeshItem& item) {
  if (item.replicated) return DrawMeshReplicas(layout, item);
  if (!item.geom || !item.instanceBuffer || item.instanceCount == 0 || item.geom->indexCount == 0)
    return false;
  gpu::BindVertexBuffer(layout, 0, item.geom->vertexBuffer, 0, sizeof(GpuMeshVertex));
  gpu::BindVertexBuffer(layout, 1, *item.instanceBuffer, item.instanceOffset,
                        sizeof(MeshInstanceRecord));
  gpu::BindIndexBuffer(layout, item.geom->indexBuffer);
  gpu::DrawIndexedInstanced(gpu::Topology::kTriangleList,
                            static_cast<uint32_t>(item.geom->indexCount), item.instanceCount, 0, 0);
  return true;
}

// Compares addresses and rebinds all three units when one differs, so `textureRebinds` counts sets
// rather than single textures.
void MeshShaderBase::BindItemTextures(const MeshItem& item) {
  const gpu::View* views[3];
  for (int i = 0; i < 3; ++i)
    views[i] = item.textures[i] ? item.textures[i].get()
               : i == 1         ? &DefaultBumpTexture()
                                : &DefaultWhiteTexture();
  if (views[0] == parms.textures[0] && views[1] == parms.textures[1] &&
      views[2] == parms.textures[2])
    return;
  ++textureRebinds;
  for (uint32_t i = 0; i < 3; ++i) {
    gpu::BindTexture(i, views[i]);
    parms.textures[i] = views[i];
  }
}

bool MeshShaderBase::DrawInstances(const MeshItem& item) const {
  return DrawMeshInstances(inputLayout, item);
}

// When nothing was drawn, the wireframe part is skipped too; it relies on the geometry and the
// buffer bindings of the draw before it.
void MeshShaderBase::DrawItem(MeshItem& item) {
  if (parms.Take(item.constants)) {
    BindStreamedBlock(1, &item.constants, sizeof(MeshConstants));
    ++constantUploads;
  }
  BindItemTextures(item);
  if (!DrawInstances(item)) return;
  if (GetMeshDrawSettings().wireframe && Device()) {
    gpu::SetRasterState(Device()->GetRasterState(GetWireframeState()));
    // Plain textures keep the material's pictures out of the lines.
    gpu::BindTexture(0, &DefaultWhiteTexture());
    gpu::BindTexture(1, &DefaultBumpTexture());
    // Replicas go through the full routine because their records need the per-vertex divisor
    // again. The plain case can repeat the draw call with the buffers still bound.
    if (item.replicated) {
      DrawMeshReplicas(inputLayout, item);
    } else {
      gpu::DrawIndexedInstanced(gpu::Topology::kTriangleList,
                                static_cast<uint32_t>(item.geom->indexCount), item.instanceCount, 0,
                                0);
    }
    // Units 0 and 1 now hold the defaults, which the cache does not know. Without the reset, a
    // following item with the same textures would be drawn with the overlay's.
    parms.Reset();
  }
}

}  // namespace caldrix
