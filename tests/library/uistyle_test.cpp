/*
 * Tests a style row both on a panel bound to an object and on its own with an owner that records
 * reports. On the panel a scripted chooser supplies the path, which must reach the object as one
 * undo step. On its own the row shows how often it reports, which the object's value could not
 * tell. Browsing is started by the thumbnail's click command or by calling OnBrowse directly.
 */
#include "library/uistyle.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "library/choosertestdialogs.h"
#include "library/previewwindow.h"
#include "panels/panelsfixture.h"
#include "panels/propdlg.h"
#include "panels/recordingowner.h"
#include "persist/filekinds.h"

namespace caldrix {
namespace {

constexpr int32_t kStyleRow = 30;
constexpr const char* kStyle = "data\\deck_fence\\style\\Laťkový.sty";
constexpr const char* kOtherStyle = "data\\deck_fence\\style\\Plaňkový.sty";
constexpr const char* kStyleFolders = "data\\deck_fence\\style\\";

class StyledObject : public test::PanelTestObject {
 public:
  StyledObject() { values[kStyleRow] = kStyle; }
  void GetProps(std::vector<Prop>& props) override {
    props.push_back(Prop::MakeSimple(1, Prop::kTitle, "Plot"));
    props.push_back(Prop(2, "Styl", Prop::kGroup, "1", "Test"));
    // The 5151 is expected back as `askedContext`, and the folder list as `askedFolders`.
    props.push_back(
        Prop(kStyleRow, values[kStyleRow], UIStyle::kType, "Styl", kStyleFolders, "Styly", 5151));
  }
};

class UIStyleTest : public test::PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    SetTextureDialogs(&dialogs_);
    AttachStyleChooser();
  }
  // Reverses SetUp. The dialogs pointer must be cleared while `dialogs_` still exists.
  void TearDown() override {
    DetachStyleChooser();
    SetTextureDialogs(nullptr);
    PanelTest::TearDown();
  }
  static UIStyle& Row(PropDlg& panel) {
    return dynamic_cast<UIStyle&>(*panel.FindControl(kStyleRow));
  }
  test::ChooserDialogs dialogs_;
};

TEST_F(UIStyleTest, AClickChoosesAStyleAsOneUndoStep) {
  StyledObject object;
  auto panel = MakePanel({&object});
  EXPECT_EQ(Row(*panel).GetText(), kStyle);
  dialogs_.chosen = kOtherStyle;
  Row(*panel).SendCommand(UIStyle::kThumbnailId, PreviewWindow::kClicked);
  EXPECT_EQ(dialogs_.askedKinds, (std::vector<int32_t>{kFileKindStyle}));
  EXPECT_EQ(dialogs_.askedCurrent, kStyle);
  EXPECT_EQ(dialogs_.askedFolders, kStyleFolders);
  EXPECT_EQ(dialogs_.askedContext, 5151);
  EXPECT_EQ(object.values[kStyleRow], kOtherStyle);
  EXPECT_EQ(Row(*panel).GetText(), kOtherStyle);
  ASSERT_EQ(host_->undo.Count(), 1);

  // A cancelled chooser leaves the value.
  dialogs_.chosen.reset();
  // OnBrowse returns false when the chooser is cancelled and true when a path was chosen, as the
  // next test asserts.
  EXPECT_FALSE(Row(*panel).OnBrowse());
  EXPECT_EQ(object.values[kStyleRow], kOtherStyle);
  EXPECT_EQ(host_->undo.Count(), 1);

  ASSERT_TRUE(host_->undo.Undo());
  EXPECT_EQ(object.values[kStyleRow], kStyle);
  // Undo is checked on the object first. The row is compared after the panel has heard of the
  // change.
  panel->OnSceneChanged();
  EXPECT_EQ(Row(*panel).GetText(), kStyle);
}

TEST_F(UIStyleTest, TheSamePathAgainIsReportedAgain) {
  test::RecordingOwner owner;
  UIStyle row(&owner, kStyleRow, kStyle, "Styl", kStyleFolders, "Styly", 5151);
  // Building the row already reports its first value. Taking that report here leaves only the
  // reports from browsing for the comparison below.
  EXPECT_EQ(owner.Take(), (std::vector<std::string>{"30=" + std::string(kStyle) + " final"}));
  dialogs_.chosen = kOtherStyle;
  ASSERT_TRUE(row.OnBrowse());
  // The second choice equals the value the row already holds. It must be reported all the same, so
  // the row may not skip equal paths.
  ASSERT_TRUE(row.OnBrowse());
  const std::string report = "30=" + std::string(kOtherStyle) + " final";
  EXPECT_EQ(owner.Take(), (std::vector<std::string>{report, report}));
  EXPECT_EQ(row.GetText(), kOtherStyle);
}

// Disabling does not stop the row from acting on a click command that is sent to it directly: the
// chooser still opens and the object changes. The symbol row does the opposite, so the two must
// not be merged without keeping this difference.
TEST_F(UIStyleTest, ADisabledRowStillBrowsesWhenAsked) {
  StyledObject object;
  auto panel = MakePanel({&object});
  Row(*panel).Enable(false);
  EXPECT_FALSE(Row(*panel).IsEnabled());
  dialogs_.chosen = kOtherStyle;
  Row(*panel).SendCommand(UIStyle::kThumbnailId, PreviewWindow::kClicked);
  EXPECT_EQ(object.values[kStyleRow], kOtherStyle);
}

}  // namespace
}  // namespace caldrix
