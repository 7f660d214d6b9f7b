/*
 * Tests a row whose value is either a plan symbol or a picture. The kind of path decides whether
 * the options button is shown, and that choice is put off while the row is disabled. A scripted
 * chooser stands behind the thumbnail, so a click can be followed to the object and the undo list,
 * or to a plain property vector for tool settings. A disabled row must not reach the chooser at
 * all.
 */
#include "library/uisymbol.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "library/choosertestdialogs.h"
#include "library/previewwindow.h"
#include "panels/panelsfixture.h"
#include "panels/propdlg.h"
#include "persist/filekinds.h"

namespace caldrix {
namespace {

// Used as property id, as key into the object's values and as the id for finding the control.
constexpr int32_t kSymbolRow = 40;
constexpr const char* kPlanSymbol = "data\\symbol\\plant\\Keř.sym";
constexpr const char* kSymbolPicture = "data\\symbol\\plant\\Listnáč.png";
constexpr const char* kSymbolFolders = "data\\symbol\\plant\\";

// A plant-like object with a plan-symbol row as the plant page gives it.
class SymbolObject : public test::PanelTestObject {
 public:
  SymbolObject() { values[kSymbolRow] = kPlanSymbol; }
  void GetProps(std::vector<Prop>& props) override {
    props.push_back(Prop::MakeSimple(1, Prop::kTitle, "Rostlina"));
    props.push_back(Prop(2, "Symbol", Prop::kGroup, "1", "Test"));
    // The 3131 is expected back as `askedContext` when the row opens the chooser.
    props.push_back(Prop(kSymbolRow, values[kSymbolRow], UISymbol::kType, "Symbol", kSymbolFolders,
                         "Symboly", 3131));
  }
};

class UISymbolTest : public test::PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    SetTextureDialogs(&dialogs_);
    AttachSymbolChooser();
  }
  // Takes things down in the reverse order of SetUp, so the dialogs pointer is gone before the
  // fixture member it refers to.
  void TearDown() override {
    DetachSymbolChooser();
    SetTextureDialogs(nullptr);
    PanelTest::TearDown();
  }
  static UISymbol& Row(PropDlg& panel) {
    return dynamic_cast<UISymbol&>(*panel.FindControl(kSymbolRow));
  }
  test::ChooserDialogs dialogs_;
};

TEST_F(UISymbolTest, TheOptionsButtonIsOnOfferForPicturesOnly) {
  struct Case {
    std::string value;
    bool options;
  };
  // The capital ".SYM" must be recognised as a symbol too, and an empty value counts as no
  // picture.
  const Case cases[] = {{kPlanSymbol, false}, {kSymbolPicture, true}, {"", false}, {"DATA\\X.SYM", false}};
  for (const Case& c : cases) {
    SymbolObject object;
    object.values[kSymbolRow] = c.value;
    auto panel = MakePanel({&object});
    UISymbol& row = Row(*panel);
    EXPECT_EQ(row.GetText(), c.value);
    EXPECT_EQ(row.optionsShown(), c.options) << c.value;
    EXPECT_EQ(row.options().IsButtonEnabled(), c.options) << c.value;
    // The button must be hidden as well as disabled, so its window is checked apart from the row's
    // own flag.
    EXPECT_EQ(row.options().IsVisible(), c.options) << c.value;
    row.Enable(false);
    // Enabling the row must not simply enable its parts: for a symbol the button has to stay off.
    row.Enable(true);
    EXPECT_EQ(row.options().IsButtonEnabled(), c.options) << c.value;
  }
}

TEST_F(UISymbolTest, WhileDisabledTheButtonKeepsItsState) {
  SymbolObject object;
  object.values[kSymbolRow] = kSymbolPicture;
  auto panel = MakePanel({&object});
  UISymbol& row = Row(*panel);
  row.Enable(false);
  // The value changes from a picture to a symbol while the row is disabled. The button keeps the
  // picture's state until Enable(true), which works it out again from the new value.
  row.SetText(kPlanSymbol, true, false);
  EXPECT_TRUE(row.optionsShown());
  row.Enable(true);
  EXPECT_FALSE(row.optionsShown());
  EXPECT_FALSE(row.options().IsVisible());
}

TEST_F(UISymbolTest, AClickChoosesASymbolOrPictureAsOneUndoStep) {
  SymbolObject object;
  auto panel = MakePanel({&object});
  dialogs_.chosen = kSymbolPicture;
  Row(*panel).SendCommand(UISymbol::kThumbnailId, PreviewWindow::kClicked);
  // The order counts in this comparison: pictures first, then symbols.
  EXPECT_EQ(dialogs_.askedKinds, (std::vector<int32_t>{kFileKindPicture, kFileKindSymbol}));
  EXPECT_EQ(dialogs_.askedCurrent, kPlanSymbol);
  EXPECT_EQ(dialogs_.askedFolders, kSymbolFolders);
  EXPECT_EQ(dialogs_.askedContext, 3131);
  EXPECT_EQ(object.values[kSymbolRow], kSymbolPicture);
  EXPECT_TRUE(Row(*panel).optionsShown());
  ASSERT_EQ(host_->undo.Count(), 1);

  // A cancelled chooser leaves the value.
  dialogs_.chosen.reset();
  Row(*panel).SendCommand(UISymbol::kThumbnailId, PreviewWindow::kClicked);
  // Two openings in all, so the unchanged value below comes from the cancelled chooser and not
  // from a click that was ignored.
  EXPECT_EQ(dialogs_.asked, 2);
  EXPECT_EQ(object.values[kSymbolRow], kSymbolPicture);
  EXPECT_EQ(host_->undo.Count(), 1);

  ASSERT_TRUE(host_->undo.Undo());
  EXPECT_EQ(object.values[kSymbolRow], kPlanSymbol);
  // The row and its button are checked only after this call. Undo itself is checked on the object.
  panel->OnSceneChanged();
  EXPECT_EQ(Row(*panel).GetText(), kPlanSymbol);
  EXPECT_FALSE(Row(*panel).optionsShown());
}

TEST_F(UISymbolTest, ADisabledRowOpensNoChooser) {
  SymbolObject object;
  auto panel = MakePanel({&object});
  Row(*panel).Enable(false);
  // A path is ready to be chosen, so a chooser opened by mistake would change the object and not
  // look like a cancelled one.
  dialogs_.chosen = kSymbolPicture;
  Row(*panel).SendCommand(UISymbol::kThumbnailId, PreviewWindow::kClicked);
  EXPECT_EQ(dialogs_.asked, 0);
  EXPECT_EQ(object.values[kSymbolRow], kPlanSymbol);
}

TEST_F(UISymbolTest, ACreationToolsSettingsStoreThePathWithoutParameters) {
  std::vector<Prop> props = {
      Prop::MakeSimple(1, Prop::kTitle, "Rostlina"), Prop(2, "Symbol", Prop::kGroup, "1", "Test"),
      Prop(kSymbolRow, "", UISymbol::kType, "Symbol", kSymbolFolders, "Symboly", 3131)};
  PropDlg panel;
  // The panel gets a pointer to the vector. `props` is declared before the panel and therefore
  // outlives it.
  panel.ConstructForProps(&props, 7);
  panel.Create(frame_.get(), {0, 0, 300, 600});
  // Everything from the first question mark on must be gone from the stored value, so only the
  // .png path remains.
  dialogs_.chosen = std::string(kSymbolPicture) + "?5?0?36";
  Row(panel).SendCommand(UISymbol::kThumbnailId, PreviewWindow::kClicked);
  EXPECT_EQ(props[2].value, kSymbolPicture);
}

}  // namespace
}  // namespace caldrix
