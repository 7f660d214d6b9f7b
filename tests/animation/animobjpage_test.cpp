/*
 * Checks which rows of the property page for animated objects are shown and enabled for a
 * selection of two. The fixture builds and owns the objects, the page gets plain pointers to them,
 * and each case creates a fresh page under the frame and reads its rows back by id.
 */
#include "animation/animobjpage.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "animation/animobj.h"
#include "panels/panelsfixture.h"
#include "panels/uicontrol.h"

namespace caldrix::test {
namespace {

class AnimObjPageTest : public PanelTest {
 protected:
  AnimObj& MakeAnimObj(bool usePath, bool snap) {
    // The id is one more than the number of objects held, so two objects of one case never share
    // it.
    animated_.push_back(std::make_unique<AnimObj>(
        ObjectRef{static_cast<int32_t>(animated_.size() + 1), 1}));
    AnimObj& a = *animated_.back();
    a.InitFromRect({0, 0, 0}, {100, 0, 100});
    a.usePath = usePath;
    a.snapToGround = snap;
    a.Update();
    return a;
  }
  static UIControl* Row(PropDlg& page, int32_t id) { return page.FindControl(id); }
  // Held through pointers, so a reference from MakeAnimObj stays valid when the vector grows for
  // the next object.
  std::vector<std::unique_ptr<AnimObj>> animated_;
};

// The path rows show only when every selected object follows its path; the per-point rows
// wait for selected points, the elevation for editable heights.
TEST_F(AnimObjPageTest, PathRowsFollowTheSelection) {
  const struct {
    const char* name;
    bool usePath[2];
    bool snap;
    bool pathShown;
    bool elevation;
  } cases[] = {
      {"both on the path, on the ground", {true, true}, true, true, false},
      {"both on the path, raised", {true, true}, false, true, true},
      {"one without the path", {true, false}, false, false, true},
  };
  for (const auto& c : cases) {
    animated_.clear();
    std::vector<Object*> selection = {&MakeAnimObj(c.usePath[0], c.snap),
                                      &MakeAnimObj(c.usePath[1], c.snap)};
    auto page = std::make_unique<AnimObjPropDlg>(selection);
    page->Create(frame_.get(), {0, 0, 300, 700});
    for (int32_t id : {AnimObj::kClosedRow, AnimObj::kLoopRow, AnimObj::kFollowRow,
                       AnimObj::kHoldRow, AnimObj::kSpeedRow}) {
      UIControl* row = Row(*page, id);
      ASSERT_NE(row, nullptr) << c.name << " row " << id;
      EXPECT_EQ(!row->hidden, c.pathShown) << c.name << " row " << id;
    }
    // The test selects no path point, so the hold row is visible yet disabled.
    if (c.pathShown) {
      EXPECT_FALSE(Row(*page, AnimObj::kHoldRow)->IsEnabled()) << c.name;
    }
    EXPECT_EQ(Row(*page, AnimObj::kElevationRow)->IsEnabled(), c.elevation) << c.name;
    EXPECT_EQ(page->GetHelpTopic(), AnimObjPropDlg::kObjectHelpTopic);
    page.reset();
  }
}

}  // namespace
}  // namespace caldrix::test
