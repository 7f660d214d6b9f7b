#pragma once

#include <cstdint>
#include <vector>

#include "hardscape/centrelinetool.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"
#include "view/tools/addshapetool.h"
#include "water/pond.h"
#include "water/stream.h"

namespace caldrix {

// The outline tools of the water kinds share the curve type of their settings' row 43 (1 is a
// polygon, each further item the next point type).
int32_t WaterToolPointType(const std::vector<Prop>& settings);

// What the pond and stream tools share over their drawing base: the kind's type and settings
// template, the command, cursor and help topic the tool names (`kCommandText`, `kCursorEntry`,
// `kHelpTopic`), the settings' point type and picks on the ground only.
template <typename Self, typename Base, typename Kind>
class WaterAreaTool : public Base {
 public:
  using Base::Base;

  int GetCommandId() override { return Self::kCommandText; }
  int GetHelpTopic() override { return Self::kHelpTopic; }
  int32_t GetObjectTypeId() override { return Kind::TypeId; }
  std::vector<Prop>& GetDefaultProps() override {
    Kind::BuildPropTemplate();
    return GetPropTemplate(Kind::TypeId);
  }
  void SetCursor() override { this->SetCursorEntry(Self::kCursorEntry); }
  int32_t GetPointType() override { return WaterToolPointType(GetDefaultProps()); }
  uint32_t GetPickMask() override { return 0x10000u; }
};

// Draws a new pond as a closed outline: each click adds a point, a right click or a click on
// the first point closes it (three points at least). The pond digs the ground, fills with
// water and gets rocks along every edge. UI thread only.
class AddPondTool : public WaterAreaTool<AddPondTool, AddShapeTool, Pond> {
 public:
  static constexpr int kToolIndex = 60;
  static constexpr int32_t kCommandText = 1526;
  static constexpr int kCursorEntry = 43;
  static constexpr int kHelpTopic = 67;
  static constexpr size_t kMinPoints = 3;

  explicit AddPondTool(int toolIndex = kToolIndex);

  void Finish(bool closed) override;
  void BuildPreviewShape(Shape& shape, const std::vector<Point3>& points,
                         const std::vector<int32_t>& types) override;
};

// Draws a new stream along its centre line: each click adds a point, a right click ends it
// (two points at least; a click on the first point of three or more closes it). The outline
// is the line widened by the settings' width at its inner points, pointed at both ends; the
// clicked line becomes the stream's flow path. UI thread only.
class AddStreamTool : public WaterAreaTool<AddStreamTool, AddCentrelineTool, Stream> {
 public:
  static constexpr int kToolIndex = 61;
  static constexpr int32_t kCommandText = 1536;
  static constexpr int kCursorEntry = 46;
  static constexpr int kHelpTopic = 93;

  explicit AddStreamTool(int toolIndex = kToolIndex);

  // The stream of the drawn centre line (closed: back to its start), not yet in the design;
  // null with fewer than two points.
  Stream* CreateStream(bool closed);
  // The outline of a centre line: widened by `width` at its inner points, pointed at its ends,
  // without repeated points.
  static void BuildStreamOutline(const std::vector<Point3>& centre,
                                 const std::vector<int32_t>& types, float width,
                                 std::vector<Point3>& outline, std::vector<int32_t>& outlineTypes);

 protected:
  float CentrelineWidth() override;
  Object* MakeCentrelineObject(bool closed) override;
  // Pointed at both ends (BuildStreamOutline) rather than widened along the whole line.
  void BuildOutline(const std::vector<Point3>& points, const std::vector<int32_t>& types) override;
};

}  // namespace caldrix
