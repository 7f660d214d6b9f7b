/*
 * Tests which objects a render pass draws and in what manner, and which further steps the pass
 * asks of its host. Test objects count their draws and note the dimming they were drawn with, and
 * a recording host writes down the calls it gets. The first fixture walks the object list directly
 * through QueueSceneObjects; the second, built on it, runs the whole RenderScenePass over the same
 * list. The first object added to a list stands for the terrain, so a test adds one before the
 * objects it wants walked. The last tests check the debug line lists and the frame rate counter
 * without a device.
 */
#include "render/scenerender.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "foundation/log.h"
#include "render/device/renderpass.h"
#include "render/rendertest.h"
#include "render/testobject.h"

namespace caldrix {
namespace {

using test::MakeBox3;
using test::RenderTestObject;

// The list under test is order_, which holds plain pointers. objects_ owns the objects, each in
// its own allocation, so the pointers from Add stay valid when either vector grows.
class SceneRenderTest : public test::DeviceTest {
 protected:
  void SetUp() override { SetPass(kRenderInteractive); }
  // Identity camera and projection: the frustum is -1..1 across and 0..1 deep.
  void SetPass(uint32_t mask) {
    RenderPassParams params;
    params.mask = mask;
    // The pass is given the address of the fixture's rectangle rather than a local one, so it
    // stays valid for as long as pass_ lives.
    params.rect = &rect_;
    pass_ = std::make_unique<RenderPass>(params);
  }
  // Appends in call order, and that order matters because the walk leaves out the first entry. The
  // returned pointer is for setting flags and reading counters; the fixture keeps ownership.
  RenderTestObject* Add(Box3 box, bool onCurrentLayer = true) {
    objects_.push_back(std::make_unique<RenderTestObject>(box));
    order_.push_back({objects_.back().get(), onCurrentLayer});
    return objects_.back().get();
  }
  static Box3 Inside() { return MakeBox3(-0.5f, -0.5f, 0.2f, 0.5f, 0.5f, 0.4f); }
  // The depth of 0.2 to 0.4 lies within the frustum, so it is x and y from 4 to 5, past the limit
  // of 1, that put this box outside.
  static Box3 Outside() { return MakeBox3(4, 4, 0.2f, 5, 5, 0.4f); }

  PassRect rect_{0, 0, 64, 64};
  std::unique_ptr<RenderPass> pass_;
  std::vector<std::unique_ptr<RenderTestObject>> objects_;
  std::vector<SceneRenderEntry> order_;
};

// Hidden objects and objects not shown in the pass are skipped entirely (no culled box
// either); culled objects do not draw; the first entry (the terrain) is not walked.
TEST_F(SceneRenderTest, WalkSkipsHiddenAndCullsOutsideTheFrustum) {
  RenderTestObject* terrain = Add(Inside());
  RenderTestObject* drawn = Add(Inside());
  // Placed outside on purpose: if the hidden flag were checked after the frustum, this object
  // would add a second culled count and a third box.
  RenderTestObject* hidden = Add(Outside());
  hidden->flags |= Object::kHidden;
  RenderTestObject* notInPass = Add(Inside());
  // The box is inside the frustum, so only the view mask can keep this object from being drawn.
  notInPass->viewMask = 0x2;
  RenderTestObject* culled = Add(Outside());

  SceneRenderSettings settings;
  settings.testMode = true;
  settings.displayFlags = 0x4 | 0x80;
  SceneDebugLists debug;
  const SceneWalkCounts counts = QueueSceneObjects(order_, settings, *pass_, false, &debug);
  EXPECT_EQ(terrain->draws, 0);
  EXPECT_EQ(drawn->draws, 1);
  EXPECT_EQ(hidden->draws, 0);
  EXPECT_EQ(notInPass->draws, 0);
  EXPECT_EQ(culled->draws, 0);
  EXPECT_EQ(counts.drawn, 1);
  EXPECT_EQ(counts.culled, 1);
  // Five entries give two boxes in list order, one for the drawn object and one for the culled
  // one. ASSERT ends the test on another size, since the lines below index the list.
  ASSERT_EQ(debug.boxes.size(), 2u);
  EXPECT_EQ(debug.boxes[0].colour, kDebugBoxDrawn);
  EXPECT_EQ(debug.boxes[1].colour, kDebugBoxCulled);
  EXPECT_EQ(debug.boxes[1].box.minX, 4.0f);

  // Outside the test mode, or in an output pass, no debug boxes.
  SceneDebugLists none;
  settings.testMode = false;
  QueueSceneObjects(order_, settings, *pass_, false, &none);
  // Test mode is on again for the second walk, so here the output mask alone has to keep the list
  // empty. The one check at the end covers both walks.
  SetPass(kRenderFinal);
  settings.testMode = true;
  QueueSceneObjects(order_, settings, *pass_, false, &none);
  EXPECT_TRUE(none.boxes.empty());
}

// Objects on another layer draw subdued only in a main pass outside the walkthrough, and only
// while "DisableInactiveLayers" is on.
TEST_F(SceneRenderTest, InactiveLayersDrawSubduedInTheMainPassOnly) {
  Add(Inside());  // terrain
  RenderTestObject* other = Add(Inside(), false);
  RenderTestObject* current = Add(Inside(), true);
  struct Case {
    const char* what;
    bool disable;
    uint32_t mask;
    bool walkthrough;
    int otherDim;
  };
  // The first row meets all three conditions and each later row breaks one of them, so a failure
  // names the condition at fault.
  const Case cases[] = {
      {"main pass", true, kRenderInteractive, false, 1},
      {"setting off", false, kRenderInteractive, false, 0},
      {"output pass", true, kRenderFinal, false, 0},
      {"walkthrough", true, kRenderInteractive, true, 0},
  };
  for (const Case& c : cases) {
    SetPass(c.mask);
    SceneRenderSettings settings;
    settings.disableInactiveLayers = c.disable;
    settings.walkthrough = c.walkthrough;
    const SceneWalkCounts counts = QueueSceneObjects(order_, settings, *pass_, false, nullptr);
    EXPECT_EQ(other->dimDepthSeen, c.otherDim) << c.what;
    EXPECT_EQ(current->dimDepthSeen, 0) << c.what;
    // The expected depth of 1 or 0 also serves as the expected number of subdued objects, since
    // `other` is the only object on another layer.
    EXPECT_EQ(counts.subdued, c.otherDim) << c.what;
    // The walk has to undo its dimming, or it would carry over into whatever the device draws
    // next.
    EXPECT_EQ(device().dimDepth, 0) << "restored after " << c.what;
  }
  // System objects are never subdued.
  SetPass(kRenderInteractive);
  other->flags |= Object::kSystemObject;
  SceneRenderSettings settings;
  settings.disableInactiveLayers = true;
  QueueSceneObjects(order_, settings, *pass_, false, nullptr);
  EXPECT_EQ(other->dimDepthSeen, 0);
}

// The glow needs the setting, a selection and a pass mask of exactly kRenderInteractive;
// sub-object mode or the walkthrough rules it out. The second half of the test walks a list to see
// which objects get outlines.
TEST_F(SceneRenderTest, SelectionGlowDecisionAndOutlines) {
  struct Case {
    const char* what;
    bool enabled;
    uint32_t mask;
    bool any;
    bool subObject;
    bool walkthrough;
    bool glow;
  };
  const Case cases[] = {
      {"all met", true, kRenderInteractive, true, false, false, true},
      {"disabled", false, kRenderInteractive, true, false, false, false},
      {"output pass", true, kRenderFinal, true, false, false, false},
      {"mask with more bits", true, kRenderInteractive | kRenderFinal, true, false, false, false},
      {"nothing selected", true, kRenderInteractive, false, false, false, false},
      {"sub-object mode", true, kRenderInteractive, true, true, false, false},
      {"walkthrough", true, kRenderInteractive, true, false, true, false},
  };
  for (const Case& c : cases) {
    SetPass(c.mask);
    SceneRenderSettings settings;
    settings.selGlowEnabled = c.enabled;
    settings.subObjectMode = c.subObject;
    settings.walkthrough = c.walkthrough;
    EXPECT_EQ(DrawsSelectionGlow(settings, *pass_, c.any), c.glow) << c.what;
  }
  SetPass(kRenderInteractive);
  Add(Inside());
  RenderTestObject* selected = Add(Inside());
  selected->flags |= Object::kSelected;
  RenderTestObject* highlighted = Add(Inside());
  highlighted->flags |= Object::kHighlighted;
  RenderTestObject* plain = Add(Inside());
  RenderTestObject* system = Add(Inside());
  system->flags |= Object::kSelected | Object::kSystemObject;
  // Only `selected` counts: a highlight is not a selection, and an object with the system flag is
  // left out even when it is selected.
  EXPECT_EQ(CountSelectedObjects(order_), 1);
  const SceneWalkCounts counts = QueueSceneObjects(order_, {}, *pass_, true, nullptr);
  EXPECT_EQ(selected->glowDraws, 1);
  EXPECT_EQ(highlighted->glowDraws, 1);
  EXPECT_EQ(plain->glowDraws, 0);
  // The third outline belongs to the system object, as `plain` has none and the terrain is not
  // walked. So the walk outlines an object that the selection count leaves out.
  EXPECT_EQ(counts.glowOutlines, 3);
  // The counters add up over walks, so a value still at 1 shows that this second walk drew no
  // outline.
  QueueSceneObjects(order_, {}, *pass_, false, nullptr);
  EXPECT_EQ(selected->glowDraws, 1) << "no outlines when the pass draws no glow";
}

// Records what the pass asked of the scene.
class RecordingHost : public ScenePassHost {
 public:
  void PlaceBackgroundQuad() override { calls.push_back("background"); }
  // The kind becomes part of the recorded name, so that a test can tell "layers 0" from "layers
  // -1".
  void UpdateAllLayerStates(int kind) override {
    calls.push_back("layers " + std::to_string(kind));
  }
  void DrawPlanShadows() override { calls.push_back("plan shadows"); }
  bool HasHighlightOrSelection() override { return anySelected; }
  void DrawGrid() override { calls.push_back("grid"); }
  void DrawEffects() override { calls.push_back("effects"); }
  void DrawLensFlare() override { calls.push_back("flare"); }
  void DrawBirds() override { calls.push_back("birds"); }
  bool DrawLogo() override {
    calls.push_back("logo");
    return true;
  }
  // Keeps only the number of vertices, two to a line, in a list apart from `calls`, so Called does
  // not find these.
  void DrawDebugLines(const DebugLineVertex*, size_t count) override {
    lineChunks.push_back(count);
  }
  void DrawText(const std::string& text, const std::string& font, float, float x, float y,
                uint32_t) override {
    // The position is cut to whole numbers, which keeps the decimals of std::to_string out of the
    // expected strings.
    texts.push_back(text + "|" + font + "|" + std::to_string(static_cast<int>(x)) + "," +
                    std::to_string(static_cast<int>(y)));
  }
  // Reporting no font sends the pass down its path for a missing one: a log message, then texts
  // with an empty font name.
  bool HasFont(const std::string&) override { return false; }

  // Finds the step anywhere in the list, so the order of steps and repeated calls go unchecked.
  bool Called(const std::string& what) const {
    return std::find(calls.begin(), calls.end(), what) != calls.end();
  }

  bool anySelected = false;
  std::vector<std::string> calls;
  std::vector<size_t> lineChunks;
  std::vector<std::string> texts;
};

// Runs whole passes. The pass and the host are new in each run, while debug_, frameRate_ and
// selected_ last through the test.
class ScenePassTest : public SceneRenderTest {
 protected:
  void Run(int kind, uint32_t mask, const ScenePassSettings& settings) {
    RenderPassParams params;
    params.kind = kind;
    params.mask = mask;
    params.rect = &rect_;
    pass_ = std::make_unique<RenderPass>(params);
    // A fresh host drops the records of the run before, so later checks see only their own run. It
    // also resets anySelected, so a value set before Run is lost.
    host_ = RecordingHost();
    RenderScenePass(host_, order_, settings, *pass_, debug_, frameRate_, &selected_);
  }
  RecordingHost host_;
  SceneDebugLists debug_;
  FrameRateCounter frameRate_;
  int selected_ = 0;
};

// Each row lists steps that must and must not be asked for. A step in neither list is left open,
// and an empty list checks nothing.
TEST_F(ScenePassTest, StepsFollowViewKindMaskAndSettings) {
  RenderTestObject* terrain = Add(Inside());
  Add(Inside());
  struct Case {
    const char* what;
    int kind;
    uint32_t mask;
    // The rows below fill these five by position, so a change of order here has to be made there
    // too.
    bool planShadows, showGrid, printGrid, printing, walkthrough;
    std::vector<std::string> called, notCalled;
  };
  const std::vector<Case> cases = {
      {"plan, shadows on",
       kPassPlan,
       1,
       true,
       true,
       false,
       false,
       false,
       {"background", "layers 0", "plan shadows", "grid"},
       {"effects", "logo"}},
      {"plan, shadows off",
       kPassPlan,
       1,
       false,
       false,
       false,
       false,
       false,
       {},
       {"plan shadows", "grid"}},
      {"perspective ignores plan shadows",
       kPassPerspective,
       1,
       true,
       true,
       false,
       false,
       false,
       {"effects", "flare"},
       {"plan shadows", "grid", "birds"}},
      {"walkthrough birds", kPassPerspective, 1, false, false, false, false, true, {"birds"}, {}},
      {"print pass, grid not printed",
       kPassPlan,
       2,
       false,
       true,
       false,
       true,
       false,
       {"background"},
       {"grid"}},
      {"print pass, grid printed", kPassPlan, 2, false, true, true, true, false, {"grid"}, {}},
      {"logo pass",
       kPassPerspective,
       kRenderLogoStamp,
       false,
       false,
       false,
       false,
       false,
       {"logo"},
       {"background", "effects"}},
      {"shadow pass",
       kPassDepthOnly,
       kRenderSunShadow,
       false,
       false,
       false,
       false,
       false,
       {"layers -1"},
       {"effects", "background"}},
  };
  for (const Case& c : cases) {
    ScenePassSettings settings;
    settings.planShadowsEnabled = c.planShadows;
    settings.showGrid = c.showGrid;
    settings.printGrid = c.printGrid;
    settings.printing = c.printing;
    settings.walk.walkthrough = c.walkthrough;
    Run(c.kind, c.mask, settings);
    for (const std::string& call : c.called)
      EXPECT_TRUE(host_.Called(call)) << c.what << ": " << call;
    for (const std::string& call : c.notCalled)
      EXPECT_FALSE(host_.Called(call)) << c.what << ": " << call;
  }
  // Draw counts add up over the rows, so this asks for at least one terrain draw in the whole
  // table. The object walk leaves out the first entry, so the draw has to come from another step
  // of the pass.
  EXPECT_GT(terrain->draws, 0) << "the terrain draws itself when shown in the pass";
}

// Output of the plan prints the grid only with "PrintGrid", except a picture of the plan saved
// for its own sake (the device's image-export flag), which shows it as the screen does.
TEST_F(ScenePassTest, OutputShowsTheGridByPrintGridUnlessItIsAPictureOfTheView) {
  Add(Inside());
  const struct {
    bool printing, imageExport, printGrid, grid;
  } cases[] = {{false, false, false, true},
               {true, false, false, false},
               {true, false, true, true},
               {true, true, false, true},
               {false, true, false, true}};
  // The mask is kRenderFinal in every row, so it is not what hides the grid: printing hides it,
  // and either printGrid or imageExport brings it back.
  for (const auto& c : cases) {
    ScenePassSettings settings;
    settings.showGrid = true;
    settings.printing = c.printing;
    settings.imageExport = c.imageExport;
    settings.printGrid = c.printGrid;
    Run(kPassPlan, kRenderFinal, settings);
    EXPECT_EQ(host_.Called("grid"), c.grid)
        << c.printing << " " << c.imageExport << " " << c.printGrid;
  }
}

// In the main pass debug boxes become lines and all lines go out in chunks of 10,000; texts
// are placed from the viewport and the wheel position.
TEST_F(ScenePassTest, MainPassLinesAndTexts) {
  Add(Inside());
  // 12,500 lines make 25,000 vertices, and the chunk limit counts vertices, hence 10,000, 10,000
  // and 5,000 below.
  for (int i = 0; i < 12500; ++i) debug_.AddLine({0, 0, 0}, {1, 1, 1}, 1);
  ScenePassSettings settings;
  settings.walk.displayFlags = 0x400;
  settings.recorderState = 2;
  settings.navWheelPos = 5;
  settings.showFrameRate = true;
  // One frame of 0.02 s gives 1 / 0.02 = 50 per second. The clock at 1.0 is past the half second
  // the counter waits, so a single run already shows the value.
  settings.frameTime = 0.02;
  settings.frameClock = 1.0;
  LogCapture capture;
  Run(kPassPerspective, kRenderInteractive, settings);
  EXPECT_EQ(host_.lineChunks, (std::vector<size_t>{10000, 10000, 5000}));
  EXPECT_TRUE(capture.Contains("Arial font not found"));
  // The part between the bars is the font name, empty here. The first two texts are drawn twice,
  // first one unit further in x and y (4,20) and then in place (3,19).
  EXPECT_EQ(host_.texts,
            (std::vector<std::string>{"50||4,20", "50||3,19", "Bump Green Inverted||11,11",
                                      "Bump Green Inverted||10,10", "Recording...||20,18"}));
  Run(kPassPerspective, kRenderFinal, settings);
  EXPECT_TRUE(host_.texts.empty()) << "texts only in the main pass";
  EXPECT_TRUE(host_.lineChunks.empty());
}

// A box turns into twelve edges of two vertices each, appended behind the lines already there. The
// extents 1, 2 and 3 differ, so a swapped axis would show.
TEST(SceneDebugListsTest, BoxesBecomeTwelveEdgesInOrder) {
  SceneDebugLists debug;
  debug.AddLine({0, 0, 0}, {1, 1, 1}, 7);
  debug.AddBox(MakeBox3(0, 0, 0, 1, 2, 3), 9);
  debug.AppendBoxLines();
  ASSERT_EQ(debug.lines.size(), 2u + 24u);
  // Skips the two vertices of the line added first. The pointer is good only until the next
  // AppendBoxLines, which may make the vector reallocate.
  const DebugLineVertex* edges = debug.lines.data() + 2;
  // c0-c1, then c1-c2 ... c3-c7 last.
  EXPECT_EQ(edges[0].position, (Point3{0, 0, 0}));
  EXPECT_EQ(edges[1].position, (Point3{0, 0, 3}));
  EXPECT_EQ(edges[3].position, (Point3{1, 0, 3}));
  // Vertices 22 and 23 belong to the last edge, number 11 counted from 0: 2 * 11 and 2 * 11 + 1.
  EXPECT_EQ(edges[22].position, (Point3{1, 0, 0}));
  EXPECT_EQ(edges[23].position, (Point3{1, 2, 0}));
  EXPECT_EQ(edges[23].colour, 9u);
  // Appending does not empty the box list, so a second call adds the same 24 vertices again: 2 +
  // 24 + 24 = 50.
  debug.AppendBoxLines();
  EXPECT_EQ(debug.lines.size(), 2u + 48u) << "boxes are appended again in every main pass";
}

// The pairs are start and count, not start and end: 25,000 vertices finish with {20000, 5000}. An
// exact multiple gets no empty chunk after it, and as 10,000 is even, no line is split between two
// chunks.
TEST(SceneDebugListsTest, LinesGoInChunksOfTenThousand) {
  using Chunks = std::vector<std::pair<size_t, size_t>>;
  EXPECT_EQ(DebugLineChunks(25000), (Chunks{{0, 10000}, {10000, 10000}, {20000, 5000}}));
  EXPECT_EQ(DebugLineChunks(10000), (Chunks{{0, 10000}}));
  EXPECT_TRUE(DebugLineChunks(0).empty());
}

// The counter averages rates, not times: (50 + 100 + 25) / 3 = 58.3, shown as 58, where the mean
// frame time would give about 43. The displayed value stays 0 until the clock reaches 0.5.
TEST(FrameRateCounterTest, ShowsTheMeanEveryHalfSecond) {
  FrameRateCounter counter;
  counter.Tick(0.02, 0.1);  // 50
  counter.Tick(0.01, 0.3);  // 100
  EXPECT_EQ(counter.Displayed(), 0);
  counter.Tick(0.04, 0.5);  // 25: mean of 50, 100, 25
  EXPECT_EQ(counter.Displayed(), 58);
  counter.Tick(0.0, 0.7);  // a zero frame time counts as 0.0001 s
  counter.Tick(0.0, 1.0);
  // Samples start afresh once a value has been shown. The two new ones average 10,000; with the
  // earlier three kept, the mean would be 20,175 / 5 = 4,035.
  EXPECT_EQ(counter.Displayed(), 10000);
}

}  // namespace
}  // namespace caldrix
