/*
 * Handles what the lights laid along a cord share, leaving the cord's model to the concrete light.
 * Settings go out as property rows and come back by row id through the ids in rows_, and a change
 * to anything but the product marks the light for a full rebuild. A rebuild must call
 * BuildCordBounds before BuildCordLights, because the emitters are given the bounds the first one
 * sets. Drawing then uses what these left behind: the plan line, the segment groups and the
 * bounds, while the cord model is drawn on its own in the 3D passes.
 */
#include "lights/cordlight.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "foundation/math/pickrecord.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "foundation/text/unitformat.h"
#include "lights/pathlight.h"
#include "mesh/mesh.h"
#include "models/mergedmodel.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "objects/prop.h"
#include "objects/rowvalues.h"
#include "objects/sceneservices.h"
#include "render/device/renderpass.h"
#include "render/shaders/lines/wideline.h"
#include "scene/materialslist.h"
#include "scene/scene.h"
#include "view/outlinedrawing.h"

namespace caldrix {

namespace {

constexpr int32_t kCordLengthUnit = 1;
constexpr float kCordNoHeight = 9999999.0f;

}  // namespace

CordLight::CordLight(const ObjectRef& handle, const CordLightRows& rows, uint32_t nameText,
                     uint32_t shownInViews, const std::string& cordModelName)
    : Object(handle),
      cordModel_(std::make_unique<Model>(cordModelName)),
      rows_(rows),
      nameText_(nameText) {
  cordModel_->AddRef();
  cordModel_->SetRootPart(std::make_unique<ModelPart>("cord", cordModel_.get()));
  startRange = rows.startRangeDefault;
  flags &= ~(kCapReceiveShadows | kCapCastShadows | kCapPlanShadow);
  flags |= kCapAbsoluteHeight;
  viewMask = shownInViews;
  LimitLightOutline(outline);
  // Point data 0 is the height and 3 the direction in degrees, here and wherever this class
  // touches the outline's point data.
  outline.SetPointData(3, -90.0f, true);
}

CordLight::~CordLight() { cordModel_->Release(); }

// Only the first curve decides, and an outline without curves counts as open.
bool CordLight::IsClosed() const { return !outline.curves.empty() && outline.curves[0]->closed; }

void CordLight::GetDisplayName(std::string& name, int32_t& textId, int32_t /*argument*/) {
  textId = static_cast<int32_t>(nameText_);
  name.clear();
}

// ---- Shared rows ---------------------------------------------------------------------------

void CordLight::PutCordLightRows(std::vector<Prop>& props, bool forTemplate) const {
  // No rows are put here for the effect speed and offset, though GetCordProp and SetCordProp
  // answer their ids.
  const CordLightRows& r = rows_;
  PutProp(props, Prop(r.optionsGroup, GetResString(6229), Prop::kGroup, "1", r.typeName));
  if (!forTemplate) {
    PutProp(props, Prop(r.length, FormatUnitValue(kCordLengthUnit, cordLength, 0), Prop::kStatic,
                        GetResString(6310)));
    PutProp(props, Prop(r.product, product, Prop::kString, GetResString(9301)));
    PutProp(props, Prop::MakeFloat(r.elevation, kCordLengthUnit, elevation, 0, -kMaxHeight,
                                   kMaxHeight, GetResString(6289), 0.0f, 360.0f));
  }
  PutProp(props, Prop::MakeFloat(r.brightness, 0, brightness, 0, 0, 200000, GetResString(6548),
                                 0.0f, 4000.0f));
  PutProp(props, Prop::MakeFloat(r.beamAngle, 3, beamAngle, 2, 10, 360, GetResString(8430)));
  PutProp(props, Prop::MakeFloat(r.startRange, kCordLengthUnit, startRange, 0, r.startRangeMin,
                                 1200, GetResString(10217), r.startRangeMin, 480.0f));
  PutProp(props, Prop::MakeFloat(r.endRange, kCordLengthUnit, endRange, 0, 4, 1200,
                                 GetResString(10218), 4.0f, 480.0f));
  PutProp(props,
          Prop::MakeInt(r.onTime, onTime, Prop::kListBox, PathLightListCaption(10110, 10111)));
}

void CordLight::PutCordOutlineRows(std::vector<Prop>& props, bool forTemplate) const {
  const CordLightRows& r = rows_;
  if (!forTemplate) {
    PutProp(props, Prop::MakeCheck(r.closed, IsClosed() ? 1 : 0, GetResString(6265)));
    PutProp(props, Prop::MakeCheck(r.showCord, showCord ? 1 : 0, GetResString(r.showCordCaption)));
  }
  PutProp(props, Prop(r.lineStyle, LineStyleToText(lineStyle), Prop::kLineStyle, "0"));
  PutProp(props, Prop(r.editPoints, GetResString(6286), Prop::kToggle));
  PutProp(props, Prop(r.shapeOptions, "", Prop::kShapeOptions));
  // A template has no points to ask, so it starts with point type 1.
  PutProp(props, Prop::MakeInt(r.pointType, forTemplate ? 1 : outline.GetCommonPointType(),
                               Prop::kCurveType, GetResString(6121)));
  Prop height = Prop::MakeFloat(r.height, kCordLengthUnit, 12.0f, 0, -kMaxHeight, kMaxHeight,
                                GetResString(6303), 0.0f, 240.0f);
  if (!forTemplate) {
    PropExtra list;
    // The outline's own height text replaces the starting 12; a template keeps 12.
    outline.GetPointDataText(0, height.value, list);
  }
  PutProp(props, height);
  if (!forTemplate) {
    Prop direction = Prop::MakeFloat(r.direction, 3, -90.0f, 2, -359, 359, GetResString(10198));
    PropExtra list;
    outline.GetPointDataText(3, direction.value, list);
    PutProp(props, direction);
  }
}

bool CordLight::GetCordProp(int32_t id, std::string& value, PropExtra* extra) {
  PropExtra list;
  const CordLightRows& r = rows_;
  if (id == r.product) {
    value = product;
  } else if (id == r.brightness || id == r.beamAngle || id == r.elevation || id == r.startRange ||
             id == r.endRange || id == r.fxSpeed || id == r.fxOffset) {
    const float shown = id == r.brightness   ? brightness
                        : id == r.beamAngle  ? beamAngle
                        : id == r.elevation  ? elevation
                        : id == r.startRange ? startRange
                        : id == r.endRange   ? endRange
                        : id == r.fxSpeed    ? fxSpeed
                                             : fxOffset;
    value = FormatFixed(shown, 6);
  } else if (id == r.onTime) {
    value = std::to_string(onTime);
  } else if (id == r.closed) {
    value = IsClosed() ? "1" : "0";
  } else if (id == r.showCord) {
    value = showCord ? "1" : "0";
  } else if (id == r.lineStyle) {
    value = LineStyleToText(lineStyle);
  } else if (id == r.pointType) {
    outline.GetPointTypeText(value, extra ? *extra : list);
  } else if (id == r.height) {
    outline.GetPointDataText(0, value, extra ? *extra : list);
  } else if (id == r.direction) {
    outline.GetPointDataText(3, value, extra ? *extra : list);
  } else {
    return false;
  }
  return true;
}

bool CordLight::SetCordProp(int32_t id, const std::string& value, PropExtra* extra) {
  const CordLightRows& r = rows_;
  const float number = RowValueRaw(value);
  const bool finite = std::isfinite(number);
  // A typed number, held within [low, high] where the light keeps values to its rows' limits.
  auto take = [&](float& field, float low, float high) {
    // Text that gives no finite number leaves the field as it was. With clampToLimits a brightness
    // of 250000 becomes 200000 and a beam angle of 5 becomes 10; without it both are stored as
    // typed.
    if (finite) field = r.clampToLimits ? std::clamp(number, low, high) : number;
  };
  if (id == r.product) {
    // Nothing is rebuilt for a new product text, as the rows and the materials list read it
    // directly.
    product = PathLightTrimmed(value);
    return true;
  }
  if (id == r.brightness) {
    take(brightness, 0.0f, 200000.0f);
  } else if (id == r.beamAngle) {
    take(beamAngle, 10.0f, 360.0f);
  } else if (id == r.elevation) {
    // Elevation is held to its limits even without clampToLimits: 5000 becomes 3600.
    if (finite) elevation = std::clamp(number, -kMaxHeight, kMaxHeight);
  } else if (id == r.startRange) {
    take(startRange, 0.0f, 1200.0f);
  } else if (id == r.endRange) {
    take(endRange, 4.0f, 1200.0f);
  } else if (id == r.fxSpeed) {
    take(fxSpeed, 10.0f, 1000.0f);
  } else if (id == r.fxOffset) {
    take(fxOffset, 0.0f, 120.0f);
  } else if (id == r.onTime) {
    onTime = RowValueWhole(value);
  } else if (id == r.showCord) {
    showCord = RowValueWhole(value) > 0;
  } else if (id == r.lineStyle) {
    LineStyleFromText(lineStyle, value);
  } else if (id == r.closed) {
    // False from the outline calls means nothing changed, so the rebuild is skipped; the answer
    // stays true because the row is a shared one.
    if (!outline.SetFirstCurveClosed(RowValueWhole(value) > 0)) return true;
  } else if (id == r.pointType) {
    if (!outline.SetPointTypeFromText(value, extra)) return true;
  } else if (id == r.height) {
    if (!outline.SetPointDataFromText(0, value, extra)) return true;
  } else if (id == r.direction) {
    if (!outline.SetPointDataFromText(3, value, extra)) return true;
  } else {
    return false;
  }
  MarkDirty(kDirtyFull);
  return true;
}

void CordLight::TakeCordTemplate(const std::vector<Prop>& props) {
  // The constants 300, 48, 90 and 3 are also the members' initial values, and startRangeDefault is
  // what the constructor sets, so a change to one belongs in both places.
  brightness = PathLightTemplateFloat(props, rows_.brightness, 300.0f);
  startRange = PathLightTemplateFloat(props, rows_.startRange, rows_.startRangeDefault);
  endRange = PathLightTemplateFloat(props, rows_.endRange, 48.0f);
  beamAngle = PathLightTemplateFloat(props, rows_.beamAngle, 90.0f);
  onTime = static_cast<int32_t>(PathLightTemplateFloat(props, rows_.onTime, 3.0f));
}

void CordLight::TakeCordShape(const Shape& shape, int32_t sourceTypeId, int32_t ownTypeId,
                              bool reset) {
  // The outline is copied and limited first, since the height and direction set below must land on
  // the points that remain. A shape of the same kind taken without values keeps the heights and
  // directions it brought.
  outline.CopyFrom(shape, 0);
  outline.RemoveHoles();
  LimitLightOutline(outline);
  if (sourceTypeId != ownTypeId || reset) {
    outline.SetPointData(0, 12.0f, true);
    outline.SetPointData(3, -90.0f, true);
  }
}

// ---- Rebuild -------------------------------------------------------------------------------

void CordLight::BuildCordBounds(Model& model) {
  Box3 modelBox = model.GetBounds();
  // The cord counts as flat only when it lacks width along both X and Z: a straight cord 120
  // inches along X is not flat, because X alone is enough. The tests are negated so that an
  // inverted or NaN extent counts as flat too.
  if (!(modelBox.maxX - modelBox.minX >= 0.00001f) &&
      !(modelBox.maxZ - modelBox.minZ >= 0.00001f)) {
    const Point3 at =
        outline.outline.points.empty() ? Point3{0, 0, 0} : outline.outline.points.front();
    if (auto* scene = dynamic_cast<Scene*>(&GetSceneServices()))
      AddPlaceholderBox(model, *scene, at);
    model.MarkDirty();
    // Read again so that the placeholder, if one was added, counts in the bounds.
    modelBox = model.GetBounds();
  }
  bounds = Box3{};
  for (const Point3& p : outline.outline.points) bounds.AddPoint(p);
  if (!modelBox.IsEmpty()) {
    bounds.AddPoint(modelBox.Min());
    bounds.AddPoint(modelBox.Max());
  }
}

void CordLight::BuildCordLights(LightPath& path) {
  // Closing comes first so that the emitters also cover the stretch from the last point back to
  // the first.
  CloseLightPath(path);
  renderBox =
      BuildPathLightEmitters(groups, outline, path, startRange, endRange, beamAngle, bounds);
  // The line is made anew because it takes the outline, style and closed state at construction.
  planLine_ = std::make_unique<WideLine>(lineStyle, outline.outline, IsClosed(), kCordNoHeight,
                                         0.0f, false);
  planLine_->BuildGeometry();
}

// ---- Drawing, placement and picking --------------------------------------------------------

void CordLight::DrawCordPlan(const RenderPass& pass, bool walkthrough) {
  if (planLine_ && pass.kind == kPassPlan) {
    // A pass without sub-pass bits draws the line; one with them draws it only if its mask is
    // exactly kRenderInteractive and walkthrough is false.
    const bool ordinary = (pass.mask & kRenderSubPassMask) == 0;
    if (ordinary || (!walkthrough && pass.mask == kRenderInteractive))
      planLine_->Draw(lineStyle, -(bounds.IsEmpty() ? 0.0f : bounds.maxY));
  }
  // This stands outside the plan test, so other kinds of pass get the markers too. The outline is
  // drawn whether or not the light is selected, the beams only for a selected one.
  if (ShowsEditMarkers()) {
    if (IsSelected()) QueuePathLightBeams(groups, startRange, endRange, beamAngle, IsClosed());
    DrawOutline(*this, outline);
  }
}

void CordLight::SetXform(const Matrix& xform) {
  outline.matrix = xform;
  MarkDirty(kDirtyFull);
}

void CordLight::TranslateFrom(const Matrix& start, const Point3& startPosition, const Point3& delta,
                              bool vertical, bool snap) {
  MoveLightOutline(*this, elevation, start, startPosition, delta, vertical, snap);
}

bool CordLight::PickCord(PickRecord& pick) {
  // Selection picks (modes 1 and 2 here) see the light; placement and surface probes do not.
  if (pick.mode != 1 && pick.mode != 2) return false;
  // True tells the caller that the mode was a selection pick, not that anything was hit.
  PickLightOutline(*this, outline, pick);
  return true;
}

void CordLight::AddToMaterialList(MaterialList& list) {
  constexpr int32_t kGroupText = 6068;
  // The listed length is measured from the outline, while the length row shows cordLength.
  list.AddMaterialListItem(*this, kGroupText, rows_.listItemText, product,
                           outline.outline.GetLength(), kCordLengthUnit, 0.0f);
}

void CordLight::TakeShape(const Shape& shape, int32_t sourceTypeId,
                          const std::vector<Prop>& values) {
  // The shape goes first because it may reset height and direction. Template values then go
  // through the virtual TakeKindTemplate, so a kind that overrides it can take its own settings as
  // well.
  TakeCordShape(shape, sourceTypeId, GetTypeId(), !values.empty());
  if (!values.empty()) TakeKindTemplate(values);
  MarkDirty(kDirtyFull);
}

// ---- Cord model ------------------------------------------------------------------------------

void CordLight::DrawSorted() {
  const RenderPass* pass = CurrentPass();
  if (!pass || (pass->kind != kPassPerspective && pass->kind != kPassDepthOnly)) return;
  cordModel_->DrawSorted(this);
}

void CordLight::DrawSelectionGlow() { cordModel_->QueueSelectionGlow(this); }

Box2 CordLight::GetPlanBounds(RenderPass& pass) { return cordModel_->GetPlanBounds(pass); }

void CordLight::GetMeshes(std::vector<Mesh*>& meshes, int32_t /*a*/, int32_t /*b*/) {
  // Gathers the visible parts' meshes from the root down; the two integer arguments play no part.
  cordModel_->Root()->CollectMeshes(meshes, true, PartFilter::kVisible);
}

}  // namespace caldrix
