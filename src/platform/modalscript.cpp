/*
 * Holds one script for the whole process, made on first use and reached under a mutex; readers get
 * a copy, so its callbacks can run without the lock held.
 */
#include "platform/modalscript.h"

#include <mutex>

namespace caldrix::platform {

namespace {

std::mutex& ScriptMutex() {
  static std::mutex mutex;
  return mutex;
}

ModalScript& Script() {
  static ModalScript script;
  return script;
}

}  // namespace

void SetModalScript(ModalScript script) {
  std::lock_guard lock(ScriptMutex());
  Script() = std::move(script);
}

ModalScript GetModalScript() {
  std::lock_guard lock(ScriptMutex());
  return Script();
}

void SetFileDialogScript(FileDialogScript script) {
  std::lock_guard lock(ScriptMutex());
  Script().file = std::move(script);
}

}  // namespace caldrix::platform
