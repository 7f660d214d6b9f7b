/*
 * Drives the menu behind the shape-options button of a template page, from the click or OpenMenu
 * call to the command that reaches the frame. Button() builds a page and hands out the button
 * inside it, and the test kit answers the menu from a callback registered before the menu opens.
 * The frame host of the fixture records what is posted and whether the toggle was still down then.
 * A choice travels through the message queue, so the tests pump before they look for it.
 */
#include "panels/shapeoptionsbutton.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "panels/shapepagefixture.h"
#include "panels/uishapeoptions.h"
#include "platform/clipboard.h"
#include "scene/scene.h"
#include "ui/toggle.h"

namespace caldrix {
namespace {

namespace kit = platform::testkit;
using test::OutlineThing;

class ShapeOptionsButtonTest : public test::ShapePageTest {
 protected:
  void TearDown() override {
    // The page is a child of the fixture's frame and uses its hosts and design, so it has to go
    // before the base class takes those down.
    page_.reset();
    ShapePageTest::TearDown();
  }
  // The shape-options button of a template page (where it is shown and enabled).
  ShapeOptionsButton& Button() {
    // A second call destroys the page of the first one, so a button reference from an earlier call
    // is dead afterwards. The watched toggle lives in the page too and is renewed with it.
    page_ = MakeTemplatePage();
    auto* options = dynamic_cast<UIShapeOptions*>(page_->FindControl(test::kOutlineShapeOptions));
    frameHost_.watchedToggle = &options->button().toggle();
    return options->button();
  }
  static void PutOutlineOnClipboard() {
    // Three bytes that form no outline. Paste is still expected to be enabled, because the menu
    // goes by the clipboard format and not by the content.
    const std::vector<uint8_t> damaged = {1, 2, 3};
    ASSERT_TRUE(
        platform::Clipboard::Set(Scene::ClipboardFormat(Scene::kOutlineClipboardKind), damaged));
  }

  std::unique_ptr<ShapePropDlg> page_;
};

TEST_F(ShapeOptionsButtonTest, TheMenuOpensBelowTheButtonWithItsItemsEnabledByTheDesign) {
  struct Case {
    const char* name;
    bool selectOutline;
    bool outlineOnClipboard;
    // Load, save and copy follow the selection, and paste follows the clipboard alone. The
    // separator reports itself as enabled in both cases.
    std::vector<bool> enabled;  // load, save, separator, copy, paste
  };
  const Case cases[] = {
      {"an outline selected, nothing on the clipboard",
       true,
       false,
       {true, true, true, true, false}},
      {"nothing selected, damaged outline data on the clipboard",
       false,
       true,
       {false, false, true, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // AddOutline extends the current selection, and the outline of the first round stays in the
    // scene, so each round starts by deselecting.
    scene().ClearSelection();
    if (c.selectOutline) AddOutline();
    if (c.outlineOnClipboard) {
      PutOutlineOnClipboard();
    } else {
      ASSERT_TRUE(platform::Clipboard::SetText("žádný obrys"));
    }
    ShapeOptionsButton& button = Button();
    ASSERT_TRUE(button.IsVisible());
    const platform::Point lowerLeft = button.ClientToScreen({0, button.ClientRect().bottom});
    bool opened = false;
    kit::OnNextMenu([&] {
      opened = true;
      const std::optional<kit::OpenMenu> menu = kit::ReadOpenMenu();
      ASSERT_TRUE(menu);
      EXPECT_EQ(menu->screenRect.left, lowerLeft.x);
      EXPECT_EQ(menu->screenRect.top, lowerLeft.y);
      std::vector<int> ids;
      std::vector<std::string> texts;
      std::vector<bool> enabled;
      for (const kit::OpenMenuItem& item : menu->items) {
        ids.push_back(item.id);
        texts.push_back(item.text);
        enabled.push_back(item.enabled);
      }
      EXPECT_EQ(ids, (std::vector<int>{100, 101, 0, 102, 103}));
      EXPECT_EQ(texts, (std::vector<std::string>{"Nahrát obrys", "Uložit obrys", "",
                                                 "Kopírovat obrys", "Vložit obrys"}));
      EXPECT_EQ(enabled, c.enabled);
      EXPECT_TRUE(button.toggle().down);
      // Escape closes the menu without a choice, which is why nothing may be posted below.
      kit::Key(platform::Vk::kEscape);
    });
    kit::Click(button.toggle(), {5, 5});
    kit::Pump();
    // Without this flag a menu that never opened would skip all the checks in the callback and the
    // test would still pass.
    EXPECT_TRUE(opened);
    EXPECT_FALSE(button.toggle().down);
    EXPECT_TRUE(frameHost_.posted.empty());
  }
}

TEST_F(ShapeOptionsButtonTest, AChoiceReachesTheFrameOnceAfterTheMenuClosed) {
  // The selected outline enables load, save and copy, and the clipboard data enables paste, so all
  // four items can be chosen.
  AddOutline();
  PutOutlineOnClipboard();
  const struct {
    int item;
    int command;
  } cases[] = {{ShapeOptionsButton::kLoadItem, 1040},
               {ShapeOptionsButton::kSaveItem, 1041},
               {ShapeOptionsButton::kCopyItem, 1087},
               {ShapeOptionsButton::kPasteItem, 1088}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    ShapeOptionsButton& button = Button();
    frameHost_.posted.clear();
    frameHost_.toggleDownWhenPosted.clear();
    kit::OnNextMenu([&] {
      kit::ChooseMenuItem(c.item);
      EXPECT_TRUE(frameHost_.posted.empty());
    });
    button.OpenMenu();
    // The menu has returned; the command is still on its way.
    EXPECT_TRUE(frameHost_.posted.empty());
    kit::Pump();
    EXPECT_EQ(frameHost_.posted, std::vector<int>{c.command});
    // One entry, and it is false: the toggle had already come up when the command was posted.
    EXPECT_EQ(frameHost_.toggleDownWhenPosted, std::vector<bool>{false});
  }
}

TEST_F(ShapeOptionsButtonTest, AHiddenButtonOpensNoMenu) {
  ShapeOptionsButton& button = Button();
  button.Show(false);
  // A menu that opened here would fail the test: nothing waits for one.
  button.OpenMenu();
  kit::Pump();
  EXPECT_TRUE(frameHost_.posted.empty());
}

}  // namespace
}  // namespace caldrix
