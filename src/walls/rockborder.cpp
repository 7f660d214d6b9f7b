/*
 * Turns a drawn line and a few settings into a model made of stones. Creation, loading and taking
 * over another shape only fill the outline and the settings and mark the border dirty; Update then
 * derives a polyline from the outline and rebuilds the whole model along it. ApplyMaterial is the
 * shorter way, changing the materials of stones already built. The materials list reads the
 * polyline and the rock volume left by Update, so its amounts are those of the last build.
 */
#include "walls/rockborder.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/math/pickrecord.h"
#include "foundation/polylines/polylinemeasure.h"
#include "foundation/text/stringtable.h"
#include "materials/material.h"
#include "mesh/rockborder.h"
#include "models/model.h"
#include "models/modelcache.h"
#include "models/modelpart.h"
#include "objects/kindcreator.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"
#include "persist/persiststream.h"
#include "platform/text.h"
#include "render/device/renderpass.h"
#include "render/textures/texture.h"
#include "scene/materialslist.h"
#include "view/outlinedrawing.h"
#include "walls/lineplaceholder.h"

namespace caldrix {

namespace {

constexpr int32_t kBorderListGroupText = 6066;
constexpr int32_t kBorderListNameText = 6102;
constexpr int32_t kBorderLengthUnit = 1;
constexpr int32_t kBorderVolumeUnit = 10;
// The material type the stone meshes carry, so that a material change finds them.
constexpr int32_t kBorderStoneMaterialType = 46;
constexpr uint32_t kBorderAddedFlags = 0x4000u | 0x800000u;

}  // namespace

RockBorder::RockBorder(const ObjectRef& handle) : ModelLine(handle, "RockBorder", kNameText) {
  flags |= kBorderAddedFlags;
  SetUpLibrarySlot(material, TypeId, kRockBorderSlot);
}

RockBorder::~RockBorder() = default;

// ---- Creation ---------------------------------------------------------------------------

void RockBorder::InitFromPoints(const std::vector<Point3>& points,
                                const std::vector<int32_t>& types, bool closed,
                                const std::vector<Prop>& values) {
  outline.SetFromPoints(Matrix::Identity, points, types, closed);
  const std::vector<Prop>& settings = values.empty() ? GetPropTemplate(TypeId) : values;
  material.ApplyPropValues(settings);
  size = GetPropValueFloat(settings, kSizeRow, 0.0f);
  // Any number above 0 counts as checked.
  smooth = GetPropValueFloat(settings, kSmoothRow, 0.0f) > 0.0f;
  elevation = GetPropValueFloat(settings, kElevationRow, 0.0f);
  MarkDirty(kDirtyFull);
}

void RockBorder::TakeShape(const Shape& source, int32_t /*sourceTypeId*/,
                           const std::vector<Prop>& values) {
  outline.CopyFrom(source, 0);
  // A border follows one line, so the holes of the source shape are dropped and no new ones are
  // allowed.
  outline.allowHoles = false;
  outline.RemoveHoles();
  // Without values the border keeps the settings it has, unlike InitFromPoints, which then turns
  // to the template.
  if (!values.empty()) {
    material.ApplyPropValues(values);
    size = GetPropValueFloat(values, kSizeRow, 0.0f);
    smooth = GetPropValueFloat(values, kSmoothRow, 0.0f) > 0.0f;
    elevation = GetPropValueFloat(values, kElevationRow, 0.0f);
  }
  MarkDirty(kDirtyFull);
}

float RockBorder::MovedElevation(float start, float delta, bool snap, bool absolute) {
  // From 10 with a delta of -6 the sum is 4, which becomes 0 with `snap` and stays 4 without it;
  // exactly 6 does not snap. From 10 with -30 the sum is -20, kept only when `absolute` is set. An
  // infinite sum is clamped to a limit here, while NaN passes through the clamp and is turned into
  // 0 by the next check.
  float moved = std::clamp(start + delta, -kMaxElevation, kMaxElevation);
  if (!std::isfinite(moved)) moved = 0.0f;
  if (snap && std::fabs(moved) < kElevationSnap) moved = 0.0f;
  if (!absolute && moved < 0.0f) moved = 0.0f;
  return moved;
}

// ---- Persistence ------------------------------------------------------------------------

void RockBorder::Save(PersistStream& stream) {
  Object::Save(stream);
  stream.WriteInt("RockFileVersion", kVersion);
  material.Save(stream);
  stream.WriteFloat("Size", size);
  stream.WriteInt("Smooth", smooth ? 1 : 0);
  stream.WriteFloat("Elevation", elevation);
  outline.SaveCurves(stream);
}

void RockBorder::Load(PersistStream& stream) {
  Object::Load(stream);
  int32_t version = 0;
  stream.ReadInt("RockFileVersion", version);
  material.Load(stream);
  // A missing size stays 0 (the builder lays its smallest stones) until the user sets one.
  size = 0.0f;
  stream.ReadFloat("Size", size);
  if (!std::isfinite(size)) size = 0.0f;
  int32_t flag = 0;
  // The flag counts only when it was actually read, so a missing entry gives false whatever the
  // border held before.
  smooth = stream.ReadInt("Smooth", flag) && flag > 0;
  elevation = 0.0f;
  stream.ReadFloat("Elevation", elevation);
  // The finite check comes before the clamp because clamping would let NaN through. A stored 5000
  // comes back as 3600.
  elevation = std::isfinite(elevation) ? std::clamp(elevation, -kMaxElevation, kMaxElevation) : 0;
  LoadLine(stream);
  MarkDirty(kDirtyFull);
}

// ---- Geometry ---------------------------------------------------------------------------

void RockBorder::Update() {
  outline.UpdatePolyline(IsAbsoluteHeight() ? 5 : 2, elevation);
  std::vector<Point3> path = outline.outline.points;
  // Repeating the first point makes the stones run along the closing side too: A, B, C becomes A,
  // B, C, A. `path` is a copy, so the outline does not gain the extra point.
  if (IsClosed() && !path.empty()) path.push_back(path.front());
  // During a change the polyline above is still brought up to date, but the stones of the last
  // build stay until an update after the change has ended.
  if (IsInChange()) return;
  model_->ResetRoot();
  // Shared by all borders that have no provider of their own, and kept between builds.
  static CachedModelProvider cache;
  ModelProvider& rows = models ? *models : cache;
  const ObjectMaterial& look = material;
  const RockMaterialMaker dress = [&look](const MaterialRef& own) -> MaterialRef {
    // Works on a copy, so the material handed in stays unchanged for anyone else who holds it.
    auto dressed = own ? std::make_shared<Material>(*own) : std::make_shared<Material>();
    dressed->SetFromObjectMaterial(look, kBorderStoneMaterialType);
    return dressed;
  };
  // Cleared before the build so that the amount of the former one cannot remain.
  rockVolume = 0.0f;
  BuildRockBorderMesh(*model_->Root(), rows, dress, path, size, smooth, &rockVolume);
  model_->MarkDirty();
  AddLinePlaceholderWhenEmpty(*model_, outline.outline.points);
}

void RockBorder::ApplyMaterial() {
  std::vector<Mesh*> meshes;
  model_->Root()->CollectMeshes(meshes, true, PartFilter::kAll);
  for (Mesh* mesh : meshes) {
    const MaterialRef& current = mesh->GetMaterial();
    if (!current) continue;
    // The mesh gets a refilled copy, because other meshes may share the current material.
    // `current` refers to what the mesh holds, so it must not be used after SetMaterial.
    auto refilled = std::make_shared<Material>(*current);
    refilled->SetFromObjectMaterial(material, -1);
    mesh->SetMaterial(std::move(refilled));
  }
  model_->MarkDirty();
}

bool RockBorder::RefreshTexture(std::string_view textureName) {
  if (!material.colorTex || !platform::EqualsNoCase(material.colorTex->name(), textureName))
    return false;
  material.size = 0.0f;
  material.SetTexture(material.colorTex.get(), true);
  material.UpdateUVTransform();
  MarkDirty(kDirtyFull);
  return true;
}

// ---- Object -----------------------------------------------------------------------------

void RockBorder::Draw() {
  model_->Draw(this);
  if (ShowsEditMarkers()) DrawOutline(*this, outline, true);
}

void RockBorder::AddToMaterialList(MaterialList& list) {
  // The closing side counts for a closed border: four corners of a square with 120-inch sides give
  // 480, while the same points left open give 360. The border is listed twice, by this length and
  // by its rock volume.
  const float length = GetPolylineLength(outline.outline.points, IsClosed());
  list.AddMaterialListItem(*this, kBorderListGroupText, kBorderListNameText, material.TextureName(),
                           length, kBorderLengthUnit, 0.0f);
  list.AddMaterialListItem(*this, kBorderListGroupText, kBorderListNameText, material.TextureName(),
                           rockVolume, kBorderVolumeUnit, 0.0f);
}

void RockBorder::TranslateFrom(const Matrix& start, const Point3& startPosition,
                               const Point3& delta, bool vertical, bool snap) {
  // Both kinds of move are worked out from the starting state, so repeated calls during one drag
  // do not add up. A vertical move changes only the elevation and puts the starting transform
  // back; any other move goes into the transform and leaves the elevation alone.
  Matrix m = start;
  if (vertical) {
    elevation = MovedElevation(startPosition.y, delta.y, snap, IsAbsoluteHeight());
  } else {
    m.Translate(delta);
  }
  SetXform(m);
}

ControlCreator& GetCreatorRockBorder() {
  static KindCreator<RockBorder> creator("RockBorder");
  return creator;
}

}  // namespace caldrix
