#pragma once

#include "ui/basedialog.h"

namespace caldrix {

// The UI-test recorder's options: whether the recording starts from File > New. Starts as
// the profile's "RecordTestUI_NewFile" (1 when unset); OK ("Použít") stores it there.
class RecordTestUIDlg : public BaseDialog {
 public:
  static constexpr int kTemplateId = 10641;
  static constexpr int kNewFileId = 10640;

  RecordTestUIDlg();

  bool newFile = true;

 protected:
  void DoDataExchange(bool save) override;
  void OnOK() override;
};

}  // namespace caldrix
