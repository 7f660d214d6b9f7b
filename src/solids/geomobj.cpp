/*
 * Places, edits, draws and stores solids whose generated meshes live in a model of their own. Pos,
 * Elevation, Angles and Mirror are the lasting state, and UpdateTransform derives the model's root
 * matrix from them and from the surface below. A build goes through ResetModel, then EmitMesh, and
 * last UpdateTransform, which has to measure the finished meshes. Property calls offer each row to
 * the material slot first and handle the placement rows only when it declines. The shared property
 * template is built once and then appended to the template of each kind that starts one.
 */
#include "solids/geomobj.h"

#include <algorithm>
#include <cmath>

#include "foundation/math/angles.h"
#include "foundation/math/pickrecord.h"
#include "foundation/math/screenrect.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "foundation/text/unitformat.h"
#include "materials/material.h"
#include "mesh/mesh.h"
#include "mesh/meshbuilder.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "objects/controlcreator.h"
#include "objects/pivotmoves.h"
#include "objects/proptemplates.h"
#include "objects/rowvalues.h"
#include "objects/sceneservices.h"
#include "persist/persiststream.h"
#include "render/device/device.h"
#include "render/device/renderpass.h"
#include "render/shaders/meshdraw.h"
#include "render/textures/texture.h"
#include "scene/scene.h"

namespace caldrix {

namespace {

constexpr uint32_t kEditTitleText = 6445;
constexpr uint32_t kBoxLabelText = 7079;
constexpr uint32_t kMaterialGroupText = 6227;
constexpr uint32_t kMaterialCaptionText = 6321;
constexpr uint32_t kMaterialChooserText = 5336;
constexpr uint32_t kOptionsGroupText = 6229;
constexpr uint32_t kElevationText = 6289;
constexpr uint32_t kRotateXText = 6245;
constexpr uint32_t kRotateYText = 6246;
constexpr uint32_t kRotateZText = 6247;

// The library folders the material chooser offers for solids.
constexpr std::string_view kMaterialFolders =
    "#material,data\\pool\\tile,data\\region\\,data\\retwall\\,data\\rock\\,data\\deck_fence\\,"
    "data\\deck_fence\\board\\,data\\deck_fence\\lattice\\,data\\building\\wall,"
    "data\\building\\wall2\\,data\\washes\\,data\\hatch\\";
// The material slot offers its offset, surface and transparency rows.
constexpr int32_t kMaterialOptions = 7;
constexpr int32_t kMaterialChooserKind = 2;

// Options of the additional object properties dialog that a solid offers.
constexpr uint32_t kSolidCapabilities = Object::kCapAbsoluteHeight | Object::kCapBlockSnow |
                                        Object::kCapAnimation | Object::kCapBlockGrass;

// Degrees per radian, about 57.29578: radians are multiplied by it and degrees divided, so 90
// degrees become 1.5708.
constexpr double kDegrees = 180.0 / 3.14159265358979323846;

float ToRadians(float degrees) { return static_cast<float>(degrees / kDegrees); }
float ToDegrees(float radians) { return static_cast<float>(radians * kDegrees); }

std::string FormatValue(float value) { return FormatFixed(value, 6); }

// Surfaces a solid stands on: objects with a ground or surface flag that are not being
// edited live.
bool AcceptsSurface(PickRecord& /*pick*/, Object* object, int32_t /*materialType*/) {
  // A hit that carries no object still counts as a surface.
  if (!object) return true;
  return !object->IsInChange() && (object->flags & (Object::kGround | Object::kSurface)) != 0;
}

// Gives the abstract base a place among the factories so its shared template can be built like any
// other; Create has nothing to make, since IsClosedSolid is pure virtual.
class CreatorGeomObj : public ControlCreator {
 public:
  Control* Create(const ObjectRef& /*handle*/) override { return nullptr; }
  int32_t GetTypeId() const override { return GeomObj::TypeId; }
  const char* GetTypeName() const override { return "GeomObj"; }
  void BuildPropTemplate() override { BuildGeomObjPropTemplate(); }
};

// Shared by all kinds and raised before use, so the first model is named geomobj1. The plain
// increment relies on solids being created on the UI thread only.
int32_t g_modelCounter = 0;

}  // namespace

std::string FormatPointKey(const Point3& p) {
  return FormatFloatShort(p.x, ',') + FormatFloatShort(p.y, ',') + FormatFloatShort(p.z);
}

Point3 ParsePointText(std::string_view text) {
  float values[3] = {0.0f, 0.0f, 0.0f};
  std::string_view rest = text;
  for (float& value : values) {
    // Text after a number is skipped up to the next comma, so "3x,4" gives (3, 4, 0). A place
    // without a number ends the parse, so "1,,3" gives (1, 0, 0) and the 3 is not reached.
    size_t used = 0;
    value = static_cast<float>(ParseCDouble(rest, &used));
    if (used == 0) break;
    rest.remove_prefix(used);
    const size_t comma = rest.find(',');
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return {values[0], values[1], values[2]};
}

Point3 ReadPointKey(PersistStream& stream, std::string_view key) {
  std::string text;
  return stream.ReadString(key, text) ? ParsePointText(text) : Point3{};
}

GeomObj::GeomObj(const ObjectRef& handle, int32_t typeId, int32_t labelText)
    : Object(handle),
      model_(std::make_unique<Model>("geomobj" + std::to_string(++g_modelCounter))),
      typeId_(typeId),
      labelText_(labelText) {
  flags |= kSolidCapabilities;
  model_->AddRef();
  model_->ResetRoot();
  material.basePropId = kMaterialRow;
  material.ownerTypeId = typeId;
  material.libraryFolders = std::string(kMaterialFolders);
  material.caption = GetResString(kMaterialCaptionText);
  material.chooserText = GetResString(kMaterialChooserText);
  material.chooserKind = kMaterialChooserKind;
  material.optionBits = kMaterialOptions;
  // Without the default texture the slot simply keeps the state it was constructed with.
  if (Texture* texture = GetTexture(kDefaultTexture, 0)) material.SetTexture(texture, false);
  material.UpdateUVTransform();
}

// Gives back the reference taken in the constructor; model_ itself is destroyed after this body.
GeomObj::~GeomObj() { model_->Release(); }

// ---- Placement ------------------------------------------------------------------------

void GeomObj::Place(const Point3& point, const std::vector<Prop>& values) {
  Pos = point;
  material.ApplyPropValues(values);
  const int elevation = FindPropIndex(values, kElevationRow);
  Elevation = elevation >= 0 ? RowValueRaw(values[static_cast<size_t>(elevation)].value) : 0.0f;
  Angles = {};
  // Only the fields are set here. The root matrix keeps its old value until UpdateTransform runs.
  MarkDirty(kDirtyFull);
}

float FindSurfaceBelow(const Object& self, float x, float z) {
  // With absolute height, Elevation is counted from height 0 and no ray is cast.
  if (self.advFlags & Object::kAdvAbsoluteHeight) return 0.0f;
  auto* scene = dynamic_cast<Scene*>(&GetSceneServices());
  if (!scene) return 0.0f;
  // The ray runs from 7200 down to -7200 whatever the solid's own height, and self is passed along
  // so that the solid does not come to stand on itself.
  PickRecord pick({x, GeomObj::kSurfacePickHeight, z}, {x, -GeomObj::kSurfacePickHeight, z},
                  GeomObj::kSurfacePickMask, nullptr, nullptr, const_cast<Object*>(&self), 2,
                  &AcceptsSurface);
  scene->RayTest(pick);
  return pick.hit ? pick.hitPoint.y : 0.0f;
}

float GeomObj::FindBase() const { return FindSurfaceBelow(*this, Pos.x, Pos.z); }

// Composes the root matrix afresh from the fields on each call, so repeated calls do not
// accumulate. The order of mirror, Z, X, Y and then the move is the one TransformShape takes apart
// again; change both together.
void GeomObj::UpdateTransform() {
  const float base = FindBase();
  ModelPart* root = model_->Root();
  // The middle height of the unplaced model: the solid turns about it.
  const Matrix placed = root->local;
  // The bounds include the root matrix, so it is set to identity for the measurement; otherwise
  // the old tilt and position would shift the middle.
  root->SetLocalTransform(Matrix::Identity);
  const Box3 unplaced = model_->GetBounds();
  const float middle = unplaced.IsEmpty() ? 0.0f : (unplaced.minY + unplaced.maxY) * 0.5f;
  root->SetLocalTransform(placed);

  Matrix m;
  // The mirror comes before the turns so that it acts along the solid's own Z axis and not along
  // the world's.
  if (Mirror) m.ScaleXYZ(1.0f, 1.0f, -1.0f);
  // Moving the middle to the origin and back makes the solid turn in place. One spanning 0 to 12
  // has its middle at 6; after a half turn about X its bottom goes 0, -6, 6, 12, so it still spans
  // 0 to 12 and does not hang below its base.
  m.TranslateXYZ(0.0f, -middle, 0.0f);
  m.RotateZ(ToRadians(Angles.z));
  m.RotateX(-ToRadians(Angles.x));
  m.RotateY(-ToRadians(Angles.y));
  if (middle != 0.0f) m.TranslateXYZ(0.0f, middle, 0.0f);
  // During a live change the stored height stays while the model follows the fresh base.
  if (!IsInChange()) Pos.y = base;
  // Uses the fresh base, not Pos.y, which may be out of date during a live change. Base 10 and
  // Elevation 5 put the origin at 15.
  m.TranslateXYZ(Pos.x, base + Elevation, Pos.z);
  root->SetLocalTransform(m);
  const Box3& bounds = model_->GetBounds();
  // Takes the gap between the lowest point and the surface off Elevation. With base 10, Elevation
  // 5 and a lowest point at 12 the gap is 2, giving 10 + 5 - 12 = 3. Elevation itself cancels out,
  // so the result stays valid while the solid is only raised or lowered.
  restElevation = bounds.IsEmpty() ? Elevation : base + Elevation - bounds.minY;
  MarkDirty(kDirtyFull);
}

// ---- Persistence ----------------------------------------------------------------------

void GeomObj::Save(PersistStream& stream) {
  Object::Save(stream);
  material.Save(stream);
  stream.WriteFloat("Elevation", Elevation);
  stream.WriteEntry("Pos", FormatPointKey(Pos));
  stream.WriteEntry("Angles", FormatPointKey(Angles));
  stream.WriteInt("Mirror", Mirror ? 1 : 0);
}

void GeomObj::Load(PersistStream& stream) {
  Object::Load(stream);
  material.Load(stream);
  // Reset first so that a missing key cannot leave an earlier value behind.
  Elevation = 0.0f;
  stream.ReadFloat("Elevation", Elevation);
  Pos = ReadPointKey(stream, "Pos");
  Angles = ReadPointKey(stream, "Angles");
  int32_t mirror = 0;
  stream.ReadInt("Mirror", mirror);
  Mirror = mirror > 0;
  MarkDirty(kDirtyFull);
}

// ---- Properties -----------------------------------------------------------------------

void GeomObj::PutKindTitle(std::vector<Prop>& props) const {
  // A list that already has rows gets no title, which also lets GetProps skip its own once this
  // one is in place.
  if (!props.empty()) return;
  props.emplace_back(kKindTitleRow,
                     FormatResString(kEditTitleText, static_cast<uint32_t>(GetTypeLabel())),
                     Prop::kTitle);
}

Prop GeomObj::InfoGroupRow(int32_t id, const char* typeName, bool open) {
  return Prop(id, GetResString(kInfoText), Prop::kGroup, open ? "1" : "0", typeName);
}

Prop GeomObj::AreaRow(int32_t id, float area) {
  return Prop(id, FormatUnitValue(kAreaUnit, area, 1), Prop::kStatic, GetResString(kAreaText));
}

Prop GeomObj::VolumeRow(int32_t id, float volume) {
  return Prop(id, FormatUnitValue(kVolumeUnit, volume, 1), Prop::kStatic,
              GetResString(kVolumeText));
}

void GeomObj::GetProps(std::vector<Prop>& props) {
  if (props.empty()) {
    props.emplace_back(kTitleRow, FormatResString(kEditTitleText, kBoxLabelText), Prop::kTitle);
  }
  const std::string typeName = GetTypeName();
  PutProp(props,
          Prop(materialGroupRow_, GetResString(kMaterialGroupText), Prop::kGroup, "1", typeName));
  material.GetProps(props);
  PutProp(props,
          Prop(kOptionsGroupRow, GetResString(kOptionsGroupText), Prop::kGroup, "1", typeName));
  PutProp(props, Prop::MakeFloat(kElevationRow, 1, Elevation, 0, -3600.0f, 3600.0f,
                                 GetResString(kElevationText), 0.0f, 360.0f));
  const uint32_t captions[3] = {kRotateXText, kRotateYText, kRotateZText};
  const float angles[3] = {Angles.x, Angles.y, Angles.z};
  for (int i = 0; i < 3; ++i) {
    // Counts up from the X row, so the three rotation rows must keep consecutive ids in X, Y, Z
    // order.
    PutProp(props, Prop::MakeFloat(kRotateXRow + i, 3, angles[i], 2, -359.0f, 359.0f,
                                   GetResString(captions[i])));
  }
}

void GeomObj::SetProp(int32_t id, const std::string& value, PropExtra* extra) {
  // The slot claims its own rows first. They change the look and not the placement, so this branch
  // returns without UpdateTransform.
  if (material.SetProp(id, value, extra)) {
    // The new look shows at once, before the next build.
    const Material look = Material::FromObjectMaterial(material, -1, -1);
    std::vector<Mesh*> meshes;
    // Takes the hidden parts too, so none of them still wears the old look when shown later.
    // EmitMesh derives its material the same way, so a rebuild gives the same result.
    model_->Root()->CollectMeshes(meshes, true, PartFilter::kAll);
    for (Mesh* mesh : meshes) mesh->SetMaterial(std::make_shared<Material>(look));
    MarkDirty(kDirtyFull);
    return;
  }
  switch (id) {
    case kElevationRow:
      Elevation = RowValueRaw(value);
      break;
    case kRotateXRow:
      Angles.x = RowValueRaw(value);
      break;
    case kRotateYRow:
      Angles.y = RowValueRaw(value);
      break;
    case kRotateZRow:
      Angles.z = RowValueRaw(value);
      break;
    default:
      // A row that belongs to neither the slot nor the placement changes nothing and does not mark
      // the object dirty.
      return;
  }
  UpdateTransform();
}

void GeomObj::GetProp(int32_t id, std::string& value, PropExtra* extra) {
  if (material.GetProp(id, value, extra)) return;
  switch (id) {
    case kElevationRow:
      value = FormatValue(Elevation);
      break;
    case kRotateXRow:
      value = FormatValue(Angles.x);
      break;
    case kRotateYRow:
      value = FormatValue(Angles.y);
      break;
    case kRotateZRow:
      value = FormatValue(Angles.z);
      break;
    // An unknown row leaves the caller's value as it was.
    default:
      break;
  }
}

float TemplateNumber(const std::vector<Prop>& props, int32_t id) {
  const int index = FindPropIndex(props, id);
  return index < 0 ? 0.0f : RowValueRaw(props[static_cast<size_t>(index)].value);
}

void BuildGeomObjPropTemplate() {
  std::vector<Prop>& props = GetPropTemplate(GeomObj::TypeId);
  // A filled list means the template is already built, so each kind may call this before its own.
  // It holds no rotation rows, in keeping with Place, which starts a solid unrotated.
  if (!props.empty()) return;
  props.push_back(MakeTemplateTitle(GetResString(kBoxLabelText), GeomObj::kTitleRow));
  AppendObjectTemplate(props);
  props.emplace_back(GeomObj::kMaterialGroupRow, GetResString(kMaterialGroupText), Prop::kGroup,
                     "1", "GeomObj");
  AddMaterialProp(GeomObj::kMaterialRow, GeomObj::kDefaultTexture, kMaterialFolders,
                  GetResString(kMaterialCaptionText), GetResString(kMaterialChooserText), props,
                  GeomObj::TypeId, kMaterialChooserKind);
  props.emplace_back(GeomObj::kOptionsGroupRow, GetResString(kOptionsGroupText), Prop::kGroup, "1",
                     "GeomObj");
  props.push_back(Prop::MakeFloat(GeomObj::kElevationRow, 1, 0.0f, 0, -3600.0f, 3600.0f,
                                  GetResString(kElevationText), 0.0f, 360.0f));
  RegisterPropTemplate(GeomObj::TypeId, &props);
}

std::vector<Prop>& StartSolidTemplate(int32_t typeId, int32_t labelText) {
  std::vector<Prop>& props = GetPropTemplate(typeId);
  // Cleared so that a second call starts over and does not append the rows twice.
  props.clear();
  props.push_back(
      MakeTemplateTitle(GetResString(static_cast<uint32_t>(labelText)), GeomObj::kKindTitleRow));
  // The shared template must be filled before its rows are appended below.
  BuildGeomObjPropTemplate();
  AppendBaseTemplate(props, GetPropTemplate(GeomObj::TypeId));
  return props;
}

// ---- Drawing --------------------------------------------------------------------------

void GeomObj::Draw() { model_->Draw(this); }

void GeomObj::DrawSorted() { model_->DrawSorted(this); }

void GeomObj::DrawSelectionGlow() { model_->QueueSelectionGlow(this); }

Box2 GeomObj::GetPlanBounds(RenderPass& pass) { return model_->GetPlanBounds(pass); }

void GeomObj::CollectModels(std::vector<Model*>& models) { models.push_back(model_.get()); }

void GeomObj::GetMeshes(std::vector<Mesh*>& meshes, int32_t /*a*/, int32_t /*b*/) {
  model_->Root()->CollectMeshes(meshes, true, PartFilter::kVisible);
}

void GeomObj::GetDisplayName(std::string& name, int32_t& textId, int32_t /*argument*/) {
  textId = GetTypeLabel();
  name = material.TextureName();
}

// ---- Bounds and transforms ------------------------------------------------------------

Box3 GeomObj::GetBox3() { return model_->GetBounds(); }

// The matrix of the last UpdateTransform; field changes made since then do not show in it.
Matrix GeomObj::GetXform() { return model_->Root()->local; }

float GeomObj::GetAngle() { return ToRadians(Angles.y); }

void GeomObj::TranslateFrom(const Matrix& /*start*/, const Point3& startPosition,
                            const Point3& delta, bool vertical, bool snap) {
  if (vertical) {
    // The start height is an Elevation, as GetPivot reports it, not a world height. Working from
    // the drag's start, not from the current value, keeps repeated calls from adding up.
    Elevation = startPosition.y + delta.y;
    if (snap) {
      const Box3 box = GetBox3();
      const float side =
          box.IsEmpty() ? 0.0f
                        : std::max({box.maxX - box.minX, box.maxY - box.minY, box.maxZ - box.minZ});
      // The snap distance is a tenth of the longest side, held between 2 and 6: a side of 10 gives
      // 2, 40 gives 4 and 100 gives 6.
      const float threshold = std::max(2.0f, std::min(6.0f, 0.1f * side));
      if (std::fabs(Elevation - restElevation) < threshold) Elevation = restElevation;
    }
  } else {
    Pos.x = startPosition.x + delta.x;
    Pos.z = startPosition.z + delta.z;
  }
  UpdateTransform();
}

void GeomObj::RotateAbout(const Matrix& /*start*/, const Point3& center, const Point3& startPoint,
                          float baseAngle, float deltaAngle) {
  const Point3 p = TurnedAboutY(center, startPoint, deltaAngle);
  Pos.x = p.x;
  Pos.z = p.z;
  // Turns from the start angle, so a drag may call this repeatedly. A base of 0.5 and a delta of
  // 0.2 radians leave 0.3, stored as about 17.19 degrees.
  Angles.y = ToDegrees(WrapAnglePi(baseAngle - deltaAngle));
  UpdateTransform();
}

// Sets the position only; the caller has to rebuild or call UpdateTransform before the model
// follows.
void GeomObj::ScalePositionAbout(const Point3& center, const Point3& startPoint,
                                 const Point3& factors) {
  const Point3 p = ScaledAbout(center, startPoint, factors);
  Pos.x = p.x;
  Pos.z = p.z;
}

void GeomObj::TransformShape(const Matrix& transform) {
  // An object with a shape leaves the whole transform to Object, and the decomposition below is
  // not used.
  if (GetShape()) {
    Object::TransformShape(transform);
    return;
  }
  Matrix m;
  if (Mirror) m.ScaleXYZ(1.0f, 1.0f, -1.0f);
  m.RotateZ(ToRadians(Angles.z));
  m.RotateX(-ToRadians(Angles.x));
  m.RotateY(-ToRadians(Angles.y));
  m.Translate(Pos);
  m.Multiply(transform);
  // Outside a live change the y read here is soon replaced, since UpdateTransform sets Pos.y to
  // the surface height; Elevation keeps its value.
  Pos = {m.m[3][0], m.m[3][1], m.m[3][2]};

  Point3 rows[3];
  for (int i = 0; i < 3; ++i) {
    rows[i] = {m.m[i][0], m.m[i][1], m.m[i][2]};
    rows[i].Normalize();
  }
  // A negative triple product means left-handed axes. The matrix already includes the old Mirror,
  // so the result is assigned and not toggled, and mirroring twice gives an unmirrored solid.
  // Flipping world X on an unturned solid comes out as Mirror plus a half turn about Y.
  const bool mirrored = Dot(Cross(rows[0], rows[1]), rows[2]) < 0.0f;
  Point3 v{m.m[2][0], m.m[2][1], m.m[2][2]};
  if (mirrored) v = -v;
  Mirror = mirrored;

  float pitch = 0.0f;
  if (std::sqrt(Dot(v, v)) > 1e-5f) v.Normalize();
  // The clamp guards against rounding: a component slightly above 1 would make asin return NaN. A
  // nearly level axis keeps pitch 0.
  if (std::fabs(v.y) >= 1e-5f) pitch = -std::asin(std::clamp(v.y, -1.0f, 1.0f));
  float heading = 0.0f;
  const float flat = std::sqrt(v.x * v.x + v.z * v.z);
  if (flat > 1e-5f) {
    heading = std::acos(std::clamp(v.x / flat, -1.0f, 1.0f));
    if (v.z / flat > 0.0f) heading = -heading;
  }
  // The angle was measured from X, but an unturned solid has its Z axis along +Z. There acos(0) is
  // 90 degrees, the sign test makes it -90, and this brings it to 0. An upright Z axis has no
  // heading, so it ends at 90 and the roll takes up the rest.
  heading += kHalfPiF;

  Matrix r = m;
  // Undoes heading and then pitch, the reverse of the order they were applied in. What remains is
  // the turn about Z, read from the X axis, which Mirror does not touch.
  r.RotateY(-heading);
  r.RotateX(-pitch);
  const float x = r.m[0][0];
  const float y = r.m[0][1];
  // Dividing by the length removes any scale before acos; the sign of y then tells a left turn
  // from a right one.
  const float length = std::sqrt(x * x + y * y);
  const float c = length > 1e-5f ? x / length : x;
  float roll = std::acos(std::clamp(c, -1.0f, 1.0f));
  if ((length > 1e-5f ? y / length : y) < 0.0f) roll = -roll;

  Angles = {WrapDegrees(ToDegrees(-pitch)), WrapDegrees(ToDegrees(-heading)),
            WrapDegrees(ToDegrees(roll))};
  UpdateTransform();
}

void GeomObj::Pick(PickRecord& pick) { model_->Pick(pick, this); }

// ---- Building -------------------------------------------------------------------------

ModelPart& GeomObj::ResetModel(std::string_view childName) {
  // Drops the old part tree, so part references from an earlier build must not be used after this
  // call.
  model_->ResetRoot();
  return model_->Root()->AddChild(std::make_unique<ModelPart>(childName, model_.get()));
}

void GeomObj::EmitMesh(MeshBuilder& builder, ModelPart& part) {
  MeshList meshes;
  builder.EmitMesh(
      meshes, std::make_shared<Material>(Material::FromObjectMaterial(material, -1, -1)), true);
  // With no triangles left the part stays as it was and the model is not marked dirty.
  if (meshes.empty()) return;
  part.AppendMeshes(std::move(meshes));
  model_->MarkDirty();
}

ControlCreator& GetCreatorGeomObj() {
  static CreatorGeomObj creator;
  return creator;
}

}  // namespace caldrix
