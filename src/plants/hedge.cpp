/*
 * Models a hedge along a line: an Outline of points with heights, from which Update builds the
 * solid body, its leaves and, for a custom plan look, a flat top face with a border.
 * InitFromPoints, TakeShape, Load, SetProp and SetXform change the source values and mark the
 * object fully dirty; Update then derives the geometry. Drawing, picking and bounds mostly read
 * the resulting HedgeModel. The leaf texture is found from the body texture's name, so
 * LoadLeafTexture must follow a change of the material. The property template supplies the values
 * of a newly drawn hedge.
 */
#include "plants/hedge.h"

#include <algorithm>
#include <cmath>

#include "foundation/math/screenrect.h"
#include "foundation/polylines/polylinemeasure.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "foundation/text/unitformat.h"
#include "materials/material.h"
#include "mesh/mesh.h"
#include "mesh/meshbuilder.h"
#include "models/mergedmodel.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "objects/controlcreator.h"
#include "objects/proptemplates.h"
#include "objects/rowvalues.h"
#include "objects/sceneservices.h"
#include "persist/datapaths.h"
#include "persist/persiststream.h"
#include "persist/settingsvalues.h"
#include "persist/superfilemgr.h"
#include "plants/hedgepage.h"
#include "plants/plantgroup.h"
#include "render/device/renderpass.h"
#include "render/shaders/lines/wideline.h"
#include "render/shaders/meshdraw.h"
#include "render/shaders/shader.h"
#include "render/textures/texture.h"
#include "scene/materialslist.h"
#include "scene/scene.h"
#include "view/outlinedrawing.h"

namespace caldrix {

namespace {

constexpr int32_t kHedgeLengthUnit = 1;
// Names the hedges' own models apart.
int g_hedgeModels = 0;
constexpr float kHedgeMinHeight = 12.0f;
constexpr float kHedgeMaxHeight = 120.0f;
constexpr float kHedgeDefaultHeight = 48.0f;
constexpr int32_t kHedgeNewPointType = 1;
constexpr float kHedgeChord = 36.0f;
constexpr uint32_t kHedgePickMask = 0x70000;
constexpr const char* kHedgeLibraryFolders = "#material,data\\hedge\\";
constexpr int32_t kHedgeMaterialFlags =
    ViewMaterial::kOfferTransparency | ViewMaterial::kOfferLineStyle;

Prop HedgeFloatRow(int32_t id, int32_t unit, float value, float low, float high, int32_t text) {
  return Prop::MakeFloat(id, unit, value, 2, low, high, detail::GroupText(text));
}

// Serves both the property template, with default values, and GetProps, with a hedge's own. The
// height row has to stay last, because BuildPropTemplate clears the extra text of the last row.
// Roundness comes before density in the parameters: 25, 50, 36 means roundness 25, density 50,
// width 36.
void AppendHedgeOptionRows(std::vector<Prop>& props, float roundness, float density, float width,
                           int32_t pointType, float height) {
  props.emplace_back(Hedge::kOptionsGroupRow, detail::GroupText(6229), Prop::kGroup, "1", "Hedge");
  props.push_back(HedgeFloatRow(Hedge::kRoundnessRow, 0, roundness, 0, 100, 6365));
  props.push_back(HedgeFloatRow(Hedge::kLeafDensityRow, 0, density, 0, 100, 6307));
  props.push_back(HedgeFloatRow(Hedge::kWidthRow, kHedgeLengthUnit, width, 12, 72, 6425));
  props.emplace_back(Hedge::kEditPointsRow, detail::GroupText(6286), Prop::kToggle);
  props.emplace_back(Hedge::kShapeOptionsRow, "", Prop::kShapeOptions);
  props.push_back(Prop::MakeInt(Hedge::kPointTypeRow, pointType, Prop::kCurveType,
                                detail::GroupText(6121), "1"));
  props.push_back(HedgeFloatRow(Hedge::kHeightRow, kHedgeLengthUnit, height, kHedgeMinHeight,
                                kHedgeMaxHeight, 6303));
}

void SetUpHedgeMaterial(ViewMaterial& material) {
  material.basePropId = Hedge::kMaterialBase;
  material.perspective.basePropId = Hedge::kMaterialBase + ViewMaterial::kPerspectiveBase;
  material.plan.basePropId = Hedge::kMaterialBase + ViewMaterial::kPlanBase;
  for (ObjectMaterial* look : {&material.perspective, &material.plan}) {
    look->ownerTypeId = Hedge::TypeId;
    look->libraryFolders = kHedgeLibraryFolders;
    look->caption = detail::GroupText(6321);
    look->chooserText = detail::GroupText(5316);
    look->SetTexture(GetTexture(Hedge::kDefaultTexture, 0), true);
    look->UpdateUVTransform();
  }
}

class CreatorHedge : public ControlCreator {
 public:
  Control* Create(const ObjectRef& handle) override { return new Hedge(handle); }
  int32_t GetTypeId() const override { return Hedge::TypeId; }
  const char* GetTypeName() const override { return "Hedge"; }
  // The template is shared and filled once; a second call finds rows in it and returns, so no row
  // is added twice.
  void BuildPropTemplate() override {
    std::vector<Prop>& props = GetPropTemplate(Hedge::TypeId);
    if (!props.empty()) return;
    props.push_back(MakeTemplateTitle(detail::GroupText(Hedge::kNameText), Hedge::kTitleRow));
    AppendObjectTemplate(props);
    props.emplace_back(Hedge::kMaterialGroupRow, detail::GroupText(6227), Prop::kGroup, "1",
                       "Hedge");
    ViewMaterial::GetProps(Hedge::kMaterialBase, Hedge::kDefaultTexture, kHedgeLibraryFolders,
                           detail::GroupText(6321), detail::GroupText(5316), props, Hedge::TypeId,
                           nullptr, nullptr, kHedgeMaterialFlags);
    // New hedge points are smooth (spline) unless the tool's page says otherwise.
    AppendHedgeOptionRows(props, 25, 50, 36, kHedgeNewPointType, kHedgeDefaultHeight);
    props.back().extra = "";
    RegisterPropTemplate(Hedge::TypeId, &props);
  }
};

}  // namespace

ControlCreator& GetCreatorHedge() {
  static CreatorHedge creator;
  return creator;
}

std::vector<Prop>& GetHedgeTemplate() {
  GetCreatorHedge().BuildPropTemplate();
  return GetPropTemplate(Hedge::TypeId);
}

// The counter gives each model its own name: hedge1, hedge2 and so on. Slot 0 of the outline's
// point data holds the height, limited to 12 to 120. LoadLeafTexture comes last since it reads the
// texture name that SetUpHedgeMaterial sets.
Hedge::Hedge(const ObjectRef& handle)
    : Object(handle),
      HedgeModel(std::make_unique<Model>("hedge" + std::to_string(++g_hedgeModels))) {
  HedgeModel->AddRef();
  HedgeModel->ResetRoot();
  Outline.heightSlot = 0;
  Outline.minHeight = kHedgeMinHeight;
  Outline.maxHeight = kHedgeMaxHeight;
  SetUpHedgeMaterial(BodyMaterial);
  LoadLeafTexture();
}

Hedge::~Hedge() {
  if (LeafTexture) LeafTexture->Release();
  HedgeModel->Release();
}

// Roundness runs from the low radius at 0 to the high one at 100. For width 36 and roundness 25,
// high is 14.4 and low is 3, giving 3 + 0.25 * 11.4 = 5.85. From width 60 on, high stays at 24;
// for a width of 5 both limits are 2, so roundness has no effect.
float Hedge::ComputeEdgeRadius(float width, float roundness) {
  const float high = std::min(24.0f, 0.4f * width);
  const float low = std::min(3.0f, high);
  return low + roundness / 100.0f * (high - low);
}

// Five leaves per unit of length at full density, and at least 10. Density 50 on a length of 120
// gives 300; density 10 on a length of 12 gives 6 and is raised to 10.
int Hedge::LeafCount(float density, float length) {
  return std::max(10, static_cast<int>(std::lround(density / 100.0f * length * 5.0f)));
}

// Looks for a leaf image in the leaf folder beside the body texture. With no body name, no file
// manager or no such file, LeafTexture becomes null and Update builds no leaves.
void Hedge::LoadLeafTexture() {
  const std::string body = SplitResourcePath(BodyMaterial.perspective.TextureName());
  const std::string path =
      GetRelativeFolderOfPath(body) + "leaf\\" + GetFileTitle(body) + "_leaf.tga";
  Texture* texture = nullptr;
  SuperFileMgr* files = GetSuperFileMgr();
  if (!body.empty() && files && files->Exists(path)) texture = GetTexture(path, 0);
  // The new reference is taken before the old one goes, so a texture that is reloaded as itself
  // never loses its last reference in between.
  if (texture) texture->AddRef();
  if (LeafTexture) LeafTexture->Release();
  LeafTexture = texture;
}

void Hedge::InitFromPoints(const std::vector<Point3>& points, const std::vector<int32_t>& types) {
  const std::vector<Prop>& props = GetHedgeTemplate();
  Outline.SetFromPoints(Matrix::Identity, points, types, false);
  BodyMaterial.ApplyPropValues(props);
  LoadLeafTexture();
  LeafDensity = detail::GroupTemplateNumber(props, kLeafDensityRow);
  Roundness = detail::GroupTemplateNumber(props, kRoundnessRow);
  Width = detail::GroupTemplateNumber(props, kWidthRow);
  Outline.SetPointData(0, detail::GroupTemplateNumber(props, kHeightRow), true);
  MarkDirty(kDirtyFull);
}

// Turns another object's outline into a hedge line. The copy may bring holes, a closed curve and
// other height limits, so all three are set afterwards.
void Hedge::TakeShape(const Shape& shape, int32_t sourceTypeId, const std::vector<Prop>& values) {
  Outline.CopyFrom(shape, 0);
  Outline.allowHoles = false;
  Outline.RemoveHoles();
  // A hedge line is always open: a closed outline gets its first point again at the end.
  if (!Outline.curves.empty() && Outline.curves[0]->closed)
    Outline.curves[0]->SetClosed(false, true);
  Outline.heightSlot = 0;
  Outline.minHeight = kHedgeMinHeight;
  Outline.maxHeight = kHedgeMaxHeight;
  // Another hedge's shape without values keeps the heights it was copied with, and Width stays as
  // it is. With values, or from another kind of object, the template width and a height of 48
  // apply instead.
  if (!values.empty() || sourceTypeId != TypeId) {
    Width = detail::GroupTemplateNumber(GetHedgeTemplate(), kWidthRow);
    Outline.SetPointData(0, kHedgeDefaultHeight, true);
  }
  if (!values.empty()) {
    BodyMaterial.ApplyPropValues(values);
    LoadLeafTexture();
  }
  MarkDirty(kDirtyFull);
}

// ---- Design file ----------------------------------------------------------------------------

void Hedge::Save(PersistStream& stream) {
  Object::Save(stream);
  stream.WriteInt("Version", kVersion);
  BodyMaterial.Save(stream);
  stream.WriteFloat("LeafDensity", LeafDensity);
  stream.WriteFloat("Roundness", Roundness);
  stream.WriteFloat("Width", Width);
  Outline.SaveCurves(stream);
}

void Hedge::Load(PersistStream& stream) {
  Object::Load(stream);
  int32_t ignored = 0;
  stream.ReadInt("Version", ignored);
  BodyMaterial.Load(stream);
  float value = 0;
  if (detail::ReadFiniteFloat(stream, "LeafDensity", value))
    LeafDensity = std::clamp(value, 0.0f, 100.0f);
  if (detail::ReadFiniteFloat(stream, "Roundness", value))
    Roundness = std::clamp(value, 0.0f, 100.0f);
  // A failed read or a width that is not positive gives 36.
  Width = detail::ReadFiniteFloat(stream, "Width", value) && value > 0 ? value : 36.0f;
  Outline.LoadCurves(stream);
  Outline.allowHoles = false;
  Outline.RemoveHoles();
  LoadLeafTexture();
  MarkDirty(kDirtyFull);
}

// ---- Properties -----------------------------------------------------------------------------

void Hedge::GetProps(std::vector<Prop>& props) {
  if (props.empty()) {
    PutProp(props, Prop(kTitleRow, FormatResString(6445, kNameText), Prop::kTitle));
  }
  PutProp(props, Prop(kMaterialGroupRow, detail::GroupText(6227), Prop::kGroup, "1", "Hedge"));
  std::vector<Prop> material;
  BodyMaterial.ListProps(material);
  for (Prop& prop : material) PutProp(props, std::move(prop));
  const float height = Outline.GetCommonPointData(0);
  std::vector<Prop> options;
  AppendHedgeOptionRows(options, Roundness, LeafDensity, Width, Outline.GetCommonPointType(),
                        height);
  for (Prop& prop : options) PutProp(props, std::move(prop));
  PutProp(props, Prop(kInfoGroupRow, detail::GroupText(1928), Prop::kGroup, "0", "Hedge"));
  PutProp(props, Prop(kLengthRow, FormatUnitValue(kHedgeLengthUnit, Outline.outline.GetLength(), 1),
                      Prop::kStatic, detail::GroupText(6310)));
}

void Hedge::SetProp(int32_t id, const std::string& value, PropExtra* extra) {
  // The material is asked first; when it takes the id, its texture may have changed, so the leaf
  // texture is looked up again.
  if (BodyMaterial.SetProp(id, value, extra)) {
    LoadLeafTexture();
    MarkDirty(kDirtyFull);
    return;
  }
  const float number = RowValueNumber(value);
  switch (id) {
    case kRoundnessRow:
    case kLeafDensityRow: {
      float& field = id == kRoundnessRow ? Roundness : LeafDensity;
      const float clamped = std::clamp(number, 0.0f, 100.0f);
      if (std::fabs(clamped - field) < 1e-5f) return;
      field = clamped;
      break;
    }
    case kWidthRow:
      // Written this way, the test turns away a NaN as well as zero and negative numbers.
      if (!(number > 0)) return;
      Width = number;
      break;
    case kPointTypeRow:
      if (!Outline.SetPointTypeFromText(value, extra)) return;
      break;
    case kHeightRow:
      if (!Outline.SetPointDataFromText(0, value, extra)) return;
      break;
    default:
      return;
  }
  MarkDirty(kDirtyFull);
}

void Hedge::GetProp(int32_t id, std::string& value, PropExtra* extra) {
  if (BodyMaterial.GetProp(id, value, extra)) return;
  // Stands in when the caller passes no extra, since the two outline calls take an object and not
  // a pointer. An unknown id leaves value as it came.
  PropExtra list;
  switch (id) {
    case kRoundnessRow:
      value = FormatFixed(Roundness, 6);
      break;
    case kLeafDensityRow:
      value = FormatFixed(LeafDensity, 6);
      break;
    case kWidthRow:
      value = FormatFixed(Width, 6);
      break;
    case kPointTypeRow:
      Outline.GetPointTypeText(value, extra ? *extra : list);
      break;
    case kHeightRow:
      Outline.GetPointDataText(0, value, extra ? *extra : list);
      break;
    default:
      break;
  }
}

PropDlg* Hedge::CreatePropDlg(const std::vector<Object*>& selection) {
  return new HedgePropDlg(selection);
}

void Hedge::GetDisplayName(std::string& name, int32_t& textId, int32_t /*argument*/) {
  textId = kNameText;
  name = BodyMaterial.perspective.TextureName();
}

// ---- Update ---------------------------------------------------------------------------------

void Hedge::Update() {
  OutlineLoops.clear();
  // Returning before ResetRoot keeps the last built body in the model for the length of the
  // change.
  if (IsInChange()) {
    // While a drag is open only the line follows; the body waits for the end of the change.
    Outline.UpdatePolyline(3, 0, Curve::kNoValue, false, Curve::kNoValue, kHedgePickMask);
    return;
  }
  HedgeModel->ResetRoot();
  std::vector<Point3> left;
  std::vector<Point3> right;
  Outline.BuildDrapedOutline(left, right, OutlineLoops, 0.0f, Width, kHedgeChord);
  const float length = Outline.outline.GetLength();
  // Too short a line, or sides whose points cannot be paired, give no usable body, so a box marks
  // the hedge's place and can still be seen and picked. The negated comparison also catches a NaN
  // length.
  if (!(length >= kMinLength) || left.size() < 2 || left.size() != right.size()) {
    Point3 at{0, 0, 0};
    if (!Outline.outline.points.empty()) {
      at = Outline.outline.points.front();
    } else if (!Outline.curves.empty() && !Outline.curves[0]->points.empty()) {
      at = Outline.curves[0]->points.front().position;
    }
    if (auto* scene = dynamic_cast<Scene*>(&GetSceneServices())) {
      AddPlaceholderBox(*HedgeModel, *scene, at);
    } else {
      MeshBuilder builder(false);
      // A red box standing on the point: for x 100, y 0, z 50 it spans 94 to 106, 0 to 12 and 44
      // to 56.
      builder.AddBox({at.x - 6, at.y, at.z - 6, at.x + 6, at.y + 12, at.z + 6}, Matrix::Identity,
                     1.0f / 12, true, 0, false);
      MeshList meshes;
      builder.EmitMesh(
          meshes,
          std::make_shared<Material>(Material::FromColor({1, 0, 0, 1}, nullptr, 20, -1, false)),
          true);
      HedgeModel->Root()->AppendMeshes(std::move(meshes));
    }
    HedgeModel->MarkDirty();
    return;
  }
  EdgeRadius = ComputeEdgeRadius(Width, Roundness);
  MeshBuilder body(false);
  BuildBody(body, left, right);
  if (!body.indices.empty()) {
    MeshList meshes;
    body.EmitMesh(meshes,
                  std::make_shared<Material>(
                      Material::FromObjectMaterial(BodyMaterial.perspective, 20, kMeshShader)),
                  false);
    HedgeModel->Root()->AppendMeshes(std::move(meshes));
    HedgeModel->MarkDirty();
  }
  // LeafCount answers at least 10 even at density 0, so a bare hedge has to be decided here.
  if (LeafTexture && LeafDensity > 0) BuildLeaves(*HedgeModel->Root(), body, length);
  // Measured once body and leaves are in the model, whose bounds GetBox3 returns; the plan face
  // below lies at this height.
  TopHeight = GetBox3().maxY;
  PlanOutline.reset();
  PlanMesh.reset();
  if (BodyMaterial.customView && !OutlineLoops.empty()) {
    // A copy, since flattening to one height must not alter the heights in OutlineLoops.
    std::vector<std::vector<Point3>> loops = OutlineLoops;
    for (auto& loop : loops) {
      for (Point3& p : loop) p.y = TopHeight;
    }
    // The top face, textured in 36-inch repeats from the middle of the line's box.
    const Box3& box = Outline.outline.GetBounds();
    // Maps x to u and z to v and ignores height. For a box from x 0 to 72 the middle is 36, so x
    // 36 gives u = 0 and x 72 gives 2 - 1 = 1.
    Matrix uvMap = Matrix::Identity;
    uvMap.m[0][0] = 1.0f / kHedgeChord;
    uvMap.m[1][1] = 0;
    uvMap.m[2][1] = 1.0f / kHedgeChord;
    uvMap.m[2][2] = 0;
    uvMap.m[3][0] = -(box.minX + box.maxX) * 0.5f / kHedgeChord;
    uvMap.m[3][1] = -(box.minZ + box.maxZ) * 0.5f / kHedgeChord;
    MeshBuilder top(true);
    for (const auto& loop : loops) top.AddTessellatedPolygon(&loop, 1, {0, 1, 0}, uvMap);
    MeshList meshes;
    top.EmitMesh(meshes,
                 std::make_shared<Material>(
                     Material::FromObjectMaterial(BodyMaterial.plan, 20, kMeshShader)),
                 true);
    if (!meshes.empty()) PlanMesh = std::move(meshes.front());
    // Takes the loops by move, so it comes after the face is built. Draw passes the same TopHeight
    // + 1 negated; the two must change together.
    PlanOutline = std::make_unique<WideLine>(BodyMaterial.planLineStyle, std::move(loops), true,
                                             TopHeight + 1, 0.0f, false, false);
  }
}

// ---- Drawing and picking --------------------------------------------------------------------

void Hedge::Draw() {
  const RenderPass* pass = CurrentPass();
  // Without a current pass this is false and the model is drawn. Depth-only passes count with
  // perspective, so they get the full body too.
  const bool plan = pass && pass->kind != kPassPerspective && pass->kind != kPassDepthOnly;
  // A custom plan look shows its own top face instead of the body and leaves from above.
  if (plan && PlanMesh) {
    DrawMesh(*PlanMesh, this, nullptr, nullptr, Matrix::Identity, kUnsortedInstanceable);
  } else {
    HedgeModel->Draw(this);
  }
  if (PlanOutline && pass && pass->kind != kPassPerspective && pass->kind != kPassDepthOnly) {
    PlanOutline->Draw(BodyMaterial.planLineStyle, -(TopHeight + 1));
  }
  if (ShowsEditMarkers()) DrawOutline(*this, Outline);
}

void Hedge::DrawSorted() { HedgeModel->DrawSorted(this); }

void Hedge::DrawSelectionGlow() { HedgeModel->QueueSelectionGlow(this); }

Box2 Hedge::GetPlanBounds(RenderPass& pass) { return HedgeModel->GetPlanBounds(pass); }

Box3 Hedge::GetBox3() { return HedgeModel->GetBounds(); }

void Hedge::Pick(PickRecord& pick) { HedgeModel->Pick(pick, this); }

void Hedge::GetMeshes(std::vector<Mesh*>& meshes, int32_t /*a*/, int32_t /*b*/) {
  HedgeModel->Root()->CollectMeshes(meshes, true, PartFilter::kVisible);
}

void Hedge::AddToMaterialList(MaterialList& list) {
  // Under "other landscape items", named "Hedge", by length.
  constexpr int32_t kGroupText = 6066;
  constexpr int32_t kItemText = 6083;
  const std::vector<Point3>& points = Outline.outline.points;
  const bool closed = !Outline.curves.empty() && Outline.curves[0]->closed;
  list.AddMaterialListItem(*this, kGroupText, kItemText, BodyMaterial.perspective.TextureName(),
                           GetPolylineLength(points, closed), kHedgeLengthUnit, 0.0f);
}

void Hedge::SetXform(const Matrix& xform) {
  // The matrix goes to the outline alone, and the full rebuild carries the move over to body,
  // leaves and plan face.
  Outline.matrix = xform;
  MarkDirty(kDirtyFull);
}

// Works from the matrix at the start of the move, so delta is the whole way so far: from x 100,
// deltas of 5 and then 8 end at 108, not 113. Vertical moves are ignored.
void Hedge::TranslateFrom(const Matrix& start, const Point3& /*startPosition*/, const Point3& delta,
                          bool vertical, bool /*snap*/) {
  if (vertical) return;
  Matrix m = start;
  m.Translate(delta);
  SetXform(m);
}

}  // namespace caldrix
