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
  const std::string justOver = std::string(4094, 'x') + "\t\t\t";  // 4,097 characters
  using Entries = std::vector<PriceList::Entry>;
  struct Case {
    std::vector<std::string> lines;
    Entries entries;
  } cases[] = {
      {{"A\tm\t1\t", longLine, "B\tt\t2\t", "[End]"},
       {{"A", "m", "1", ""}, longFields, {"B", "t", "2", ""}}},
      {{"A\tm\t1\t", justOver, "[End]"},
       {{"A", "m", "1", ""}, {std::string(4094, 'x'), "", "", ""}}},
      {{"A\tm\t1\tpopis\tdodavatel\t", "B", "[End]"},
       {{"A", "m", "1", "popis", "dodavatel", ""}, {"B", "", "", ""}}},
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

}  // namespace
}  // namespace caldrix
