/*
 * Drives the property page of a text object from opening the editor to undoing the edit. The
 * page's row opens the rich text editor, a callback plays the user inside it, and the test then
 * checks the runs, the rebuilt meshes and the undo step. The editor runs as a modal dialog while
 * the edit command is being sent, so the callback has to be registered before that command.
 */
#include "solids/textpage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/text/fontlist.h"
#include "mesh/mesh.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "panels/panelsfixture.h"
#include "plan/richtext.h"
#include "plan/rtextdlg.h"
#include "plan/uirtext.h"
#include "platform/richedit.h"
#include "platform/testing/testkit.h"
#include "solids/textobj.h"
#include "ui/static.h"

namespace caldrix::test {
namespace {

namespace kit = platform::testkit;

class TextPageTest : public PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    BuildInstalledFontList();
    AttachRichTextRow();
  }
  void TearDown() override {
    // The row is detached while what PanelTest set up still exists, the reverse of SetUp.
    DetachRichTextRow();
    PanelTest::TearDown();
  }
};

// The user colours the first three letters red in the editor and confirms: the text keeps two
// runs in two colours, one undo step brings the one-colour text back.
TEST_F(TextPageTest, AColourGivenToPartOfTheTextInTheEditorUndoesInOneStep) {
  Text text{ObjectRef{1, 1}};
  text.text.SetPlainText("Caldrix", GetFontList().FindFontWithFallback("Arial"), 0, 0, 0xFF0080FFu);
  const std::string before = text.text.SaveToHex();
  std::vector<Object*> selection = {&text};
  std::unique_ptr<PropDlg> page(text.CreatePropDlg(selection));
  page->Create(frame_.get(), {0, 0, 300, 600});
  auto* row = dynamic_cast<UIRText*>(page->FindControl(Text::kTextRow));
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->preview().Text(), "Caldrix");

  kit::OnNextModal([](platform::Dialog& dialog) {
    auto& editor = dynamic_cast<RTextDlg&>(dialog);
    ASSERT_NE(editor.edit(), nullptr);
    // Covers characters 0 to 2, "Cal"; the end position 3 is not included.
    editor.edit()->SetSelection(0, 3);
    platform::RichCharFormat red;
    // Red sits in the low byte here, so with an opaque top byte the run is expected to pack to
    // 0xFF0000FF.
    red.rgb = 0x0000FF;
    editor.edit()->ApplyFormat(red, platform::RichEdit::kColor);
    dialog.SendCommand(platform::kIdOk, 0);
  });
  EXPECT_TRUE(row->IsEnabled());
  row->SendCommand(UIRText::kEditId, 0);

  ASSERT_EQ(text.text.GetPlainText(), "Caldrix");
  ASSERT_EQ(text.text.runs.size(), 2u);
  // Character 0 lies inside the recoloured range and character 5, the "i", outside it, so each
  // stands for one of the two runs.
  EXPECT_EQ(text.text.runs[text.text.chars[0].run].PackedColor(), 0xFF0000FFu);
  EXPECT_EQ(text.text.runs[text.text.chars[5].run].PackedColor(), 0xFF0080FFu);
  ASSERT_EQ(host_->undo.Count(), 1);
  // Rebuilt, the lettering holds one mesh per colour.
  text.Update();
  std::vector<Mesh*> meshes;
  text.model().Root()->CollectMeshes(meshes, true, PartFilter::kAll);
  EXPECT_EQ(meshes.size(), 2u);

  ASSERT_TRUE(host_->undo.Undo());
  EXPECT_EQ(text.text.SaveToHex(), before);
}

}  // namespace
}  // namespace caldrix::test
