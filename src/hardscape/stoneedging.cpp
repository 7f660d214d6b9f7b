/*
 * Turns a library stone into the unit an edging is laid from, and keeps the edging's options,
 * property rows and saved form. SetModel is the centre: it orients the stone, takes out its helper
 * parts and leaves cut meshes, oriented meshes, a default overlap and a size for the layout to
 * use. It can also replace the overlap, so code that restores a kept overlap must do so after it.
 * Property edits store values as they come; ClampValues brings them into range.
 */
#include "hardscape/stoneedging.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "foundation/math/clamp.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "foundation/text/unitformat.h"
#include "hardscape/stoneedgingpage.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "objects/controlcreator.h"
#include "objects/kindcreator.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"
#include "persist/persiststream.h"
#include "solids/geomobj.h"

namespace caldrix {

namespace {

constexpr uint32_t kEdgingPlacementItemsText = 10097;
constexpr uint32_t kEdgingPlacementMoreItemsText = 10098;
// Captions the program shows as they stand.
constexpr const char* kEdgingClosedCaption = "Uzavřený";
constexpr const char* kEdgingOverlapCaption = "Mezera";
constexpr const char* kEdgingRowsCaption = "Počet řad";
constexpr const char* kEdgingSwitchSidesCaption = "Prohodit strany";
constexpr const char* kEdgingOffsetRowsCaption = "Posunout každou druhou řadu";
constexpr const char* kEdgingTrimCaption = "Zarovnat rohové a koncové prvky";
constexpr int32_t kEdgingLengthUnit = 1;
constexpr int32_t kEdgingNumberUnit = 0;
// Used by both the property row and ClampValues, so the two accept the same range, -36 to 36.
constexpr float kEdgingMaxOverlap = 36.0f;
// Pi / 2 radians, which is 90 degrees: the angle by which SetModel turns a stone from lying along
// x to lying along z.
constexpr float kEdgingHalfTurn = std::numbers::pi_v<float> / 2.0f;

std::string Text(uint32_t id) { return GetResString(id); }

// The choices are two resource texts joined by a comma into one list. The template and the
// object's own rows both use this function, so they offer the same choices.
Prop PlacementRow(int32_t value) {
  return Prop::MakeInt(StoneEdging::kPlacementRow, value, Prop::kListBox,
                       Text(kEdgingPlacementItemsText) + "," + Text(kEdgingPlacementMoreItemsText));
}

// The fields are filled by position, so their order must match StoneKind's. Several neighbours are
// plain integers, and a swapped pair would still compile.
constexpr StoneKind kEdgingKind{StoneEdging::TypeId,
                                "StoneEdging",
                                StoneEdging::kNameText,
                                StoneEdging::kLibraryFolder,
                                StoneEdging::kMaterialsCommand,
                                StoneEdging::kTitleRow,
                                StoneEdging::kModelGroupRow,
                                StoneEdging::kOptionsGroupRow,
                                StoneEdging::kElevationRow,
                                StoneEdging::kScaleEvenlyRow,
                                StoneEdging::kEditPointsRow,
                                StoneEdging::kShapeOptionsRow,
                                StoneEdging::kPointTypeRow,
                                StoneEdging::kInfoGroupRow,
                                StoneEdging::kCountRow,
                                StoneEdging::kLengthInfoRow,
                                StoneObject::kMinSize,
                                StoneObject::kMaxSize};

}  // namespace

StoneEdging::StoneEdging(const ObjectRef& handle)
    : StoneObject(handle, "stoneedging", kEdgingKind) {}

StoneEdging::~StoneEdging() = default;

// ---- Properties -------------------------------------------------------------------------

void StoneEdging::BuildPropTemplate() {
  std::vector<Prop>& props = GetPropTemplate(TypeId);
  // The template is filled once; a second call finds rows in it and leaves them alone, which keeps
  // them from being added twice.
  if (!props.empty()) return;
  AddTemplateHead(props, kEdgingKind, kDefaultModelPath);
  props.push_back(PlacementRow(kFollow));
  AddTemplateTail(props, kEdgingKind);
  RegisterPropTemplate(TypeId, &props);
}

void StoneEdging::GetProps(std::vector<Prop>& props) {
  // An edging without a curve counts as open, here and in GetKindProp.
  const bool closed = !outline.curves.empty() && outline.curves[0]->closed;
  PutStoneHead(props);
  PutProp(props, Prop::MakeCheck(kClosedRow, closed ? 1 : 0, kEdgingClosedCaption));
  PutStoneSizeRows(props);
  PutProp(props, Prop::MakeFloat(kOverlapRow, kEdgingLengthUnit, overlap, 2, -kEdgingMaxOverlap,
                                 kEdgingMaxOverlap, kEdgingOverlapCaption, 0, 12, 1, 0));
  PutStoneElevationRow(props);
  PutProp(props, Prop::MakeFloat(kNumRowsRow, kEdgingNumberUnit, static_cast<float>(numRows), 0, 1,
                                 static_cast<float>(kMaxRows), kEdgingRowsCaption, 1, 6, 1, 0));
  PutProp(props, PlacementRow(placement));
  PutStoneScaleEvenlyRow(props);
  PutProp(props, Prop::MakeCheck(kSwitchSidesRow, switchSides ? 1 : 0, kEdgingSwitchSidesCaption));
  PutProp(props, Prop::MakeCheck(kOffsetRowsRow, offsetRows ? 1 : 0, kEdgingOffsetRowsCaption));
  PutProp(props, Prop::MakeCheck(kTrimRow, trim ? 1 : 0, kEdgingTrimCaption));
  PutStoneTail(props);
}

// Stores one edited row and returns whether the row was handled. The overlap takes the parsed
// number, the other rows parse the text themselves. Nothing is limited here: a row count of 500 is
// stored as 500 until ClampValues makes it 20.
bool StoneEdging::SetKindProp(int32_t id, const std::string& value, float number) {
  const bool flag = ParseCInteger(value) > 0;
  switch (id) {
    case kOverlapRow:
      overlap = number;
      return true;
    case kNumRowsRow:
      numRows = static_cast<int32_t>(ParseCInteger(value));
      return true;
    case kOffsetRowsRow:
      offsetRows = flag;
      return true;
    case kSwitchSidesRow:
      switchSides = flag;
      return true;
    case kTrimRow:
      trim = flag;
      return true;
    case kPlacementRow:
      placement = static_cast<int32_t>(ParseCInteger(value));
      return true;
    case kClosedRow:
      // Without a curve there is nothing to close, so the edit is reported as not handled.
      if (outline.curves.empty()) return false;
      // Opening the outline drops its holes first, since an open curve encloses no area for them
      // to lie in.
      if (ParseCInteger(value) < 1) outline.RemoveHoles();
      outline.curves[0]->SetClosed(ParseCInteger(value) > 0, false);
      return true;
    default:
      return false;
  }
}

// For a row this kind does not know, the text is left as the caller passed it.
void StoneEdging::GetKindProp(int32_t id, std::string& value) {
  switch (id) {
    case kOverlapRow:
      value = FormatFixed(overlap, 6);
      break;
    case kNumRowsRow:
      value = std::to_string(numRows);
      break;
    case kOffsetRowsRow:
      value = offsetRows ? "1" : "0";
      break;
    case kSwitchSidesRow:
      value = switchSides ? "1" : "0";
      break;
    case kTrimRow:
      value = trim ? "1" : "0";
      break;
    case kPlacementRow:
      value = std::to_string(placement);
      break;
    case kClosedRow:
      value = !outline.curves.empty() && outline.curves[0]->closed ? "1" : "0";
      break;
    default:
      break;
  }
}

// Undo of a model change also brings back the overlap the edging had with that model.
void StoneEdging::KeepModelRowExtras(PropExtra& side) { side.SetFloat(overlap, 2); }

void StoneEdging::TakeModelRowExtras(const PropExtra& extra) {
  // When the extra holds no number in slot 2, the present overlap stays. SetModel may overwrite
  // the overlap, so the kept one lasts only if it is put back after the model.
  if (std::optional<float> kept = extra.GetFloat(2)) overlap = *kept;
}

PropDlg* StoneEdging::CreatePropDlg(const std::vector<Object*>& selection) {
  return new StoneEdgingPropDlg(selection);
}

// ---- Creation ---------------------------------------------------------------------------

void StoneEdging::TakeTemplateValues(const std::vector<Prop>& values) {
  placement = static_cast<int32_t>(TemplateNumber(values, kPlacementRow));
  // The default path is passed along for values that name no model.
  TakeTemplateModel(values, kDefaultModelPath);
}

void StoneEdging::TransformShape(const Matrix& matrix) {
  if (!outline.curves.empty() && !outline.curves[0]->closed) switchSides = !switchSides;
  Object::TransformShape(matrix);
}

// ---- Model and sizes --------------------------------------------------------------------

void StoneEdging::SetModel(std::string_view path) {
  // Cleared before the stone is fetched, so when that fails and the method returns, no meshes of
  // the previous stone are left for the layout. Size and overlap then keep their values.
  orientedMeshes_.clear();
  cutMeshes.clear();
  if (!TakeStoneInstance(path)) return;
  Model& stone = *stone_;
  ModelPart* root = stone.Root();
  ModelPart* cut = root->FindByName("fx_cut");
  if (cut) {
    cut->SetVisible(true);
    stone.MarkDirty();
  }
  const Box3 box = stone.GetBounds();
  Matrix orient;
  if (!box.IsEmpty()) {
    // A stone without an "fx_cut" part is centred in x and z and set on y = 0, then turned and
    // shifted. With x from -6 to 6 and z from 0 to 4, centring gives z from -2 to 2, and the turn
    // gives x from -2 to 2 and z from -6 to 6. The shift by dx = 2 and dz = 6 then gives x from -4
    // to 0 and z from 0 to 12. A stone with the part is just turned, so its own origin keeps its
    // meaning.
    if (!cut) {
      orient.TranslateXYZ(-(box.minX + box.maxX) / 2.0f, -box.minY, -(box.minZ + box.maxZ) / 2.0f);
    }
    orient.RotateY(-kEdgingHalfTurn);
    const float dx = (box.maxZ - box.minZ) / 2.0f;
    const float dz = (box.maxX - box.minX) / 2.0f;
    if (!cut && (dx != 0.0f || dz != 0.0f)) orient.TranslateXYZ(-dx, 0, dz);
  }
  root->SetLocalTransform(orient);
  stone.MarkDirty();
  stone.MakeUnique(false);
  // Looked up afresh after MakeUnique instead of relying on the earlier pointer. The part's meshes
  // are copied out as the cutter and then removed, so they are neither measured nor laid as part
  // of the stone.
  if ((cut = root->FindByName("fx_cut")) != nullptr) {
    for (const auto& mesh : cut->Meshes())
      cutMeshes.push_back(mesh->CloneTransformed(Matrix::Identity, false));
    cut->MutableMeshes().clear();
    stone.MarkDirty();
  }
  float newDefault = 0.0f;
  // This part is only a marker: the middle of its z range is the model's default overlap, so a
  // marker from z = 1 to z = 3 gives 2. Without it, or when it has no meshes, the default is 0.
  // Its meshes are removed before the stone is measured.
  if (ModelPart* marker = root->FindByName("fx_overlap")) {
    marker->SetVisible(true);
    Box3 markerBox;
    for (const auto& mesh : marker->Meshes()) {
      markerBox.AddPoint(mesh->Bounds().Min());
      markerBox.AddPoint(mesh->Bounds().Max());
    }
    marker->MutableMeshes().clear();
    stone.MarkDirty();
    if (!markerBox.IsEmpty()) newDefault = (markerBox.minZ + markerBox.maxZ) / 2.0f;
  }
  // The overlap changes only along with the default. Taking the same model again therefore keeps a
  // value the user has set, while going from a default of 0 to one of 2 replaces it with 2.
  if (std::fabs(newDefault - defaultOverlap) >= 1e-5f) overlap = newDefault;
  defaultOverlap = newDefault;
  const Box3 placed = stone.GetBounds();
  // Each extent is at least 1, and an empty model counts as a unit cube, so a flat stone cannot
  // yield a zero to divide by.
  naturalSize = placed.IsEmpty() ? Point3{1, 1, 1}
                                 : Point3{std::max(1.0f, placed.maxX - placed.minX),
                                          std::max(1.0f, placed.maxY - placed.minY),
                                          std::max(1.0f, placed.maxZ - placed.minZ)};
  // A single zero replaces all three sizes: {12, 0, 4} becomes the natural size as a whole, not
  // just in y.
  if (size.x == 0.0f || size.y == 0.0f || size.z == 0.0f) size = naturalSize;
  std::vector<Mesh*> meshes;
  // Collected after the cutter and the marker were emptied, so only the stone's own meshes are
  // copied. A mesh that yields no copy is skipped.
  root->CollectMeshes(meshes, true, PartFilter::kVisible);
  for (const Mesh* mesh : meshes) {
    if (auto copy = mesh->CloneTransformed(Matrix::Identity, false))
      orientedMeshes_.push_back(std::move(copy));
  }
  MarkDirty(kDirtyFull);
}

void StoneEdging::ClampValues() {
  // A zero size would divide the layout's scale, a zero or huge row count multiply it.
  size.x = ClampFinite(size.x, kMinSize, kMaxSize);
  size.y = ClampFinite(size.y, kMinSize, kMaxSize);
  size.z = ClampFinite(size.z, kMinSize, kMaxSize);
  // std::clamp would pass NaN through, so a value that is not finite becomes 0 first; the
  // elevation is treated the same way.
  overlap =
      std::isfinite(overlap) ? std::clamp(overlap, -kEdgingMaxOverlap, kEdgingMaxOverlap) : 0.0f;
  elevation =
      std::isfinite(elevation) ? std::clamp(elevation, -kMaxElevation, kMaxElevation) : 0.0f;
  // A row count of 0, which Load leaves when the key is missing, becomes 1 here.
  numRows = std::clamp(numRows, 1, kMaxRows);
  placement = std::clamp(placement, kLevel, kFollow);
}

// ---- Persistence ------------------------------------------------------------------------

void StoneEdging::Save(PersistStream& stream) {
  Object::Save(stream);
  stream.WriteInt("StoneFileVersion", kFileVersion);
  SaveModelAndSize(stream);
  stream.WriteFloat("Overlap", overlap);
  stream.WriteFloat("Elevation", elevation);
  stream.WriteInt("ScaleEvenly", scaleEvenly ? 1 : 0);
  stream.WriteInt("SwitchSides", switchSides ? 1 : 0);
  stream.WriteInt("Placement", placement);
  stream.WriteInt("Trim", trim ? 1 : 0);
  stream.WriteInt("OffsetRows", offsetRows ? 1 : 0);
  stream.WriteInt("NumRows", numRows);
  outline.SaveCurves(stream);
  SaveCustomMaterials(stream);
}

void StoneEdging::Load(PersistStream& stream) {
  Object::Load(stream);
  std::string path;
  LoadModelAndSize(stream, kDefaultModelPath, path);
  // Missing keys take the values old designs were written with, not the constructor's.
  float loadedOverlap = 0.0f;
  // Read into a local because SetModel below may put the model's default into the member. With a
  // saved overlap of 0.5 and a model default of 2, the member is 2 after SetModel and 0.5 again
  // once restored.
  stream.ReadFloat("Overlap", loadedOverlap);
  elevation = 0.0f;
  stream.ReadFloat("Elevation", elevation);
  int32_t value = 0;
  scaleEvenly = stream.ReadInt("ScaleEvenly", value) && value > 0;
  value = 0;
  switchSides = stream.ReadInt("SwitchSides", value) && value > 0;
  placement = 0;
  stream.ReadInt("Placement", placement);
  value = 0;
  trim = stream.ReadInt("Trim", value) && value > 0;
  value = 0;
  offsetRows = stream.ReadInt("OffsetRows", value) && value > 0;
  numRows = 0;
  stream.ReadInt("NumRows", numRows);
  outline.curves.Clear();
  outline.LoadCurves(stream);
  // The layout follows a single curve, so further curves in the file are dropped.
  outline.RemoveHoles();
  SetModel(path);
  overlap = loadedOverlap;
  // The oriented meshes are copied inside SetModel, so custom materials read after the first call
  // need a second one to reach those copies. The overlap is restored again afterwards.
  if (LoadCustomMaterials(stream)) SetModel(path);
  overlap = loadedOverlap;
  // Runs last, so that it covers the values read from the file as well as those SetModel chose.
  ClampValues();
  MarkDirty(kDirtyFull);
}

// ---- Object -----------------------------------------------------------------------------

ControlCreator& GetCreatorStoneEdging() {
  // Made on the first call and the same object on later ones, so the address given to the registry
  // stays valid.
  static KindCreator<StoneEdging> creator("StoneEdging");
  return creator;
}

}  // namespace caldrix
