#include "lights/cordlight.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/math/pickrecord.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/textutils.h"
#include "lights/pathlight.h"
#include "objects/prop.h"
#include "models/mergedmodel.h"
#include "models/model.h"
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
                     uint32_t shownInViews)
    : Object(handle), rows_(rows), nameText_(nameText) {
  startRange = rows.startRangeDefault;
  flags &= ~(kCapReceiveShadows | kCapCastShadows | kCapPlanShadow);
  flags |= kCapAbsoluteHeight;
  viewMask = shownInViews;
  LimitLightOutline(outline);
  outline.SetPointData(3, -90.0f, true);
}

CordLight::~CordLight() = default;

bool CordLight::IsClosed() const { return !outline.curves.empty() && outline.curves[0]->closed; }

void CordLight::GetDisplayName(std::string& name, int32_t& textId, int32_t /*argument*/) {
  textId = static_cast<int32_t>(nameText_);
  name.clear();
}

// ---- Shared rows ---------------------------------------------------------------------------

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
  const float number = PathLightNumber(value);
  const bool finite = std::isfinite(number);
  // A typed number, held within [low, high] where the light keeps values to its rows' limits.
  auto take = [&](float& field, float low, float high) {
    if (finite) field = r.clampToLimits ? std::clamp(number, low, high) : number;
  };
  if (id == r.product) {
    product = PathLightTrimmed(value);
    return true;
  }
  if (id == r.brightness) {
    take(brightness, 0.0f, 200000.0f);
  } else if (id == r.beamAngle) {
    take(beamAngle, 10.0f, 360.0f);
  } else if (id == r.elevation) {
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
    onTime = PathLightInt(value);
  } else if (id == r.showCord) {
    showCord = PathLightInt(value) > 0;
  } else if (id == r.lineStyle) {
    LineStyleFromText(lineStyle, value);
  } else if (id == r.closed) {
    if (!outline.SetFirstCurveClosed(PathLightInt(value) > 0)) return true;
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
  brightness = PathLightTemplateFloat(props, rows_.brightness, 300.0f);
  startRange = PathLightTemplateFloat(props, rows_.startRange, rows_.startRangeDefault);
  endRange = PathLightTemplateFloat(props, rows_.endRange, 48.0f);
  beamAngle = PathLightTemplateFloat(props, rows_.beamAngle, 90.0f);
  onTime = static_cast<int32_t>(PathLightTemplateFloat(props, rows_.onTime, 3.0f));
}

void CordLight::TakeCordShape(const Shape& shape, int32_t sourceTypeId, int32_t ownTypeId,
                              bool reset) {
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
  if (!(modelBox.maxX - modelBox.minX >= 0.00001f) &&
      !(modelBox.maxZ - modelBox.minZ >= 0.00001f)) {
    const Point3 at =
        outline.outline.points.empty() ? Point3{0, 0, 0} : outline.outline.points.front();
    if (auto* scene = dynamic_cast<Scene*>(&GetSceneServices()))
      AddPlaceholderBox(model, *scene, at);
    model.MarkDirty();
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
  CloseLightPath(path);
  renderBox =
      BuildPathLightEmitters(groups, outline, path, startRange, endRange, beamAngle, bounds);
  planLine_ = std::make_unique<WideLine>(lineStyle, outline.outline, IsClosed(), kCordNoHeight,
                                         0.0f, false);
  planLine_->BuildGeometry();
}

// ---- Drawing, placement and picking --------------------------------------------------------

void CordLight::DrawCordPlan(const RenderPass& pass, bool walkthrough) {
  if (planLine_ && pass.kind == kPassPlan) {
    const bool ordinary = (pass.mask & kRenderSubPassMask) == 0;
    if (ordinary || (!walkthrough && pass.mask == kRenderInteractive))
      planLine_->Draw(lineStyle, -(bounds.IsEmpty() ? 0.0f : bounds.maxY));
  }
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
  PickLightOutline(*this, outline, pick);
  return true;
}

void CordLight::AddCordToMaterialList(MaterialList& list, int32_t itemText) {
  constexpr int32_t kGroupText = 6068;
  list.AddMaterialListItem(*this, kGroupText, itemText, product, outline.outline.GetLength(),
                           kCordLengthUnit, 0.0f);
}

}  // namespace caldrix
