#include "persist/appservices.h"

#include <mutex>

#include "foundation/log.h"
#include "foundation/stringtable.h"

namespace caldrix {

namespace {

struct Services {
  std::mutex mutex;
  platform::Profile* profile = nullptr;
  std::string shortName = "Caldrix";
  MessagePresenter presenter;
  DesktopHandlers desktop;
};
Services& TheServices() {
  static Services services;
  return services;
}

int Present(MessageKind kind, const std::string& text) {
  if (IsShuttingDown()) return kAnswerCancel;
  MessagePresenter presenter;
  {
    std::lock_guard lock(TheServices().mutex);
    presenter = TheServices().presenter;
  }
  if (presenter) return presenter(kind, text);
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

void SetDesktopHandlers(DesktopHandlers handlers) {
  std::lock_guard lock(TheServices().mutex);
  TheServices().desktop = std::move(handlers);
}

DesktopHandlers GetDesktopHandlers() {
  std::lock_guard lock(TheServices().mutex);
  return TheServices().desktop;
}

std::string FormatMessageById(uint32_t id, std::string_view argument) {
  std::string text = GetResString(id);
  size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, argument);
  return text;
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
