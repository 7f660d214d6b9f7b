#include "persist/dynmemstream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "streamtestutil.h"

namespace caldrix {
namespace {

using test::ReadAllLines;
using test::Wide;

TEST(DynMemStream, GrowsOnWriteAndOnSeekWhenAsked) {
  DynMemStream stream;
  stream.Seek(100);
  EXPECT_EQ(stream.Tell(), 0u);
  EXPECT_EQ(stream.Size(), 0u);
  stream.SetExtendOnSeek(true);
  stream.Seek(100);
  EXPECT_EQ(stream.Size(), 100u);
  EXPECT_EQ(stream.bytes(), std::vector<uint8_t>(100, 0));
  stream.Seek(98);
  EXPECT_EQ(stream.Write("abcd", 4), 4u);
  EXPECT_EQ(stream.Size(), 102u);
  EXPECT_EQ(stream.Write("", 0), 0u);
  stream.Close();
  EXPECT_EQ(stream.Size(), 0u);
  EXPECT_FALSE(stream.extendOnSeek());
}

TEST(DynMemStream, LinesEndAtLfOnly) {
  DynMemStream stream;
  std::string bytes = Wide("a\rb\r\n\nc");
  stream.Write(bytes.data(), bytes.size());
  stream.Seek(0);
  std::string line;
  EXPECT_EQ(stream.ReadLine(line, 100), 4u);  // the dropped CR counts
  EXPECT_EQ(line, "a\rb");
  EXPECT_EQ(stream.ReadLine(line, 100), 0u);
  EXPECT_EQ(line, "");
  EXPECT_EQ(stream.ReadLine(line, 100), 1u);
  EXPECT_EQ(line, "c");
  EXPECT_EQ(stream.ReadLine(line, 100), 0u);
}

TEST(DynMemStream, WriteThenReadBackUnicode) {
  DynMemStream stream;
  std::vector<std::string> lines = {"Zahrada", "žluťoučký kůň", "", "😀 x"};
  for (const std::string& line : lines) stream.WriteLine(line);
  stream.Seek(0);
  EXPECT_EQ(ReadAllLines(stream), lines);
}

}  // namespace
}  // namespace caldrix
