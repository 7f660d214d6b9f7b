#include "scene/pricelist.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/log.h"
#include "foundation/text/numbertext.h"
#include "persist/dynmemstream.h"
#include "persist/memstream.h"
#include "persist/nativepath.h"
#include "platform/locale.h"
#include "support/tempdir.h"

namespace caldrix {
namespace {

// The lines as a price-list file holds them: 8-bit text or UTF-16LE with its mark.
std::string FileBytes(const std::vector<std::string>& lines, bool wide) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  if (!wide) return text;
  std::string bytes = "\xFF\xFE";
  for (char c : text) {
    bytes.push_back(c);
    bytes.push_back('\0');
  }
  return bytes;
}

TEST(PriceListTest, SavedEntriesReadBackUpToTheEndLine) {
  PriceList saved;
  saved.entries = {{"Kůra", "m3", "12.5", "Mulč"}, {"Štěrk", "t", "30", ""}};
  DynMemStream stream;
  ASSERT_TRUE(saved.Save(stream));
  stream.WriteLine("Trailing=1");
  stream.Seek(0);
  PriceList read;
  read.entries = {{"stale", "", "", ""}};
  read.Load(stream);
  EXPECT_EQ(read.entries, saved.entries);
}

// A line is taken whole however long it is, and with every field it holds: a save writes it
// back as it was read. A line of fewer fields gets empty ones. In both text forms and from a
// file or memory, whether the line ends the list or not.
TEST(PriceListTest, LongLinesAndExtraFieldsAreKeptWhole) {
  std::string longLine;
  // ASCII, which reads the same from 8-bit text.
  while (longLine.size() < 150000) longLine += "Kamen\tks\t1\t";
  longLine += "konec";
  const std::vector<std::string> longFields = [&] {
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t tab; (tab = longLine.find('\t', start)) != std::string::npos; start = tab + 1)
      fields.push_back(longLine.substr(start, tab - start));
    fields.push_back(longLine.substr(start));
    return fields;
  }();
  const std::string justOver = std::string(4092, 'x') + "\tk\t\t1";  // 4,097 characters
  using Entries = std::vector<PriceList::Entry>;
  struct Case {
    std::vector<std::string> lines;
    Entries entries;
  } cases[] = {
      {{"A\tm\t1\t", longLine, "B\tt\t2\t", "[End]"},
       {{"A", "m", "1", ""}, longFields, {"B", "t", "2", ""}}},
      {{"A\tm\t1\t", justOver, "[End]"},
       {{"A", "m", "1", ""}, {std::string(4092, 'x'), "k", "k", "1"}}},
      {{"A\tm\t1\tpopis\tdodavatel\t", "B", "[End]"}, {{"A", "m", "1", "popis", "dodavatel", ""}}},
      {{"A\tm\t1\t", longLine}, {{"A", "m", "1", ""}, longFields}},
  };
  test::TempDir dir;
  for (const Case& c : cases) {
    for (bool wide : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.lines.size() << " lines, wide " << wide);
      const std::string bytes = FileBytes(c.lines, wide);
      PriceList fromMemory;
      LogCapture log;
      MemStream memory;
      memory.Attach(static_cast<const void*>(bytes.data()), bytes.size(), TextMode::kDetect);
      fromMemory.Load(memory);
      EXPECT_EQ(fromMemory.entries, c.entries);
      EXPECT_EQ(log.Count(), 0u);

      PriceList fromFile;
      ASSERT_TRUE(fromFile.LoadFile(PortableFromNative(dir.Write("prices.lst", bytes))));
      EXPECT_EQ(fromFile.entries, fromMemory.entries);

      // Saved and read again, every line is as it was.
      DynMemStream saved;
      ASSERT_TRUE(fromFile.Save(saved));
      saved.Seek(0);
      PriceList again;
      again.Load(saved);
      EXPECT_EQ(again.entries, c.entries);
    }
  }
}

PriceList Read(const std::vector<std::string>& lines) {
  DynMemStream stream;
  for (const std::string& line : lines) stream.WriteLine(line);
  stream.Seek(0);
  PriceList list;
  list.Load(stream);
  return list;
}

std::vector<std::string> Written(const PriceList& list) {
  DynMemStream stream;
  EXPECT_TRUE(list.Save(stream));
  stream.Seek(0);
  std::vector<std::string> lines;
  std::string line;
  while (stream.Tell() < stream.Size()) {
    stream.ReadLine(line, 4097);
    lines.push_back(line);
  }
  return lines;
}

// What a read keeps of the lines of a price list: the first line of a category and key wins,
// lines without a category or a key are passed over, an empty description takes the key, and
// an end line in any letter case ends the list.
TEST(PriceListTest, ReadingKeepsTheFirstOfEachKeyAndSkipsLinesWithoutOne) {
  using Entries = std::vector<PriceList::Entry>;
  const struct {
    const char* name;
    std::vector<std::string> lines;
    Entries entries;
  } cases[] = {
      {"later duplicate",
       {"Pool\tTiles\tFirst\t2", "pool\tTILES\tSecond\t3", "Road\tTiles\t\t4"},
       {{"Pool", "Tiles", "First", "2"}, {"Road", "Tiles", "Tiles", "4"}}},
      {"empty description",
       {"Pool\tWater - Area\t\t1.5"},
       {{"Pool", "Water - Area", "Water - Area", "1.5"}}},
      {"no tab", {"Pool", "Pool\tWater\tVoda\t1"}, {{"Pool", "Water", "Voda", "1"}}},
      {"empty category or key",
       {"\tWater\tVoda\t1", "Pool\t\tVoda\t1", "", "Road\tAsfalt"},
       {{"Road", "Asfalt", "Asfalt", ""}}},
      {"[end]",
       {"Pool\tWater\t\t1", "[end]", "Road\tAsfalt\t\t2"},
       {{"Pool", "Water", "Water", "1"}}},
      {"[END]", {"[END]", "Road\tAsfalt\t\t2"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Read(c.lines).entries, c.entries);
  }
}

// Only lines that say something are written: a description other than the key (letter case
// aside) or a price. A description equal to its key is written empty, and tabs and line
// breaks in a field become blanks, so they never shift the fields after them.
TEST(PriceListTest, WritingLeavesOutLinesThatSayNothing) {
  PriceList list;
  list.entries = {{"Pool", "Water", "Water", "0"},        // nothing to say
                  {"Pool", "Tiles", "", ""},              // nothing either
                  {"Pool", "Kerb", "kerb", ""},           // a new letter case
                  {"Pool", "Ladder", "Ladder", "120.5"},  // the price
                  {"Road", "Asfalt", "Černý\tasfalt\r\nhrubý", "0"},
                  {"Road\tA", "Key\nB", "Key\nB", "3"}};
  EXPECT_EQ(Written(list), (std::vector<std::string>{"Pool\tKerb\tkerb\t", "Pool\tLadder\t\t120.5",
                                                     "Road\tAsfalt\tČerný asfalt  hrubý\t0",
                                                     "Road A\tKey B\t\t3", "[End]"}));
  const PriceList back = Read(Written(list));
  ASSERT_EQ(back.entries.size(), 4u);
  EXPECT_EQ(back.entries[0][PriceList::kDescription], "kerb");
  EXPECT_EQ(back.entries[2][PriceList::kDescription], "Černý asfalt  hrubý");
  EXPECT_EQ(back.entries[3][PriceList::kKey], "Key B");
}

TEST(PriceListTest, SetPriceEntryFindsOrAppendsTheLine) {
  PriceList list;
  list.SetPriceEntry("Pool", "Water", "Voda", 2.5);
  list.SetPriceEntry("Road", "Water", "Water", 0.1);
  list.SetPriceEntry("POOL", "water", "Bazénová voda", 1e7);
  EXPECT_EQ(list.entries,
            (std::vector<PriceList::Entry>{{"Pool", "Water", "Bazénová voda", "10000000"},
                                           {"Road", "Water", "Water", "0.1"}}));
  ASSERT_NE(list.Find("road", "WATER"), nullptr);
  EXPECT_EQ(list.Find("Road", "Tiles"), nullptr);
}

class PriceListLocaleTest : public testing::Test {
 protected:
  void TearDown() override { platform::SetUserLocale(""); }
};

// Prices are written locale-free, so a list saved under a comma-decimal locale reads the same
// under another. An older list in the locale's money form still reads, and is kept
// locale-free from then on.
TEST_F(PriceListLocaleTest, PricesReadTheSameUnderAnyLocale) {
  platform::SetUserLocale("cs_CZ.UTF-8");
  const std::string localeMoney = FormatLocaleNumber(1234.5, true);
  ASSERT_NE(localeMoney.find(','), std::string::npos) << localeMoney;
  PriceList list;
  list.SetPriceEntry("Pool", "Water", "Voda", 12.25);
  const std::vector<std::string> lines = Written(list);
  EXPECT_EQ(lines[0], "Pool\tWater\tVoda\t12.25");

  const PriceList old = Read({"Pool\tWater\tVoda\t" + localeMoney, "Road\tAsfalt\t\t7,5"});
  ASSERT_EQ(old.entries.size(), 2u);
  EXPECT_EQ(old.entries[0][PriceList::kPrice], "1234.5");
  EXPECT_EQ(old.entries[1][PriceList::kPrice], "7.5");

  platform::SetUserLocale("en_US");
  const PriceList back = Read(lines);
  ASSERT_EQ(back.entries.size(), 1u);
  EXPECT_DOUBLE_EQ(PriceList::PriceValue(back.entries[0][PriceList::kPrice]), 12.25);
  EXPECT_EQ(Written(back), lines);
  // Texts that are no locale-free number fall back to the locale form; no digits give 0.
  EXPECT_DOUBLE_EQ(PriceList::PriceValue("$3.50"), 3.5);
  EXPECT_DOUBLE_EQ(PriceList::PriceValue("zdarma"), 0.0);
  EXPECT_DOUBLE_EQ(PriceList::PriceValue(""), 0.0);
}

}  // namespace
}  // namespace caldrix
