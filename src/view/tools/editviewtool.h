#pragma once

#include <cstdint>

#include "foundation/curves/curvepoint.h"
#include "foundation/math/point3.h"
#include "view/tools/tool.h"

namespace caldrix {

class KeyViewOwner;
class Object;

// Tool 88, "Edit View": sets a key view (a camera tour's stop, a 3D label's camera) by
// navigating the perspective view through it. While it is current the perspective camera
// shows the key of the one selected owner; every camera change is written into the key at
// once, and a quarter second after the last change (wheel steps included) the change becomes
// one undoable step per use of the tool. Leaving it restores the view kind, the cameras and the
// depth-of-field settings found at activation. It does not start without exactly one selected
// owner with a key. UI thread only.
class EditViewTool : public Tool {
 public:
  static constexpr int kToolIndex = 88;
  static constexpr int kCommandText = 10296;
  static constexpr int kKeyCountText = 10302;
  // Seconds of calm after which a change is committed.
  static constexpr float kCommitDelay = 0.25f;

  explicit EditViewTool(int toolIndex = kToolIndex);

  bool Activate() override;
  void Deactivate() override;
  int GetCommandId() override { return kCommandText; }
  bool ShowsSelection() override { return true; }
  bool IsSubObjectTool() override { return true; }
  void OnTick() override;
  void Render() override;
  bool OnMouseWheel(WindowPoint screenPoint, int delta) override;
  void Cancel() override;

  // Finds the one selected owner and its key and shows the key; cancels the tool without one.
  void SelectKey();
  // The perspective camera through a key given in world space.
  void ApplyKeyToCamera(const CurvePoint& key);
  // The current perspective camera into the edited key (a live edit).
  void WriteCameraToKey();
  // The edited key as an undoable step, when it changed since it was loaded.
  void CommitKeyEdit();

  Object* editedObject() const { return edited_; }
  int32_t keyIndex() const { return keyIndex_; }

 private:
  KeyViewOwner* Owner() const;

  Object* edited_ = nullptr;
  int startViewKind_ = 2;
  Point3 startEye_{};
  Point3 startPerspEye_{};
  Point3 startTarget_{};
  Point3 startPerspTarget_{};
  bool savedDof_ = false;
  float savedDofStart_ = 0.0f;
  float savedDofRange_ = 0.0f;
  float savedDofBlur_ = 0.0f;
  int fontIndex_ = 0;
  Point3 appliedEye_{};
  Point3 appliedTarget_{};
  float lastChangeTime_ = 0.0f;
  CurvePoint keyCopy_{};
  int32_t keyIndex_ = -1;
  int32_t changeId_ = 0;
};

}  // namespace caldrix
