/*
 * Keeps a plan symbol that shows either the drawing parts of a symbol file or a picture on a flat
 * quad. The contents are held around the origin at a native size, and one transform made from
 * position, size, angle and mirroring places them. Edits change those fields and go through
 * FitSize, which rebuilds the transform and marks the object dirty. Update then carries the
 * transform to the parts or the quad and renews the bounds and outline, which drawing, picking and
 * shadows read. An owner may supply the transform itself, and the fields then stop steering the
 * placement.
 */
#include "drawing/cadsymbol.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>

#include "drawing/cadshape.h"
#include "drawing/cadsymbolpage.h"
#include "drawing/outlinelook.h"
#include "foundation/math/angles.h"
#include "foundation/math/pickrecord.h"
#include "foundation/math/screenrect.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "materials/material.h"
#include "mesh/meshbuilder.h"
#include "mesh/plangeometry.h"
#include "objects/kindcreator.h"
#include "objects/objecttable.h"
#include "objects/pivotmoves.h"
#include "objects/proptemplates.h"
#include "objects/storedvalues.h"
#include "persist/datapaths.h"
#include "persist/filekinds.h"
#include "persist/persiststream.h"
#include "persist/settingsvalues.h"
#include "plan/cadtext.h"
#include "platform/text.h"
#include "render/device/geom.h"
#include "render/device/renderpass.h"
#include "render/shaders/lines/planlinedrawing.h"
#include "render/shaders/meshdraw.h"
#include "render/shaders/plan/planshader.h"
#include "render/shaders/shadertable.h"
#include "render/textures/texture.h"
#include "scene/materialslist.h"
#include "scene/planshadows.h"
#include "view/view.h"

namespace caldrix {

namespace {

constexpr uint32_t kSymEditTitleText = 6445;
constexpr uint32_t kSymGroupText = 6229;
constexpr uint32_t kSymChooserCaption = 6122;
constexpr uint32_t kSymChooserTitle = 5367;
constexpr uint32_t kSymWidthCaption = 6425;
constexpr uint32_t kSymDepthCaption = 6303;
constexpr uint32_t kSymAngleCaption = 6244;
constexpr uint32_t kSymTransparencyCaption = 6409;
constexpr uint32_t kSymLockCaption = 6320;
constexpr uint32_t kSymBreakCaption = 6577;
constexpr int32_t kSymMaterialsGroupText = 6068;
constexpr int32_t kSymMaterialsItemText = 9436;
constexpr int32_t kSymLengthUnit = 1;
constexpr int32_t kSymAngleUnit = 3;
constexpr int32_t kSymPlainUnit = 0;
constexpr float kSymSliderMin = 12.0f;
constexpr float kSymSliderMax = 2400.0f;
// Even the faintest symbol keeps a fifth of its opacity: 1 - 80 / 100 = 0.2.
constexpr float kSymMaxTransparency = 80.0f;
// Symbols fainter than this cast no plan shadow.
constexpr float kSymLeastShadowOpacity = 0.3f;
constexpr float kSymPictureWidth = 120.0f;
constexpr int kSymPlanShapeShader = 95;
constexpr int32_t kSymPictureRenderGroup = 109;
constexpr uint32_t kSymPictureLoadFlags = 2;

// Gives `fallback` both when no number could be read and when the number is not finite, so callers
// can pass the current value to keep it on bad input.
float SymbolNumber(const std::string& text, float fallback) {
  size_t consumed = 0;
  const double number = ParseCDouble(text, &consumed);
  return consumed == 0 ? fallback : FiniteOr(static_cast<float>(number), fallback);
}

constexpr double kSymDegreesPerRadian = 180.0 / 3.14159265358979323846;
float SymRadians(float degrees) { return static_cast<float>(degrees / kSymDegreesPerRadian); }
float SymDegrees(float radians) { return static_cast<float>(radians * kSymDegreesPerRadian); }

// Brings an angle in degrees into 0 up to but not including 360; a non-finite one becomes 0. For
// example, -30 gives 330 and 725 gives 5.
float WrapToTurn(float angle) {
  angle = FiniteOr(angle, 0.0f);
  // Large angles are cut down first, so the loops below run only a few times. The second loop must
  // follow the first: a tiny negative angle plus 360 can round to exactly 360, which then becomes
  // 0.
  if (std::fabs(angle) > 720.0f) angle = std::fmod(angle, 360.0f);
  while (angle < 0.0f) angle += 360.0f;
  while (angle >= 360.0f) angle -= 360.0f;
  return angle;
}

std::string SymbolFileStem(std::string_view path) {
  std::string name(path);
  // Backslashes separate folders only on some platforms for std::filesystem, so they are turned
  // first; "a\b\tree.png" then gives "tree" everywhere.
  std::replace(name.begin(), name.end(), '\\', '/');
  return std::filesystem::path(name).stem().string();
}

// Slot 0 of an undo record: the width and depth that went with a value.
bool TakeSymbolSize(const PropExtra* extra, float& width, float& depth) {
  // A missing or short record leaves both outputs as they were, so the caller can pass its live
  // fields directly.
  if (!extra || extra->buffers.empty() || extra->buffers[0].size() < 2 * sizeof(float))
    return false;
  std::memcpy(&width, extra->buffers[0].data(), sizeof(float));
  std::memcpy(&depth, extra->buffers[0].data() + sizeof(float), sizeof(float));
  return true;
}

// Writes the pair that TakeSymbolSize reads, width first. Only slot 0 is replaced; further buffers
// of the record stay.
void KeepSymbolSize(PropExtra* extra, float width, float depth) {
  if (!extra) return;
  if (extra->buffers.empty()) extra->buffers.emplace_back();
  std::vector<uint8_t>& slot = extra->buffers[0];
  slot.resize(2 * sizeof(float));
  std::memcpy(slot.data(), &width, sizeof(float));
  std::memcpy(slot.data() + sizeof(float), &depth, sizeof(float));
}

// Shared by the creation template and the page of an existing symbol, so both show the same rows.
// The sliders span a fixed range, while the size limits come from the caller.
void PutSymbolRows(std::vector<Prop>& props, const std::string& path, float width, float depth,
                   float angle, float transparency, bool lockAspect, float minSize, float maxSize) {
  PutProp(props,
          Prop(CadSymbol::kGroupProp, GetResString(kSymGroupText), Prop::kGroup, "1", "CadSymbol"));
  PutProp(props, Prop(CadSymbol::kPathProp, path, 25, GetResString(kSymChooserCaption),
                      CadSymbol::kFolders, GetResString(kSymChooserTitle), CadSymbol::TypeId, 0));
  PutProp(props, Prop::MakeFloat(CadSymbol::kWidthProp, kSymLengthUnit, width, 2, minSize, maxSize,
                                 GetResString(kSymWidthCaption), kSymSliderMin, kSymSliderMax));
  PutProp(props, Prop::MakeFloat(CadSymbol::kDepthProp, kSymLengthUnit, depth, 2, minSize, maxSize,
                                 GetResString(kSymDepthCaption), kSymSliderMin, kSymSliderMax));
  PutProp(props, Prop::MakeFloat(CadSymbol::kAngleProp, kSymAngleUnit, angle, 2, 0.0f, 360.0f,
                                 GetResString(kSymAngleCaption), 0.0f, 360.0f));
  PutProp(props, Prop::MakeFloat(CadSymbol::kTransparencyProp, kSymPlainUnit, transparency, 0, 0.0f,
                                 kSymMaxTransparency, GetResString(kSymTransparencyCaption), 0.0f,
                                 kSymMaxTransparency));
  PutProp(props, Prop::MakeCheck(CadSymbol::kLockAspectProp, lockAspect ? 1 : 0,
                                 GetResString(kSymLockCaption), "0"));
}

}  // namespace

ControlCreator& GetCreatorCadSymbol() {
  static KindCreator<CadSymbol> creator("CadSymbol");
  return creator;
}

bool IsPlanDrawingObject(const Object* object) {
  if (!object) return false;
  for (int32_t kind :
       {kCadShapeTypeId, kCadTextTypeId, kCadCloudTypeId, kCadDimTypeId, kCadRadialDimTypeId,
        kCadLabelTypeId, kCadPlantLabelTypeId, kCadSymbolTypeId})
    if (object->IsKindOf(kind)) return true;
  return false;
}

CadSymbol::CadSymbol(const ObjectRef& handle) : CadObject(handle) {
  // Unlike other plan drawings a symbol may be listed in the materials list.
  flags |= 0x20000;
  // The bit makes sure the full update is requested once, when it was not yet set.
  if ((advFlags & 0x01) == 0) {
    advFlags |= 0x01;
    MarkDirty(kDirtyFull);
  }
}

CadSymbol::~CadSymbol() { ClearContents(); }

void CadSymbol::BuildPropTemplate() {
  std::vector<Prop>& props = GetPropTemplate(TypeId);
  // A template that already has rows is left alone, so calling this again adds no duplicates.
  if (!props.empty()) return;
  props.push_back(MakeTemplateTitle(GetResString(kNameText), kTitleProp));
  AppendObjectTemplate(props);
  PutSymbolRows(props, kDefaultPath, 120.0f, 120.0f, 0.0f, 0.0f, true, 1.0f, 6000.0f);
  RegisterPropTemplate(TypeId, &props);
}

// ---- Placement ----------------------------------------------------------------------------

bool CadSymbol::Setup(std::string_view path, const Point3& position, float width, float depth,
                      float angle, float transparency, bool lockAspect, bool forceReload) {
  AssignRenderPriority();
  const std::string relative = MakeRelativeDataPath(path);
  Pos = position;
  // A width of 0, also the result of a non-finite one, asks for the native size, which
  // FitTransform fills in.
  Width = FiniteOr(width, 0.0f);
  Depth = FiniteOr(depth, 0.0f);
  Angle = FiniteOr(angle, 0.0f);
  Transparency = std::clamp(FiniteOr(transparency, 0.0f), 0.0f, kSymMaxTransparency);
  LockAspect = lockAspect;
  // Takes the placement back from an owner; with the flag still set, FitTransform would ignore the
  // new fields.
  ownerPlaced_ = false;
  // Must be compared before LoadSymbol, which overwrites Path. An unchanged file, ignoring case,
  // keeps its contents and is only placed anew.
  const bool reload = forceReload || !platform::EqualsNoCase(relative, Path);
  if (reload) LoadSymbol(path);
  FitSize();
  return reload;
}

// The way to finish an edit of the placement fields: the transform is current at once, while
// parts, mesh and bounds follow in the next Update.
void CadSymbol::FitSize() {
  FitTransform();
  MarkDirty(kDirtyFull);
}

void CadSymbol::FitTransform() {
  // An owner's matrix stays in force until Setup or SetXform clears the flag; until then, edits to
  // size, angle or position do not move the symbol.
  if (ownerPlaced_) return;
  if (Width == 0.0f) {
    Width = NativeWidth;
    Depth = NativeDepth;
  }
  // Non-finite sizes fall to MinSize before the clamp, so they cannot reach the matrix.
  Width = std::min(std::max(FiniteOr(Width, MinSize), MinSize), MaxSize);
  Depth = std::min(std::max(FiniteOr(Depth, MinSize), MinSize), MaxSize);
  // A locked depth follows the clamped width. With a native size of 120 x 60 and a width of 240,
  // the depth becomes 120 and both scales are 2.
  if (LockAspect) Depth = Width / (NativeWidth / NativeDepth);
  // Scale, turn and move are applied in this order, so the symbol is sized and turned about its
  // own middle before it goes to Pos. Mirroring is a negative z scale, and it comes before the
  // turn.
  transform_ = Matrix::Identity;
  transform_.m[0][0] = Width / NativeWidth;
  transform_.m[1][1] = 1.0f;
  transform_.m[2][2] = (Mirror ? -Depth : Depth) / NativeDepth;
  transform_.RotateY(-SymRadians(Angle));
  transform_.Translate(Pos);
}

void CadSymbol::SetOwnerTransform(const Matrix& transform) {
  transform_ = transform;
  ownerPlaced_ = true;
  MarkDirty(kDirtyFull);
}

// Replaces one part's place inside the symbol, before the symbol's own transform is applied. An
// index past the parts is ignored.
void CadSymbol::SetBaseTransform(size_t index, const Matrix& transform) {
  if (index >= baseTransforms_.size()) return;
  baseTransforms_[index] = transform;
  MarkDirty(kDirtyFull);
}

void CadSymbol::LoadSymbol(std::string_view path) {
  Path = MakeRelativeDataPath(path);
  // Old parts and picture go first, so a symbol never shows the contents of two files at once.
  ClearContents();
  if (GetFileKind(Path) == kFileKindSymbol) {
    LoadSymFile();
    return;
  }
  picture_.Set(GetTexture(Path, kSymPictureLoadFlags));
  const float aspect = GetPictureArea(picture_.get()).aspect;
  NativeWidth = kSymPictureWidth;
  // A picture is natively 120 wide, with its depth taken from its proportions: an aspect of 2
  // gives 120 x 60. An unusable aspect counts as 1 and gives a square, which keeps the native
  // depth finite and above zero.
  NativeDepth = kSymPictureWidth / (aspect > 0.0f && std::isfinite(aspect) ? aspect : 1.0f);
  // Only a size not yet chosen takes the native one; a given width survives the change of picture.
  if (Width <= 0.0f) {
    Width = NativeWidth;
    Depth = NativeDepth;
  }
  FitSize();
}

// Takes over the parts and empties the caller's list. The parts are shifted so that the middle of
// their common box lies at the origin, and their matrices are then kept as the base that Update
// starts from.
void CadSymbol::SetParts(std::vector<Object*>& parts) {
  ClearContents();
  parts_ = std::move(parts);
  parts.clear();
  for (Object* part : parts_) {
    // The handles are kept beside the pointers because ClearContents finds the parts through them.
    partRefs_.push_back(part->handle);
    // Parts just read or made may not have their boxes yet.
    if (part->GetDirtyBits() != 0) {
      part->Update();
      part->ClearDirtyBits(~0u);
    }
  }
  UpdateBounds();
  // For parts spanning x 100 to 300 and z 0 to 50, the middle is x 200, z 25, and the native size
  // becomes 200 x 50. Without any extent the parts stay where they are.
  const Point3 c = Bounds.IsEmpty() ? Point3{}
                                    : Point3{(Bounds.minX + Bounds.maxX) / 2.0f,
                                             (Bounds.minY + Bounds.maxY) / 2.0f,
                                             (Bounds.minZ + Bounds.maxZ) / 2.0f};
  baseTransforms_.resize(parts_.size());
  for (size_t i = 0; i < parts_.size(); ++i) {
    Object& part = *parts_[i];
    part.TranslateFrom(part.GetXform(), part.GetPivot(), -c, false, false);
    // Updated after the move, since the second UpdateBounds reads the parts' boxes again.
    part.Update();
    part.ClearDirtyBits(~0u);
    baseTransforms_[i] = part.GetXform();
  }
  UpdateBounds();
  if (!Bounds.IsEmpty()) {
    // At least 1 in each direction, so a single straight line with no depth does not make
    // FitTransform divide by zero.
    NativeDepth = std::max(Bounds.maxZ - Bounds.minZ, 1.0f);
    NativeWidth = std::max(Bounds.maxX - Bounds.minX, 1.0f);
  }
  MarkDirty(kDirtyFull);
}

void CadSymbol::SetMinLineWidth(float width) {
  for (Object* part : parts_) {
    auto* shape = dynamic_cast<CadShape*>(part);
    // Outlines with line style 0 are left alone, and the others are only ever widened: a minimum
    // of 2 turns 1 into 2 but leaves 3.
    if (!shape || shape->lineStyle.style == 0) continue;
    shape->lineStyle.width = std::max(shape->lineStyle.width, width);
  }
  MarkDirty(kDirtyFull);
}

// Drops both kinds of contents, but leaves Path, the native size and the placement fields. Without
// an object table no part is queued for deletion and the lists are simply emptied.
void CadSymbol::ClearContents() {
  // The parts live in the object table: they go by their handles, so that a part the table
  // deleted already (while it is torn down) is not touched again.
  if (ObjectTable* table = GetObjectTable()) {
    parts_.clear();
    for (const ObjectRef& ref : partRefs_)
      if (Object* part = table->ResolveObject(ref)) table->QueueDelete(part);
  }
  partRefs_.clear();
  parts_.clear();
  baseTransforms_.clear();
  picture_.Reset();
  pictureMesh_.clear();
  pictureGeom_.reset();
}

// Starts from an empty box, so the result is empty when neither parts nor picture have any extent.
// Parts with an empty box are skipped, as their corners are no real points.
void CadSymbol::UpdateBounds() {
  Bounds = Box3{};
  for (Object* part : parts_) {
    const Box3 box = part->GetBox3();
    if (box.IsEmpty()) continue;
    Bounds.AddPoint(box.Min());
    Bounds.AddPoint(box.Max());
  }
  for (const auto& mesh : pictureMesh_) mesh->ExtendBounds(Matrix::Identity, Bounds);
}

void CadSymbol::ExportLines() {
  for (Object* part : parts_)
    if (auto* text = dynamic_cast<CadText*>(part)) text->ExportLines();
}

// ---- Update and drawing -------------------------------------------------------------------

void CadSymbol::Update() {
  // With nothing loaded, the previous bounds and outline are left as they are.
  if (parts_.empty() && !picture_) return;
  // Not FitSize: the update must not ask for another update.
  FitTransform();
  for (size_t i = 0; i < parts_.size(); ++i) {
    // Starts from the base matrix each time and applies the symbol's transform after it. Building
    // on the part's current matrix instead would add the scale and move again with every update.
    Matrix m = baseTransforms_[i];
    m.Multiply(transform_);
    parts_[i]->SetXform(m);
    parts_[i]->Update();
    // The parts are up to date now, so their bits are cleared and they do not ask for an update of
    // their own.
    parts_[i]->ClearDirtyBits(~0u);
  }
  if (picture_) BuildPictureMesh();
  UpdateBounds();
  // The outline is the box around the placed contents, flat on the ground and parallel to the
  // axes, so a turned symbol gets a larger rectangle than its own size. When the bounds are empty
  // it stays without points, and GetPlanBounds then answers an empty box.
  outline_.Clear();
  outline_.closed = true;
  if (Bounds.IsEmpty()) return;
  outline_.points = {Point3{Bounds.minX, 0.0f, Bounds.minZ}, Point3{Bounds.minX, 0.0f, Bounds.maxZ},
                     Point3{Bounds.maxX, 0.0f, Bounds.maxZ},
                     Point3{Bounds.maxX, 0.0f, Bounds.minZ}};
}

void CadSymbol::BuildPictureMesh() {
  pictureMesh_.clear();
  // Draw makes this geometry only when there is none, so it must be dropped here or the old
  // placement would stay on screen.
  pictureGeom_.reset();
  const PictureArea area = GetPictureArea(picture_.get());
  Matrix corners;
  // The unit quad is brought to the native size first and then placed. A native 120 x 60 at scale
  // 2 thus ends up 240 x 120.
  corners.ScaleXYZ(NativeWidth, 1.0f, NativeDepth);
  corners.Multiply(transform_);
  MeshVertex v[4] = {{{-0.5f, 0.0f, -0.5f}, {0, 1, 0}, area.u0, area.v1},
                     {{-0.5f, 0.0f, 0.5f}, {0, 1, 0}, area.u0, area.v0},
                     {{0.5f, 0.0f, 0.5f}, {0, 1, 0}, area.u1, area.v0},
                     {{0.5f, 0.0f, -0.5f}, {0, 1, 0}, area.u1, area.v1}};
  // The corners are stored already placed, which is why Draw adds the geometry with the identity
  // matrix.
  for (MeshVertex& vertex : v) corners.TransformPoints(&vertex.position, 1);
  MeshBuilder builder(true);
  // A mirrored placement turns the quad over: the reversed order keeps it facing up.
  if (corners.IsMirrored()) {
    builder.AddQuad(v[3], v[2], v[1], v[0]);
  } else {
    builder.AddQuad(v[0], v[1], v[2], v[3]);
  }
  auto look = std::make_shared<Material>(Material::FromColor(
      {1.0f, 1.0f, 1.0f, 1.0f}, picture_.get(), 0, kSymPictureRenderGroup, true));
  builder.EmitMesh(pictureMesh_, std::move(look), true);
}

// Joins the symbol's own transparency with the opacity set from outside: 50 percent at a
// DisplayOpacity of 0.5 gives 0.25.
float CadSymbol::Opacity() const { return (1.0f - Transparency / 100.0f) * DisplayOpacity; }

// Hands the symbol's elevation and opacity down to its parts, replacing their own display values.
// Parts that are no CadObject are passed over.
void CadSymbol::PrepareParts(float opacity) {
  for (Object* part : parts_) {
    auto* drawing = dynamic_cast<CadObject*>(part);
    if (!drawing) continue;
    drawing->DisplayElevation = DisplayElevation;
    drawing->DisplayOpacity = opacity;
  }
}

void CadSymbol::Draw() {
  RenderPass* pass = CurrentPass();
  if (!pass || pass->kind != kPassPlan) return;
  const float opacity = Opacity();
  // Must come before the parts draw, since they use the display values set here.
  PrepareParts(opacity);
  for (Object* part : parts_) part->Draw();
  if (!pictureMesh_.empty()) {
    const bool placed = DisplayElevation != kNoDisplayElevation;
    auto* shapes = dynamic_cast<PlanGeomShader*>(GetShader(kSymPlanShapeShader));
    // The render geometry is made at the first draw after a rebuild of the mesh and reused until
    // the next one.
    if (shapes && !pictureGeom_) {
      const PlanShapeGeometry geometry =
          BuildPlanShapeGeomFromMesh(pictureMesh_, placed ? DisplayElevation : kKeepHeight);
      if (!geometry.IsEmpty())
        pictureGeom_ = std::make_shared<PlanShapeRenderGeom>(
            geometry.vertices.data(), static_cast<int>(geometry.vertices.size()),
            geometry.indices.data(), static_cast<int>(geometry.indices.size()));
    }
    // Without a display elevation the picture uses its own opacity and the on-top depth; with one,
    // the depth comes from the elevation and the opacity is 1.
    if (shapes && pictureGeom_)
      shapes->AddItem(pictureGeom_, ReadyTextureView(picture_.get()),
                      {1.0f, 1.0f, 1.0f, placed ? 1.0f : opacity}, Matrix::Identity, kPlanDepthOff,
                      placed ? -DisplayElevation : OutlineLook::kOnTopDepth);
  }
  // Drawn after the contents, around the screen rectangle of the outline.
  if (ShowsSelectionFrame()) {
    const Box2 frame = GetPlanBounds(*pass);
    if (!frame.IsEmpty()) DrawSelectionRect(frame, (flags & kHighlighted) != 0);
  }
}

bool CadSymbol::CastsPlanShadow() const { return !(Opacity() < kSymLeastShadowOpacity); }

void CadSymbol::QueuePlanShadows(PlanShadows& shadows) {
  if (!CastsPlanShadow()) return;
  const float opacity = Opacity();
  // Set here too, so the parts' shadows do not depend on Draw having run first.
  PrepareParts(opacity);
  for (Object* part : parts_) part->QueuePlanShadows(shadows);
  if (pictureMesh_.empty()) return;
  // The height at which the picture's mesh enters the shadows. With a display elevation of 50 and
  // a top at 0 it is raised by 50, so its top meets that elevation; otherwise it goes 1 unit below
  // the near plane of an eye looking down.
  float y = 0.0f;
  if (DisplayElevation != kNoDisplayElevation) {
    y = DisplayElevation - Bounds.maxY;
  } else if (const RenderPass* pass = CurrentPass()) {
    y = pass->eye.y - pass->nearPlane - 1.0f;
  }
  Matrix placement;
  placement.Translate({0.0f, y, 0.0f});
  shadows.AddObject(placement, *pictureMesh_.front());
}

Box2 CadSymbol::GetPlanBounds(RenderPass& pass) {
  if (outline_.points.empty()) return Box2{};
  return OutlineLook::ScreenRect(outline_, pass);
}

void CadSymbol::GetDisplayName(std::string& name, int32_t& textId, int32_t /*argument*/) {
  name = Path;
  textId = static_cast<int32_t>(kNameText);
}

// ---- Transforms ---------------------------------------------------------------------------

float CadSymbol::GetAngle() { return SymRadians(Angle); }

// Reads position, scale, mirroring and heading back out of the matrix, so the fields and the
// transform tell the same story. The heading is negated because FitTransform turns by minus Angle.
void CadSymbol::SetXform(const Matrix& xform) {
  Point3 position;
  Point2 scale;
  bool mirrored = false;
  const float heading = xform.GetHeading(&position, &scale, &mirrored);
  Pos = position;
  Mirror = mirrored;
  // Unequal scales must release the lock, or FitTransform would work the depth out from the width
  // again. Scales of 2 and 1.5 on a native 120 x 60 give an unlocked 240 x 90.
  LockAspect = std::fabs(scale.x - scale.y) < 1e-5f;
  Width = NativeWidth * scale.x;
  Depth = NativeDepth * scale.y;
  Angle = WrapToTurn(-SymDegrees(heading));
  ownerPlaced_ = false;
  FitSize();
}

void CadSymbol::TranslateFrom(const Matrix& /*start*/, const Point3& startPosition,
                              const Point3& delta, bool /*flag*/, bool /*snap*/) {
  // Measured from the start of the move, so repeated calls during one drag do not add up. The
  // height is then set to 0, which keeps the symbol on the ground.
  Pos = startPosition + delta;
  Pos.y = 0.0f;
  FitSize();
}

void CadSymbol::RotateAbout(const Matrix& /*start*/, const Point3& center, const Point3& startPoint,
                            float baseAngle, float deltaAngle) {
  Pos = TurnedAboutY(center, startPoint, deltaAngle);
  // The incoming angles are in radians and the stored one in degrees. A base of 0 and a turn of 30
  // degrees give -30, kept as 330.
  Angle = WrapToTurn(SymDegrees(baseAngle - deltaAngle));
  FitSize();
}

void CadSymbol::ScaleAbout(const Matrix& /*start*/, const Point3& center, const Point3& startPoint,
                           const Point3& startSize, const Point3& delta) {
  Pos = ScaledAbout(center, startPoint, {1.0f + delta.x, 1.0f + delta.y, 1.0f + delta.z});
  // The delta is a share of the starting size: 0.5 on a width of 100 gives 150. While the aspect
  // is locked, FitSize replaces the depth with the one that fits the width.
  Width = (1.0f + delta.x) * startSize.x;
  Depth = (1.0f + delta.z) * startSize.z;
  FitSize();
}

void CadSymbol::TransformShape(const Matrix& matrix) {
  // The matrix is applied after the current placement, and SetXform turns the result back into
  // fields.
  Matrix m = transform_;
  m.Multiply(matrix);
  SetXform(m);
}

// Snapping goes to the parts; a picture has none and so adds no targets.
void CadSymbol::AddSnapTargets(SnapEngine& snap, int32_t argument) {
  for (Object* part : parts_) part->AddSnapTargets(snap, argument);
}

bool CadSymbol::AcceptsPick(PickRecord& /*pick*/) {
  const View* view = View::Global();
  return !view || view->ViewKind() == View::kPlan;
}

void CadSymbol::Pick(PickRecord& pick) {
  const float dy = pick.end.y - pick.start.y;
  if (dy == 0.0f || Bounds.IsEmpty()) return;
  // Finds where the ray meets the ground: from height 100 to -100, t is 0.5. Level rays were
  // turned away above, as they would divide by zero, and a crossing outside the segment is no hit.
  const float t = -pick.start.y / dy;
  if (!(t >= 0.0f && t <= 1.0f)) return;
  const Point3 at = pick.start + (pick.end - pick.start) * t;
  // The whole rectangle around the symbol can be hit, including the empty space between its lines.
  if (at.x < Bounds.minX || at.x > Bounds.maxX || at.z < Bounds.minZ || at.z > Bounds.maxZ) return;
  const Point3 d = at - pick.start;
  pick.AddHit(this, at, {0.0f, 1.0f, 0.0f}, std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z));
}

void CadSymbol::AddToMaterialList(MaterialList& list) {
  list.AddMaterialListText(*this, kSymMaterialsGroupText, kSymMaterialsItemText, Path, 1.0f, 0,
                           0.0f);
}

// ---- Properties ---------------------------------------------------------------------------

void CadSymbol::GetProps(std::vector<Prop>& props) {
  // The title is added only to an empty list, so rows the caller already put there keep their own
  // heading.
  if (props.empty())
    PutProp(props, Prop::MakeSimple(kTitleProp, Prop::kTitle,
                                    FormatResString(kSymEditTitleText, kNameText)));
  PutSymbolRows(props, Path, Width, Depth, Angle, Transparency, LockAspect, MinSize, MaxSize);
  PutProp(props, Prop(kBreakProp, GetResString(kSymBreakCaption), Prop::kButton));
}

void CadSymbol::GetProp(int32_t id, std::string& value, PropExtra* extra) {
  switch (id) {
    case kPathProp:
      value = Path;
      break;
    case kAngleProp:
      value = FormatFixed(Angle, 6);
      break;
    case kLockAspectProp:
      value = LockAspect ? "1" : "0";
      break;
    case kWidthProp:
      value = FormatFixed(Width, 6);
      break;
    case kDepthProp:
      value = FormatFixed(Depth, 6);
      break;
    case kTransparencyProp:
      value = FormatFixed(Transparency, 6);
      break;
    default:
      return;
  }
  // Changing one of these rows can change both sizes, so the record holds the pair; the value
  // alone could not bring the other one back.
  if (id == kPathProp || id == kLockAspectProp || id == kWidthProp || id == kDepthProp)
    KeepSymbolSize(extra, Width, Depth);
}

void CadSymbol::SetProp(int32_t id, const std::string& value, PropExtra* extra) {
  const bool sized =
      id == kPathProp || id == kLockAspectProp || id == kWidthProp || id == kDepthProp;
  // An undo record puts both sizes back before the value is applied, and `restored` then stops the
  // cases below from working either of them out again.
  const bool restored = sized && TakeSymbolSize(extra, Width, Depth);
  const float ratio = NativeWidth / NativeDepth;
  switch (id) {
    case kPathProp:
      // Another file name starts over at its native size, while the same name in a different
      // folder or with a different extension keeps the current size. The test needs the old Path,
      // so it comes before LoadSymbol.
      if (!restored && !platform::EqualsNoCase(SymbolFileStem(value), SymbolFileStem(Path))) {
        Width = 0.0f;
        Depth = 0.0f;
      }
      LoadSymbol(value);
      break;
    case kAngleProp:
      Angle = SymbolNumber(value, Angle);
      break;
    case kLockAspectProp:
      LockAspect = ParseCInteger(value) > 0;
      if (!restored && LockAspect) Depth = Width / ratio;
      break;
    case kWidthProp:
      Width = SymbolNumber(value, Width);
      // With a native 200 x 100 the ratio is 2: a width of 300 gives a depth of 150, and in the
      // depth case below 80 gives a width of 160.
      if (!restored && LockAspect) Depth = Width / ratio;
      break;
    case kDepthProp:
      Depth = SymbolNumber(value, Depth);
      if (!restored && LockAspect) Width = Depth * ratio;
      break;
    case kTransparencyProp:
      Transparency = std::clamp(SymbolNumber(value, Transparency), 0.0f, kSymMaxTransparency);
      // Transparency changes no geometry and is read at drawing time, so no refit is needed.
      return;
    default:
      return;
  }
  FitSize();
}

PropDlg* CadSymbol::CreatePropDlg(const std::vector<Object*>& selection) {
  return new CadSymbolPropDlg(selection);
}

// ---- Persistence --------------------------------------------------------------------------

void CadSymbol::Save(PersistStream& stream) {
  CadObject::Save(stream);
  stream.WritePath("Path", Path);
  stream.WriteEntry("Pos", detail::PointText(Pos));
  stream.WriteEntry("Size", FormatFloatShort(Width) + "," + FormatFloatShort(Depth));
  stream.WriteFloat("Angle", Angle);
  stream.WriteInt("Aspect", LockAspect ? 1 : 0);
  stream.WriteFloat("Transp", Transparency);
  stream.WriteInt("Mirror", Mirror ? 1 : 0);
}

// Restores what Save wrote, with a default for each missing entry. The contents are loaded last,
// since a picture takes its native size only when no width has been read.
void CadSymbol::Load(PersistStream& stream) {
  CadObject::Load(stream);
  std::string path;
  if (stream.ReadString("Path", path)) {
    stream.MountCustomData(path);
  } else {
    path = kDefaultPath;
  }
  std::string text;
  Pos = {};
  if (stream.ReadString("Pos", text)) {
    float p[3] = {0.0f, 0.0f, 0.0f};
    std::string_view rest = text;
    // Reads up to three numbers, each from the text after the last comma. Parts that are missing
    // stay 0, so "10,0" gives (10, 0, 0).
    for (float& value : p) {
      value = SymbolNumber(std::string(rest), 0.0f);
      const size_t comma = rest.find(',');
      if (comma == std::string_view::npos) break;
      rest.remove_prefix(comma + 1);
    }
    Pos = {p[0], p[1], p[2]};
  }
  // Without a stored size the width stays 0, which FitTransform replaces with the native size.
  Width = 0.0f;
  Depth = 0.0f;
  if (stream.ReadString("Size", text)) {
    Width = SymbolNumber(text, 0.0f);
    const size_t comma = text.find(',');
    Depth = comma == std::string::npos ? 0.0f : SymbolNumber(text.substr(comma + 1), 0.0f);
  }
  Angle = 0.0f;
  stream.ReadFloat("Angle", Angle);
  int32_t flag = 0;
  // A missing entry means unlocked, so the stored depth is then used as it is.
  LockAspect = stream.ReadInt("Aspect", flag) && flag > 0;
  Transparency = 0.0f;
  stream.ReadFloat("Transp", Transparency);
  Transparency = std::clamp(FiniteOr(Transparency, 0.0f), 0.0f, kSymMaxTransparency);
  flag = 0;
  Mirror = stream.ReadInt("Mirror", flag) && flag > 0;
  LoadSymbol(path);
  FitSize();
}

}  // namespace caldrix
