/*
 * Joins a wall object, which brings placement, size and the common rows, with a LightSource, which
 * brings the light's rows, keys and drawing. Light ids go to the light source, the model row is
 * handled here and the other rows fall through to the wall object. BuildLook fits a fixture
 * instance to the lamp's size, and that instance is shared with the light source, which must let
 * go of its parts before another one is taken. While no fixture is held, drawing, picking and plan
 * bounds fall back to the wall object.
 */
#include "buildings/buildinglight.h"

#include <algorithm>

#include "buildings/buildinglightpage.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "models/model.h"
#include "models/modelcache.h"
#include "models/modelpart.h"
#include "objects/controlcreator.h"
#include "objects/kindcreator.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"
#include "persist/datapaths.h"
#include "persist/persiststream.h"
#include "scene/materialslist.h"

namespace caldrix {

namespace {

constexpr uint32_t kLightAddTitleText = 6438;
constexpr uint32_t kLightEditTitleText = 6445;
constexpr uint32_t kLightLibraryTitleText = 5304;
constexpr int32_t kLightListGroupText = 6064;
constexpr int32_t kLightListItemText = 6074;
// Files of this version and later carry the full light layout.
constexpr int32_t kFullLightLayout = 15;
constexpr int32_t kOldLightLayout = 14;
// The covering, tint and facade rows a lamp has no use for.
constexpr int32_t kFirstWindowRow = 20;
constexpr int32_t kLastWindowRow = 35;
constexpr const char* kLightHeading = "BuildingLight";

}  // namespace

BuildingLight::BuildingLight(const ObjectRef& handle) : WallObject(handle, 4.0f, 48.0f) {
  scaleEvenly = true;
  modelPath = kDefaultModel;
  symbolPath = kDefaultSymbol;
  elevation = kDefaultElevation;
  // Inside the constructor these virtual calls resolve to this class's own defaults, 8 by 14;
  // overrides in a subclass would not be reached.
  width = DefaultWidth();
  height = DefaultHeight();
}

std::string BuildingLight::ChooseSymbol(const std::string& current) {
  return current.empty() ? std::string(kDefaultSymbol) : current;
}

// ---- Properties -------------------------------------------------------------------------

void BuildingLight::BuildPropTemplate() {
  std::vector<Prop>& props = GetPropTemplate(TypeId);
  // The template is filled once; later calls return here, so Load and Update can call this freely.
  if (!props.empty()) return;
  props.push_back(Prop(kTitleRow, FormatResString(kLightAddTitleText, kNameText), Prop::kTitle));
  AppendObjectTemplate(props);
  // The default sizes are virtual instance methods, so a temporary lamp is made just to ask for
  // them.
  BuildingLight defaults{ObjectRef{-1, 0}};
  AppendTemplateRows(props, defaults.DefaultWidth(), defaults.DefaultHeight(), kDefaultElevation);
  PutModelRow(props, kDefaultModel, kLibraryFolder, kLightLibraryTitleText, TypeId);
  LightSource::AddPropTemplate(props, kLightHeading, TypeId);
  RegisterPropTemplate(TypeId, &props);
}

void BuildingLight::GetProps(std::vector<Prop>& props) {
  // A list that already has rows keeps the title it came with.
  if (props.empty())
    props.push_back(Prop(kTitleRow, FormatResString(kLightEditTitleText, kNameText), Prop::kTitle));
  WallObject::GetProps(props);
  // Ids 20 to 35 go, both ends included, while title row 36 stays. This runs before the model and
  // light rows are put in, so it cannot remove those.
  std::erase_if(props, [](const Prop& p) { return p.id >= kFirstWindowRow && p.id <= kLastWindowRow; });
  PutModelRow(props, modelPath, kLibraryFolder, kLightLibraryTitleText, TypeId);
  light.GetProps(props, kLightHeading, TypeId);
  // "Scale evenly" stands with the light rows, before the shadows.
  const int even = FindPropIndex(props, kScaleEvenlyRow);
  if (even >= 0) {
    // The row is copied before the erase destroys it, and the shadows row is searched for only
    // afterwards because its index may have moved. With this row at 5 and shadows at 12, the
    // shadows are found at 11 and the row is inserted there, just before them. Without a shadows
    // row it goes to the end.
    const Prop row = props[static_cast<size_t>(even)];
    props.erase(props.begin() + even);
    const int shadows = FindPropIndex(props, LightSource::kCastShadowsId);
    props.insert(shadows < 0 ? props.end() : props.begin() + shadows, row);
  }
}

void BuildingLight::SetProp(int32_t id, const std::string& value, PropExtra* extra) {
  if (id >= LightSource::kBrightnessId && id <= LightSource::kEffectOffsetId) {
    // The full rebuild is asked for only when the light source reports that it took the value.
    if (light.SetProp(id, value, extra)) MarkDirty(kDirtyFull);
    return;
  }
  if (id == kModelRow) {
    // An empty value brings back the default fixture. The model itself is not loaded here:
    // BuildLook sees that modelPath differs from fixturePath_ and takes the new one.
    modelPath = value.empty() ? std::string(kDefaultModel) : MakeRelativeDataPath(value);
    symbolPath = ChooseSymbol(symbolPath);
    light.ApplyModelExtra(extra, modelPath);
    ApplyMaterialsExtra(extra);
    MarkDirty(kDirtyFull);
    return;
  }
  WallObject::SetProp(id, value, extra);
}

void BuildingLight::GetProp(int32_t id, std::string& value, PropExtra* extra) {
  if (id >= LightSource::kBrightnessId && id <= LightSource::kEffectOffsetId) {
    light.GetProp(id, value, extra);
    return;
  }
  if (id == kModelRow) {
    // The counterpart of the model branch in SetProp: what is stored in extra here is what that
    // branch applies. StoreModelExtra takes a reference, so a null extra must not get that far.
    if (extra) light.StoreModelExtra(*extra);
    StoreMaterialsExtra(extra);
    value = modelPath;
    return;
  }
  WallObject::GetProp(id, value, extra);
}

PropDlg* BuildingLight::CreatePropDlg(const std::vector<Object*>& selection) {
  return new BuildingLightPropDlg(selection);
}

// ---- Keys -------------------------------------------------------------------------------

void BuildingLight::Save(PersistStream& stream) {
  // Load reads in this same order: version, light, wall object.
  stream.WriteInt("Version", kVersion);
  light.Save(stream);
  WallObject::Save(stream);
}

void BuildingLight::Load(PersistStream& stream) {
  int32_t version = 0;
  stream.ReadInt("Version", version);
  BuildPropTemplate();
  // The light is tied to this lamp and given the template before its keys are read, so that values
  // from the stream come last.
  light.Setup(this, GetPropTemplate(TypeId));
  // Version 101 is above 100 and selects layout 15; 100 and below select layout 14.
  light.Load(stream, version > 100 ? kFullLightLayout : kOldLightLayout);
  WallObject::Load(stream);
  // Both paths are inherited members, so the symbol fallback and the shadow lookup wait until the
  // wall object has loaded.
  symbolPath = ChooseSymbol(symbolPath);
  light.ReadFixtureShadows(modelPath);
}

// ---- Look -------------------------------------------------------------------------------

void BuildingLight::TakeFixture() {
  // The light source forgets its parts of the old model before that model is replaced, so it is
  // not left holding parts of a released one.
  light.ForgetModelParts();
  // The path is noted even if no instance comes back; BuildLook still tries again on its next
  // call, because it tests fixture_ too.
  fixturePath_ = modelPath;
  fixture_.Set(GetModelInstance(MakeRelativeDataPath(modelPath)));
}

void BuildingLight::Update() {
  // A light made by a tool or read from a file has its light settings; one made bare (a
  // paste of an old block) takes the template's.
  if (!light.owner) {
    BuildPropTemplate();
    light.Setup(this, GetPropTemplate(TypeId));
  }
  WallObject::Update();
  // The light source gets the fixture as it stands after the wall object's update, or null when
  // none is held.
  light.Update(fixture_ ? fixture_.get() : nullptr);
}

void BuildingLight::BuildLook(const Matrix& frame, uint32_t trimColor) {
  if (!fixture_ || fixturePath_ != modelPath) TakeFixture();
  ModelPart* root = fixture_ ? fixture_->Root() : nullptr;
  if (!root) {
    WallObject::BuildLook(frame, trimColor);
    return;
  }
  // The fixture's own size at its identity placement.
  root->SetLocalTransform(Matrix::Identity);
  // Marked dirty so that the bounds are measured under the identity transform and not taken from
  // the previous placement.
  fixture_->MarkDirty();
  const Box3 native = fixture_->GetBounds();
  // The floor of 0.01 keeps the divisions below from dividing by zero for a flat or empty model.
  const float nw = std::max(native.maxX - native.minX, 0.01f);
  const float nh = std::max(native.maxY - native.minY, 0.01f);
  // Width and height are scaled separately and scaleEvenly decides only the depth. At 8 by 14, a
  // fixture 4 wide and 10 high gets sx = 2 and sy = 1.4; its depth scale is 2 when even, otherwise
  // the smaller 1.4.
  const float sx = std::clamp(width, minSize, maxSize) / nw;
  const float sy = std::clamp(height, minSize, maxSize) / nh;
  const float sz = scaleEvenly ? sx : std::min(sx, sy);
  Matrix local = Matrix::Identity;
  // The fixture's back stands on the wall, its bottom at the elevation, centred on the point.
  local.TranslateXYZ(-(native.minX + native.maxX) * 0.5f, -native.minY, -native.minZ);
  // The shift above is in the fixture's native units, so it has to precede the scale; the wall
  // frame comes last.
  local.ScaleXYZ(sx, sy, sz);
  local.Multiply(frame);
  root->SetLocalTransform(local);
  fixture_->MarkDirty();
  bounds = fixture_->GetBounds();
  // Empty bounds are replaced by the frame's origin, so the lamp still has a position.
  if (bounds.IsEmpty()) bounds.AddPoint({frame.m[3][0], frame.m[3][1], frame.m[3][2]});
}

void BuildingLight::Draw() {
  if (!fixture_) {
    WallObject::Draw();
    return;
  }
  // The glass takes its colour before the model is queued.
  light.Draw(light.IsLitInCurrentPass());
  fixture_->Draw(this);
}

void BuildingLight::DrawSorted() {
  // With no fixture nothing is drawn here; Draw has already covered that case through the wall
  // object.
  if (fixture_ && light.DrawsFixtureInCurrentPass()) fixture_->DrawSorted(this);
}

void BuildingLight::Pick(PickRecord& pick) {
  if (fixture_) {
    fixture_->Pick(pick, this);
  } else {
    WallObject::Pick(pick);
  }
}

Box2 BuildingLight::GetPlanBounds(RenderPass& pass) {
  return fixture_ ? fixture_->GetPlanBounds(pass) : WallObject::GetPlanBounds(pass);
}

// The light source's box takes precedence and the lamp's own bounds serve only while that box is
// empty.
Box3 BuildingLight::GetRenderBox() { return light.bounds.IsEmpty() ? bounds : light.bounds; }

void BuildingLight::CollectModels(std::vector<Model*>& models) {
  if (fixture_) {
    models.push_back(fixture_.get());
  } else {
    WallObject::CollectModels(models);
  }
}

void BuildingLight::AddPathTracerLights(PtScene& scene, int32_t /*a*/, int32_t /*b*/) {
  light.AddToPathTracerAtPassHour(scene);
}

void BuildingLight::GetDisplayName(std::string& name, int32_t& textId, int32_t /*argument*/) {
  textId = static_cast<int32_t>(kNameText);
  name = GetResString(kNameText);
}

void BuildingLight::AddToMaterialList(MaterialList& list) {
  list.AddMaterialListText(*this, kLightListGroupText, kLightListItemText, modelPath, 1.0f, 0, 0.0f);
}

ControlCreator& GetCreatorBuildingLight() {
  // Created on the first call; later calls return the same creator.
  static KindCreator<BuildingLight> creator("BuildingLight");
  return creator;
}

}  // namespace caldrix
