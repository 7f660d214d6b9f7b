#pragma once

#include <cstdint>
#include <string>

#include "foundation/math/plane.h"
#include "foundation/math/point3.h"
#include "view/tools/transformtool.h"

namespace caldrix {

class SnapCanvas;

// The state of a drag that turns objects about a vertical axis through a centre: the drag
// plane, its start and current points, and the angle of the current frame.
struct AngleDrag {
  Point3 start;
  Point3 current;
  Plane plane;
  float lastAngle = 0.0f;
  uint32_t frame = 0;
  // The plane is made at the first step of every drag.
  bool begun = false;
};

// Tool 6: selects objects and turns them about the vertical axis through their common centre,
// by dragging or by a typed angle (Enter). The records store the negative of the angle the
// user sees: a positive typed angle turns clockwise seen from above.
class RotateTool : public TransformTool {
 public:
  static constexpr int kToolIndex = 6;
  static constexpr int kCommandId = 1704;
  static constexpr int kHelpTopic = 285;
  static constexpr int kCursorRotate = 8;
  // Screen-driven turning: degrees per pixel on a screen 1920 pixels wide.
  static constexpr float kDegreesPerPixel = 0.3f;

  RotateTool() : TransformTool(kToolIndex) {}

  int GetCommandId() override { return kCommandId; }
  int GetHelpTopic() override { return kHelpTopic; }
  void Render() override;
  void SetSelectedCursor() override;
  Point3 GetObjectPivot(Object& object) override;
  std::unique_ptr<TransformObj> CreateRecord(Object& object) override;
  void UpdateRecord(TransformObj& record) override;
  bool EnterValues(std::vector<std::unique_ptr<TransformObj>>& records, int flags) override;
  void OnTransformBegin() override { drag_.begun = false; }

  // The stored angle (radians, the negative of the shown one) of a drag from `press` to
  // `cursor` about `centre`: on a horizontal plane the change of heading about the centre,
  // in [-pi, pi]; on a camera-facing plane the dominant screen movement. Snapped to the
  // "AngleSnapSize" steps within 5 degrees when "AngleSnap" is on. Computed once per frame.
  static float ComputeDragAngle(AngleDrag& drag, WindowPoint press, WindowPoint cursor,
                                const Point3& centre);
  // Degrees per pixel for a primary screen `width` pixels wide (clamped to 1024..4096).
  static float DegreesPerPixel(int width);
  // `degrees` snapped to the nearest multiple of `step` when within `tolerance` (radians).
  static float SnapAngle(float angle, float step, float tolerance);
  // The label of a drag turning by `angle` (stored sign) at `centre`, and its help-bar text.
  static void DrawAngleFeedback(const Point3& centre, float angle);
  static std::string AngleLabel(float angle);

  const AngleDrag& drag() const { return drag_; }

 private:
  AngleDrag drag_;
};

// Draws a feedback label centred (`centred`) or hanging below (`!centred`) the projection of
// `centre` in the view's dimension font and colour; nothing behind the camera.
void DrawFeedbackLabel(const Point3& centre, const std::string& text, bool centred);

}  // namespace caldrix
