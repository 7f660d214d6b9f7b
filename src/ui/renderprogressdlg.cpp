#include "ui/renderprogressdlg.h"

#include "platform/application.h"
#include "ui/progressdlg.h"

namespace caldrix {

namespace {

// Long enough to draw the dialog and hear a click; short beside a sample.
constexpr int kPumpBudgetMs = 50;

}  // namespace

RenderProgressDlg::RenderProgressDlg(ProgressDlg& dialog, const bool* cancelFlag)
    : dialog_(dialog), cancelFlag_(cancelFlag) {}

bool RenderProgressDlg::IsCancelled() { return cancelFlag_ && *cancelFlag_; }

void RenderProgressDlg::SetPos(int percent) { dialog_.SetPos(percent); }

void RenderProgressDlg::SetText(std::string_view text) {
  if (dialog_.IsWindow()) dialog_.SetText(text);
}

void RenderProgressDlg::PumpMessages() {
  platform::Application* application = platform::Application::Instance();
  if (!application || !dialog_.IsWindow()) return;
  // Only the dialog hears the user: the design must not change under a render.
  const platform::Application::PumpResult pumped =
      application->PumpMessagesFor(dialog_, kPumpBudgetMs);
  if (pumped.quit) application->PostQuit(pumped.code);
}

}  // namespace caldrix
