#include "platform/systemdialogs.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/application.h"
#include "platform/filedialog.h"
#include "platform/modalscript.h"
#include "platform/testing/testkit.h"
#include "platform/wnd.h"

namespace caldrix::platform {
namespace {

namespace kit = testkit;

// While it lives, the kind of window its member names is the toolkit's real one again.
class RealWindows {
 public:
  explicit RealWindows(void (*clear)(ModalScript&)) : saved_(GetModalScript()) {
    ModalScript script = saved_;
    clear(script);
    SetModalScript(script);
  }
  ~RealWindows() { SetModalScript(saved_); }

 private:
  ModalScript saved_;
};

class SystemDialogsTest : public testing::Test {
 protected:
  void SetUp() override {
    kit::App();
    ASSERT_TRUE(owner.Create(nullptr, Rect::FromSize(100, 100, 300, 200)));
    ASSERT_TRUE(kit::ShowActive(owner));
  }
  void TearDown() override { kit::Pump(); }

  Wnd owner;
};

TEST_F(SystemDialogsTest, ScriptedBoxesReturnTheirAnswers) {
  kit::Script script;
  script.Message(kIdYes).Message(kIdCancel).Color(Color{10, 20, 30, 0}).Color(std::nullopt);
  FileDialogAnswer chosen;
  chosen.accepted = true;
  chosen.file = "/tmp/design.oyp";
  script.File(chosen).File(FileDialogAnswer{});

  EXPECT_EQ(MessageBox(&owner, "Uložit změny?", "Caldrix", kMbYesNoCancel | kMbIconQuestion),
            kIdYes);
  EXPECT_EQ(MessageBox(nullptr, "Chyba", "Caldrix", kMbOkCancel), kIdCancel);
  std::array<Color, 16> custom{};
  custom[3] = {1, 2, 3, 255};
  EXPECT_EQ(ChooseColor(&owner, {200, 100, 50, 255}, true, custom), (Color{10, 20, 30, 255}));
  EXPECT_EQ(ChooseColor(nullptr, {}, false, custom), std::nullopt);
  EXPECT_EQ(custom[3], (Color{1, 2, 3, 255}));
  FileDialogRequest save;
  save.save = true;
  save.title = "Uložit";
  EXPECT_EQ(ShowFileDialog(save).file, chosen.file);
  EXPECT_EQ(ShowFolderDialog("Složka", "/tmp"), std::nullopt);

  ASSERT_EQ(script.messages().size(), 2u);
  EXPECT_EQ(script.messages()[0].text, "Uložit změny?");
  EXPECT_EQ(script.messages()[0].type, kMbYesNoCancel | kMbIconQuestion);
  EXPECT_TRUE(script.messages()[0].hasOwner);
  EXPECT_FALSE(script.messages()[1].hasOwner);
  ASSERT_EQ(script.colors().size(), 2u);
  EXPECT_EQ(script.colors()[0].initial, (Color{200, 100, 50, 255}));
  EXPECT_TRUE(script.colors()[0].fullOpen);
  EXPECT_EQ(script.colors()[0].customColors[3], (Color{1, 2, 3, 255}));
  ASSERT_EQ(script.files().size(), 2u);
  EXPECT_TRUE(script.files()[0].save);
  EXPECT_EQ(script.files()[1].title, "Složka");
}

// A save dialog adds the chosen type's extension to a name typed without one; a type
// without an extension of its own adds the request's.
TEST(FileDialogTest, TheExtensionAddedFollowsTheChosenType) {
  FileDialogRequest request;
  request.defaultExtension = "jpg";
  request.filters = {
      {"PNG", "*.png"}, {"Obrázky", "*.tga;*.bmp"}, {"Vše", "*.*"}, {"Cokoli", "*"}, {"Žádný", ""}};
  const struct {
    int filter;
    const char* extension;
  } cases[] = {{0, "png"}, {1, "tga"}, {2, "jpg"}, {3, "jpg"}, {4, "jpg"}, {-1, "jpg"}, {9, "jpg"}};
  for (const auto& c : cases) EXPECT_EQ(SaveExtension(request, c.filter), c.extension) << c.filter;
}

TEST_F(SystemDialogsTest, AnUnexpectedBoxFailsTheTestInsteadOfWaiting) {
  int answer = 0;
  EXPECT_NONFATAL_FAILURE(answer = MessageBox(&owner, "?", "Caldrix", kMbYesNo),
                          "An unexpected message box");
  EXPECT_EQ(answer, kIdCancel);
  std::array<Color, 16> custom{};
  EXPECT_NONFATAL_FAILURE(ChooseColor(&owner, {}, true, custom), "An unexpected colour dialog");
  {
    kit::Script script;
    script.Message(kIdOk);
    EXPECT_NONFATAL_FAILURE(
        {
          MessageBox(&owner, "first", "Caldrix", kMbOk);
          MessageBox(&owner, "second", "Caldrix", kMbOk);
        },
        "An unexpected message box: \"second\"");
  }
  EXPECT_NONFATAL_FAILURE(
      {
        kit::Script script;
        script.Message(kIdOk);
      },
      "never asked for");
}

TEST_F(SystemDialogsTest, TheRealBoxAnswersEnterAndEscapeByItsType) {
  RealWindows real([](ModalScript& s) { s.message = nullptr; });
  struct Case {
    unsigned type;
    int key;
    int answer;
  };
  const Case cases[] = {
      {kMbOk, Vk::kEscape, kIdOk},
      {kMbOkCancel, Vk::kEscape, kIdCancel},
      {kMbYesNoCancel | kMbIconWarning, Vk::kEscape, kIdCancel},
      {kMbYesNo | kMbIconQuestion, Vk::kEscape, kIdNo},
      {kMbYesNo, Vk::kReturn, kIdYes},
      {kMbYesNo | kMbDefButton2, Vk::kReturn, kIdNo},
      {kMbYesNoCancel | kMbDefButton3, Vk::kReturn, kIdCancel},
      {kMbOkCancel | kMbIconError, Vk::kReturn, kIdOk},
  };
  for (const Case& c : cases) {
    // The posted call runs inside the box's own loop.
    kit::App().Post([key = c.key] { kit::KeyToModal(key); });
    EXPECT_EQ(MessageBox(&owner, "<b>text</b>", "Caldrix", c.type), c.answer)
        << "type " << c.type << " key " << c.key;
  }
}

// A real box comes to the screen as the active window: over its owner once the owner is on
// the screen, and on its own when the owner is not shown (it would be hidden with it).
TEST_F(SystemDialogsTest, TheRealBoxIsOnTheScreenAndActiveOverAShownOwnerOrOnItsOwn) {
  RealWindows real([](ModalScript& s) { s.message = nullptr; });
  Wnd hidden;
  ASSERT_TRUE(hidden.Create(nullptr, Rect::FromSize(120, 120, 200, 150)));
  Wnd fresh;
  ASSERT_TRUE(fresh.Create(nullptr, Rect::FromSize(140, 140, 200, 150)));
  fresh.Show(true);  // the box is asked for before the toolkit has put it on the screen
  struct Case {
    const char* name;
    Wnd* owner;
    bool hasOwner;
  };
  const Case cases[] = {{"shown owner", &owner, true},
                        {"owner just shown", &fresh, true},
                        {"hidden owner", &hidden, false},
                        {"no owner", nullptr, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<kit::ModalPlacement> placement;
    kit::App().Post([&placement] {
      placement = kit::ReadModalPlacement();
      kit::KeyToModal(Vk::kEscape);
    });
    EXPECT_EQ(MessageBox(c.owner, "Soubor je poškozený.", "Caldrix", kMbOk | kMbIconWarning),
              kIdOk);
    ASSERT_TRUE(placement.has_value());
    EXPECT_TRUE(placement->shown);
    EXPECT_TRUE(placement->active);
    EXPECT_EQ(placement->hasOwner, c.hasOwner);
    EXPECT_EQ(placement->ownerShown, c.hasOwner);
  }
}

TEST_F(SystemDialogsTest, TheRealColourDialogKeepsTheCustomColours) {
  RealWindows real([](ModalScript& s) { s.color = nullptr; });
  std::array<Color, 16> custom{};
  for (size_t i = 0; i < custom.size(); ++i)
    custom[i] = {static_cast<uint8_t>(i * 10), 50, static_cast<uint8_t>(255 - i), 0};
  const std::array<Color, 16> before = custom;
  kit::App().Post([] { kit::KeyToModal(Vk::kEscape); });
  EXPECT_EQ(ChooseColor(&owner, {1, 2, 3, 255}, true, custom), std::nullopt);
  for (size_t i = 0; i < custom.size(); ++i) {
    Color expected = before[i];
    expected.a = 255;
    EXPECT_EQ(custom[i], expected) << i;
  }
  kit::App().Post([] { kit::KeyToModal(Vk::kReturn); });
  EXPECT_EQ(ChooseColor(&owner, {90, 80, 70, 0}, false, custom), (Color{90, 80, 70, 255}));
}

}  // namespace
}  // namespace caldrix::platform
