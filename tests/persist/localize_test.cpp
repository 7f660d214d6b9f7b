#include "persist/localize.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "foundation/log.h"
#include "persist/superfilemgr.h"
#include "persistfolders.h"
#include "streamtestutil.h"

namespace caldrix {
namespace {

class LocalizeTest : public test::PersistFolders {
 protected:
  void SetUp() override {
    PersistFolders::SetUp();
    ResetLocaleTable();
  }
  void TearDown() override {
    SetSuperFileMgr(nullptr);
    ResetLocaleTable();
    PersistFolders::TearDown();
  }
  // Writes the table and makes a file stack over the program folder the program's.
  void UseTable(const std::string& bytes) {
    temp().Write("Program/data/default/locale.txt", bytes);
    files_ = std::make_unique<SuperFileMgr>();
    SetSuperFileMgr(files_.get());
  }

 private:
  std::unique_ptr<SuperFileMgr> files_;
};

TEST_F(LocalizeTest, TranslatesTheLinesOfTheTable) {
  LogCapture log;
  UseTable(
      test::WideTextFile("// paper names\r\n"
                         "\"Letter\"\t\"Dopis\"\r\n"
                         "A4\t\tA4 (210 x 297 mm)\r\n"
                         "  Legal \t Právní \r\n"
                         "Tabloid\t\t\tBulvár\r\n"
                         "\r\n"
                         "Ledger\t\t\t\tÚčetní\r\n"
                         "Executive\t\r\n"
                         "Scale\tMěřítko\r\n"
                         "Scale\tMěřítko 2\r\n"
                         "Just one text\r\n"
                         "Three\tparts\there\r\n"));
  const struct {
    const char* english;
    const char* shown;
  } cases[] = {
      {"Letter", "Dopis"},    {"A4", "A4 (210 x 297 mm)"},
      {"Legal", "Právní"},    {"Tabloid", "Tabloid"},  // three tabs: not an entry
      {"Ledger", "Ledger"},   {"Executive", ""},       // an empty translation is one
      {"Scale", "Měřítko 2"}, {"scale", "scale"},      // keys keep their case
      {"Unknown", "Unknown"}, {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Localize(c.english), c.shown) << c.english;
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                             "Ignoring invalid entry in data\\default\\locale.txt, line 5",
                             "Ignoring invalid entry in data\\default\\locale.txt, line 7",
                             "Ignoring invalid entry in data\\default\\locale.txt, line 11",
                             "Ignoring invalid entry in data\\default\\locale.txt, line 12"}));
}

TEST_F(LocalizeTest, LoadsOnceTheFileManagerExists) {
  // Before the file stack exists nothing is loaded and a later use tries again.
  EXPECT_EQ(Localize("Letter"), "Letter");
  UseTable("Letter\tDopis\n");
  EXPECT_EQ(Localize("Letter"), "Dopis");
  // Loaded once per run: a changed file is not read again.
  temp().Write("Program/data/default/locale.txt", "Letter\tJiný\n");
  EXPECT_EQ(Localize("Letter"), "Dopis");
}

// The table the program ships: every line an entry or a comment, the Czech of its names.
TEST_F(LocalizeTest, TheShippedTableIsWholeAndCzech) {
  LogCapture log;
  UseTable(
      test::TempDir::Read(std::filesystem::path(CALDRIX_SOURCE_DIR) / "data/default/locale.txt"));
  EXPECT_EQ(Localize("A4 (8.3 x 11.7 in.) (210 x 297 mm)"), "A4 (210 x 297 mm) (8,3 x 11,7 palců)");
  EXPECT_EQ(Localize("Small poster (16 x 24 in.)"), "Malý plakát (16 x 24 palců)");
  EXPECT_EQ(Localize("Sunrise/sunset"), "Východ a západ slunce");
  EXPECT_EQ(Localize("Envelope DL"), "Obálka DL");
  EXPECT_TRUE(log.Lines().empty()) << log.Lines().front();
}

TEST_F(LocalizeTest, WithoutTheFileTextsStayAsTheyAre) {
  SuperFileMgr files;
  SetSuperFileMgr(&files);
  EXPECT_EQ(Localize("Letter"), "Letter");
}

}  // namespace
}  // namespace caldrix
