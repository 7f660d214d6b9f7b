#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace caldrix {

namespace platform {
class Wnd;
}
class ProgressDlg;
class RenderProgressDlg;
class WaitCursor;

// What the user sees of work on the user-interface thread that may take long: nothing for
// the first half second, then the wait cursor, and after two seconds the progress window
// with the step's text and its bar (Cancel only where the work can stop). The work calls
// Step between its pieces; the window is drawn and its Cancel heard there. Works nest: the
// innermost living one is Current, so that a step deep inside (a tree grown for a plant)
// can report to the work that holds it. UI thread only; time on the timers' clock.
class LongWork {
 public:
  static constexpr int kCursorAfterMs = 500;
  static constexpr int kProgressAfterMs = 2000;
  // The window's title where the work names none.
  static constexpr uint32_t kWaitTitleId = 30100;

  // `title` empty: "Čekejte prosím". `cancelFlag` null: the work cannot stop, the window has
  // no Cancel. `parent` null: the main frame window.
  LongWork(std::string title, bool* cancelFlag = nullptr, platform::Wnd* parent = nullptr);
  ~LongWork();
  LongWork(const LongWork&) = delete;
  LongWork& operator=(const LongWork&) = delete;

  // `done` of `total` pieces (total 0: unknown, the bar stays hidden) and the step's text.
  // False once the user cancelled.
  bool Step(int done, int total, std::string_view text = {});
  bool Cancelled() const { return cancelFlag_ && *cancelFlag_; }

  bool ShowsWaitCursor() const { return wait_ != nullptr; }
  // The progress window while it is open, else null.
  ProgressDlg* Progress() const;

  static LongWork* Current();

 private:
  void OpenProgress();

  std::string title_;
  bool* cancelFlag_;
  platform::Wnd* parent_;
  long long startMs_;
  LongWork* outer_;
  std::unique_ptr<WaitCursor> wait_;
  std::unique_ptr<ProgressDlg> progress_;
  std::unique_ptr<RenderProgressDlg> report_;
};

}  // namespace caldrix
