/*
 * Draws a sprinkler head as a fixed model with a translucent sector for the ground it waters, and
 * runs its water jets during a walkthrough. Update() turns angle and radius into local points,
 * makes the fill mesh from them and transforms them into the world outline that drawing, picking
 * and plan bounds share. Starting the walkthrough hides the sector, shows the nozzle and creates
 * the effects; stopping it undoes this. Property edits, scaling and loading only change fields and
 * mark the head dirty, leaving the geometry to the next Update().
 */
#include "accessories/sprinklerhead.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "accessories/sprinklerheadpage.h"
#include "accessories/sprinklerrows.h"
#include "environment/effectlib.h"
#include "environment/particleemitter.h"
#include "foundation/curves/curve.h"
#include "foundation/curves/figures.h"
#include "foundation/log.h"
#include "foundation/math/angles.h"
#include "foundation/math/colorbytes.h"
#include "foundation/math/pickrecord.h"
#include "foundation/math/point2.h"
#include "foundation/math/screenrect.h"
#include "foundation/polylines/polylinemeasure.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "materials/material.h"
#include "mesh/mesh.h"
#include "mesh/meshbuilder.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "objects/controlcreator.h"
#include "objects/effect.h"
#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "objects/sceneservices.h"
#include "persist/appservices.h"
#include "persist/installation.h"
#include "persist/persiststream.h"
#include "persist/settings.h"
#include "platform/text.h"
#include "render/device/renderpass.h"
#include "render/shaders/interface/gridshaders.h"
#include "render/shaders/lines/wideline.h"
#include "scene/materialslist.h"
#include "view/snap/snappasscanvas.h"

namespace caldrix {

namespace {

constexpr uint32_t kHeadAddTitleText = 6438;
constexpr uint32_t kHeadEditTitleText = 6445;
constexpr uint32_t kHeadAngleText = 6244;
constexpr uint32_t kHeadRadiusText = 6346;
constexpr uint32_t kHeadElevationText = 6289;
constexpr uint32_t kHeadTransparencyText = 6409;
constexpr uint32_t kHeadProductText = 9301;
constexpr uint32_t kHeadWalkthroughText = 6335;
constexpr int32_t kHeadMaterialsGroupText = 6069;
constexpr int32_t kHeadMaterialsItemText = 6103;

constexpr int32_t kHeadLengthUnit = 1;
constexpr int32_t kHeadAngleUnit = 3;
constexpr int32_t kHeadPercentUnit = 0;
constexpr int32_t kHeadCountUnit = 0;
// Number rows whose slider spans the row's limits.
constexpr float kHeadSliderToLimits = -9999999.0f;
constexpr float kHeadSliderToMaximum = 9999999.0f;

constexpr float kHeadMinAngle = 10.0f;
constexpr float kHeadMaxAngle = 360.0f;
constexpr float kHeadElevationLimit = 3600.0f;
constexpr float kHeadElevationSlider = 360.0f;
// The sector is drawn two inches above the model's ground point.
constexpr float kHeadAreaHeight = 2.0f;
// The area shows where the accessory kinds show; the shadow passes do not see it.
constexpr uint32_t kHeadViewMask = 0x203;
// Grass and snow blocking are not offered: the head is flush with the ground.
constexpr uint32_t kHeadClearedFlags = 0x4 | 0x4000 | 0x100000 | 0x200000;
constexpr const char* kHeadTemplateLineStyle = "1,1.0000,0,C4282400832,0";
constexpr const char* kHeadAreaColorOption = "SprinklerAreaColor";
constexpr float kHeadDefaultAreaColor[3] = {0.5882f, 0.8039f, 0.9569f};
// The sector's arc is made of as many quarter-circle pieces as it needs.
constexpr int kHeadArcPointLimit = 1000;

// Tells the shared sprinkler row helpers which ids this head uses for its product and line style.
constexpr SprinklerRows kHeadSharedRows{SprinklerHead::kProductRow, SprinklerHead::kLineStyleRow};

std::string HeadText(uint32_t id) { return GetResString(id); }

// NaN and infinities give the fallback instead of a limit, because std::clamp would let NaN
// through. With limits 10 and 360, a value of 5 becomes 10, while NaN becomes whatever the caller
// passed as fallback.
float HeadClamp(float value, float low, float high, float fallback) {
  return std::isfinite(value) ? std::clamp(value, low, high) : fallback;
}

float HeadValue(const std::vector<Prop>& values, int32_t id, float fallback) {
  return GetPropValueFloat(values, id, fallback);
}

Prop HeadAngleRow(float value) {
  return Prop::MakeFloat(SprinklerHead::kAngleRow, kHeadAngleUnit, value, 2, kHeadMinAngle,
                         kHeadMaxAngle, HeadText(kHeadAngleText), kHeadSliderToLimits,
                         kHeadSliderToMaximum);
}
Prop HeadRadiusRow(float value) {
  return Prop::MakeFloat(SprinklerHead::kRadiusRow, kHeadLengthUnit, value, 0,
                         SprinklerHead::kMinRadius, SprinklerHead::kMaxRadius,
                         HeadText(kHeadRadiusText), kHeadSliderToLimits, kHeadSliderToMaximum);
}
// The slider covers 0 to 360 only, while the row itself accepts values from -3600 to 3600.
Prop HeadElevationRow(float value) {
  return Prop::MakeFloat(Accessory::kElevationPropId, kHeadLengthUnit, value, 0,
                         -kHeadElevationLimit, kHeadElevationLimit, HeadText(kHeadElevationText),
                         0.0f, kHeadElevationSlider);
}
Prop HeadTransparencyRow(float value) {
  return Prop::MakeFloat(SprinklerHead::kTransparencyRow, kHeadPercentUnit, value, 0, 0.0f, 100.0f,
                         HeadText(kHeadTransparencyText), kHeadSliderToLimits,
                         kHeadSliderToMaximum);
}
Prop HeadLineStyleRow(const std::string& text) {
  return Prop(SprinklerHead::kLineStyleRow, text, Prop::kLineStyle, "1");
}
Prop HeadWalkthroughRow(bool on) {
  return Prop::MakeCheck(SprinklerHead::kWalkthroughRow, on ? 1 : 0,
                         HeadText(kHeadWalkthroughText));
}

class CreatorSprinklerHead : public ControlCreator {
 public:
  Control* Create(const ObjectRef& handle) override { return new SprinklerHead(handle); }
  int32_t GetTypeId() const override { return SprinklerHead::TypeId; }
  const char* GetTypeName() const override { return "SprinklerHead"; }
  void BuildPropTemplate() override {
    std::vector<Prop>& props = GetPropTemplate(SprinklerHead::TypeId);
    // Already filled by an earlier call; adding the rows again would duplicate them.
    if (!props.empty()) return;
    props.emplace_back(Accessory::kTitlePropId,
                       FormatResString(kHeadAddTitleText, SprinklerHead::kNameText), Prop::kTitle);
    GetCreatorAccessory().BuildPropTemplate();
    // The accessory's rows go through a scratch list so that three can be left out. The model is
    // fixed and alignment is not offered; elevation returns below with the head's own limits and
    // slider.
    std::vector<Prop> accessory;
    AppendBaseTemplate(accessory, GetPropTemplate(Accessory::TypeId));
    for (Prop& row : accessory) {
      if (row.id == Accessory::kModelPropId || row.id == Accessory::kAlignPropId ||
          row.id == Accessory::kElevationPropId)
        continue;
      props.push_back(std::move(row));
    }
    props.push_back(HeadAngleRow(kHeadMaxAngle));
    props.push_back(HeadRadiusRow(120.0f));
    props.push_back(HeadElevationRow(0.0f));
    props.push_back(HeadTransparencyRow(50.0f));
    props.push_back(HeadLineStyleRow(kHeadTemplateLineStyle));
    props.push_back(HeadWalkthroughRow(true));
    RegisterPropTemplate(SprinklerHead::TypeId, &props);
  }
};

}  // namespace

ControlCreator& GetCreatorSprinklerHead() {
  static CreatorSprinklerHead creator;
  return creator;
}

SprinklerHead::SprinklerHead(const ObjectRef& handle) : Accessory(handle) {
  viewMask = kHeadViewMask;
  // Runs after the Accessory constructor, which would otherwise have the last word on these flags.
  flags &= ~kHeadClearedFlags;
}

SprinklerHead::~SprinklerHead() = default;

// The highest jet number that plays: one jet for each 45 degrees, rounded to the nearest. 360
// gives 8, 90 gives 2 and 100 gives 2 (2.22 rounded).
int32_t SprinklerHead::JetLimit(float angleDegrees) {
  return static_cast<int32_t>(std::lround(angleDegrees / 45.0f));
}

// Packs the colour with red in the lowest byte and alpha in the highest. The option holds three
// fractions of 1, and bytes are cut off, not rounded: 0.5 becomes 127. Transparency runs against
// alpha, so 0 gives 255, 50 gives 127 and 100 gives 0.
uint32_t SprinklerHead::AreaColor(float transparency) {
  float rgb[3] = {kHeadDefaultAreaColor[0], kHeadDefaultAreaColor[1], kHeadDefaultAreaColor[2]};
  const std::string text =
      GetOptionString(kHeadAreaColorOption, FormatFixed(kHeadDefaultAreaColor[0], 6) + "," +
                                                FormatFixed(kHeadDefaultAreaColor[1], 6) + "," +
                                                FormatFixed(kHeadDefaultAreaColor[2], 6));
  // Read as three numbers; a shorter list keeps the defaults of the missing ones.
  size_t at = 0;
  // An empty or unreadable entry keeps its default too: "0.2,,0.4" changes red and blue only.
  // After the last entry `at` is one past the text's size, which ends the loop before substr()
  // could throw.
  for (float& channel : rgb) {
    if (at > text.size()) break;
    const size_t comma = std::min(text.find(',', at), text.size());
    size_t used = 0;
    const double value = ParseCDouble(std::string_view(text).substr(at, comma - at), &used);
    if (used > 0 && std::isfinite(value)) channel = static_cast<float>(value);
    at = comma + 1;
  }
  auto toByte = [](double value) { return static_cast<uint32_t>(std::clamp(value, 0.0, 255.0)); };
  const uint32_t alpha = toByte((100.0 - static_cast<double>(transparency)) * 255.0 / 100.0);
  return toByte(rgb[0] * 255.0) | toByte(rgb[1] * 255.0) << 8 | toByte(rgb[2] * 255.0) << 16 |
         alpha << 24;
}

// Takes the tool's rows into a new head. A missing row reads as 0 and is then clamped, so a
// missing angle becomes 10 and a missing radius kMinRadius; only a value that is not finite gets
// the fallback, which is 360 for the angle.
void SprinklerHead::InitFromTool(const Point3& point, const std::vector<Prop>& values) {
  angle =
      HeadClamp(HeadValue(values, kAngleRow, 0.0f), kHeadMinAngle, kHeadMaxAngle, kHeadMaxAngle);
  radius = HeadClamp(HeadValue(values, kRadiusRow, 0.0f), kMinRadius, kMaxRadius, kMinRadius);
  onDuringTervalo = HeadValue(values, kWalkthroughRow, 0.0f) > 0.0f;
  transparency = HeadClamp(HeadValue(values, kTransparencyRow, 0.0f), 0.0f, 100.0f, 0.0f);
  LineStyleFromText(lineStyle, GetPropValueText(values, kLineStyleRow));
  const float height = HeadValue(values, kElevationPropId, 0.0f);
  const Point3 zero{0.0f, 0.0f, 0.0f};
  Setup(kModelPath, point, zero, zero, std::isfinite(height) ? height : 0.0f, false, false, true);
  MarkDirty(kDirtyFull);
}

// ---- Model ---------------------------------------------------------------------------------

void SprinklerHead::SetModel(std::string_view path) {
  // Both pointers lead into the old model and would dangle once it is replaced, so they are
  // cleared first.
  areaPart_ = nullptr;
  nozzlePart_ = nullptr;
  Accessory::SetModel(path);
  Model* instance = model();
  if (!instance || !instance->Root()) return;
  instance->RefreshTransforms();
  nozzlePart_ = instance->Root()->FindByName("nozzle");
  // The nozzle stays hidden until a walkthrough runs the jets. A model without a part of that name
  // leaves a null pointer, which SetPartVisible() accepts.
  SetPartVisible(nozzlePart_, false);
}

void SprinklerHead::SetPartVisible(ModelPart* part, bool visible) {
  // Returning early on an unchanged state spares the model a needless dirty mark.
  if (!part || part->IsVisible() == visible) return;
  part->SetVisible(visible);
  if (Model* instance = model()) instance->MarkDirty();
}

// Only the turn about the vertical axis counts, with mirroring applied before it; the x and z
// angles are ignored, and GetProps() removes their rows accordingly.
void SprinklerHead::BuildLocalMatrix(Matrix& m) {
  if (mirror) m.ScaleXYZ(1.0f, 1.0f, -1.0f);
  m.RotateY(-angles.y * kPiF / 180.0f);
}

// Accepts a model's jet parts only while a walkthrough is running and the head is switched on for
// it.
bool SprinklerHead::ClassifyPart(const EffectSetEntry& entry) {
  return NameHasPrefix(entry.name, kJetEffect) && onDuringTervalo &&
         GetSceneServices().IsWalkthrough();
}

// Fills areaPoints_ in the head's own coordinates: an arc about the origin from 0 to `angle`. A 90
// degree head gives the centre, the arc and the centre again, a pie slice. A 360 degree head gives
// just the rim, since a centre point would cut a line into the circle.
void SprinklerHead::BuildAreaPoints() {
  std::vector<CurvePoint> arc;
  BuildArcCurve({0.0f, kHeadAreaHeight, 0.0f}, radius, 0.0, angle * kPiF / 180.0, arc,
                kHeadArcPointLimit);
  Curve curve;
  curve.points.assign(arc.begin(), arc.end());
  // A full turn ends where it began: the end's incoming handle closes the circle instead.
  if (curve.points.size() > 2) {
    const CurvePoint& last = curve.points.back();
    const Point3 gap = last.position - curve.points.front().position;
    // The gap is squared, so ends less than about 0.001 apart count as the same point.
    if (Dot(gap, gap) < 1e-6f) {
      // The handle must be copied before pop_back(), because `last` refers to the point being
      // removed.
      curve.points.front().handleIn = last.handleIn;
      curve.points.front().UpdateTypeFromHandles();
      curve.points.pop_back();
    }
  }
  curve.closed = true;
  curve.SetWinding(1);
  curve.nextId = curve.GetMaxPointId() + 1;
  areaPoints_.clear();
  curve.Tessellate(areaPoints_);
  if (angle < kHeadMaxAngle && !areaPoints_.empty()) {
    const Point3 centre{0.0f, kHeadAreaHeight, 0.0f};
    areaPoints_.insert(areaPoints_.begin(), centre);
    areaPoints_.push_back(centre);
  }
}

// Makes the translucent fill and hangs it under the model's root. With fewer than three points, or
// at a transparency of 99 and more, there is no fill and areaPart_ stays null, which the code that
// shows and hides it allows for.
void SprinklerHead::BuildAreaPart() {
  Model* instance = model();
  if (!instance || !instance->Root() || areaPoints_.size() < 3 || transparency >= 99.0f) return;
  MeshBuilder builder(true);
  builder.AddTessellatedPolygon(&areaPoints_, 1, {0.0f, 1.0f, 0.0f}, Matrix::Identity);
  const uint32_t packed = AreaColor(transparency);
  const Float4 color = ColourFloats(packed);
  constexpr int32_t kTransparentShader = 125;
  auto material =
      std::make_shared<Material>(Material::FromColor(color, nullptr, 0, kTransparentShader, false));
  material->pbr[0] = 0.0f;
  material->pbr[1] = 0.0f;
  material->pbr[2] = 0.5f;
  // Seen from below (a camera under a raised head) the fill still shows.
  material->cull = false;
  MeshList meshes;
  builder.EmitMesh(meshes, material, true);
  if (meshes.empty()) return;
  auto part = std::make_unique<ModelPart>("", instance);
  for (auto& mesh : meshes) part->AddMesh(std::move(mesh));
  part->sortValue = kAreaSortValue;
  // The root owns the part; areaPart_ only points at it, so it must be cleared whenever the part
  // is removed or the model is replaced.
  areaPart_ = &instance->Root()->AddChild(std::move(part));
}

// Rebuilds everything derived from the fields. The order matters: the old area leaves the model
// before the accessory updates, the points come before the fill and the outline made from them,
// and the outline comes before the line that draws it.
void SprinklerHead::Update() {
  // The last build's area goes; the model itself stays.
  if (Model* instance = model(); instance && instance->Root() && areaPart_) {
    instance->Root()->RemoveChild(areaPart_);
    instance->MarkDirty();
  }
  areaPart_ = nullptr;
  // A head that has no model yet gets the fixed one here.
  if (!model()) SetModel(kModelPath);
  // Both sizes take the same value, so their ratio stays 1 whatever the radius.
  size = nativeSize = {radius, radius, radius};
  Accessory::Update();

  BuildAreaPoints();
  BuildAreaPart();
  const bool walkthrough = GetSceneServices().IsWalkthrough();
  // A rebuild during the walkthrough has just made a new fill, which must be hidden like the one
  // before it.
  if (walkthrough) SetPartVisible(areaPart_, false);

  outline.Clear();
  const Matrix placement = GetXform();
  // Each point is copied, so areaPoints_ stays in local coordinates while the outline receives
  // world ones.
  for (Point3 p : areaPoints_) {
    placement.TransformPoints(&p, 1);
    outline.points.push_back(p);
  }
  outline.closed = true;

  const float e = elevation + restElevation;
  // The box covers the full circle even when the head waters only a sector. At x 100 with radius
  // 120 it runs from -20 to 220, and it is as high as the drawn area lies above the ground point.
  modelBox = Box3{};
  modelBox.AddPoint({position.x - radius, position.y + e, position.z - radius});
  modelBox.AddPoint({position.x + radius, position.y + e + kHeadAreaHeight, position.z + radius});
  renderBox = modelBox;

  areaLine_ = std::make_unique<WideLine>(lineStyle, outline, true,
                                         position.y + elevation + kHeadAreaHeight, 0.0f, false);
  areaLine_->BuildGeometry();

  // The update dropped the effects this head owned: a head rebuilt while the walkthrough runs
  // starts its jets again.
  extraEffects.clear();
  // Heads that are not in the scene make no jets.
  if (walkthrough && onDuringTervalo && (flags & kInScene)) {
    SetPartVisible(nozzlePart_, true);
    StartJets();
  }
}

// ---- Drawing and picking -------------------------------------------------------------------

void SprinklerHead::Draw() {
  // Decides whether the sector shows in this pass. Without a pass, or in a pass that is neither
  // perspective nor masked above 0xFFFFFF, it does. Otherwise it shows only outside a walkthrough,
  // in interactive rendering or in a final rendering that prints perspective detail.
  const RenderPass* pass = CurrentPass();
  bool showArea = true;
  if (pass && (pass->kind == kPassPerspective || pass->mask > 0xFFFFFFu)) {
    const Settings* settings = Settings::Global();
    const bool printing = GetGridInputs().outputRender && settings && settings->PrintPerspDetail;
    showArea = !GetSceneServices().IsWalkthrough() &&
               (pass->mask == kRenderInteractive || (pass->mask == kRenderFinal && printing));
  }
  if (areaPart_ && areaPart_->IsVisible() != showArea) {
    // Visibility is switched for this one draw and put back afterwards, so the part keeps the
    // state that the walkthrough calls gave it.
    SetPartVisible(areaPart_, showArea);
    Accessory::Draw();
    SetPartVisible(areaPart_, !showArea);
  } else {
    Accessory::Draw();
  }
  // The border and the highlight belong to the sector and disappear with it.
  if (!showArea) return;
  if (areaLine_) areaLine_->Draw(lineStyle, -(position.y + elevation + kHeadAreaHeight));
  if (ShowsEditMarkers() && (flags & kHighlighted) && outline.points.size() > 2) {
    SnapPassCanvas canvas;
    canvas.DrawHighlightedOutline(outline);
  }
}

// Hits the sector's surface, not the model's meshes: the pick segment is cut with the horizontal
// plane at the model root's height, and the cut must lie inside the outline. From y 100 to y -100
// with the plane at 0, s is 0.5 and the hit is half the pick length away.
void SprinklerHead::Pick(PickRecord& pick) {
  Model* instance = model();
  if (!instance || !instance->Root() || outline.points.size() < 3) return;
  const float height = instance->Root()->local.m[3][1];
  const float dy = pick.end.y - pick.start.y;
  // A segment almost parallel to the plane has no usable cut, and the division below would blow
  // up.
  if (std::fabs(dy) < 1e-9f) return;
  const float s = (height - pick.start.y) / dy;
  // Written as a negation so that NaN is rejected as well as cuts beyond either end.
  if (!(s >= 0.0f && s <= 1.0f)) return;
  const Point3 hit = pick.start + (pick.end - pick.start) * s;
  if (!IsPointInPolygonXZ(outline, Point2{hit.x, hit.z})) return;
  pick.AddHit(this, hit, {0.0f, 1.0f, 0.0f}, s * pick.length);
}

Box2 SprinklerHead::GetPlanBounds(RenderPass& pass) {
  const ScreenView view = ScreenViewOf(pass);
  return outline.GetScreenRect(static_cast<int32_t>(pass.passNumber), view);
}

void SprinklerHead::ScaleAbout(const Matrix& /*startXform*/, const Point3& /*center*/,
                               const Point3& /*start*/, const Point3& baseScale,
                               const Point3& deltaScale) {
  // The head has a single radius, so the largest of the three changes drives it. A base of 120
  // with changes 0.25, 0 and 0 gives 150. Working from baseScale and not from the current radius
  // keeps repeated calls during one drag from compounding.
  const float factor = 1.0f + std::max({deltaScale.x, deltaScale.y, deltaScale.z});
  radius = HeadClamp(baseScale.x * factor, kMinRadius, kMaxRadius, radius);
  MarkDirty(kDirtyFull);
}

void SprinklerHead::AddToMaterialList(MaterialList& list) {
  // Each head counts as one item, listed with its product text.
  list.AddMaterialListItem(*this, kHeadMaterialsGroupText, kHeadMaterialsItemText, product, 1.0f,
                           kHeadCountUnit, 0.0f);
}

// ---- Walkthrough ---------------------------------------------------------------------------

void SprinklerHead::OnWalkthroughStart() {
  // The sector is hidden even for a head that is switched off; the rest is for running heads only.
  SetPartVisible(areaPart_, false);
  if (!onDuringTervalo) return;
  SetPartVisible(nozzlePart_, true);
  const Box3 box = GetBox3();
  const ObjectRef sound = GetSceneServices().AddWaterSoundEffect(
      {(box.minX + box.maxX) / 2.0f, (box.minY + box.maxY) / 2.0f, (box.minZ + box.maxZ) / 2.0f},
      handle);
  // The sound is kept in the same list as the jets, so StopJets() removes it with them.
  if (!sound.IsNone()) extraEffects.push_back(sound);
  StartJets();
}

// Looks through the model's effect parts for those whose name starts with kJetEffect; the digits
// after that prefix are the jet's number. Each entry's anchor and direction place its spray.
void SprinklerHead::StartJets() {
  Model* instance = model();
  if (!instance) return;
  std::vector<EffectSetEntry> entries;
  EffectSet::Rebuild(*instance, entries);
  const size_t prefix = std::string_view(kJetEffect).size();
  for (const EffectSetEntry& entry : entries) {
    if (!NameHasPrefix(entry.name, kJetEffect)) continue;
    AddSpray(static_cast<int32_t>(ParseCInteger(std::string_view(entry.name).substr(prefix))),
             entry.anchor, entry.direction);
  }
}

void SprinklerHead::AddSpray(int32_t jet, const Point3& position, const Point3& direction) {
  // Jets beyond the watered angle stay off: at 90 degrees the limit is 2, so jet 3 and higher are
  // skipped and leave no entry.
  if (jet > JetLimit(angle)) return;
  Effect* effect = EffectLib::CreateEffect(kJetEffect, position, direction, this);
  if (!effect) {
    // A jet that could not be created still takes a place in the list, with a reference that
    // stands for no effect.
    extraEffects.push_back({-1, 0});
    return;
  }
  GetSceneServices().AddEffect(*effect);
  extraEffects.push_back(effect->handle);
  // Only particle emitters can be scaled. The ratio is 1 when the radius equals kJetRadius, and a
  // head with twice that radius gets a factor of 2.
  if (auto* emitter = dynamic_cast<ParticleEmitter*>(effect))
    emitter->ScaleSpray(radius / kJetRadius);
}

void SprinklerHead::StopJets() {
  ObjectTable* table = GetObjectTable();
  for (const ObjectRef& ref : extraEffects) {
    // An effect that has gone in the meantime no longer resolves and is passed over. The others
    // are queued for deletion, not deleted on the spot.
    if (Control* effect = table ? table->Resolve(ref, kEffectTypeId) : nullptr)
      table->QueueDelete(effect);
  }
  // With the list empty, a second call does nothing.
  extraEffects.clear();
}

// Reverses OnWalkthroughStart(). It needs no check of onDuringTervalo, since an empty effect list
// and an already hidden nozzle are simply left alone.
void SprinklerHead::OnWalkthroughStop() {
  StopJets();
  SetPartVisible(areaPart_, true);
  SetPartVisible(nozzlePart_, false);
}

// ---- Persistence ---------------------------------------------------------------------------

void SprinklerHead::Save(PersistStream& stream) {
  // The accessory's data comes first, and Load() reads in the same order; a field added to one
  // must be added to the other.
  Accessory::Save(stream);
  stream.WriteInt("Version", kVersion);
  stream.WriteFloat("Angle", angle);
  stream.WriteFloat("Radius", radius);
  stream.WriteInt("OnDuringTervalo", onDuringTervalo ? 1 : 0);
  stream.WriteString("LineStyle", LineStyleToText(lineStyle));
  stream.WriteFloat("Transp", transparency);
  stream.WriteString("Product", product);
}

void SprinklerHead::Load(PersistStream& stream) {
  Accessory::Load(stream);
  // The version is read past and not used.
  stream.ReadValue("Version");
  float value = angle;
  // Values outside the rows' limits (a damaged file) would make no area or an endless one.
  if (stream.ReadFloat("Angle", value))
    angle = HeadClamp(value, kHeadMinAngle, kHeadMaxAngle, angle);
  value = radius;
  if (stream.ReadFloat("Radius", value)) radius = HeadClamp(value, kMinRadius, kMaxRadius, radius);
  int32_t on = onDuringTervalo ? 1 : 0;
  if (stream.ReadInt("OnDuringTervalo", on)) onDuringTervalo = on > 0;
  LineStyleFromText(lineStyle, stream.ReadValue("LineStyle") ? stream.value() : std::string());
  // A file without this value gets 50, the same as a new head's template, not the object's current
  // transparency.
  value = 50.0f;
  stream.ReadFloat("Transp", value);
  transparency = HeadClamp(value, 0.0f, 100.0f, 50.0f);
  product = stream.ReadValue("Product") ? stream.value() : std::string();
  MarkDirty(kDirtyFull);
}

// ---- Properties ----------------------------------------------------------------------------

void SprinklerHead::GetProps(std::vector<Prop>& props) {
  // The title goes only into an empty list, ahead of the accessory's rows.
  if (props.empty())
    props.emplace_back(kEditTitleRow, FormatResString(kHeadEditTitleText, kNameText), Prop::kTitle);
  Accessory::GetProps(props);
  // Rows that make no sense for a head: its model is fixed, its size follows from the radius and
  // it turns only about the vertical axis. Elevation is dropped as well, then put back below with
  // the head's own limits.
  static constexpr int32_t kDropped[] = {
      kModelPropId,  kSnapPropId,  kAlignPropId,  kElevationPropId,  kSizeGroupId,  kWidthPropId,
      kHeightPropId, kDepthPropId, kAngleXPropId, kAngleXPropId + 1, kAngleZPropId, kAspectPropId};
  std::erase_if(props, [](const Prop& row) {
    return std::find(std::begin(kDropped), std::end(kDropped), row.id) != std::end(kDropped);
  });
  PutProp(props, HeadAngleRow(angle));
  PutProp(props, HeadRadiusRow(radius));
  PutProp(props, HeadElevationRow(elevation));
  PutProp(props, HeadTransparencyRow(transparency));
  PutProp(props, Prop(kProductRow, product, Prop::kString, HeadText(kHeadProductText)));
  PutProp(props, HeadLineStyleRow(LineStyleToText(lineStyle)));
  PutProp(props, HeadWalkthroughRow(onDuringTervalo));
}

void SprinklerHead::SetProp(int32_t id, const std::string& value, PropExtra* extra) {
  // Product and line style are handled completely by the shared helper, so they never reach the
  // number parsing or the MarkDirty() below.
  if (SetSprinklerRow(kHeadSharedRows, *this, product, lineStyle, id, value)) return;
  const float number = static_cast<float>(ParseCDouble(value));
  switch (id) {
    case kWalkthroughRow:
      onDuringTervalo = ParseCInteger(value) > 0;
      break;
    case kAngleRow:
      // A number that is not finite leaves the current angle in place, and one outside the limits
      // is moved to the nearest.
      angle = HeadClamp(number, kHeadMinAngle, kHeadMaxAngle, angle);
      break;
    case kRadiusRow:
      radius = HeadClamp(number, kMinRadius, kMaxRadius, radius);
      break;
    case kTransparencyRow:
      transparency = HeadClamp(number, 0.0f, 100.0f, transparency);
      break;
    default:
      // Rows the head doesn't know belong to the accessory, which handles their effects itself;
      // hence the return before MarkDirty().
      Accessory::SetProp(id, value, extra);
      return;
  }
  MarkDirty(kDirtyFull);
}

// The counterpart of SetProp(), with the same split between shared, own and accessory rows.
// Numbers are given with six decimals, so 90 reads "90.000000".
void SprinklerHead::GetProp(int32_t id, std::string& value, PropExtra* extra) {
  if (GetSprinklerRow(kHeadSharedRows, product, lineStyle, id, value)) return;
  switch (id) {
    case kWalkthroughRow:
      value = std::to_string(onDuringTervalo ? 1 : 0);
      break;
    case kAngleRow:
      value = FormatFixed(angle, 6);
      break;
    case kRadiusRow:
      value = FormatFixed(radius, 6);
      break;
    case kTransparencyRow:
      value = FormatFixed(transparency, 6);
      break;
    default:
      Accessory::GetProp(id, value, extra);
      break;
  }
}

PropDlg* SprinklerHead::CreatePropDlg(const std::vector<Object*>& selection) {
  return new SprinklerHeadPropDlg(selection);
}

void SprinklerHead::GetDisplayName(std::string& name, int32_t& textId, int32_t /*argument*/) {
  // The fixed model's path would tell the user nothing, so only the text id is given.
  name.clear();
  textId = static_cast<int32_t>(kNameText);
}

}  // namespace caldrix
