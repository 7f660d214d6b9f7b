/*
 * Draws high-detail plants into the scene, into depth passes and into the stencil mask of the
 * selection glow, and builds thinned copies of their meshes for a moving camera. An item's Setup
 * settles its mesh, geometry and program variant; the draw loops read these as they walk the
 * queue, rebinding programs and samplers only where they change. The wind belongs to the scene
 * shader, and the depth and glow shaders update that same wind, so a shadow sways with its plant.
 * The loops reset their cached state and update the wind before the first item is drawn.
 */
#include "render/shaders/mesh/hdplantshader.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>

#include "foundation/math/box3.h"
#include "foundation/math/random.h"
#include "mesh/mesh.h"
#include "mesh/meshgeometry.h"
#include "render/coarsepicture.h"
#include "render/device/device.h"
#include "render/device/geom.h"
#include "render/device/renderpass.h"
#include "render/device/rendertarget.h"
#include "render/renderinputs.h"
#include "render/shaders/shadertable.h"

namespace caldrix {

namespace gpu = platform::gpu;

namespace {

constexpr float kDegree = 3.14159265f / 180.0f;
constexpr uint32_t kWindSlot = 2;
constexpr uint32_t kWindStream = 2;
constexpr uint32_t kTrimStream = 3;

// The pointer lives inside a function so that it is initialised even when another file's static
// initialiser registers through it. While it is null, Setup gives plants a clearance of 0.
PlantClearanceFunction& ClearanceFunction() {
  static PlantClearanceFunction function = nullptr;
  return function;
}

const MeshRenderGeom* GeomOf(const MeshItem& item) { return item.geom; }

void BindSampler0(uint8_t clamp) {
  if (const RenderDevice* device = Device())
    gpu::BindSampler(
        0, &device->GetSampler(device->highQualityMode, clamp ? SamplerKind::kAnisotropicClamp
                                                              : SamplerKind::kAnisotropicWrap));
}

// Never negative: an item of another type, or one whose variant is still -1, counts as variant 0.
// The draw loops rely on this, since they start from -1 and so bind a program for the first item.
int VariantOf(const MeshItem& item) {
  const auto* plant = dynamic_cast<const HDPlantItem*>(&item);
  return plant && plant->variant >= 0 ? plant->variant : 0;
}

// A moving camera's plant meshes keep one piece in three, each enlarged by the square root of
// three about its centre (a long piece only across its length) so that what is kept covers
// about what the three did.
constexpr size_t kThinKeepEvery = 3;
// Area grows with the square of the scale, so 1.732 triples it and makes up for the two pieces
// dropped. ShapePieces also compares scales with this exact value to recognise enlarged pieces.
const float kThinEnlargement = std::sqrt(static_cast<float>(kThinKeepEvery));
// Pieces longer than this share of the mesh's largest extent are long; in a mesh of no more
// pieces than kThinFewPieces (a trunk and its boughs) they all stay as they are.
constexpr float kThinLongPiece = 0.25f;
constexpr size_t kThinFewPieces = 16;
// Marks a vertex that no triangle uses, a root without a number yet and, in ThinPlantMesh, a
// vertex not copied yet.
constexpr uint32_t kNoPiece = 0xFFFFFFFFu;

float LargestExtent(const Box3& box) {
  return std::max({box.maxX - box.minX, box.maxY - box.minY, box.maxZ - box.minZ});
}

// Finds the representative of v's set, the entry that is its own parent, and shortens the path on
// the way. With the chain 3 to 2 to 1 to 0, a search from 3 points 3 at 1, steps to 1, then
// reaches 0; the next search from 3 skips 2.
uint32_t FindRoot(std::vector<uint32_t>& parent, uint32_t v) {
  while (parent[v] != v) {
    parent[v] = parent[parent[v]];
    v = parent[v];
  }
  return v;
}

// How one piece of a thinned mesh is kept.
struct PieceShape {
  Box3 box;
  Point3 centre;
  Point3 axis;         // the long direction of a long piece; zero for the others
  float scale = 0.0f;  // 0: left out
};

// The piece of every vertex (corners joined through triangles), numbered in the order the
// triangles first reach them; `pieces` gets each piece's bounds.
std::vector<uint32_t> NumberPieces(const MeshGeometry& geometry, std::vector<PieceShape>& pieces) {
  // Union-find over vertex indices. Corners join by index and not by position, so two vertices at
  // the same place with different indices can end in different pieces. Each index must be below
  // the vertex count, as nothing here checks it.
  const size_t count = geometry.vertices.size();
  std::vector<uint32_t> parent(count);
  std::iota(parent.begin(), parent.end(), 0u);
  const std::vector<uint32_t>& indices = geometry.indices;
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    // `a` is a root, and the roots of the other two corners are hung below it. If a corner already
    // belongs to `a`, the assignment sets parent[a] to a and changes nothing.
    const uint32_t a = FindRoot(parent, indices[i]);
    parent[FindRoot(parent, indices[i + 1])] = a;
    parent[FindRoot(parent, indices[i + 2])] = a;
  }
  // Numbers follow the index order, so the same mesh always thins the same way. Triangles (0,1,2),
  // (3,4,5), (2,1,6) give piece 0 to vertices 0, 1, 2 and 6, and piece 1 to 3, 4 and 5.
  std::vector<uint32_t> pieceOfRoot(count, kNoPiece);
  std::vector<uint32_t> piece(count, kNoPiece);
  for (uint32_t index : indices) {
    const uint32_t root = FindRoot(parent, index);
    if (pieceOfRoot[root] == kNoPiece) {
      pieceOfRoot[root] = static_cast<uint32_t>(pieces.size());
      pieces.emplace_back();
    }
    piece[index] = pieceOfRoot[root];
    pieces[piece[index]].box.AddPoint(geometry.vertices[index].position);
  }
  return piece;
}

// The sums over a piece's corners from which its long direction is found.
struct PieceMoments {
  // Doubles, because the covariance subtracts two nearly equal products when a small piece lies
  // far from the origin, and floats would lose the difference.
  double count = 0.0;
  double sum[3] = {0.0, 0.0, 0.0};
  double products[3][3] = {};
};

// The principal direction of the corners summed in `m` (power iteration on their covariance,
// from the longest axis of `box`).
Point3 PrincipalAxis(const PieceMoments& m, const Box3& box) {
  // Covariance as the mean of the products less the product of the means: corners at x = 0 and x =
  // 2 give 2 - 1 = 1. The count must be above zero, which ShapePieces checks before calling.
  double cov[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      cov[i][j] = m.products[i][j] / m.count - (m.sum[i] / m.count) * (m.sum[j] / m.count);
  const float sides[3] = {box.maxX - box.minX, box.maxY - box.minY, box.maxZ - box.minZ};
  const int longest = static_cast<int>(std::max_element(sides, sides + 3) - sides);
  double v[3] = {0.0, 0.0, 0.0};
  v[longest] = 1.0;
  constexpr int kIterations = 16;
  // Each multiplication stretches v most along the direction of greatest spread, and normalising
  // keeps its length at 1, so v turns towards that direction. Its sign does not matter, because
  // PlaceInPiece uses the axis twice in one product.
  for (int step = 0; step < kIterations; ++step) {
    double next[3];
    for (int i = 0; i < 3; ++i) next[i] = cov[i][0] * v[0] + cov[i][1] * v[1] + cov[i][2] * v[2];
    const double length = std::sqrt(next[0] * next[0] + next[1] * next[1] + next[2] * next[2]);
    // A zero product, as when the corners coincide, cannot be normalised; v keeps its last unit
    // direction.
    if (length == 0.0) break;
    for (int i = 0; i < 3; ++i) v[i] = next[i] / length;
  }
  return {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])};
}

// Decides which pieces stay and how, and finds the long direction of each long piece kept.
void ShapePieces(const MeshGeometry& geometry, const std::vector<uint32_t>& piece,
                 std::vector<PieceShape>& pieces) {
  // The limit is relative to the mesh: in one 8 units across, a piece longer than 2 is long.
  const float longPiece = kThinLongPiece * LargestExtent(geometry.bounds);
  const bool structure = pieces.size() <= kThinFewPieces;
  std::vector<char> isLong(pieces.size(), 0);
  for (size_t p = 0; p < pieces.size(); ++p) {
    PieceShape& shape = pieces[p];
    shape.centre = (shape.box.Min() + shape.box.Max()) * 0.5f;
    isLong[p] = LargestExtent(shape.box) > longPiece;
    // Being long exempts a piece only in a mesh of few pieces. Among 10 pieces a long number 5
    // stays at scale 1; among 40 it is dropped, since 5 % 3 is 2, while number 6 is kept and
    // enlarged. Piece 0 is kept in either case.
    if (structure && isLong[p]) {
      shape.scale = 1.0f;
    } else if (p % kThinKeepEvery == 0) {
      shape.scale = kThinEnlargement;
    }
  }
  std::vector<PieceMoments> moments(pieces.size());
  // Walks vertices rather than indices, so a corner shared by several triangles weighs no more
  // than another.
  for (size_t v = 0; v < piece.size(); ++v) {
    const uint32_t p = piece[v];
    // Only long pieces that are enlarged need an axis. The exact float comparison holds because
    // the scale was assigned from this same constant.
    if (p == kNoPiece || !isLong[p] || pieces[p].scale != kThinEnlargement) continue;
    const Point3& at = geometry.vertices[v].position;
    const double c[3] = {at.x, at.y, at.z};
    PieceMoments& m = moments[p];
    m.count += 1.0;
    for (int i = 0; i < 3; ++i) {
      m.sum[i] += c[i];
      for (int j = 0; j < 3; ++j) m.products[i][j] += c[i] * c[j];
    }
  }
  for (size_t p = 0; p < pieces.size(); ++p) {
    // Pieces without summed corners keep a zero axis, which makes PlaceInPiece scale them evenly
    // in all directions.
    if (moments[p].count > 0.0) pieces[p].axis = PrincipalAxis(moments[p], pieces[p].box);
  }
}

// A vertex of a kept piece where the thinned mesh puts it.
Point3 PlaceInPiece(const Point3& position, const PieceShape& shape) {
  // Splits the offset into a part along the axis, which is kept, and the rest, which is scaled.
  // For offset (3,1,0) and scale 1.732, an axis along x gives (3,1.732,0), so the piece grows
  // thicker but not longer; a zero axis gives (5.196,1.732,0).
  const Point3 offset = position - shape.centre;
  const Point3 along = shape.axis * Dot(offset, shape.axis);
  return shape.centre + along + (offset - along) * shape.scale;
}

}  // namespace

std::unique_ptr<Mesh> ThinPlantMesh(const Mesh& mesh) {
  const MeshGeometry& geometry = mesh.Geometry();
  // The new mesh renumbers its vertices and is given no morph targets, so only plain static
  // geometry can be rebuilt this way.
  if (geometry.dynamic || geometry.IsSkinned() || !geometry.morphTargets.empty() ||
      geometry.indices.empty()) {
    return nullptr;
  }
  std::vector<PieceShape> pieces;
  const std::vector<uint32_t> piece = NumberPieces(geometry, pieces);
  ShapePieces(geometry, piece, pieces);
  // Old vertex number to new one, so that a shared corner is copied and moved once. Kept triangles
  // (0,1,2) and (2,1,9) become 0,1,2 and 2,1,3.
  std::vector<uint32_t> remap(geometry.vertices.size(), kNoPiece);
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> tangents;
  std::vector<Float4> pointData;
  std::vector<uint32_t> vertexData;
  std::vector<uint32_t> indices;
  for (size_t i = 0; i + 2 < geometry.indices.size(); i += 3) {
    // The corners of a triangle always share a piece, so the first one decides for all three.
    const PieceShape& shape = pieces[piece[geometry.indices[i]]];
    if (shape.scale == 0.0f) continue;
    for (size_t k = i; k < i + 3; ++k) {
      const uint32_t from = geometry.indices[k];
      if (remap[from] == kNoPiece) {
        remap[from] = static_cast<uint32_t>(vertices.size());
        MeshVertex vertex = geometry.vertices[from];
        vertex.position = PlaceInPiece(vertex.position, shape);
        vertices.push_back(vertex);
        // The optional arrays grow in step with `vertices`; an array that is present must hold an
        // entry for each source vertex.
        if (!geometry.tangents.empty()) tangents.push_back(geometry.tangents[from]);
        if (!geometry.pointData.empty()) pointData.push_back(geometry.pointData[from]);
        if (!geometry.vertexData.empty()) vertexData.push_back(geometry.vertexData[from]);
      }
      indices.push_back(remap[from]);
    }
  }
  // An unchanged index count means no piece was dropped. Any enlargement is then thrown away too,
  // and the caller draws the original mesh.
  if (indices.empty() || indices.size() == geometry.indices.size()) return nullptr;
  MeshArrays arrays;
  arrays.vertices = vertices.data();
  arrays.vertexCount = static_cast<int>(vertices.size());
  arrays.indices = indices.data();
  arrays.indexCount = static_cast<int>(indices.size());
  if (!tangents.empty()) arrays.tangents = tangents.data();
  if (!pointData.empty()) arrays.pointData = pointData.data();
  if (!vertexData.empty()) arrays.vertexData = vertexData.data();
  return Mesh::CreateFromArrays(arrays, mesh.GetMaterial(), false);
}

const Mesh& MovingPlantMesh(const Mesh& mesh) {
  const auto* geom = dynamic_cast<const MeshRenderGeom*>(mesh.Geometry().gpu.get());
  if (!geom) return mesh;
  if (!geom->movingStandInMade) {
    geom->movingStandInMade = true;
    geom->movingStandIn = ThinPlantMesh(mesh);
  }
  return geom->movingStandIn ? *geom->movingStandIn : mesh;
}

void SetPlantClearanceFunction(PlantClearanceFunction function) { ClearanceFunction() = function; }

// ---- Items.

void HDPlantItem::Setup(const MeshDrawRequest& request) {
  // The base goes first, because the steps below read and change the mesh, geom, constants and
  // record it works on.
  MeshItem::Setup(request);
  // A moving camera's coarse picture draws the thinner stand-in, shaded as the mesh itself.
  if (mesh && geom && DrawingCoarsePicture()) {
    // The mesh and its geometry are swapped together or not at all, so the item never pairs one
    // mesh with the buffers of another. This has to precede the choice of variant, which looks for
    // wind data in the geometry that will be drawn.
    const Mesh& standIn = MovingPlantMesh(*mesh);
    const auto* standInGeom = dynamic_cast<const MeshRenderGeom*>(standIn.Geometry().gpu.get());
    if (standInGeom) {
      mesh = &standIn;
      geom = standInGeom;
    }
  }
  // The last material value is the level-of-detail fade: a fading plant dithers.
  variant = constants.scale < 1.0f ? kHDPlantDitherVariant : 0;
  // The two variant values are separate bits, so adding combines them: a plant fading at 0.4 with
  // wind data gets 2 + 1 = 3.
  if (geom && geom->extra16Buffer) variant += kHDPlantWindVariant;
  // The two-sided flag must be read before info[1] is overwritten with the clearance below.
  const bool twoSided = record.info[1] != 0.0f;
  if (!twoSided) record.info[0] += 16.0f / 255.0f;
  const PlantClearanceFunction clearance = ClearanceFunction();
  record.info[1] = clearance && request.object ? clearance(request.object) : 0.0f;
}

// ---- Wind.

HDPlantWind::HDPlantWind() {
  // A phase for each matrix keeps the branches from swaying in step; a draw of 32767 gives a phase
  // of 10.
  for (float& value : phases) value = static_cast<float>(RandomDraw()) / 32767.0f * 10.0f;
}

float HDPlantWind::TargetStrength(int windAmount) {
  return WindModeStrength(WindModeOfAmount(windAmount));
}

void HDPlantWind::Update() {
  RenderPass* pass = CurrentPass();
  RenderPass* root = pass ? pass->GetRoot() : nullptr;
  // The root pass decides as well as the pass itself: a depth pass sways its plants only if its
  // root has one of these three mask bits.
  const bool threeD = pass && (pass->kind == kPassPerspective || pass->kind == kPassDepthOnly) &&
                      root && (root->mask & (kRenderInteractive | kRenderFinal | kRenderMirror));
  if (threeD) {
    const RenderInputs& inputs = GetRenderInputs();
    // Several passes can draw plants in one frame. Only the first of them advances the wind;
    // otherwise it would blow faster the more passes there are. Starting `frame` at -1 lets frame
    // 0 count as new.
    if (static_cast<int64_t>(inputs.frameCounter) != frame) {
      frame = inputs.frameCounter;
      valid = false;
      const float dt = inputs.frameTimeStep;
      // Covers a share of 8 * dt of the remaining difference: with dt 0.05 that is 40%, so
      // strength goes from 0 to 0.8 towards a target of 2.
      strength += (TargetStrength(inputs.windAmount) - strength) * 8.0f * dt;
      // The phase advances by the strength, so a stronger wind swings the branches faster as well
      // as farther.
      phase += strength * dt;
    }
    // Also reached without a new frame, after a pass at rest has overwritten the matrices; they
    // are then rebuilt from the unchanged phase.
    if (!valid) {
      valid = true;
      for (size_t k = 1; k <= matrices.size(); ++k) {
        const float a = phase * 2.25f + phases[k - 1];
        // Mixes in the phase of the next matrix; for the last one, k = 32 wraps round to
        // phases[0].
        const float b = phase * 0.8f + phases[k % phases.size()];
        Matrix& m = matrices[k - 1];
        m = Matrix();
        // Each bracket lies between -2 and 2, so a strength of 1.5 turns a branch by at most 3
        // degrees about each axis.
        m.RotateX((std::cos(b) + std::sin(1.15f * a)) * kDegree * strength);
        m.RotateY((std::sin(-1.05f * b) + std::cos(1.25f * a)) * kDegree * strength);
        m.RotateZ((std::cos(1.5f * b) + std::sin(-0.5f * a)) * kDegree * strength);
      }
    }
  } else {
    for (Matrix& m : matrices) m = Matrix();
    valid = false;
  }
  // Room for exactly the 32 matrices; the size must change with the array. The block is bound on
  // each call, even when the matrices are unchanged.
  float block[32 * 16];
  for (size_t i = 0; i < matrices.size(); ++i) StoreTransposed(&block[i * 16], matrices[i]);
  BindStreamedBlock(kWindSlot, block, sizeof(block));
}

// ---- Streams and variants.

std::vector<gpu::VertexAttrib> HDPlantInputLayout() {
  std::vector<gpu::VertexAttrib> layout = MeshInputLayout();
  // Four floats of wind and one of trimming height match the strides of 16 and 4 bytes bound in
  // DrawHDPlantInstances.
  layout.push_back({11, kWindStream, 4, gpu::AttribType::kFloat, 0});
  layout.push_back({12, kTrimStream, 1, gpu::AttribType::kFloat, 0});
  return layout;
}

bool DrawHDPlantInstances(const gpu::VertexLayout& layout, const MeshItem& item) {
  const MeshRenderGeom* geom = GeomOf(item);
  if (item.replicated) {
    // Replicas are of meshes without wind or trim data.
    gpu::BindVertexBuffer(layout, kWindStream, DefaultZeroStream(), 0, 0);
    gpu::BindVertexBuffer(layout, kTrimStream, DefaultZeroStream(), 0, 0);
    return DrawMeshReplicas(layout, item);
  }
  // Returns false when there is nothing to draw, before any stream is bound.
  if (!geom || !item.instanceBuffer || item.instanceCount == 0 || geom->indexCount == 0)
    return false;
  gpu::BindVertexBuffer(layout, 0, geom->vertexBuffer, 0, sizeof(GpuMeshVertex));
  gpu::BindVertexBuffer(layout, 1, *item.instanceBuffer, item.instanceOffset,
                        sizeof(MeshInstanceRecord));
  if (geom->extra16Buffer) {
    gpu::BindVertexBuffer(layout, kWindStream, geom->extra16Buffer, 0, 16);
  } else {
    // The layout declares this stream for every plant mesh, so one without wind data needs the
    // zeros bound, or the stream of an earlier item would stay in place.
    gpu::BindVertexBuffer(layout, kWindStream, DefaultZeroStream(), 0, 0);
  }
  if (geom->extra4Buffer) {
    gpu::BindVertexBuffer(layout, kTrimStream, geom->extra4Buffer, 0, 4);
  } else {
    gpu::BindVertexBuffer(layout, kTrimStream, DefaultZeroStream(), 0, 0);
  }
  gpu::BindIndexBuffer(layout, geom->indexBuffer);
  gpu::DrawIndexedInstanced(gpu::Topology::kTriangleList, static_cast<uint32_t>(geom->indexCount),
                            item.instanceCount, 0, 0);
  return true;
}

bool HDPlantVariants::Compile(const std::vector<ShaderDefine>& defines, const Compiler& compile) {
  bool ok = true;
  for (int variant = 1; variant < kHDPlantVariants; ++variant) {
    std::vector<ShaderDefine> set = defines;
    if (variant & kHDPlantWindVariant) set.push_back({"kWind", "1"});
    if (variant & kHDPlantDitherVariant) set.push_back({"kDither", "1"});
    // The compile call stands before `ok` so that one failed variant does not keep the later ones
    // from being compiled.
    ok = compile(set, programs_[static_cast<size_t>(variant)]) && ok;
  }
  return ok;
}

const gpu::Program& HDPlantVariants::Get(const gpu::Program& base, int variant) const {
  if (variant <= 0 || variant >= kHDPlantVariants) return base;
  const gpu::Program& program = programs_[static_cast<size_t>(variant)];
  // A variant without a program also falls back to the base, so the plant is still drawn, only
  // without its wind or dithering.
  return program ? program : base;
}

// ---- Scene.

namespace {
// While a base constructor runs, virtual calls do not reach the derived class. A load at that
// point would miss the plant input layout and the variants.
MeshShaderConfig LoadingLater(MeshShaderConfig config) {
  config.loadLater = true;
  return config;
}
}  // namespace

// Loaded here, once the plant layout and variants are this class's.
HDPlantShader::HDPlantShader(const MeshShaderConfig& config)
    : MeshShaderBase(LoadingLater(config)) {
  Load();
}

std::vector<gpu::VertexAttrib> HDPlantShader::GetInputLayout() const {
  return HDPlantInputLayout();
}

bool HDPlantShader::Load(ShaderLoadMode mode) {
  if (!MeshShaderBase::Load(mode)) return false;
  if (!CompilesProgram()) return true;
  // False if any variant fails, even though the base program has loaded by then.
  return variants_.Compile(Defines(), [&](const std::vector<ShaderDefine>& set, gpu::Program& out) {
    return CompileProgram(mode, set, out);
  });
}

bool HDPlantShader::DrawInstances(const MeshItem& item) const {
  return DrawHDPlantInstances(inputLayout, item);
}

void HDPlantShader::Draw() {
  if (!BeginGBufferDraw()) return;
  RenderDevice* device = Device();
  // Forgets the constants and textures of the last draw, as other shaders may have bound their own
  // since.
  parms.Reset();
  wind.Update();
  gpu::BindTexture(3, &DefaultDitherTexture());
  const bool wireframe = GetMeshDrawSettings().wireframe;
  int cull = -1;
  int sampler = -1;
  int variant = -1;
  for (ShaderItem* entry = Queue().Head(); entry; entry = entry->next) {
    MeshItem& item = *static_cast<MeshItem*>(entry);
    if (item.cullMode != cull || wireframe) {
      cull = item.cullMode;
      gpu::SetRasterState(device->GetCullState(cull));
    }
    if (item.clamp != sampler) {
      sampler = item.clamp;
      BindSampler0(item.clamp);
    }
    if (VariantOf(item) != variant) {
      variant = VariantOf(item);
      gpu::UseProgram(variants_.Get(program, variant));
      ++variantBinds;
    }
    DrawItem(item);
  }
  for (uint32_t unit = 0; unit < 4; ++unit) gpu::BindTexture(unit, nullptr);
}

HDPlantShader* GetHDPlantShader() {
  return dynamic_cast<HDPlantShader*>(GetShader(kShaderHDPlant));
}

// ---- Depth and selection glow.

HDPlantDepthShader::HDPlantDepthShader(std::string sourceFile, int entry, std::string name)
    : MeshDepthShader(std::move(sourceFile), entry, std::move(name), true) {
  // The glow shader's constructor comes through here too. It overrides neither Load nor
  // GetInputLayout, so loading at this level serves it as well.
  Load();
}

std::vector<gpu::VertexAttrib> HDPlantDepthShader::GetInputLayout() const {
  return HDPlantInputLayout();
}

bool HDPlantDepthShader::Load(ShaderLoadMode mode) {
  if (!MeshDepthShader::Load(mode)) return false;
  if (!CompilesProgram()) return true;
  return variants_.Compile(Defines(), [&](const std::vector<ShaderDefine>& set, gpu::Program& out) {
    return CompileProgram(mode, set, out);
  });
}

bool HDPlantDepthShader::DrawInstances(const MeshItem& item) const {
  return DrawHDPlantInstances(inputLayout, item);
}

// `bound` belongs to the calling loop and starts at -1 for each draw, because other shaders change
// the program in between.
void HDPlantDepthShader::BindVariant(const MeshItem& item, int& bound) {
  const int variant = VariantOf(item);
  if (variant == bound) return;
  bound = variant;
  gpu::UseProgram(variants_.Get(program, variant));
}

void HDPlantDepthShader::Draw() {
  if (Queue().Empty() || !IsEnabled()) return;
  CheckReload();
  RenderDevice* device = Device();
  if (!device || !program) return;
  BindPipeline(1);
  parms.Reset();
  ForgetObjectConstants();
  // Binds the wind block before any item is drawn; if the table has no plant shader, this loop
  // binds none.
  if (HDPlantShader* plants = GetHDPlantShader()) plants->wind.Update();
  gpu::BindTexture(1, &DefaultDitherTexture());
  int cull = -1;
  int sampler = -1;
  int variant = -1;
  for (ShaderItem* entry = Queue().Head(); entry; entry = entry->next) {
    MeshItem& item = *static_cast<MeshItem*>(entry);
    if (item.cullMode != cull) {
      cull = item.cullMode;
      gpu::SetRasterState(device->GetDepthRasterState(cull));
    }
    if (item.clamp != sampler) {
      sampler = item.clamp;
      BindSampler0(item.clamp);
    }
    BindVariant(item, variant);
    DrawItem(item);
  }
  for (uint32_t unit = 0; unit < 2; ++unit) gpu::BindTexture(unit, nullptr);
  // The shaders after this one read the pass's own constants at slot 0.
  gpu::BindUniformBuffer(0, device->passConstantBuffer, 0, sizeof(PassConstants));
}

HDPlantSelGlowShader::HDPlantSelGlowShader()
    : HDPlantDepthShader("data\\shaders\\hdplantselglow.glsl", kShaderHDPlantSelGlow,
                         "HDPlantDepth") {}

void HDPlantSelGlowShader::DrawSelGlow(const gpu::DepthState& depth,
                                       const gpu::StencilState& stencil) {
  if (Queue().Empty()) return;
  CheckReload();
  RenderDevice* device = Device();
  if (!device || !program) return;
  // Binds the layout alone; the program follows with the first item, through BindVariant.
  gpu::BindVertexLayout(inputLayout);
  parms.Reset();
  ForgetObjectConstants();
  if (HDPlantShader* plants = GetHDPlantShader()) plants->wind.Update();
  int cull = -1;
  int sampler = -1;
  int variant = -1;
  int id = 0;
  for (ShaderItem* entry = Queue().Head(); entry; entry = entry->next) {
    MeshItem& item = *static_cast<MeshItem*>(entry);
    if (item.cullMode != cull) {
      cull = item.cullMode;
      gpu::SetRasterState(device->GetCullState(cull));
    }
    if (item.clamp != sampler) {
      sampler = item.clamp;
      BindSampler0(item.clamp);
    }
    BindVariant(item, variant);
    if (item.glowId != id) {
      id = item.glowId;
      gpu::SetDepthState(depth);
      // The stencil reference is unsigned, so ids 7 and -7 both write 7.
      gpu::SetStencilState(stencil, static_cast<uint32_t>(std::abs(item.glowId)));
    }
    DrawItem(item);
  }
  gpu::BindTexture(0, nullptr);
  gpu::BindUniformBuffer(0, device->passConstantBuffer, 0, sizeof(PassConstants));
}

}  // namespace caldrix
