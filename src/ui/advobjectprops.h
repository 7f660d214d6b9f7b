#pragma once

#include <array>
#include <string>
#include <vector>

#include "scene/commands/advobjectpropscmd.h"
#include "ui/basedialog.h"

namespace caldrix {

class Object;
class Scene;

// The additional object properties dialog: the display and behaviour switches and the
// plan-shadow size of every selected object (groups and system objects left out) at once. A
// box whose objects differ shows mixed and leaves each object as it was; boxes that apply to
// none of the objects are disabled. OK files the changes as one AdvObjectPropsCmd.
class AdvObjectProps : public BaseDialog {
 public:
  using Check = AdvObjectPropsCmd::Check;
  // The command "Další vlastnosti objektu" that runs the dialog.
  static constexpr int kCommandId = 1062;
  static constexpr int kTemplateId = 4407;
  static constexpr int kSizeEditId = 4406;
  static constexpr int kHelpId = 9;
  static constexpr int kHelpTopic = 119;
  static constexpr int kBoxCount = AdvObjectPropsCmd::kBoxCount;
  // The check box of each AdvObjectPropsCmd::Box.
  static constexpr std::array<int, kBoxCount> kBoxIds = {4403, 10503, 4407, 4408, 10584, 4402,
                                                         4404, 3069,  3070, 4409, 4405,  3120};
  // The plan-shadow size is kept between these lengths (inches).
  static constexpr float kMinShadowSize = 1.0f;
  static constexpr float kMaxShadowSize = 24.0f;

  // Reads the states of the scene's selected objects; `scene` (not owned) outlives the
  // dialog.
  explicit AdvObjectProps(Scene& scene);

  // Runs the dialog over the selection and, after OK, executes its command (none when
  // nothing changes) and refreshes the frame. True after OK.
  static bool Run(Scene& scene);

  // The command the dialog's choices make (its records may be empty).
  std::unique_ptr<AdvObjectPropsCmd> MakeCommand() const;

  std::vector<Object*> objects;
  std::array<Check, kBoxCount> states{};
  std::string sizeText;
  // One per box, then the size field.
  std::array<bool, kBoxCount + 1> enabled{};

 protected:
  void DoDataExchange(bool save) override;
  void OnCommand(const platform::CommandEvent& event) override;

 private:
  void OnSizeKillFocus();
  void ApplyViewRule(int clickedId);

  Scene& scene_;
  std::string initialSizeText_;
};

}  // namespace caldrix
