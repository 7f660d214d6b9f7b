/*
 * Covers a panel row that shows the first line of a long text and edits the whole of it in a modal
 * dialog. The preview rule is checked on its own with a table. The other tests queue an answer
 * with AnswerDialog(), open the dialog through the row, and then look at the object and its undo
 * steps or at a RecordingOwner. The answer has to be queued before the row is told to edit, since
 * the dialog is modal.
 */
#include "panels/uitext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "panels/panelsfixture.h"
#include "panels/propdlg.h"
#include "panels/recordingowner.h"
#include "platform/editbox.h"
#include "platform/testing/testkit.h"
#include "ui/static.h"
#include "ui/textdlg.h"

namespace caldrix {
namespace {

namespace kit = platform::testkit;

constexpr int32_t kNoteRow = 21;

class NotedObject : public test::PanelTestObject {
 public:
  // GetProps() reads the row's text from this entry, and an edit made in the panel comes back to
  // it, so tests compare the entry before and after.
  NotedObject() { values[kNoteRow] = "Záhon u plotu\nzalévat ráno"; }
  void GetProps(std::vector<Prop>& props) override {
    props.push_back(Prop::MakeSimple(1, Prop::kTitle, "Záhon"));
    props.push_back(Prop(2, "Obecné", Prop::kGroup, "1", "Test"));
    props.push_back(Prop(kNoteRow, values[kNoteRow], UIText::kType, "Poznámka"));
  }
};

class UITextTest : public test::PanelTest {
 protected:
  // Casting to a reference throws std::bad_cast when the row is of another class, which fails the
  // test at once.
  static UIText& Row(PropDlg& panel) { return dynamic_cast<UIText&>(*panel.FindControl(kNoteRow)); }
  // Answers the next text dialog: types `typed` and confirms, or cancels when `ok` is false;
  // notes the text the dialog opened with.
  void AnswerDialog(const std::string& typed, bool ok) {
    // The callback runs after AnswerDialog() has returned, so it holds copies of `typed` and `ok`;
    // `this` is captured to fill opened_.
    kit::OnNextModal([this, typed, ok](platform::Dialog& dialog) {
      auto* edit = dialog.Item<platform::EditBox>(TextDlg::kEditId);
      // A fatal assertion leaves only this callback, not the test that queued it.
      ASSERT_NE(edit, nullptr);
      opened_ = edit->Text();
      edit->SetText(typed);
      if (ok) {
        dialog.SendCommand(platform::kIdOk, 0);
      } else {
        dialog.EndDialog(platform::kIdCancel);
      }
    });
  }
  std::string opened_;
};

TEST(UITextPreview, FirstLineOfAtMost299Characters) {
  const std::string long400(400, 'x');
  // The character after the 298 letters takes UTF-16 units 299 and 300. A cut at 299 would split
  // the pair, so the expected line stops at 298.
  const std::string emojiAtEnd = std::string(298, 'y') + "\xF0\x9F\x8C\xB3";
  const struct {
    std::string text;
    std::string line;
  } cases[] = {
      {"", ""},
      {"jeden řádek", "jeden řádek"},
      {long400, std::string(299, 'x')},
      {"první\ndruhý", "první..."},
      {"první\r\ndruhý", "první..."},
      {"\nprázdný první", "..."},
      // A line feed past the 299th character does not count.
      {std::string(300, 'z') + "\nkonec", std::string(299, 'z')},
      // Never half of a character made of two UTF-16 units.
      {emojiAtEnd, std::string(298, 'y')},
  };
  for (const auto& c : cases) EXPECT_EQ(UIText::PreviewLine(c.text), c.line) << c.text;
}

TEST_F(UITextTest, TheRowShowsTheFirstLineAndKeepsTheWholeText) {
  NotedObject object;
  auto panel = MakePanel({&object});
  EXPECT_EQ(Row(*panel).GetText(), "Záhon u plotu\nzalévat ráno");
  EXPECT_EQ(Row(*panel).preview().Text(), "Záhon u plotu...");
}

TEST_F(UITextTest, TheDialogsTextBecomesTheValueInOneUndoStep) {
  NotedObject object;
  auto panel = MakePanel({&object});
  AnswerDialog("Záhon u plotu\nzalévat večer", true);
  // The dialog opens and closes within this call, so the new text can be checked right after it.
  Row(*panel).SendCommand(UIText::kEditId, 0);
  EXPECT_EQ(opened_, "Záhon u plotu\nzalévat ráno");
  EXPECT_EQ(object.values[kNoteRow], "Záhon u plotu\nzalévat večer");
  ASSERT_EQ(host_->undo.Count(), 1);

  // Cancel leaves the value.
  AnswerDialog("zahozeno", false);
  Row(*panel).SendCommand(UIText::kEditId, 0);
  EXPECT_EQ(object.values[kNoteRow], "Záhon u plotu\nzalévat večer");
  // The count is still the one step of the confirmed edit, so a cancelled dialog records no undo
  // step.
  EXPECT_EQ(host_->undo.Count(), 1);

  ASSERT_TRUE(host_->undo.Undo());
  EXPECT_EQ(object.values[kNoteRow], "Záhon u plotu\nzalévat ráno");
}

TEST_F(UITextTest, AnEmptiedTextIsReportedAsEmpty) {
  test::RecordingOwner owner;
  UIText row(&owner, kNoteRow, "něco", "Poznámka");
  EXPECT_EQ(owner.Take(), (std::vector<std::string>{"21=něco final"}));
  AnswerDialog("", true);
  ASSERT_TRUE(row.OnEdit());
  // An empty text travels as an empty value here, with nothing after the equals sign.
  EXPECT_EQ(owner.Take(), (std::vector<std::string>{"21= final"}));
  EXPECT_EQ(row.GetText(), "");
  EXPECT_EQ(row.preview().Text(), "");
}

TEST_F(UITextTest, APressOnThePreviewEditsUnlessDisabled) {
  test::RecordingOwner owner;
  UIText row(&owner, kNoteRow, "něco", "Poznámka");
  row.Move({0, 0, 300, 24});
  row.Show(true);
  // Drops the report of the initial text, so that the next Take() holds the edit alone.
  owner.Take();
  const platform::Point inside{5, 5};
  AnswerDialog("jiné", true);
  kit::Click(row.preview(), inside);
  EXPECT_EQ(owner.Take(), (std::vector<std::string>{"21=jiné final"}));

  // Both ways into the editor, the press and the command, are tried on the disabled row; no answer
  // is queued because no dialog may open.
  row.Enable(false);
  EXPECT_FALSE(row.IsEnabled());
  kit::Click(row.preview(), inside);
  row.SendCommand(UIText::kEditId, 0);
  EXPECT_TRUE(owner.Take().empty());
  EXPECT_EQ(row.GetText(), "jiné");
}

}  // namespace
}  // namespace caldrix
