/*
 * Places one library model in a scene and derives everything drawn or picked from a few saved
 * values: position, size, angles, elevation and option flags. Setup, Load, SetProp and the move,
 * turn and scale handlers change those values and mark the object dirty. Update then finds the
 * surface below, builds the root matrix and makes the mirror masks, cloth, water and effects anew
 * from specially named model parts. SetModel swaps the model instance and refills what depends on
 * it, such as the native size that scales are divided by. GetProp and SetProp carry edits and
 * their undo data, so their slots must agree.
 */
#include "accessories/accessory.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "accessories/accessorypage.h"
#include "accessories/cloth.h"
#include "accessories/translateaccessory.h"
#include "environment/effectlib.h"
#include "foundation/log.h"
#include "foundation/math/angles.h"
#include "foundation/math/pickrecord.h"
#include "foundation/math/plane.h"
#include "foundation/math/screenrect.h"
#include "foundation/math/triangles.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "models/modelcache.h"
#include "models/modelplacement.h"
#include "objects/controlcreator.h"
#include "objects/effect.h"
#include "objects/pivotmoves.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"
#include "objects/sceneservices.h"
#include "persist/datapaths.h"
#include "persist/persiststream.h"
#include "persist/settings.h"
#include "persist/settingsvalues.h"
#include "platform/text.h"
#include "render/device/renderpass.h"
#include "render/renderinputs.h"
#include "render/shaders/water/mirrorshaders.h"
#include "render/textures/texture.h"
#include "scene/materialslist.h"
#include "scene/modelutilities.h"
#include "scene/placement.h"
#include "scene/scene.h"
#include "scene/walkthrough.h"
#include "ui/dpiscale.h"
#include "ui/uihost.h"
#include "watersurfaces/modelpartwater.h"

namespace caldrix {

namespace {

constexpr int32_t kAccessoryNameString = 6428;
constexpr int32_t kEditTitleString = 6445;
constexpr int32_t kMoreOptionsString = 6229;
constexpr int32_t kMorePropertiesString = 6214;
constexpr int32_t kModelCaptionString = 6329;
constexpr int32_t kLibraryTitleString = 5300;
constexpr int32_t kElevationString = 6289;
constexpr int32_t kAlignString = 6243;
constexpr int32_t kSnapString = 10525;
constexpr int32_t kAspectString = 6320;
constexpr int32_t kWindString = 10620;
constexpr int32_t kWindChoicesString = 10621;
constexpr int32_t kVideoString = 10676;
constexpr int32_t kImportVideoString = 10677;
constexpr int32_t kWidthString = 6373;
constexpr int32_t kHeightString = 6374;
constexpr int32_t kDepthString = 6375;
// First of three consecutive captions: GetProps adds 0, 1 and 2 for the x, y and z angles, giving
// 6245, 6246 and 6247.
constexpr int32_t kRotateXString = 6245;

constexpr int32_t kModelChooserType = 6;
// The select and move tool, and the move tool that keeps an accessory on the surfaces.
constexpr int32_t kSelectTool = 5;
constexpr int32_t kMoveAccessoryTool = 15;
constexpr int32_t kLengthUnit = 1;
constexpr int32_t kAngleUnit = 3;
// Also the top of the wind range. SetProp clamps to 0..5 through this constant and Load clamps
// with a literal 5, so the two change together.
constexpr int32_t kStaticWind = 5;
// The library folders the model chooser offers.
constexpr const char* kLibraryFolders =
    "data\\accessory\\,data\\accessory\\garden\\,data\\stonepath\\,data\\road\\accessory\\";

std::string Text(int32_t id) { return GetResString(static_cast<uint32_t>(id)); }

// Shared by the template and the live object's rows, so both offer the same limits of -3600 to
// 3600.
Prop ElevationRow(float value) {
  return Prop::MakeFloat(Accessory::kElevationPropId, kLengthUnit, value, 0, -3600, 3600,
                         Text(kElevationString), 0, 360, 1, 0);
}

std::string FormatSixDecimals(float value) { return FormatFixed(value, 6); }
// Picks of the surface below: objects on which things stand.
constexpr int32_t kStandOnPickMask = 0x90000;
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
// Floor for each native side. A flat model measures 0 along one axis, and scales are found by
// dividing size by native size.
constexpr float kMinNativeSize = 0.01f;

// The surface ray runs straight down from this height to the same depth below zero, so a surface
// outside -7200..7200 is not found.
constexpr float kRayTop = 7200.0f;

// Things stand on objects that are not being dragged and that carry the ground or surface flag
// (decks, patio stairs, pool decking, sidewalks ...).
bool AcceptsStandingSurface(PickRecord&, Object* object, int32_t) {
  // A hit that belongs to no object is refused. The two flags are tested together, so either one
  // is enough.
  return object && !object->IsInChange() &&
         (object->flags & (Object::kGround | Object::kSurface)) != 0;
}

// What the cloth flags read of the program this frame.
ClothFrame CurrentClothFrame() {
  ClothFrame frame;
  const RenderInputs& inputs = GetRenderInputs();
  frame.clock = inputs.animationClock;
  frame.windAmount = inputs.windAmount;
  const UiHost* host = GetUiHost();
  frame.paused = host && host->AnimationPauseCount() > 0;
  // Without a scene or a walkthrough driver, recordingMovie keeps its default.
  if (const auto* scene = dynamic_cast<const Scene*>(&GetSceneServices()))
    frame.recordingMovie =
        scene->walkthroughDriver() && scene->walkthroughDriver()->creatingMovie();
  return frame;
}

// Setup, SetModel and Load take an all-zero size to mean that none was given. A single zero side
// does not count: (0, 50, 50) is a real size here.
bool IsNearlyZero(const Point3& p) {
  return std::fabs(p.x) < 1e-5f && std::fabs(p.y) < 1e-5f && std::fabs(p.z) < 1e-5f;
}

class CreatorAccessory : public ControlCreator {
 public:
  Control* Create(const ObjectRef& handle) override { return new Accessory(handle); }
  int32_t GetTypeId() const override { return Accessory::TypeId; }
  const char* GetTypeName() const override { return "Accessory"; }
  // The template vector is shared by type id, so a second call has to return early or every row
  // would be added twice.
  void BuildPropTemplate() override {
    std::vector<Prop>& props = GetPropTemplate(Accessory::TypeId);
    if (!props.empty()) return;
    props.push_back(MakeTemplateTitle(Text(kAccessoryNameString), Accessory::kTitlePropId));
    AppendObjectTemplate(props);
    props.emplace_back(Accessory::kOptionsGroupId, Text(kMoreOptionsString), Prop::kGroup, "1",
                       "Accessory");
    props.emplace_back(Accessory::kModelPropId, Accessory::kDefaultModelPath, kModelChooserType,
                       Text(kModelCaptionString), kLibraryFolders, Text(kLibraryTitleString),
                       Accessory::TypeId, 0);
    props.push_back(ElevationRow(0));
    props.emplace_back(Accessory::kAlignPropId, "0", Prop::kCheck, Text(kAlignString), "", "0");
    RegisterPropTemplate(Accessory::TypeId, &props);
  }
};

// Points are row vectors here: rows 0 to 2 hold where the model's x, y and z axes go, and row 3
// holds the translation.
Point3 Row(const Matrix& m, int row) { return {m.m[row][0], m.m[row][1], m.m[row][2]}; }

// Gives the scale along one axis. The sign is lost: a row of (0, 0, -2) gives 2, so callers keep
// mirroring in a separate flag.
float RowLength(const Matrix& m, int row) {
  const Point3 r = Row(m, row);
  return std::sqrt(Dot(r, r));
}

// Radians to degrees in [-180, 180).
float ToWrappedDegrees(float radians) { return WrapAnglePi(radians) / kDegToRad; }

// The x, y and z angles in degrees of an upright placement `w` (mirrored or not).
Point3 UprightAngles(const Matrix& w, bool mirrored) {
  // Reverses the upright turns of BuildLocalMatrix, which go about z, then x, then y. The z turn
  // leaves the z axis alone, so that row depends on pitch and heading only. Undoing those two
  // leaves the roll readable in the x row.
  Point3 f = Row(w, 2);
  // Mirroring negates the z scale, so the row points backwards and has to be flipped before its
  // direction is read.
  if (mirrored) f = -f;
  const float pitch = GetPitch(f);
  const float heading = GetHeadingXZ(f) + kHalfPiF;
  Matrix unturned = w;
  unturned.RotateY(-heading);
  unturned.RotateX(-pitch);
  const float roll = GetAngle2D(unturned.m[0][0], unturned.m[0][1]);
  // Pitch and heading change sign because BuildLocalMatrix turns by -angles.x and -angles.y, but
  // by +angles.z.
  return {ToWrappedDegrees(-pitch), ToWrappedDegrees(-heading), ToWrappedDegrees(roll)};
}

}  // namespace

Accessory::Accessory(const ObjectRef& handle) : Object(handle) { flags |= kAddedFlags; }

Accessory::~Accessory() = default;

// Takes a full new state at once. The model is loaded again only when the path differs, ignoring
// case. For the same model an all-zero newSize keeps the present size, while for a new model it
// means the model's own size.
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
    // Must come before SetModel, which replaces an all-zero size with the native one.
    size = newSize;
    SetModel(path);
  } else if (!IsNearlyZero(newSize)) {
    size = newSize;
  }
  // Runs after SetModel because the fit needs the native size of the model now in place.
  if (aspect) FitSizeToAspect();
  MarkDirty(kDirtyFull);
}

// Replaces the instance and refills all that points into it or is measured from it: materials,
// native size, pivot, marker parts, connector frames, snap orientation and movie screen. The
// placement itself waits for the next Update.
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
  // SetCustomMaterials only stores its edits and then calls SetModel, so this is where they meet
  // the meshes of the new instance.
  customMaterials.Rebuild(meshes, instance->GetSourcePath(), {});

  // The native size is measured with the root transform the model came with. The transform is
  // cleared only afterwards, and the pivot is then measured without it.
  const Box3 loaded = instance->GetBounds();
  nativeSize = loaded.IsEmpty() ? Point3{0, 0, 0}
                                : Point3{loaded.maxX - loaded.minX, loaded.maxY - loaded.minY,
                                         loaded.maxZ - loaded.minZ};
  if (root) {
    root->SetLocalTransform(Matrix::Identity);
    instance->MarkDirty();
  }
  const Box3 placed = instance->GetBounds();
  // Half way up the model on its vertical axis: a height range of 0 to 40 puts it at y = 20.
  // BuildLocalMatrix turns an upright accessory about this point.
  pivot = {0, placed.IsEmpty() ? 0.0f : (placed.minY + placed.maxY) * 0.5f, 0};
  nativeSize.x = std::max(nativeSize.x, kMinNativeSize);
  nativeSize.y = std::max(nativeSize.y, kMinNativeSize);
  nativeSize.z = std::max(nativeSize.z, kMinNativeSize);
  // Copied after the floors above, so a flat model whose height was raised from 0 to 0.01 starts
  // with a scale of exactly 1.
  if (IsNearlyZero(size)) size = nativeSize;

  // These lists point at parts of the previous instance and must not outlive it.
  markerParts.clear();
  previewParts.clear();
  snapFrames.clear();
  if (root) {
    instance->RefreshTransforms();
    root->FindByPrefix("preview", previewParts, Matrix::Identity, true);
    // markerParts holds the previews as well as the placement parts, so what is done to all
    // markers also reaches the previews. Draw then treats the previews once more on their own.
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
      // The frame goes into the entry's parentWorld, where SnapToConnectors reads it. It is a
      // quarter turn about x followed by the part's placement, taken while the root transform is
      // identity and so relative to the model, not to the scene.
      snapFrames.push_back({entry.part, frame});
    }
  }
  int32_t mode = kSurfaceSnapHorizontal;
  // 0 stands for a model without a snap setting. Like the horizontal mode, it gets no extra turn
  // in BuildLocalMatrix.
  snapOrientation = GetModelSnapToSurface(instance->GetSourcePath(), &mode) ? mode : 0;
  BuildMovieScreen();
  MarkDirty(kDirtyFull);
}

void Accessory::BuildMovieScreen() {
  // The old player refers to meshes of the old instance, so it goes first, even if the new model
  // turns out to have no screen.
  moviePlayer.reset();
  ModelPart* root = model_ ? model_->Root() : nullptr;
  if (!root) return;
  std::vector<PartEntry> screens;
  root->FindByPrefix("nocol_moviescreen", screens, Matrix::Identity, true);
  std::vector<Mesh*> meshes;
  for (PartEntry& entry : screens) entry.part->CollectMeshes(meshes, false, PartFilter::kAll);
  if (meshes.empty()) return;
  moviePlayer = std::make_unique<MoviePlayer>(std::move(meshes));
  // A player without an open movie is still kept: GetProps takes its presence as the sign that the
  // model has a screen and lists the movies.
  if (!movie.empty() && !platform::EqualsNoCase(movie, "None")) moviePlayer->Open(movie);
}

// Appends scale and turns to `m`, which the caller passes in fresh. Surface height and elevation
// are not included; Update adds them as a translation afterwards.
void Accessory::BuildLocalMatrix(Matrix& m) {
  Point3 s{size.x / nativeSize.x, size.y / nativeSize.y, size.z / nativeSize.z};
  if (mirror) s.z = -s.z;
  const float ax = angles.x * kDegToRad;
  const float ay = angles.y * kDegToRad;
  const float az = angles.z * kDegToRad;
  if (!snapToSurf) {
    // The pivot is given in unscaled model units, so it is scaled before use. With a native height
    // of 40, a size of 80 and a pivot at 20, the scale is 2 and the turn is about y = 40. Moving
    // by -q and back by q keeps that point still.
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
    // The bounds are read with the root cleared, since otherwise the present placement would feed
    // into the new one. The old transform is put back at once, and the model is marked dirty both
    // times so that its bounds are worked out again.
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
  // A snapped accessory spins about its own up axis by angles.y, tilts by angles.x and then takes
  // its heading from angles.z. This is why GetAngle and RotateAbout use angles.z while snapping is
  // on.
  m.RotateY(-ay);
  m.RotateX(-ax);
  m.RotateY(-az);
}

// Changes the size only when proportions are locked, but marks the accessory dirty either way, so
// callers need not do it themselves.
void Accessory::FitSizeToAspect() {
  if (aspect) size = FitInProportion(size, nativeSize, maxSize);
  MarkDirty(kDirtyFull);
}

std::string Accessory::GetModelPath() const {
  return model_ ? SplitResourcePath(model_->GetSourcePath()) : std::string();
}

void Accessory::CollectModels(std::vector<Model*>& models) {
  if (model_) models.push_back(model_.get());
}

void Accessory::OnModelFileChanged(const std::string& path) {
  const std::string shown = GetModelPath();
  if (shown.empty() || !platform::EqualsNoCase(shown, SplitResourcePath(path))) return;
  // Clearing the size makes SetModel adopt the changed file's own dimensions, so a size set by the
  // user is given up here.
  size = {0, 0, 0};
  SetModel(shown);
}

// Returns the height of the surface under `point`, or 0 if the ray hits nothing. With an absolute
// height it returns 0 at once and leaves `hitObject` unwritten.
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

// Samples the surface at eight points of the footprint, fits a plane to them and tilts the angles
// to its normal. It needs a loaded model, which Update checks first. With empty bounds all eight
// points fall together on `p`.
void Accessory::ComputeTerrainAngles(const Point3& p) {
  const Box3 b = model_->GetBounds();
  const float hx = b.IsEmpty() ? 0.0f : (b.maxX - b.minX) * 0.5f;
  const float hz = b.IsEmpty() ? 0.0f : (b.maxZ - b.minZ) * 0.5f;
  // The footprint's corners, then the middles of its sides.
  Point3 points[8] = {{p.x - hx, 0, p.z - hz}, {p.x - hx, 0, p.z + hz}, {p.x + hx, 0, p.z + hz},
                      {p.x + hx, 0, p.z - hz}, {p.x, 0, p.z - hz},      {p.x, 0, p.z + hz},
                      {p.x + hx, 0, p.z},      {p.x - hx, 0, p.z}};
  // Each point has its own ray, so the points may lie on different objects and the plane evens out
  // the difference.
  for (Point3& point : points) point.y = GetSurfaceHeight(point, nullptr, 2);
  Plane plane;
  ComputePolygonPlane(plane, points, 8);
  TiltOntoSurface({plane.a, plane.b, plane.c}, angles);
}

int32_t Accessory::GetToolOverride(int32_t toolId, int32_t selectedCount) {
  return toolId == kSelectTool && selectedCount == 1 && snapToSurf ? kMoveAccessoryTool : toolId;
}

void Accessory::SetCustomMaterials(const MaterialEditList& edits) {
  customMaterials.Assign(edits);
  SetModel(GetModelPath());
}

// Compares the cached library model with this instance, gathering both mesh lists with the same
// filter. The result is newly allocated for the caller and is empty rather than null when either
// model is lacking.
MaterialEditList* Accessory::GetCustomMaterialEdits() {
  auto* edits = new MaterialEditList;
  edits->owner = this;
  Model* library = GetCachedModel(GetModelPath());
  if (!model_ || !model_->Root() || !library || !library->Root()) return edits;
  std::vector<Mesh*> libraryMeshes;
  std::vector<Mesh*> instanceMeshes;
  library->Root()->CollectMeshes(libraryMeshes, true, PartFilter::kVisibleOrLod);
  model_->Root()->CollectMeshes(instanceMeshes, true, PartFilter::kVisibleOrLod);
  BuildMaterialEditList(libraryMeshes, instanceMeshes, *edits);
  return edits;
}

// The heading is held in angles.z while snapping to surfaces and in angles.y otherwise, following
// the turn order in BuildLocalMatrix.
float Accessory::GetAngle() { return (snapToSurf ? angles.z : angles.y) * kDegToRad; }

Point3 Accessory::GetScale() {
  return {size.x / nativeSize.x, size.y / nativeSize.y, size.z / nativeSize.z};
}

TranslateObj* Accessory::NewTranslateObj() { return new TranslateAccessory(*this); }

RotateObj* Accessory::NewRotateObj() { return new RotateObj(*this, GetTransformState()); }

ScaleObj* Accessory::NewScaleObj() { return new ScaleObj(*this, GetTransformState()); }

// A move can also change angles, mirroring and elevation when connectors snap, so the accessory's
// own record restores them all. The y position is left out because Update finds it again from the
// surface.
void Accessory::RevertTranslate(TranslateObj& record) {
  auto* own = dynamic_cast<TranslateAccessory*>(&record);
  if (!own) {
    Object::RevertTranslate(record);
    return;
  }
  position.x = own->pivot.x;
  position.z = own->pivot.z;
  angles = own->angles;
  size = own->size;
  mirror = own->mirror;
  elevation = own->elevation;
  MarkDirty(kDirtyFull);
}

void Accessory::TranslateFrom(const Matrix& startXform, const Point3& start, const Point3& delta,
                              bool flag, bool snap) {
  // `flag` selects a vertical move. In that case start.y is taken as the starting elevation above
  // the surface, and the ground position stays as it is.
  if (!flag) {
    position.x = start.x + delta.x;
    position.z = start.z + delta.z;
    if (snap) SnapToConnectors(startXform, delta);
  } else {
    elevation = start.y + delta.y;
    // Close to the resting height the elevation jumps to it, so the model's lowest point meets the
    // surface. Update keeps restElevation current.
    if (snap && model_ && std::fabs(elevation - restElevation) < RestSnapReach(model_->GetBounds()))
      elevation = restElevation;
  }
  MarkDirty(kDirtyFull);
}

void Accessory::SnapToConnectors(const Matrix& startXform, const Point3& delta) {
  // Connector snapping is for a single accessory moved alone. In a larger selection it would shift
  // this one against the others.
  if (!(flags & kSelected) || snapFrames.empty()) return;
  auto* scene = dynamic_cast<Scene*>(&GetSceneServices());
  if (!scene) return;
  std::vector<Object*> selected;
  scene->GetSelectedObjects(selected, false);
  if (selected.size() != 1 || selected.front() != this) return;
  Matrix moved = startXform;
  moved.Translate(delta);
  std::vector<Matrix> points;
  for (const PartEntry& entry : snapFrames) points.push_back(entry.parentWorld);
  // The box where the move takes the model.
  Box3 box = modelBox;
  if (!box.IsEmpty()) {
    Matrix shift;
    shift.Translate(delta);
    box.Transform(shift);
  }
  Matrix snapped;
  if (!SnapToModelConnectors(*scene, this, moved, points, box, snapped)) return;
  position.x = snapped.m[3][0];
  position.z = snapped.m[3][2];
  // Set before the angles are read, because UprightAngles must know whether the z row is flipped.
  mirror = snapped.IsMirrored();
  angles = UprightAngles(snapped, mirror);
  // The position has to be set by now, since the surface is sampled at the new spot. A snapped
  // height of 50 above a surface at 30 gives an elevation of 20.
  elevation = snapped.m[3][1] - GetSurfaceHeight(position, nullptr, 2);
}

// Moves the position around `center` on the ground plane and turns the heading along with it. Both
// work from the values at the start of the drag, so repeated calls do not add up.
void Accessory::RotateAbout(const Matrix&, const Point3& center, const Point3& start,
                            float baseAngle, float deltaAngle) {
  const Point3 p = TurnedAboutY(center, {start.x, 0, start.z}, deltaAngle);
  position.x = p.x;
  position.z = p.z;
  // The delta is subtracted because BuildLocalMatrix turns by the negative of the stored angle.
  // From a base of 0, a quarter turn stores -90 degrees, which is then applied as +90.
  const float heading = WrapAnglePi(baseAngle - deltaAngle) / kDegToRad;
  (snapToSurf ? angles.z : angles.y) = heading;
  MarkDirty(kDirtyFull);
}

void Accessory::ScaleAbout(const Matrix&, const Point3& center, const Point3& start,
                           const Point3& baseScale, const Point3& deltaScale) {
  // Deltas are changes relative to 1, so 0.5 makes a side one and a half times its size at the
  // start. Multiplying by baseScale, not by the current scale, keeps a running drag from
  // compounding.
  const Point3 factor{1 + deltaScale.x, 1 + deltaScale.y, 1 + deltaScale.z};
  const Point3 p = ScaledAbout(center, {start.x, 0, start.z}, factor);
  position.x = p.x;
  position.z = p.z;
  Point3 f{factor.x * baseScale.x, factor.y * baseScale.y, factor.z * baseScale.z};
  if (aspect) {
    // With locked proportions the largest of the three factors leads: (1.5, 1, 1) becomes 1.5 on
    // every axis. It is then lowered until no side passes maxSize.
    float u = std::max({f.x, f.y, f.z});
    u = std::min({u, maxSize / nativeSize.x, maxSize / nativeSize.y, maxSize / nativeSize.z});
    for (float native : {nativeSize.x, nativeSize.y, nativeSize.z}) {
      // Very thin sides do not take part. A native side of 0.01 would demand a factor of 100 times
      // minSize and blow up the whole model.
      if (native > 1) u = std::max(u, minSize / native);
    }
    f = {u, u, u};
  }
  // Still needed with locked proportions: a thin side skipped above may be under minSize and is
  // raised here by itself.
  size = {std::clamp(f.x * nativeSize.x, minSize, maxSize),
          std::clamp(f.y * nativeSize.y, minSize, maxSize),
          std::clamp(f.z * nativeSize.z, minSize, maxSize)};
  MarkDirty(kDirtyFull);
}

// Applies a transform of any kind by building the present placement as a matrix, multiplying, and
// splitting the result back into position, mirroring, size and angles. The turns are in the same
// order as in BuildLocalMatrix and must stay so, or the split would give other angles.
void Accessory::TransformShape(const Matrix& transform) {
  Point3 s = GetScale();
  if (mirror) s.z = -s.z;
  const float ax = angles.x * kDegToRad;
  const float ay = angles.y * kDegToRad;
  const float az = angles.z * kDegToRad;
  Matrix w;
  w.Scale(s);
  if (snapToSurf) {
    w.RotateY(-ay);
    w.RotateX(-ax);
    w.RotateY(-az);
  } else {
    w.RotateZ(az);
    w.RotateX(-ax);
    w.RotateY(-ay);
  }
  w.Translate(position);
  w.Multiply(transform);
  // The next update puts the surface height back; the elevation stays.
  position = {w.m[3][0], 0, w.m[3][2]};
  // Read from the combined matrix, so mirroring an accessory that is already mirrored turns the
  // flag off again.
  mirror = w.IsMirrored();
  size = {RowLength(w, 0) * nativeSize.x, RowLength(w, 1) * nativeSize.y,
          RowLength(w, 2) * nativeSize.z};
  if (!snapToSurf) {
    angles = UprightAngles(w, mirror);
  } else {
    // The first turn of a snapped placement is about the up axis and leaves it unmoved, so the up
    // row alone gives the tilt and the heading.
    Point3 up = Row(w, 1);
    up.Normalize();
    float pq[2];
    GetDirectionAngles(pq, up);
    angles.x = ToWrappedDegrees(-pq[0]);
    angles.z = ToWrappedDegrees(-pq[1]);
    // Takes off the heading and then the tilt, the last turns first, which leaves only the spin.
    // It is read from the x row because mirroring flips the z row.
    Matrix unturned = w;
    unturned.RotateY(angles.z * kDegToRad);
    unturned.RotateX(angles.x * kDegToRad);
    angles.y = ToWrappedDegrees(-GetHeadingXZ(Row(unturned, 0)));
  }
  MarkDirty(kDirtyFull);
}

void Accessory::SetMarkerPartsVisible(bool visible) {
  for (PartEntry& entry : markerParts) {
    // Parts already in the wanted state are passed over, so the model is not marked dirty on every
    // pass.
    if (entry.part->IsVisible() == visible) continue;
    entry.part->SetVisible(visible);
    model_->MarkDirty();
  }
}

void Accessory::Draw() {
  if (!model_) return;
  const RenderPass* pass = CurrentPass();
  // "placement" markers show in the editing views, "preview" markers only outside the 3D
  // view; neither in other passes nor in the walkthrough.
  const bool editing =
      pass && pass->mask == kRenderInteractive && !GetSceneServices().IsWalkthrough();
  SetMarkerPartsVisible(editing);
  if (editing) {
    // The previews are among the markers just made visible, so the 3D view has to hide them again.
    const bool showPreview = pass->kind != kPassPerspective;
    for (PartEntry& entry : previewParts) {
      if (entry.part->IsVisible() == showPreview) continue;
      entry.part->SetVisible(showPreview);
      model_->MarkDirty();
    }
  }
  // The screens show the open video's current frame; it runs on in the 3D views while the
  // accessory is selected or a walkthrough runs.
  if (moviePlayer) {
    if (pass && (pass->kind == kPassPerspective || pass->kind == -1) &&
        (IsSelected() || GetSceneServices().IsWalkthrough()))
      moviePlayer->DecodeFrame(false);
    // The frame is put on the screen's materials just for this draw; they are restored right after
    // it.
    moviePlayer->ShowOnTargets();
  }
  model_->Draw(this);
  if (moviePlayer) moviePlayer->RestoreMaterials();
  for (const std::unique_ptr<Cloth>& cloth : cloths) cloth->Draw(this);
  water.DrawAll();
  water.DrawPlanAll();
}

void Accessory::DrawSorted() {
  if (model_) model_->DrawSorted(this);
}

// Kinds that do not offer the option (sprinkler heads) keep no snow off the ground.
void Accessory::QueueSnowBlocker() {
  if (model_ && (flags & kCapBlockSnow)) model_->DrawSorted(this);
}

Box2 Accessory::GetPlanBounds(RenderPass& pass) {
  if (!model_) return Box2{};
  const ScreenView view = ScreenViewOf(pass);
  // Scaling 100 and dividing by 100 gives the display factor: a result of 150 becomes 1.5.
  return model_->GetPlanBounds(view, pass.passNumber, static_cast<float>(DpiScale(100)) / 100.0f);
}

void Accessory::Pick(PickRecord& pick) {
  if (!model_) return;
  // Only the selecting pick may hit the markers.
  for (PartEntry& entry : markerParts) {
    // The flags stay on the parts after a pick, so both cases set them explicitly instead of
    // relying on the last one.
    if (pick.mode == 1) {
      entry.part->flags &= ~(kPartNotPickable | kPartNoToolPick);
    } else {
      entry.part->flags |= kPartNotPickable | kPartNoToolPick;
    }
  }
  model_->Pick(pick, this);
  water.HitTest(pick, this);
}

// Turns the stored values into the placed model. The order matters: the surface height feeds the
// tilt, the tilt feeds the matrix, and the masks, boxes, cloth, water and effects are all taken
// from the model once its new root transform is set.
void Accessory::Update() {
  if (!model_ || !model_->Root()) {
    modelBox = renderBox = Box3{};
    mirrorMasks.clear();
    return;
  }
  // Draw leaves the markers shown or hidden according to its last pass. Showing them here keeps
  // the boxes measured below independent of what was drawn last.
  for (PartEntry& entry : markerParts) {
    if (!entry.part->IsVisible()) {
      entry.part->SetVisible(true);
      model_->MarkDirty();
    }
  }
  Point3 p = position;
  p.y = GetSurfaceHeight(position, nullptr, 2);
  // Changes the angles, so it must precede BuildLocalMatrix. Snapped accessories are left out
  // because they carry their tilt in their own angles.
  if (!IsAbsoluteHeight() && alignToTerrain && !snapToSurf) ComputeTerrainAngles(p);
  Matrix m;
  BuildLocalMatrix(m);
  position.x = p.x;
  // During a drag the old height stays as the floor GetSurfaceHeight compares with. If it were
  // updated, passing over a deck at 30 would raise the floor, and the accessory would hang at 30
  // above ground at 0.
  if (!IsInChange()) position.y = p.y;
  position.z = p.z;
  const Point3 t{p.x, p.y + elevation, p.z};
  if (t.x != 0 || t.y != 0 || t.z != 0) m.Translate(t);
  model_->Root()->SetLocalTransform(m);
  model_->MarkDirty();
  BuildMirrorMasks();
  // Both boxes start equal. Cloth and water then widen renderBox only, while modelBox keeps to the
  // model itself for snapping and the resting height.
  modelBox = renderBox = model_->GetBounds();
  // The elevation at which the lowest point touches the surface. With the surface at 10, an
  // elevation of 5 and the box bottom at 12 this gives 3, and lowering by 2 brings the bottom to
  // 10.
  restElevation = position.y + elevation - modelBox.minY;
  RebuildCloths();
  RebuildWater();

  // Effects do not follow their owner: the old ones go and the model's "fx_" parts make them
  // anew where the model now stands. Only an accessory in the scene runs effects.
  RemoveOwnEffects();
  effects.clear();
  waitsForFire = false;
  if (!(flags & kInScene)) return;
  std::vector<EffectSetEntry> entries;
  EffectSet::Rebuild(*model_, entries);
  for (const EffectSetEntry& entry : entries) {
    // A fire part that yields no effect is remembered, so that OnNotify can mark the accessory
    // dirty when fires are turned on and the effects are tried again.
    if (!ClassifyPart(entry) && platform::EqualsNoCase(EffectLib::GetType(entry.name), "Fire"))
      waitsForFire = true;
  }
}

void Accessory::RebuildCloths() {
  cloths.clear();
  if (!model_ || !model_->Root()) return;
  std::vector<PartEntry> parts;
  model_->RefreshTransforms();
  model_->Root()->FindByPrefix("nocol_clothflag", parts, Matrix::Identity, true);
  const ClothFrame frame = CurrentClothFrame();
  for (const PartEntry& entry : parts) {
    auto cloth = std::make_unique<Cloth>();
    // A part from which no cloth can be built is skipped and the other flags still appear.
    if (!cloth->Build(entry, wind, frame)) continue;
    renderBox.AddPoint(cloth->bounds.Min());
    renderBox.AddPoint(cloth->bounds.Max());
    cloths.push_back(std::move(cloth));
  }
}

void Accessory::PostUpdate() {
  if (cloths.empty()) return;
  // Read once for all flags, so they move by the same clock and wind.
  const ClothFrame frame = CurrentClothFrame();
  for (const std::unique_ptr<Cloth>& cloth : cloths) cloth->Update(false, frame);
}

void Accessory::OnNotify(uint32_t code) {
  if (code == EffectLib::kNotifyFiresOn && waitsForFire) MarkDirty(kDirtyFull);
}

void Accessory::BuildMirrorMasks() {
  mirrorMasks.clear();
  if (!model_ || !model_->Root()) return;
  model_->RefreshTransforms();
  std::vector<MeshInstance> instances;
  // Hidden parts are gathered too, each mesh with its world matrix. Update therefore calls this
  // only after setting the root transform.
  model_->Root()->CollectMeshInstances(instances, PartFilter::kAll);
  std::vector<PartMesh> meshes;
  meshes.reserve(instances.size());
  for (const MeshInstance& instance : instances) meshes.push_back({instance.mesh, instance.world});
  std::vector<std::unique_ptr<MeshMaskRecord>> records;
  CollectDetailItems(meshes, records);
  for (std::unique_ptr<MeshMaskRecord>& record : records)
    mirrorMasks.push_back({std::move(record), nullptr});
}

// Mirrors count as well as water, because DrawReflectionMasks handles both.
bool Accessory::HasWaterReflection() { return water.AnyActive() || !mirrorMasks.empty(); }

void Accessory::DrawReflectionMasks() {
  water.DrawReflectionMasks();
  QueueFadedMirrorMasks(mirrorMasks, GetMovePoint(), modelBox);
}

void Accessory::RebuildWater() {
  // Water of small waves, without steam or reflection.
  constexpr int32_t kPartWaterEffect = 2;
  BuildPartWater(kPartWaterEffect, false);
}

// Makes water for each part whose name begins with "pool", using the part's placement in the
// scene. Returns the number of such parts found, whether or not each one gave a surface.
int32_t Accessory::BuildPartWater(int32_t effect, bool allowReflection, bool addSteam) {
  water.Clear();
  water.SetOwner(handle);
  std::vector<PartEntry> pools;
  if (model_) model_->Root()->FindByPrefix("pool", pools, Matrix::Identity, false);
  for (const PartEntry& entry : pools) {
    Matrix world = entry.part->local;
    world.Multiply(entry.parentWorld);
    AddModelPartWater(water, *entry.part, world, effect, allowReflection, addSteam);
  }
  // Only adds to renderBox, so Update resets that box before the water is built.
  water.AddBounds(renderBox);
  return static_cast<int32_t>(pools.size());
}

// Returns true when the part is dealt with, either by another feature or by a new effect. False
// means only that no effect was made, which Update checks further for fires.
bool Accessory::ClassifyPart(const EffectSetEntry& entry) {
  // Parts read by other features (bird perches, water surfaces, ripples, snap surfaces,
  // light emitters) make no effect here; perches go to the birds as candidates.
  if (NameHasPrefix(entry.name, "bird")) {
    if (auto* scene = dynamic_cast<Scene*>(&GetSceneServices()); scene && scene->flock)
      scene->flock->AddPendingPerch(handle, entry.anchor);
    return true;
  }
  for (std::string_view prefix : {"pool", "ripple", "rip", "snapsurf", "atst", "lt_", "light_"}) {
    if (NameHasPrefix(entry.name, prefix)) return true;
  }
  Effect* effect = EffectLib::CreateEffect(entry.name, entry.anchor, entry.direction, this);
  if (!effect) return false;
  GetSceneServices().AddEffect(*effect);
  // Only the handle is kept here, after the effect has been added to the scene.
  effects.push_back(effect->handle);
  return true;
}

void Accessory::GetDisplayName(std::string& name, int32_t& textId, int32_t) {
  name = model_ ? model_->GetSourcePath() : std::string();
  textId = kAccessoryNameString;
}

std::string Accessory::GetSourcePath() { return model_ ? model_->GetSourcePath() : std::string(); }

void Accessory::AddToMaterialList(MaterialList& list) {
  AddModelToMaterialList(list, kMaterialsGroupText, kMaterialsItemText);
}

void Accessory::AddModelToMaterialList(MaterialList& list, int32_t groupText, int32_t itemText) {
  constexpr int32_t kCountUnit = 0;
  list.AddMaterialListText(*this, groupText, itemText, GetSourcePath(), 1.0f, kCountUnit, 0.0f);
}

Matrix Accessory::GetXform() {
  return model_ && model_->Root() ? model_->Root()->local : Matrix::Identity;
}

void Accessory::GetModelMatrix(Matrix& out) {
  out = Matrix::Identity;
  if (model_) GetModelRootMatrix(*model_, out);
}

// Moves the placed model and its boxes without touching position, angles or size, so the next
// Update replaces this placement with the one those values describe.
void Accessory::SetModelMatrix(const Matrix& start, const Matrix& move) {
  if (!model_) return;
  SetModelRootMatrix(*model_, start, move);
  modelBox = renderBox = model_->GetBounds();
}

void Accessory::SetElevation(float height) {
  elevation = height;
  MarkDirty(kDirtyFull);
}

void Accessory::Save(PersistStream& stream) {
  Object::Save(stream);
  stream.WritePath("Path", GetModelPath());
  stream.WriteFloat("Elevation", elevation);
  stream.WriteString("Pos", detail::PointText(position));
  stream.WriteString("Size", detail::PointText(size));
  stream.WriteString("Angles", detail::PointText(angles));
  stream.WriteInt("AlignToTerrain", alignToTerrain ? 1 : 0);
  stream.WriteInt("SnapToSurf", snapToSurf ? 1 : 0);
  stream.WriteInt("Aspect", aspect ? 1 : 0);
  stream.WriteInt("Mirror", mirror ? 1 : 0);
  // Load decides by this number how to treat the snap and alignment flags, so raising it affects
  // the tests there.
  stream.WriteInt("Version", kVersion);
  stream.WriteInt("Wind", wind);
  stream.WritePath("Movie", movie);
  if (customMaterials.CountChanged() > 0) {
    stream.WriteInt("CustMats", 1);
    customMaterials.Save(stream);
  }
}

// Reads all values before Setup applies them together, then corrects the flags for older versions
// and finally loads the material edits. Mirroring, wind and movie go straight into the fields.
void Accessory::Load(PersistStream& stream) {
  Object::Load(stream);
  std::string path;
  if (stream.ReadString("Path", path)) stream.MountCustomData(path);
  float loadedElevation = 0;
  if (!detail::ReadFiniteFloat(stream, "Elevation", loadedElevation)) loadedElevation = 0;
  const Point3 loadedPosition = detail::ReadPointValue(stream, "Pos");
  Point3 loadedSize = detail::ReadPointValue(stream, "Size");
  const Point3 loadedAngles = detail::ReadPointValue(stream, "Angles");
  const bool align = detail::ReadFlagValue(stream, "AlignToTerrain", false);
  // If the value is absent the present flag stays, whereas the other flags fall back to false.
  const bool snap = detail::ReadFlagValue(stream, "SnapToSurf", snapToSurf);
  const bool keepAspect = detail::ReadFlagValue(stream, "Aspect", false);
  mirror = detail::ReadFlagValue(stream, "Mirror", false);
  int32_t version = 0;
  stream.ReadInt("Version", version);
  int32_t loadedWind = 0;
  stream.ReadInt("Wind", loadedWind);
  wind = std::clamp(loadedWind, 0, 5);
  // Read before Setup, because loading the model there also builds the movie screen and opens
  // whatever is named at that moment.
  movie.clear();
  if (stream.ReadString("Movie", movie)) stream.MountCustomData(movie);
  // A size that is not the model's own (all 0) stays within what the size rows allow.
  if (!IsNearlyZero(loadedSize)) {
    // Each side is checked by itself, so a stored (0, 50, 50) has its first side checked although
    // an all-zero size is let through.
    for (float* axis : {&loadedSize.x, &loadedSize.y, &loadedSize.z}) {
      if (*axis >= minSize && *axis <= maxSize) continue;
      // No save writes a size its rows refuse.
      LogWarning("An accessory size of %g is outside %g .. %g", *axis, minSize, maxSize);
      stream.NoteDamage("a value outside its range");
      *axis = std::clamp(*axis, minSize, maxSize);
    }
  }
  // Proportions are passed as unlocked so that Setup keeps the stored size and does not refit it.
  // The real flag is set just after.
  Setup(path, loadedPosition, loadedSize, loadedAngles, loadedElevation, align, snap, false);
  aspect = keepAspect;
  // For these versions, and when no version is stored (0), the stored snap flag is overruled: the
  // accessory snaps exactly when its model has an "fx_snapsurf" part.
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
  // The edits are matched to meshes, so this has to wait until Setup has loaded the model.
  if (stream.ReadInt("CustMats", custom) && custom > 0 && model_) {
    std::vector<Mesh*> meshes;
    if (model_->Root()) model_->Root()->CollectMeshes(meshes, true, PartFilter::kVisibleOrLod);
    customMaterials.Load(stream, meshes, model_->GetSourcePath(), false);
  }
  MarkDirty(kDirtyFull);
}

void Accessory::GetProps(std::vector<Prop>& props) {
  // The title is added only if no row exists yet, so one already placed in the list stays.
  if (props.empty()) {
    PutProp(props, Prop(kTitlePropId,
                        FillTextPlaceholder(Text(kEditTitleString), Text(kAccessoryNameString)),
                        Prop::kTitle));
  }
  PutProp(props, Prop(kOptionsGroupId, Text(kMoreOptionsString), Prop::kGroup, "1", GetTypeName()));
  PutProp(props, Prop(kModelPropId, GetModelPath(), kModelChooserType, Text(kModelCaptionString),
                      kLibraryFolders, Text(kLibraryTitleString), GetTypeId(), kMaterialsButtonId));
  PutProp(props, ElevationRow(elevation));
  PutProp(props, Prop::MakeInt(kWindPropId, wind, Prop::kListBox,
                               Text(kWindString) + "," + Text(kWindChoicesString)));
  // The first token is the caption; the choices follow once the model has a movie screen.
  std::string movies = Text(kVideoString);
  if (moviePlayer) {
    if (const Settings* settings = Settings::Global()) {
      for (const std::string& path : settings->MovieMusic)
        movies += "," + MakeRelativeDataPath(path);
    }
  }
  PutProp(props, Prop(kMoviePropId, movie, Prop::kListString, movies, "", "", 1));
  PutProp(props, Prop(kImportPropId, Text(kImportVideoString), Prop::kButton, "0,2"));
  PutProp(props, Prop(kSizeGroupId, Text(kMorePropertiesString), Prop::kGroup, "1", GetTypeName()));
  // Rows appear as width, depth and height, while the values are stored as x, z and y.
  const struct {
    int32_t id;
    int32_t caption;
    float value;
  } sizes[] = {{kWidthPropId, kWidthString, size.x},
               {kDepthPropId, kDepthString, size.z},
               {kHeightPropId, kHeightString, size.y}};
  for (const auto& row : sizes) {
    PutProp(props, Prop::MakeFloat(row.id, kLengthUnit, row.value, 2, minSize, maxSize,
                                   Text(row.caption), minSize, sliderMaxSize, 1, 0));
  }
  const float degrees[3] = {angles.x, angles.y, angles.z};
  // The three angle rows use consecutive ids starting at kAngleXPropId, which GetProp and SetProp
  // rely on for the y angle.
  for (int32_t i = 0; i < 3; ++i) {
    PutProp(props,
            Prop::MakeFloat(kAngleXPropId + i, kAngleUnit, degrees[i], 2, -359, 359,
                            Text(kRotateXString + i), Prop::kNoSelection, Prop::kNoValue, 1, 0));
  }
  PutProp(props, Prop::MakeCheck(kAlignPropId, alignToTerrain ? 1 : 0, Text(kAlignString)));
  PutProp(props, Prop::MakeCheck(kSnapPropId, snapToSurf ? 1 : 0, Text(kSnapString)));
  PutProp(props, Prop::MakeCheck(kAspectPropId, aspect ? 1 : 0, Text(kAspectString)));
}

// `extra` carries what GetProp recorded for undo. With it, the recorded values are put back
// exactly; without it, an edit has its usual side effects, such as refitting the size or levelling
// the tilt.
void Accessory::SetProp(int32_t id, const std::string& value, PropExtra* extra) {
  const bool flag = ParseCInteger(value) > 0;
  const float number = static_cast<float>(ParseCDouble(value));
  switch (id) {
    case kModelPropId:
      if (extra) {
        // Edits, size and snap flag are restored before SetModel, which uses the edits and the
        // size while loading.
        customMaterials.ReadFromUndoBuffer(extra->buffers);
        if (std::optional<Point3> kept = extra->GetPoint3(1)) size = *kept;
        if (std::optional<uint8_t> snap = extra->GetByte(2)) snapToSurf = *snap != 0;
      } else {
        // A newly chosen model starts at its own size, not at that of the model it replaces.
        size = {0, 0, 0};
      }
      SetModel(value);
      break;
    case kSnapPropId:
      snapToSurf = flag;
      if (extra) {
        if (std::optional<Point3> kept = extra->GetPoint3(0)) angles = *kept;
        MarkDirty(kDirtyFull);
        if (std::optional<float> height = extra->GetFloat(1)) SetElevation(*height);
      }
      MarkDirty(kDirtyFull);
      // The move a selected accessory takes follows this flag (GetToolOverride): the current
      // tool is asked for again, so the change holds without selecting the accessory anew.
      if (IsSelected()) {
        if (auto* scene = dynamic_cast<Scene*>(&GetSceneServices()))
          scene->Host().SetTool(scene->Host().CurrentToolIndex(), false);
      }
      break;
    case kAlignPropId:
      alignToTerrain = flag;
      if (extra) {
        if (std::optional<Point3> kept = extra->GetPoint3(0)) angles = *kept;
      } else {
        // A fresh change of this option levels the accessory. If alignment is now on, Update works
        // out the tilt again from the surface.
        angles.x = 0;
        angles.z = 0;
      }
      MarkDirty(kDirtyFull);
      break;
    case kElevationPropId:
      SetElevation(number);
      break;
    case kWindPropId:
      wind = std::clamp(static_cast<int32_t>(ParseCInteger(value)), 0, kStaticWind);
      // Running flags take another wind in place; static ones are built again.
      if (wind == kStaticWind) {
        MarkDirty(kDirtyFull);
      } else {
        for (const std::unique_ptr<Cloth>& cloth : cloths) cloth->SetRequestedMode(wind);
      }
      break;
    case kMoviePropId:
      movie = value;
      // Loading the same model again rebuilds the screen with the new movie. The size is kept,
      // since SetModel replaces only an all-zero one.
      SetModel(GetModelPath());
      break;
    case kWidthPropId:
    case kHeightPropId:
    case kDepthPropId:
      if (std::optional<Point3> kept = extra ? extra->GetPoint3(0) : std::nullopt) {
        size = *kept;
        MarkDirty(kDirtyFull);
        break;
      }
      if (id == kWidthPropId) {
        size.x = number;
        FitSizeToAspect();
        break;
      }
      if (id == kHeightPropId) {
        size.y = number;
        // Height and depth are turned into the matching width before the fit. With native width 20
        // and height 40, a new height of 80 gives a width of 40.
        if (aspect) size.x = number / nativeSize.y * nativeSize.x;
      } else {
        size.z = number;
        if (aspect) size.x = number / nativeSize.z * nativeSize.x;
      }
      if (aspect) {
        FitSizeToAspect();
      } else {
        MarkDirty(kDirtyFull);
      }
      break;
    case kAngleXPropId:
    case kAngleXPropId + 1:
    case kAngleZPropId:
      (id == kAngleXPropId ? angles.x : id == kAngleZPropId ? angles.z : angles.y) = number;
      MarkDirty(kDirtyFull);
      break;
    case kAspectPropId:
      aspect = flag;
      if (!extra) {
        FitSizeToAspect();
      } else {
        // The recorded size is restored as it was, because a refit could not bring back the
        // proportions from before the lock.
        if (std::optional<Point3> kept = extra->GetPoint3(0)) size = *kept;
        MarkDirty(kDirtyFull);
      }
      break;
    default:
      break;
  }
}

PropDlg* Accessory::CreatePropDlg(const std::vector<Object*>& selection) {
  return MakeAccessoryPropDlg(selection);
}

// Gives a value as text and, when `extra` is present, records whatever else SetProp would change
// for that property. Each slot number here must match the one SetProp reads.
void Accessory::GetProp(int32_t id, std::string& value, PropExtra* extra) {
  switch (id) {
    case kModelPropId:
      value = GetModelPath();
      if (extra) {
        customMaterials.WriteToUndoBuffer(extra->buffers);
        // Choosing another model resets the size, so the old size is recorded next to the material
        // edits.
        extra->SetPoint3(size, 1);
        extra->SetByte(snapToSurf ? 1 : 0, 2);
      }
      break;
    case kSnapPropId:
      value = std::to_string(snapToSurf ? 1 : 0);
      if (extra) {
        extra->SetPoint3(angles, 0);
        extra->SetFloat(elevation, 1);
      }
      break;
    case kAlignPropId:
      value = std::to_string(alignToTerrain ? 1 : 0);
      if (extra) extra->SetPoint3(angles, 0);
      break;
    case kElevationPropId:
      value = FormatSixDecimals(elevation);
      break;
    case kWindPropId:
      value = std::to_string(wind);
      break;
    case kMoviePropId:
      value = movie;
      break;
    case kWidthPropId:
    case kHeightPropId:
    case kDepthPropId:
      value = FormatSixDecimals(id == kWidthPropId    ? size.x
                                : id == kHeightPropId ? size.y
                                                      : size.z);
      if (extra) extra->SetPoint3(size, 0);
      break;
    case kAngleXPropId:
    case kAngleXPropId + 1:
    case kAngleZPropId:
      value = FormatSixDecimals(id == kAngleXPropId   ? angles.x
                                : id == kAngleZPropId ? angles.z
                                                      : angles.y);
      break;
    case kAspectPropId:
      value = std::to_string(aspect ? 1 : 0);
      if (extra) extra->SetPoint3(size, 0);
      break;
    default:
      break;
  }
}

// The one creator is made on the first call and lives until the program ends, so the reference
// stays valid.
ControlCreator& GetCreatorAccessory() {
  static CreatorAccessory creator;
  return creator;
}

}  // namespace caldrix
