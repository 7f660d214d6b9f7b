/*
 * Keeps a concrete band along a drawn line: its settings, the surfaces it shows, its saved form
 * and the way it is drawn and picked. The setup calls, TakeShape and Load all clamp the values and
 * mark the object dirty. Update then refreshes the outline and calls BuildGeometry, which fills
 * the model, the joints, the plan outline and topHeight. Drawing reads those results, so it shows
 * the last build and not the current settings. The plan pass chooses fills and lines mesh by mesh,
 * while other passes draw the model as it is.
 */
#include "roads/sidewalk.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/curves/curve.h"
#include "foundation/math/pickrecord.h"
#include "foundation/polylines/polylinemeasure.h"
#include "foundation/text/stringtable.h"
#include "materials/material.h"
#include "mesh/mesh.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "objects/kindcreator.h"
#include "objects/prop.h"
#include "objects/storedvalues.h"
#include "persist/persiststream.h"
#include "persist/superfilemgr.h"
#include "render/device/renderpass.h"
#include "render/shaders/lines/wideline.h"
#include "render/shaders/meshdraw.h"
#include "render/textures/texture.h"
#include "roads/sidewalkpieces.h"
#include "scene/materialslist.h"
#include "view/outlinedrawing.h"

namespace caldrix {

namespace {

constexpr int32_t kSidewalkListGroupText = 7238;
constexpr int32_t kSidewalkListNameText = 8204;
constexpr int32_t kSidewalkListLengthUnit = 1;
constexpr int32_t kSidewalkSlabCaption = 8104;
constexpr int32_t kSidewalkCurbCaption = 8103;
// An id for GetResString, used as the caption of slab and curb slots alike; the two captions above
// tell them apart in the chooser.
constexpr int32_t kSidewalkMaterialText = 6321;
// Joint decals lie on the surface they copy: in plan they sort just above it.
constexpr float kSidewalkDecalLift = 0.5f;

// Fills the slot of one view. The texture goes in before UpdateUVTransform runs, and the owner
// type is Sidewalk's even when a derived class is being constructed.
void SetUpSidewalkSlot(ObjectMaterial& slot, int32_t id, const char* folders, int32_t caption,
                       const char* texture, int32_t chooserKind) {
  slot.basePropId = id;
  slot.ownerTypeId = Sidewalk::TypeId;
  slot.libraryFolders = folders;
  slot.caption = GetResString(kSidewalkMaterialText);
  slot.chooserText = GetResString(caption);
  slot.chooserKind = chooserKind;
  slot.SetTexture(GetTexture(texture, 0), true);
  slot.UpdateUVTransform();
}

// Both views start with the same folders and texture. They differ in their property id, counted
// from `base`, and in the chooser kind: 2 for perspective, 3 for plan.
void SetUpSidewalkMaterial(ViewMaterial& material, int32_t base, const char* folders,
                           int32_t caption, const char* texture) {
  material.basePropId = base;
  SetUpSidewalkSlot(material.perspective, base + ViewMaterial::kPerspectiveBase, folders, caption,
                    texture, 2);
  SetUpSidewalkSlot(material.plan, base + ViewMaterial::kPlanBase, folders, caption, texture, 3);
}

// Handed to FindJointTextureName as its test for a file. Without a file manager the answer is
// false for each path.
bool SidewalkDataExists(const std::string& path) {
  SuperFileMgr* files = GetSuperFileMgr();
  return files && files->Exists(path);
}

// The texture named `name` (none for an empty name) into `slot`.
void TakeJointTexture(const std::string& name, ResRef<Texture>& slot) {
  slot.Set(name.empty() ? nullptr : GetTexture(name, 0));
}

}  // namespace

// ---- CurbRampMgr ------------------------------------------------------------------------------

void CurbRampMgr::SetHost(Object* owner) {
  // An owner that is not a Sidewalk leaves sidewalk_ null, and the getters below then answer 0 or
  // false.
  host = owner;
  sidewalk_ = dynamic_cast<Sidewalk*>(owner);
}

// totalWidth comes from the last build and includes the curb, so this stays 0 until BuildGeometry
// has run. The height below is the setting itself.
float CurbRampMgr::GetWidth() { return sidewalk_ ? sidewalk_->totalWidth : 0.0f; }

float CurbRampMgr::GetHeight() { return sidewalk_ ? sidewalk_->height : 0.0f; }

bool CurbRampMgr::IsSideSwitched() { return sidewalk_ && sidewalk_->switchSides; }

// ---- Sidewalk ---------------------------------------------------------------------------------

Sidewalk::Sidewalk(const ObjectRef& handle)
    : RampedOutline(handle), model_(std::make_unique<Model>("Sidewalk")) {
  model_->AddRef();
  model_->SetRootPart(std::make_unique<ModelPart>("mesh", model_.get()));
  // A ground object: what is placed or drawn on the ground stands on it.
  flags |= kCapReceiveShadows | kCapCastShadows | kGround | kCapBlockGrass;
  // The band follows a single line whose direction decides its side, so holes and automatic
  // reorientation are both switched off.
  shape.allowHoles = false;
  shape.autoOrient = false;
  SetUpSidewalkMaterial(slabMaterial, kSlabMaterialRow, kSlabFolders, kSidewalkSlabCaption,
                        kSlabTexture);
  SetUpSidewalkMaterial(curbMaterial, kCurbMaterialRow, kCurbFolders, kSidewalkCurbCaption,
                        kCurbTexture);
  LoadSidewalkPieces();
  // Must follow the two material setups, because the joint textures are chosen by the names of the
  // surface textures.
  UpdateJointTextures();
  // SetHost casts to Sidewalk at run time. That works in this constructor body, also while a
  // derived object is being made, because the Sidewalk part already exists here.
  rampMgr.SetHost(this);
}

Sidewalk::~Sidewalk() { joints.clear(); }

// The first curve alone decides; a shape without curves counts as open.
bool Sidewalk::IsClosed() const { return !shape.curves.empty() && shape.curves[0]->closed; }

// ---- Creation ---------------------------------------------------------------------------------

namespace {

// The drawn line as given: a closed line keeps its drawing direction, which decides the side of
// the band.
void SetSidewalkLine(Shape& shape, const std::vector<Point3>& points,
                     const std::vector<int32_t>& types, bool closed) {
  Curve curve;
  // Points the curve does not accept leave the shape as it was.
  if (!curve.SetPoints(points, &types, false)) return;
  if (closed) {
    curve.SetClosed(true, false);
    // Closing gives the first and last points new neighbours, so the automatic tangents are worked
    // out again.
    curve.UpdateAutoTangents();
  }
  shape.SetFromCurve(Matrix::Identity, curve, closed, -1);
}

}  // namespace

// The creation tool's settings: a curb's list has no "None", and its width is the curb's.
void Sidewalk::TakeCreationValues(const std::vector<Prop>& values) {
  // A row missing from `values` reads as 0 and not as the member's default. ClampValues has to run
  // afterwards: it turns a slab length of 0 into 24, for example.
  width = GetPropValueFloat(values, kWidthRow, 0.0f);
  height = GetPropValueFloat(values, kHeightRow, 0.0f);
  slabLength = GetPropValueFloat(values, kSlabLengthRow, 0.0f);
  switchSides = GetPropValueFloat(values, kSwitchSidesRow, 0.0f) > 0.0f;
  jointType = static_cast<int32_t>(GetPropValueFloat(values, kJointTypeRow, 0.0f));
  curbType = static_cast<int32_t>(GetPropValueFloat(values, kCurbTypeRow, 0.0f));
  curbWidth = GetPropValueFloat(values, kCurbWidthRow, 0.0f);
  LineStyleFromText(jointLineStyle, GetPropValueText(values, kJointStyleRow));
  if (IsCurb()) {
    // Type 0 means no curb, and a curb's list leaves it out, so its first entry, 0, has to become
    // type 1.
    curbType += 1;
    width = curbWidth;
  }
  slabMaterial.ApplyPropValues(values);
  curbMaterial.ApplyPropValues(values);
}

// The materials arrive with the creation values, so the joint textures are chosen after those are
// taken. Nothing is built here; the dirty mark leaves that to Update.
void Sidewalk::SetupFromPoints(const std::vector<Point3>& points,
                               const std::vector<int32_t>& types, bool closed,
                               const std::vector<Prop>& values) {
  SetSidewalkLine(shape, points, types, closed);
  TakeCreationValues(values);
  ClampValues();
  UpdateJointTextures();
  MarkDirty(kDirtyFull);
}

// Takes the road's values as they are, with no shift of the curb type as in TakeCreationValues.
// switchSides is not touched, so for a new sidewalk the direction of `curve` decides the side.
void Sidewalk::SetupFromRoad(const Curve& curve, bool closed, const ViewMaterial& slab,
                             const ViewMaterial& curb, float slabWidth, float slabHeight,
                             float slabLengthValue, int32_t jointTypeValue,
                             const LineStyle& jointStyle, int32_t curbTypeValue,
                             float curbWidthValue, float groundOffsetValue) {
  shape.SetFromCurve(Matrix::Identity, curve, closed, -1);
  width = slabWidth;
  height = slabHeight;
  slabLength = slabLengthValue;
  jointType = jointTypeValue;
  jointLineStyle = jointStyle;
  curbType = curbTypeValue;
  curbWidth = curbWidthValue;
  groundOffset = groundOffsetValue;
  slabMaterial = slab;
  curbMaterial = curb;
  ClampValues();
  UpdateJointTextures();
  MarkDirty(kDirtyFull);
}

void Sidewalk::TakeShape(const Shape& source, int32_t /*sourceTypeId*/,
                         const std::vector<Prop>& values) {
  shape.CopyFrom(source, 0);
  // Set again after the copy, so that the source's own settings for holes and orientation do not
  // carry over to a band.
  shape.allowHoles = false;
  shape.autoOrient = false;
  shape.RemoveHoles();
  // With no values the sidewalk takes the shape alone and keeps its settings, materials and joint
  // textures.
  if (!values.empty()) {
    TakeCreationValues(values);
    UpdateJointTextures();
  }
  ClampValues();
  MarkDirty(kDirtyFull);
}

// A slab length of 0 or less would make the joint walk step by nothing; the other values only
// need to be numbers (a missing width stays 0, as the file says).
void Sidewalk::ClampValues() {
  width = std::max(FiniteOr(width, 0.0f), 0.0f);
  height = std::max(FiniteOr(height, 0.0f), 0.0f);
  // A value that is not a finite number becomes 120; others are held between 24 and 144, so 0
  // gives 24 and 500 gives 144.
  slabLength = std::clamp(FiniteOr(slabLength, 120.0f), kMinSlabLength, kMaxSlabLength);
  curbWidth = std::max(FiniteOr(curbWidth, 0.0f), 0.0f);
  groundOffset = FiniteOr(groundOffset, 0.0f);
  // 0 plans no joints, 1 keeps the expansion joints, 2 keeps the false joints as well.
  jointType = std::clamp(jointType, 0, 2);
  curbType = std::clamp(curbType, 0, SidewalkPieceTable::kCurbTypes - 1);
}

void Sidewalk::UpdateJointTextures() {
  // The names are emptied first, so a surface without a texture ends with no joint texture instead
  // of keeping the one chosen for its former look.
  jointTextureName.clear();
  falseJointTextureName.clear();
  curbJointTextureName.clear();
  const std::string& slab = slabMaterial.perspective.TextureName();
  if (!slab.empty()) {
    jointTextureName = FindJointTextureName(slab, " Joint", kDefaultJoint, SidewalkDataExists);
    falseJointTextureName =
        FindJointTextureName(slab, " False Joint", kDefaultFalseJoint, SidewalkDataExists);
  }
  const std::string& curb = curbMaterial.perspective.TextureName();
  if (!curb.empty())
    curbJointTextureName =
        FindJointTextureName(curb, " Joint", kDefaultCurbJoint, SidewalkDataExists);
  TakeJointTexture(jointTextureName, jointTexture);
  TakeJointTexture(falseJointTextureName, falseJointTexture);
  TakeJointTexture(curbJointTextureName, curbJointTexture);
}

bool Sidewalk::RefreshTexture(std::string_view textureName) {
  if (!slabMaterial.RefreshTexture(textureName) && !curbMaterial.RefreshTexture(textureName))
    return false;
  MarkDirty(kDirtyFull);
  return true;
}

// ---- Persistence ------------------------------------------------------------------------------

void Sidewalk::Save(PersistStream& stream) {
  // The joint textures are not written, since Load chooses them again from the materials. Load has
  // to read the same keys, so a change here needs one there.
  Object::Save(stream);
  slabMaterial.Save(stream);
  curbMaterial.Save(stream);
  stream.WriteText("JointLineStyle", LineStyleToText(jointLineStyle));
  stream.WriteFloat("Width", width);
  stream.WriteFloat("Height", height);
  SaveSlabCurbKeys(stream, {slabLength, jointType, curbType, curbWidth});
  stream.WriteInt("SwitchSides", switchSides ? 1 : 0);
  shape.SaveCurves(stream);
}

void Sidewalk::Load(PersistStream& stream) {
  Object::Load(stream);
  slabMaterial.Load(stream);
  curbMaterial.Load(stream);
  LoadJointLineStyle(stream, jointLineStyle);
  // A missing key gives 0, not the member's default.
  const auto number = [&stream](const char* key) {
    float value = 0.0f;
    return stream.ReadFloat(key, value) ? value : 0.0f;
  };
  width = number("Width");
  height = number("Height");
  LoadSlabCurbKeys(stream, {slabLength, jointType, curbType, curbWidth}, false);
  int32_t flag = 0;
  switchSides = stream.ReadInt("SwitchSides", flag) && flag > 0;
  // A curb saved without its width takes the narrowest one.
  if (IsCurb() && width <= 0.0f) width = kMinLoadedCurbWidth;
  shape.curves.Clear();
  shape.LoadCurves(stream);
  shape.RemoveHoles();
  // Clamping comes after all values are read and before the dirty mark, so no build sees a raw
  // value from the stream.
  ClampValues();
  UpdateJointTextures();
  MarkDirty(kDirtyFull);
}

// ---- Update, drawing and picks ----------------------------------------------------------------

void Sidewalk::Update() {
  // BuildGeometry reads shape.outline, so the outline has to be refreshed first. During a change
  // the outline and the ramps' dirty marks still follow, but the meshes stay those of the last
  // build until the change is over.
  shape.UpdatePolyline(1, 0.0f);
  rampMgr.MarkRampsDirty();
  if (IsInChange()) return;
  BuildGeometry();
}

void Sidewalk::Draw() {
  const RenderPass* pass = CurrentPass();
  // Without a current pass the model is drawn as in a perspective view.
  if (pass && pass->kind == kPassPlan) {
    DrawPlanView();
  } else {
    model_->Draw(this);
  }
  if (ShowsEditMarkers()) DrawOutline(*this, shape, true);
}

void Sidewalk::DrawPlanView() {
  // Depth is the negative of height, so a smaller value lies higher. With topHeight 6 the surfaces
  // go to -6, the joint decals to -6.5 and the lines to -7, which keeps lines over decals and
  // decals over surfaces.
  const float depth = -(topHeight + 1.0f);
  PlanMeshFill slabFill;
  PlanMeshFill curbFill;
  // False means the material has no plan fill of its own; the mesh is then drawn with a null fill.
  const bool slabCustom = slabMaterial.GetPlanFill(slabFill);
  const bool curbCustom = curbMaterial.GetPlanFill(curbFill);
  std::vector<Mesh*> meshes;
  if (model_->Root()) model_->Root()->CollectMeshes(meshes, true, PartFilter::kAll);
  for (const Mesh* mesh : meshes) {
    const MaterialRef& material = mesh->GetMaterial();
    // A mesh without a material gets type 0, which matches none of the branches, so it is not
    // drawn in plan.
    const int32_t type = material ? material->type : 0;
    if (type == kCurbSurfaceType) {
      DrawPlanMesh(*mesh, this, curbCustom ? &curbFill : nullptr, Matrix::Identity, -topHeight);
    } else if (type == kSlabSurfaceType) {
      DrawPlanMesh(*mesh, this, slabCustom ? &slabFill : nullptr, Matrix::Identity, -topHeight);
    } else if ((type == kCurbJointType && !curbCustom && (!slabCustom || IsCurb())) ||
               (type == kJointType && !slabCustom)) {
      DrawPlanMesh(*mesh, this, nullptr, Matrix::Identity, -topHeight - kSidewalkDecalLift);
    }
  }
  // With a plan look of their own the joints show as lines in the outline's style.
  LineStyle style = jointLineStyle;
  bool jointLines = false;
  if (slabCustom) {
    // A plan line style of 0 leaves out the outline and the joint lines together.
    if (slabMaterial.planLineStyle.style != 0) {
      // The line is made once and kept until BuildGeometry resets it, which has to happen whenever
      // planOutline changes.
      if (!outlineLine_ && planOutline.points.size() >= 2)
        outlineLine_ = std::make_unique<WideLine>(slabMaterial.planLineStyle, planOutline, true,
                                                  topHeight + 1.0f, 0.0f, false);
      if (outlineLine_) outlineLine_->Draw(slabMaterial.planLineStyle, depth);
      jointLines = true;
    }
  } else if (IsCurb() && curbCustom) {
    style = curbMaterial.planLineStyle;
    jointLines = true;
  }
  if (jointLines) {
    for (SidewalkJoint& joint : joints) {
      // False joints are shown as decals but get no plan line.
      if (joint.isFalse) continue;
      // The line is kept in the joint itself, so it goes when the next build clears the joints.
      if (!joint.line)
        joint.line = std::make_shared<WideLine>(
            style,
            std::vector<std::vector<Point3>>{
                {{joint.x0, 0.0f, joint.z0}, {joint.x1, 0.0f, joint.z1}}},
            false, topHeight + 1.0f, 0.0f, false, false);
      joint.line->Draw(style, depth);
    }
  }
  // BuildGeometry fills curbLine just for a curb with its own plan view and a line style other
  // than 0; otherwise it is empty and nothing is drawn here.
  if (curbCustom && curbLine.points.size() >= 2) {
    if (!curbLineLine_)
      curbLineLine_ = std::make_unique<WideLine>(curbMaterial.planLineStyle, curbLine,
                                                 curbLine.closed, topHeight + 1.0f, 0.0f, false);
    curbLineLine_->Draw(curbMaterial.planLineStyle, depth);
  }
}

void Sidewalk::DrawSorted() { model_->DrawSorted(this); }

void Sidewalk::QueuePlanShadows(PlanShadows& /*shadows*/) { model_->Draw(this); }

void Sidewalk::QueueGrassBlocker() { model_->Draw(this); }

Box2 Sidewalk::GetPlanBounds(RenderPass& pass) { return model_->GetPlanBounds(pass); }

// Hit on the drawn line as well as on the band.
void Sidewalk::Pick(PickRecord& pick) {
  if (pick.mode == 1 && CurrentPass()) PickNearOutline(pick, *this, shape.outline);
  model_->Pick(pick, this);
}

void Sidewalk::GetMeshes(std::vector<Mesh*>& meshes, int32_t, int32_t) {
  if (model_->Root()) model_->Root()->CollectMeshes(meshes, true, PartFilter::kVisible);
}

// The pointer is borrowed: model_ keeps ownership.
void Sidewalk::CollectModels(std::vector<Model*>& models) { models.push_back(model_.get()); }

void Sidewalk::GetDisplayName(std::string& name, int32_t& textId, int32_t /*argument*/) {
  textId = kNameText;
  name = GetResString(kNameText);
}

// The listed length is that of the drawn line, not of the centre line the joints are spaced on; a
// closed line counts its closing segment too.
void Sidewalk::AddToMaterialList(MaterialList& list) {
  list.AddMaterialListItem(*this, kSidewalkListGroupText, kSidewalkListNameText,
                           slabMaterial.perspective.TextureName(),
                           GetPolylineLength(shape.outline.points, IsClosed()),
                           kSidewalkListLengthUnit, 0.0f);
}

Box3 Sidewalk::GetBox3() {
  Box3 box = model_->GetBounds();
  // With no meshes to measure, the drawn line gives the box.
  if (box.IsEmpty()) box = shape.outline.GetBounds();
  return box;
}

// The vertices are built at their final ground positions and heights, so a move needs a full
// rebuild and not just a new matrix.
void Sidewalk::SetXform(const Matrix& xform) {
  shape.matrix = xform;
  MarkDirty(kDirtyFull);
}

// Mirrored, the band stays on the same physical side of the mirrored line.
void Sidewalk::TransformShape(const Matrix& matrix) {
  // The flag flips whatever the matrix holds, so this call is meant for mirroring.
  switchSides = !switchSides;
  Object::TransformShape(matrix);
}

void Sidewalk::ListAttached(std::vector<Object*>& out, int32_t id) { rampMgr.CollectRamps(out, id); }

ControlCreator& GetCreatorSidewalk() {
  // Made on the first call and shared by all later ones.
  static KindCreator<Sidewalk> creator("Sidewalk");
  return creator;
}

}  // namespace caldrix
