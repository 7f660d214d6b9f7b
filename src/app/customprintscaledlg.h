#pragma once

#include <string>

#include "ui/basedialog.h"

namespace caldrix {

// A print scale of the user's own: a paper length (0.01..96 inches, in the user's small
// units) that stands for a length of the design (1..36000 inches).
class CustomPrintScaleDlg : public BaseDialog {
 public:
  static constexpr int kTemplateId = 4362;
  static constexpr int kPaperId = 3194;
  static constexpr int kWorldId = 3349;
  static constexpr int kHelpId = 9;
  static constexpr int kHelpTopic = 224;

  CustomPrintScaleDlg(float worldLength, float paperLength);

  float WorldLength() const;
  // The paper text read in the default small unit when it names none.
  float GetPaperLength() const;

  std::string worldText;
  std::string paperText;

 protected:
  void DoDataExchange(bool save) override;
  void OnCommand(const platform::CommandEvent& event) override;
};

// The dialog over the current scale; true after OK with both lengths set.
bool AskCustomPrintScale(float& paperLength, float& worldLength);

}  // namespace caldrix
