#pragma once

#include "ui/basedialog.h"

namespace caldrix {

// The UI-test player's options: start from File > New (the sample design), a random delay
// after each played record, and playing the recording over and over. They start as the
// profile's "PlayTestUI_NewFile" (1), "PlayTestUI_Delay" (0) and "PlayTestUI_Loop" (1); OK
// ("Použít") stores them there.
class PlayTestUIDlg : public BaseDialog {
 public:
  static constexpr int kTemplateId = 10637;
  static constexpr int kLoopId = 10638;
  static constexpr int kDelayId = 10639;
  static constexpr int kNewFileId = 10640;

  PlayTestUIDlg();

  bool loop = true;
  bool randomDelay = false;
  bool newFile = true;

 protected:
  void DoDataExchange(bool save) override;
  void OnOK() override;
};

}  // namespace caldrix
