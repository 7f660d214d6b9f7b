#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// The few application services that file handling needs before the application frame
// exists: its profile, its short name and its message boxes. The application installs the
// real ones at start-up; until then profile reads give defaults, writes are dropped, and
// messages go to the log only (questions are answered "No").

namespace caldrix {

namespace platform {
class Profile;
}

// Not owned; null uninstalls. Use from the user-interface thread.
void SetAppProfile(platform::Profile* profile);
platform::Profile* GetAppProfile();

// The short application name ("PhotoAppPartial" of "default.ini"); "Caldrix" until set.
void SetAppShortName(std::string_view name);
std::string GetAppShortName();

// Message-box answers, as the program tests them.
enum MessageAnswer : int { kAnswerOk = 1, kAnswerCancel = 2, kAnswerYes = 6, kAnswerNo = 7 };
enum class MessageKind { kError, kQuestionYesNo, kInformation, kQuestionYesNoCancel, kWarning };

// Shows `text` (already formatted) in a message box and returns the button pressed.
using MessagePresenter = std::function<int(MessageKind kind, const std::string& text)>;
void SetMessagePresenter(MessagePresenter presenter);

// The string-table text `id` with its first "%s" replaced by `argument` (the text is never
// used as a printf format, so a stray "%" in it or in the argument is harmless), logged and
// shown as an error.
void ShowErrorById(uint32_t id, std::string_view argument = {});
// The same for a question or information, not logged; returns the answer (kAnswerCancel
// while the program shuts down).
int ShowMessageById(uint32_t id, MessageKind kind, std::string_view argument = {});
// Shows a text as it stands, not logged.
int ShowMessageText(MessageKind kind, std::string_view text);
// The text that ShowErrorById and ShowMessageById show.
std::string FormatMessageById(uint32_t id, std::string_view argument);

// Logs `text` the first time it is asked for in this run and answers true; later calls with
// the same text log nothing and answer false (warnings that would repeat every frame).
bool LogMessageOnce(std::string_view text);

// The desktop's handling of files, installed by the application: the program that opens a
// file of that type (its name, empty when none); opening a web address or a file of the
// program's help; and opening a file the program wrote for the user (an export, a picture, a
// page it made) with the desktop's program for it (each false when refused or when it could
// not be started). Without them no program is found and nothing opens.
struct DesktopHandlers {
  std::function<std::string(const std::string& nativeFile)> associatedProgram;
  std::function<bool(const std::string& target)> open;
  std::function<bool(const std::string& nativeFile)> openFile;
};
void SetDesktopHandlers(DesktopHandlers handlers);
DesktopHandlers GetDesktopHandlers();

}  // namespace caldrix
