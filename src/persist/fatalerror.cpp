#include "persist/fatalerror.h"

#include <atomic>
#include <string>

#include "foundation/log.h"
#include "persist/appservices.h"

namespace caldrix {

void InstallFatalErrorPath(std::function<void()> writeRecoveryCopy) {
  SetFatalErrorHandler([writeRecoveryCopy = std::move(writeRecoveryCopy)](const std::string& text) {
    static std::atomic<bool> inside{false};
    // A fatal error while the recovery copy is written must not start another copy.
    if (!inside.exchange(true) && writeRecoveryCopy) writeRecoveryCopy();
    // The text is already in the log; only show it.
    ShowMessageText(MessageKind::kError, text.empty() ? "Terminating without message" : text);
  });
}

}  // namespace caldrix
