/*
 * Runs the whole application object against a fake clock, device, frame and message pump, so that
 * start-up, the frame loop, closing and the caches can be checked without a window. The fakes and
 * the subsystem hooks write their calls into one journal, whose order the tests compare. Start
 * builds the application from the fixture's fakes, and start-up options and device properties have
 * to be set before it. After that a test moves the clock, makes a pass and looks at the counters.
 * Closing goes from the frame's closed flag through the pump's quit result to the end of the loop.
 */
#include "app/app.h"

#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/appclock.h"
#include "app/appdevice.h"
#include "app/messagepump.h"
#include "foundation/log.h"
#include "foundation/math/box3.h"
#include "models/model.h"
#include "objects/cmd.h"
#include "objects/group.h"
#include "objects/object.h"
#include "objects/objecttable.h"
#include "objects/resmgr.h"
#include "objects/resource.h"
#include "objects/resourceregistries.h"
#include "objects/undolist.h"
#include "persist/appservices.h"
#include "persist/datapaths.h"
#include "persist/logfile.h"
#include "persist/nativepath.h"
#include "persist/settings.h"
#include "persist/startupoptions.h"
#include "platform/folders.h"
#include "platform/profile.h"
#include "render/textures/cubetex.h"
#include "render/textures/scratchimage.h"
#include "render/textures/texture.h"
#include "scene/designfile.h"
#include "scene/scene.h"
#include "support/tempdir.h"
#include "trees/hdtreeseed.h"
#include "trees/treegenerator.h"
#include "support/forkedchild.h"

namespace caldrix {
namespace {

namespace fs = std::filesystem;
using platform::ShowCommand;
using platform::WindowPlacement;

// The calls the fakes saw, in order.
using Journal = std::vector<std::string>;

// Real time plays no part here: the clock moves when a test advances it or the application sleeps.
// A sleep is also added up in slept, so a test can tell sleeping from other passing of time.
class FakeClock final : public AppClock {
 public:
  int64_t Microseconds() override { return now; }
  void Sleep(int milliseconds) override {
    slept += milliseconds;
    now += int64_t{milliseconds} * 1000;
  }
  // Takes seconds and keeps whole microseconds: 0.016 adds 16000.
  void Advance(double seconds) { now += static_cast<int64_t>(seconds * 1e6); }

  int64_t now = 7'000'000;
  int slept = 0;
};

// Writes to the fixture's journal by reference, so the device's steps stand in one order with
// those of the frame and the hooks.
class FakeDevice final : public AppDevice {
 public:
  explicit FakeDevice(Journal& journal) : journal_(journal) {}
  int DeviceClass() override { return deviceClass; }
  bool IsBasicDisplayDriver() override { return basicDriver; }
  void CreateShaders() override { journal_.push_back("device.CreateShaders"); }
  void Release() override { journal_.push_back("device.Release"); }
  PictureMotion LastPictureMotion() override { return motion; }

  // Set before Start by tests that want a weak device. With class 2 start-up makes the grass map,
  // with class 0 it does not.
  int deviceClass = 2;
  bool basicDriver = false;
  PictureMotion motion;

 private:
  Journal& journal_;
};

// The application owns this frame, and the fixture keeps a plain pointer to it for reading the
// counters. Calls whose order matters go to the journal, while frequent ones such as drawing and
// idling are counted.
class FakeFrame final : public FrameHost {
 public:
  FakeFrame(Journal& journal, FakeDevice* device) : journal_(journal), device_(device) {}
  bool Create() override {
    journal_.push_back("frame.Create");
    return true;
  }
  AppDevice* Device() override { return device_; }
  void SetUpFrame() override { journal_.push_back("frame.SetUpFrame"); }
  void Show(ShowCommand show, const std::optional<WindowPlacement>&) override {
    journal_.push_back("frame.Show " + std::to_string(static_cast<int>(show)));
  }
  std::optional<WindowPlacement> GetPlacement() override { return placement; }
  bool IsMinimized() override { return minimized; }
  bool IsActive() override { return active; }
  bool IsLayingOut() override { return false; }
  bool HasView() override { return true; }
  int ViewKind() override { return viewKind; }
  void SetViewKind(int kind) override {
    viewKind = kind;
    journal_.push_back("frame.SetViewKind " + std::to_string(kind));
  }
  void ZoomToBox(const Box3&) override { journal_.push_back("frame.ZoomToBox"); }
  void DrawView() override {
    ++draws;
    // Runs inside the draw, after it has been counted, so a test can make a change in the middle
    // of a frame.
    if (whileDrawing) whileDrawing();
  }
  void SetHelpBarText(const std::string& text) override { helpBar = text; }
  // The count is used as an index into an array of two, so 0 and 1 are the values the loop may
  // pass.
  void Idle(int count) override { ++idles[count]; }
  void PostCommand(int32_t id) override {
    journal_.push_back("frame.PostCommand " + std::to_string(id));
  }
  void RefreshSelectionUI() override { ++refreshes; }
  void ResetPropertyPanel() override { journal_.push_back("frame.ResetPropertyPanel"); }
  void Close() override {
    journal_.push_back("frame.Close");
    // FakePump reads this flag and reports quit at its next call, so the loop ends one pass after
    // the frame closed.
    closed = true;
  }

  std::optional<WindowPlacement> placement =
      WindowPlacement{0, ShowCommand::kNormal, {-1, -1}, {-1, -1}, {10, 20, 810, 620}};
  bool minimized = false;
  bool active = true;
  int viewKind = -2;
  int draws = 0;
  int refreshes = 0;
  std::function<void()> whileDrawing;
  int idles[2] = {0, 0};
  bool closed = false;
  std::string helpBar;

 private:
  Journal& journal_;
  AppDevice* device_;
};

// Reports quit once the frame has closed. Its wait for messages lets the clock run on by the
// time waited, when one is given (no message ever comes).
class FakePump final : public MessagePump {
 public:
  Result Pump(int budgetMs) override {
    ++passes;
    budget = budgetMs;
    Result result;
    result.quit = frame && frame->closed;
    // Input is reported in each pass until the test clears the flag again, unlike a real message,
    // which is taken from the queue once.
    result.nonTimerMessages = input;
    return result;
  }
  void Wait(int timeoutMs) override {
    ++waits;
    // Without a clock a wait takes no time at all. With one, a wait of 50 ms moves the clock on by
    // 0.05 s, so loops that run until a given time come to their end.
    if (clock) clock->Advance(timeoutMs / 1000.0);
    // A message that ends the wait is handled in it, as the toolkit's wait does.
    if (duringWait) {
      // Moved out and cleared before the call, so the handler runs in one wait only and may set a
      // new one for a later wait.
      std::function<void()> handle = std::move(duringWait);
      duringWait = nullptr;
      handle();
    }
  }

  FakeFrame* frame = nullptr;
  std::function<void()> duringWait;
  FakeClock* clock = nullptr;
  bool input = false;
  int passes = 0;
  int waits = 0;
  int budget = 0;
};

// A command that only counts.
class CountingCmd final : public Cmd {
 public:
  // The balance shows the state of the command: 1 after Do, 0 again after Undo. The counter
  // belongs to the test, so it can be read without touching the command in the undo list.
  explicit CountingCmd(int* balance) : Cmd(0, kMergeNone), balance_(balance) {}
  void Do() override {
    NoteDo();
    ++*balance_;
  }
  void Undo() override {
    NoteUndo();
    --*balance_;
  }

 private:
  int* balance_;
};

class AppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetProgramFolder(CALDRIX_SOURCE_DIR);
    SetStartupOptions({});
    // Takes the place of the message dialogs: the text is kept for the test, and the question gets
    // whatever answer holds at that moment. It captures the fixture, which is why TearDown has to
    // remove it.
    SetMessagePresenter([this](MessageKind kind, const std::string& text) {
      messages.push_back({kind, text});
      return answer;
    });
  }
  void TearDown() override {
    // The application goes first, while the presenter, the options and the program folder it ran
    // with are still in place.
    app.reset();
    SetMessagePresenter({});
    SetStartupOptions({});
    platform::SetProgramFolder({});
  }

  // Every subsystem step recorded in the journal.
  SubsystemHooks RecordingHooks() {
    SubsystemHooks hooks;
    // Makes a hook that appends its own name to the journal. The name is kept as a bare pointer,
    // which holds because the callers pass string literals.
    auto record = [this](const char* name) { return [this, name] { journal.push_back(name); }; };
    hooks.fillColorTemperatureTable = record("fillColorTemperatureTable");
    hooks.createSplash = record("createSplash");
    hooks.createArrowShapes = record("createArrowShapes");
    hooks.createResourceCompanions = record("createResourceCompanions");
    hooks.loadPlantDefaults = record("loadPlantDefaults");
    hooks.createSnowMap = record("createSnowMap");
    hooks.loadCursorTable = record("loadCursorTable");
    hooks.startSound = record("startSound");
    hooks.destroySplash = record("destroySplash");
    hooks.setTool = [this](int tool, int argument) {
      journal.push_back("setTool " + std::to_string(tool) + " " + std::to_string(argument));
    };
    hooks.createGrassMap = [this](int quality) {
      journal.push_back("createGrassMap " + std::to_string(quality));
    };
    hooks.showVideoCardMessage = [this] {
      // The return value stands for the user's wish not to see the message again.
      journal.push_back("showVideoCardMessage");
      return suppressVideoMessage;
    };
    hooks.startAutoTest = [this] {
      journal.push_back("startAutoTest");
      // The first run asks for a redraw and ticks from within the tick. A nested frame would
      // therefore have a reason to run and would show up as a second step and a second frame.
      return SubsystemHooks::FrameStep([this] {
        // The runner's step may pump a modal loop, which ticks again (after a change).
        if (++autoTestSteps == 1) {
          GetApp()->RequestRedraw();
          GetApp()->Tick();
        }
      });
    };
    hooks.startSampleExport = [this] {
      journal.push_back("startSampleExport");
      // A step that does nothing is enough, since the export test looks at the length of the
      // frames and not at what is exported.
      return SubsystemHooks::FrameStep([] {});
    };
    hooks.checkForUpdates = record("checkForUpdates");
    hooks.stopTestTools = record("stopTestTools");
    hooks.stopSound = record("stopSound");
    hooks.releaseSubsystems = record("releaseSubsystems");
    hooks.destroyCursorTable = record("destroyCursorTable");
    return hooks;
  }

  // Starts the application with the fakes; `withFrame` false: headless.
  bool Start(bool withFrame = true, const fs::path& folder = CALDRIX_SOURCE_DIR) {
    AppEnvironment environment;
    environment.clock = &clock;
    environment.pump = &pump;
    // Off unless a test sets it before Start, so one test alone works with a log file on disk.
    environment.openLog = openLog;
    environment.commandLine = "caldrix";
    environment.hooks = RecordingHooks();
    if (withFrame) {
      // Called by the application when it needs its frame. The raw pointers kept here and in the
      // pump are good until the application is destroyed, and a second Start replaces them.
      environment.makeFrame = [this]() -> std::unique_ptr<FrameHost> {
        auto made = std::make_unique<FakeFrame>(journal, &device);
        frame = made.get();
        pump.frame = frame;
        return made;
      };
    }
    app = std::make_unique<App>(std::move(environment));
    return app->InitInstance(folder);
  }

  // Compares whole entries with their arguments, so "frame.Show 3" is not found when the frame was
  // shown with 1.
  bool Journaled(const std::string& call) const {
    return std::find(journal.begin(), journal.end(), call) != journal.end();
  }

  struct Shown {
    MessageKind kind;
    std::string text;
  };
  Journal journal;
  FakeClock clock;
  FakeDevice device{journal};
  FakePump pump;
  FakeFrame* frame = nullptr;
  // Declared after the clock, the device and the pump, whose addresses it was given. Members are
  // destroyed in reverse order, so it would go before them even without TearDown.
  std::unique_ptr<App> app;
  std::vector<Shown> messages;
  // A question to save is answered with no unless a test says otherwise, so no test saves a design
  // by accident.
  int answer = kAnswerNo;
  bool suppressVideoMessage = false;
  bool openLog = false;
  int autoTestSteps = 0;
};

// ---- Start-up and shut-down ----------------------------------------------------------------

TEST_F(AppTest, StartUpAndShutDownRunEveryServiceInOrder) {
  // Captures from before Start on, because the command line is logged during start-up.
  LogCapture log;
  ASSERT_TRUE(Start());
  EXPECT_EQ(GetApp(), app.get());
  EXPECT_FALSE(app->IsHeadless());
  // The whole journal is compared, so a step that is missing, added or out of place fails. The
  // splash spans the slow part: it is made before the frame and gone before the frame is shown.
  const Journal startUp = {
      "fillColorTemperatureTable",
      "createSplash",
      "createArrowShapes",
      "createResourceCompanions",
      "frame.Create",
      "loadPlantDefaults",
      "device.CreateShaders",
      "createSnowMap",
      "frame.SetUpFrame",
      "loadCursorTable",
      "startSound",
      "destroySplash",
      "setTool 5 0",
      "createGrassMap 1",
      "frame.Show 3",
      "frame.SetViewKind 2",
      "frame.ZoomToBox",  // the new design's terrain
      "frame.PostCommand 1024",
      "checkForUpdates",
  };
  EXPECT_EQ(journal, startUp);
  EXPECT_EQ(app->frameCounter(), 1u);  // start-up ran one frame
  EXPECT_EQ(frame->draws, 1);
  EXPECT_EQ(app->versionText(), "Verze 25.05");
  EXPECT_EQ(app->documentExtension(), ".oyp");
  ASSERT_EQ(app->controls().size(), 2u);
  EXPECT_EQ(app->controls()[1], &app->session().scene());
  EXPECT_TRUE(log.Contains("Command line: 'caldrix'"));
  EXPECT_NE(app->controls()[0], nullptr);  // the tool manager, made through the object factory
  EXPECT_FALSE(log.Contains("Tool manager: not in this build"));

  // Emptied so that the shut-down steps can be compared as a list of their own.
  journal.clear();
  app->ExitInstance();
  const Journal shutDown = {"stopTestTools", "stopSound", "releaseSubsystems", "device.Release",
                            "destroyCursorTable"};
  EXPECT_EQ(journal, shutDown);
  ASSERT_FALSE(log.Lines().empty());
  EXPECT_EQ(log.Lines().back(), "Close complete");
  // ExitInstance has already taken down the object table and the registries. GetApp is checked
  // further down, after the application object itself has been destroyed.
  EXPECT_EQ(GetObjectTable(), nullptr);
  EXPECT_EQ(GetResourceRegistries(), nullptr);
  app.reset();
  EXPECT_EQ(GetApp(), nullptr);
  EXPECT_FALSE(IsShuttingDown());
}

// The log file itself ends with the last line.
TEST_F(AppTest, TheLogFileEndsWithCloseComplete) {
  // Has to come before Start, which copies it into the environment.
  openLog = true;
  ASSERT_TRUE(Start());
  // Read while the session is still running; the file itself is read after ExitInstance, when its
  // last line has been written.
  const std::optional<fs::path> path = NativeFromPortable(app->session().log().path());
  ASSERT_TRUE(path.has_value());
  app->ExitInstance();
  const std::string text = test::TempDir::ReadUtf16(*path);
  const std::string last = "Close complete\r\n";
  // Has to stop the test for a shorter text: the subtraction in the next line would wrap around
  // and substr would throw.
  ASSERT_GE(text.size(), last.size());
  EXPECT_EQ(text.substr(text.size() - last.size()), last);
  EXPECT_NE(text.find("[Frame 1]"), std::string::npos);  // lines carry the frame counter
}

TEST_F(AppTest, WithoutAFrameStartUpStopsBeforeIt) {
  LogCapture log;
  // Start-up succeeds without a frame, so running headless is a normal state and not a failure.
  ASSERT_TRUE(Start(false));
  EXPECT_TRUE(app->IsHeadless());
  EXPECT_TRUE(log.Contains("No main frame in this build: running headless"));
  EXPECT_FALSE(Journaled("loadPlantDefaults"));
  EXPECT_TRUE(app->controls().empty());
  // The services are there: an empty design, the caches.
  EXPECT_TRUE(app->session().design().IsUntitled());
  EXPECT_NE(GetResourceRegistries(), nullptr);
  app->ExitInstance();
  EXPECT_EQ(log.Lines().back(), "Close complete");
  EXPECT_TRUE(Journaled("destroySplash"));  // the splash of start-up does not outlive it
}

TEST_F(AppTest, ImportingADesignShowsNoSplashAndKeepsTheFrameHidden) {
  StartupOptions options;
  options.ImportDesignMode = true;
  SetStartupOptions(options);
  device.basicDriver = true;  // would offer the video-card message
  ASSERT_TRUE(Start());
  EXPECT_FALSE(Journaled("createSplash"));
  EXPECT_FALSE(Journaled("frame.Show 3"));
  EXPECT_FALSE(Journaled("frame.SetViewKind 2"));
  EXPECT_FALSE(Journaled("showVideoCardMessage"));
}

TEST_F(AppTest, AfterADeviceLossTheRecoveryCopyOpensUntitledAndModified) {
  test::TempDir dir;
  // The recovery runs on a copy in a temporary folder, which leaves the sample in the source tree
  // alone.
  const fs::path copy = dir.path() / "recovery.oyp";
  fs::copy_file(fs::path(CALDRIX_SOURCE_DIR) / "data/samples/sample.oyp", copy);
  StartupOptions options;
  options.DeviceRecoveryMode = true;
  options.RecoveryFile = copy.string();
  options.StartupFile = copy.string();  // dropped in favour of the recovery copy
  SetStartupOptions(options);
  ASSERT_TRUE(Start());
  EXPECT_FALSE(Journaled("createSplash"));
  DesignFile& design = app->session().design();
  EXPECT_TRUE(design.IsUntitled());
  // The flag that makes a close ask about saving, so the recovered work is not dropped silently.
  EXPECT_TRUE(app->session().scene().modified);
  EXPECT_TRUE(design.changedSinceBackup);
  EXPECT_GT(app->session().scene().layers.Count(), 1);  // the copy's layers
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back().kind, MessageKind::kWarning);
  EXPECT_EQ(messages.back().text, FormatMessageById(10612, {}));
  EXPECT_FALSE(Journaled("frame.PostCommand 1024"));
}

TEST_F(AppTest, ACommandLineDesignThatFailsToOpenLeavesAnEmptyDesign) {
  StartupOptions options;
  // Nothing exists under this name, so the open has to fail.
  options.StartupFile = (fs::path(CALDRIX_SOURCE_DIR) / "no such design.oyp").string();
  SetStartupOptions(options);
  // A design that cannot be opened does not stop start-up: it still returns true and goes on with
  // a new design.
  ASSERT_TRUE(Start());
  EXPECT_FALSE(messages.empty());  // the open said why
  EXPECT_TRUE(app->session().design().IsUntitled());
  // Nothing but the new design's ground and its compass.
  ASSERT_EQ(app->session().scene().Objects().Size(), 2u);
  EXPECT_NE(app->session().scene().TerrainObject(), nullptr);
  EXPECT_NE(app->session().scene().CompassObject(), nullptr);
}

TEST_F(AppTest, TheWelcomeDialogWaitsForNoBatchJob) {
  StartupOptions options;
  options.AutoTestMode = true;
  SetStartupOptions(options);
  LogCapture log;
  ASSERT_TRUE(Start());
  // Command 1024 is posted at the end of an ordinary start. A dialog opened by it would hold up a
  // job that runs with nobody there to close it.
  EXPECT_FALSE(Journaled("frame.PostCommand 1024"));
  EXPECT_TRUE(Journaled("startAutoTest"));
  EXPECT_TRUE(log.Contains("Starting auto test"));
}

TEST_F(AppTest, TheVideoCardMessageIsOfferedOnceForWeakDevices) {
  // Class 0 is what brings up the message here; the display driver flag stays false.
  device.deviceClass = 0;
  suppressVideoMessage = true;
  ASSERT_TRUE(Start());
  EXPECT_TRUE(Journaled("showVideoCardMessage"));
  EXPECT_FALSE(Journaled("createGrassMap 1"));  // no grass map below a full hardware device
  // The default given is 0, so reading 1 proves that the entry was written.
  EXPECT_EQ(GetAppProfile()->GetInt("Settings", "HWChecked", 0), 1);
  // The note is kept in the profile and not in the application, so a second instance in the same
  // test must find it and stay quiet. The journal is emptied, or the first call would still be
  // found.
  app.reset();
  journal.clear();
  ASSERT_TRUE(Start());
  EXPECT_FALSE(Journaled("showVideoCardMessage"));
}

TEST_F(AppTest, TheNewDesignOnTheSoftwareDeviceStartsWithoutItsSlowEffects) {
  // Class 0 has to take the masks that DefaultRenderMasks gives for true, class 2 those for false.
  // The application is made anew for each class, because start-up is where the choice is made.
  for (int deviceClass : {0, 2}) {
    device.deviceClass = deviceClass;
    suppressVideoMessage = true;
    ASSERT_TRUE(Start());
    ASSERT_NE(Settings::Global(), nullptr);
    const std::array<uint32_t, 4> masks = Settings::DefaultRenderMasks(deviceClass == 0);
    EXPECT_EQ(Settings::Global()->RP_Design, masks[0]) << deviceClass;
    EXPECT_EQ(Settings::Global()->RP_Tervalo, masks[1]) << deviceClass;
    app.reset();
    journal.clear();
  }
  // Were both sets of masks equal, the loop above would pass whichever one start-up took.
  EXPECT_NE(Settings::DefaultRenderMasks(true)[0], Settings::DefaultRenderMasks(false)[0]);
}

// The stored placement: its show state, or maximised.
TEST_F(AppTest, TheStoredWindowPlacementDecidesHowTheFrameOpens) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    std::string expected;
  };
  // The base for the cases: hidden differs from it in the show command alone, so a different
  // result comes from that value.
  WindowPlacement normal{0, ShowCommand::kNormal, {-1, -1}, {-1, -1}, {10, 20, 810, 620}};
  WindowPlacement hidden = normal;
  hidden.showCommand = ShowCommand::kHide;
  const auto normalBytes = normal.ToBytes();
  const auto hiddenBytes = hidden.ToBytes();
  // A usable placement opens the frame with its own show command, here 1. The hidden state, an
  // entry cut from 44 to 40 bytes and a missing entry all lead to 3 instead, so a stored value can
  // never open the program invisibly.
  const Case cases[] = {
      {"normal", {normalBytes.begin(), normalBytes.end()}, "frame.Show 1"},
      {"show command 0", {hiddenBytes.begin(), hiddenBytes.end()}, "frame.Show 3"},
      {"not 44 bytes", {normalBytes.begin(), normalBytes.begin() + 40}, "frame.Show 3"},
      {"none", {}, "frame.Show 3"},
  };
  for (const Case& c : cases) {
    // Each case has a profile of its own, so the entry of one case cannot reach the next, and
    // empty bytes really mean no entry.
    test::TempDir dir;
    platform::Profile profile(dir.path() / "profile.ini");
    if (!c.bytes.empty())
      profile.WriteBinary("Settings", "AppWindow", c.bytes.data(), c.bytes.size());
    SetAppProfile(&profile);
    journal.clear();
    ASSERT_TRUE(Start()) << c.name;
    EXPECT_TRUE(Journaled(c.expected)) << c.name;
    // The profile is local to this turn of the loop, so the application that uses it has to go
    // first.
    app.reset();
    SetAppProfile(nullptr);
  }
}

// ---- Main loop and frame tick --------------------------------------------------------------

TEST_F(AppTest, TheFrameTickKeepsItsClocksInBounds) {
  ASSERT_TRUE(Start());
  ResourceRegistries& registries = app->session().registries();
  // Start-up ran frame 1 and the first purge, the next one 10 s later.
  const float start = app->frameTime();
  EXPECT_FLOAT_EQ(registries.nextPurgeTime(), start + 10.0f);
  // Gives the pass a normal frame length of 16 ms, so the frame count taken next starts from an
  // ordinary frame.
  clock.Advance(0.016);
  app->RunPass();
  const uint32_t frames = app->frameCounter();
  EXPECT_EQ(pump.budget, App::kPumpBudgetMs);

  // Two passes within the same millisecond: no frame.
  app->RunPass();
  // The clock has not moved since the last frame, so neither pass has any time to show.
  app->RunPass();
  EXPECT_EQ(app->frameCounter(), frames);

  // A change of the design runs a frame even then, with the shortest step.
  app->RequestRedraw();
  app->RunPass();
  EXPECT_EQ(app->frameCounter(), frames + 1);
  // No time has passed, yet the step is not 0: the lower bound takes its place.
  EXPECT_FLOAT_EQ(app->frameStep(), App::kMinFrameStep);

  // A long pause: the time jumps, the step does not.
  const float before = app->frameTime();
  clock.Advance(5.0);
  app->RunPass();
  EXPECT_NEAR(app->frameTime() - before, 5.0f, 1e-3f);
  // The step is capped although the frame time moved by the full 5 s. Whatever moves by the step
  // therefore makes no leap after a pause.
  EXPECT_FLOAT_EQ(app->frameStep(), App::kMaxFrameStep);
  EXPECT_FLOAT_EQ(app->animationStep(), App::kMaxFrameStep);
  // About 5 s have gone by since start, half of the purge interval.
  EXPECT_FLOAT_EQ(registries.nextPurgeTime(), start + 10.0f);  // not due yet

  // Paused: the frame runs, the animation clock stands.
  app->RaiseAnimationPause();
  const float animation = app->animationClock();
  clock.Advance(0.05);
  app->RunPass();
  // Three frames since the count was taken: the redraw, the one after 5 s and this paused one.
  EXPECT_EQ(app->frameCounter(), frames + 3);
  EXPECT_FLOAT_EQ(app->animationStep(), 0.0f);
  EXPECT_FLOAT_EQ(app->animationClock(), animation);
  app->LowerAnimationPause();
  app->LowerAnimationPause();  // never below 0
  // Raised once and lowered twice: a count of -1 would swallow the next pause.
  EXPECT_EQ(app->animationPauseCount(), 0);

  // Ten seconds after the first purge, the next.
  clock.Advance(5.0);
  // The advances add up to 0.016 + 5 + 0.05 + 5 = 10.066 s, just past the purge time. The next
  // purge is counted from this frame and not from the time that was due.
  app->RunPass();
  EXPECT_FLOAT_EQ(registries.nextPurgeTime(), app->frameTime() + 10.0f);
}

TEST_F(AppTest, TheSampleExportStepsExactlyAHundredthOfASecond) {
  StartupOptions options;
  options.ExportSamplesMode = true;
  SetStartupOptions(options);
  ASSERT_TRUE(Start());
  EXPECT_FALSE(Journaled("frame.PostCommand 1024"));
  // The clock stands still in the first and third turn and jumps 3 s in the second. The step has
  // to be the same each time, which keeps the exported frames evenly spaced.
  for (int i = 0; i < 3; ++i) {
    const float before = app->frameTime();
    clock.Advance(i == 1 ? 3.0 : 0.0);  // real time does not matter
    // Called directly, without the pass around it, so the fixed step of the tick is measured
    // alone.
    app->Tick();
    EXPECT_FLOAT_EQ(app->frameTime() - before, App::kSampleExportStep);
    EXPECT_FLOAT_EQ(app->frameStep(), App::kSampleExportStep);
  }
}

TEST_F(AppTest, AnInactiveProgramSleepsUnlessABatchJobRuns) {
  ASSERT_TRUE(Start());
  frame->minimized = true;
  const uint32_t frames = app->frameCounter();
  clock.Advance(1.0);
  app->RunPass();
  EXPECT_EQ(app->frameCounter(), frames);
  // Exactly one sleep: start-up did not sleep at all, and the pass slept once instead of running a
  // frame.
  EXPECT_EQ(clock.slept, App::kInactiveSleepMs);
  frame->minimized = false;
  // Visible but not active now, so each of the two states is shown to be enough on its own.
  frame->active = false;
  app->RunPass();
  EXPECT_EQ(app->frameCounter(), frames);

  // The job mode is taken from the options at start-up, so it needs a new application. Start then
  // points frame to the new fake frame.
  app.reset();
  StartupOptions options;
  options.AutoTestMode = true;
  SetStartupOptions(options);
  ASSERT_TRUE(Start());
  frame->minimized = true;
  const uint32_t testFrames = app->frameCounter();
  clock.Advance(1.0);
  app->RunPass();
  EXPECT_EQ(app->frameCounter(), testFrames + 1);
}

// A step that ticks again (a modal loop) does not nest a second frame.
TEST_F(AppTest, ATickInsideATickDoesNothing) {
  StartupOptions options;
  options.AutoTestMode = true;
  SetStartupOptions(options);
  ASSERT_TRUE(Start());
  const uint32_t frames = app->frameCounter();
  // Half a second makes a frame due, so the outer tick is sure to run.
  clock.Advance(0.5);
  app->Tick();
  EXPECT_EQ(app->frameCounter(), frames + 1);
  // The one run belongs to this tick: the step had not run before it, and the tick made from
  // within the step added none.
  EXPECT_EQ(autoTestSteps, 1);
}

// The view is drawn on demand. An idle window draws nothing in two seconds (the loop waits
// for messages instead of spinning, and its ticks go on); input and changes draw one frame
// per pass however many came; a picture that changes by itself keeps drawing while it does.
TEST_F(AppTest, TheViewDrawsOnlyWhatChanged) {
  ASSERT_TRUE(Start());
  // Waits have to take time from here on. Otherwise an idle loop would move on by 1 ms a pass, and
  // the waiting would not be seen in the clock.
  pump.clock = &clock;
  EXPECT_EQ(frame->draws, 1);  // start-up's first frame
  // Runs passes for the given time and returns how many frames were drawn in it. The clock moves 1
  // ms before each pass, so the loop ends even if no pass waits, and longer waits make it end in
  // fewer passes.
  auto passes = [&](double seconds) {
    const int before = frame->draws;
    const int64_t end = clock.now + static_cast<int64_t>(seconds * 1e6);
    while (clock.now < end) {
      clock.Advance(0.001);
      app->RunPass();
    }
    return frame->draws - before;
  };
  // The result is left unused: these draws are expected, and they have to be over before the idle
  // window is measured.
  passes(0.1);  // what start-up's design asked for
  const uint32_t ticks = app->frameCounter();
  EXPECT_EQ(passes(2.0), 0);
  EXPECT_GT(app->frameCounter(), ticks);  // the ticks go on without drawing
  // The application waited for messages during the idle time instead of running pass after pass.
  EXPECT_GT(pump.waits, 0);
  EXPECT_FALSE(app->FrameWanted());

  // An object of the design that nothing has asked a frame for.
  auto* object = dynamic_cast<Object*>(app->CreateObjectByName("Group"));
  ASSERT_NE(object, nullptr);
  app->session().scene().AddObject(object);
  // Lets any drawing that the new object causes finish, so it is not counted for the first change
  // below.
  passes(0.1);

  // Everything that came before a frame is drawn by that one frame.
  const struct {
    const char* name;
    std::function<void()> change;
  } changes[] = {
      {"input", [&] { pump.input = true; }},
      {"an object rebuilt without a request", [&] { object->MarkDirty(Object::kDirtyFull); }},
      {"a change of the design", [&] { app->RequestRedraw(); }},
      {"a change of the view", [&] { app->RequestFrame(); }},
      {"all of them",
       [&] {
         // Four reasons at once, one of them given twice, still have to end in a single draw.
         pump.input = true;
         app->RequestRedraw();
         app->RequestRedraw();
         app->RequestFrame();
       }},
  };
  for (const auto& c : changes) {
    SCOPED_TRACE(c.name);
    c.change();
    const int before = frame->draws;
    clock.Advance(0.016);
    app->RunPass();
    // The pump would go on reporting input, and the half second that follows could not be quiet.
    pump.input = false;
    EXPECT_EQ(frame->draws, before + 1);
    // Nothing may be left over from the change: a request that was not cleared by its frame would
    // draw again here.
    EXPECT_EQ(passes(0.5), 0);
  }

  // A running animation draws every frame; paused (a dialog open) it stands, and draws again
  // when the pause ends. A picture still settling draws until it has settled.
  device.motion.animated = true;
  // The device reports the motion of the last picture, so a first frame is asked for to set the
  // drawing going.
  app->RequestFrame();
  // A loose lower bound: the exact number depends on how long the loop waits between frames.
  EXPECT_GE(passes(0.5), 5);
  app->RaiseAnimationPause();
  // A frame already under way may still be drawn after the pause begins, so the first 0.1 s does
  // not count.
  passes(0.1);
  EXPECT_EQ(passes(0.5), 0);
  // No frame is asked for here: the end of the pause has to start the drawing by itself.
  app->LowerAnimationPause();
  EXPECT_GE(passes(0.5), 5);
  device.motion = {};
  passes(0.1);
  EXPECT_EQ(passes(0.5), 0);
  device.motion.settling = true;
  app->RequestFrame();
  EXPECT_GE(passes(0.5), 5);
  // The picture has settled. One more frame may be needed to notice it, and the short run before
  // the last check allows for that.
  device.motion = {};
  passes(0.1);
  EXPECT_EQ(passes(2.0), 0);
}

// A change refreshes the frame's bars and menus (Undo, Cut, ...) once, in the pass it was
// made in or the next one, wherever it was made: by a click handled in the idle wait, in
// the pump, or while a frame draws.
TEST_F(AppTest, EveryChangeOfTheDesignRefreshesTheBarsOnce) {
  ASSERT_TRUE(Start());
  pump.clock = &clock;
  // Twenty passes of 20 ms, 0.4 s in all, use up whatever is still pending, so the counters stand
  // still before and after each case.
  auto settle = [&] {
    for (int i = 0; i < 20; ++i) {
      clock.Advance(0.02);
      app->RunPass();
    }
  };
  settle();
  const struct {
    const char* name;
    std::function<void()> make;
  } places[] = {
      {"in the idle wait",
       [&] {
         // Runs within the wait, at a point where the pass has already been through the pump. The
         // input flag set here is therefore seen by the pump in the next pass.
         pump.duringWait = [&] {
           pump.input = true;
           app->RequestRedraw();
         };
       }},
      {"in the pump", [&] { app->RequestRedraw(); }},
      {"while the frame draws",
       [&] {
         // A frame has to be wanted first, or the pass might not draw and the change would never
         // be made.
         app->RequestFrame();
         frame->whileDrawing = [&] {
           frame->whileDrawing = nullptr;
           app->RequestRedraw();
         };
       }},
  };
  for (const auto& place : places) {
    SCOPED_TRACE(place.name);
    const int refreshes = frame->refreshes;
    const int draws = frame->draws;
    place.make();
    clock.Advance(0.02);
    app->RunPass();
    pump.input = false;
    clock.Advance(0.02);
    // The second pass picks up a change that came too late in the first, in its wait or during its
    // draw. The single refresh may fall in either of the two.
    app->RunPass();
    EXPECT_EQ(frame->refreshes, refreshes + 1);
    // At least one and not exactly one: a change made while a frame draws needs another frame to
    // be seen.
    EXPECT_GE(frame->draws, draws + 1);
    settle();
    // Still one after twenty more passes, so the refresh is not repeated later.
    EXPECT_EQ(frame->refreshes, refreshes + 1);
  }
}

// A batch job photographs the view: it draws every frame, changed or not.
TEST_F(AppTest, ABatchJobDrawsEveryFrame) {
  StartupOptions options;
  options.AutoTestMode = true;
  SetStartupOptions(options);
  ASSERT_TRUE(Start());
  const int before = frame->draws;
  for (int i = 0; i < 5; ++i) {
    clock.Advance(0.02);
    app->RunPass();
  }
  // Five passes, five draws, though nothing asked for a frame.
  EXPECT_EQ(frame->draws, before + 5);
  // A wait would hold up the job, as no message is going to come and end it.
  EXPECT_EQ(pump.waits, 0);
}

TEST_F(AppTest, IdleProcessingFollowsMessagesAndRunsOncePerPass) {
  ASSERT_TRUE(Start());
  app->RunPass();
  EXPECT_EQ(frame->idles[0], 0);
  EXPECT_EQ(frame->idles[1], 1);
  // A pass with input calls Idle with 0 and then also with 1, each once, so the counts go from 0
  // and 1 to 1 and 2. The quiet pass before it called Idle with 1 alone.
  pump.input = true;
  app->RunPass();
  EXPECT_EQ(frame->idles[0], 1);
  EXPECT_EQ(frame->idles[1], 2);
}

// ---- Close ---------------------------------------------------------------------------------

TEST_F(AppTest, ClosingWithUnsavedChangesAsksFirst) {
  LogCapture log;
  ASSERT_TRUE(Start());
  // Set by hand, since it is this flag that makes the close ask and not an actual edit.
  app->session().scene().modified = true;

  answer = kAnswerCancel;
  app->RequestClose();
  // RunPass returns false as long as the loop is to go on. After a cancelled close the frame is
  // still open and the program runs as before.
  EXPECT_FALSE(app->RunPass());
  EXPECT_TRUE(log.Contains("Close canceled (unsaved changes)"));
  EXPECT_FALSE(frame->closed);

  answer = kAnswerNo;
  app->RequestClose();
  // False again although the frame has closed in this pass: the pump reports quit at its next
  // call.
  EXPECT_FALSE(app->RunPass());
  EXPECT_TRUE(frame->closed);
  EXPECT_TRUE(Journaled("frame.ResetPropertyPanel"));
  const std::optional<std::vector<uint8_t>> stored =
      GetAppProfile()->GetBinary("Settings", "AppWindow");
  ASSERT_TRUE(stored.has_value());
  // Reads the stored bytes back into a placement, so writing and reading are checked against each
  // other.
  EXPECT_EQ(WindowPlacement::FromBytes(*stored), frame->placement);

  // The pump reports quit once the frame is gone: the loop ends through shut-down.
  EXPECT_TRUE(app->RunPass());
  EXPECT_EQ(log.Lines().back(), "Close complete");
}

TEST_F(AppTest, AMinimisedCloseKeepsTheStoredPlacement) {
  test::TempDir dir;
  // A fresh profile, because the check below is for a missing entry and one stored by another test
  // would spoil it.
  platform::Profile profile(dir.path() / "profile.ini");
  SetAppProfile(&profile);
  ASSERT_TRUE(Start());
  frame->minimized = true;
  app->RequestClose();
  app->RunPass();
  EXPECT_TRUE(frame->closed);
  // Nothing is written for a minimised window, so a placement stored earlier would stay for the
  // next start.
  EXPECT_FALSE(profile.GetBinary("Settings", "AppWindow").has_value());
  EXPECT_TRUE(app->RunPass());
  // The local profile has to outlive the application that uses it, so the application is destroyed
  // by hand here.
  app.reset();
  SetAppProfile(nullptr);
}

TEST_F(AppTest, OpeningARecentDesignAsksToSaveFirst) {
  ASSERT_TRUE(Start());
  const std::string sample = GetFullDataPath("data\\samples\\sample.oyp");
  app->session().scene().modified = true;
  answer = kAnswerCancel;
  // The result is true for a cancelled open as well, so the untitled design is what shows that
  // nothing was opened.
  EXPECT_TRUE(app->OpenDocumentFile(sample));
  EXPECT_TRUE(app->session().design().IsUntitled());
  // With no as the answer the changes are dropped and the open goes on.
  answer = kAnswerNo;
  EXPECT_TRUE(app->OpenDocumentFile(sample));
  EXPECT_FALSE(app->session().design().IsUntitled());
}

// ---- Objects and undo ----------------------------------------------------------------------

TEST_F(AppTest, ObjectsAndCommandsGoThroughTheFrontEnds) {
  LogCapture log;
  ASSERT_TRUE(Start());
  EXPECT_EQ(app->CreateObjectByName("NoSuchKind"), nullptr);
  EXPECT_TRUE(log.Contains("Control class NoSuchKind not found"));
  Control* group = app->CreateObjectByName("Group");
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->GetTypeId(), Group::TypeId);
  // Copied beforehand, because the group must not be touched once its deletion has been flushed.
  const ObjectRef handle = group->handle;
  app->session().objects().QueueDelete(group);
  // QueueDelete only puts the object in line; after the flush its slot in the table is empty.
  app->FlushDeletes();
  EXPECT_EQ(app->session().objects().At(handle.Index), nullptr);

  int balance = 0;
  app->ExecuteCommand(std::make_unique<CountingCmd>(&balance));
  EXPECT_EQ(balance, 1);
  EXPECT_TRUE(app->OnCommand(App::kUndoCommand));
  EXPECT_EQ(balance, 0);
  EXPECT_TRUE(app->OnCommand(App::kUndoCommand));  // nothing left: ignored
  EXPECT_EQ(balance, 0);
  EXPECT_TRUE(app->OnCommand(App::kRedoCommand));
  EXPECT_EQ(balance, 1);
  // A command that nobody knows is reported as not handled. Undo with an empty list, above, still
  // counts as handled.
  EXPECT_FALSE(app->OnCommand(57600));
  EXPECT_FALSE(app->OnKeyDown(0x41));  // no control takes it
}

// ---- Caches --------------------------------------------------------------------------------

TEST_F(AppTest, OnePathInAnyFormGivesOneTexture) {
  ASSERT_TRUE(Start());
  Texture* relative = app->GetTexture("data\\default\\noise.dds", 0);
  ASSERT_NE(relative, nullptr);
  // Pointers are compared: a full path, other letter case and forward slashes all have to lead to
  // the same cache entry. A second copy under another key would waste memory and miss reloads.
  EXPECT_EQ(app->GetTexture(GetFullDataPath("data\\default\\noise.dds"), 0), relative);
  EXPECT_EQ(app->GetTexture("DATA\\Default\\NOISE.dds", 0), relative);
  EXPECT_EQ(app->GetTexture("data/default/noise.dds", 0), relative);
  // Nobody holds it: it survives until the next purge only.
  ResMgr& textures = app->session().registries().textures();
  const int32_t count = textures.Count();
  // The count falls by exactly one, so the purge takes the unheld texture and leaves those that
  // are in use.
  app->PurgeCaches();
  EXPECT_EQ(textures.Count(), count - 1);
}

// A picture replaced on disk: every texture made from that file is read again, no other.
TEST_F(AppTest, ReloadingAFileReloadsOnlyItsTextures) {
  ASSERT_TRUE(Start());
  Texture* noise = app->GetTexture("data\\default\\noise.dds", 0);
  Texture* dither = app->GetTexture("data\\default\\dither.dds", 0);
  ASSERT_NE(noise, nullptr);
  ASSERT_NE(dither, nullptr);
  const uint32_t width = noise->width;
  // The zero widths serve as marks: a texture read again gets its real width back, while one left
  // alone keeps the 0.
  noise->width = 0;
  dither->width = 0;
  // Given as a full path to one file with its name in capitals, so the match has to ignore letter
  // case and the form of the path.
  app->ReloadTexturesInFolder(GetFullDataPath("data\\default\\NOISE.dds"));
  EXPECT_EQ(noise->width, width);
  EXPECT_EQ(dither->width, 0u);
}

TEST_F(AppTest, TheDefaultCubeMapsComeFromTheLibrary) {
  LogCapture log;
  ASSERT_TRUE(Start());
  ASSERT_NE(app->irradiance(), nullptr);
  EXPECT_EQ(app->irradiance()->name(), "data\\sky\\irradiance.dds");
  EXPECT_NE(app->defaultCube(), nullptr);
  EXPECT_NE(app->blackCube(), nullptr);
  EXPECT_NE(app->previewEnvironment(), nullptr);
  // None of the cube maps loaded at start-up had to be replaced by a fallback.
  EXPECT_FALSE(log.Contains("not found, loading"));
  // A cube map that is missing falls back to the default one.
  CubeTexture* missing = app->GetCubeTexture("data\\sky\\no_such_sky.dds", 0);
  ASSERT_NE(missing, nullptr);
  EXPECT_TRUE(log.Contains("data\\sky\\no_such_sky.dds not found, loading"));
  // The fallback is recognised by its width, which has to match that of the default cube map.
  EXPECT_EQ(missing->width, app->defaultCube()->width);
}

TEST_F(AppTest, ModelInstancesAreNumberedCopiesOfOneSource) {
  LogCapture log;
  ASSERT_TRUE(Start());
  Resource* first = app->GetModelInstance("data\\models\\bench.cxm");
  Resource* second = app->GetModelInstance("data\\models\\bench.cxm");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  // An instance is named by the path, a bar and a running number, for example the path followed by
  // "|7". The checks below cut off the prefix and compare the numbers.
  const std::string key = "data\\models\\bench.cxm|";
  ASSERT_EQ(first->name().rfind(key, 0), 0u) << first->name();
  ASSERT_EQ(second->name().rfind(key, 0), 0u) << second->name();
  EXPECT_LT(std::stoi(first->name().substr(key.size())),
            std::stoi(second->name().substr(key.size())));
  // The model library reads them: the missing file is replaced by the default model, and
  // both instances keep the one source alive.
  auto* model = dynamic_cast<Model*>(first);
  ASSERT_NE(model, nullptr);
  // The flag stays clear because the bench file was not read and the default model took its place.
  EXPECT_EQ(model->flags & kModelFileRead, 0u);
  EXPECT_EQ(model->Source(), app->GetModel("data\\models\\bench.cxm"));
  EXPECT_EQ(model->GetSourcePath(), "data\\models\\bench.cxm");
  EXPECT_TRUE(log.Contains("Model data\\models\\bench.cxm not found, loading"));
  EXPECT_FALSE(log.Contains("No model loader"));
  // The shared source is found under any letter case, whereas GetModelInstance above made a new
  // object at each call.
  EXPECT_EQ(app->GetModel("DATA\\models\\BENCH.cxm"), app->GetModel("data\\models\\bench.cxm"));
  EXPECT_EQ(app->CreateModel("tmp_model")->name().rfind("tmp_model", 0), 0u);
}

TEST_F(AppTest, TreeSeedsAndTreeModelsComeFromTheTreeGenerator) {
  ASSERT_TRUE(Start());
  auto* seed = dynamic_cast<HDTreeSeed*>(app->GetHDTreeSeed("data\\hdplant\\form\\maple.hdt"));
  ASSERT_NE(seed, nullptr);
  EXPECT_TRUE(seed->loaded);
  EXPECT_FALSE(seed->styles.empty());
  // A seed the library lacks reads the fallback and is read again when asked for later.
  auto* missing = dynamic_cast<HDTreeSeed*>(app->GetHDTreeSeed("data\\hdplant\\form\\none.hdt"));
  ASSERT_NE(missing, nullptr);
  // The fallback supplies styles, yet the seed does not count as loaded. This is what sets it
  // apart from a seed read from its own file.
  EXPECT_FALSE(missing->loaded);
  EXPECT_FALSE(missing->styles.empty());

  auto* model =
      dynamic_cast<Model*>(app->GetTreeModel("data\\hdplant\\form\\maple.hdt", 30.0f, kSummer, 4));
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->name().rfind(kTreeModelPrefix, 0), 0u);
  ASSERT_EQ(model->Root()->Children().size(), 3u);
  EXPECT_GT(model->Root()->Children()[0]->CountTriangles(), 0);
  EXPECT_NE(model->LodSet(), nullptr);
  // The arguments are the same except for the season, so the difference in triangles comes from
  // that alone.
  auto* winter =
      dynamic_cast<Model*>(app->GetTreeModel("data\\hdplant\\form\\maple.hdt", 30.0f, kWinter, 4));
  ASSERT_NE(winter, nullptr);
  EXPECT_LT(winter->Root()->Children()[0]->CountTriangles(),
            model->Root()->Children()[0]->CountTriangles())
      << "bare in winter";
}

TEST_F(AppTest, RegisteredLoadersMakeTheResources) {
  ASSERT_TRUE(Start());
  std::vector<std::string> loaded;
  ResourceLoader seeds;
  seeds.load = [&](const std::string& key, uint32_t) {
    loaded.push_back(key);
    // Made with new and handed over to the caller; the test does not delete it.
    return new Resource(key);
  };
  // Captured by reference, so changing it later changes what the registered loader says about a
  // seed.
  bool empty = true;
  seeds.isEmpty = [&](const Resource&) { return empty; };
  seeds.reload = [&](Resource& seed) { loaded.push_back("again " + seed.name()); };
  app->SetResourceLoader(ResourceKind::kTreeSeed, seeds);
  // Asked for by its full path, but the loader gets, and the seed is named by, the shortened form.
  Resource* seed = app->GetHDTreeSeed(GetFullDataPath("data\\trees\\oak.hdt"));
  ASSERT_NE(seed, nullptr);
  EXPECT_EQ(seed->name(), "data\\trees\\oak.hdt");
  // Found but still empty: read again; once it holds something, found as it is.
  EXPECT_EQ(app->GetHDTreeSeed("data\\trees\\oak.hdt"), seed);
  empty = false;
  EXPECT_EQ(app->GetHDTreeSeed("data\\trees\\oak.hdt"), seed);
  // Three requests, two entries: the first loads, the second finds the seed empty and reads it
  // again, the third takes it as it is.
  const std::vector<std::string> expected = {"data\\trees\\oak.hdt", "again data\\trees\\oak.hdt"};
  EXPECT_EQ(loaded, expected);

  ResourceLoader sounds;
  uint32_t flag = 0;
  sounds.load = [&](const std::string& key, uint32_t soundFlag) {
    flag = soundFlag;
    return new Resource(key);
  };
  app->SetResourceLoader(ResourceKind::kSound, sounds);
  ASSERT_NE(app->GetSound("data\\sounds\\birds.wav", 1), nullptr);
  // The second argument of GetSound has to reach the loader unchanged.
  EXPECT_EQ(flag, 1u);
}

TEST_F(AppTest, TemporaryTexturesAndTagsHaveNamesOfTheirOwn) {
  ASSERT_TRUE(Start());
  // One byte for each pixel, row by row: 0 and 64 above, 128 and 255 below.
  const std::vector<uint8_t> mask = {0, 64, 128, 255};
  Texture* maskTexture = app->CreateMaskTexture(mask, 2, 2);
  ASSERT_NE(maskTexture, nullptr);
  EXPECT_EQ(maskTexture->name().rfind("tmp_mask", 0), 0u);
  EXPECT_EQ(maskTexture->format, pixelformat::kR8Unorm);
  ASSERT_FALSE(maskTexture->image.IsEmpty());  // no device: the picture stays
  // Second row, second column, so the 255. The row pitch is used because a row may be longer in
  // memory than its two pixels.
  EXPECT_EQ(maskTexture->image.Level(0)[maskTexture->image.RowPitch(0) + 1], 255);
  Texture* colour = app->CreateColorTexture({}, 4, 4);
  ASSERT_NE(colour, nullptr);
  // The name is the key in the cache, so two temporary textures with one name would be taken for
  // each other.
  EXPECT_NE(colour->name(), maskTexture->name());
  EXPECT_EQ(colour->width, 4u);
  EXPECT_EQ(app->session().registries().textures().Find(colour->name()), colour);

  // 0 is kept for the empty tag. Other texts get a positive number, and the same text gets the
  // same number again.
  EXPECT_EQ(app->InternResourceTag(""), 0);
  const int32_t tag = app->InternResourceTag("Deciduous");
  EXPECT_GT(tag, 0);
  EXPECT_EQ(app->InternResourceTag("Deciduous"), tag);
}

TEST_F(AppTest, LoadingStatusShowsOnlyWhileADesignIsRead) {
  ASSERT_TRUE(Start());
  app->GetTexture("data\\default\\dither.dds", 0);
  EXPECT_TRUE(frame->helpBar.empty());
  // Set by hand to look like a design being read. The first load, with the counter at 0, left the
  // help bar empty.
  app->session().design().loadCounter = 1;
  app->GetTexture("data\\default\\brdf.dds", 0);
  EXPECT_EQ(frame->helpBar, FormatMessageById(6156, "brdf.dds"));
  // Put back, so that shut-down does not run with a design that seems to be loading.
  app->session().design().loadCounter = 0;
}

using AppDeathTest = AppTest;

TEST_F(AppDeathTest, AMissingDefaultCubeMapIsFatal) {
  // Builds a program folder with just enough in it for start-up to get as far as the cube maps,
  // which are left out. If something needed earlier were missing, start-up could stop for another
  // reason.
  test::TempDir dir;
  fs::copy_file(fs::path(CALDRIX_SOURCE_DIR) / "default.ini", dir.path() / "default.ini");
  fs::create_directories(dir.path() / "data");
  for (const char* folder : {"data/strings", "data/ui/theme"}) {
    fs::create_directories(dir.path() / folder);
    fs::copy(fs::path(CALDRIX_SOURCE_DIR) / folder, dir.path() / folder,
             fs::copy_options::recursive);
  }
  // The texture every missing picture falls back to (the new design's ground asks for one
  // before the cube maps are loaded).
  fs::create_directories(dir.path() / "data/default");
  fs::copy_file(fs::path(CALDRIX_SOURCE_DIR) / "data/default/default.dds",
                dir.path() / "data/default/default.dds");
  // Replaces the folder set in SetUp; TearDown clears it again.
  platform::SetProgramFolder(dir.path());
  // The start runs in a child process, which is expected to die, so the fixture in this process
  // stays as it was. The text is matched against what the child writes to its error output.
  EXPECT_DEATH(test::InOwnArena([&] { Start(true, dir.path()); }), "Litujeme, ale");
}

}  // namespace
}  // namespace caldrix
