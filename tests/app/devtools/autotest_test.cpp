/*
 * Steps the automatic test by hand against a host that records requests instead of carrying them
 * out. Each call to Step is one tick, so the tests can pin down how long a phase lasts and on
 * which tick something happens. Real files in a temporary folder feed the search for designs,
 * while log lines are caught through the log sink. Random views are checked by their bounds, or by
 * setting the global generator state so that the draws are known.
 */
#include "app/devtools/autotest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/devtools/autotesthost.h"
#include "foundation/log.h"
#include "foundation/math/random.h"
#include "persist/datapaths.h"
#include "persist/nativepath.h"
#include "persist/settings.h"
#include "support/tempdir.h"

namespace caldrix {
namespace {

// Stands in for the program: a view with one camera record per kind, the design's settings,
// and a list of everything the test asked for, by tick.
class FakeHost : public AutoTestHost {
 public:
  void OpenDesign(const std::string& path) override { calls.push_back("open " + path); }
  void SaveCopy(const std::string& path) override { calls.push_back("save " + path); }
  Settings& DesignSettings() override { return settings; }
  Box3 TerrainBox() override { return box; }
  int ViewKind() override { return kind; }
  void CameraOf(int k, Point3& e, Point3& t) override {
    e = eye[k];
    t = target[k];
  }
  // Stores the camera as the program's view would, so that a later CameraOf returns it, and counts
  // the call. The count is how a test sees whether an unchanged camera was left alone.
  void ShowCamera(int k, const Point3& e, const Point3& t) override {
    eye[k] = e;
    target[k] = t;
    kind = k;
    ++switches;
  }
  void StartWalkthrough() override { calls.push_back("walk"); }
  void StopWalkthrough() override { calls.push_back("stop walk"); }
  void OfferClick(int x, int y) override {
    clicks.push_back(tick);
    EXPECT_TRUE(x >= 0 && x <= 2000 && y >= 0 && y <= 2000);
  }
  void SaveViewImage(const std::string& path, int width, int height) override {
    // The render settings are copied at the moment of the call, because the test changes them
    // between images and the end state would show just the last values.
    shots.push_back({tick, settings.RenderToFilePt, settings.RenderToFilePtSamples});
    EXPECT_EQ(width, 1920);
    EXPECT_EQ(height, 1080);
    shotPath = path;
  }

  struct Shot {
    int tick;
    bool pathTraced;
    int samples;
    bool operator==(const Shot&) const = default;
  };

  Settings settings;
  // x runs from 1000 to 1500 and z from 100 to 2100. Neither range starts at 0, so a position
  // drawn without adding the minimum can fall outside and be noticed.
  Box3 box{1000.0f, 0.0f, 100.0f, 1500.0f, 0.0f, 2100.0f};
  int kind = 0;
  // Both arrays are indexed by the view kind, 0 to 2.
  Point3 eye[3];
  Point3 target[3];
  int switches = 0;
  int tick = 0;  // the walkthrough tick n the test is on
  std::vector<std::string> calls;
  std::vector<int> clicks;
  std::vector<Shot> shots;
  std::string shotPath;
};

class AutoTestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetLogSink([this](LogLevel, std::string_view line) { log.emplace_back(line); });
    // The folder ends in a backslash, so file names can be appended to it directly.
    folder = PortableFromNative(dir.path()) + "\\";
  }
  // The sink holds a pointer to this fixture and has to go before the fixture does.
  void TearDown() override { SetLogSink(nullptr); }

  bool Logged(const std::string& line) const {
    return std::find(log.begin(), log.end(), line) != log.end();
  }

  test::TempDir dir;
  std::string folder;
  FakeHost host;
  std::vector<std::string> log;
};

TEST_F(AutoTestTest, CollectsDesignFilesAtAnyDepthWithoutRegardToCase) {
  dir.Write("a.tvx", "x");
  dir.Write("B.TVY", "x");
  dir.Write("notes.txt", "x");
  dir.Write("design.oyp", "x");
  dir.Write("sub/c.Kvb", "x");
  dir.Write("sub/deeper/d.oyl", "x");
  dir.Write("sub/deeper/e.tvz", "x");
  // The last extension decides, so this backup of a design must not be collected.
  dir.Write("sub/deeper/f.tvx.bak", "x");
  std::vector<std::string> files;
  AutoTest::CollectDesignFiles(folder, files);
  // Directory order is not specified, so the list is sorted before the comparison. Sorting goes by
  // character code, which puts "B.TVY" ahead of "a.tvx".
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{folder + "B.TVY", folder + "a.tvx",
                                             folder + "sub\\c.Kvb", folder + "sub\\deeper\\d.oyl",
                                             folder + "sub\\deeper\\e.tvz"}));
  files.clear();
  AutoTest::CollectDesignFiles(folder + "missing\\", files);
  EXPECT_TRUE(files.empty());
}

TEST_F(AutoTestTest, AFolderWithoutDesignsEndsTheTest) {
  AutoTest test(host, folder + "empty\\", folder + "empty\\temp\\");
  test.Start();
  EXPECT_EQ(test.phase(), AutoTest::kEnded);
  EXPECT_TRUE(Logged("AutoTest: no design files in " + folder + "empty\\"));
  // Steps after the end must ask nothing of the host, so a timer that keeps ticking does no harm.
  for (int i = 0; i < 10; ++i) test.Step();
  EXPECT_TRUE(host.calls.empty());
  // Both folders were made.
  EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "empty" / "temp"));
}

TEST_F(AutoTestTest, RunsEveryPhaseForItsTicksAndCyclesThroughTheDesigns) {
  dir.Write("one.tvx", "x");
  AutoTest test(host, folder, folder + "temp\\");
  test.Start();
  ASSERT_EQ(test.phase(), AutoTest::kOpenNext);
  ASSERT_EQ(test.files().size(), 1u);

  struct PhaseRun {
    AutoTest::Phase phase;
    int ticks;
  };
  // One pass takes 1 + 62 + 1002 + 601 = 1666 steps. The phase is checked before every step, so a
  // phase that runs one tick short or long fails at the exact tick.
  const PhaseRun runs[] = {{AutoTest::kOpenNext, 1},
                           {AutoTest::kRandomViews, 62},
                           {AutoTest::kWalkthrough, 1002},
                           {AutoTest::kIdleAndSave, 601}};
  // With a single design in the folder, the second pass has to come round to the same file and
  // repeat the same calls.
  for (int pass = 0; pass < 2; ++pass) {
    host.calls.clear();
    host.clicks.clear();
    host.shots.clear();
    for (const PhaseRun& run : runs) {
      for (int tick = 0; tick < run.ticks; ++tick) {
        ASSERT_EQ(test.phase(), run.phase) << "pass " << pass << " tick " << tick;
        // Ticks are counted from 1 for the host: the first step of the walkthrough is tick 1, so
        // the click recorded as 100 comes from the hundredth step.
        if (run.phase == AutoTest::kWalkthrough) host.tick = tick + 1;
        test.Step();
      }
    }
    EXPECT_EQ(test.phase(), AutoTest::kOpenNext);
    EXPECT_EQ(host.calls,
              (std::vector<std::string>{"open " + folder + "one.tvx", "walk", "stop walk",
                                        "save " + folder + "temp\\autotest_one.tvx"}));
    EXPECT_EQ(host.clicks, (std::vector<int>{100, 200, 300, 400, 500, 600, 700, 800, 900, 1000}));
    // An image is due every 200 ticks, and just the first of the five is path traced.
    EXPECT_EQ(host.shots, (std::vector<FakeHost::Shot>{{200, true, 16},
                                                       {400, false, 16},
                                                       {600, false, 16},
                                                       {800, false, 16},
                                                       {1000, false, 16}}));
  }
  EXPECT_EQ(host.shotPath, folder + "temp\\screenshot.dds");
  EXPECT_EQ(host.settings.RP_Design, 0xFFFFFFFFu);
  EXPECT_GE(host.settings.HourOfDay, 0.0f);
  EXPECT_LE(host.settings.HourOfDay, 23.99f);
  EXPECT_TRUE(Logged("AutoTest: Starting pass 0"));
  EXPECT_TRUE(Logged("AutoTest: Starting pass 1"));
  EXPECT_EQ(test.passCount(), 2u);
}

TEST_F(AutoTestTest, RandomEyesLieInsideTheTerrainBoxAtTheFixedHeight) {
  dir.Write("one.tvx", "x");
  AutoTest test(host, folder, folder + "temp\\");
  test.Start();
  test.Step();  // open
  // The phase lasts 62 ticks, so these 61 steps all stay within it.
  for (int tick = 0; tick < 61; ++tick) {
    test.Step();
    const Point3& eye = host.eye[host.kind];
    EXPECT_GE(eye.x, host.box.minX);
    EXPECT_LE(eye.x, host.box.maxX);
    EXPECT_GE(eye.z, host.box.minZ);
    EXPECT_LE(eye.z, host.box.maxZ);
    EXPECT_EQ(eye.y, 1200.0f);
    // Kinds 0 and 1 must aim 10 below the eye, 1200 - 1190. The target of kind 2 is not held to
    // that height.
    if (host.kind != 2) {
      EXPECT_EQ(host.target[host.kind].y, 1190.0f);
    }
  }
}

TEST_F(AutoTestTest, AnUnchangedCameraCausesNoSwitch) {
  dir.Write("one.tvx", "x");
  // A box of one point and a generator state that draws the plan: every draw then gives the
  // camera the view already shows.
  host.box = Box3{10.0f, 0.0f, 20.0f, 10.0f, 0.0f, 20.0f};
  AutoTest test(host, folder, folder + "temp\\");
  test.Start();
  test.Step();  // open
  const uint32_t state = RandomState;
  // Find the state whose kind draw (after the hour draw) is the plan.
  uint32_t seed = state;
  // Tries one state after another until the second draw is divisible by 3, which selects kind 0.
  // The first draw is thrown away here because the step spends it on the hour. If the order of
  // draws in the step changes, this search has to follow.
  for (;; ++seed) {
    RandomState = seed;
    RandomDraw();
    if (RandomDraw() % 3 == 0) break;
  }
  host.kind = 0;
  host.eye[0] = {10.0f, 1200.0f, 20.0f};
  host.target[0] = {10.0f, 1190.0f + 5e-6f, 20.0f};
  // The search itself has moved the generator on by two draws, so the state is put back before the
  // step.
  RandomState = seed;
  test.Step();
  EXPECT_EQ(host.switches, 0);
  // The same camera for another kind than the one shown switches.
  host.kind = 2;
  // The same state gives the same draws again, so the shown kind is the only thing that differs
  // from the step before.
  RandomState = seed;
  test.Step();
  EXPECT_EQ(host.switches, 1);
  EXPECT_EQ(host.kind, 0);
}

}  // namespace
}  // namespace caldrix
