/*
 * Checks how labels and group frames are drawn. One test lays out samples of the styles on a sheet
 * and compares it with a stored picture in each theme; the other compares two drawings of one
 * label pixel by pixel to find where its text is cut off.
 */
#include "ui/static.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/testing/testkit.h"
#include "uitestwindows.h"

namespace caldrix {
namespace {

using platform::Rect;

// The group box frames the first column, and the three labels placed on it lie within its bounds.
// The sample texts carry Czech letters, so accents are part of the compared picture.
void FillTexts(test::Sheet& sheet) {
  auto group = std::make_unique<Groupbox>();
  group->Create(&sheet, Rect::FromSize(4, 4, 140, 90), 5, "Skupina");
  sheet.Add(std::move(group));
  auto plain = std::make_unique<Static>();
  plain->Create(&sheet, Rect::FromSize(12, 24, 124, 16), 6, "Obyčejný popis");
  sheet.Add(std::move(plain));
  auto framed = std::make_unique<Static>();
  framed->border = true;
  framed->Create(&sheet, Rect::FromSize(12, 44, 124, 18), 7, "Orámovaný");
  sheet.Add(std::move(framed));
  auto disabled = std::make_unique<Static>();
  disabled->textColour = 0x0000C0;
  disabled->Create(&sheet, Rect::FromSize(12, 66, 124, 16), 8, "Vypnutý");
  disabled->Enable(false);
  sheet.Add(std::move(disabled));
  auto ellipsis = std::make_unique<Static>();
  // Both shortened samples are only 100 wide, too narrow for their texts, so that the two kinds of
  // ellipsis show.
  ellipsis->Create(&sheet, Rect::FromSize(152, 8, 100, 16), 9,
                   "Velmi dlouhý popis, který se nevejde", Static::kEndEllipsis);
  sheet.Add(std::move(ellipsis));
  auto path = std::make_unique<Static>();
  path->Create(&sheet, Rect::FromSize(152, 28, 100, 16), 10,
               "C:\\Zahrady\\Projekty\\Dvůr\\návrh.oyp", Static::kPathEllipsis);
  sheet.Add(std::move(path));
  auto wrapped = std::make_unique<Static>();
  wrapped->wrap = true;
  wrapped->alignRight = true;
  wrapped->Create(&sheet, Rect::FromSize(152, 48, 100, 46), 11,
                  "Zalomený text doprava na více řádků");
  sheet.Add(std::move(wrapped));
  auto coloured = std::make_unique<Static>();
  coloured->backColour = 0xA0E0A0;
  coloured->Create(&sheet, Rect::FromSize(260, 8, 60, 16), 12, "Barva");
  sheet.Add(std::move(coloured));
}

TEST(StaticTest, LabelsAndGroupFramesMatchTheirContactSheetInEveryTheme) {
  // The contents reach 260 + 60 = 320 across and 94 down, which leaves a margin of 4.
  test::ExpectContactSheets("texts", {324, 98}, FillTexts);
}

TEST(StaticTest, AtMost298CharactersAreDrawn) {
  test::ControlHost host;
  Static label;
  // At 4000 pixels wide, even 348 characters fit if they average up to 11 pixels, so the control's
  // edge does not hide the extra ones.
  ASSERT_TRUE(label.Create(&host, Rect::FromSize(0, 0, 4000, 20), 1, std::string(298, 'x')));
  const platform::Image full = platform::testkit::Grab(label);
  // The first 298 characters stay the same. The added ones are a different, wide letter, so
  // drawing even one of them would change pixels.
  label.SetText(std::string(298, 'x') + std::string(50, 'W'));
  label.Invalidate();
  const platform::Image longer = platform::testkit::Grab(label);
  // Fatal, since the loop reads both pictures by the first one's size.
  ASSERT_EQ(full.size(), longer.size());
  int differing = 0;
  for (int y = 0; y < full.height(); ++y)
    for (int x = 0; x < full.width(); ++x) differing += full.Pixel(x, y) != longer.Pixel(x, y);
  EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace caldrix
