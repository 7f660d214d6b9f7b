#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/math/point3.h"
#include "view/tools/filletcmd.h"
#include "view/tools/fillethandles.h"
#include "view/tools/subselecttool.h"

namespace caldrix {

class SnapCanvas;

// Tools 11 (rounding) and 12 (bevelling): select corner points as the sub-object selection
// tool does, then drag sideways (one inch per two pixels to the right) or press Enter and type
// the size to round or cut off the selected corners of the selected outlines. Each gesture
// starts again from the outlines as they were at its press (or at the Enter), runs live while
// dragging and ends as one FilletCmd. In rounding mode every rounded corner of the selected
// outlines shows a handle with its radius; a click on one selects that rounding's points so
// that a drag rounds it anew.
class FilletTool : public SubSelectTool {
 public:
  static constexpr int kRoundIndex = 11;
  static constexpr int kBevelIndex = 12;
  static constexpr int kRoundHelpTopic = 287;
  static constexpr int kBevelHelpTopic = 126;
  static constexpr int kCursorRound = 73;
  static constexpr int kCursorBevel = 74;
  static constexpr uint32_t kRadiusText = 6180;
  // Two pixels of drag make one inch.
  static constexpr int kPixelsPerInch = 2;

  explicit FilletTool(int toolIndex);
  ~FilletTool() override;

  int GetCommandId() override;
  int GetHelpTopic() override;
  bool Activate() override;
  void Deactivate() override;
  void OnTick() override;
  void Render() override;
  bool OnMouseMove(WindowPoint point) override;
  bool OnLButtonDown(WindowPoint point) override;
  bool OnLButtonUp(WindowPoint point) override;
  bool OnKeyDown(int virtualKey) override;
  void Cancel() override;
  void SetCursorOverSelected() override;
  void SetCursorOverUnselected() override;

  // The drag size of the cursor `dx` pixels right of the press, whole inches.
  static float DragSizeOf(int dx);
  // The handles, their help-bar radius, and (in rounding mode) the handle drawing.
  void RenderOn(SnapCanvas& canvas);

  bool bevelMode() const { return bevel_; }
  bool supported() const { return supported_; }
  bool filletDrag() const { return filletDrag_; }
  float dragSize() const { return dragSize_; }
  const FilletHandles& handles() const { return handles_; }
  const std::vector<FilletRecord>& records() const { return records_; }

 private:
  void RefreshHandles();
  void DestroyRecords();
  // One record per object that owns a selected sub-object, and the objects attached to them.
  void PrepareRecords();
  void EnterSize();
  // Puts the help text back after a drag showed the radius.
  void ShowRadius(bool show, float radius);

  std::vector<FilletRecord> records_;
  std::vector<AttachedTransform> attached_;
  Point3 grabPoint_;
  bool filletDrag_ = false;
  bool supported_ = false;
  float dragSize_ = 0.0f;
  bool bevel_;
  FilletHandles handles_;
  bool radiusShown_ = false;
};

}  // namespace caldrix
