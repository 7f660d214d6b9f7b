/*
 * Holds the services that the application installs, in one object made on first use, and routes
 * the message functions through them. The setters and getters work under a single mutex. The
 * message functions build their text and end in Present, which asks the installed presenter or
 * picks an answer itself.
 */
#include "persist/appservices.h"

#include <mutex>
#include <set>

#include "foundation/log.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"

namespace caldrix {

namespace {

// The mutex guards the fields below it. For the profile that covers the pointer, not the object it
// points to.
struct Services {
  std::mutex mutex;
  platform::Profile* profile = nullptr;
  std::string shortName = "Caldrix";
  MessagePresenter presenter;
  DesktopHandlers desktop;
  std::set<std::string, std::less<>> loggedOnce;
};
Services& TheServices() {
  static Services services;
  return services;
}

int Present(MessageKind kind, const std::string& text) {
  if (IsShuttingDown()) return kAnswerCancel;
  // The presenter is copied under the lock and called after it is released. The mutex is not
  // recursive, so a presenter that used these services with the lock held would deadlock.
  MessagePresenter presenter;
  {
    std::lock_guard lock(TheServices().mutex);
    presenter = TheServices().presenter;
  }
  if (presenter) return presenter(kind, text);
  // Without a presenter a question gets its most cautious answer: Cancel where there is one,
  // otherwise No. Other kinds answer OK.
  if (kind == MessageKind::kQuestionYesNoCancel) return kAnswerCancel;
  return kind == MessageKind::kQuestionYesNo ? kAnswerNo : kAnswerOk;
}

}  // namespace

void SetAppProfile(platform::Profile* profile) {
  std::lock_guard lock(TheServices().mutex);
  TheServices().profile = profile;
}

platform::Profile* GetAppProfile() {
  std::lock_guard lock(TheServices().mutex);
  return TheServices().profile;
}

void SetAppShortName(std::string_view name) {
  std::lock_guard lock(TheServices().mutex);
  TheServices().shortName = name;
}

std::string GetAppShortName() {
  std::lock_guard lock(TheServices().mutex);
  return TheServices().shortName;
}

void SetMessagePresenter(MessagePresenter presenter) {
  std::lock_guard lock(TheServices().mutex);
  TheServices().presenter = std::move(presenter);
}

bool LogMessageOnce(std::string_view text) {
  {
    std::lock_guard lock(TheServices().mutex);
    // emplace reports whether the text was new, so of two threads with the same text one logs it.
    if (!TheServices().loggedOnce.emplace(text).second) return false;
  }
  LogLine(LogLevel::kInfo, text);
  return true;
}

void SetDesktopHandlers(DesktopHandlers handlers) {
  std::lock_guard lock(TheServices().mutex);
  TheServices().desktop = std::move(handlers);
}

DesktopHandlers GetDesktopHandlers() {
  std::lock_guard lock(TheServices().mutex);
  return TheServices().desktop;
}

std::string FormatMessageById(uint32_t id, std::string_view argument) {
  return FillTextPlaceholder(GetResString(id), argument);
}

void ShowErrorById(uint32_t id, std::string_view argument) {
  std::string text = FormatMessageById(id, argument);
  LogError("%s", text.c_str());
  Present(MessageKind::kError, text);
}

int ShowMessageText(MessageKind kind, std::string_view text) {
  return Present(kind, std::string(text));
}

int ShowMessageById(uint32_t id, MessageKind kind, std::string_view argument) {
  return Present(kind, FormatMessageById(id, argument));
}

}  // namespace caldrix
