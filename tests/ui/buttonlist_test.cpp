/*
 * Fills a button list with a tree of categories and checks how it answers clicks, the mouse wheel
 * and lookups by name. Buttons are added first and UpdateTree is called once after them, before
 * the list is used. Clicks travel from the button through the list to a ControlHost, which records
 * the reported commands as text until Take collects them.
 */
#include "ui/buttonlist.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/image.h"
#include "platform/testing/testkit.h"
#include "ui/bitmap.h"
#include "ui/toggle.h"
#include "uitestwindows.h"

namespace caldrix {
namespace {

namespace kit = platform::testkit;
using Strings = std::vector<std::string>;

// Plants (12000) with Trees (12001; Oaks 12003 under it) and Shrubs (12002); Stones (12004).
void AddCategories(ButtonList& list) {
  // The last argument is the parent's index in the order of adding, with -1 for the top level:
  // Oaks names 1, which is Trees.
  list.AddButton("Plants", 12000, -1);
  list.AddButton("Trees", 12001, 0);
  list.AddButton("Shrubs", 12002, 0);
  list.AddButton("Oaks", 12003, 1);
  list.AddButton("Stones", 12004, -1);
  list.UpdateTree();
}

TEST(ButtonListTest, ClicksReportTheLeafTheyOpen) {
  const struct {
    const char* name;
    std::string clicked;
    Strings reported;
    std::vector<std::string> pressed;
    std::vector<std::string> shown;
  } cases[] = {
      {"a category with children presses down to a leaf",
       "Plants",
       {"cmd 12003"},
       {"Plants", "Trees", "Oaks"},
       {"Plants", "Trees", "Shrubs", "Oaks", "Stones"}},
      {"a leaf reports itself", "Stones", {"cmd 12004"}, {"Stones"}, {"Plants", "Stones"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::ControlHost host;
    ButtonList list(&host);
    list.Move({0, 0, 200, 300});
    AddCategories(list);
    Toggle* button = list.FindButton(c.clicked);
    ASSERT_NE(button, nullptr);
    kit::Click(*button, {5, 5});
    EXPECT_EQ(host.Take(), c.reported);
    std::vector<std::string> pressed, shown;
    // Pressed and shown names are gathered in the order of adding, so Oaks comes after Shrubs
    // although it belongs to Trees.
    for (size_t i = 0; i < list.buttons.size(); ++i) {
      if (list.buttons[i]->down) pressed.push_back(list.names[i]);
      if (list.IsShown(static_cast<int>(i))) shown.push_back(list.names[i]);
    }
    EXPECT_EQ(pressed, c.pressed);
    EXPECT_EQ(shown, c.shown);
  }
}

// A category with a picture is at least 36 pixels high and shows the picture through its mask
// in place of its name.
TEST(ButtonListTest, APictureButtonShowsItsPicture) {
  test::ControlHost host;
  ButtonList list(&host);
  list.Move({0, 0, 200, 300});
  platform::Image picture(24, 24);
  picture.Fill({0, 0, 255, 255});
  platform::Image opaque(24, 24);
  opaque.Fill({255, 255, 255, 255});
  const Bitmap image(picture);
  const Bitmap mask(opaque);
  list.AddButton("Water", 12000, -1, &image, &mask);
  list.UpdateTree();
  Toggle* button = list.FindButton("Water");
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(button->image && button->mask);
  const platform::Image shot = kit::Grab(*button);
  // The picture is only 24 pixels high, so 36 is the minimum at work; row 18 is the middle of the
  // button.
  EXPECT_EQ(shot.height(), 36);
  EXPECT_EQ(shot.Pixel(shot.width() / 2, 18), (platform::Color{0, 0, 255, 255}));
}

TEST(ButtonListTest, OneWheelNotchScrollsOneLineWhateverTheDelta) {
  test::ControlHost host;
  ButtonList list(&host);
  // A height of 40 is too little for twenty buttons, which gives the list something to scroll.
  list.Move({0, 0, 200, 40});
  for (int i = 0; i < 20; ++i) list.AddButton("B" + std::to_string(i), 12000 + i, -1);
  list.UpdateTree();
  ASSERT_EQ(list.ScrollPos(), 0);
  // A delta of -360 is worth three notches of 120, yet it moves one line, just as -120 does. The
  // 720 upwards also takes back one line, from 2 * line to line.
  kit::Wheel(list, {50, 20}, -360);
  kit::Pump();
  const int line = list.ScrollPos();
  EXPECT_GT(line, 0);
  kit::Wheel(list, {50, 20}, -120);
  kit::Pump();
  EXPECT_EQ(list.ScrollPos(), 2 * line);
  kit::Wheel(list, {50, 20}, 720);
  kit::Pump();
  EXPECT_EQ(list.ScrollPos(), line);
}

TEST(ButtonListTest, ClicksAreIgnoredWhileInactive) {
  test::ControlHost host;
  ButtonList list(&host);
  list.Move({0, 0, 200, 300});
  AddCategories(list);
  // The buttons still exist and can be found; the click just reports nothing.
  list.active = false;
  kit::Click(*list.FindButton("Stones"), {5, 5});
  EXPECT_TRUE(host.Take().empty());
  EXPECT_EQ(list.FindButton("missing"), nullptr);
}

}  // namespace
}  // namespace caldrix
