#pragma once

#include <memory>
#include <string>

#include "panels/uitogglerow.h"

namespace caldrix {

class UICurveCmds;

// Toggles for the kind of an outline's curve (kind 22); the value "%d" 0 to 4 names the
// pressed one. Over selected objects the point commands sit above the toggles; in a
// creation-defaults panel only the first two kinds are offered.
class UICurveType : public UIToggleRow {
 public:
  // The id of the point-command row inside.
  static constexpr int32_t kCommandsId = 1;

  UICurveType(UIControl* owner, int32_t propId, const std::string& value,
              const std::string& limits);
  ~UICurveType() override;

  // Null in a creation-defaults panel.
  UICurveCmds* commands() { return commands_.get(); }

  void OnToggle(int index) override;
  void SetText(const std::string& text, bool final, bool notify) override;
  void Enable(bool enable) override;
  UILayout CalcSize(int width) override;

 protected:
  int RowTop() const override;
  void OnSize(int width, int height) override;

 private:
  std::unique_ptr<UICurveCmds> commands_;
};

}  // namespace caldrix
