// A user's first session, end to end and short: the program with its windows, its families and
// its real property panels opens the sample designs, selects each of their objects in turn
// (each shows its page), takes every tool of the palette (each shows its creation settings),
// switches the view, undoes and redoes. Whatever the program says, it must never report a
// broken invariant ("Check failed") on the way, and no grayed button may leave the user
// without its reason.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/appclock.h"
#include "app/appwin.h"
#include "app/commandtable.h"
#include "app/messagepump.h"
#include "app/programmain.h"
#include "foundation/log.h"
#include "objects/object.h"
#include "persist/appservices.h"
#include "persist/datapaths.h"
#include "persist/startupoptions.h"
#include "platform/folders.h"
#include "platform/profile.h"
#include "platform/testing/testkit.h"
#include "scene/scene.h"
#include "ui/maintools.h"
#include "ui/toolbar.h"
#include "view/view.h"

namespace caldrix::test {
namespace {

namespace kit = platform::testkit;

constexpr const char* kDesigns[] = {"data\\samples\\sample.oyp", "data\\samples\\zahrada.oyp"};

class TrialPath : public ::testing::Test {
 protected:
  void SetUp() override {
    kit::App();
    platform::SetProgramFolder(CALDRIX_SOURCE_DIR);
    // The program opens with the first sample design, as from the command line: no welcome.
    StartupOptions options;
    options.StartupFile = GetFullDataPath(kDesigns[0]);
    SetStartupOptions(options);
    AppEnvironment environment;
    AttachWindowedServices(environment);
    AttachFamilyServices(environment.hooks);
    // What the program would ask the user is answered here: the video card's notice once, and
    // every message (a design's missing kinds, a tool's question) as its first button.
    environment.hooks.showVideoCardMessage = [] { return true; };
    environment.clock = &clock;
    environment.pump = &pump;
    environment.openLog = false;
    environment.commandLine = "caldrix";
    app = std::make_unique<App>(std::move(environment));
    ASSERT_TRUE(app->InitInstance(CALDRIX_SOURCE_DIR));
    SetMessagePresenter([this](MessageKind, const std::string& text) {
      messages.push_back(text);
      return kAnswerNo;
    });
    frame = AppWin::Global();
    ASSERT_NE(frame, nullptr);
    frame->Move({0, 0, 1000, 700});
    ASSERT_TRUE(kit::ShowActive(*frame));
  }
  void TearDown() override {
    app.reset();
    SetMessagePresenter({});
    SetStartupOptions({});
    platform::SetProgramFolder({});
  }

  // A few passes of the program's own loop.
  void Run(int passes = 4) {
    for (int i = 0; i < passes; ++i) app->RunPass();
  }
  Scene& scene() { return app->session().scene(); }

  SystemClock clock;
  ToolkitPump pump;
  std::unique_ptr<App> app;
  AppWin* frame = nullptr;
  std::vector<std::string> messages;
};

TEST_F(TrialPath, ASessionOfNormalUseReportsNoBrokenInvariant) {
  LogCapture log;
  for (const char* design : kDesigns) {
    SCOPED_TRACE(design);
    if (design != kDesigns[0]) {
      ASSERT_TRUE(app->OpenDocumentFile(GetFullDataPath(design)));
    }
    Run();
    // One object of each kind of the design on its own, as a click selects it.
    std::vector<Object*> objects;
    std::set<int32_t> kinds;
    for (Object* object : scene().Objects().UpdateOrder()) {
      if (!object->IsTerrain() && kinds.insert(object->GetTypeId()).second)
        objects.push_back(object);
    }
    for (Object* object : objects) {
      scene().SelectObjects({object});
      Run(2);
    }
    // Every tool of every palette page that this build has (their settings are the same
    // whatever the design: once).
    for (const auto& page : frame->mainTools()->pages) {
      if (design != kDesigns[0]) break;
      if (!page) continue;
      for (const ToolbarButton& button : page->buttons) {
        const CommandInfo* command = frame->FindCommand(button.commandId);
        if (button.IsSeparator() || !command || command->Tool < 0 ||
            !frame->availability().IsAvailable(button.commandId))
          continue;
        frame->DispatchCommand(button.commandId);
        Run(2);
        frame->DispatchCommand(1701);  // back to select and move
      }
    }
    // Whatever the design and the tool leave grayed on the palette and the edit toolbar says
    // in its tip why it is grayed.
    std::vector<Toolbar*> bars = {frame->editToolbar()};
    for (const auto& page : frame->mainTools()->pages) bars.push_back(page.get());
    for (Toolbar* bar : bars) {
      if (!bar) continue;
      for (const ToolbarButton& button : bar->buttons) {
        if (button.IsSeparator() || button.state != -1) continue;
        EXPECT_TRUE(bar->whyDisabled && !bar->whyDisabled(button.commandId).empty())
            << "grayed button " << button.commandId << " says nothing";
      }
    }
    for (int view : {View::kCommandPlan, View::kCommandPerspective, View::kCommandPlan}) {
      frame->DispatchCommand(view);
      Run(2);
    }
    for (int command : {App::kUndoCommand, App::kRedoCommand}) {
      frame->DispatchCommand(command);
      Run(2);
    }
  }
  for (const std::string& line : log.Lines())
    EXPECT_EQ(line.find("Check failed"), std::string::npos) << line;
}

}  // namespace
}  // namespace caldrix::test
