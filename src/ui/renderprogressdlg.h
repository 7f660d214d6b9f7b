#pragma once

#include <string_view>

#include "render/framerender.h"

namespace caldrix {

class ProgressDlg;

// A long render's progress in an open progress dialog: the percent on its bar, the step
// text in its text line, and the messages let through between samples so that the dialog is
// drawn and its Cancel heard (only the dialog hears the user meanwhile, so the design cannot
// change under the render). A quit asked for while the render pumps ends that pumping and
// is asked for again, so that the program's own loop still sees it. UI thread only.
class RenderProgressDlg : public RenderProgress {
 public:
  // `cancelFlag` is the flag the dialog was opened with (null: the render cannot be
  // cancelled). Both outlive this object.
  RenderProgressDlg(ProgressDlg& dialog, const bool* cancelFlag);

  bool IsCancelled() override;
  void SetPos(int percent) override;
  void SetText(std::string_view text) override;
  void PumpMessages() override;

 private:
  ProgressDlg& dialog_;
  const bool* cancelFlag_;
};

}  // namespace caldrix
