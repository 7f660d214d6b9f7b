#pragma once

#include <cstdint>
#include <vector>

#include "panels/propdlg.h"

namespace caldrix {

class Object;

// The page of doors and windows, over the selected objects or over a creation tool's
// settings; each kind names its help topics. UI thread only.
class WallObjectPropDlg : public PropDlg {
 public:
  WallObjectPropDlg(const std::vector<Object*>& selection, int32_t objectTopic, int32_t toolTopic);
  WallObjectPropDlg(std::vector<Prop>* props, int32_t typeId, int32_t objectTopic, int32_t toolTopic);

  int32_t GetHelpTopic() override { return isTemplate ? toolTopic_ : objectTopic_; }
  // The model chooser offers "Editovat materiály..." while the selection shows one model.
  void RefreshControls() override;
  // "Editovat materiály...": the custom material dialog over the selection.
  void OnButton(int32_t id) override;

  static constexpr int32_t kCustomMaterialDialog = 4010;

 private:
  int32_t objectTopic_;
  int32_t toolTopic_;
};

class WindowPropDlg : public WallObjectPropDlg {
 public:
  static constexpr int32_t kObjectHelpTopic = 348;
  static constexpr int32_t kToolHelpTopic = 103;
  explicit WindowPropDlg(const std::vector<Object*>& selection)
      : WallObjectPropDlg(selection, kObjectHelpTopic, kToolHelpTopic) {}
  WindowPropDlg(std::vector<Prop>* props, int32_t typeId)
      : WallObjectPropDlg(props, typeId, kObjectHelpTopic, kToolHelpTopic) {}
};

class DoorPropDlg : public WallObjectPropDlg {
 public:
  static constexpr int32_t kObjectHelpTopic = 155;
  static constexpr int32_t kToolHelpTopic = 23;
  explicit DoorPropDlg(const std::vector<Object*>& selection)
      : WallObjectPropDlg(selection, kObjectHelpTopic, kToolHelpTopic) {}
  DoorPropDlg(std::vector<Prop>* props, int32_t typeId)
      : WallObjectPropDlg(props, typeId, kObjectHelpTopic, kToolHelpTopic) {}
};

}  // namespace caldrix
