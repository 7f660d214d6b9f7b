#include "terrain/terrain.h"

#include <algorithm>
#include <cmath>

#include "foundation/log.h"
#include "foundation/math/angles.h"
#include "foundation/math/pickrecord.h"
#include "objects/controlcreator.h"
#include "persist/persiststream.h"
#include "persist/printablearea.h"
#include "persist/settings.h"
#include "persist/superfilemgr.h"
#include "render/shaders/sky/skyshaders.h"
#include "render/shaders/terrain/tileshaders.h"
#include "render/textures/texture.h"
#include "scene/designfile.h"
#include "scene/sceneobjectlist.h"

namespace caldrix {

namespace {

// The terrain's flags: a single instance that hosts accents, without a materials list or a
// plan shadow of its own.
constexpr uint32_t kTerrainSetFlags = Object::kSingleInstance | Object::kAccentHost;
constexpr uint32_t kTerrainClearedFlags = Object::kCapMaterialsList | Object::kCapPlanShadow;
// Texture load flags of the ground material.
constexpr uint32_t kMaterialLoadFlags = 4;
// A scan repeats while a corner of the rectangle moves by at least this much.
constexpr float kGrowthTolerance = 1e-5f;

class CreatorTerrain : public ControlCreator {
 public:
  Control* Create(const ObjectRef& handle) override { return new Terrain(handle); }
  int32_t GetTypeId() const override { return Terrain::TypeId; }
  const char* GetTypeName() const override { return "Terrain"; }
  // The terrain has no property rows: its settings are the design's.
  void BuildPropTemplate() override {}
};

bool Moved(const Box2& a, const Box2& b) {
  return std::fabs(a.minX - b.minX) >= kGrowthTolerance ||
         std::fabs(a.minY - b.minY) >= kGrowthTolerance ||
         std::fabs(a.maxX - b.maxX) >= kGrowthTolerance ||
         std::fabs(a.maxY - b.maxY) >= kGrowthTolerance;
}

// Touching counts as overlapping.
bool ApartInPlan(const Box3& box, const Box2& rect) {
  return box.minX > rect.maxX || rect.minX > box.maxX || box.minZ > rect.maxY ||
         rect.minY > box.maxZ;
}

void GrowByPlan(Box2& rect, const Box3& box) {
  if (box.minX > box.maxX || box.minZ > box.maxZ) return;
  rect.AddPoint(box.minX, box.minZ);
  rect.AddPoint(box.maxX, box.maxZ);
}

Terrain* current = nullptr;

// The ground material's size when the settings give none, and the coarse mapping's size in
// material sizes.
constexpr float kDefaultTerrainMaterialSize = 72.0f;
constexpr float kCoarseMappingScale = 33.333332f;
constexpr const char* kFarDetailTexture = "data\\terrain\\detail\\far_detail.jpg";
constexpr const char* kEmptyDetailTexture = "data\\default\\default_empty.dds";

// The near detail of a material: "detail\<name>~d<ext>" beside it when that file exists, the
// material itself otherwise; the empty texture when the detail is off.
std::string NearDetailPath(const Texture* texture, bool on) {
  if (!on || !texture) return kEmptyDetailTexture;
  const std::string& name = texture->name();
  const size_t slash = name.find_last_of("\\/");
  const size_t folderEnd = slash == std::string::npos ? 0 : slash + 1;
  const size_t dot = name.find_last_of('.');
  const size_t stemEnd = dot == std::string::npos || dot < folderEnd ? name.size() : dot;
  const std::string detail = name.substr(0, folderEnd) + "detail\\" +
                             name.substr(folderEnd, stemEnd - folderEnd) + "~d" +
                             name.substr(stemEnd);
  SuperFileMgr* files = GetSuperFileMgr();
  return files && files->Exists(detail) ? detail : name;
}

}  // namespace

Terrain* Terrain::Current() { return current; }

void SetModifierCells(const Box3& bounds, CellRect& cells) {
  const Terrain* terrain = Terrain::Current();
  if (!terrain || terrain->IsFlatGround() || bounds.IsEmpty()) return;
  cells = terrain->Grid().WorldRectToCellRect({bounds.minX, bounds.minZ, bounds.maxX, bounds.maxZ});
}

Terrain::Terrain(const ObjectRef& handle) : Object(handle) {
  flags = (flags | kTerrainSetFlags) & ~kTerrainClearedFlags;
  viewMask = kViewMask;
  SetTexture(caldrix::GetTexture(kDefaultTerrainTexture, kMaterialLoadFlags));
  MarkDirty(kDirtyFull);
}

Terrain::~Terrain() {
  if (current == this) {
    current = nullptr;
    // The tile programs and the horizon wall must not read the textures of a terrain gone.
    GetTerrainDrawInputs() = TerrainDrawInputs{};
    GetSkyInputs().groundTexture = nullptr;
  }
}

bool Terrain::Rebuild(float width, float depth, const Settings& settings) {
  if (!grid_.Rebuild(width, depth, settings.TerrainResIndex)) return false;
  resIndex_ = settings.TerrainResIndex;
  current = this;
  if (variantLists_.empty()) {
    variantLists_.reserve(kTileVariantCount);
    for (int32_t variant = 0; variant < kTileVariantCount; ++variant)
      variantLists_.push_back(BuildTileIndexList(variant / 16, variant % 16));
  }
  // The level-0 streams hold the cell sizes: a new grid needs new ones.
  variantGeoms_.clear();
  tiles_.assign(static_cast<size_t>(grid_.TilesX()) * static_cast<size_t>(grid_.TilesZ()), {});
  drawLevels_.assign(tiles_.size(), static_cast<uint8_t>(kTileHidden));
  outsideMask_.reset();
  dropShadow_.reset();
  skirt_.reset();
  PublishDrawInputs();

  // The part of the lot the printer can print: the drawing less the printer's margins, scaled
  // to the world.
  const float scale =
      settings.PrintScalePaper != 0.0f ? settings.PrintScaleWorld / settings.PrintScalePaper : 1.0f;
  const PrintMargins margins = GetPrintableArea();
  printableRect_.minX = margins.left * scale;
  printableRect_.minY = margins.top * scale;
  printableRect_.maxX = settings.DrawingSize[0] * scale - margins.right * scale;
  printableRect_.maxY = settings.DrawingSize[1] * scale - margins.bottom * scale;

  MarkDirty(kDirtyFull);
  ++revision_;
  return true;
}

void Terrain::SetTexture(Texture* texture) {
  materialTexture_.Set(texture);
  const Settings* settings = Settings::Global();
  const float size = settings && settings->TerrainMaterialSize > 0.0f
                         ? settings->TerrainMaterialSize
                         : kDefaultTerrainMaterialSize;
  const float angle = settings ? settings->TerrainMaterialAngle * 0.017453292f : 0.0f;
  coarseMapping_.SetTextureMapping({0.0f, 0.0f, 0.0f}, kCoarseMappingScale * size,
                                   -kCoarseMappingScale * size, angle);
  fineMapping_.SetTextureMapping({0.0f, 0.0f, 0.0f}, size, -size, angle);
  const bool picture = texture && texture->kind == 2;
  nearDetailTexture_.Set(caldrix::GetTexture(
      NearDetailPath(texture, picture && settings && settings->AddTerrainNearDetail),
      kMaterialLoadFlags));
  const bool far = picture && settings && settings->AddTerrainFarDetail && GetSuperFileMgr() &&
                   GetSuperFileMgr()->Exists(kFarDetailTexture);
  farDetailTexture_.Set(
      caldrix::GetTexture(far ? kFarDetailTexture : kEmptyDetailTexture, far ? 0x80 : 0));
  PublishDrawInputs();
  MarkDirty(kDirtyFull);
}

void Terrain::Load(PersistStream& stream) {
  Object::Load(stream);
  std::string path;
  if (stream.ReadString("Texture", path, kDefaultTerrainTexture)) stream.MountCustomData(path);
  SetTexture(caldrix::GetTexture(path, kMaterialLoadFlags));
  // The heights are never saved: a terrain read from its block (a design, a paste, an embedded
  // design) is laid out flat for the design's lot, which its modifiers then grade again.
  if (const Settings* settings = Settings::Global()) {
    float width = 0.0f;
    float depth = 0.0f;
    GetDrawingSize(*settings, width, depth);
    Rebuild(width, depth, *settings);
  }
}

void Terrain::Save(PersistStream& stream) {
  Object::Save(stream);
  stream.WritePath("Texture", materialTexture_ ? materialTexture_->name() : std::string());
}

void Terrain::SetSelected(bool /*selected*/) {
  if (flags & kSelected) Object::SetSelected(false);
}

void Terrain::GetDisplayName(std::string& name, int32_t& textId, int32_t /*argument*/) {
  name.clear();
  textId = 0;
}

bool Terrain::TileHeightRange(int32_t x, int32_t z, float& minY, float& maxY) const {
  if (x < 0 || z < 0 || x >= grid_.TilesX() || z >= grid_.TilesZ()) return false;
  const int32_t col0 = x * kTerrainTileCells;
  const int32_t row0 = z * kTerrainTileCells;
  const int32_t col1 = std::min(col0 + kTerrainTileCells, grid_.VertsX() - 1);
  const int32_t row1 = std::min(row0 + kTerrainTileCells, grid_.VertsZ() - 1);
  minY = 9999999.0f;
  maxY = -9999999.0f;
  for (int32_t row = row0; row <= row1; ++row) {
    for (int32_t col = col0; col <= col1; ++col) {
      const int32_t index = grid_.Index(col, row);
      float low = grid_.Heights()[index];
      float high = low;
      // The pieces of a cell replace its surface; the last row and column have no cells.
      if (CellPieces* pieces = (row < row1 && col < col1) ? grid_.Pieces(index) : nullptr) {
        float piecesLow = 0.0f;
        float piecesHigh = 0.0f;
        if (pieces->HeightRange(piecesLow, piecesHigh)) {
          low = std::min(low, piecesLow);
          high = std::max(high, piecesHigh);
        }
      }
      minY = std::min(minY, low);
      maxY = std::max(maxY, high);
    }
  }
  return true;
}

void Terrain::PickGroundPlane(PickRecord& pick) {
  grid_.PickGroundPlane(pick, this, IsFlatGround());
}

void Terrain::PickTile(PickRecord& pick, int32_t x, int32_t z) {
  if (!IsFlatGround()) grid_.PickTile(pick, x, z, this);
}

void Terrain::PickInRect(PickRecord& pick, const Box2& rect) {
  grid_.PickInRect(pick, rect, this, IsFlatGround());
}

PickRecord Terrain::PickOwnGround(const PickRecord& pick, int32_t flags, const Box3& box) {
  PickRecord ground(pick, flags);
  ground.hitCallback = nullptr;
  ground.filterCallback = nullptr;
  PickInRect(ground, {box.minX, box.minZ, box.maxX, box.maxZ});
  return ground;
}

void Terrain::UpdateRegion(SceneObjectList& objects, Box2& rect) {
  UpdateRegion(objects.UpdateOrder(), rect);
}

void Terrain::UpdateRegion(const std::vector<Object*>& order, Box2& rect) {
  if (!grid_.IsBuilt()) return;
  if (GetDirtyBits() != 0) {
    // A rebuilt grid or a new material: the whole lot.
    rect.AddPoint(0.0f, 0.0f);
    rect.AddPoint(grid_.Width(), grid_.Depth());
  }
  GrowToModifiers(order, rect);
  if (rect.IsEmpty()) return;
  const CellRect work = grid_.WorldRectToCellRect(rect);
  if (work.IsEmpty()) return;

  const uint32_t up = PackDirection({0.0f, 1.0f, 0.0f});
  for (int32_t row = work.z0; row < work.z1; ++row) {
    for (int32_t col = work.x0; col < work.x1; ++col) {
      const int32_t index = grid_.Index(col, row);
      grid_.Heights()[index] = 0.0f;
      grid_.Normals()[index] = up;
      grid_.SetPieces(index, nullptr);
    }
  }
  ApplyModifiers(order, work);

  grid_.UpdateHeightRange();
  grid_.ComputeNormals(grid_.IsFlat());
  BuildTiles(work, grid_.IsFlat());
  BuildSkirt(work);
  ClearDirtyBits(0xFFFFFFFFu);
  ++revision_;
}

void Terrain::GrowToModifiers(const std::vector<Object*>& order, Box2& rect) {
  if (IsFlatGround()) return;
  std::vector<bool> taken(order.size(), false);
  for (;;) {
    const Box2 before = rect;
    for (size_t i = 0; i < order.size(); ++i) {
      Object* object = order[i];
      if (object == this) continue;
      if (object->GetUpdatePriority() > kLastModifierPriority) break;
      if (taken[i] || !object->AffectsTerrain()) continue;
      if (object->GetDirtyBits() == 0 && ApartInPlan(object->GetBox3(), rect)) continue;
      object->MarkDirty(kDirtyGround);
      object->ComputeCellRect();
      GrowByPlan(rect, object->GetBox3());
      taken[i] = true;
    }
    if (!Moved(before, rect)) break;
  }
}

void Terrain::ApplyModifiers(const std::vector<Object*>& order, const CellRect& work) {
  const bool modifiersOn = !IsFlatGround();
  int32_t previousKind = 0;
  for (size_t i = 0; i < order.size(); ++i) {
    Object* object = order[i];
    if (object == this || object->GetDirtyBits() == 0) continue;
    const int32_t kind = object->GetTypeId();
    if (kind != previousKind) {
      // A run of one kind begins: each of its modifiers is prepared before the first applies.
      for (size_t j = i; j < order.size() && modifiersOn; ++j) {
        Object* next = order[j];
        if (next == this || next->GetDirtyBits() == 0 || !next->AffectsTerrain()) continue;
        if (next->GetTypeId() != kind) break;
        next->PrepareGradingRun();
      }
      previousKind = kind;
    }
    if (modifiersOn && object->AffectsTerrain()) {
      object->PrepareGrading(work);
      object->ApplyGrading(work);
    }
  }
}

ControlCreator& GetCreatorTerrain() {
  static CreatorTerrain creator;
  return creator;
}

}  // namespace caldrix
