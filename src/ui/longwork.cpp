#include "ui/longwork.h"

#include <algorithm>
#include <utility>

#include "foundation/text/stringtable.h"
#include "persist/waitcursor.h"
#include "platform/clock.h"
#include "ui/progressdlg.h"
#include "ui/renderprogressdlg.h"

namespace caldrix {

namespace {

LongWork* current = nullptr;

}  // namespace

LongWork::LongWork(std::string title, bool* cancelFlag, platform::Wnd* parent)
    : title_(title.empty() ? GetResString(kWaitTitleId) : std::move(title)),
      cancelFlag_(cancelFlag),
      parent_(parent),
      startMs_(platform::TimerClockMilliseconds()),
      outer_(current) {
  if (cancelFlag_) *cancelFlag_ = false;
  current = this;
}

LongWork::~LongWork() {
  current = outer_;
  report_.reset();
  progress_.reset();
}

LongWork* LongWork::Current() { return current; }

ProgressDlg* LongWork::Progress() const {
  return progress_ && progress_->IsWindow() ? progress_.get() : nullptr;
}

void LongWork::OpenProgress() {
  progress_ = std::make_unique<ProgressDlg>();
  if (!progress_->Open(title_, cancelFlag_, parent_)) {
    progress_.reset();
    return;
  }
  report_ = std::make_unique<RenderProgressDlg>(*progress_, cancelFlag_);
}

bool LongWork::Step(int done, int total, std::string_view text) {
  const long long elapsed = platform::TimerClockMilliseconds() - startMs_;
  if (!wait_ && elapsed >= kCursorAfterMs) wait_ = std::make_unique<WaitCursor>();
  // The outer work's window already speaks for a nested one.
  const bool outerShows = outer_ && outer_->Progress();
  if (!progress_ && !outerShows && elapsed >= kProgressAfterMs) OpenProgress();
  if (ProgressDlg* dialog = Progress()) {
    dialog->showProgress = total > 0;
    if (total > 0) dialog->SetPos(std::clamp(done, 0, total) * dialog->rangeEnd / total);
    if (!text.empty()) dialog->SetText(text);
    report_->PumpMessages();
  } else if (outerShows) {
    outer_->report_->PumpMessages();
  }
  return !Cancelled();
}

}  // namespace caldrix
