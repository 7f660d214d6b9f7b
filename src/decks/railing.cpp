/*
 * Turns a drawn line and a set of style values into a railing object that can be created, saved,
 * edited, drawn and picked. A new railing is filled by InitFromPoints or TakeShape and a saved one
 * by Load; each sets the outline, restores its limits through SetupOutline and marks the object
 * dirty. Edits arrive through SetProp, which tries the field tables before its own switch. Update
 * then lays out the polyline and has a RailingTrimBuilder rebuild the models that Draw and Pick
 * use. Saved objects and style files share one record, handled by WriteStyle and ReadStyle.
 */
#include "decks/railing.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "decks/deck.h"
#include "decks/postlists.h"
#include "decks/railingpage.h"
#include "decks/railingstyle.h"
#include "decks/railingtrimbuilder.h"
#include "decks/railprofiles.h"
#include "decks/stylefiles.h"
#include "foundation/math/clamp.h"
#include "foundation/math/pickrecord.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "foundation/text/unitformat.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "objects/controlcreator.h"
#include "objects/fieldrows.h"
#include "objects/proptemplates.h"
#include "objects/rowvalues.h"
#include "objects/sceneservices.h"
#include "outline/shaperows.h"
#include "persist/appservices.h"
#include "persist/datapaths.h"
#include "persist/dynmemstream.h"
#include "persist/filekinds.h"
#include "persist/memstream.h"
#include "persist/persiststream.h"
#include "persist/superfilemgr.h"
#include "platform/text.h"
#include "render/device/renderpass.h"
#include "render/shaders/meshdraw.h"
#include "scene/materialslist.h"
#include "scene/scene.h"
#include "view/outlinedrawing.h"

namespace caldrix {

namespace {

constexpr uint32_t kRailingAddTitleText = 6438;
constexpr uint32_t kRailingEditTitleText = 6445;
constexpr uint32_t kRailingOptionsText = 6229;
constexpr uint32_t kRailingStyleText = 8313;
constexpr uint32_t kRailingClosedText = 6265;
constexpr uint32_t kRailingSteppedText = 6393;
constexpr uint32_t kRailingSwitchSidesText = 6395;
constexpr uint32_t kRailingConstantSlopeText = 10792;
constexpr uint32_t kRailingSaveStyleText = 6368;
constexpr uint32_t kRailingEditPointsText = 6286;
constexpr uint32_t kRailingCurveTypesText = 6121;
constexpr uint32_t kRailingHeightText = 6289;
constexpr uint32_t kRailingMaterialText = 6321;
constexpr uint32_t kRailingCaptionText = 9656;
constexpr uint32_t kRailingInfoText = 1928;
constexpr uint32_t kRailingLengthText = 6310;
constexpr std::string_view kRailingTextureFolders = "#material,data\\deck_fence\\";

// Flags of the railing: shadows, absolute height, materials list.
constexpr uint32_t kRailingObjectFlags = 0x905406u;

// Counts railings constructed in this process and is never lowered, so a number is not reused
// after a railing is deleted.
int g_railingModels = 0;

// What an old railing is levelled over: the ground and the surfaces on it.
constexpr int32_t kRailingGroundPickMask = 0x70000;

Prop RailingStyleRow(const std::string& style) {
  return StyleFileRow(Railing::kStyleRow, kRailingStyleText, Railing::kStyleFolder, style);
}

std::string RailingStylePathOf(const std::string& text) {
  return StyleFilePath(Railing::kStyleFolder, text);
}

Prop RailingFloatRow(int32_t id, float value, uint32_t caption, int32_t decimals, float minimum,
                     float maximum) {
  return Prop::MakeFloat(id, 1, value, decimals, minimum, maximum, GetResString(caption));
}

Prop RailingGroupRow(int32_t id, uint32_t caption, bool open) {
  return Prop(id, GetResString(caption), Prop::kGroup, open ? "1" : "0", "Railing");
}

// Negative heights are within the row's limits because they are valid for a railing with absolute
// heights; for other railings SetProp turns them into 0.
Prop RailingHeightRow(float value) {
  return Prop::MakeFloat(Railing::kHeightRow, 1, value, 1, -Railing::kMaxHeight,
                         Railing::kMaxHeight, GetResString(kRailingHeightText), 0.0f, 360.0f);
}

class CreatorRailing : public ControlCreator {
 public:
  Control* Create(const ObjectRef& handle) override { return new Railing(handle); }
  int32_t GetTypeId() const override { return Railing::TypeId; }
  const char* GetTypeName() const override { return "Railing"; }
  void BuildPropTemplate() override {
    std::vector<Prop>& props = GetPropTemplate(Railing::TypeId);
    // The template is filled once; a second call would append every row again.
    if (!props.empty()) return;
    props.push_back(Prop(Railing::kTitleRow,
                         FormatResString(kRailingAddTitleText, Railing::kLabelText), Prop::kTitle));
    AppendObjectTemplate(props);
    props.push_back(RailingGroupRow(Railing::kOptionsGroupRow, kRailingOptionsText, true));
    // InitFromPoints reads this row and the stepped row back by id, so a new railing starts with
    // whatever the template holds at that moment.
    props.push_back(RailingStyleRow(std::string(Railing::kDefaultStyle)));
    props.push_back(RailingHeightRow(0.0f));
    props.push_back(CaptionedCheckRow(Railing::kSteppedRow, false, kRailingSteppedText));
    props.emplace_back(Railing::kEditPointsRow, GetResString(kRailingEditPointsText),
                       Prop::kToggle);
    props.emplace_back(Railing::kShapeOptionsRow, "", Prop::kShapeOptions);
    props.push_back(Prop::MakeInt(Railing::kPointTypeRow, 1, Prop::kCurveType,
                                  GetResString(kRailingCurveTypesText)));
    RegisterPropTemplate(Railing::TypeId, &props);
  }
};

// These tables tie a row id to a field for both GetProp and SetProp. The ids must match the rows
// put in GetProps: a value row whose id is in neither a table nor SetProp's switch is shown, but
// edits to it are ignored.
constexpr BoolFieldRow<Railing> kRailingBoolRows[] = {
    {Railing::kSteppedRow, &Railing::Stepped},
    {Railing::kSwitchSidesRow, &Railing::SwitchSides},
    {Railing::kConstantSlopeRow, &Railing::ConstantSlope},
    {30, &Railing::AddTopRail},
    {35, &Railing::AddBottomRail},
    {40, &Railing::DefaultBalusters}};
// The limits repeat those given to the rows in GetProps, so a changed limit has to be changed in
// both places.
constexpr FloatFieldRow<Railing> kRailingFloatRows[] = {
    {25, &Railing::RailPostSize, Railing::kMinPostSize, Railing::kMaxPostSize},
    {26, &Railing::RailPostSpacing, Railing::kMinPostSpacing, Railing::kMaxPostSpacing},
    {33, &Railing::TopRailHeight, 8.0f, 120.0f},
    {38, &Railing::BottomRailOffset, 0.0f, 12.0f},
    {42, &Railing::BalusterWidth, 0.25f, 24.0f},
    {43, &Railing::BalusterSpacing, 1.5f, 24.0f}};
constexpr IntFieldRow<Railing> kRailingIntRows[] = {{27, &Railing::CapStyle},
                                                    {28, &Railing::PostTrimStyle},
                                                    {32, &Railing::TopRailIndex},
                                                    {37, &Railing::BottomRailIndex}};
constexpr TextFieldRow<Railing> kRailingTextureRows[] = {{24, &Railing::RailPostTexture},
                                                         {31, &Railing::TopRailTexture},
                                                         {36, &Railing::BottomRailTexture}};
constexpr FieldRows<Railing> kRailingFieldRows{kRailingBoolRows, kRailingFloatRows, kRailingIntRows,
                                               kRailingTextureRows};

}  // namespace

ControlCreator& GetCreatorRailing() {
  static CreatorRailing creator;
  return creator;
}

// Both names use the count plus one because the base is constructed before the body raises the
// count: the first railing gets "railing1" and "selrailing1", the second "railing2" and
// "selrailing2".
Railing::Railing(const ObjectRef& handle)
    : RailedOutline(handle, "railing" + std::to_string(g_railingModels + 1),
                    "selrailing" + std::to_string(g_railingModels + 1), kLabelText) {
  ++g_railingModels;
  // A free railing's bottom rail sits on the ground unless its style says otherwise.
  BottomRailOffset = 0.0f;
  SetupOutline();
  flags |= kRailingObjectFlags;
}

// Sets the outline rules a railing depends on. It is called again after the outline is copied,
// loaded or rebuilt from points, and on every Update, which also picks up a change of the
// absolute-height option.
void Railing::SetupOutline() {
  outline.heightSlot = 0;
  outline.allowHoles = false;
  // Heights above the ground run from 0 to 3600; absolute heights may also go down to -3600.
  outline.minHeight = IsAbsoluteHeight() ? -kMaxHeight : 0.0f;
  outline.maxHeight = kMaxHeight;
}

void Railing::InitFromPoints(const std::vector<Point3>& points, const std::vector<int32_t>& types,
                             bool closed) {
  const std::vector<Prop>& props = GetPropTemplate(TypeId);
  const int style = FindPropIndex(props, kStyleRow);
  // A template without the style row gives an empty path, and the file is then not read; the style
  // values stay as constructed.
  Style = style >= 0 ? RailingStylePathOf(props[static_cast<size_t>(style)].value) : std::string();
  const int stepped = FindPropIndex(props, kSteppedRow);
  Stepped = stepped >= 0 && RowValueWhole(props[static_cast<size_t>(stepped)].value) > 0;
  outline.SetFromPoints(Matrix::Identity, points, types, closed);
  SetupOutline();
  // Every new railing starts at height 0, whatever data the points had before.
  outline.SetPointData(0, 0.0f, true);
  // LoadStyle reads the path from Style, so Style must be set first. Its result is not needed
  // here: on failure the present values stay, and the railing is still marked for building.
  if (!Style.empty()) LoadStyle();
  MarkDirty(kDirtyFull);
}

// Takes over the line of another object. With an empty `values` list Style and Stepped stay as
// they are; otherwise both are set from it, and a row that is absent counts as no style or not
// stepped.
void Railing::TakeShape(const Shape& shape, int32_t sourceTypeId, const std::vector<Prop>& values) {
  outline.CopyFrom(shape, 0);
  outline.RemoveHoles();
  SetupOutline();
  // Slot 0 is a height only by the railing's own rule. Data from another kind is therefore
  // cleared, while a line taken from a railing keeps its heights.
  if (sourceTypeId != TypeId) outline.SetPointData(0, 0.0f, true);
  if (!values.empty()) {
    const int style = FindPropIndex(values, kStyleRow);
    Style =
        style >= 0 ? RailingStylePathOf(values[static_cast<size_t>(style)].value) : std::string();
    const int stepped = FindPropIndex(values, kSteppedRow);
    Stepped = stepped >= 0 && RowValueWhole(values[static_cast<size_t>(stepped)].value) > 0;
    if (!Style.empty()) LoadStyle();
  }
  MarkDirty(kDirtyFull);
}

// ---- Style record ------------------------------------------------------------------------

void Railing::WriteStyle(PersistStream& stream) const {
  // The railing is passed twice because it is both the look and the textures the record is made
  // from; the post spacing is a field of its own and goes separately.
  RailingRecordOf(*this, *this, RailPostSpacing).Write(stream);
}

void Railing::ReadStyle(PersistStream& stream) {
  // Reading goes into a local record first, so values pass through the clamp before they reach the
  // fields. Load and the style files both come through here and get the same limits.
  RailingStyle record;
  record.Read(stream);
  TakeRailingRecord(record, *this, *this, ClampFinite);
  // A spacing of 0 would split a railing without end.
  RailPostSpacing = ClampFinite(record.RailPostSpacing, kMinPostSpacing, kMaxPostSpacing);
  BalusterModel = record.BalusterModel;
  MarkDirty(kDirtyFull);
}

// ---- Persistence -------------------------------------------------------------------------

void Railing::Save(PersistStream& stream) {
  Object::Save(stream);
  stream.WriteInt("Version", kVersion);
  stream.WritePath("Style", Style);
  stream.WriteInt("Stepped", Stepped ? 1 : 0);
  // Heights are saved with the outline's points, so the single elevation is written as 0. Load
  // applies the value only to files older than kVersion.
  stream.WriteFloat("Elevation", 0.0f);
  stream.WriteInt("SwitchSides", SwitchSides ? 1 : 0);
  stream.WriteInt("ConstantSlope", ConstantSlope ? 1 : 0);
  WriteStyle(stream);
  outline.SaveCurves(stream);
}

// Reads the values in the order Save writes them, then the style record and the curves. A missing
// value falls back to a default instead of failing the load.
void Railing::Load(PersistStream& stream) {
  Object::Load(stream);
  int32_t version = 0;
  if (stream.ReadValue("Version")) version = RowValueWhole(stream.value());
  Style.clear();
  if (stream.ReadValue("Style")) {
    Style = stream.value();
    stream.MountCustomData(Style);
  }
  Stepped = stream.ReadValue("Stepped") && RowValueWhole(stream.value()) > 0;
  float elevation = 0.0f;
  if (stream.ReadValue("Elevation"))
    elevation = ClampFinite(RowValueRaw(stream.value()), -kMaxHeight, kMaxHeight);
  SwitchSides = stream.ReadValue("SwitchSides") && RowValueWhole(stream.value()) > 0;
  // A missing value means true here, matching the field's default, while Stepped and SwitchSides
  // fall back to false.
  ConstantSlope = !stream.ReadValue("ConstantSlope") || RowValueWhole(stream.value()) > 0;
  ReadStyle(stream);
  outline.LoadCurves(stream);
  SetupOutline();
  // Older files have one elevation for the whole railing, which is copied to every point. The
  // version is kept for Update, which does the levelling. Version 100 gets both steps; a file
  // without a version counts as 0 and gets only the elevation, since Update asks for at least 1.
  if (version < kVersion) {
    outline.SetPointData(0, elevation, true);
    legacyVersion = version;
  }
  MarkDirty(kDirtyFull);
}

// ---- Properties --------------------------------------------------------------------------

void Railing::GetProps(std::vector<Prop>& props) {
  // The title is added only to an empty list, so a caller that has already begun the list keeps
  // its own first row.
  if (props.empty())
    props.emplace_back(kTitleRow, FormatResString(kRailingEditTitleText, kLabelText), Prop::kTitle);
  PutProp(props, RailingGroupRow(kOptionsGroupRow, kRailingOptionsText, true));
  PutProp(props, RailingStyleRow(Style));
  // A railing uses just the first curve; an outline without curves is shown as open.
  const bool closed = !outline.curves.empty() && outline.curves[0]->closed;
  PutProp(props, CaptionedCheckRow(kClosedRow, closed, kRailingClosedText));
  PutProp(props, CaptionedCheckRow(kSteppedRow, Stepped, kRailingSteppedText));
  PutProp(props, CaptionedCheckRow(kSwitchSidesRow, SwitchSides, kRailingSwitchSidesText));
  PutProp(props, CaptionedCheckRow(kConstantSlopeRow, ConstantSlope, kRailingConstantSlopeText));
  PutProp(props, Prop(kSaveStyleRow, GetResString(kRailingSaveStyleText), Prop::kButton, "1,2"));
  PutProp(props, Prop(kEditPointsRow, GetResString(kRailingEditPointsText), Prop::kToggle));
  PutProp(props, Prop(kShapeOptionsRow, "", Prop::kShapeOptions));
  PutProp(props, Prop::MakeInt(kPointTypeRow, outline.GetCommonPointType(), Prop::kCurveType,
                               GetResString(kRailingCurveTypesText)));
  {
    PropExtra heights;
    std::string value;
    // The row is made with a placeholder 0 and then takes the outline's own text, because the
    // points may differ in height and one number could not stand for them.
    outline.GetPointDataText(0, value, heights);
    Prop row = RailingHeightRow(0.0f);
    row.value = value;
    PutProp(props, row);
  }
  PutProp(props, RailingGroupRow(23, 8365, false));
  AddMaterialProp(24, RailPostTexture, kRailingTextureFolders, GetResString(kRailingMaterialText),
                  GetResString(kRailingCaptionText), props, TypeId, 1);
  PutProp(props, PostCapRow(27, CapStyle));
  PutProp(props, PostTrimRow(28, PostTrimStyle));
  PutProp(props, RailingFloatRow(25, RailPostSize, 8405, 2, kMinPostSize, kMaxPostSize));
  PutProp(props, RailingFloatRow(26, RailPostSpacing, 8392, 2, kMinPostSpacing, kMaxPostSpacing));
  PutProp(props, RailingGroupRow(29, 8361, false));
  PutProp(props, CaptionedCheckRow(30, AddTopRail, 10750));
  AddMaterialProp(31, TopRailTexture, kRailingTextureFolders, GetResString(kRailingMaterialText),
                  GetResString(kRailingCaptionText), props, TypeId, 1);
  PutProp(props, RailProfileRow(32, RailProfileList::GetTop(), TopRailIndex));
  PutProp(props, RailingFloatRow(33, TopRailHeight, 6303, 2, 8.0f, 120.0f));
  PutProp(props, RailingGroupRow(34, 8362, false));
  PutProp(props, CaptionedCheckRow(35, AddBottomRail, 10751));
  AddMaterialProp(36, BottomRailTexture, kRailingTextureFolders, GetResString(kRailingMaterialText),
                  GetResString(kRailingCaptionText), props, TypeId, 1);
  PutProp(props, RailProfileRow(37, RailProfileList::GetBottom(), BottomRailIndex));
  PutProp(props, RailingFloatRow(38, BottomRailOffset, 7235, 1, 0.0f, 12.0f));
  PutProp(props, RailingGroupRow(39, 8360, false));
  PutProp(props, CaptionedCheckRow(40, DefaultBalusters, 8375));
  PutProp(props, RailingFloatRow(42, BalusterWidth, 6425, 2, 0.25f, 24.0f));
  PutProp(props, RailingFloatRow(43, BalusterSpacing, 7096, 2, 1.5f, 24.0f));
  PutProp(props, RailingGroupRow(45, kRailingInfoText, false));
  // This is the length in plan, so slopes add nothing to it. The materials list uses totalLength
  // instead, and the two need not agree.
  PutProp(props, Prop(46, FormatUnitValue(1, outline.outline.GetPlanLength(), 0), Prop::kStatic,
                      GetResString(kRailingLengthText)));
}

void Railing::GetProp(int32_t id, std::string& value, PropExtra* extra) {
  // The field tables answer first, then the rows shared by line shapes, and only the style and
  // height rows are left for the switch. An unknown id leaves `value` untouched.
  if (kRailingFieldRows.Get(*this, id, value)) return;
  if (GetLineShapeRow({kClosedRow, kPointTypeRow}, outline, id, value, extra)) return;
  switch (id) {
    case kStyleRow:
      GetRailingStyleRow(
          Style, [this](PersistStream& stream) { WriteStyle(stream); }, value, extra);
      break;
    case kHeightRow: {
      PropExtra list;
      // The outline's function needs somewhere to put its list, so a local one stands in when the
      // caller passes no `extra`.
      outline.GetPointDataText(0, value, extra ? *extra : list);
      break;
    }
    default:
      break;
  }
}

// Stores one edited row. Paths that change something reach a dirty mark, while refused values and
// unknown ids return before it, so they cause no rebuild from here.
void Railing::SetProp(int32_t id, const std::string& value, PropExtra* extra) {
  if (kRailingFieldRows.Set(*this, id, value)) {
    MarkDirty(kDirtyFull);
    return;
  }
  switch (id) {
    case kStyleRow:
      // Two ways of applying a style are handed over: reading the record from a stream, or loading
      // the file that Style names.
      if (!SetRailingStyleRow(
              RailingStylePathOf(value), Style, extra,
              [this](PersistStream& stream) { ReadStyle(stream); }, [this] { return LoadStyle(); }))
        return;
      break;
    case kClosedRow: {
      if (!outline.SetFirstCurveClosed(RowValueWhole(value) > 0)) return;
      break;
    }
    case kHeightRow: {
      std::string text = value;
      // Without absolute heights a railing cannot go below the ground, so "-12" is stored as "0".
      if (!IsAbsoluteHeight() && RowValueRaw(text) < 0.0f) text = "0";
      if (!outline.SetPointDataFromText(0, text, extra)) return;
      break;
    }
    case kPointTypeRow:
      if (!outline.SetPointTypeFromText(value, extra)) return;
      break;
    default:
      return;
  }
  MarkDirty(kDirtyFull);
}

PropDlg* Railing::CreatePropDlg(const std::vector<Object*>& selection) {
  return new RailingPropDlg(selection);
}

// ---- Building ----------------------------------------------------------------------------

void Railing::Update() {
  // A railing of an old file kept one elevation above uneven ground: it becomes level at its
  // lowest point, each point's height measured from what lies below it.
  if (legacyVersion >= 1 && legacyVersion <= 100 && !IsAbsoluteHeight() &&
      !outline.curves.empty()) {
    const std::vector<CurvePoint>& controls = outline.curves[0]->points;
    // Load gave every point the same elevation, so the first point speaks for all; a negative one
    // counts as 0.
    const float base = controls.empty() ? 0.0f : std::max(controls[0].data[0], 0.0f);
    // The per-point heights are switched off for this one layout, which takes the common base
    // instead. SetupOutline below puts the slot back to 0 before the final layout.
    outline.heightSlot = -1;
    outline.UpdatePolyline(2, base);
    // Starts above any real height so that the first point replaces it; a polyline without points
    // falls back to the base.
    float lowest = 9999999.0f;
    for (const Point3& p : outline.outline.points) lowest = std::min(lowest, p.y);
    if (outline.outline.points.empty()) lowest = base;
    auto* scene = dynamic_cast<Scene*>(&GetSceneServices());
    for (CurvePoint& point : outline.curves[0]->points) {
      // The control points are stored in the outline's own space, while the ray needs scene
      // coordinates, so a copy is transformed and the point itself stays put.
      Point3 at = point.position;
      outline.matrix.TransformPoints(&at, 1);
      // Ground level 0 is assumed when there is no scene or the vertical ray hits nothing.
      float ground = 0.0f;
      if (scene) {
        PickRecord pick({at.x, 7200.0f, at.z}, {at.x, -7200.0f, at.z}, kRailingGroundPickMask);
        scene->RayTest(pick);
        if (pick.hit) ground = pick.hitPoint.y;
      }
      // With a base of 36 over ground at 0 and 10, the old line runs at 36 and 46, so the lowest
      // is 36. The points get heights 36 and 26, and both end at level 36. Ground above the lowest
      // level gives 0, not a negative height.
      const float height = std::max(lowest - ground, 0.0f);
      point.data[0] = point.data[1] = point.data[2] = height;
    }
  }
  // Cleared even when the levelling was skipped, so it is tried at most once after a load;
  // repeating it would overwrite heights the user has edited since.
  legacyVersion = 0;
  SetupOutline();
  // This layout must follow the levelling and SetupOutline, since it uses the point heights and
  // the limits they set.
  outline.UpdatePolyline(IsAbsoluteHeight() ? 5 : 2, 0.0f);
  // While a change is still going on only the polyline is kept current; the models stay as they
  // were until an update outside the change.
  if (IsInChange()) return;
  RailingTrimBuilder builder;
  builder.Init(*this);
  MarkDirty(kDirtyFull);
}

// ---- Drawing and picking -----------------------------------------------------------------

void Railing::Draw() {
  model_->Draw(this);
  if (ShowsEditMarkers()) DrawOutline(*this, outline);
}

void Railing::Pick(PickRecord& pick) {
  // The highlight model is tested only in these two modes, and before the built model; both tests
  // work on the same pick record.
  if (pick.mode == 1 || pick.mode == 3) highlightModel_->Pick(pick, this);
  model_->Pick(pick, this);
}

// ---- Materials list ----------------------------------------------------------------------

void Railing::AddToMaterialList(MaterialList& list) {
  constexpr int32_t kGroupText = 6064;
  constexpr int32_t kItemText = 6098;
  constexpr int32_t kLengthUnit = 1;
  // A railing that has not been built still has length 0 and adds no line; written this way round,
  // the test also rejects a length that is not a number.
  if (!(totalLength > 0.0f)) return;
  std::string text;
  // No line is added when the profiles and the baluster model give no description.
  if (!RailingListDescription(TopRailIndex, BottomRailIndex, BalusterModel, text)) return;
  list.AddMaterialListText(*this, kGroupText, kItemText, text, totalLength, kLengthUnit, 0.0f);
}

}  // namespace caldrix
