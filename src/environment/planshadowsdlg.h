#pragma once

#include <array>

#include "scene/planshadows.h"
#include "ui/basedialog.h"
#include "ui/slider.h"

namespace caldrix {

class Scene;
class Settings;

// "Plan Shadow Settings": the five design settings of the plan view's drop shadows, shown live
// in the view while the dialog is open. OK keeps the values; Cancel puts back those that held
// when it opened. The changes are design settings, not undoable edits. UI thread only.
class PlanShadowsDlg : public BaseDialog {
 public:
  static constexpr int kCommandId = 5108;
  static constexpr int kTemplateId = 4403;
  static constexpr int kEnableId = 3108;
  static constexpr int kOffsetSliderId = 3119;
  static constexpr int kOffsetEditId = 3424;
  static constexpr int kDarknessSliderId = 3121;
  static constexpr int kDarknessEditId = 3122;
  static constexpr int kSunDirectionId = 4397;
  static constexpr int kCustomDirectionId = 4398;
  static constexpr int kDirectionSliderId = 4399;
  static constexpr int kDirectionEditId = 4400;
  static constexpr int kHelpId = 9;
  static constexpr int kHelpTopic = 240;

  // Edits `settings`; `scene`, when given, has its plan shadows rebuilt after each change.
  PlanShadowsDlg(Settings& settings, Scene* scene);
  ~PlanShadowsDlg() override;

  PlanShadowSettings values;  // the working values, bound to the controls

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(bool save) override;
  void OnCommand(const platform::CommandEvent& event) override;
  void OnScroll(const platform::ScrollEvent& event) override;
  void OnCancel() override;

 private:
  void Refresh();
  void Write(const PlanShadowSettings& written);
  void CommitOffset();
  void CommitInteger(int editId, Slider& slider, int minimum, int maximum);

  Settings& settings_;
  Scene* scene_;
  PlanShadowSettings atOpening_;
  PlanShadowSettings written_;
  Slider offset_;
  Slider darkness_;
  Slider direction_;
};

// Runs the dialog on the design's settings; true when it closed with OK.
bool RunPlanShadowsDlg(Settings& settings, Scene* scene);

}  // namespace caldrix
