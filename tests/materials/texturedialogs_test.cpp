/*
 * Drives the brightness, gradient and material chooser dialogs through their real controls and
 * checks the texture text they hand back. Each test queues a callback with OnNextModal before it
 * calls DoModal; the callback then acts as the user while the dialog is open and has to close it,
 * or DoModal would not return. The results are read from the dialog object afterwards. The fixture
 * installs the resource tags and the description table as globals for the length of one test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "materials/brightnessdlg.h"
#include "materials/gradientdlg.h"
#include "materials/librarymaterials.h"
#include "materials/materialchooserdlg.h"
#include "objects/resourceinfo.h"
#include "objects/resourcetags.h"
#include "platform/clipboard.h"
#include "platform/droplist.h"
#include "platform/editbox.h"
#include "platform/listview.h"
#include "platform/testing/testkit.h"
#include "render/textures/texturespec.h"
#include "scene/scene.h"
#include "ui/uitestwindows.h"

namespace caldrix {
namespace {

namespace kit = platform::testkit;

constexpr const char* kSquarePaver = "data\\region\\paver_square.dds";

// The source tree's data library (with its material library and descriptions), the program's
// texts and a host that writes down help requests.
class TextureDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kit::App();
    SetResourceTags(&tags_);
    LoadResourceInfo(info_);
    SetResourceInfoTable(&info_);
  }
  // Undone in the reverse order of SetUp, so that no global is left pointing at a member of a
  // fixture that is gone.
  void TearDown() override {
    SetResourceInfoTable(nullptr);
    SetResourceTags(nullptr);
  }

  test::ProgramData data_;
  test::FakeUiHost app_;
  ResourceTags tags_;
  // Built over tags_, so it must stay declared after it: members are constructed in declaration
  // order and destroyed in reverse.
  ResourceInfoTable info_{tags_};
};

TEST_F(TextureDialogTest, APlainPictureComesBackUnchanged) {
  BrightnessDlg dialog(kSquarePaver, nullptr);
  kit::OnNextModal([&](platform::Dialog& d) {
    for (int id : BrightnessDlg::kEditIds) EXPECT_EQ(d.Item<platform::EditBox>(id)->Text(), "0");
    EXPECT_FALSE(dialog.adjustedImage().IsEmpty());
    d.EndDialog(platform::kIdOk);
  });
  EXPECT_EQ(dialog.DoModal(), platform::kIdOk);
  EXPECT_EQ(dialog.GetResultText(), kSquarePaver);
}

TEST_F(TextureDialogTest, AdjustmentsTravelAsTextAndNegativeValuesWrap) {
  std::vector<std::string> live;
  BrightnessDlg dialog(kSquarePaver, [&live](const std::string& text) { live.push_back(text); });
  kit::OnNextModal([&](platform::Dialog& d) {
    auto* edit = d.Item<platform::EditBox>(BrightnessDlg::kEditIds[0]);
    edit->SetFocus();
    edit->SetText("-20");
    kit::Key(platform::Vk::kTab);
    // Typed values are brought into range.
    auto* hue = d.Item<platform::EditBox>(BrightnessDlg::kEditIds[3]);
    // Tab moves the focus on, and the value is looked at only after that: the typed 250 has become
    // 100 in the box and in the slider alike.
    hue->SetFocus();
    hue->SetText("250");
    kit::Key(platform::Vk::kTab);
    EXPECT_EQ(hue->Text(), "100");
    EXPECT_FLOAT_EQ(dialog.slider(3).value, 100.0f);
    d.EndDialog(platform::kIdOk);
  });
  EXPECT_EQ(dialog.DoModal(), platform::kIdOk);
  const std::string text = dialog.GetResultText();
  // After the 2 come the four adjustments and then the tint. A negative adjustment is written as
  // an unsigned 32-bit number, so -20 becomes 4294967296 - 20 = 4294967276, and parsing has to
  // turn it back into -20.
  EXPECT_EQ(text, std::string(kSquarePaver) + "*2*4294967276*0*0*100*0");
  EXPECT_EQ(ParseTextureSpec(text).brightness, -20);
  ASSERT_FALSE(live.empty());
  // The last text reported while the dialog was open must equal the final result, so a live
  // preview ends on what OK returns.
  EXPECT_EQ(live.back(), text);
}

TEST_F(TextureDialogTest, ResetKeepsTheTintOfATintedName) {
  BrightnessDlg dialog("data\\region\\paver_square_$T804020.jpg*2*10*20*0*0", nullptr);
  // The name spells the tint as red, green, blue (80 40 20), while the value holds red in the
  // lowest byte, which gives 0xFF204080. The text ends after the four adjustments, so the tint can
  // come from nowhere but the name.
  EXPECT_EQ(dialog.nameTint, 0xFF204080u);
  EXPECT_EQ(dialog.tint, 0xFF204080u);
  kit::OnNextModal([&](platform::Dialog& d) {
    d.SendCommand(BrightnessDlg::kResetId);
    d.EndDialog(platform::kIdOk);
  });
  dialog.DoModal();
  EXPECT_EQ(dialog.adjustments, (std::array<int32_t, 4>{0, 0, 0, 0}));
  EXPECT_EQ(dialog.tint, 0xFF204080u);
}

TEST_F(TextureDialogTest, CopyAndPasteCarryAllFiveValues) {
  // Plain text on the clipboard is not something the dialog can paste, so the Paste button starts
  // disabled and wakes up with the Copy command.
  ASSERT_TRUE(platform::Clipboard::SetText("nothing"));
  BrightnessDlg source(std::string(kSquarePaver) + "*2*10*20*30*40*4278190335", nullptr);
  kit::OnNextModal([&](platform::Dialog& d) {
    EXPECT_FALSE(d.ItemWnd(BrightnessDlg::kPasteId)->IsEnabled());
    d.SendCommand(BrightnessDlg::kCopyId);
    EXPECT_TRUE(d.ItemWnd(BrightnessDlg::kPasteId)->IsEnabled());
    // Leaving with Cancel shows that the copied values stay on the clipboard without the source
    // dialog being accepted.
    d.EndDialog(platform::kIdCancel);
  });
  source.DoModal();
  BrightnessDlg target(kSquarePaver, nullptr);
  kit::OnNextModal([&](platform::Dialog& d) {
    d.SendCommand(BrightnessDlg::kPasteId);
    d.EndDialog(platform::kIdOk);
  });
  target.DoModal();
  EXPECT_EQ(target.adjustments, (std::array<int32_t, 4>{10, 20, 30, 40}));
  EXPECT_EQ(target.tint, 4278190335u);
  // A record of another size is ignored.
  EXPECT_FALSE(target.TakeRecord(std::vector<uint8_t>(19, 0)));
}

TEST_F(TextureDialogTest, GradientsStartFromTheirColoursOrFromBlackToWhite) {
  // A solid colour gives the gradient nothing to start from: the red 4278190335 (0xFF0000FF) is
  // not taken over, and the ends are black and white.
  GradientDlg fromSolid("*0*C4278190335");
  EXPECT_EQ(fromSolid.startColour, 0xFF000000u);
  EXPECT_EQ(fromSolid.endColour, 0xFFFFFFFFu);
  // Red 0xFF0000FF to green 0xFF00FF00, so the two ends of the preview can be told apart by single
  // channels.
  GradientDlg fromGradient("*1*C4278190335*C4278255360");
  EXPECT_EQ(fromGradient.startColour, 4278190335u);
  kit::OnNextModal([&](platform::Dialog& d) {
    // The preview runs from the start colour at the left to the end colour at the right.
    const platform::Image& preview = fromGradient.preview();
    EXPECT_EQ(preview.Pixel(0, 5).r, 255);
    EXPECT_EQ(preview.Pixel(preview.width() - 1, 5).g, 255);
    EXPECT_EQ(preview.Pixel(preview.width() - 1, 5).r, 0);
    d.SendCommand(GradientDlg::kHelpId);
    d.EndDialog(platform::kIdOk);
  });
  EXPECT_EQ(fromGradient.DoModal(), platform::kIdOk);
  EXPECT_EQ(fromGradient.GetResultText(), "*1*C4278190335*C4278255360");
  EXPECT_EQ(app_.seen.back(), "help 182");
}

TEST_F(TextureDialogTest, TheChooserOffersTheStarterLibraryByCategory) {
  const std::vector<LibraryMaterial> all = ListLibraryMaterials("#material");
  EXPECT_GE(all.size(), 40u);
  // Two entries go in and 23 come out, because "#material" stands for a whole set of folders.
  EXPECT_EQ(ExpandMaterialFolders("#material,data\\extra").size(), 23u);
  MaterialChooserDlg dialog("#material", kSquarePaver);
  kit::OnNextModal([&](platform::Dialog& d) {
    auto* list = d.Item<platform::ListView>(MaterialChooserDlg::kListId);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->RowCount(), static_cast<int>(all.size()));
    // The current material is selected; a category narrows the list.
    const int selected = list->SelectedRow();
    ASSERT_GE(selected, 0);
    // A list row is not an index into materials(): shown() maps the row to the material, and that
    // mapping changes with the category.
    EXPECT_EQ(
        dialog.materials()[static_cast<size_t>(dialog.shown()[static_cast<size_t>(selected)])].path,
        kSquarePaver);
    const auto& categories = dialog.categories();
    const auto brick = std::find(categories.begin(), categories.end(), "Cihla");
    ASSERT_NE(brick, categories.end());
    dialog.ShowCategory(static_cast<int>(brick - categories.begin()));
    EXPECT_EQ(list->RowCount(), 4);
    // Row 1 of the narrowed list must be resolved through shown() as well; taken as an index into
    // the full list it would name the material at position 1 there, whatever its category.
    list->SelectRow(1);
    d.SendCommand(platform::kIdOk);
  });
  EXPECT_EQ(dialog.DoModal(), platform::kIdOk);
  EXPECT_NE(dialog.chosen().find("data\\region\\brick_"), std::string::npos) << dialog.chosen();
}

}  // namespace
}  // namespace caldrix
