/*
 * Follows a light-profile path from an object's property list through a panel row to the object's
 * value and the undo list. The fixture swaps the real file dialogs for a scripted chooser. A test
 * sets `chosen`, sends the row its thumbnail click and then reads both what the chooser was asked
 * and what was stored. Two ways of storing are covered: rows bound to an object, where a change is
 * undoable, and rows bound to a plain property vector, where the value lands in the vector itself.
 */
#include "library/uiies.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "library/choosertestdialogs.h"
#include "library/previewwindow.h"
#include "panels/panelsfixture.h"
#include "panels/propdlg.h"
#include "panels/texturedialogs.h"
#include "persist/filekinds.h"

namespace caldrix {
namespace {

// Serves as property id, as key into the object's values and as the id given to FindControl, so
// all three follow from this one constant.
constexpr int32_t kProfileRow = 109;
constexpr const char* kProfile = "data\\light\\profile\\Wall Wash1.ies";
constexpr const char* kPicture = "data\\light\\profile\\Light Profile14.dds";
constexpr const char* kProfileFolders = "data\\light\\profile\\";

// A lamp-like object with a light-profile row as the light pages give it.
class ProfiledObject : public test::PanelTestObject {
 public:
  ProfiledObject() { values[kProfileRow] = kProfile; }
  void GetProps(std::vector<Prop>& props) override {
    props.push_back(Prop::MakeSimple(1, Prop::kTitle, "Světlo"));
    props.push_back(Prop(2, "Profil", Prop::kGroup, "1", "Test"));
    // The row's value is read from `values` each time the properties are asked for, so a test has
    // to set it before it makes the panel. The 4242 is expected back as `askedContext` when the
    // chooser opens.
    props.push_back(Prop(kProfileRow, values[kProfileRow], UIIes::kType, "Profil světla",
                         kProfileFolders, "Profily světla", 4242));
  }
};

class UIIesTest : public test::PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    SetTextureDialogs(&dialogs_);
    AttachLightProfileChooser();
  }
  // Undoes SetUp in reverse order. The dialogs pointer refers to a member of this fixture, so it
  // must be withdrawn before the fixture is destroyed.
  void TearDown() override {
    DetachLightProfileChooser();
    SetTextureDialogs(nullptr);
    PanelTest::TearDown();
  }
  // A control of another type makes the reference cast throw std::bad_cast, so the test fails here
  // and not on a later check.
  static UIIes& Row(PropDlg& panel) {
    return dynamic_cast<UIIes&>(*panel.FindControl(kProfileRow));
  }
  test::ChooserDialogs dialogs_;
};

TEST_F(UIIesTest, TheOptionsButtonIsOnOfferForPicturesOnly) {
  struct Case {
    std::string value;
    bool options;
  };
  // The last case has its ending in capitals and must still count as a profile. An empty value
  // gets no button either.
  const Case cases[] = {{kProfile, false}, {kPicture, true}, {"", false}, {"DATA\\X.IES", false}};
  for (const Case& c : cases) {
    ProfiledObject object;
    object.values[kProfileRow] = c.value;
    auto panel = MakePanel({&object});
    UIIes& row = Row(*panel);
    EXPECT_EQ(row.GetText(), c.value);
    EXPECT_EQ(row.optionsShown(), c.options) << c.value;
    EXPECT_EQ(row.options().IsButtonEnabled(), c.options) << c.value;
    // Disabling and enabling again keeps a profile's button away.
    row.Enable(false);
    row.Enable(true);
    EXPECT_EQ(row.options().IsButtonEnabled(), c.options) << c.value;
  }
}

TEST_F(UIIesTest, AClickChoosesAProfileOrPictureAsOneUndoStep) {
  ProfiledObject object;
  auto panel = MakePanel({&object});
  dialogs_.chosen = kPicture;
  // The click command goes straight to the row, so the test depends on neither mouse input nor
  // window positions.
  Row(*panel).SendCommand(UIIes::kThumbnailId, PreviewWindow::kClicked);
  // Vectors compare in order, so pictures must be asked for before light profiles.
  EXPECT_EQ(dialogs_.askedKinds, (std::vector<int32_t>{kFileKindPicture, kFileKindLight}));
  EXPECT_EQ(dialogs_.askedCurrent, kProfile);
  EXPECT_EQ(dialogs_.askedFolders, kProfileFolders);
  EXPECT_EQ(dialogs_.askedContext, 4242);
  EXPECT_EQ(object.values[kProfileRow], kPicture);
  EXPECT_EQ(Row(*panel).thumbnail().item(), kPicture);
  EXPECT_TRUE(Row(*panel).optionsShown());
  // Asserted, not just expected, because the Undo below relies on this being the single step on
  // the list.
  ASSERT_EQ(host_->undo.Count(), 1);

  // A cancelled chooser leaves the value.
  dialogs_.chosen.reset();
  Row(*panel).SendCommand(UIIes::kThumbnailId, PreviewWindow::kClicked);
  EXPECT_EQ(object.values[kProfileRow], kPicture);
  EXPECT_EQ(host_->undo.Count(), 1);

  ASSERT_TRUE(host_->undo.Undo());
  EXPECT_EQ(object.values[kProfileRow], kProfile);
  // Undo has restored the object at this point. The row is compared only after the panel has been
  // told of the change.
  panel->OnSceneChanged();
  EXPECT_EQ(Row(*panel).GetText(), kProfile);
  EXPECT_FALSE(Row(*panel).optionsShown());
}

TEST_F(UIIesTest, MissingOddAndEmptyPathsAreKeptAsGiven) {
  ProfiledObject object;
  auto panel = MakePanel({&object});
  // A file that is not there stays the value: the light draws a plain cone for it.
  for (const std::string& path :
       {std::string("data\\light\\profile\\chybí.ies"),
        std::string("data\\light\\profile\\Lampa \"A\" <1> & 100% ?.ies"), std::string()}) {
    // An unset `chosen` means a cancelled chooser, so an empty path cannot arrive that way. It is
    // given to the row with SetText instead.
    dialogs_.chosen = path.empty() ? std::optional<std::string>() : path;
    if (path.empty()) {
      Row(*panel).SetText(path, true, true);
    } else {
      Row(*panel).SendCommand(UIIes::kThumbnailId, PreviewWindow::kClicked);
    }
    EXPECT_EQ(Row(*panel).GetText(), path);
    EXPECT_EQ(object.values[kProfileRow], path) << path;
  }
  // The loop ends on the empty path, so this checks the button for a row without a value.
  EXPECT_FALSE(Row(*panel).optionsShown());
}

TEST_F(UIIesTest, ACreationToolsSettingsStoreThePathWithoutParameters) {
  std::vector<Prop> props = {Prop::MakeSimple(1, Prop::kTitle, "Světlo"),
                             Prop(2, "Profil", Prop::kGroup, "1", "Test"),
                             Prop(kProfileRow, "", UIIes::kType, "Profil světla", kProfileFolders,
                                  "Profily světla", 4242)};
  PropDlg panel;
  panel.ConstructForProps(&props, 7);
  panel.Create(frame_.get(), {0, 0, 300, 600});
  // The stored path ends before the first question mark, so "?7?0?36" is dropped. The object's row
  // in the test above behaves differently: there a question mark inside a file name is kept.
  dialogs_.chosen = std::string(kPicture) + "?7?0?36";
  Row(panel).SendCommand(UIIes::kThumbnailId, PreviewWindow::kClicked);
  // The panel was given a pointer to `props`, and the choice is read back from the row's own
  // entry, the third one.
  EXPECT_EQ(props[2].value, kPicture);
}

}  // namespace
}  // namespace caldrix
