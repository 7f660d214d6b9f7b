/*
 * Keeps a sized opening fixed to a wall of a building and derives its placement, its look and the
 * hole it cuts from that attachment. The attachment holds a wall id and a fraction along the wall;
 * creation, moves and width edits set it through PlaceNear, and the world matrix is worked out
 * from it on Update. Property edits and loading change fields and mark the object dirty, and
 * Update then computes the frame, builds the look, refreshes the plan symbol and compares the
 * opening with the one last reported to the host. The host is marked dirty when that opening
 * differs, so edits that leave the hole alone cause no wall rebuild from here. Drawing, picking
 * and plan bounds switch between the model and the plan symbol by the render pass.
 */
#include "buildings/wallobject.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "buildings/building.h"
#include "buildings/buildingbuilder.h"
#include "drawing/cadsymbol.h"
#include "foundation/math/colorbytes.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/unitformat.h"
#include "lights/lightsettings.h"
#include "mesh/meshbuilder.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "objects/controlcreator.h"
#include "objects/objecttable.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"
#include "objects/rowvalues.h"
#include "objects/sceneservices.h"
#include "persist/datapaths.h"
#include "persist/persiststream.h"
#include "render/device/renderpass.h"
#include "scene/scene.h"

namespace caldrix {

namespace {

// String table ids, turned into captions by GetResString when a row is made. A list row takes two
// of them, one for its caption and one for its items.
constexpr int32_t kWallOptionsText = 6229;
constexpr int32_t kWallWidthText = 6425;
constexpr int32_t kWallHeightText = 6303;
constexpr int32_t kWallElevationText = 6289;
constexpr int32_t kWallScaleEvenlyText = 6320;
constexpr int32_t kWallGlassGroupText = 10178;
constexpr int32_t kWallCoveringText = 10179;
constexpr int32_t kWallCoveringItemsText = 10180;
constexpr int32_t kWallLightOnText = 10187;
constexpr int32_t kWallLightOnItemsText = 10111;
constexpr int32_t kWallReflectionsText = 10183;
constexpr int32_t kWallCoveringAmtText = 10181;
constexpr int32_t kWallMirroredText = 8585;
constexpr int32_t kWallFlipHorizText = 6692;
constexpr int32_t kWallFlipVertText = 6693;
constexpr int32_t kWallCoveringColorText = 10182;
constexpr int32_t kWallDayTintText = 10184;
constexpr int32_t kWallNightTintText = 10185;
constexpr int32_t kWallInteriorText = 10188;
constexpr int32_t kWallAddFacadeText = 10189;
constexpr int32_t kWallFacadeText = 10190;
constexpr int32_t kWallFacadeDefaultsText = 10191;
constexpr int32_t kWallRoomWidthText = 10192;
constexpr int32_t kWallRoomShiftXText = 10193;
constexpr int32_t kWallRoomShiftYText = 10194;
constexpr int32_t kWallFacadeBrowserText = 10195;
constexpr int32_t kWallShowInteriorText = 10196;
constexpr const char* kWallFacadeFolder = "data\\building\\window\\facade\\";
// The facade chooser's last value: what the texture browser offers (cube pictures).
constexpr int32_t kWallFacadeChooserKind = 8;
// The valid values of lightOnTime are 0 to 3; SetProp and Load both clamp to kWallLightModes - 1.
constexpr int32_t kWallLightModes = 4;
constexpr int32_t kWallModelChooser = 6;
constexpr uint32_t kWallModelCaptionText = 6329;
// The frame round the opening and how far it stands out of the wall line.
constexpr float kWallTrimWidth = 3.0f;
constexpr float kWallTrimDepth = 2.5f;
constexpr uint32_t kWallOpeningColor = 0xFF1A1714u;  // 0xAABBGGRR: a dark room behind the glass
constexpr int32_t kWallLookTag = 0;

// Files hold colours with red and blue swapped against memory, and Save applies the same swap. The
// colour is written back only on a successful read, so a missing key keeps the value the caller
// had.
void ReadWallColor(PersistStream& stream, std::string_view key, uint32_t& colour) {
  uint32_t read = SwapRedBlue(colour);
  if (stream.ReadUInt(key, read)) colour = SwapRedBlue(read);
}

// Any number above 0 counts as true, 0 and negatives as false. A missing key keeps the flag as it
// was, so a caller that wants false in that case must clear the flag first.
void ReadWallFlag(PersistStream& stream, std::string_view key, bool& flag) {
  int32_t read = flag ? 1 : 0;
  if (stream.ReadInt(key, read)) flag = read > 0;
}

// A model file named like "window12b.cxm" (a digit, then "b") was the same model with other
// glass in old files: the name without the "b".
bool DropOldGlassSuffix(std::string& path) {
  // Traced with "window12b.cxm": the dot is at 9, the "b" at 8 and the digit "2" at 7, so one
  // character goes and "window12.cxm" remains. Returns true only when the path was changed, which
  // Load uses to recognise such a model.
  const size_t dot = path.rfind('.');
  if (dot == std::string::npos || dot < 2) return false;
  std::string ext = path.substr(dot);
  // The lambda takes an unsigned char because tolower is undefined for negative values, which a
  // plain char may hold in non-ASCII paths.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  if (ext != ".cxm") return false;
  // Both kinds of slash end the folder part. The name itself needs two characters before the dot,
  // so that the digit test below doesn't look into the folder.
  const size_t nameStart = path.find_last_of("\\/") == std::string::npos ? 0 : path.find_last_of("\\/") + 1;
  if (dot - nameStart < 2) return false;
  const char last = path[dot - 1];
  const char before = path[dot - 2];
  if ((last != 'b' && last != 'B') || !std::isdigit(static_cast<unsigned char>(before))) return false;
  path.erase(dot - 1, 1);
  return true;
}

// The value limits and the slider's range are separate: the template's width row accepts 1 to 480
// while its slider runs from 12 to 240.
Prop WallLengthRow(int32_t id, float value, float minimum, float maximum, int32_t text,
               float sliderMin, float sliderMax) {
  return Prop::MakeFloat(id, kUnitLength, value, 2, minimum, maximum, GetResString(text), sliderMin,
                         sliderMax);
}

// The limits of 0 to 100 match the clamps SetProp applies to the reflections and the covering
// amount.
Prop WallPercentRow(int32_t id, float value, int32_t text) {
  return Prop::MakeFloat(id, 0, value, 1, 0.0f, 100.0f, GetResString(text));
}

// A colour row's value: the colour as an unsigned number; anything else keeps `colour`.
uint32_t WallColorValue(const std::string& text, uint32_t colour) {
  // The whole text has to be one unsigned decimal number. An empty text, a sign, trailing
  // characters as in "12x" or a number beyond 32 bits all fail the test below and keep the old
  // colour.
  uint32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() ? value : colour;
}

// The caption and the items travel in one string, caption first, joined by a comma.
Prop WallListRow(int32_t id, int32_t value, int32_t caption, int32_t items) {
  return Prop::MakeInt(id, value, Prop::kListBox,
                       GetResString(caption) + "," + GetResString(items));
}

// Supplies the type id, the type name and the shared template rows. Create returns null, so no
// object of the plain type comes from this creator.
class CreatorWallObject : public ControlCreator {
 public:
  Control* Create(const ObjectRef& /*handle*/) override { return nullptr; }
  int32_t GetTypeId() const override { return WallObject::TypeId; }
  const char* GetTypeName() const override { return "WallObject"; }
  // The rows doors and windows share, under an empty title.
  void BuildPropTemplate() override {
    std::vector<Prop>& props = GetPropTemplate(WallObject::TypeId);
    // A template that already has rows is left alone; otherwise a second call would append them
    // all again.
    if (!props.empty()) return;
    props.push_back(Prop(WallObject::kTitleRow, "", Prop::kTitle));
    AppendObjectTemplate(props);
    props.push_back(Prop(WallObject::kOptionsGroupRow, GetResString(kWallOptionsText), Prop::kGroup,
                         "1", "WallObject"));
    props.push_back(WallLengthRow(WallObject::kElevationRow, 0.0f, WallObject::kMinElevation,
                                  WallObject::kMaxElevation, kWallElevationText, 0.0f, 240.0f));
    RegisterPropTemplate(WallObject::TypeId, &props);
  }
};

}  // namespace

// The creator is made on the first call, and later calls return the same instance.
ControlCreator& GetCreatorWallObject() {
  static CreatorWallObject creator;
  return creator;
}

// One pair of limits bounds both the width and the height. `minSize` must not exceed `maxSize`,
// since the two go to std::clamp throughout.
WallObject::WallObject(const ObjectRef& handle, float minSize, float maxSize)
    : BuildingChild(handle),
      minSize(minSize),
      maxSize(maxSize),
      model_(std::make_unique<Model>("WallObject")) {
  flags |= 0x6u;
  model_->AddRef();
  model_->ResetRoot();
}

WallObject::~WallObject() {
  // The plan symbol is no part of the design: deleted with the object, at the next frame.
  // Resolved first: while the table itself goes, the symbol may be gone already.
  ObjectTable* table = GetObjectTable();
  if (symbol_ && table && table->Resolve(symbolRef_, CadSymbol::TypeId))
    table->QueueDelete(symbol_);
}

// ---- Set-up and placement ---------------------------------------------------------------

void WallObject::InitOnWall(Building& building, const Point3& point,
                            const std::vector<Prop>& values) {
  // An empty text means that no value was given: the size then falls back to DefaultWidth and
  // DefaultHeight, while the model path and the elevation keep what they had. Defaults are clamped
  // to the size limits like given values.
  const std::string w = GetPropValueText(values, kWidthRow);
  const std::string h = GetPropValueText(values, kHeightRow);
  const std::string e = GetPropValueText(values, kElevationRow);
  if (const std::string m = GetPropValueText(values, kModelRow); !m.empty())
    modelPath = MakeRelativeDataPath(m);
  width = std::clamp(w.empty() ? DefaultWidth() : RowValueNumber(w), minSize, maxSize);
  height = std::clamp(h.empty() ? DefaultHeight() : RowValueNumber(h), minSize, maxSize);
  if (!e.empty()) elevation = RowValueNumber(e);
  // Writes back the limited value, so the field starts out finite and in range.
  elevation = GetElevation();
  mirrored = RowValueNumber(GetPropValueText(values, kMirroredRow)) > 0.0f;
  flipHoriz = RowValueNumber(GetPropValueText(values, kFlipHorizRow)) > 0.0f;
  flipVert = RowValueNumber(GetPropValueText(values, kFlipVertRow)) > 0.0f;
  // Only the building is filled in here; PlaceNear finds the building through the attachment and
  // then sets the wall id and the distance. The width has to be final by then, because it decides
  // how close to a wall's end the opening may come.
  BuildingAttachment where;
  where.building = building.handle;
  Attach(where);
  PlaceNear(point);
}

// Moves the object to the wall point nearest to `point`. Returns false, with nothing changed, when
// there is no building or no wall is found. Only the wall and the place along it come from the
// point; the height stays with the elevation field.
bool WallObject::PlaceNear(const Point3& point) {
  Building* building = attachment.GetBuilding();
  if (!building) return false;
  int32_t id = 0;
  float dist = 0.0f;
  if (!building->FindNearestWallPoint(point, &id, &dist, nullptr)) return false;
  Point3 a, b;
  building->GetWallSegment(id, a, b);
  // The whole opening stays on its wall when the wall is wide enough.
  const float length = std::hypot(b.x - a.x, b.z - a.z);
  // Half of the opening plus its trim, as a fraction of the wall. A width of 36 on a wall of 120
  // gives (18 + 3) / 120 = 0.175, so `dist` is kept within 0.175 to 0.825. On a wall of 40 it
  // gives 0.525, which can't fit, and the opening is centred at 0.5. A wall of no length is
  // treated the same way, without a division by zero.
  const float half = length > 0.0f ? (width * 0.5f + kWallTrimWidth) / length : 0.5f;
  dist = half < 0.5f ? std::clamp(dist, half, 1.0f - half) : 0.5f;
  attachment.id = id;
  // Kept at the precision the file holds, so that a reopened design places it where it was.
  attachment.dist = RowValueNumber(FormatFloatShort(dist));
  MarkDirty(kDirtyFull);
  return true;
}

void WallObject::RemapRefsAfterLoad(const LoadedHandleMap& handles) {
  BuildingChild::RemapRefsAfterLoad(handles);
  // Tested after the base class has done its remapping. If there is still no building, the
  // position in the loaded xform is what picks a wall.
  if (!attachment.GetBuilding())
    AttachToNearestWall({xform.m[3][0], xform.m[3][1], xform.m[3][2]}, nullptr, 9999999.0f);
}

float WallObject::GetElevation() const {
  // The finite test comes first because std::clamp lets NaN through. An infinite value also
  // becomes 0 rather than one of the limits.
  return std::isfinite(elevation) ? std::clamp(elevation, kMinElevation, kMaxElevation) : 0.0f;
}

// Shared by SetProp and Load, so neither an edit nor a file can leave an index outside the list.
int32_t WallObject::ClampCovering(int32_t value) { return std::clamp(value, 0, kCoveringCount - 1); }

// On false `frame` is left untouched, and Update relies on this to keep the last placement.
bool WallObject::ComputeFrame(Matrix& frame) const {
  const Building* building = attachment.GetBuilding();
  Point3 at;
  float angle = 0.0f;
  if (!building || !building->GetChildFrame(attachment.id, attachment.dist, &at, &angle))
    return false;
  frame = Matrix::Identity;
  // The turn comes before the move, so the object turns about its own origin and the wall point
  // isn't swung round with it. The position ends up in row 3 of the matrix, where SetProp and
  // BuildLook read it.
  frame.RotateY(angle);
  frame.TranslateXYZ(at.x, at.y + GetElevation(), at.z);
  return true;
}

// The attachment point is the middle of the opening, and the ends lie half a width to either side
// along the wall. For a wall along x with the point at 40 and a width of 30, they are 25 and 55.
// The y of both ends stays 0, since the vertical extent is carried by bottom and top: an elevation
// of 36 and a height of 48 on a wall base at 0 give 36 and 84. On false `opening` is untouched.
bool WallObject::GetOpening(WallOpening& opening) const {
  const Building* building = attachment.GetBuilding();
  Point3 at;
  float angle = 0.0f;
  if (!building || !building->GetChildFrame(attachment.id, attachment.dist, &at, &angle)) return false;
  Point3 a, b;
  if (!building->GetWallSegment(attachment.id, a, b)) return false;
  const float length = std::hypot(b.x - a.x, b.z - a.z);
  // Keeps the division for the wall's direction below away from a length of almost nothing.
  if (length < 0.01f) return false;
  const float half = std::clamp(width, minSize, maxSize) * 0.5f;
  const float ux = (b.x - a.x) / length, uz = (b.z - a.z) / length;
  opening.start = {at.x - ux * half, 0.0f, at.z - uz * half};
  opening.end = {at.x + ux * half, 0.0f, at.z + uz * half};
  opening.bottom = at.y + GetElevation();
  opening.top = opening.bottom + std::clamp(height, minSize, maxSize);
  opening.clip = clipMeshes_;
  opening.clipBox = clipBox_;
  return true;
}

void WallObject::MarkHostIfOpeningChanged() {
  // A bottom above the top, 1 over 0, stands for "no hole". An object that cuts nothing, is out of
  // the scene or has lost its wall gets this value, so the end of a hole shows up as a difference
  // just as a moved hole does.
  WallOpening now{{}, {}, 1.0f, 0.0f};
  if (!CutsWall() || !(flags & kInScene) || !GetOpening(now)) now = {{}, {}, 1.0f, 0.0f};
  // The tolerance of 0.001 keeps rounding in a recomputed frame from counting as a change. Clip
  // meshes are compared by their number and their box, not vertex by vertex.
  const auto same = [](const WallOpening& x, const WallOpening& y) {
    return Point3::IsNear(x.start, y.start, 1e-3f) && Point3::IsNear(x.end, y.end, 1e-3f) &&
           std::fabs(x.bottom - y.bottom) < 1e-3f && std::fabs(x.top - y.top) < 1e-3f &&
           x.clip.size() == y.clip.size() && Point3::IsNear(x.clipBox.Min(), y.clipBox.Min(), 1e-3f) &&
           Point3::IsNear(x.clipBox.Max(), y.clipBox.Max(), 1e-3f);
  };
  if (same(now, cut_)) return;
  // Stored before the host is marked, so a further Update with the same opening finds no
  // difference and doesn't mark the host again.
  cut_ = now;
  if (Building* building = attachment.GetBuilding()) building->MarkDirty(kDirtyFull);
}

void WallObject::OnRemovedFromScene() {
  // Read before cut_ is reset to "no hole", since afterwards there would be no telling whether the
  // host has a hole to close. After the reset, an opening cut on a return to the scene counts as
  // new.
  const bool cut = cut_.bottom <= cut_.top;
  cut_ = {{}, {}, 1.0f, 0.0f};
  if (Building* building = attachment.GetBuilding(); building && cut) building->MarkDirty(kDirtyFull);
  BuildingChild::OnRemovedFromScene();
}

void WallObject::OnHostTransformed(const Matrix& matrix) {
  // The determinant of the matrix's x and z part. A plain turn gives cos² + sin² = 1 and returns
  // here, because the attachment follows the wall by itself; a mirroring in x gives -1 and goes
  // on.
  const float turn = matrix.m[0][0] * matrix.m[2][2] - matrix.m[0][2] * matrix.m[2][0];
  if (turn >= 0.0f) return;
  // The mirrored outline runs the other way round, so the place along the wall is counted from
  // its other end.
  attachment.dist = 1.0f - attachment.dist;
  // Both flags are toggled rather than set, so mirroring the host twice brings the object back to
  // its first state, just as 0.25 along the wall becomes 0.75 and then 0.25 again.
  flipHoriz = !flipHoriz;
  mirrored = !mirrored;
  MarkDirty(kDirtyFull);
}

void WallObject::SetXform(const Matrix& m) {
  // Only the position of the matrix is used while there is a wall to sit on; the turn and the
  // height are worked out again by Update. The matrix is taken whole only when no wall can be
  // found.
  if (!PlaceNear({m.m[3][0], m.m[3][1], m.m[3][2]})) {
    xform = m;
    MarkDirty(kDirtyFull);
  }
}

// ---- Look -------------------------------------------------------------------------------

void WallObject::Update() {
  Building* building = attachment.GetBuilding();
  // The handle is passed to the host on each Update, not just when the object is attached.
  if (building) building->AddChild(handle);
  Matrix frame;
  // A building or wall that is gone keeps the last placement.
  if (ComputeFrame(frame)) xform = frame;
  // White without a host. With one, the building's single trim colour, when switched on, takes the
  // place of its door and window colour.
  uint32_t trim = 0xFFFFFFFFu;
  if (building) trim = building->useOneTrimColor ? building->trimColor : building->doorWinColor;
  BuildLook(xform, trim);
  UpdatePlanSymbol(building);
  MarkHostIfOpeningChanged();
}

void WallObject::BuildLook(const Matrix& frame, uint32_t trimColor) {
  // The boxes below are the fallback for when no model look was built.
  if (BuildModelLook(frame, trimColor)) return;
  ModelPart* root = model_->Root();
  // The root is reused between rebuilds and AppendMeshes adds to it, so without this the old boxes
  // would stay beside the new ones.
  root->MutableMeshes().clear();
  const float w = std::clamp(width, minSize, maxSize);
  const float h = std::clamp(height, minSize, maxSize);
  // The origin is the middle of the opening's bottom edge: x runs half a width to each side and y
  // from 0 up to the height.
  const float x0 = -w * 0.5f, x1 = w * 0.5f;
  MeshBuilder trim(false);
  // The side pieces cover only the opening's height, while the head and the sill run across the
  // corners, so no corner is built twice. With a width of 36 the sides span -21 to -18 and 18 to
  // 21, and the head and sill -21 to 21; the sill lies below y = 0.
  trim.AddBox({x0 - kWallTrimWidth, 0.0f, 0.0f, x0, h, kWallTrimDepth}, frame, 1.0f / 36.0f, true, 0, false);
  trim.AddBox({x1, 0.0f, 0.0f, x1 + kWallTrimWidth, h, kWallTrimDepth}, frame, 1.0f / 36.0f, true, 0, false);
  trim.AddBox({x0 - kWallTrimWidth, h, 0.0f, x1 + kWallTrimWidth, h + kWallTrimWidth, kWallTrimDepth}, frame,
              1.0f / 36.0f, true, 0, false);
  trim.AddBox({x0 - kWallTrimWidth, -kWallTrimWidth, 0.0f, x1 + kWallTrimWidth, 0.0f, kWallTrimDepth}, frame,
              1.0f / 36.0f, true, 0, false);
  MeshList meshes;
  trim.EmitMesh(meshes, BuildingColorMaterial(trimColor, kWallLookTag), true);
  MeshBuilder opening(false);
  // At 0.5 deep against the trim's 2.5, this face sits back inside the frame.
  opening.AddBox({x0, 0.0f, 0.0f, x1, h, 0.5f}, frame, 1.0f / 36.0f, false, 0, false);
  opening.EmitMesh(meshes, BuildingColorMaterial(kWallOpeningColor, kWallLookTag), true);
  // The covering, drawn down from the top by its amount; it encloses the opening so that it
  // hides it from either side.
  const float down = h * std::clamp(coveringAmt, 0.0f, 100.0f) / 100.0f;
  // With a height of 48 and an amount of 25, `down` is 12 and the box spans 36 to 48. Its depth of
  // -0.3 to 0.8 reaches past both faces of the opening's 0 to 0.5. An amount near zero makes no
  // box at all, rather than one without height.
  if (down > 0.01f) {
    MeshBuilder cover(false);
    cover.AddBox({x0, h - down, -0.3f, x1, h, 0.8f}, frame, 1.0f / 36.0f, false, 0, false);
    cover.EmitMesh(meshes, BuildingColorMaterial(coveringColor, kWallLookTag), true);
  }
  root->AppendMeshes(std::move(meshes));
  model_->MarkDirty();
  bounds = model_->GetBounds();
  // Empty bounds would say nothing of where the object is, so they get at least the placement
  // point.
  if (bounds.IsEmpty()) bounds.AddPoint({frame.m[3][0], frame.m[3][1], frame.m[3][2]});
}

void WallObject::Draw() {
  if (UsesPlanSymbol(CurrentPass())) {
    DrawPlanSymbol();
    return;
  }
  // Dusk or dawn switches the room behind the opening without a rebuild of the object.
  const RenderPass* pass = CurrentPass();
  // The interior is refreshed only when the light state for this time of day differs from
  // lightsOn. Without a pass there is no time to test, and the last look stays.
  if (pass && showInterior && hasClipParts_ && IsLightOn(pass->timeOfDay, lightOnTime) != lightsOn)
    UpdateInteriorLook(pass->timeOfDay);
  ShownModel().Draw(this);
}

void WallObject::DrawSorted() {
  // The glass would lie over the plan symbol.
  if (!UsesPlanSymbol(CurrentPass())) ShownModel().DrawSorted(this);
}

void WallObject::Pick(PickRecord& pick) {
  // Picking follows what the pass shows, so a click in plan is tested against the symbol and not
  // against the model it replaces.
  if (UsesPlanSymbol(CurrentPass())) {
    PickPlanSymbol(pick);
    return;
  }
  ShownModel().Pick(pick, this);
}

// The model casts no plan shadow; the symbol does where it is shown.
void WallObject::QueuePlanShadows(PlanShadows& shadows) {
  // This test also guards symbol_, which is used below without a check of its own.
  if (!UsesPlanSymbol(CurrentPass())) return;
  symbol_->DisplayElevation = planHeight;
  symbol_->QueuePlanShadows(shadows);
}

Box2 WallObject::GetPlanBounds(RenderPass& pass) {
  // Goes by the pass handed in rather than CurrentPass(), so the bounds fit the view that asked
  // for them.
  return UsesPlanSymbol(&pass) ? symbol_->GetPlanBounds(pass) : ShownModel().GetPlanBounds(pass);
}

// Adds the model that Draw and Pick use, which is ShownModel() and not necessarily model_.
void WallObject::CollectModels(std::vector<Model*>& models) { models.push_back(&ShownModel()); }

// ---- Properties -------------------------------------------------------------------------

void WallObject::AppendTemplateRows(std::vector<Prop>& props, float w, float h, float elev) {
  props.push_back(Prop(kOptionsGroupRow, GetResString(kWallOptionsText), Prop::kGroup, "1", "WallObject"));
  // A template has no object to ask for minSize and maxSize, so fixed limits stand here;
  // InitOnWall clamps the chosen size to the real ones.
  props.push_back(WallLengthRow(kWidthRow, w, 1.0f, 480.0f, kWallWidthText, 12.0f, 240.0f));
  props.push_back(WallLengthRow(kHeightRow, h, 1.0f, 480.0f, kWallHeightText, 12.0f, 240.0f));
  props.push_back(WallLengthRow(kElevationRow, elev, kMinElevation, kMaxElevation, kWallElevationText, 0.0f, 240.0f));
}

void WallObject::PutModelRow(std::vector<Prop>& props, const std::string& path, const char* folder,
                             uint32_t browserTitleText, int32_t typeId) {
  const Prop row(kModelRow, path, kWallModelChooser, GetResString(kWallModelCaptionText), folder,
                 GetResString(browserTitleText), typeId, WallObject::kMaterialsButton);
  // An existing row is replaced where it stands, which keeps the order of the list. Otherwise the
  // row goes directly under the options caption, or to the end when that group is missing.
  if (const int at = FindPropIndex(props, kModelRow); at >= 0) {
    props[static_cast<size_t>(at)] = row;
    return;
  }
  const int group = FindPropIndex(props, kOptionsGroupRow);
  props.insert(group < 0 ? props.end() : props.begin() + group + 1, row);
}

void WallObject::GetProps(std::vector<Prop>& props) {
  // A caller that has already begun the list keeps its own first row.
  if (props.empty()) props.push_back(Prop(kTitleRow, "", Prop::kTitle));
  PutProp(props, Prop(kOptionsGroupRow, GetResString(kWallOptionsText), Prop::kGroup, "1", GetTypeName()));
  // Here the object's own size limits serve as both the value limits and the slider's range,
  // unlike in the template.
  PutProp(props, WallLengthRow(kWidthRow, width, minSize, maxSize, kWallWidthText, minSize, maxSize));
  PutProp(props, WallLengthRow(kHeightRow, height, minSize, maxSize, kWallHeightText, minSize, maxSize));
  PutProp(props, WallLengthRow(kElevationRow, GetElevation(), kMinElevation, kMaxElevation,
                           kWallElevationText, 0.0f, 240.0f));
  // PutFlipRows looks for this row and puts its rows after it, so it has to be in the list by then
  // for them to land here.
  PutProp(props, Prop::MakeCheck(kScaleEvenlyRow, scaleEvenly ? 1 : 0, GetResString(kWallScaleEvenlyText)));
  PutProp(props, Prop(kGlassGroupRow, GetResString(kWallGlassGroupText), Prop::kGroup, "1", GetTypeName()));
  PutProp(props, WallListRow(kCoveringRow, covering, kWallCoveringText, kWallCoveringItemsText));
  PutProp(props, WallListRow(kLightOnTimeRow, lightOnTime, kWallLightOnText, kWallLightOnItemsText));
  PutProp(props, WallPercentRow(kReflectionsRow, reflections, kWallReflectionsText));
  PutProp(props, WallPercentRow(kCoveringAmtRow, coveringAmt, kWallCoveringAmtText));
  PutProp(props, Prop::MakeColor(kCoveringColorRow, coveringColor, GetResString(kWallCoveringColorText)));
  PutInteriorRows(props);
}

void WallObject::PutFlipRows(std::vector<Prop>& props, bool symbolFlips) const {
  std::vector<Prop> rows{Prop::MakeCheck(kMirroredRow, mirrored ? 1 : 0, GetResString(kWallMirroredText))};
  if (symbolFlips) {
    rows.push_back(Prop::MakeCheck(kFlipHorizRow, flipHoriz ? 1 : 0, GetResString(kWallFlipHorizText)));
    rows.push_back(Prop::MakeCheck(kFlipVertRow, flipVert ? 1 : 0, GetResString(kWallFlipVertText)));
  }
  // `at` is the row after which the next new one goes, and each insertion moves it on. With the
  // scale row at 5, three new rows land at 6, 7 and 8 in their given order. If the scale row is
  // missing, `at` stays negative and the rows go to the end.
  int at = FindPropIndex(props, kScaleEvenlyRow);
  for (const Prop& row : rows) {
    // A row already present is updated in place, so a repeated call adds no duplicates.
    if (const int old = FindPropIndex(props, row.id); old >= 0) {
      props[static_cast<size_t>(old)] = row;
      continue;
    }
    props.insert(at < 0 ? props.end() : props.begin() + ++at, row);
  }
}

void WallObject::AppendFlipTemplateRows(std::vector<Prop>& props, bool symbolFlips) {
  // InitOnWall looks these rows up by the same ids in the values it is given.
  props.push_back(Prop::MakeCheck(kMirroredRow, 0, GetResString(kWallMirroredText), "0"));
  if (!symbolFlips) return;
  props.push_back(Prop::MakeCheck(kFlipHorizRow, 0, GetResString(kWallFlipHorizText), "0"));
  props.push_back(Prop::MakeCheck(kFlipVertRow, 0, GetResString(kWallFlipVertText), "0"));
}

void WallObject::PutInteriorRows(std::vector<Prop>& props) {
  PutProp(props, Prop(kInteriorGroupRow, GetResString(kWallInteriorText), Prop::kGroup, "1", GetTypeName()));
  PutProp(props, Prop::MakeCheck(kShowInteriorRow, showInterior ? 1 : 0, GetResString(kWallShowInteriorText)));
  PutProp(props, Prop::MakeColor(kDayTintRow, dayTint, GetResString(kWallDayTintText)));
  PutProp(props, Prop::MakeColor(kNightTintRow, nightTint, GetResString(kWallNightTintText)));
  PutProp(props, Prop::MakeCheck(kAddFacadeRow, addFacade ? 1 : 0, GetResString(kWallAddFacadeText)));
  PutProp(props, Prop(kFacadeRow, facadePath, Prop::kTexture, GetResString(kWallFacadeText), kWallFacadeFolder,
                      GetResString(kWallFacadeBrowserText), GetTypeId(), kWallFacadeChooserKind));
  PutProp(props, Prop::MakeCheck(kFacadeDefaultsRow, facadeDefaults ? 1 : 0, GetResString(kWallFacadeDefaultsText)));
  // The limits of this row and the two offsets are repeated as clamps in SetProp; a change here
  // needs the same change there.
  PutProp(props, WallLengthRow(kFacadeWidthRow, facadeWidth, 72.0f, 576.0f, kWallRoomWidthText, 72.0f, 576.0f));
  PutProp(props, WallLengthRow(kFacadeOffsetXRow, facadeOffset[0], -576.0f, 576.0f, kWallRoomShiftXText,
                               -576.0f, 576.0f));
  PutProp(props, WallLengthRow(kFacadeOffsetYRow, facadeOffset[1], -576.0f, 576.0f, kWallRoomShiftYText,
                               -576.0f, 576.0f));
}

void WallObject::SetProp(int32_t id, const std::string& value, PropExtra* extra) {
  // The model is handled before the switch because its value is a path, not a number. For a type
  // without a default model the id falls through to the switch, which has no case for it, and
  // nothing changes.
  if (id == kModelRow && DefaultModel()) {
    // Undo and redo bring back the materials the model had; a new model starts without.
    ApplyMaterialsExtra(extra);
    // An emptied path goes back to the default model; the symbol is then chosen with the new path
    // already in place.
    modelPath = value.empty() ? std::string(DefaultModel()) : MakeRelativeDataPath(value);
    symbolPath = SymbolForModel();
    MarkDirty(kDirtyFull);
    return;
  }
  // The colour rows don't use this number but read the text again: a float holds 24 bits exactly,
  // too few for a 32-bit colour.
  const float number = RowValueNumber(value);
  switch (id) {
    case kWidthRow: {
      const float old = width;
      width = std::clamp(number, minSize, maxSize);
      // The height follows the width as it was after clamping: from 30 to 60 turns a height of 40
      // into 80. The result is clamped too, so at a size limit the proportions can change. An old
      // width of 0 gives no ratio and leaves the height alone.
      if (scaleEvenly && old > 0.0f) height = std::clamp(height * width / old, minSize, maxSize);
      // A wider opening needs more room at the ends of the wall, so its place is worked out again
      // from the current position.
      PlaceNear({xform.m[3][0], xform.m[3][1], xform.m[3][2]});
      break;
    }
    case kHeightRow: {
      const float old = height;
      height = std::clamp(number, minSize, maxSize);
      if (scaleEvenly && old > 0.0f) width = std::clamp(width * height / old, minSize, maxSize);
      break;
    }
    case kElevationRow:
      elevation = number;
      elevation = GetElevation();
      break;
    case kScaleEvenlyRow:
      scaleEvenly = number > 0.0f;
      break;
    case kCoveringRow:
      covering = ClampCovering(static_cast<int32_t>(number));
      break;
    case kLightOnTimeRow:
      lightOnTime = std::clamp(static_cast<int32_t>(number), 0, kWallLightModes - 1);
      break;
    case kReflectionsRow:
      reflections = std::clamp(number, 0.0f, 100.0f);
      break;
    case kCoveringAmtRow:
      coveringAmt = std::clamp(number, 0.0f, 100.0f);
      break;
    case kCoveringColorRow:
      coveringColor = WallColorValue(value, coveringColor);
      break;
    case kShowInteriorRow:
      showInterior = number > 0.0f;
      break;
    case kDayTintRow:
      dayTint = WallColorValue(value, dayTint);
      break;
    case kNightTintRow:
      nightTint = WallColorValue(value, nightTint);
      break;
    case kAddFacadeRow:
      addFacade = number > 0.0f;
      break;
    case kFacadeRow:
      // An emptied path means the default picture, the same rule Load applies.
      facadePath = value.empty() ? std::string(kDefaultFacade) : MakeRelativeDataPath(value);
      break;
    case kFacadeDefaultsRow:
      facadeDefaults = number > 0.0f;
      break;
    case kFacadeWidthRow:
      facadeWidth = std::clamp(number, 72.0f, 576.0f);
      break;
    case kFacadeOffsetXRow:
    case kFacadeOffsetYRow:
      // Both offset rows share this case: index 0 is the x shift and index 1 the y shift.
      facadeOffset[id == kFacadeOffsetXRow ? 0 : 1] = std::clamp(number, -576.0f, 576.0f);
      break;
    case kMirroredRow:
      mirrored = number > 0.0f;
      break;
    case kFlipHorizRow:
      flipHoriz = number > 0.0f;
      break;
    case kFlipVertRow:
      flipVert = number > 0.0f;
      break;
    default:
      // An unknown id leaves before MarkDirty, so it causes no rebuild.
      return;
  }
  MarkDirty(kDirtyFull);
}

void WallObject::GetProp(int32_t id, std::string& value, PropExtra* extra) {
  switch (id) {
    case kModelRow:
      value = modelPath;
      // The materials are stored together with the path; SetProp applies them again when an undo
      // brings this value back.
      StoreMaterialsExtra(extra);
      break;
    // From here on the texts are in the form SetProp reads back: fixed decimals for lengths and
    // percentages, "1" or "0" for checks and unsigned decimals for colours.
    case kWidthRow: value = FormatFixed(width, 6); break;
    case kHeightRow: value = FormatFixed(height, 6); break;
    case kElevationRow: value = FormatFixed(GetElevation(), 6); break;
    case kScaleEvenlyRow: value = scaleEvenly ? "1" : "0"; break;
    case kCoveringRow: value = std::to_string(covering); break;
    case kLightOnTimeRow: value = std::to_string(lightOnTime); break;
    case kReflectionsRow: value = FormatFixed(reflections, 6); break;
    case kCoveringAmtRow: value = FormatFixed(coveringAmt, 6); break;
    case kCoveringColorRow: value = std::to_string(coveringColor); break;
    case kShowInteriorRow: value = showInterior ? "1" : "0"; break;
    case kDayTintRow: value = std::to_string(dayTint); break;
    case kNightTintRow: value = std::to_string(nightTint); break;
    case kAddFacadeRow: value = addFacade ? "1" : "0"; break;
    case kFacadeRow: value = facadePath; break;
    case kFacadeDefaultsRow: value = facadeDefaults ? "1" : "0"; break;
    case kFacadeWidthRow: value = FormatFixed(facadeWidth, 6); break;
    case kFacadeOffsetXRow: value = FormatFixed(facadeOffset[0], 6); break;
    case kFacadeOffsetYRow: value = FormatFixed(facadeOffset[1], 6); break;
    case kMirroredRow: value = mirrored ? "1" : "0"; break;
    case kFlipHorizRow: value = flipHoriz ? "1" : "0"; break;
    case kFlipVertRow: value = flipVert ? "1" : "0"; break;
    // An unknown id leaves `value` as the caller passed it.
    default: break;
  }
}

// ---- Keys -------------------------------------------------------------------------------

void WallObject::Save(PersistStream& stream) {
  // The keys below must match those in Load. Object's own Save is called directly, and the
  // attachment is written further down.
  Object::Save(stream);
  stream.WriteInt("Version", kVersion);
  stream.WritePath("Path", modelPath);
  // The matrix is written although it follows from the attachment: RemapRefsAfterLoad needs its
  // position when the building can't be found after loading.
  stream.WriteXform(xform);
  stream.WriteFloat("Elevation", elevation);
  stream.WriteFloat("Width", width);
  stream.WriteFloat("Height", height);
  stream.WriteInt("FlipHoriz", flipHoriz ? 1 : 0);
  stream.WriteInt("FlipVert", flipVert ? 1 : 0);
  stream.WriteInt("Mirrored", mirrored ? 1 : 0);
  stream.WriteInt("ScaleEvenly", scaleEvenly ? 1 : 0);
  stream.WriteInt("Covering", covering);
  stream.WriteFloat("CoveringAmt", coveringAmt);
  // Colours go out with red and blue swapped, which ReadWallColor undoes.
  stream.WriteUInt("CoveringColor", SwapRedBlue(coveringColor));
  stream.WriteUInt("DayTint", SwapRedBlue(dayTint));
  stream.WriteUInt("NightTint", SwapRedBlue(nightTint));
  stream.WriteFloat("Reflections", reflections);
  stream.WriteInt("ShowInterior", showInterior ? 1 : 0);
  stream.WriteInt("AddFacade", addFacade ? 1 : 0);
  stream.WriteString("FacadeOffset",
                     FormatFloatShort(facadeOffset[0]) + "," + FormatFloatShort(facadeOffset[1]));
  stream.WriteFloat("FacadeWidth", facadeWidth);
  stream.WriteInt("FacadeDefaults", facadeDefaults ? 1 : 0);
  stream.WriteInt("LightOnTime", lightOnTime);
  stream.WritePath("Facade", facadePath);
  stream.WritePath("Symbol", symbolPath);
  attachment.Save(stream);
  // The key is written only when some material was changed, so a design without changes carries no
  // material data.
  if (customMaterials.CountChanged() > 0) {
    stream.WriteInt("CustMats", 1);
    customMaterials.Save(stream);
  }
}

void WallObject::Load(PersistStream& stream) {
  Object::Load(stream);
  // Starts at 0, so a file without the key is compared as version 0 below.
  int32_t version = 0;
  stream.ReadInt("Version", version);
  stream.ReadString("Path", modelPath);
  stream.ReadXform(xform);
  float read = 0.0f;
  // Kept as read, without limits; the placement, the opening and the property row all go through
  // GetElevation, which applies them.
  elevation = stream.ReadFloat("Elevation", read) ? read : 0.0f;
  read = 0.0f;
  // A file without a size takes the smallest one.
  width = stream.ReadFloat("Width", read) ? std::clamp(read, minSize, maxSize) : minSize;
  read = 0.0f;
  height = stream.ReadFloat("Height", read) ? std::clamp(read, minSize, maxSize) : minSize;
  // ReadWallFlag keeps the old value for a missing key, so these four are cleared first and a
  // missing key means false. The interior and facade flags further down aren't cleared and keep
  // their present value instead.
  flipHoriz = flipVert = mirrored = scaleEvenly = false;
  ReadWallFlag(stream, "FlipHoriz", flipHoriz);
  ReadWallFlag(stream, "FlipVert", flipVert);
  ReadWallFlag(stream, "Mirrored", mirrored);
  ReadWallFlag(stream, "ScaleEvenly", scaleEvenly);
  // Read into a copy that starts with the present value, then clamped, so a missing key changes
  // nothing and an index outside the list is pulled back into range.
  int32_t readCovering = covering;
  stream.ReadInt("Covering", readCovering);
  covering = ClampCovering(readCovering);
  stream.ReadFloat("CoveringAmt", coveringAmt);
  coveringAmt = std::clamp(coveringAmt, 0.0f, 100.0f);
  ReadWallColor(stream, "CoveringColor", coveringColor);
  ReadWallColor(stream, "DayTint", dayTint);
  ReadWallColor(stream, "NightTint", nightTint);
  stream.ReadFloat("Reflections", reflections);
  // Takes values that are read and then dropped; nothing below uses them.
  std::string ignored;
  stream.ReadString("AdvReflections", ignored);
  ReadWallFlag(stream, "ShowInterior", showInterior);
  ReadWallFlag(stream, "AddFacade", addFacade);
  stream.ReadVec2("FacadeOffset", facadeOffset[0], facadeOffset[1]);
  stream.ReadFloat("FacadeWidth", facadeWidth);
  ReadWallFlag(stream, "FacadeDefaults", facadeDefaults);
  int32_t readLight = lightOnTime;
  stream.ReadInt("LightOnTime", readLight);
  lightOnTime = std::clamp(readLight, 0, kWallLightModes - 1);
  stream.ReadString("Facade", facadePath, kDefaultFacade);
  // The default passed to ReadString is not enough for a key that is there but empty.
  if (facadePath.empty()) facadePath = kDefaultFacade;
  stream.ReadString("Symbol", symbolPath);
  attachment.Load(stream);
  // This step has to follow the reads above, as otherwise the values in the file would overwrite
  // the three settings. They are replaced only for a model whose name lost its "b"; other models
  // in older files keep what was read.
  if (version < kVersion) {
    stream.ReadString("EnableBump", ignored);
    if (DropOldGlassSuffix(modelPath)) {
      showInterior = false;
      addFacade = false;
      reflections = 15.0f;
    }
  }
  LoadCustomMaterials(stream);
  MarkDirty(kDirtyFull);
}

}  // namespace caldrix
