/*
 * Exercises the texture row, its thumbnail and its options button, from the menu that is offered
 * to the text that ends up in the object. Dialogs are replaced by FakeDialogs, which answers from
 * its fields, and clipboard tests put raw bytes on the real clipboard format for materials. A
 * command goes from the button through the row and panel to TexturedObject, whose stored value is
 * then compared, often with the undo count. The row's mode, passed in its Prop, decides which menu
 * entries exist and whether parameters survive a paste.
 */
#include "panels/uitexture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/log.h"
#include "panels/panelsfixture.h"
#include "panels/propdlg.h"
#include "panels/texturedialogs.h"
#include "panels/textureoptionsbutton.h"
#include "panels/texturewindow.h"
#include "platform/clipboard.h"
#include "platform/menu.h"
#include "platform/text.h"
#include "scene/scene.h"

namespace caldrix {
namespace {

constexpr int32_t kTextureRow = 13;

// The dialogs of the options button, answering from fields.
class FakeDialogs : public TextureDialogs {
 public:
  std::optional<std::string> ChoosePicture(platform::Wnd*, const std::string& current,
                                           const std::string& folders, const std::string&,
                                           int32_t) override {
    // Notes what the row asked with; both fields stay empty as long as no chooser opens, which is
    // how a test can tell that none did.
    askedCurrent = current;
    askedFolders = folders;
    return picture;
  }
  std::optional<std::string> EditBrightness(
      platform::Wnd*, const std::string& text,
      const std::function<void(const std::string&)>& live) override {
    // Sends one trial text through the live callback before answering, as a user moving a slider
    // would. If `brightness` is empty the dialog counts as cancelled after the object may already
    // have seen the trial text.
    if (live) live(text + "*2*10*0*0*0");
    return brightness;
  }
  std::optional<std::string> EditGradient(platform::Wnd*, const std::string&) override {
    return gradient;
  }
  // An empty optional stands for a cancelled dialog, and it is what each of the three answers
  // starts as.
  std::optional<std::string> picture;
  std::optional<std::string> brightness;
  std::optional<std::string> gradient;
  std::string askedCurrent;
  std::string askedFolders;
};

// An object with one texture row, answering its copy request with a material's parameters.
class TexturedObject : public test::PanelTestObject {
 public:
  TexturedObject() { values[kTextureRow] = "data\\region\\paver.dds"; }
  void GetProps(std::vector<Prop>& props) override {
    props.push_back(Prop::MakeSimple(1, Prop::kTitle, "Plocha"));
    props.push_back(Prop(2, "Vzhled", Prop::kGroup, "1", "Test"));
    // The mode goes in as the last argument, so a test has to set `mode` before it makes the
    // panel.
    props.push_back(Prop(kTextureRow, values[kTextureRow], Prop::kTexture, "Povrch",
                         "#material,data\\region\\", "Materiály", 77, mode));
  }
  void GetProp(int32_t id, std::string& value, PropExtra* extra) override {
    // The request arrives in `value` itself: the word "COPY" goes in and the path with its
    // question-mark parameters comes out. Other requests for the row take the ordinary route
    // through the base class.
    if (id == kTextureRow && value == "COPY") {
      value = values[kTextureRow] + "?2?0?36?0?0?1?0?40?0?0";
      return;
    }
    PanelTestObject::GetProp(id, value, extra);
  }
  int32_t mode = 2;
};

class UITextureTest : public test::PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    // The dialogs are registered by address and belong to this fixture, so TearDown() must
    // unregister them before the fixture is destroyed.
    SetTextureDialogs(&dialogs_);
  }
  void TearDown() override {
    SetTextureDialogs(nullptr);
    PanelTest::TearDown();
  }
  UITexture& Row(PropDlg& panel) {
    return dynamic_cast<UITexture&>(*panel.FindControl(kTextureRow));
  }
  // The menu's entries top-down: ids, 0 for separators; checked ones marked negative.
  static std::vector<int> Entries(const platform::Menu& menu) {
    std::vector<int> ids;
    for (int i = 0; i < menu.Count(); ++i) {
      const int id = menu.IdAt(i);
      // A separator has id 0 and is passed on without asking for a check mark. A checked entry
      // turns negative, so one list compares order, separators and marks together.
      ids.push_back(id > 0 && menu.IsChecked(id) ? -id : id);
    }
    return ids;
  }
  static void PutOnClipboard(const std::string& text) {
    std::vector<uint8_t> bytes;
    // Writes each UTF-16 unit low byte first: the letter 'd' becomes the bytes 0x64 and 0x00.
    for (char16_t unit : platform::Utf8ToUtf16(text)) {
      bytes.push_back(static_cast<uint8_t>(unit));
      bytes.push_back(static_cast<uint8_t>(unit >> 8));
    }
    // Two zero bytes make up the terminating UTF-16 unit.
    bytes.insert(bytes.end(), {0, 0});
    // A fatal assertion returns from this helper only; the test that called it goes on, though it
    // is marked as failed.
    ASSERT_TRUE(platform::Clipboard::Set(Scene::ClipboardFormat("Material"), bytes));
  }

  FakeDialogs dialogs_;
};

TEST_F(UITextureTest, MenusByModeAndTexture) {
  struct Case {
    int32_t mode;
    std::string texture;
    std::vector<int> entries;
  };
  using B = TextureOptionsButton;
  // The texture's text decides which kind is checked: a start of "*1*" marks the gradient, "*0*"
  // the solid colour, and a plain path the picture. The mode decides which kinds are listed at
  // all, so mode 3 has a gradient entry and mode 4 has none.
  const Case cases[] = {
      {3,
       "*1*C4278190080*C4294967295",
       {B::kChange, 0, B::kPicture, B::kSolidColour, -B::kGradient, 0, B::kCopy, B::kPaste}},
      {4,
       "data\\region\\paver.dds",
       {B::kChange, 0, -B::kPicture, B::kSolidColour, 0, B::kEditColour, 0, B::kPictureEditor, 0,
        B::kCopy, B::kPaste}},
      // A solid colour offers no picture settings.
      {4, "*0*C4278190335", {B::kChange, 0, B::kPicture, -B::kSolidColour, 0, B::kCopy, B::kPaste}},
      // The light-profile mode never offers the picture editor.
      {7, "data\\region\\paver.dds", {B::kChange, 0, B::kCopy, B::kPaste}},
      {8, "data\\region\\paver.dds", {B::kChange, 0, B::kCopy, B::kPaste}},
      {2, "*0*C4278190335", {B::kChange, 0, B::kPicture, -B::kSolidColour, 0, B::kCopy, B::kPaste}},
  };
  // Each case gets its own object and panel, because mode and texture are read while the panel is
  // being built.
  for (const Case& c : cases) {
    TexturedObject object;
    object.mode = c.mode;
    object.values[kTextureRow] = c.texture;
    auto panel = MakePanel({&object});
    EXPECT_EQ(Entries(Row(*panel).options().BuildMenu()), c.entries) << c.mode;
  }
}

TEST_F(UITextureTest, ChoosingAPictureChangesTheObject) {
  TexturedObject object;
  auto panel = MakePanel({&object});
  dialogs_.picture = "data\\region\\lawn.dds";
  Row(*panel).options().RunCommand(TextureOptionsButton::kChange);
  EXPECT_EQ(dialogs_.askedCurrent, "data\\region\\paver.dds");
  // The folder list reaches the chooser exactly as the object's Prop gave it.
  EXPECT_EQ(dialogs_.askedFolders, "#material,data\\region\\");
  EXPECT_EQ(object.values[kTextureRow], "data\\region\\lawn.dds");
  EXPECT_EQ(Row(*panel).thumbnail().item(), "data\\region\\lawn.dds");
  // A cancelled chooser changes nothing.
  dialogs_.picture.reset();
  Row(*panel).options().RunCommand(TextureOptionsButton::kPicture);
  EXPECT_EQ(object.values[kTextureRow], "data\\region\\lawn.dds");
}

TEST_F(UITextureTest, AChoiceIsOneUndoStepAndUndoBringsTheTextureBack) {
  TexturedObject object;
  auto panel = MakePanel({&object});
  dialogs_.picture = "data\\region\\lawn.dds";
  // A click on the thumbnail arrives at the row as this command and leads to the same chooser as
  // the menu entry.
  Row(*panel).SendCommand(UITexture::kThumbnailId, TextureWindow::kClicked);
  EXPECT_EQ(object.values[kTextureRow], "data\\region\\lawn.dds");
  ASSERT_EQ(host_->undo.Count(), 1);
  dialogs_.picture.reset();
  Row(*panel).SendCommand(UITexture::kThumbnailId, TextureWindow::kClicked);
  // The cancelled chooser must not leave an empty step behind, or the Undo() below would take back
  // nothing.
  EXPECT_EQ(host_->undo.Count(), 1);
  ASSERT_TRUE(host_->undo.Undo());
  EXPECT_EQ(object.values[kTextureRow], "data\\region\\paver.dds");
  // Undo() changes the object; the row is compared after the panel has been told that the scene
  // changed.
  panel->OnSceneChanged();
  EXPECT_EQ(Row(*panel).GetText(), "data\\region\\paver.dds");
}

TEST_F(UITextureTest, ADisabledRowOpensNoChooser) {
  TexturedObject object;
  auto panel = MakePanel({&object});
  Row(*panel).Enable(false);
  // A picture is ready to be chosen, so the value would change if the disabled row still opened
  // the chooser.
  dialogs_.picture = "data\\region\\lawn.dds";
  Row(*panel).SendCommand(UITexture::kThumbnailId, TextureWindow::kClicked);
  EXPECT_EQ(object.values[kTextureRow], "data\\region\\paver.dds");
  EXPECT_TRUE(dialogs_.askedCurrent.empty());
}

TEST_F(UITextureTest, WithoutAPictureEditorItsEntryIsGrayedAndDoesNothing) {
  TexturedObject object;
  object.mode = 4;
  auto panel = MakePanel({&object});
  const platform::Menu menu = Row(*panel).options().BuildMenu();
  ASSERT_EQ(menu.Text(TextureOptionsButton::kPictureEditor),
            "Upravit v editoru obrázků...");
  EXPECT_FALSE(menu.IsEnabled(TextureOptionsButton::kPictureEditor));
  // Runs the command directly, past the grayed menu entry, to show that the command itself does
  // nothing either.
  Row(*panel).options().RunCommand(TextureOptionsButton::kPictureEditor);
  EXPECT_EQ(object.values[kTextureRow], "data\\region\\paver.dds");
  EXPECT_EQ(host_->undo.Count(), 0);
}

// A host with the companion picture editor, which saves an edited copy of what it is given.
class EditorHost : public test::PanelUiHost {
 public:
  bool HasPictureEditor() const override { return true; }
  std::string EditPictureInEditor(std::string_view source, bool symbol) override {
    // Copies the text, because a string_view does not keep the characters it points to alive.
    edited = std::string(source);
    asSymbol = symbol;
    return saved;
  }
  std::string edited;
  // Starts as true so that the later check for false proves that the call passed false.
  bool asSymbol = true;
  // Returned as the path of the saved copy; while it is empty, the editor counts as closed without
  // saving.
  std::string saved;
};

TEST_F(UITextureTest, TheInstalledPictureEditorsCopyBecomesTheTextureInOneStep) {
  // Destroys the fixture's host before the new one is built, so the two never exist side by side.
  host_.reset();
  auto editorHost = std::make_unique<EditorHost>();
  // Moving the unique_ptr hands over ownership but leaves the object where it is, so this
  // reference stays good after the move.
  EditorHost& host = *editorHost;
  host_ = std::move(editorHost);
  TexturedObject object;
  object.mode = 4;
  auto panel = MakePanel({&object});
  EXPECT_TRUE(Row(*panel).options().BuildMenu().IsEnabled(TextureOptionsButton::kPictureEditor));
  // Nothing saved: nothing changes.
  Row(*panel).options().RunCommand(TextureOptionsButton::kPictureEditor);
  EXPECT_EQ(host.edited, "data\\region\\paver.dds");
  EXPECT_FALSE(host.asSymbol);
  EXPECT_EQ(host.undo.Count(), 0);
  // From here on the editor reports a saved copy, whose path replaces the object's texture in one
  // undo step.
  host.saved = "data\\region\\Custom\\paver.tga";
  Row(*panel).options().RunCommand(TextureOptionsButton::kPictureEditor);
  EXPECT_EQ(object.values[kTextureRow], "data\\region\\Custom\\paver.tga");
  EXPECT_EQ(host.undo.Count(), 1);
}

TEST_F(UITextureTest, AMissingPictureShowsTheDefaultTextureAndIsLoggedOnce) {
  const std::string missing = "data\\region\\nikde_není.dds";
  // Capturing has to start before the first load, since the message is expected only once.
  LogCapture log;
  // Each load must still give a picture, the default one, although the file is missing.
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(LoadTexturePicture(missing, 32).IsEmpty());
  const std::vector<std::string> lines = log.Lines();
  // Counts the lines that hold both the file name and "not found": three loads, one line.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [&](const std::string& line) {
                            return line.find("nikde_není") != std::string::npos &&
                                   line.find("not found") != std::string::npos;
                          }),
            1);
  // The row keeps the name the user chose.
  TexturedObject object;
  object.values[kTextureRow] = missing;
  auto panel = MakePanel({&object});
  EXPECT_EQ(Row(*panel).GetText(), missing);
}

TEST_F(UITextureTest, ParametersTravelWithThePathButTheThumbnailShowsThePath) {
  TexturedObject object;
  auto panel = MakePanel({&object});
  UITexture& row = Row(*panel);
  row.SetText("data\\region\\lawn.dds?2?45?30?0?0?1?0?40?0?0", true, true);
  // The row's own text ends before the first question mark, while the object receives the full
  // string with its parameters.
  EXPECT_EQ(row.GetText(), "data\\region\\lawn.dds");
  EXPECT_EQ(object.values[kTextureRow], "data\\region\\lawn.dds?2?45?30?0?0?1?0?40?0?0");
  EXPECT_EQ(row.GetTextureText(false), "data\\region\\lawn.dds");
}

TEST_F(UITextureTest, CopyAndPasteKeepParametersOnlyBetweenButtonsOfOneMode) {
  TexturedObject source;
  auto sourcePanel = MakePanel({&source});
  // Copying asks the object for its "COPY" text, so the clipboard gets the path together with
  // "?2?0?36?0?0?1?0?40?0?0".
  Row(*sourcePanel).options().RunCommand(TextureOptionsButton::kCopy);

  TexturedObject same;
  same.values[kTextureRow] = "";
  auto samePanel = MakePanel({&same});
  Row(*samePanel).options().RunCommand(TextureOptionsButton::kPaste);
  EXPECT_EQ(same.values[kTextureRow], "data\\region\\paver.dds?2?0?36?0?0?1?0?40?0?0");

  TexturedObject other;
  // The source button has mode 2; with mode 4 here the parameters are cut off and the path alone
  // is pasted.
  other.mode = 4;
  auto otherPanel = MakePanel({&other});
  Row(*otherPanel).options().RunCommand(TextureOptionsButton::kPaste);
  EXPECT_EQ(other.values[kTextureRow], "data\\region\\paver.dds");
}

TEST_F(UITextureTest, APastedTextOver259CharactersIsCut) {
  TexturedObject object;
  auto panel = MakePanel({&object});
  // 258 units, then a character outside the basic plane (two UTF-16 units) that would end
  // past the limit.
  const std::string letters(253, 'a');
  // "data\" has 5 units and the letters 253, which makes 258. The next character would take units
  // 259 and 260, so it is dropped whole, and ".dds" goes with it.
  PutOnClipboard("data\\" + letters + "\xF0\x9F\x8C\xB3.dds");
  Row(*panel).options().RunCommand(TextureOptionsButton::kPaste);
  EXPECT_EQ(object.values[kTextureRow], "data\\" + letters);
  // Exactly 259 characters are kept whole.
  PutOnClipboard("data\\" + std::string(254, 'b'));
  Row(*panel).options().RunCommand(TextureOptionsButton::kPaste);
  EXPECT_EQ(object.values[kTextureRow], "data\\" + std::string(254, 'b'));
}

TEST_F(UITextureTest, GradientsPasteOnlyWhereGradientsAreOffered) {
  // The clipboard content is the same for both modes, so the difference in the paste entry comes
  // from the mode alone.
  PutOnClipboard("*1*C4278190080*C4294967295");
  for (const auto& [mode, enabled] : {std::pair{4, false}, std::pair{3, true}}) {
    TexturedObject object;
    object.mode = mode;
    auto panel = MakePanel({&object});
    EXPECT_EQ(Row(*panel).options().BuildMenu().IsEnabled(TextureOptionsButton::kPaste), enabled)
        << mode;
  }
}

TEST_F(UITextureTest, ACreationToolsSettingsTakeNoParameters) {
  std::vector<Prop> props = {Prop::MakeSimple(1, Prop::kTitle, "Plocha"),
                             Prop(2, "Vzhled", Prop::kGroup, "1", "Test"),
                             Prop(kTextureRow, "", Prop::kTexture, "Povrch", "", "", 0, 2)};
  // This panel works on a list of Props rather than on objects. It writes the pasted value into
  // `props`, which therefore has to outlive the panel; being declared first, it does.
  PropDlg panel;
  panel.ConstructForProps(&props, 7);
  panel.Create(frame_.get(), {0, 0, 300, 600});
  PutOnClipboard("data\\region\\lawn.dds?2?45?30?0?0?1?0?40?0?0");
  Row(panel).options().RunCommand(TextureOptionsButton::kPaste);
  // The clipboard text carries parameters, yet only the part before the question mark is stored.
  EXPECT_EQ(props[2].value, "data\\region\\lawn.dds");
}

TEST_F(UITextureTest, CancelledAdjustmentsPutTheOldTextBack) {
  TexturedObject object;
  object.mode = 6;
  auto panel = MakePanel({&object});
  // The fake dialog first sends "data\region\paver.dds*2*10*0*0*0" as a live change and then
  // cancels, so the old text has to be written back.
  Row(*panel).options().RunCommand(TextureOptionsButton::kEditColour);
  EXPECT_EQ(object.values[kTextureRow], "data\\region\\paver.dds");
  // Now the dialog confirms another text than its live one, and the confirmed text with 20 must
  // win over the trial with 10.
  dialogs_.brightness = "data\\region\\paver.dds*2*20*0*0*0";
  Row(*panel).options().RunCommand(TextureOptionsButton::kEditColour);
  EXPECT_EQ(object.values[kTextureRow], "data\\region\\paver.dds*2*20*0*0*0");
}

}  // namespace
}  // namespace caldrix
