#pragma once

// The program as the user starts it, for the benchmarks that time whole commands: the main
// window with its property panel and no welcome screen, every message answered with OK, the
// families' services attached, `clock` and `pump` as its clock and message pump. Not started
// yet: the caller runs InitInstance.

#include <memory>
#include <string>
#include <utility>

#include "app/app.h"
#include "app/appclock.h"
#include "app/appwin.h"
#include "app/frameparts.h"
#include "app/messagepump.h"
#include "app/programmain.h"
#include "app/proppanelframe.h"
#include "persist/appservices.h"

namespace caldrix {

inline std::unique_ptr<App> MakeBenchProgram(SystemClock& clock, ToolkitPump& pump) {
  SetMessagePresenter([](MessageKind, const std::string&) { return kAnswerOk; });
  AppEnvironment environment;
  environment.makeFrame = []() -> std::unique_ptr<FrameHost> {
    FrameParts parts;
    parts.makePropertyPanel = &MakePropDlgPanel;
    parts.showWelcome = [] { return -1; };
    return std::make_unique<AppWin>(*GetApp(), std::move(parts));
  };
  AttachFamilyServices(environment.hooks);
  environment.clock = &clock;
  environment.pump = &pump;
  environment.openLog = false;
  environment.commandLine = "caldrix";
  return std::make_unique<App>(std::move(environment));
}

}  // namespace caldrix
