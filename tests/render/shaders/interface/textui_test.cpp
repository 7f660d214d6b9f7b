#include "render/shaders/interface/textui.h"

#include <gtest/gtest.h>

#include "render/shaders/interface/screentext.h"
#include "render/viewtest.h"

namespace caldrix {
namespace {

class TextUITest : public test::ShaderViewTest {
 protected:
  static TextRun Label(const char* text, float x, float y, uint32_t colour = 0xFF000000u) {
    TextRun run;
    run.text = text;
    run.font.face = "Arial";
    run.font.pixelHeight = 16;
    run.colour = colour;
    run.transform[4] = x;
    run.transform[5] = y;
    return run;
  }
};

// Only the union of the labels' rectangles, grown by 4 and kept inside the view, is cleared
// and composited.
TEST_F(TextUITest, TheLabelsUnionIsComposited) {
  TextUIShader& text = *GetTextUIShader();
  struct Case {
    const char* name;
    std::vector<PassRect> rects;
    PassRect expected;
  } cases[] = {
      {"two labels", {{10, 10, 50, 30}, {100, 40, 120, 60}}, {6, 6, 124, 64}},
      {"partly outside", {{-20, 100, 30, 140}}, {0, 96, 34, kSize}},
      {"entirely outside", {{200, 10, 260, 30}}, PassRect()},
  };
  for (const Case& c : cases) {
    for (const PassRect& r : c.rects)
      text.AddItem(Label("Výsadba", static_cast<float>(r.left), static_cast<float>(r.top)), r);
    text.Draw();
    EXPECT_EQ(text.lastRect.left, c.expected.left) << c.name;
    EXPECT_EQ(text.lastRect.top, c.expected.top) << c.name;
    EXPECT_EQ(text.lastRect.right, c.expected.right) << c.name;
    EXPECT_EQ(text.lastRect.bottom, c.expected.bottom) << c.name;
    EndShaderFrame();
  }
  // A label with no rectangle is not queued.
  text.AddItem(Label("x", 0, 0), PassRect());
  EXPECT_TRUE(text.Queue().Empty());
}

// The text shows in its colour over the scene, and nothing changes outside its rectangle.
TEST_F(TextUITest, TextCompositesOverTheScene) {
  const float white[4] = {1, 1, 1, 1};
  std::string longText(100000, 'W');
  Render(
      [&] {
        GetTextUIShader()->AddItem(Label("Výsadba", 20, 20, 0xFF0000FFu), {20, 20, 90, 40});
        // A label 100,000 characters long is clipped to the view like any other.
        GetTextUIShader()->AddItem(Label(longText.c_str(), 0, 100), {0, 100, 1000000, 120});
      },
      white);
  const platform::Image picture = ReadScene();
  int red = 0;
  for (int y = 20; y < 40; ++y)
    for (int x = 20; x < 90; ++x) {
      const platform::Color c = picture.Pixel(x, y);
      if (c.r > 200 && c.g < 60) ++red;
    }
  EXPECT_GT(red, 30);
  EXPECT_EQ(picture.Pixel(100, 60).g, 255);
  EXPECT_EQ(picture.Pixel(100, 60).r, 255);
}

// Screen text queues one item covering its text, none for an empty text, and greys while
// objects are drawn dimmed.
TEST_F(TextUITest, ScreenTextQueuesItsLabel) {
  TextUIShader& text = *GetTextUIShader();
  DrawScreenText({10, 10}, "", -1, 16.0f, 0, 0xFFFF0000u, 0.0f);
  EXPECT_TRUE(text.Queue().Empty());
  DrawScreenText({10, 10}, "Ab", -1, 16.0f, 0, 0xFFFF0000u, 0.0f);
  device().dimDepth = 1;
  DrawScreenText({10, 40}, "Ab", -1, 16.0f, 0, 0xFFFF0000u, 0.0f);
  device().dimDepth = 0;
  std::vector<const TextUIItem*> items;
  for (ShaderItem* entry = text.Queue().Head(); entry; entry = entry->next)
    items.push_back(static_cast<const TextUIItem*>(entry));
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0]->run.colour, 0xFFFF0000u);
  EXPECT_EQ(items[1]->run.colour, 0xFF7F7F7Fu);
  const PassRect& r = items[0]->pixelRect;
  EXPECT_TRUE(r.left <= 10 && r.right > 20 && r.top <= 10 && r.bottom > 20)
      << r.left << " " << r.top << " " << r.right << " " << r.bottom;
}

}  // namespace
}  // namespace caldrix
