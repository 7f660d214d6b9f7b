/*
 * Drives the property pages of ponds, streams and waterfalls by control notifications and checks
 * edit modes, toggle states and which rows are hidden or greyed. The fixture builds a small region
 * design and gives its scene to the panel host, which must be in place before a page is made. Tool
 * switches are played by hand: a test writes panelHost_.tool around the notification that goes
 * with the switch. The rock-border tool test uses no page; it calls the tool directly and reads
 * the result from the flags on the outline points.
 */
#include "water/pondpage.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "foundation/curves/subobjectid.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"
#include "panels/panelsfixture.h"
#include "panels/uitoggle.h"
#include "terrain/regionpagefixture.h"
#include "terrain/registertypes.h"
#include "walls/rockbordertoggletool.h"
#include "water/pond.h"
#include "water/registertypes.h"
#include "water/stream.h"
#include "water/streampage.h"
#include "water/waterfall.h"
#include "water/waterfallpage.h"

namespace caldrix::test {
namespace {

// RegionDesign takes a single registration function as its template argument, so terrain and water
// are joined here. The design needs both, since its type list names the region type beside the
// three water types.
inline void RegisterGroundAndWater(CreatorRegistry& registry) {
  RegisterTerrain(registry);
  RegisterWater(registry);
}

// Exposes the edge under the cursor, which the view's pick sets in the running program.
class TestRockTool : public RockBorderTool {
 public:
  // ToggleEdge works on what is stored here, so a test calls this first. The edge is a packed
  // SubObjectId, not a bare edge number.
  void Hover(Object* object, int32_t edge) {
    hoveredObject_ = object;
    hoveredEdge_ = edge;
  }
};

class WaterPageTest : public PanelTest {
 protected:
  // The design must be started before its scene pointer is taken; the host keeps only a raw
  // pointer to that scene.
  void SetUp() override {
    PanelTest::SetUp();
    design_.Start();
    panelHost_.scene = design_.scene.get();
    SetPanelHost(&panelHost_);
  }
  // Reverse order of SetUp: the host is withdrawn before the design that its scene pointer leads
  // into is stopped.
  void TearDown() override {
    SetPanelHost(nullptr);
    design_.Stop();
    PanelTest::TearDown();
  }
  // Returns null after recording a failure, so callers assert before they use the result. The
  // object ends up in the scene as its only requested selection.
  template <typename Kind>
  Kind* AddKind() {
    auto* made = dynamic_cast<Kind*>(design_.table.CreateObject(Kind::TypeId));
    EXPECT_NE(made, nullptr);
    if (!made) return nullptr;
    const std::vector<Point3> points = {{0, 0, 0}, {200, 0, 0}, {200, 0, 200}, {0, 0, 200}};
    const std::vector<int32_t> types(points.size(), 0);
    // A pond needs only its outline, the other kinds also a centre line, here along z = 100,
    // halfway across the 200 by 200 square. With if constexpr the branch not taken is not
    // instantiated, so a kind needs to have only its own initializer.
    if constexpr (std::is_same_v<Kind, Pond>) {
      made->InitFromOutline(points, types, GetPropTemplate(Kind::TypeId));
    } else {
      made->InitFromCenterline(points, types, {{0, 0, 100}, {200, 0, 100}}, {0, 0},
                               GetPropTemplate(Kind::TypeId));
    }
    design_.scene->AddObject(made);
    design_.scene->SelectObjects({made});
    return made;
  }
  // Gives -2 when the control is missing or is no UIToggle, so a check for 0 or 1 fails instead of
  // crashing.
  static int ToggleState(PropDlg& page, int32_t id) {
    auto* toggle = dynamic_cast<UIToggle*>(page.FindControl(id));
    return toggle ? toggle->state() : -2;
  }
  // One flag for each point of the first curve, in point order; the flag of edge 1 is the entry at
  // index 1.
  static std::vector<float> Rocks(const Region& region) {
    std::vector<float> flags;
    for (const CurvePoint& p : region.shape.curves[0]->points)
      flags.push_back(p.data[RockEdging::kFlagSlot]);
    return flags;
  }

  RegionDesign<RegisterGroundAndWater> design_{
      {kRegionTypeId, kPondTypeId, kStreamTypeId, kWaterfallTypeId}};
  RegionPanelHost panelHost_;
};

// "Edit Border" hands the pond to the rock-border tool and back; unticking the rocks greys it.
TEST_F(WaterPageTest, ThePondsEditBorderToggleRunsTheRockBorderTool) {
  Pond* pond = AddKind<Pond>();
  ASSERT_NE(pond, nullptr);
  PondPropDlg page(std::vector<Object*>{pond});
  page.Create(frame_.get(), {0, 0, 300, 1200});
  EXPECT_EQ(ToggleState(page, Pond::kRockRows.editBorder), 0);
  // Set before the notification, so the rock-border tool is already the current one while the page
  // handles the click.
  panelHost_.tool = RockBorderTool::kToolIndex;
  page.OnControlNotify(Pond::kRockRows.editBorder);
  EXPECT_EQ(pond->editMode, Pond::kEditRockBorder);
  EXPECT_EQ(ToggleState(page, Pond::kRockRows.editBorder), 1);
  page.OnControlNotify(Pond::kRockRows.editBorder);
  // On the way back the tool changes only after the click, so the toggle is brought up to date by
  // an explicit UpdateControls.
  panelHost_.tool = RegionPropDlg::kSelectTool;
  page.UpdateControls();
  EXPECT_EQ(pond->editMode, Region::kEditNone);
  EXPECT_EQ(ToggleState(page, Pond::kRockRows.editBorder), 0);
  pond->SetProp(Pond::kRockRows.add, "0", nullptr);
  // A second page is made from the changed pond: this checks the state a page starts with, not the
  // refresh of the one already open.
  PondPropDlg after(std::vector<Object*>{pond});
  after.Create(frame_.get(), {0, 0, 300, 1200});
  UIControl* size = after.FindControl(Pond::kRockRows.size);
  ASSERT_NE(size, nullptr);
  EXPECT_FALSE(size->IsEnabled());
  // The creation page has no object to edit.
  std::vector<Prop> settings = GetPropTemplate(Pond::TypeId);
  PondPropDlg tool(&settings, Pond::TypeId);
  tool.Create(frame_.get(), {0, 0, 300, 1200});
  EXPECT_EQ(tool.GetHelpTopic(), PondPropDlg::kTemplateHelpTopic);
  EXPECT_EQ(tool.FindControl(Pond::kRockRows.editBorder), nullptr);
}

// One edge, or with Ctrl every edge, each click one undo step.
TEST_F(WaterPageTest, TheRockBorderToolMarksOneEdgeOfAPondOrAll) {
  Pond* pond = AddKind<Pond>();
  ASSERT_NE(pond, nullptr);
  TestRockTool tool;
  tool.Hover(pond, SubObjectId::Make(1, 0, pond->shape.shapeIndex));
  tool.ToggleEdge(false);
  // The new pond has all four edges marked, as the last undo confirms, so a click without Ctrl
  // flips edge 1 alone and gives 1, 0, 1, 1.
  EXPECT_EQ(Rocks(*pond), (std::vector<float>{1, 0, 1, 1}));
  tool.ToggleEdge(true);  // an unmarked edge: every edge marked
  EXPECT_EQ(Rocks(*pond), (std::vector<float>{1, 1, 1, 1}));
  tool.ToggleEdge(true);  // a marked edge: every mark removed
  EXPECT_EQ(Rocks(*pond), (std::vector<float>{0, 0, 0, 0}));
  UndoList& undo = host_->undo;
  EXPECT_EQ(undo.Count(), 3);
  // The first undo brings back the marks that the third click removed. The next two pass through
  // 1, 0, 1, 1 to the starting state, which is all marked as well.
  ASSERT_TRUE(undo.Undo());
  EXPECT_EQ(Rocks(*pond), (std::vector<float>{1, 1, 1, 1}));
  ASSERT_TRUE(undo.Undo());
  ASSERT_TRUE(undo.Undo());
  EXPECT_EQ(Rocks(*pond), (std::vector<float>{1, 1, 1, 1}));
}

// Flow-path editing puts the design into point editing on the flow path, and the rock
// toggle takes over from it.
TEST_F(WaterPageTest, TheStreamPageEditsTheFlowPathOrTheRocks) {
  Stream* stream = AddKind<Stream>();
  ASSERT_NE(stream, nullptr);
  StreamPropDlg page(std::vector<Object*>{stream});
  page.Create(frame_.get(), {0, 0, 300, 1400});
  page.OnControlNotify(Stream::kEditFlowRow);
  EXPECT_TRUE(design_.scene->SubObjectMode());
  EXPECT_EQ(stream->editMode, Stream::kEditFlowPath);
  // While the flow path is edited GetShape hands out that path in place of the outline, so code
  // that asks the stream for its shape gets the flow path's points.
  EXPECT_EQ(stream->GetShape(), &stream->flowPath);
  EXPECT_EQ(ToggleState(page, Stream::kEditFlowRow), 1);
  {
    // The program makes the page again when the point-edit state changes: the mode stays.
    StreamPropDlg again(std::vector<Object*>{stream});
    again.Create(frame_.get(), {0, 0, 300, 1400});
  }
  // The inner page has been both created and destroyed by now, and neither may reset the mode kept
  // on the stream.
  EXPECT_EQ(stream->editMode, Stream::kEditFlowPath);
  panelHost_.tool = RockBorderTool::kToolIndex;
  page.OnControlNotify(Stream::kRockRows.editBorder);
  // Taking over has to end both halves of flow-path editing: the scene leaves point editing, and
  // GetShape returns the outline again.
  EXPECT_FALSE(design_.scene->SubObjectMode());
  EXPECT_EQ(stream->editMode, Stream::kEditRockBorder);
  EXPECT_EQ(stream->GetShape(), &stream->shape);
  EXPECT_EQ(ToggleState(page, Stream::kEditFlowRow), 0);
}

}  // namespace
}  // namespace caldrix::test

namespace caldrix::test {
namespace {

// The flowing-water box shows only for models with water markers, never on the tool's page;
// a light switched off greys the light rows after the timing.
TEST_F(WaterPageTest, TheWaterfallPageFollowsTheMarkersAndTheLightTiming) {
  auto* plain = dynamic_cast<Waterfall*>(design_.table.CreateObject(Waterfall::TypeId));
  auto* marked = dynamic_cast<Waterfall*>(design_.table.CreateObject(Waterfall::TypeId));
  ASSERT_NE(plain, nullptr);
  ASSERT_NE(marked, nullptr);
  // The fields are set directly, before any page is made from these objects. The first waterfall
  // keeps the onTime it was created with, which the checks below treat as a light switched off; 3
  // is a timing that lights it.
  plain->hasWaterParts = false;
  marked->hasWaterParts = true;
  marked->onTime = 3;
  // A control that was never made counts as hidden here and as not enabled in the next helper, so
  // both can be asked about any row without a null check.
  auto hidden = [](PropDlg& page, int32_t id) {
    UIControl* control = page.FindControl(id);
    return !control || control->hidden;
  };
  auto enabled = [](PropDlg& page, int32_t id) {
    UIControl* control = page.FindControl(id);
    return control && control->IsEnabled();
  };
  WaterfallPropDlg one(std::vector<Object*>{plain});
  one.Create(frame_.get(), {0, 0, 300, 1400});
  EXPECT_TRUE(hidden(one, Waterfall::kFlowingWaterRow));
  EXPECT_FALSE(enabled(one, Waterfall::kColorRow));
  EXPECT_FALSE(enabled(one, Waterfall::kEffectOffsetRow));
  // The timing row has to stay usable, or a light switched off could not be switched on again from
  // this page.
  EXPECT_TRUE(enabled(one, Waterfall::kOnTimeRow));
  WaterfallPropDlg lit(std::vector<Object*>{marked});
  lit.Create(frame_.get(), {0, 0, 300, 1400});
  EXPECT_FALSE(hidden(lit, Waterfall::kFlowingWaterRow));
  EXPECT_TRUE(enabled(lit, Waterfall::kColorRow));
  WaterfallPropDlg both(std::vector<Object*>{plain, marked});
  both.Create(frame_.get(), {0, 0, 300, 1400});
  // With both selected, one model with markers is enough to show the box, while one light switched
  // off is enough to grey the colour row.
  EXPECT_FALSE(hidden(both, Waterfall::kFlowingWaterRow));
  EXPECT_FALSE(enabled(both, Waterfall::kColorRow));
  std::vector<Prop> settings = GetPropTemplate(Waterfall::TypeId);
  WaterfallPropDlg tool(&settings, Waterfall::TypeId);
  tool.Create(frame_.get(), {0, 0, 300, 1400});
  // This page is made over template settings and has no model that could carry markers, so the box
  // stays hidden; the template's timing leaves the colour row enabled.
  EXPECT_TRUE(hidden(tool, Waterfall::kFlowingWaterRow));
  EXPECT_TRUE(enabled(tool, Waterfall::kColorRow));
  EXPECT_EQ(tool.GetHelpTopic(), WaterfallPropDlg::kTemplateHelpTopic);
}

}  // namespace
}  // namespace caldrix::test
