#include "materials/matlistwin.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "foundation/text/unitformat.h"
#include "platform/image.h"
#include "platform/input.h"
#include "platform/pdfdocument.h"
#include "platform/testing/testkit.h"
#include "scene/materialslist.h"
#include "support/tempdir.h"
#include "ui/uitestwindows.h"

namespace caldrix {
namespace {

namespace kit = platform::testkit;

MaterialListItem PricedLine(std::string key, float quantity, double price) {
  MaterialListItem item;
  item.key = std::move(key);
  item.customDescription = "Popis " + item.key;
  item.quantity = quantity;
  item.unitKind = 0;
  item.unitPrice = price;
  return item;
}

// A list of `groups` categories of `lines` lines each, 2 pieces at 10 a line.
MaterialList ListOf(int groups, int lines) {
  MaterialList list;
  for (int g = 0; g < groups; ++g) {
    MaterialListGroup& group = list.groups.emplace_back();
    group.name = "Skupina " + std::to_string(g);
    for (int i = 0; i < lines; ++i)
      group.items.push_back(PricedLine("Položka " + std::to_string(i), 2.0f, 10.0));
  }
  list.ComputeTotals();
  return list;
}

bool HasColor(const platform::Image& image, platform::Color color) {
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const platform::Color c = image.Pixel(x, y);
      if (c.r == color.r && c.g == color.g && c.b == color.b) return true;
    }
  }
  return false;
}

class MatListWinTest : public ::testing::Test {
 protected:
  void SetUp() override { SetUnitSettings(UnitSettings{}); }
  void Open(MaterialList& list) {
    win = std::make_unique<MatListWin>(host, list, platform::Rect{0, 0, 560, 300});
    kit::Pump();
  }
  // Hovers and clicks the cell at height `y` (window coordinates), left or right of the
  // quantity column.
  InPlaceEdit* ClickCell(int y, bool price) {
    const int x = price ? win->ClientRect().Width() - 150 : 20;
    // A move after the last edit ended: the edit forgets where the mouse was.
    kit::MoveTo(*win, {x + 1, y});
    kit::Pump();
    kit::MoveTo(*win, {x, y});
    kit::Pump();
    kit::Click(*win, {x, y});
    kit::Pump();
    return win->editor();
  }
  void Type(InPlaceEdit* edit, const std::string& text) {
    ASSERT_NE(edit, nullptr);
    edit->SetText(text);
    edit->EndEdit(false);
    kit::Pump();
  }
  test::ProgramData data;
  test::ControlHost host{{100, 100, 700, 500}};
  std::unique_ptr<MatListWin> win;
};

// An empty list still shows the project total and the note; each category adds two bands, its
// rows and a gap.
TEST_F(MatListWinTest, HeightsFollowTheCategoriesAndRows) {
  MaterialList empty;
  Open(empty);
  const int h = win->headerHeight();
  EXPECT_EQ(win->GetTotalHeight(), 3 * win->noteHeight() + h + win->gap());
  EXPECT_GT(h, win->rowHeight());
  EXPECT_TRUE(HasColor(kit::Grab(*win), {255, 255, 192}));
  EXPECT_FALSE(HasColor(kit::Grab(*win), {192, 220, 255}));
  MaterialList list = ListOf(2, 3);
  win.reset();
  Open(list);
  EXPECT_EQ(win->GetTotalHeight(), 3 * win->noteHeight() + h + win->gap() +
                                       2 * (2 * h + 3 * win->rowHeight() + win->gap()));
  const platform::Image shown = kit::Grab(*win);
  EXPECT_TRUE(HasColor(shown, {192, 220, 255}));
  EXPECT_TRUE(HasColor(shown, {220, 220, 220}));
}

// A description emptied in place brings its key back; a price typed as it was changes
// nothing; another price marks the list and updates the totals at once.
TEST_F(MatListWinTest, CellsAreEditedInPlace) {
  MaterialList list = ListOf(1, 2);
  Open(list);
  const int firstRow = win->headerHeight() + win->rowHeight() / 2;
  InPlaceEdit* edit = ClickCell(firstRow, false);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->Text(), "Popis Položka 0");
  Type(edit, "");
  EXPECT_EQ(win->editor(), nullptr);
  EXPECT_EQ(list.groups[0].items[0].customDescription, "Položka 0");
  EXPECT_TRUE(list.modified);

  list.modified = false;
  edit = ClickCell(firstRow + win->rowHeight(), true);
  ASSERT_NE(edit, nullptr);
  Type(edit, "10");
  EXPECT_FALSE(list.modified);
  EXPECT_DOUBLE_EQ(list.total, 40.0);

  edit = ClickCell(firstRow + win->rowHeight(), true);
  Type(edit, "12");
  EXPECT_TRUE(list.modified);
  EXPECT_DOUBLE_EQ(list.groups[0].items[1].unitPrice, 12.0);
  EXPECT_DOUBLE_EQ(list.groups[0].subtotal, 44.0);
  EXPECT_DOUBLE_EQ(list.total, 44.0);
}

// The printout goes on as many pages as the rows need, each row whole on one page; a page
// too small for any row ends the printout instead of printing empty pages for ever.
TEST_F(MatListWinTest, PrintsPageByPage) {
  test::TempDir dir;
  auto pages = [&](float heightInches) {
    const std::filesystem::path pdf = dir.path() / "list.pdf";
    std::filesystem::remove(pdf);
    std::unique_ptr<platform::PrintJob> job =
        platform::PrintJob::ToPdfFile(pdf, 8.27f, heightInches, 0.25f, 72);
    EXPECT_TRUE(job);
    if (!job) return -1;
    EXPECT_EQ(win->PrintList(*job, "Seznam objektů projektu - zahrada"),
              platform::PrintJob::Status::kOk);
    platform::PdfStatus status = platform::PdfStatus::kOk;
    const std::unique_ptr<platform::PdfDocument> document =
        platform::PdfDocument::Open(pdf.string(), &status);
    return document ? document->PageCount() : -1;
  };
  MaterialList small = ListOf(1, 2);
  Open(small);
  EXPECT_EQ(pages(11.69f), 1);
  MaterialList large = ListOf(4, 40);
  win.reset();
  Open(large);
  const int many = pages(11.69f);
  // At 72 dots to the inch an A4 page takes some 50 rows: 168 rows and bands on 3 to 5 pages.
  EXPECT_GE(many, 3);
  EXPECT_LE(many, 5);
  // A page too small for a band: its first page shows the header and the next one ends it.
  EXPECT_LE(pages(0.9f), 2);
  // The window draws for the screen again.
  EXPECT_GT(win->rowHeight(), 0);
}

}  // namespace
}  // namespace caldrix
