#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/math/box3.h"
#include "foundation/polylines/linestyle.h"
#include "lights/lightsegments.h"
#include "objects/object.h"
#include "outline/shape.h"

namespace caldrix {

class MaterialList;
class Model;
class RenderPass;
class WideLine;
struct LightPath;

// Where a cord light's page keeps the rows every light laid along a cord has, and whether a
// typed value is held to the row's limits (brightness 0..200000, beam 10..360 degrees, ranges
// 0..1200 and 4..1200, effect speed 10..1000 and offset 0..120) or taken as typed.
struct CordLightRows {
  int32_t product = 0;
  int32_t brightness = 0;
  int32_t beamAngle = 0;
  int32_t onTime = 0;
  int32_t elevation = 0;
  int32_t closed = 0;
  int32_t showCord = 0;
  int32_t startRange = 0;
  int32_t endRange = 0;
  int32_t lineStyle = 0;
  int32_t pointType = 0;
  int32_t height = 0;
  int32_t direction = 0;
  int32_t fxSpeed = 0;
  int32_t fxOffset = 0;
  bool clampToLimits = false;
  float startRangeDefault = 0.0f;
  // The page's own rows around them, the start range's least value and the show-cord caption.
  int32_t optionsGroup = 0;
  int32_t length = 0;
  int32_t editPoints = 0;
  int32_t shapeOptions = 0;
  float startRangeMin = 0.0f;
  uint32_t showCordCaption = 0;
  const char* typeName = "";
  // The materials list's item for the cord.
  int32_t listItemText = 0;
};

// The base of the lights laid along a drawn cord (string lights, LED strips): the outline
// raised to a common level over the lowest ground under it, its height and direction per
// point, the lit segments along it through which it lights its surroundings, its plan line,
// and the rows, moves and picks every such light shares. The concrete light builds its cord
// and whatever hangs on it, and keeps its own keys. Lengths in inches. UI thread only.
class CordLight : public Object {
 public:
  static constexpr float kMaxHeight = 3600.0f;

  bool IsClosed() const;

  // The page's rows from the options group to the on time, and from the closed row to the
  // point direction (`forTemplate` leaves out what a new light cannot have yet).
  void PutCordLightRows(std::vector<Prop>& props, bool forTemplate) const;
  void PutCordOutlineRows(std::vector<Prop>& props, bool forTemplate) const;

  // ---- Object -----------------------------------------------------------------------------
  void GetDisplayName(std::string& name, int32_t& textId, int32_t argument) override;
  int32_t GetSurfaceDepth() override { return 3; }
  Shape* GetShape() override { return &outline; }
  bool HasPointHeights() override { return true; }
  Box3 GetBox3() override { return bounds; }
  Box3 GetRenderBox() override { return renderBox; }
  Matrix GetXform() override { return outline.matrix; }
  void SetXform(const Matrix& xform) override;
  void TranslateFrom(const Matrix& start, const Point3& startPosition, const Point3& delta,
                     bool vertical, bool snap) override;
  bool MovesAsWhole() override { return true; }
  bool HasElevation() override { return true; }
  // The cord model in the 3D passes (the kind adds what hangs on it).
  void DrawSorted() override;
  void DrawSelectionGlow() override;
  Box2 GetPlanBounds(RenderPass& pass) override;
  void GetMeshes(std::vector<Mesh*>& meshes, int32_t a, int32_t b) override;
  void TakeShape(const Shape& shape, int32_t sourceTypeId,
                 const std::vector<Prop>& values) override;
  // One row for the cord's length.
  void AddToMaterialList(MaterialList& list) override;

  Model& cordModel() { return *cordModel_; }

  // ---- Settings ---------------------------------------------------------------------------
  Shape outline{0};
  std::string product;
  float elevation = 0.0f;
  float brightness = 300.0f;
  float startRange = 0.0f;
  float endRange = 48.0f;
  float beamAngle = 90.0f;
  int32_t onTime = 3;
  float fxSpeed = 100.0f;
  float fxOffset = 0.0f;
  bool showCord = true;
  LineStyle lineStyle{1, 0.1f, 1, 0, 0xFF000000u};

  // ---- Derived ----------------------------------------------------------------------------
  Box3 bounds;
  Box3 renderBox;
  float groundBase = 0.0f;
  float cordLength = 0.0f;
  std::vector<LightSegmentGroup> groups;

 protected:
  // A light of `nameText` whose page has `rows`; no shadows, its heights absolute, seen in
  // the views of `viewMask`, lit towards -90 degrees; its cord model is `cordModelName`.
  CordLight(const ObjectRef& handle, const CordLightRows& rows, uint32_t nameText,
            uint32_t viewMask, const std::string& cordModelName);
  ~CordLight() override;

  // The shared row `id`'s text into `value`; false when the row is not a shared one.
  bool GetCordProp(int32_t id, std::string& value, PropExtra* extra);
  // Sets the shared row `id` from `value` and marks the light for a full rebuild where that
  // changed anything; false when the row is the light's own.
  bool SetCordProp(int32_t id, const std::string& value, PropExtra* extra);
  // The brightness, ranges, beam and on time from a tool's or a pasted template `props`.
  void TakeCordTemplate(const std::vector<Prop>& props);
  // The light's settings from a tool's or a pasted template: the shared ones unless the kind
  // has more.
  virtual void TakeKindTemplate(const std::vector<Prop>& props) { TakeCordTemplate(props); }
  // Takes `shape`'s first outline as the cord (a shape of another kind, or one with `values`,
  // starts 12 inches up and lit downwards).
  void TakeCordShape(const Shape& shape, int32_t sourceTypeId, int32_t ownTypeId, bool reset);

  // The bounds of the cord `model` (a placeholder box where it is flat, so that the light stays
  // pickable) around the outline's points; sets `bounds`.
  void BuildCordBounds(Model& model);
  // Closes `path` where the outline is closed and lays the lit segments along it; sets
  // `renderBox`. Then the plan line.
  void BuildCordLights(LightPath& path);
  // The plan line and, while editing, the beams of the selected light and the outline.
  void DrawCordPlan(const RenderPass& pass, bool walkthrough);
  // True for the selection picks (modes 1 and 2), after picking the outline's points.
  bool PickCord(PickRecord& pick);
  // Owned, with a reference of its own while the light lives; its root part is "cord".
  std::unique_ptr<Model> cordModel_;

 private:
  CordLightRows rows_;
  uint32_t nameText_ = 0;
  std::unique_ptr<WideLine> planLine_;
};

}  // namespace caldrix
