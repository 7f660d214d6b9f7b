#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "library/registerlibrary.h"
#include "objects/prop.h"
#include "panels/panelsfixture.h"
#include "panels/propdlg.h"
#include "panels/uiplaceholder.h"

namespace caldrix {
namespace {

// The kinds whose control this build does not have yet: the panel shows their caption
// greyed. (Rich text, plant names, plant zones, the camera view.)
const std::set<int32_t> kKnownPlaceholders = {17, 18, 19, 34};

class PropertyKindsTest : public test::PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    RegisterLibrary();
  }
  void TearDown() override {
    UnregisterLibrary();
    PanelTest::TearDown();
  }
};

TEST_F(PropertyKindsTest, EveryKindBuildsItsOwnControl) {
  for (int32_t type = 0; type <= Prop::kLastType; ++type) {
    constexpr int32_t kRow = 50;
    std::vector<Prop> props = {Prop::MakeSimple(1, Prop::kTitle, "Objekt"),
                               Prop(2, "Obecné", Prop::kGroup, "1", "Test"),
                               Prop(kRow, "", type, "Řádek")};
    PropDlg panel;
    panel.ConstructForProps(&props, 7);
    panel.Create(frame_.get(), {0, 0, 300, 600});
    UIControl* control = panel.FindControl(kRow);
    ASSERT_NE(control, nullptr) << type;
    EXPECT_EQ(control->propType, type);
    const bool placeholder = dynamic_cast<UIPlaceholder*>(control) != nullptr;
    EXPECT_EQ(placeholder, kKnownPlaceholders.contains(type)) << "kind " << type;
    ASSERT_NE(control->GetWnd(), nullptr) << type;
  }
}

}  // namespace
}  // namespace caldrix
