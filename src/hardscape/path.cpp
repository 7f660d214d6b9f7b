/*
 * Implements a ground area that keeps two shapes, the inherited outline and a direction curve, on
 * top of what Region does. Property rows, saving, point edits and moves handle the path's own part
 * and leave the rest to Region. Changes to the direction settings or to either shape mark the
 * object dirty, and the next Update lets Region rebuild first and then lays the swept surface.
 * Code that changes one shape's placement must change the other's as well, or the curve drifts
 * away from its area.
 */
#include "hardscape/path.h"

#include <algorithm>
#include <cmath>

#include "foundation/curves/subobjectid.h"
#include "foundation/polylines/polylinemeasure.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "foundation/text/unitformat.h"
#include "hardscape/pathpage.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "objects/controlcreator.h"
#include "objects/kindcreator.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"
#include "objects/rowvalues.h"
#include "outline/shapesubobjectinfo.h"
#include "persist/persiststream.h"
#include "render/textures/texture.h"
#include "terrain/terrain.h"

namespace caldrix {

namespace {

constexpr int32_t kPathNameText = 6463;
constexpr uint32_t kEditTitleText = 6445;
constexpr uint32_t kClosedText = 6265;
constexpr uint32_t kWidthText = 6373;
constexpr uint32_t kEditDirectionText = 9225;
constexpr uint32_t kEditBorderText = 9323;
constexpr uint32_t kCurveTypeText = 6121;
constexpr uint32_t kInfoText = 1928;
constexpr uint32_t kAreaText = 6072;
constexpr uint32_t kPerimeterText = 6093;
constexpr uint32_t kMaterialCaptionText = 6321;
// Captions the program shows as they stand.
constexpr const char* kMaterialsCaption = "Materiály cesty";
constexpr const char* kDirectionGroupCaption = "Směr materiálu";
constexpr const char* kUseDirCaption = "Vlastní směr materiálu";

constexpr const char* kPathLibrary =
    "#material,data\\region\\,data\\path\\surface,data\\retwall\\,data\\washes\\,data\\hatch\\";
constexpr const char* kPathTexture = "data\\region\\flagstone_sandstone.dds";
constexpr int32_t kMaterialRowFlags = ViewMaterial::kCustomViewFlag |
                                      ViewMaterial::kOfferTransparency |
                                      ViewMaterial::kOfferLineStyle;
constexpr int32_t kPathLengthUnit = 1;
constexpr int32_t kPathAreaUnit = 9;
// Widths the rows offer.
constexpr float kMinWidth = 12.0f;
constexpr float kMaxWidth = 600.0f;
constexpr float kMaxNewWidth = 1200.0f;
constexpr float kSliderMaxWidth = 240.0f;
constexpr float kDefaultNewWidth = 48.0f;
// The Region's rows the path moves to the end of its list.
constexpr int32_t kRegionTopologyRow = 38;

Prop GroupRow(int32_t id, const std::string& caption) {
  return Prop(id, caption, Prop::kGroup, "0", "Path");
}

void PathMaterialRows(std::vector<Prop>& rows) {
  ViewMaterial::GetProps(Region::kAreaMaterialProp, kPathTexture, kPathLibrary, kMaterialsCaption,
                         GetResString(kMaterialCaptionText), rows, Path::TypeId, nullptr, nullptr,
                         kMaterialRowFlags);
}

// The material rows take 24 consecutive ids, from kAreaMaterialProp up to and including
// kAreaMaterialProp + 23.
bool IsAreaMaterialRow(int32_t id) {
  return id >= Region::kAreaMaterialProp && id <= Region::kAreaMaterialProp + 23;
}

}  // namespace

Path::Path(const ObjectRef& handle) : Region(handle), surface_(std::make_unique<Model>("path")) {
  surface_->AddRef();
  surface_->ResetRoot();
  // The perspective and plan looks start out alike, with the same texture, library folders and
  // captions.
  for (ObjectMaterial* look : {&areaMaterial.perspective, &areaMaterial.plan}) {
    look->ownerTypeId = TypeId;
    look->libraryFolders = kPathLibrary;
    look->caption = kMaterialsCaption;
    look->chooserText = GetResString(kMaterialCaptionText);
    look->SetTexture(GetTexture(kPathTexture, 0), true);
    look->UpdateUVTransform();
  }
}

Path::~Path() = default;

// ---- Properties -------------------------------------------------------------------------

void Path::BuildPropTemplate() {
  // The region's template first: building it may move the list of templates.
  Region::BuildPropTemplate();
  std::vector<Prop>& props = GetPropTemplate(TypeId);
  // A filled template is left alone, so repeated calls do not add the rows twice.
  if (!props.empty()) return;
  const std::vector<Prop>& region = GetPropTemplate(Region::TypeId);
  props.push_back(MakeTemplateTitle(GetResString(kPathNameText), kTitleRow));
  bool materialDone = false;
  // Starts at 1 because the region's first row is its title, which the path's own title has just
  // replaced.
  for (size_t i = 1; i < region.size(); ++i) {
    const Prop& row = region[i];
    // The region's material rows are dropped, and the path's whole set goes in once, where the
    // first of them stood. The flag stops the following ones from adding it again.
    if (IsAreaMaterialRow(row.id)) {
      if (!materialDone) PathMaterialRows(props);
      materialDone = true;
      continue;
    }
    // The width row is slipped in just ahead of this region row, which is then copied like the
    // others. Rows keep the region's order otherwise.
    if (row.id == kRegionTopologyRow)
      props.push_back(Prop::MakeFloat(kNewWidthRow, kPathLengthUnit, kDefaultNewWidth, 0, kMinWidth,
                                      kMaxNewWidth, GetResString(kWidthText), kMinWidth,
                                      kSliderMaxWidth));
    props.push_back(row);
  }
  RegisterPropTemplate(TypeId, &props);
}

void Path::GetProps(std::vector<Prop>& props) {
  // A caller that has already put rows in the list keeps its own title.
  if (props.empty())
    props.push_back(
        Prop::MakeSimple(kTitleRow, Prop::kTitle, FormatResString(kEditTitleText, kPathNameText)));
  GetRegionRows(props);
  // The border toggle keeps its place and names the path's border.
  const int borderToggle = FindPropIndex(props, Region::kEditBorderProp);
  // A negative index means the region gave no such row, and there is nothing to rename.
  if (borderToggle >= 0)
    props[static_cast<size_t>(borderToggle)].value = FormatHashNumber(kEditBorderText);
  props.push_back(GroupRow(kDirectionGroupRow, kDirectionGroupCaption));
  props.push_back(Prop::MakeCheck(kUseDirRow, useDir ? 1 : 0, kUseDirCaption));
  props.push_back(
      Prop::MakeCheck(kDirClosedRow, DirectionClosed() ? 1 : 0, GetResString(kClosedText)));
  props.push_back(Prop::MakeFloat(kDirWidthRow, kPathLengthUnit, dirWidth, 0, kMinWidth, kMaxWidth,
                                  GetResString(kWidthText), kMinWidth, kSliderMaxWidth));
  props.push_back(
      caldrix::Prop(kEditDirectionRow, GetResString(kEditDirectionText), Prop::kToggle));
  props.push_back(Prop::MakeInt(kDirPointTypeRow, dirShape.GetCommonPointType(), Prop::kCurveType,
                                GetResString(kCurveTypeText)));
  props.push_back(GroupRow(kInfoGroupRow, GetResString(kInfoText)));
  props.push_back(caldrix::Prop(kAreaRow, FormatUnitValue(kPathAreaUnit, OutlineArea(), 1),
                                Prop::kStatic, GetResString(kAreaText)));
  props.push_back(caldrix::Prop(kPerimeterRow,
                                FormatUnitValue(kPathLengthUnit, OutlinePerimeter(), 0),
                                Prop::kStatic, GetResString(kPerimeterText)));
}

// Handles the direction rows here and marks the path dirty at the end. Rows of other ids go to
// Region::SetProp and return at once, without the marking below.
void Path::SetProp(int32_t id, const std::string& value, PropExtra* extra) {
  switch (id) {
    case kUseDirRow:
      useDir = ParseCInteger(value) > 0;
      break;
    case kDirClosedRow: {
      const bool closed = ParseCInteger(value) > 0;
      // Opening the curve also removes the holes of the direction shape. The closed flag itself
      // lives on the first curve, so without curves the row changes nothing.
      if (!closed) dirShape.RemoveHoles();
      if (!dirShape.curves.empty()) dirShape.curves[0]->SetClosed(closed, false);
      break;
    }
    // An entry of -5 is stored as 0. Because zero is the first argument of std::max, a NaN ends up
    // as 0 as well.
    case kDirWidthRow:
      // A band narrower than nothing cannot be swept: such widths mean no band at all.
      dirWidth = std::max(0.0f, RowValueNumber(value));
      break;
    case kDirPointTypeRow:
      // When the shape does not take the text, the path is not marked dirty.
      if (!dirShape.SetPointTypeFromText(value, extra)) return;
      break;
    default:
      Region::SetProp(id, value, extra);
      return;
  }
  MarkDirty(kDirtyFull);
}

void Path::GetProp(int32_t id, std::string& value, PropExtra* extra) {
  switch (id) {
    case kUseDirRow:
      value = useDir ? "1" : "0";
      return;
    case kDirClosedRow:
      value = DirectionClosed() ? "1" : "0";
      return;
    case kDirWidthRow:
      value = FormatFixed(dirWidth, 6);
      return;
    case kDirPointTypeRow:
      // The caller may pass no extra, but the shape needs one to write into, so a scratch object
      // takes its place and is dropped.
      if (extra) {
        dirShape.GetPointTypeText(value, *extra);
      } else {
        PropExtra scratch;
        dirShape.GetPointTypeText(value, scratch);
      }
      return;
    default:
      Region::GetProp(id, value, extra);
  }
}

PropDlg* Path::CreatePropDlg(const std::vector<Object*>& selection) {
  return new PathPropDlg(selection);
}

bool Path::DirectionClosed() const {
  return !dirShape.curves.empty() && dirShape.curves[0]->closed;
}

// The sign of a polygon's area depends on which way its points run, so it is removed: a 100 by 50
// rectangle gives 5000 in either direction.
float Path::OutlineArea() const { return std::fabs(GetPolygonAreaXZ(shape.outline.points)); }

// The last argument counts the segment from the last point back to the first, so a 100 by 50
// rectangle measures 300 and not 250.
float Path::OutlinePerimeter() { return GetPolylineLength(shape.outline.points, true); }

void Path::GetDisplayName(std::string& name, int32_t& textId, int32_t /*argument*/) {
  textId = kPathNameText;
  // The name is the perspective texture without its folders, split at either kind of slash. For
  // example, data\region\flagstone_sandstone.dds gives flagstone_sandstone.dds, extension
  // included; a name without a slash stays whole.
  name = areaMaterial.perspective.TextureName();
  const size_t slash = name.find_last_of("\\/");
  if (slash != std::string::npos) name.erase(0, slash + 1);
}

// ---- Persistence ------------------------------------------------------------------------

void Path::Save(PersistStream& stream) {
  // Region's data comes first and the path's fields follow, in the order in which Load reads them.
  // A field added here needs its counterpart there.
  Region::Save(stream);
  stream.WriteInt("PathVersion", kVersion);
  stream.WriteInt("UseDir", useDir ? 1 : 0);
  stream.WriteFloat("DirWidth", dirWidth);
  dirShape.SaveCurves(stream);
}

void Path::Load(PersistStream& stream) {
  Region::Load(stream);
  int32_t version = 0;
  stream.ReadInt("PathVersion", version);
  int32_t value = 0;
  // A missing entry turns the option off, because the read result is tested before the value.
  useDir = stream.ReadInt("UseDir", value) && value > 0;
  // Designs from before the direction option have no band width.
  dirWidth = 0.0f;
  stream.ReadFloat("DirWidth", dirWidth);
  // Infinite, NaN and negative widths become 0, the same "no band" value that SetProp uses.
  if (!std::isfinite(dirWidth) || dirWidth < 0.0f) dirWidth = 0.0f;
  // Emptied first so that no curve from before the load survives next to the loaded ones.
  dirShape.curves.Clear();
  dirShape.LoadCurves(stream);
  MarkDirty(kDirtyFull);
}

// ---- Outlines ---------------------------------------------------------------------------

Shape* Path::GetShape() { return editMode == kEditDirection ? &dirShape : &shape; }

// Picks the shape by the index held in the id, where GetShape goes by the current edit mode.
// Restoring or moving a sub-object therefore reaches the shape it belongs to, even if the edit
// mode has changed since.
Shape* Path::GetShapeOf(int32_t id) {
  return SubObjectId::ShapeIndex(id) != 0 ? &dirShape : &shape;
}

void Path::ClearSubSelection() {
  shape.selection.clear();
  dirShape.selection.clear();
}

bool Path::RestoreSubObject(ShapeSubObjectInfo& info) {
  // A failed restore returns before the path is marked dirty, so it causes no rebuild.
  if (!GetShapeOf(info.id)->RestoreSubObject(info)) return false;
  MarkDirty(kDirtyFull);
  return true;
}

void Path::ApplyShapeEdit(const Matrix& move, const ShapeSubObjectInfo& start,
                          ShapeSubObjectInfo& result, bool rotateHandles) {
  GetShapeOf(start.id)->MoveSubObject(move, start, result, rotateHandles);
  MarkDirty(kDirtyFull);
}

// The undo records name their points; each outline ignores the other's.
void Path::UndoInsertShapePoint(const PropExtra& undo) {
  shape.UndoInsertPoint(undo);
  dirShape.UndoInsertPoint(undo);
  MarkDirty(kDirtyFull);
}

void Path::UndoDeleteShapePoints(const std::vector<PropExtra>& undo) {
  shape.UndoDeletePoints(undo);
  dirShape.UndoDeletePoints(undo);
  MarkDirty(kDirtyFull);
}

void Path::SetXform(const Matrix& xform) {
  // Both shapes receive the same matrix, replacing whatever each had. TransformShape instead
  // applies a change to each of them.
  shape.matrix = xform;
  dirShape.matrix = xform;
  MarkDirty(kDirtyFull);
}

void Path::TransformShape(const Matrix& matrix) {
  shape.Transform(matrix);
  dirShape.Transform(matrix);
  MarkDirty(kDirtyFull);
}

void Path::TakeShape(const Shape& source, int32_t sourceTypeId, const std::vector<Prop>& values) {
  // A non-empty list of values resets the band to 36, whatever the values are; with an empty list
  // the present width stays.
  if (!values.empty()) dirWidth = 36.0f;
  // The source is const, so its matrix is baked into a working copy. The polyline is refreshed
  // after that, because the bounds that place the default direction line are read from it.
  Shape work(0);
  work.CopyFrom(source, 0);
  work.BakeMatrix();
  work.UpdatePolyline(0, 0.0f);
  SetDefaultDirection(work.outline.GetBounds());
  Region::TakeShape(source, sourceTypeId, values);
}

// ---- Update and drawing -----------------------------------------------------------------

void Path::Update() {
  // Read before Region::Update, which may clear the bits. Only the low 16 count: 0x10000 alone
  // gives false, and BuildSurface may then keep a surface already laid on the same ground.
  const bool force = (GetDirtyBits() & 0xFFFFu) != 0;
  Region::Update();
  BuildSurface(force);
}

void Path::GetMeshes(std::vector<Mesh*>& meshes, int32_t /*a*/, int32_t /*b*/) {
  // Collects from the swept surface's model alone; Region's own version is not called.
  surface_->Root()->CollectMeshes(meshes, true, PartFilter::kVisible);
}

ControlCreator& GetCreatorPath() {
  // Built on the first call and kept for the rest of the program, so callers share one creator and
  // the returned reference stays valid.
  static KindCreator<Path> creator("Path");
  return creator;
}

}  // namespace caldrix
