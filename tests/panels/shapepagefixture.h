#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/curves/subobjectid.h"
#include "foundation/text/unitformat.h"
#include "objects/prop.h"
#include "objects/typeids.h"
#include "panels/panelhost.h"
#include "panels/panelsfixture.h"
#include "panels/shapepropdlg.h"
#include "scene/commandfixture.h"
#include "ui/toggle.h"

namespace caldrix::test {

// Property ids of the fixture outline kind's rows, as an outline page names them.
enum OutlineRow : int32_t {
  kOutlineTitle = 1,
  kOutlineGroup = 2,
  kOutlineWidth = 3,
  kOutlinePlanLook = 13,
  kOutlineEditPoints = 41,
  kOutlineShapeOptions = 43,
  kOutlineCurveCmds = 44,
};

// An object of the fixture outline kind: the command fixture's object with an outline and
// the rows of an outline page (the edit-points toggle and the shape-options button on one
// line, the curve commands below).
class OutlineThing : public Thing {
 public:
  static constexpr int32_t kTypeId = kEdgingTypeId;

  OutlineThing(const ObjectRef& handle, int32_t typeId) : Thing(handle, typeId) {
    SetPoints({{0, 0, 0}, {100, 0, 0}, {100, 0, 100}, {0, 0, 100}});
  }

  void GetProps(std::vector<Prop>& props) override {
    const std::vector<Prop> rows = Rows(width);
    props.insert(props.end(), rows.begin(), rows.end());
  }
  static std::vector<Prop> Rows(float width = 24.0f) {
    return {Prop::MakeSimple(kOutlineTitle, Prop::kTitle, "Okraj"),
            Prop(kOutlineGroup, "Obecné", Prop::kGroup, "1", "Test"),
            Prop::MakeFloat(kOutlineWidth, kUnitLength, width, 2, 0, 120, "Šířka"),
            Prop(kOutlinePlanLook, "", Prop::kString, "Vzhled"),
            Prop(kOutlineEditPoints, "#6286", Prop::kToggle, "0,2"),
            Prop(kOutlineShapeOptions, "", Prop::kShapeOptions),
            Prop(kOutlineCurveCmds, "", Prop::kCurveCmds)};
  }

  float width = 24.0f;
};

// The command fixture's design, set up and torn down by the owning test.
class DesignParts : public CommandTest {
 public:
  void Start() { SetUp(); }
  void Stop() { TearDown(); }
  using CommandTest::registry;
  using CommandTest::scene;
  using CommandTest::table;

 private:
  void TestBody() override {}
};

// Hands the property controls the test's design.
class DesignPanelHost : public PanelHost {
 public:
  Scene* GetScene() const override { return scene; }
  Scene* scene = nullptr;
};

// A host that writes down the commands posted to the frame, each with whether the outline
// menu's toggle was still shown pressed then.
class FrameCommandHost : public PanelUiHost {
 public:
  void PostFrameCommand(int id) override {
    posted.push_back(id);
    toggleDownWhenPosted.push_back(watchedToggle && watchedToggle->down);
  }
  std::vector<int> posted;
  std::vector<bool> toggleDownWhenPosted;
  Toggle* watchedToggle = nullptr;
};

// The panel fixture with a design of the fixture outline kind: the scene reaches the pages
// through the panel host, and the frame's commands are written down.
class ShapePageTest : public PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    design_.Start();
    ASSERT_TRUE(design_.registry.AttachFactory(OutlineThing::kTypeId, &creator_));
    panelHost_.scene = design_.scene.get();
    SetPanelHost(&panelHost_);
    SetUiHost(&frameHost_);
  }
  void TearDown() override {
    SetUiHost(host_.get());
    SetPanelHost(nullptr);
    design_.Stop();
    PanelTest::TearDown();
  }

  Scene& scene() { return *design_.scene; }
  // A new outline object in the design, selected.
  OutlineThing* AddOutline() {
    auto* thing = static_cast<OutlineThing*>(design_.table.CreateObject(OutlineThing::kTypeId));
    scene().AddObject(thing);
    std::vector<Object*> selection;
    scene().GetSelectedObjects(selection, false);
    selection.push_back(thing);
    scene().SelectObjects(selection);
    return thing;
  }
  static void SelectPoint(OutlineThing& thing, int point) {
    thing.SelectSubObject(SubObjectId::Make(point, 0, thing.shape.shapeIndex), true);
  }
  // A created object page over `objects` with the fixture's ids.
  template <typename Page = ShapePropDlg>
  std::unique_ptr<Page> MakeObjectPage(const std::vector<Object*>& objects) {
    auto page = std::make_unique<Page>(objects, kOutlinePlanLook, -1, kOutlineEditPoints,
                                       kOutlineShapeOptions, kOutlineCurveCmds);
    page->Create(frame_.get(), {0, 0, 300, 500});
    return page;
  }
  // A created template page over the fixture kind's rows.
  std::unique_ptr<ShapePropDlg> MakeTemplatePage() {
    templateRows_ = OutlineThing::Rows();
    auto page =
        std::make_unique<ShapePropDlg>(&templateRows_, OutlineThing::kTypeId, kOutlinePlanLook, -1,
                                       kOutlineEditPoints, kOutlineShapeOptions, kOutlineCurveCmds);
    page->Create(frame_.get(), {0, 0, 300, 500});
    return page;
  }

  DesignParts design_;
  ThingCreator<OutlineThing> creator_{OutlineThing::kTypeId};
  DesignPanelHost panelHost_;
  FrameCommandHost frameHost_;
  std::vector<Prop> templateRows_;
};

}  // namespace caldrix::test
