#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/programproplists.h"
#include "app/programsession.h"
#include "objects/object.h"
#include "objects/objecttable.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"
#include "objects/typeids.h"
#include "panels/propdlg.h"
#include "panels/uiplaceholder.h"
#include "platform/folders.h"
#include "platform/testing/testkit.h"
#include "platform/wnd.h"

namespace caldrix {
namespace {

// The kinds whose control this build does not have yet: the panel shows their caption
// greyed. (None: every kind has its own control.)
const std::set<int32_t> kKnownPlaceholders = {};

class PropertyKindsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::testkit::App();
    platform::SetProgramFolder(CALDRIX_SOURCE_DIR);
  }
  void TearDown() override { platform::SetProgramFolder({}); }
};

// With the program's own registration, a row of every kind gets its own control.
TEST_F(PropertyKindsTest, EveryKindBuildsItsOwnControl) {
  ProgramSession session;
  ASSERT_TRUE(session.Start(CALDRIX_SOURCE_DIR, false));
  {
    platform::Wnd frame;
    frame.Create(nullptr, {100, 100, 420, 700});
    platform::testkit::ShowActive(frame);
    for (int32_t type = 0; type <= Prop::kLastType; ++type) {
      constexpr int32_t kRow = 50;
      std::vector<Prop> props = {Prop::MakeSimple(1, Prop::kTitle, "Objekt"),
                                 Prop(2, "Obecné", Prop::kGroup, "1", "Test"),
                                 Prop(kRow, "", type, "Řádek")};
      PropDlg panel;
      panel.ConstructForProps(&props, 7);
      panel.Create(&frame, {0, 0, 300, 600});
      UIControl* control = panel.FindControl(kRow);
      ASSERT_NE(control, nullptr) << type;
      EXPECT_EQ(control->propType, type);
      EXPECT_NE(control->GetWnd(), nullptr) << type;
      const bool placeholder = dynamic_cast<UIPlaceholder*>(control) != nullptr;
      EXPECT_EQ(placeholder, kKnownPlaceholders.contains(type)) << "kind " << type;
    }
  }
  session.Stop();
}

// The program's own property tables use only kinds the panel has a control for: a design from
// outside may carry an unknown kind (the panel then logs it and shows the row greyed, the
// program goes on), but a template or an object's own list with one is a fault of ours.
TEST_F(PropertyKindsTest, TheProgramsOwnTablesUseOnlyKnownKinds) {
  ProgramSession session;
  ASSERT_TRUE(session.Start(CALDRIX_SOURCE_DIR, false));
  auto expectKnownKinds = [](const std::vector<Prop>& props, const std::string& what) {
    for (const Prop& prop : props) {
      EXPECT_TRUE(prop.type >= 0 && prop.type <= Prop::kLastType)
          << what << ": row " << prop.id << " of kind " << prop.type;
    }
  };
  const test::PropListCounts counts =
      test::VisitProgramPropLists(session, "list of ", expectKnownKinds);
  EXPECT_GT(counts.templates, 50u);
  EXPECT_GT(counts.objectLists, 40u);
  session.Stop();
}

}  // namespace
}  // namespace caldrix
