#include "buildings/downspout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "buildings/building.h"
#include "buildings/downspoutpage.h"
#include "foundation/math/angles.h"
#include "foundation/math/matrix.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "foundation/text/unitformat.h"
#include "materials/material.h"
#include "mesh/meshbuilder.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "objects/controlcreator.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"
#include "persist/persiststream.h"
#include "scene/materialslist.h"

namespace caldrix {

namespace {

constexpr uint32_t kAddTitleText = 6438;
constexpr uint32_t kEditTitleText = 6445;
constexpr uint32_t kOptionsText = 6229;
constexpr uint32_t kAngleText = 6244;
constexpr uint32_t kAngleItemsText = 10702;
constexpr uint32_t kBottomText = 10696;
constexpr uint32_t kBottomItemsText = 10697;
constexpr uint32_t kDropText = 10699;
constexpr uint32_t kOffsetText = 7235;
constexpr uint32_t kHeightText = 6303;
constexpr uint32_t kAutoHeightText = 6249;
constexpr uint32_t kAdjacentText = 10747;
constexpr uint32_t kInfoText = 1928;
constexpr uint32_t kTotalLengthText = 7111;
constexpr int32_t kListGroupText = 6064;
constexpr int32_t kListItemText = 10698;
constexpr int32_t kListUnitLength = 1;
constexpr float kWallReach = 9999999.0f;
// The gutter's half depth: its outlet's centre lies this far inside the roof's edge.
constexpr float kGutterHalfDepth = 2.5f;
// A veneer this thin or thinner is no step for the pipe.
constexpr float kThinVeneer = 0.25f;

class CreatorDownspout : public ControlCreator {
 public:
  Control* Create(const ObjectRef& handle) override { return new Downspout(handle); }
  int32_t GetTypeId() const override { return Downspout::TypeId; }
  const char* GetTypeName() const override { return "Downspout"; }
  void BuildPropTemplate() override { Downspout::BuildPropTemplate(); }
};

float ParseNumber(const std::string& text) {
  const double value = ParseCDouble(text);
  return std::isfinite(value) ? static_cast<float>(value) : 0.0f;
}

int32_t ParseIndex(const std::string& text, int32_t last) {
  return std::clamp(static_cast<int32_t>(std::lround(ParseNumber(text))), 0, last);
}

Prop LengthRow(int32_t id, float value, float maximum, uint32_t text, float sliderMin, float sliderMax,
               float minimum = 0.0f) {
  return Prop::MakeFloat(id, kUnitLength, value, 2, minimum, maximum, GetResString(text), sliderMin,
                         sliderMax);
}

Prop ListRow(int32_t id, int32_t value, uint32_t caption, uint32_t items) {
  return Prop::MakeInt(id, value, Prop::kListBox, GetResString(caption) + "," + GetResString(items));
}

// The rows 12 to 19 with `d`'s values.
void AppendSettingRows(std::vector<Prop>& props, const Downspout& d) {
  PutProp(props, Prop(Downspout::kOptionsGroupRow, GetResString(kOptionsText), Prop::kGroup, "1", "Downspout"));
  PutProp(props, ListRow(Downspout::kElbowAngleRow, d.elbowAngle, kAngleText, kAngleItemsText));
  PutProp(props, ListRow(Downspout::kBottomElbowRow, d.bottomElbow, kBottomText, kBottomItemsText));
  PutProp(props, LengthRow(Downspout::kDropRow, d.drop, 240.0f, kDropText, 0.0f, 120.0f));
  PutProp(props, LengthRow(Downspout::kOffsetRow, d.offset, 60.0f, kOffsetText, 0.0f, 60.0f));
  PutProp(props, LengthRow(Downspout::kMaxHeightRow, d.maxHeight, 600.0f, kHeightText, 4.0f, 360.0f, 4.0f));
  PutProp(props, Prop::MakeCheck(Downspout::kAutoHeightRow, d.autoHeight ? 1 : 0, GetResString(kAutoHeightText)));
  PutProp(props, Prop::MakeCheck(Downspout::kAdjacentRow, d.adjacent ? 1 : 0, GetResString(kAdjacentText)));
}

// A square pipe of `size` from `a` to `b` (child-frame points), placed by `frame`.
float AddPipe(MeshBuilder& builder, const Point3& a, const Point3& b, float size, const Matrix& frame) {
  const Point3 along{b.x - a.x, b.y - a.y, b.z - a.z};
  const float length = std::sqrt(along.x * along.x + along.y * along.y + along.z * along.z);
  if (length < 1e-4f) return 0.0f;
  const Point3 y{along.x / length, along.y / length, along.z / length};
  // A side axis across the pipe: along the wall unless the pipe itself runs along it.
  Point3 x = std::fabs(y.x) > 0.9f ? Point3{0.0f, 0.0f, 1.0f} : Point3{1.0f, 0.0f, 0.0f};
  const float dot = x.x * y.x + x.y * y.y + x.z * y.z;
  x = {x.x - y.x * dot, x.y - y.y * dot, x.z - y.z * dot};
  const float xl = std::sqrt(x.x * x.x + x.y * x.y + x.z * x.z);
  x = {x.x / xl, x.y / xl, x.z / xl};
  const Point3 z{x.y * y.z - x.z * y.y, x.z * y.x - x.x * y.z, x.x * y.y - x.y * y.x};
  Matrix local = Matrix::Identity;
  local.m[0][0] = x.x, local.m[0][1] = x.y, local.m[0][2] = x.z;
  local.m[1][0] = y.x, local.m[1][1] = y.y, local.m[1][2] = y.z;
  local.m[2][0] = z.x, local.m[2][1] = z.y, local.m[2][2] = z.z;
  local.m[3][0] = a.x, local.m[3][1] = a.y, local.m[3][2] = a.z;
  local.Multiply(frame);
  const float h = size * 0.5f;
  builder.AddBox({-h, 0.0f, -h, h, length, h}, local, 1.0f / 36.0f, true, 0.0f, false);
  return length;
}

}  // namespace

Downspout::Downspout(const ObjectRef& handle)
    : BuildingChild(handle), model_(std::make_unique<Model>("downspout")) {
  // No plan shadow.
  flags &= ~0x40000u;
  model_->AddRef();
  model_->SetRootPart(std::make_unique<ModelPart>("", model_.get()));
}

Downspout::~Downspout() = default;

float Downspout::BendDegrees(int32_t angle) {
  static constexpr float kBends[4] = {30.0f, 45.0f, 75.0f, 90.0f};
  return kBends[std::clamp(angle, 0, 3)];
}

GutterOutlet Downspout::GetGutterOutlet(const Building& building, float gap) {
  GutterOutlet outlet;
  const float overhang = std::max(building.roofOverhang, 0.0f);
  outlet.along = std::clamp(gap, 0.0f, overhang);
  outlet.outward = std::max(overhang - kGutterHalfDepth, 0.0f);
  // The gutter hangs at the eaves: the wall top, the fascia, down the roof's fall over the
  // overhang (the house's own rule for its gutter line).
  const float pitch = std::max(building.roofPitch, 1.0f) * kPiF / 180.0f;
  const float lift = building.useLegacyRoofElev ? building.fasciaWidth
                                                : building.fasciaWidth / std::max(std::cos(pitch), 0.01f);
  outlet.height = std::max(building.wallHeight + lift - overhang * std::tan(pitch), 1.0f);
  return outlet;
}

void Downspout::ApplyValues(const std::vector<Prop>& values) {
  for (int32_t id = kElbowAngleRow; id <= kAdjacentRow; ++id) {
    const int at = FindPropIndex(values, id);
    if (at >= 0) SetProp(id, values[static_cast<size_t>(at)].value, nullptr);
  }
}

bool Downspout::PlaceNear(const Point3& point) {
  Building* building = attachment.GetBuilding();
  int32_t id = 0;
  float dist = 0.0f;
  if (!building || !building->FindNearestWallPoint(point, &id, &dist, nullptr)) return false;
  attachment.id = id;
  // Kept at the precision the file holds, so that a reopened design places it where it was.
  attachment.dist = ParseNumber(FormatFloatShort(dist));
  MarkDirty(kDirtyFull);
  return true;
}

// ---- Geometry ---------------------------------------------------------------------------

bool Downspout::Build(Building& building) {
  ModelPart* root = model_->Root();
  root->MutableMeshes().clear();
  totalLength = 0.0f;
  bounds = Box3{};
  Point3 at;
  float angle = 0.0f;
  if (!building.GetChildFrame(attachment.id, attachment.dist, &at, &angle)) {
    model_->MarkDirty();
    return false;
  }
  pos = at;
  Matrix frame = Matrix::Identity;
  frame.RotateY(angle);
  frame.TranslateXYZ(at.x, at.y, at.z);
  const GutterOutlet outlet = GetGutterOutlet(building, offset);
  const float half = kPipeSize * 0.5f;
  // The run's distance out of the wall: the gap, over the veneer on this wall.
  float veneer = 0.0f;
  Point3 a, b;
  if (building.addVeneer && building.veneerThickness > kThinVeneer && building.GetWallSegment(attachment.id, a, b)) {
    for (const auto& p : building.outline.curves[0]->points)
      if (p.id == attachment.id && p.data[Building::kVeneerSlot] > 0.0f)
        veneer = building.veneerThickness + (building.veneerCapType != 0 ? building.veneerCapOverhang : 0.0f);
  }
  const float runZ = std::min(std::max(outlet.along, veneer) + half, std::max(outlet.outward, half));
  const float top = outlet.height;
  const float lowest = autoHeight ? 0.0f : std::max(top - std::max(maxHeight, 4.0f), 0.0f);
  const float bottomLift = bottomElbow != 0 ? kPipeSize + 0.2f : 0.0f;
  // The straight drop, then the offset pair when the run is far enough from the outlet.
  const float bend = BendDegrees(elbowAngle) * kPiF / 180.0f;
  const float run = outlet.outward - runZ;
  const bool pair = run >= kPipeSize;
  const float dropLength = pair ? std::clamp(drop, 0.0f, autoHeight ? top : std::min(top, maxHeight)) : 0.0f;
  const float fall = pair ? run / std::max(std::tan(bend), 1e-3f) : 0.0f;
  MeshBuilder pipe(true);
  Point3 k{0.0f, top, outlet.outward};
  const Point3 below{0.0f, std::max(top - dropLength, lowest + bottomLift), outlet.outward};
  totalLength += AddPipe(pipe, k, below, kPipeSize, frame);
  k = below;
  if (pair) {
    const Point3 in{0.0f, std::max(k.y - fall, lowest + bottomLift), runZ};
    totalLength += AddPipe(pipe, k, in, kPipeSize, frame);
    k = in;
  }
  const Point3 end{0.0f, lowest + bottomLift, k.z};
  totalLength += AddPipe(pipe, k, end, kPipeSize, frame);
  if (bottomElbow != 0) {
    static constexpr float kTurns[4] = {0.0f, 0.0f, -1.0f, 1.0f};
    const float side = kTurns[std::clamp(bottomElbow, 0, 3)];
    const Point3 from{end.x, end.y - half, end.z};
    const Point3 out{from.x + side * kBottomReach, from.y, from.z + (side == 0.0f ? kBottomReach : 0.0f)};
    totalLength += AddPipe(pipe, from, out, kPipeSize, frame);
  }
  auto material = std::make_shared<Material>();
  building.GetGutterMaterial(*material);
  MeshList meshes;
  pipe.EmitMesh(meshes, material, true);
  root->AppendMeshes(std::move(meshes));
  model_->MarkDirty();
  bounds = model_->GetBounds();
  return true;
}

void Downspout::Update() {
  Building* building = attachment.GetBuilding();
  if (!building) {
    model_->Root()->MutableMeshes().clear();
    model_->MarkDirty();
    bounds = Box3{};
    bounds.AddPoint(pos);
    return;
  }
  building->AddChild(handle);
  gutterStyle = building->gutterStyle;
  if (!Build(*building) || bounds.IsEmpty()) {
    bounds = Box3{};
    bounds.AddPoint(pos);
  }
}

void Downspout::Draw() { model_->Draw(this); }

void Downspout::Pick(PickRecord& pick) { model_->Pick(pick, this); }

Box2 Downspout::GetPlanBounds(RenderPass& pass) { return model_->GetPlanBounds(pass); }

Matrix Downspout::GetXform() {
  Matrix m = Matrix::Identity;
  m.TranslateXYZ(pos.x, pos.y, pos.z);
  return m;
}

// A house whose outline changed hands its children their old place: the nearest wall point.
void Downspout::SetXform(const Matrix& m) {
  if (!PlaceNear({m.m[3][0], pos.y, m.m[3][2]})) MarkDirty(kDirtyFull);
}

void Downspout::CollectModels(std::vector<Model*>& models) { models.push_back(model_.get()); }

void Downspout::GetDisplayName(std::string& name, int32_t& textId, int32_t /*argument*/) {
  textId = static_cast<int32_t>(kNameText);
  name = GetResString(kNameText);
}

void Downspout::AddToMaterialList(MaterialList& list) {
  if (!attachment.GetBuilding()) return;
  list.AddMaterialListText(*this, kListGroupText, kListItemText, "", totalLength, kListUnitLength, 0.0f);
}

// ---- Properties -------------------------------------------------------------------------

void Downspout::BuildPropTemplate() {
  std::vector<Prop>& props = GetPropTemplate(TypeId);
  if (!props.empty()) return;
  props.push_back(Prop(kTitleRow, FormatResString(kAddTitleText, kNameText), Prop::kTitle));
  Downspout defaults{ObjectRef{-1, 0}};
  defaults.drop = 0.0f;
  AppendSettingRows(props, defaults);
  RegisterPropTemplate(TypeId, &props);
}

void Downspout::GetProps(std::vector<Prop>& props) {
  if (props.empty()) props.push_back(Prop(kTitleRow, FormatResString(kEditTitleText, kNameText), Prop::kTitle));
  AppendSettingRows(props, *this);
  PutProp(props, Prop(kInfoGroupRow, GetResString(kInfoText), Prop::kGroup, "0", GetTypeName()));
  PutProp(props, Prop(kTotalLengthRow, FormatUnitValue(kUnitLength, totalLength, 1), Prop::kStatic,
                      GetResString(kTotalLengthText)));
}

void Downspout::SetProp(int32_t id, const std::string& value, PropExtra* /*extra*/) {
  switch (id) {
    case kElbowAngleRow: elbowAngle = ParseIndex(value, 3); break;
    case kBottomElbowRow: bottomElbow = ParseIndex(value, 3); break;
    case kDropRow: drop = std::clamp(ParseNumber(value), 0.0f, 240.0f); break;
    case kOffsetRow: offset = std::clamp(ParseNumber(value), 0.0f, 60.0f); break;
    case kMaxHeightRow: maxHeight = std::clamp(ParseNumber(value), 4.0f, 600.0f); break;
    case kAutoHeightRow: autoHeight = ParseNumber(value) > 0.0f; break;
    case kAdjacentRow: adjacent = ParseNumber(value) > 0.0f; break;
    default: return;
  }
  MarkDirty(kDirtyFull);
}

void Downspout::GetProp(int32_t id, std::string& value, PropExtra* /*extra*/) {
  char text[64];
  switch (id) {
    case kElbowAngleRow: std::snprintf(text, sizeof text, "%d", elbowAngle); break;
    case kBottomElbowRow: std::snprintf(text, sizeof text, "%d", bottomElbow); break;
    case kAutoHeightRow: std::snprintf(text, sizeof text, "%d", autoHeight ? 1 : 0); break;
    case kAdjacentRow: std::snprintf(text, sizeof text, "%d", adjacent ? 1 : 0); break;
    case kDropRow: std::snprintf(text, sizeof text, "%f", static_cast<double>(drop)); break;
    case kOffsetRow: std::snprintf(text, sizeof text, "%f", static_cast<double>(offset)); break;
    case kMaxHeightRow: std::snprintf(text, sizeof text, "%f", static_cast<double>(maxHeight)); break;
    default: return;
  }
  value = text;
}

PropDlg* Downspout::CreatePropDlg(const std::vector<Object*>& selection) {
  return new DownspoutPropDlg(selection);
}

// ---- Keys -------------------------------------------------------------------------------

void Downspout::Save(PersistStream& stream) {
  Object::Save(stream);
  stream.WriteString("Pos", FormatFloatShort(pos.x) + "," + FormatFloatShort(pos.y) + "," + FormatFloatShort(pos.z));
  stream.WriteInt("ElbowAngle", elbowAngle);
  stream.WriteFloat("Drop", drop);
  stream.WriteFloat("Offset", offset);
  stream.WriteFloat("MaxHeight", maxHeight);
  stream.WriteInt("AutoHeight", autoHeight ? 1 : 0);
  stream.WriteInt("Adjacent", adjacent ? 1 : 0);
  stream.WriteInt("BottomElbow", bottomElbow);
  attachment.Save(stream);
}

// Every key is read where it stands, so that the second "Offset" is the attachment's.
void Downspout::Load(PersistStream& stream) {
  Object::Load(stream);
  std::string text;
  pos = {0.0f, 0.0f, 0.0f};
  if (stream.ReadString("Pos", text)) {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    if (std::sscanf(text.c_str(), "%f,%f,%f", &x, &y, &z) == 3 && std::isfinite(x) && std::isfinite(y) &&
        std::isfinite(z))
      pos = {x, y, z};
  }
  int32_t flag = 0;
  elbowAngle = 0, drop = 0.0f, offset = 0.0f, maxHeight = 0.0f, bottomElbow = 0;
  stream.ReadInt("ElbowAngle", elbowAngle);
  stream.ReadFloat("Drop", drop);
  stream.ReadFloat("Offset", offset);
  stream.ReadFloat("MaxHeight", maxHeight);
  autoHeight = stream.ReadInt("AutoHeight", flag) && flag != 0;
  flag = 0;
  adjacent = stream.ReadInt("Adjacent", flag) && flag != 0;
  stream.ReadInt("BottomElbow", bottomElbow);
  elbowAngle = std::clamp(elbowAngle, 0, 3);
  bottomElbow = std::clamp(bottomElbow, 0, 3);
  if (!std::isfinite(drop)) drop = 0.0f;
  if (!std::isfinite(offset)) offset = 0.0f;
  if (!std::isfinite(maxHeight)) maxHeight = 0.0f;
  attachment.Load(stream);
  MarkDirty(kDirtyFull);
}

void Downspout::RemapRefsAfterLoad(const LoadedHandleMap& handles) {
  BuildingChild::RemapRefsAfterLoad(handles);
  if (!attachment.GetBuilding()) AttachToNearestWall(pos, nullptr, kWallReach);
}

ControlCreator& GetCreatorDownspout() {
  static CreatorDownspout creator;
  return creator;
}

}  // namespace caldrix
