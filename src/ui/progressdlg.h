#pragma once

#include <memory>
#include <string_view>

#include "platform/dialog.h"

namespace caldrix {

namespace platform {
class ProgressBar;
}
class Button;
class Static;

// The modeless progress window of long operations that run on the user-interface thread.
// The operation opens it, advances it while it pumps messages itself, polls the optional
// cancel flag that the Cancel button sets, and destroys it at the end. While it is open the
// window it was opened over ignores the user (it is blocked, not disabled, so nothing in it
// is drawn greyed, and a window that was disabled before stays so).
class ProgressDlg : public platform::Dialog {
 public:
  static constexpr int kProgressId = 3221;
  static constexpr int kTextId = 4371;

  // `templateId` 4057, or 4058 for the taller layout.
  explicit ProgressDlg(int templateId = 4057);
  ~ProgressDlg() override;

  // Clears and keeps the cancel flag (null: no Cancel button, and Escape and Enter do
  // nothing), then shows the dialog with `title`, centred over `parent` (null: the main
  // frame window), which it blocks.
  bool Open(std::string_view title, bool* cancelFlag, platform::Wnd* parent = nullptr);

  // Shows `position` at once, without animating towards it; does nothing while
  // `showProgress` is cleared. A position at or beyond `rangeEnd` shows a full bar.
  void SetPos(int position);
  // Describes the current step.
  void SetText(std::string_view text);

  int templateId = 4057;
  int rangeEnd = 100;     // the bar's range end, as the owner set it on the bar
  int confirmTextId = 0;  // a yes/no question asked before a cancel; 0 cancels at once
  bool showProgress = true;

  platform::ProgressBar* progress() const;
  Button* cancelButton() const;
  Static* text() const;

 protected:
  std::unique_ptr<platform::Wnd> CreateItem(const platform::DialogItem& item,
                                            const platform::Rect& rect) override;
  void OnPaint(platform::Canvas& canvas) override;
  void OnOK() override;
  void OnCancel() override;

 private:
  bool* cancelFlag_ = nullptr;
};

}  // namespace caldrix
