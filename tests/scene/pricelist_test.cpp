#include "scene/pricelist.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/log.h"
#include "persist/dynmemstream.h"
#include "persist/memstream.h"
#include "persist/nativepath.h"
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

std::vector<std::string> Names(const PriceList& list) {
  std::vector<std::string> names;
  for (const PriceList::Entry& entry : list.entries) names.push_back(entry[0]);
  return names;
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

// A line longer than a reader takes cannot come from a writer; cut into pieces, it would make
// entries of whatever its tabs happen to split. It is skipped whole, in both text forms and
// from a file or memory, whether it ends the list or not.
TEST(PriceListTest, AnOverlongLineIsSkippedWhole) {
  std::string longLine;
  while (longLine.size() < 150000) longLine += "Kámen\tks\t1\t";
  const std::string justFits = std::string(4093, 'x') + "\t\t\t";  // 4,096 characters
  struct Case {
    std::vector<std::string> lines;
    std::vector<std::string> names;
    size_t logged;
  } cases[] = {
      {{"A\tm\t1\t", longLine, "B\tt\t2\t", "[End]"}, {"A", "B"}, 1},
      {{"A\tm\t1\t", justFits + "y", "[End]"}, {"A"}, 1},
      {{"A\tm\t1\t", justFits, "[End]"}, {"A", std::string(4093, 'x')}, 0},
      {{"A\tm\t1\t", longLine}, {"A"}, 1},
      {{longLine, longLine, "C\t\t\t"}, {"C"}, 2},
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
      EXPECT_EQ(Names(fromMemory), c.names);
      EXPECT_EQ(log.Count(), c.logged);
      if (c.logged) EXPECT_TRUE(log.Contains("longer than 4096 characters"));

      PriceList fromFile;
      ASSERT_TRUE(fromFile.LoadFile(PortableFromNative(dir.Write("prices.lst", bytes))));
      EXPECT_EQ(fromFile.entries, fromMemory.entries);
    }
  }
}

}  // namespace
}  // namespace caldrix
