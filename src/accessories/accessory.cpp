#include "accessories/accessory.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/log.h"
#include "foundation/math/pickrecord.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "models/modelcache.h"
#include "objects/controlcreator.h"
#include "objects/proptemplates.h"
#include "objects/sceneservices.h"
#include "persist/datapaths.h"
#include "persist/persiststream.h"
#include "persist/settingsvalues.h"
#include "platform/text.h"
#include "render/textures/texture.h"
#include "scene/placement.h"
#include "scene/scene.h"

namespace caldrix {

namespace {

constexpr int32_t kAccessoryNameString = 6428;
constexpr int32_t kTitlePropId = 11;
// Picks of the surface below: objects on which things stand.
constexpr int32_t kStandOnPickMask = 0x90000;
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kMinNativeSize = 0.01f;

constexpr float kRayTop = 7200.0f;

// Things stand on objects that are not being dragged and that carry the ground or surface flag
// (decks, patio stairs, pool decking, sidewalks ...).
bool AcceptsStandingSurface(PickRecord&, Object* object, int32_t) {
  return object && !object->IsInChange() &&
         (object->flags & (Object::kGround | Object::kSurface)) != 0;
}

bool IsNearlyZero(const Point3& p) {
  return std::fabs(p.x) < 1e-5f && std::fabs(p.y) < 1e-5f && std::fabs(p.z) < 1e-5f;
}

std::string JoinPoint(const Point3& p) {
  return FormatFloatShort(p.x) + "," + FormatFloatShort(p.y) + "," + FormatFloatShort(p.z);
}

// "%f,%f,%f": values that do not scan keep 0.
Point3 ReadPoint(PersistStream& stream, std::string_view key) {
  float v[3] = {0, 0, 0};
  std::string text;
  if (stream.ReadString(key, text)) detail::ScanFloats(text, v, 3);
  return {v[0], v[1], v[2]};
}

bool ReadFlag(PersistStream& stream, std::string_view key, bool missing) {
  int32_t value = 0;
  if (!stream.ReadInt(key, value)) return missing;
  return value > 0;
}

class CreatorAccessory : public ControlCreator {
 public:
  Control* Create(const ObjectRef& handle) override { return new Accessory(handle); }
  int32_t GetTypeId() const override { return Accessory::TypeId; }
  const char* GetTypeName() const override { return "Accessory"; }
  void BuildPropTemplate() override {
    std::vector<Prop>& props = GetPropTemplate(Accessory::TypeId);
    if (!props.empty()) return;
    props.push_back(
        MakeTemplateTitle(GetResString(static_cast<uint32_t>(kAccessoryNameString)), kTitlePropId));
    BuildObjectPropTemplate();
    AppendBaseTemplate(props, GetPropTemplate(kObjectTypeId));
    RegisterPropTemplate(Accessory::TypeId, &props);
  }
};

}  // namespace

Accessory::Accessory(const ObjectRef& handle) : Object(handle) { flags |= kAddedFlags; }

Accessory::~Accessory() = default;

void Accessory::Setup(std::string_view path, const Point3& newPosition, const Point3& newSize,
                      const Point3& newAngles, float newElevation, bool align, bool snap,
                      bool keepAspect) {
  position = newPosition;
  angles = newAngles;
  elevation = newElevation;
  alignToTerrain = align;
  snapToSurf = snap;
  aspect = keepAspect;
  if (!model_ || !platform::EqualsNoCase(model_->GetSourcePath(), MakeRelativeDataPath(path))) {
    size = newSize;
    SetModel(path);
  } else if (!IsNearlyZero(newSize)) {
    size = newSize;
  }
  if (aspect) FitSizeToAspect();
  MarkDirty(kDirtyFull);
}

void Accessory::SetModel(std::string_view path) {
  const std::string relative = MakeRelativeDataPath(path);
  Model* instance = GetModelInstance(relative);
  if (!instance) {
    // Only without the application's model cache (a tool or test that installed none).
    LogError("Accessory: no model cache to load %s", relative.c_str());
    model_.Reset();
    MarkDirty(kDirtyFull);
    return;
  }
  model_.Set(instance);
  ModelPart* root = instance->Root();
  std::vector<Mesh*> meshes;
  if (root) root->CollectMeshes(meshes, true, PartFilter::kVisibleOrLod);
  customMaterials.Rebuild(meshes, instance->GetSourcePath(), {});

  const Box3 loaded = instance->GetBounds();
  nativeSize = loaded.IsEmpty() ? Point3{0, 0, 0}
                                : Point3{loaded.maxX - loaded.minX, loaded.maxY - loaded.minY,
                                         loaded.maxZ - loaded.minZ};
  if (root) {
    root->SetLocalTransform(Matrix::Identity);
    instance->MarkDirty();
  }
  const Box3 placed = instance->GetBounds();
  pivot = {0, placed.IsEmpty() ? 0.0f : (placed.minY + placed.maxY) * 0.5f, 0};
  nativeSize.x = std::max(nativeSize.x, kMinNativeSize);
  nativeSize.y = std::max(nativeSize.y, kMinNativeSize);
  nativeSize.z = std::max(nativeSize.z, kMinNativeSize);
  if (IsNearlyZero(size)) size = nativeSize;

  markerParts.clear();
  previewParts.clear();
  snapFrames.clear();
  if (root) {
    instance->RefreshTransforms();
    root->FindByPrefix("preview", previewParts, Matrix::Identity, true);
    markerParts = previewParts;
    root->FindByPrefix("placement", markerParts, Matrix::Identity, true);
    // The sorted draws never show markers; Draw switches their visibility per pass.
    for (PartEntry& entry : markerParts) entry.part->flags &= ~kPartDrawable;

    std::vector<PartEntry> connectors;
    root->FindByPrefix("fx_snapmodel", connectors, Matrix::Identity, true);
    for (PartEntry& entry : connectors) {
      Matrix world = entry.part->local;
      world.Multiply(entry.parentWorld);
      Matrix frame;
      frame.RotateX(std::numbers::pi_v<float> / 2);
      frame.Multiply(world);
      snapFrames.push_back({entry.part, frame});
    }
  }
  int32_t mode = kSurfaceSnapHorizontal;
  snapOrientation = GetModelSnapToSurface(instance->GetSourcePath(), &mode) ? mode : 0;
  MarkDirty(kDirtyFull);
}

void Accessory::BuildLocalMatrix(Matrix& m) {
  Point3 s{size.x / nativeSize.x, size.y / nativeSize.y, size.z / nativeSize.z};
  if (mirror) s.z = -s.z;
  const float ax = angles.x * kDegToRad;
  const float ay = angles.y * kDegToRad;
  const float az = angles.z * kDegToRad;
  if (!snapToSurf) {
    const Point3 q{s.x * pivot.x, s.y * pivot.y, s.z * pivot.z};
    m.Scale(s);
    m.Translate(-q);
    m.RotateZ(az);
    m.RotateX(-ax);
    m.RotateY(-ay);
    m.Translate(q);
    return;
  }
  ModelPart* root = model_ ? model_->Root() : nullptr;
  if (snapOrientation == kSurfaceSnapVertical && root) {
    // The model lies on its back: its height centred on the surface, before any scaling.
    const Matrix previous = root->local;
    root->SetLocalTransform(Matrix::Identity);
    model_->MarkDirty();
    const Box3 b = model_->GetBounds();
    root->SetLocalTransform(previous);
    model_->MarkDirty();
    m.TranslateXYZ(0, b.IsEmpty() ? 0.0f : -(b.minY + b.maxY) * 0.5f, 0);
    m.RotateX(std::numbers::pi_v<float> / 2);
  } else if (snapOrientation == kSurfaceSnapWall) {
    m.RotateY(std::numbers::pi_v<float> / 2);
    m.RotateX(std::numbers::pi_v<float> / 2);
  }
  m.Scale(s);
  m.RotateY(-ay);
  m.RotateX(-ax);
  m.RotateY(-az);
}

void Accessory::FitSizeToAspect() {
  if (aspect) {
    size.x = std::min(size.x, maxSize);
    const float k = size.x / nativeSize.x;
    size.y = k * nativeSize.y;
    size.z = k * nativeSize.z;
    if (size.y > maxSize) {
      const float f = maxSize / nativeSize.y;
      size = {f * nativeSize.x, maxSize, f * nativeSize.z};
    }
    if (size.z > maxSize) {
      const float f = maxSize / nativeSize.z;
      size = {f * nativeSize.x, f * nativeSize.y, maxSize};
    }
  }
  MarkDirty(kDirtyFull);
}

std::string Accessory::GetModelPath() const {
  return model_ ? SplitResourcePath(model_->GetSourcePath()) : std::string();
}

float Accessory::GetSurfaceHeight(const Point3& point, Object** hitObject, int32_t pickMode) {
  if (IsAbsoluteHeight()) return 0;
  float height = 0;
  Object* below = nullptr;
  // The installed scene services are the open design.
  if (const auto* scene = dynamic_cast<const Scene*>(&GetSceneServices())) {
    PickRecord pick({point.x, kRayTop, point.z}, {point.x, -kRayTop, point.z}, kStandOnPickMask,
                    nullptr, nullptr, this, pickMode, &AcceptsStandingSurface);
    scene->RayTest(pick);
    if (pick.hit) {
      below = pick.hitObject;
      height = pick.hitPoint.y;
    }
  }
  if (hitObject) *hitObject = below;
  // A dragged accessory never drops below the surface it came from.
  if (IsInChange() && !snapToSurf) return std::max(height, position.y);
  return height;
}

void Accessory::Update() {
  if (!model_ || !model_->Root()) {
    modelBox = renderBox = Box3{};
    return;
  }
  for (PartEntry& entry : markerParts) {
    if (!entry.part->IsVisible()) {
      entry.part->SetVisible(true);
      model_->MarkDirty();
    }
  }
  Point3 p = position;
  p.y = GetSurfaceHeight(position, nullptr, 2);
  Matrix m;
  BuildLocalMatrix(m);
  position.x = p.x;
  if (!IsInChange()) position.y = p.y;
  position.z = p.z;
  const Point3 t{p.x, p.y + elevation, p.z};
  if (t.x != 0 || t.y != 0 || t.z != 0) m.Translate(t);
  model_->Root()->SetLocalTransform(m);
  model_->MarkDirty();
  modelBox = renderBox = model_->GetBounds();
  restElevation = position.y + elevation - modelBox.minY;
}

void Accessory::GetDisplayName(std::string& name, int32_t& textId, int32_t) {
  name = model_ ? model_->GetSourcePath() : std::string();
  textId = kAccessoryNameString;
}

std::string Accessory::GetSourcePath() { return model_ ? model_->GetSourcePath() : std::string(); }

Matrix Accessory::GetXform() {
  return model_ && model_->Root() ? model_->Root()->local : Matrix::Identity;
}

void Accessory::SetElevation(float height) {
  elevation = height;
  MarkDirty(kDirtyFull);
}

void Accessory::Save(PersistStream& stream) {
  Object::Save(stream);
  stream.WritePath("Path", GetModelPath());
  stream.WriteFloat("Elevation", elevation);
  stream.WriteString("Pos", JoinPoint(position));
  stream.WriteString("Size", JoinPoint(size));
  stream.WriteString("Angles", JoinPoint(angles));
  stream.WriteInt("AlignToTerrain", alignToTerrain ? 1 : 0);
  stream.WriteInt("SnapToSurf", snapToSurf ? 1 : 0);
  stream.WriteInt("Aspect", aspect ? 1 : 0);
  stream.WriteInt("Mirror", mirror ? 1 : 0);
  stream.WriteInt("Version", kVersion);
  stream.WriteInt("Wind", wind);
  stream.WritePath("Movie", movie);
  if (customMaterials.CountChanged() > 0) {
    stream.WriteInt("CustMats", 1);
    customMaterials.Save(stream);
  }
}

void Accessory::Load(PersistStream& stream) {
  Object::Load(stream);
  std::string path;
  if (stream.ReadString("Path", path)) stream.MountCustomData(path);
  float loadedElevation = 0;
  if (!detail::ReadFiniteFloat(stream, "Elevation", loadedElevation)) loadedElevation = 0;
  const Point3 loadedPosition = ReadPoint(stream, "Pos");
  Point3 loadedSize = ReadPoint(stream, "Size");
  const Point3 loadedAngles = ReadPoint(stream, "Angles");
  const bool align = ReadFlag(stream, "AlignToTerrain", false);
  const bool snap = ReadFlag(stream, "SnapToSurf", snapToSurf);
  const bool keepAspect = ReadFlag(stream, "Aspect", false);
  mirror = ReadFlag(stream, "Mirror", false);
  int32_t version = 0;
  stream.ReadInt("Version", version);
  int32_t loadedWind = 0;
  stream.ReadInt("Wind", loadedWind);
  wind = std::clamp(loadedWind, 0, 5);
  movie.clear();
  if (stream.ReadString("Movie", movie)) stream.MountCustomData(movie);
  // A size that is not the model's own (all 0) stays within what the size rows allow.
  if (!IsNearlyZero(loadedSize)) {
    loadedSize.x = std::clamp(loadedSize.x, minSize, maxSize);
    loadedSize.y = std::clamp(loadedSize.y, minSize, maxSize);
    loadedSize.z = std::clamp(loadedSize.z, minSize, maxSize);
  }
  Setup(path, loadedPosition, loadedSize, loadedAngles, loadedElevation, align, snap, false);
  aspect = keepAspect;
  if (version < 103) {
    int32_t ignored = 0;
    stream.ReadInt("EnableBump", ignored);
    std::vector<PartEntry> surfaces;
    if (model_ && model_->Root()) {
      model_->Root()->FindByPrefix("fx_snapsurf", surfaces, Matrix::Identity, true);
    }
    snapToSurf = !surfaces.empty();
    snapOrientation = kSurfaceSnapHorizontal;
  } else if (version == 103 && IsAbsoluteHeight()) {
    alignToTerrain = false;
    snapToSurf = false;
  }
  int32_t custom = 0;
  if (stream.ReadInt("CustMats", custom) && custom > 0 && model_) {
    std::vector<Mesh*> meshes;
    if (model_->Root()) model_->Root()->CollectMeshes(meshes, true, PartFilter::kVisibleOrLod);
    customMaterials.Load(stream, meshes, model_->GetSourcePath(), false);
  }
  MarkDirty(kDirtyFull);
}

ControlCreator& GetCreatorAccessory() {
  static CreatorAccessory creator;
  return creator;
}

}  // namespace caldrix
