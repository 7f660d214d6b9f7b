/*
 * Holds a free mesh model with its placement values and keeps the model's root transform in step
 * with them. Dragging and the scale, angle and elevation rows change those values and end in
 * UpdateTransform, which composes the matrix and refreshes what is derived from it. The mirror is
 * different: it is worked into the points. New geometry arrives through TakeWorldMeshes or Load,
 * and both drop the editable mesh so that it is made again from the new model. Place only marks
 * the object dirty and relies on a following Update.
 */
#include "solids/custommodel.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "foundation/log.h"
#include "foundation/math/angles.h"
#include "foundation/math/box3.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "foundation/text/unitformat.h"
#include "mesh/mesh.h"
#include "models/model.h"
#include "models/modelcache.h"
#include "models/modelpart.h"
#include "models/modelplacement.h"
#include "objects/controlcreator.h"
#include "objects/pivotmoves.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"
#include "persist/dynmemstream.h"
#include "persist/memstream.h"
#include "persist/persiststream.h"
#include "render/textures/texture.h"
#include "solids/custommodelpage.h"
#include "solids/geomobj.h"

namespace caldrix {

namespace {

constexpr uint32_t kModelAddTitleText = 6438;
constexpr uint32_t kModelEditTitleText = 6445;
constexpr uint32_t kModelObjectGroupText = 6228;
constexpr uint32_t kModelElevationText = 6289;
constexpr uint32_t kModelScaleXText = 7174;
constexpr uint32_t kModelRotateXText = 6245;
constexpr uint32_t kModelScaleEvenlyText = 6320;
constexpr uint32_t kModelMirrorText = 10074;
constexpr uint32_t kModelInfoText = 1928;
constexpr uint32_t kModelWidthText = 6373;
constexpr uint32_t kModelHeightText = 6374;
constexpr uint32_t kModelDepthText = 6375;
constexpr uint32_t kModelTrianglesText = 6720;
constexpr uint32_t kModelSelectedTrisText = 10150;
constexpr uint32_t kModelSelectedPointsText = 10151;

constexpr int kModelNumberUnit = 0;
constexpr int kModelLengthUnit = 1;
constexpr int kModelAngleUnit = 3;

// Options of the additional object properties dialog that a custom model offers.
constexpr uint32_t kModelCapabilities =
    Object::kCapAbsoluteHeight | Object::kCapAnimation | Object::kCapBlockGrass;

constexpr double kModelDegrees = 180.0 / kPi;

// Divides by the degrees in one radian: 90 / 57.2958 gives about 1.5708.
float DegreesToRadians(float degrees) { return static_cast<float>(degrees / kModelDegrees); }

// Scales are percentages, so a value that is not finite falls back to 100, the natural size;
// std::clamp alone would hand a NaN through.
float ClampScalePercent(float value) {
  if (!std::isfinite(value)) return 100.0f;
  return std::clamp(value, CustomModel::kMinScale, CustomModel::kMaxScale);
}

// The undo data of the scale rows: the three scale values.
void SaveScaleUndo(PropExtra* extra, const Point3& scale) {
  // All three values are saved even for one row, because with ScaleEvenly on an edit of one axis
  // overwrites the other two.
  if (extra) extra->SetPoint3(scale);
}

// False leaves `scale` untouched and tells the caller to use the typed value instead.
bool RestoreScaleUndo(const PropExtra* extra, Point3& scale) {
  if (!extra) return false;
  const std::optional<Point3> saved = extra->GetPoint3();
  if (!saved) return false;
  scale = *saved;
  return true;
}

class CreatorCustomModel : public ControlCreator {
 public:
  Control* Create(const ObjectRef& handle) override { return new CustomModel(handle); }
  int32_t GetTypeId() const override { return CustomModel::TypeId; }
  const char* GetTypeName() const override { return "CustomModel"; }
  void BuildPropTemplate() override {
    std::vector<Prop>& props = GetPropTemplate(CustomModel::TypeId);
    // Rows already present mean the template was built before; going on would append them twice.
    if (!props.empty()) return;
    props.emplace_back(CustomModel::kTitleRow,
                       FormatResString(kModelAddTitleText, CustomModel::kLabelText), Prop::kTitle);
    AppendObjectTemplate(props);
    RegisterPropTemplate(CustomModel::TypeId, &props);
  }
};

// Gives each model a name of its own, starting with CustomModel1. It is a plain counter, so custom
// models are to be made on one thread.
int32_t g_customModelCounter = 0;

}  // namespace

CustomModel::CustomModel(const ObjectRef& handle)
    : Object(handle),
      model_(std::make_unique<Model>("CustomModel" + std::to_string(++g_customModelCounter))) {
  flags |= kModelCapabilities;
  // Held as long as the object lives and given back in the destructor.
  model_->AddRef();
  // The model gets a root at once, since methods such as CountTriangles use Root() without testing
  // it.
  model_->ResetRoot();
}

CustomModel::~CustomModel() { model_->Release(); }

// ---- Placement --------------------------------------------------------------------------

void CustomModel::Place(const Point3& pos, float elevation) {
  // Stands the model upright at `pos` with turn and mirror flags reset; Scale stays as it is. The
  // new values reach the root transform only when Update runs.
  Pos = pos;
  Elevation = elevation;
  Angles = {};
  ScaleEvenly = true;
  Mirror = 0;
  ModelPart* root = model_->Root();
  const Matrix placed = root->local;
  // The bounds are wanted in the model's own coordinates, so the placement is taken off while
  // measuring and put back afterwards.
  root->SetLocalTransform(Matrix::Identity);
  const Box3 bounds = model_->GetBounds();
  root->SetLocalTransform(placed);
  // The pivot lies at half the unscaled height above the origin: a model 80 high turns about (0,
  // 40, 0).
  RotOrigin = {0.0f, bounds.IsEmpty() ? 0.0f : (bounds.maxY - bounds.minY) * 0.5f, 0.0f};
  MarkDirty(kDirtyFull);
}

// Takes over meshes in world coordinates, stores them about their bottom centre and returns where
// that point was in the world, for the caller to pass to Place. Without any geometry it returns
// the zero point, and the former meshes are gone even then.
Point3 CustomModel::TakeWorldMeshes(std::vector<std::unique_ptr<Mesh>> meshes) {
  // The editable mesh and its lists describe the old geometry, so they go before the new root
  // comes in.
  editMesh_ = false;
  tris_.clear();
  points_.clear();
  auto root = std::make_unique<ModelPart>("", model_.get());
  root->AppendMeshes(std::move(meshes));
  model_->SetRootPart(std::move(root));
  // Comes before GetBounds, so that the bounds are those of the new meshes.
  model_->MarkDirty();
  const Box3 bounds = model_->GetBounds();
  if (bounds.IsEmpty()) return {};
  // Bounds of 10 to 30 in x, 5 to 25 in y and 0 to 8 in z give (20, 5, 4); after the shift the
  // lowest point lies at y 0.
  const Point3 base{(bounds.minX + bounds.maxX) * 0.5f, bounds.minY,
                    (bounds.minZ + bounds.maxZ) * 0.5f};
  // Bake the shift into the meshes, so that they are stored about the bottom centre.
  Matrix shift;
  shift.Translate(-base);
  model_->Root()->SetLocalTransform(shift);
  model_->MakeUnique(false);
  // The shift is in the points now, so leaving it on the root as well would apply it twice.
  model_->Root()->SetLocalTransform(Matrix::Identity);
  model_->MarkDirty();
  return base;
}

// Composes the root matrix step by step: scale, turn about the pivot by Z, then X, then Y, and
// last the move to the place in the world. The order matters, as each step acts on the result of
// those before it. Every change to Pos, Elevation, Scale or Angles needs this call before drawing
// or picking sees it.
void CustomModel::UpdateTransform() {
  // Looked up afresh on each call, because a move in x or z can bring another surface under the
  // model.
  const float ground = FindSurfaceBelow(*this, Pos.x, Pos.z);
  const Point3 s{Scale.x / 100.0f, Scale.y / 100.0f, Scale.z / 100.0f};
  // RotOrigin is stored unscaled, so it has to grow with the model: a pivot at height 40 under a
  // scale of 150 percent lies at 60.
  const Point3 pivot{RotOrigin.x * s.x, RotOrigin.y * s.y, RotOrigin.z * s.z};
  Matrix m;
  if (s.x != 1.0f || s.y != 1.0f || s.z != 1.0f) m.Scale(s);
  m.Translate(-pivot);
  m.RotateZ(DegreesToRadians(Angles.z));
  // X and Y turn against the sign of their angle, Z with it. Saved angles rely on this, so a
  // changed sign would turn existing models the other way.
  m.RotateX(-DegreesToRadians(Angles.x));
  m.RotateY(-DegreesToRadians(Angles.y));
  m.Translate(pivot);
  // During a live change the stored surface height stays.
  if (!IsInChange()) Pos.y = ground;
  // Uses the surface just found, even during a live change when Pos.y keeps its old value: ground
  // 12 and Elevation 18 put the origin at 30.
  const float height = ground + Elevation;
  if (Pos.x != 0.0f || height != 0.0f || Pos.z != 0.0f) m.TranslateXYZ(Pos.x, height, Pos.z);
  model_->Root()->SetLocalTransform(m);
  // Has to stand before GetBounds, so that the box reflects the matrix set above.
  model_->MarkDirty();
  const Box3& bounds = model_->GetBounds();
  // The elevation at which the lowest point would touch the surface. With the origin at 30 and a
  // turned model reaching down to 25 this gives 5; an unturned one that starts at its origin gives
  // 0. TranslateFrom snaps to it.
  restElevation = bounds.IsEmpty() ? Elevation : height - bounds.minY;
  // Kept as the way back from world to model coordinates.
  invTransform_ = m;
  invTransform_.Invert();
  MarkDirty(kDirtyFull);
}

int32_t CustomModel::CountTriangles() const { return model_->Root()->CountTriangles(); }

// ---- Persistence ------------------------------------------------------------------------

void CustomModel::Save(PersistStream& stream) {
  Object::Save(stream);
  stream.WriteEntry("Pos", FormatPointKey(Pos));
  stream.WriteEntry("RotOrigin", FormatPointKey(RotOrigin));
  stream.WriteEntry("Scale", FormatPointKey(Scale));
  stream.WriteEntry("Angles", FormatPointKey(Angles));
  stream.WriteFloat("Elevation", Elevation);
  stream.WriteInt("ScaleEvenly", ScaleEvenly ? 1 : 0);
  stream.WriteUInt("Mirror", Mirror);
  // The model goes in as the bytes of its own file, written in memory.
  DynMemStream bytes;
  // When the model cannot be written no blob follows, though the keys above are in the stream
  // already.
  if (!model_->WriteStream(bytes, &stream)) {
    LogMessage("Error writing %s", model_->name().c_str());
    return;
  }
  stream.WriteBlob(bytes.bytes().data(), static_cast<uint32_t>(bytes.bytes().size()));
}

void CustomModel::Load(PersistStream& stream) {
  Object::Load(stream);
  Pos = ReadPointKey(stream, "Pos");
  RotOrigin = ReadPointKey(stream, "RotOrigin");
  // Without the key the scale stays as it is. A file's scale keeps the rows' limits: a zero
  // or a huge factor would collapse the model or blow it past the design.
  std::string scale;
  if (stream.ReadString("Scale", scale)) {
    const Point3 read = ParsePointText(scale);
    Scale = {ClampScalePercent(read.x), ClampScalePercent(read.y), ClampScalePercent(read.z)};
  }
  Angles = ReadPointKey(stream, "Angles");
  // Set before the read, so that an elevation from earlier does not survive a stream without the
  // key.
  Elevation = 0.0f;
  stream.ReadFloat("Elevation", Elevation);
  int32_t evenly = ScaleEvenly ? 1 : 0;
  // Without the key the flag keeps its present value; a number of 0 or less switches it off.
  if (stream.ReadInt("ScaleEvenly", evenly)) ScaleEvenly = evenly > 0;
  int32_t mirror = 0;
  stream.ReadInt("Mirror", mirror);
  // The flags are only stored here, not applied: the saved points carry the mirror already, and
  // mirroring again would undo it.
  Mirror = static_cast<uint32_t>(mirror);

  // The editable mesh is made again from the model read here when it is next needed.
  editMesh_ = false;
  tris_.clear();
  points_.clear();
  std::vector<uint8_t> bytes;
  if (stream.ReadBlob(bytes) == 0) {
    LogMessage("Error reading custom model from stream");
    UseDefaultModel();
  } else {
    MemStream memory;
    memory.Attach(static_cast<const void*>(bytes.data()), bytes.size(), TextMode::kAnsi);
    // The old root goes first, so that the test of Root() below answers for what was read and not
    // for the former model.
    model_->SetRootPart(nullptr);
    std::vector<Mesh*> meshes;
    if (model_->ReadStream(memory, &stream) && model_->Root()) {
      // Hidden parts count too, so a model whose meshes are all hidden is not taken for an empty
      // one.
      model_->Root()->CollectMeshes(meshes, true, PartFilter::kAll);
    }
    if (meshes.empty()) UseDefaultModel();
  }
  // The root transform is not composed here; that is left to Update.
  MarkDirty(kDirtyFull);
}

// The fallback when a stream holds no usable model. The cached model's content is copied into this
// object's own model, and if there is no cached one either, an empty root still lets the other
// methods use Root().
void CustomModel::UseDefaultModel() {
  if (Model* source = GetCachedModel(kDefaultModelPath)) {
    model_->CopyFrom(*source);
  } else {
    model_->ResetRoot();
  }
  model_->MarkDirty();
}

// ---- Properties -------------------------------------------------------------------------

void CustomModel::GetProps(std::vector<Prop>& props) {
  // Built first, because the triangle rows and the selection counts further down depend on it.
  BuildEditMesh();
  // The title is added to an empty list only, which keeps it in front and stops it from being
  // repeated.
  if (props.empty()) {
    props.emplace_back(kTitleRow, FormatResString(kModelEditTitleText, kLabelText), Prop::kTitle);
  }
  PutProp(props, Prop(kObjectGroupRow, GetResString(kModelObjectGroupText), Prop::kGroup, "1",
                      "CustomModel"));
  PutProp(props, Prop::MakeFloat(kElevationRow, kModelLengthUnit, Elevation, 0, -kMaxElevation,
                                 kMaxElevation, GetResString(kModelElevationText), 0.0f, 600.0f));
  const float scales[3] = {Scale.x, Scale.y, Scale.z};
  for (int i = 0; i < 3; ++i) {
    PutProp(props,
            Prop::MakeFloat(kScaleXRow + i, kModelNumberUnit, scales[i], 2, kMinScale, kMaxScale,
                            GetResString(kModelScaleXText + static_cast<uint32_t>(i)), kMinScale,
                            kMaxScale));
  }
  const float angles[3] = {Angles.x, Angles.y, Angles.z};
  for (int i = 0; i < 3; ++i) {
    PutProp(props, Prop::MakeFloat(kRotateXRow + i, kModelAngleUnit, angles[i], 2, -359.0f, 359.0f,
                                   GetResString(kModelRotateXText + static_cast<uint32_t>(i)),
                                   -359.0f, 359.0f));
  }
  PutProp(props, Prop(kMirrorRow, std::to_string(Mirror), Prop::kTriCheck,
                      GetResString(kModelMirrorText)));
  PutProp(props, Prop::MakeCheck(kScaleEvenlyRow, ScaleEvenly ? 1 : 0,
                                 GetResString(kModelScaleEvenlyText)));
  GetTriangleProps(props);
  PutProp(props,
          Prop(kInfoGroupRow, GetResString(kModelInfoText), Prop::kGroup, "1", "CustomModel"));
  const Box3 box = model_->GetBounds();
  // Measured on the placed model, so scaling or turning it changes the figures; empty bounds show
  // as zero sizes.
  const Point3 size = box.IsEmpty()
                          ? Point3{}
                          : Point3{box.maxX - box.minX, box.maxY - box.minY, box.maxZ - box.minZ};
  PutProp(props, Prop(kWidthInfoRow, FormatUnitValue(kModelLengthUnit, size.x, 1), Prop::kStatic,
                      GetResString(kModelWidthText)));
  PutProp(props, Prop(kHeightInfoRow, FormatUnitValue(kModelLengthUnit, size.y, 1), Prop::kStatic,
                      GetResString(kModelHeightText)));
  PutProp(props, Prop(kDepthInfoRow, FormatUnitValue(kModelLengthUnit, size.z, 1), Prop::kStatic,
                      GetResString(kModelDepthText)));
  PutProp(props, Prop(kTrianglesInfoRow, std::to_string(CountTriangles()), Prop::kStatic,
                      GetResString(kModelTrianglesText)));
  // The count is shown in its own edit mode and left blank otherwise, so 0 means that nothing is
  // selected.
  PutProp(props, Prop(kSelectedTrisInfoRow,
                      editMode == kEditTriangles ? std::to_string(SelectedTriangles().size()) : "",
                      Prop::kStatic, GetResString(kModelSelectedTrisText)));
  PutProp(props, Prop(kSelectedPointsInfoRow,
                      editMode == kEditPoints ? std::to_string(SelectedPoints().size()) : "",
                      Prop::kStatic, GetResString(kModelSelectedPointsText)));
}

void CustomModel::SetProp(int32_t id, const std::string& value, PropExtra* extra) {
  if (id == kPointHeightRow) {
    SetPointHeight(value, extra);
    return;
  }
  // Rows handled here or above return early and do not reach the UpdateTransform at the end.
  if (SetTriangleProp(id, value, extra)) return;
  if (id == kMirrorRow) {
    // The mirror lives in the points: undo the old one, then apply the new one.
    MirrorMesh(Mirror & 1, Mirror & 2, Mirror & 4);
    // Only the bits 1, 2 and 4 are kept, one for each switch of MirrorMesh. Going from 1 to 3
    // first mirrors by the first switch, then by the first and second, which leaves the second as
    // the net change.
    Mirror = static_cast<uint32_t>(ParseCDouble(value)) & 7u;
    MirrorMesh(Mirror & 1, Mirror & 2, Mirror & 4);
    return;
  }
  const float number = static_cast<float>(ParseCDouble(value));
  switch (id) {
    case kElevationRow:
      // A value that is not finite becomes 0, because std::clamp would let a NaN through into the
      // matrix.
      Elevation = std::isfinite(number) ? std::clamp(number, -kMaxElevation, kMaxElevation) : 0.0f;
      break;
    case kScaleXRow:
    case kScaleYRow:
    case kScaleZRow:
      // Saved undo values win over the typed number. With ScaleEvenly on, an edit turns {100, 150,
      // 200} into three equal scales, and one number could not bring the old three back.
      if (!RestoreScaleUndo(extra, Scale)) {
        const float scale = ClampScalePercent(number);
        if (ScaleEvenly) {
          Scale = {scale, scale, scale};
        } else {
          (id == kScaleXRow ? Scale.x : id == kScaleYRow ? Scale.y : Scale.z) = scale;
        }
      }
      break;
    case kRotateXRow:
      Angles.x = number;
      break;
    case kRotateYRow:
      Angles.y = number;
      break;
    case kRotateZRow:
      Angles.z = number;
      break;
    case kScaleEvenlyRow:
      ScaleEvenly = number > 0.0f;
      // Switching the lock on spreads X over the others: {120, 80, 100} becomes {120, 120, 120}.
      // With undo data the saved three return instead.
      if (!RestoreScaleUndo(extra, Scale) && ScaleEvenly) Scale.y = Scale.z = Scale.x;
      break;
    default:
      // An unknown row changes nothing, so the transform is not composed again.
      return;
  }
  UpdateTransform();
}

void CustomModel::GetProp(int32_t id, std::string& value, PropExtra* extra) {
  if (id == kPointHeightRow) {
    GetPointHeight(value, extra);
    return;
  }
  if (GetTriangleProp(id, value, extra)) return;
  switch (id) {
    case kMirrorRow:
      value = std::to_string(Mirror);
      break;
    case kElevationRow:
      value = FormatFixed(Elevation, 6);
      break;
    case kScaleXRow:
    case kScaleYRow:
    case kScaleZRow:
      value = FormatFixed(id == kScaleXRow ? Scale.x : id == kScaleYRow ? Scale.y : Scale.z, 6);
      SaveScaleUndo(extra, Scale);
      break;
    case kRotateXRow:
      value = FormatFixed(Angles.x, 6);
      break;
    case kRotateYRow:
      value = FormatFixed(Angles.y, 6);
      break;
    case kRotateZRow:
      value = FormatFixed(Angles.z, 6);
      break;
    case kScaleEvenlyRow:
      value = ScaleEvenly ? "1" : "0";
      // The flag's undo needs the scales as well, since switching it on overwrites Y and Z.
      SaveScaleUndo(extra, Scale);
      break;
    default:
      break;
  }
}

PropDlg* CustomModel::CreatePropDlg(const std::vector<Object*>& selection) {
  return new CustomModelPropDlg(selection);
}

// ---- Update and drawing -----------------------------------------------------------------

void CustomModel::Update() {
  // During a live change the drag methods call UpdateTransform themselves, so the rebuild waits
  // until the change is over.
  if (IsInChange()) return;
  // Without an editable mesh the model's own meshes are current, and only the placement has to be
  // composed.
  if (!editMesh_) {
    UpdateTransform();
    return;
  }
  // The meshes come first, because UpdateTransform takes its bounds from them; planes and chains
  // follow once the transform is set.
  BuildMeshes();
  UpdateTransform();
  UpdatePlanesAndChains();
}

void CustomModel::Draw() {
  model_->Draw(this);
  if (ShowsEditMarkers()) DrawEditOverlay();
}

// This pass and the grass and plan-shadow passes below draw the plain model, without the edit
// markers that Draw adds.
void CustomModel::QueueSnowBlocker() { model_->Draw(this); }

void CustomModel::QueueGrassBlocker() { model_->Draw(this); }

void CustomModel::QueuePlanShadows(PlanShadows& /*shadows*/) { model_->Draw(this); }

void CustomModel::DrawSorted() { model_->DrawSorted(this); }

void CustomModel::DrawSelectionGlow() { model_->QueueSelectionGlow(this); }

Box2 CustomModel::GetPlanBounds(RenderPass& pass) { return model_->GetPlanBounds(pass); }

// Adds exactly one model, as BooleanSolids demands of each operand. The pointer is lent; this
// object goes on owning the model.
void CustomModel::CollectModels(std::vector<Model*>& models) { models.push_back(model_.get()); }

void CustomModel::GetMeshes(std::vector<Mesh*>& meshes, int32_t /*a*/, int32_t /*b*/) {
  model_->Root()->CollectMeshes(meshes, true, PartFilter::kVisible);
}

void CustomModel::GetDisplayName(std::string& name, int32_t& textId, int32_t /*argument*/) {
  name.clear();
  textId = kLabelText;
}

// ---- Bounds and transforms --------------------------------------------------------------

Box3 CustomModel::GetBox3() { return model_->GetBounds(); }

Matrix CustomModel::GetXform() { return model_->Root()->local; }

void CustomModel::GetModelMatrix(Matrix& out) { GetModelRootMatrix(*model_, out); }

void CustomModel::SetModelMatrix(const Matrix& start, const Matrix& move) {
  SetModelRootMatrix(*model_, start, move);
}

// Only the turn about Y, in radians, while Angles is kept in degrees.
float CustomModel::GetAngle() { return DegreesToRadians(Angles.y); }

void CustomModel::TranslateFrom(const Matrix& /*start*/, const Point3& startPosition,
                                const Point3& delta, bool vertical, bool snap) {
  if (vertical) {
    // For a vertical move startPosition.y is the elevation at the start of the drag, not a world
    // height.
    Elevation = std::clamp(startPosition.y + delta.y, -kMaxElevation, kMaxElevation);
    // Near enough to the surface the model drops onto it. restElevation stems from the last
    // UpdateTransform, so it belongs to the turn and scale the model has now.
    if (snap && std::fabs(Elevation - restElevation) < RestSnapReach(GetBox3()))
      Elevation = restElevation;
  } else {
    Pos.x = startPosition.x + delta.x;
    Pos.z = startPosition.z + delta.z;
  }
  UpdateTransform();
}

void CustomModel::RotateAbout(const Matrix& /*start*/, const Point3& center,
                              const Point3& startPoint, float baseAngle, float deltaAngle) {
  const Point3 p = TurnedAboutY(center, startPoint, deltaAngle);
  // Only x and z are taken over; UpdateTransform finds the height from the surface at the new
  // spot.
  Pos.x = p.x;
  Pos.z = p.z;
  // The incoming angles are radians and the stored one is degrees: a base of 0 and a delta of a
  // quarter turn give -90.
  Angles.y = static_cast<float>(WrapAnglePi(baseAngle - deltaAngle) * kModelDegrees);
  UpdateTransform();
}

void CustomModel::ScaleAbout(const Matrix& /*start*/, const Point3& center,
                             const Point3& startPoint, const Point3& startScale,
                             const Point3& delta) {
  // Deltas count from the start of the drag, so 0.25 on a starting scale of 100 gives 125 however
  // often this is called.
  const Point3 f{1.0f + delta.x, 1.0f + delta.y, 1.0f + delta.z};
  const Point3 p = ScaledAbout(center, startPoint, f);
  Pos.x = p.x;
  Pos.z = p.z;
  Scale = {startScale.x * f.x, startScale.y * f.y, startScale.z * f.z};
  if (ScaleEvenly) {
    // Under the lock the largest axis sets all three: from 100 each, factors of 1.5, 1 and 1 give
    // 150 throughout.
    const float largest = std::max({Scale.x, Scale.y, Scale.z});
    Scale = {largest, largest, largest};
  }
  // Clamped after evening out, so locked axes meet the same limit and stay equal.
  Scale = {ClampScalePercent(Scale.x), ClampScalePercent(Scale.y), ClampScalePercent(Scale.z)};
  UpdateTransform();
}

void CustomModel::Pick(PickRecord& pick) { model_->Pick(pick, this); }

ControlCreator& GetCreatorCustomModel() {
  static CreatorCustomModel creator;
  return creator;
}

}  // namespace caldrix
