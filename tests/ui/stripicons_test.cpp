#include "ui/stripicons.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/canvas.h"
#include "platform/testing/testkit.h"
#include "render/textures/texture.h"
#include "ui/bitmap.h"
#include "ui/cursortable.h"
#include "ui/iconstrips.h"
#include "ui/icontables.h"
#include "ui/objectcombobox.h"
#include "ui/uimetrics.h"
#include "uilibrary.h"
#include "uitestwindows.h"

namespace caldrix {
namespace {

using platform::Color;
using platform::Image;

// Strips whose icon k is the colour (k, 100, 200) with a mask of 255, except that a large
// icon's top row has mask 32 and its right half 0; the dimmed variant is grey.
IconStrips MakeStrips() {
  const int size = UiMetric(32);
  const int cell = UiMetric(40);
  IconStrips strips;
  Image large(kLargeIconCount * size, size), largeMask(kLargeIconCount * size, size);
  for (int x = 0; x < large.width(); ++x) {
    for (int y = 0; y < size; ++y) {
      large.SetPixel(x, y, {static_cast<uint8_t>(x / size), 100, 200, 255});
      const int inCell = x % size;
      const uint8_t m = y == 0 ? 32 : inCell >= size / 2 ? 0 : 255;
      largeMask.SetPixel(x, y, {m, m, m, 255});
    }
  }
  Image small(kSmallIconCount * cell, UiMetric(20)), smallMask(small.width(), small.height());
  Image dimmed(small.width(), small.height());
  for (int x = 0; x < small.width(); ++x) {
    for (int y = 0; y < small.height(); ++y) {
      small.SetPixel(x, y, {static_cast<uint8_t>(x / cell), 100, 200, 255});
      dimmed.SetPixel(x, y, {90, 90, 90, 255});
      smallMask.SetPixel(x, y, {255, 255, 255, 255});
    }
  }
  strips.large.colour = std::make_unique<Bitmap>(large);
  strips.large.mask = std::make_unique<Bitmap>(largeMask);
  strips.large.dimmed = std::make_unique<Bitmap>(large);
  strips.small.colour = std::make_unique<Bitmap>(small);
  strips.small.mask = std::make_unique<Bitmap>(smallMask);
  strips.small.dimmed = std::make_unique<Bitmap>(dimmed);
  return strips;
}

class StripIconsTest : public test::UiLibrary {
 protected:
  void SetUp() override {
    test::UiLibrary::SetUp();
    CacheUiMetrics();
  }
  void TearDown() override {
    SetIconStrips(nullptr);
    platform::testkit::SetDpi(96);
    CacheUiMetrics();
    test::UiLibrary::TearDown();
  }
};

TEST_F(StripIconsTest, ArrowCursorPutsTheIconBesideTheTip) {
  Start();
  const IconStrips strips = MakeStrips();
  const int icon = 20;
  const IconCursorImage cursor =
      MakeIconCursorImage({32, 32}, icon * 32, *strips.large.colour, *strips.large.mask, true);
  ASSERT_EQ(cursor.image.size(), (platform::Size{48, 48}));
  EXPECT_EQ(cursor.hotSpot, (platform::Point{0, 0}));
  // The icon's left edge at x = 0, its top at y = 8; its opaque part covers the arrow.
  EXPECT_EQ(cursor.image.Pixel(0, 9), (Color{icon, 100, 200, 255}));
  EXPECT_EQ(cursor.image.Pixel(15, 39), (Color{icon, 100, 200, 255}));
  EXPECT_EQ(cursor.image.Pixel(15, 40).a, 0);
  // Mask 32 (the icon's top row) and 0 (its right half) leave the arrow.
  EXPECT_EQ(cursor.image.Pixel(4, 8), (Color{255, 255, 255, 255}));
  EXPECT_EQ(cursor.image.Pixel(0, 1).a, 255);  // the arrow's rim by its tip
  EXPECT_EQ(cursor.image.Pixel(20, 20).a, 0);  // right of the arrow, where the icon is clear
}

TEST_F(StripIconsTest, PlainIconCursorHasItsHotSpotInTheMiddle) {
  Start();
  const IconStrips strips = MakeStrips();
  const IconCursorImage cursor =
      MakeIconCursorImage({32, 32}, 143 * 32, *strips.large.colour, *strips.large.mask, false);
  EXPECT_EQ(cursor.hotSpot, (platform::Point{16, 16}));
  EXPECT_EQ(cursor.image.Pixel(0, 1), (Color{143, 100, 200, 255}));
  EXPECT_EQ(cursor.image.Pixel(0, 0).a, 0);
}

TEST_F(StripIconsTest, CursorsGrowWithTheDpi) {
  platform::testkit::SetDpi(144);
  CacheUiMetrics();
  Start();
  const IconStrips strips = MakeStrips();
  const IconCursorImage cursor =
      MakeIconCursorImage({48, 48}, 20 * 48, *strips.large.colour, *strips.large.mask, true);
  ASSERT_EQ(cursor.image.size(), (platform::Size{72, 72}));
  // Centred less 8 pixels: (36 - 24 - 8, 36 - 24).
  EXPECT_EQ(cursor.image.Pixel(4, 13), (Color{20, 100, 200, 255}));
  EXPECT_EQ(cursor.image.Pixel(1, 2).a, 255);  // the arrow was scaled too
}

TEST_F(StripIconsTest, IconBitmapDefaultsToTheBuildingOnTheBackColour) {
  Start();
  IconStrips strips = MakeStrips();
  SetIconStrips(&strips);
  GetThemeColors().BackColor = 0x102030;
  const std::unique_ptr<Bitmap> bitmap = MakeIconBitmap(-1, 0);
  ASSERT_EQ(bitmap->size(), (platform::Size{32, 32}));
  // The blend through the mask moves each byte 255/256 of the way at 255 and 1/256 at 0.
  EXPECT_EQ(bitmap->image().Pixel(2, 5), (Color{16, 99, 199, 255}));        // icon 16
  EXPECT_EQ(bitmap->image().Pixel(20, 5), (Color{0x2F, 0x20, 0x10, 255}));  // mask 0
  EXPECT_EQ(MakeIconBitmap(3, 0x0000FF)->image().Pixel(20, 5), (Color{254, 0, 0, 255}));
}

TEST_F(StripIconsTest, IconTextureCarriesTheMaskAsAlpha) {
  Start();
  IconStrips strips = MakeStrips();
  SetIconStrips(&strips);
  Texture* texture = MakeIconTexture(7);
  ASSERT_NE(texture, nullptr);
  ASSERT_EQ(texture->width, 32u);
  // Without a device the picture stays on the CPU: red, green, blue, alpha.
  ASSERT_FALSE(texture->image.IsEmpty());
  const uint8_t* pixels = texture->image.Level(0).data();
  const uint8_t* inside = pixels + (5 * 32 + 2) * 4;
  EXPECT_EQ(inside[0], 7);
  EXPECT_EQ(inside[1], 100);
  EXPECT_EQ(inside[2], 200);
  EXPECT_EQ(inside[3], 255);
  EXPECT_EQ(pixels[(5 * 32 + 20) * 4 + 3], 0);
  EXPECT_NE(MakeIconTexture(7), texture);  // each call makes its own
}

TEST_F(StripIconsTest, DrawsSmallIconsCentredAndDimmed) {
  Start();
  IconStrips strips = MakeStrips();
  SetIconStrips(&strips);
  SmallIconSlot& slot = SmallIconTable()[5];
  const SmallIconSlot saved = slot;
  slot.width = 10;
  slot.size = 8;
  for (const bool dimmed : {false, true}) {
    Image target(30, 20);
    target.Fill({0, 0, 0, 255});
    platform::Canvas canvas(target);
    DrawStripIcon(canvas, {0, 0, 30, 20}, 5, dimmed);
    // At (15 - 5, 10 - 4): 10 by 8.
    const Color icon = dimmed ? Color{90, 90, 90, 255} : Color{5, 100, 200, 255};
    EXPECT_EQ(target.Pixel(10, 6), icon);
    EXPECT_EQ(target.Pixel(19, 13), icon);
    EXPECT_EQ(target.Pixel(20, 13), (Color{0, 0, 0, 255}));
    EXPECT_EQ(target.Pixel(10, 14), (Color{0, 0, 0, 255}));
  }
  slot = saved;
}

TEST_F(StripIconsTest, CursorTableBuildsEveryEntry) {
  Start();
  const IconStrips strips = MakeStrips();
  CursorTable table;
  table.Load(strips);
  EXPECT_EQ(table.Get(0).PictureSize(), (platform::Size{}));  // the system arrow
  EXPECT_EQ(table.Get(3).PictureSize(), (platform::Size{32, 32}));
  EXPECT_EQ(table.Get(3).HotSpot(), (platform::Point{16, 16}));
  EXPECT_EQ(table.Get(4).HotSpot(), (platform::Point{16, 16}));  // view height: no arrow
  EXPECT_EQ(table.Get(20).HotSpot(), (platform::Point{0, 0}));   // building: the arrow's tip
  EXPECT_EQ(table.Get(20).PictureSize(), (platform::Size{48, 48}));
  for (int i = 0; i < CursorTable::kCount; ++i) EXPECT_FALSE(table.Get(i).IsNull()) << i;
  EXPECT_TRUE(table.Get(CursorTable::kCount).IsNull());
}

TEST_F(StripIconsTest, MissingCursorFileLeavesItsEntryEmpty) {
  Start();
  std::filesystem::remove(programNative() / "data/ui/cursors/3109.png");
  const IconStrips strips = MakeStrips();
  CursorTable table;
  table.Load(strips);
  EXPECT_TRUE(table.Get(13).IsNull());
  EXPECT_FALSE(table.Get(14).IsNull());
}

// The object list shows each object's type icon on white at the margin.
TEST_F(StripIconsTest, ObjectListRowsShowTheirTypesIcon) {
  Start();
  const IconStrips strips = MakeStrips();
  SetIconStrips(const_cast<IconStrips*>(&strips));
  struct Host : test::FakeUiHost {
    int ObjectTypeIcon(int typeId) const override { return typeId == 77 ? 20 : -1; }
  } host;
  test::ControlHost window;
  ObjectComboBox list;
  ASSERT_TRUE(list.Create(&window, {0, 0, 200, 200}, 5));
  list.AddItem("Plot", 77);
  list.AddItem("Other", 3);
  const ObjectComboBox::Item* item = list.ItemRecord(0);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->iconIndex, 20);
  ASSERT_TRUE(item->icon);
  EXPECT_EQ(item->icon->image().Pixel(2, 2), (Color{20, 100, 200, 255}));
  // The right half of the icon (mask 0) keeps the white.
  const Color kept = item->icon->image().Pixel(UiMetric(32) - 2, 2);
  EXPECT_GE(std::min({kept.r, kept.g, kept.b}), 250);
  EXPECT_EQ(list.ItemRecord(1)->iconIndex, -1);
  list.SetCurSel(0);
  const int m = ObjectComboBox::Margin();
  EXPECT_EQ(platform::testkit::Grab(list).Pixel(m + 2, m + 2), (Color{20, 100, 200, 255}));
}

}  // namespace
}  // namespace caldrix
