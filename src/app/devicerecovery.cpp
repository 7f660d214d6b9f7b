#include "app/devicerecovery.h"

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/programsession.h"
#include "foundation/log.h"
#include "persist/fatalerror.h"
#include "persist/fileutils.h"
#include "persist/logfile.h"
#include "persist/nativepath.h"
#include "persist/startupoptions.h"
#include "persist/waitcursor.h"
#include "platform/folders.h"
#include "platform/process.h"
#include "scene/designfile.h"
#include "scene/scene.h"

namespace caldrix {

namespace {

constexpr uint32_t kStrGraphicsCardError = 6173;
// The restarted process is told so by its exit code.
constexpr int kRestartExitCode = 1;

bool recoveryInProgress = false;

struct Restart {
  std::filesystem::path program;
  std::function<void(int code)> endProcess;
};

Restart& TheRestart() {
  static Restart restart;
  return restart;
}

// Ends the program through the fatal-error path with the video card's name in the text.
void GraphicsCardFatal() {
  const RenderDevice* device = Device();
  ReportFatalErrorById(kStrGraphicsCardError, device ? device->adapterText : std::string());
}

}  // namespace

void SetRestartProgram(const std::filesystem::path& program,
                       std::function<void(int code)> endProcess) {
  TheRestart() = {program, std::move(endProcess)};
}

void SaveRecoveryAndRestart(ProgramSession& session, DeviceFailure failure) {
  if (recoveryInProgress) return;
  if (!session.IsRunning() || failure == DeviceFailure::kOther) {
    GraphicsCardFatal();
    return;
  }
  DesignFile& design = session.design();
  // A half-read or half-written design cannot be saved, and a run that edits an embedded
  // design for another program must not come back as a separate one.
  if (design.loadCounter > 0 || design.saveCounter > 0 ||
      !GetStartupOptions().EditDesignFile.empty()) {
    GraphicsCardFatal();
    return;
  }
  WaitCursor wait;
  recoveryInProgress = true;
  const std::string copy = MakeUniqueTempFileName(".recovery");
  // Without its copy the restart would lose the design: the fatal path saves what it can.
  if (copy.empty() || !design.SaveDesign(copy, false, true, false, false)) {
    LogError("The recovery copy could not be saved; no restart");
    GraphicsCardFatal();
    return;
  }
  // Nothing may ask to save the design on the way out.
  session.scene().modified = false;
  SetShuttingDown(true);

  std::filesystem::path program = TheRestart().program;
  if (program.empty()) program = platform::ExecutablePath();
  const std::optional<std::filesystem::path> folder = platform::ProgramFolder();
  // The new process appends to the log.
  const bool logOpen = session.log().IsOpen();
  session.log().Close();
  platform::Process restart;
  if (!restart.Start(program, {"-devicerecovery", NativeDisplayPath(copy)},
                     folder.value_or(std::filesystem::path()))) {
    SetShuttingDown(false);
    if (logOpen) session.log().Open({}, true);
    LogError("Could not restart %s: %s", program.c_str(), restart.errorText().c_str());
    GraphicsCardFatal();
    return;
  }
  if (TheRestart().endProcess) {
    TheRestart().endProcess(kRestartExitCode);
    return;
  }
  std::_Exit(kRestartExitCode);
}

}  // namespace caldrix
