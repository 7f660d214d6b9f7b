/*
 * Runs all the windows' timers on one single-shot QTimer. Changes to the entries re-arm it for the
 * earliest due time; its timeout leads to FireDue, which calls the windows and arms it again.
 * Under the test clock the QTimer stays stopped and Advance calls FireDue instead. Entries hold
 * plain window pointers, so KillAll must run before a window goes away.
 */
#include <algorithm>
#include <utility>

#include "platform/clock.h"
#include "platform/toolkitstate.h"

namespace caldrix::platform {

TimerService::TimerService() {
  timer_.setSingleShot(true);
  timer_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&timer_, &QTimer::timeout, [this] { FireDue(Now()); });
}

int64_t TimerService::Now() const { return testClock_ ? testNowUs_ : TimeMicroseconds(); }

int64_t TimerClockMilliseconds() {
  const Application::Impl* toolkit = Toolkit();
  const int64_t us = toolkit && toolkit->timers ? toolkit->timers->Now() : TimeMicroseconds();
  return us / 1000;
}

void TimerService::Set(Wnd* wnd, int id, int periodMs) {
  // Setting an id again replaces its timer: the full period starts anew, under a new serial.
  Kill(wnd, id);
  const int64_t period = static_cast<int64_t>(periodMs) * 1000;
  entries_.push_back({wnd, id, period, Now() + period, nextSerial_++});
  Rearm();
}

bool TimerService::Kill(Wnd* wnd, int id) {
  auto it = std::find_if(entries_.begin(), entries_.end(),
                         [&](const Entry& e) { return e.wnd == wnd && e.id == id; });
  if (it == entries_.end()) return false;
  entries_.erase(it);
  Rearm();
  return true;
}

void TimerService::KillAll(Wnd* wnd) {
  std::erase_if(entries_, [&](const Entry& e) { return e.wnd == wnd; });
  Rearm();
}

void TimerService::UseTestClock(bool on) {
  if (on == testClock_) return;
  const int64_t before = Now();
  testClock_ = on;
  if (on) testNowUs_ = before;
  const int64_t after = Now();
  // Keeps the time left across the change of clock; a timer already overdue becomes due at once.
  for (Entry& e : entries_) e.dueUs = after + std::max<int64_t>(e.dueUs - before, 0);
  Rearm();
}

void TimerService::Advance(int ms) {
  if (!testClock_) return;
  const int64_t target = testNowUs_ + static_cast<int64_t>(std::max(ms, 0)) * 1000;
  for (;;) {
    auto earliest =
        std::min_element(entries_.begin(), entries_.end(),
                         [](const Entry& a, const Entry& b) { return a.dueUs < b.dueUs; });
    if (earliest == entries_.end() || earliest->dueUs > target) break;
    // The clock stops at each due time on the way, so a handler that reads Now or sets a timer
    // works from its own moment, not from `target`.
    testNowUs_ = std::max(testNowUs_, earliest->dueUs);
    FireDue(testNowUs_);
  }
  testNowUs_ = target;
}

void TimerService::FireDue(int64_t now) {
  // Serials are collected first because handlers may change `entries_`. Timers due at the same
  // time fire in the order they were set.
  std::vector<std::pair<int64_t, uint64_t>> due;
  for (const Entry& e : entries_)
    if (e.dueUs <= now) due.emplace_back(e.dueUs, e.serial);
  std::sort(due.begin(), due.end());
  for (const auto& [dueUs, serial] : due) {
    // A handler may kill or set timers, or end windows: look each one up again.
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [serial = serial](const Entry& e) { return e.serial == serial; });
    if (it == entries_.end()) continue;
    // A late timer fires once, not once for every period it missed.
    it->dueUs += it->periodUs;
    // With a period of 10 ms, a timer due at 100 and fired at 135 would be due at 110, already
    // past, so it goes to 145.
    if (it->dueUs <= now) it->dueUs = now + it->periodUs;
    // Copied out, since the handler may change the vector that `it` points into.
    Wnd* wnd = it->wnd;
    const int id = it->id;
    WndDispatch::Timer(*wnd, id);
  }
  Rearm();
}

void TimerService::Rearm() {
  if (testClock_ || entries_.empty()) {
    timer_.stop();
    return;
  }
  int64_t earliest = entries_.front().dueUs;
  for (const Entry& e : entries_) earliest = std::min(earliest, e.dueUs);
  const int64_t waitUs = std::max<int64_t>(earliest - Now(), 0);
  // Rounded up, so the QTimer does not wake before the entry is due: 1200 microseconds wait 2 ms.
  timer_.start(static_cast<int>((waitUs + 999) / 1000));
}

}  // namespace caldrix::platform
