/*
 * Checks a fixed-size memory block used as a stream, both for raw bytes and for lines of UTF-16 or
 * 8-bit text. A stream gets its block from Create, which allows writing, or from Attach, and the
 * read and write calls then share one position that stays within the block. The parameterized
 * cases feed raw bytes through ReadAllLines to pin down line ends and byte-order marks. The later
 * tests cover lines longer than the caller's limit, a broken final character and a block too small
 * for its line.
 */
#include "persist/memstream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/log.h"
#include "streamtestutil.h"

namespace caldrix {
namespace {

using test::ReadAllLines;
using test::Wide;

TEST(MemStream, ReadWriteSeekStayInsideTheBlock) {
  MemStream stream;
  EXPECT_FALSE(stream.IsOpen());
  EXPECT_EQ(stream.Write("x", 1), 0u);
  ASSERT_TRUE(stream.Create(16, TextMode::kUtf16));
  stream.Seek(12);
  // Only 16 - 12 = 4 bytes are left, so the write is shortened rather than refused.
  EXPECT_EQ(stream.Write("0123456789", 10), 4u);
  EXPECT_EQ(stream.Tell(), 16u);
  EXPECT_EQ(stream.Write("z", 1), 0u);
  // A seek past the end stops at the size, here 16.
  stream.Seek(100);
  EXPECT_EQ(stream.Tell(), 16u);
  stream.Seek(12);
  char out[8] = {};
  EXPECT_EQ(stream.Read(out, 8), 4u);
  EXPECT_EQ(std::string(out, 4), "0123");
  stream.Close();
  EXPECT_EQ(stream.Tell(), 0u);
  EXPECT_EQ(stream.Size(), 0u);
}

TEST(MemStream, ConstBlockIsReadOnly) {
  const std::string bytes = "abc";
  MemStream stream;
  // The cast selects the Attach overload for const memory, which makes the stream read-only.
  stream.Attach(static_cast<const void*>(bytes.data()), bytes.size(), TextMode::kAnsi);
  EXPECT_EQ(stream.Write("x", 1), 0u);
  std::string line;
  EXPECT_EQ(stream.ReadLine(line, 100), 3u);
  EXPECT_EQ(line, "abc");
}

// One row of the table below: the raw bytes, the mode to read them in and the UTF-8 lines
// expected.
struct LineCase {
  const char* name;
  std::string bytes;
  TextMode mode;
  std::vector<std::string> lines;
};

class MemStreamLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(MemStreamLines, ReadsAsExpected) {
  const LineCase& c = GetParam();
  MemStream stream;
  stream.Attach(static_cast<const void*>(c.bytes.data()), c.bytes.size(), c.mode);
  EXPECT_EQ(ReadAllLines(stream), c.lines);
}

// LF directly after CR or LF belongs to the same line end, but CR after CR starts a new, empty
// line. The 8-bit rows hold Windows-1250 text, so byte E8 comes back as the two UTF-8 bytes C4 8D.
INSTANTIATE_TEST_SUITE_P(
    Cases, MemStreamLines,
    ::testing::Values(
        LineCase{"CrLf", Wide("a\r\nb"), TextMode::kUtf16, {"a", "b"}},
        LineCase{"Cr", Wide("a\rb"), TextMode::kUtf16, {"a", "b"}},
        LineCase{"LfLfIsOneEnd", Wide("a\n\nb"), TextMode::kUtf16, {"a", "b"}},
        LineCase{"CrCrKeepsAnEmptyLine", Wide("a\r\rb"), TextMode::kUtf16, {"a", "", "b"}},
        LineCase{"NulLineSkipped", Wide(std::string("\0x\r\nb", 5)), TextMode::kUtf16, {"b"}},
        LineCase{
            "Ansi", std::string("P\xF8\xED\x6C\x69\x9A\r\nx"), TextMode::kAnsi, {"Příliš", "x"}},
        LineCase{"DetectUtf16Mark", "\xFF\xFE" + Wide("a\r\nb"), TextMode::kDetect, {"a", "b"}},
        LineCase{"DetectUtf8MarkReadsAnsi",
                 "\xEF\xBB\xBF"
                 "a\xE8\r\n",
                 TextMode::kDetect,
                 {"a\xC4\x8D"}},
        LineCase{"DetectNoMarkReadsAnsiFromStart", "ab\r\ncd", TextMode::kDetect, {"ab", "cd"}}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return info.param.name; });

TEST(MemStream, LongLinesComeInPiecesAndAreFlagged) {
  std::string bytes = Wide(std::string(10, 'x') + "\r\ny");
  MemStream stream;
  stream.Attach(static_cast<const void*>(bytes.data()), bytes.size(), TextMode::kUtf16);
  std::string line;
  // The limit counts a terminator, so 5 yields at most 4 characters and the ten come out as 4, 4
  // and 2.
  EXPECT_EQ(stream.ReadLine(line, 5), 4u);
  EXPECT_EQ(line, "xxxx");
  EXPECT_TRUE(stream.LastLineCut());
  EXPECT_EQ(stream.ReadLine(line, 5), 4u);
  EXPECT_TRUE(stream.LastLineCut());
  // Two left, then the line end: no phantom empty line follows a line that fits.
  EXPECT_EQ(stream.ReadLine(line, 3), 2u);
  EXPECT_FALSE(stream.LastLineCut());
  EXPECT_EQ(stream.ReadLine(line, 5), 1u);
  EXPECT_EQ(line, "y");
}

TEST(MemStream, OddByteCountEndsTheTextConsistently) {
  // Two UTF-16 characters and one stray byte make 5 bytes, so the last character is incomplete.
  std::string bytes = Wide("ab") + "c";
  MemStream stream;
  stream.Attach(static_cast<const void*>(bytes.data()), bytes.size(), TextMode::kUtf16);
  LogCapture log;
  std::string line;
  EXPECT_EQ(stream.ReadLine(line, 100), 2u);
  EXPECT_EQ(line, "ab");
  // The failed read moves to the end, so a loop over the lines stops there, and the error is
  // logged once for both reads.
  EXPECT_EQ(stream.ReadLine(line, 100), 0u);
  EXPECT_EQ(stream.Tell(), stream.Size());
  EXPECT_TRUE(stream.HadTextError());
  EXPECT_EQ(log.Count(), 1u);
}

TEST(MemStream, WriteLineInBothTextForms) {
  MemStream wide;
  ASSERT_TRUE(wide.Create(64, TextMode::kUtf16));
  // The result counts the characters of the line without its CR LF, though 8 bytes were stored.
  EXPECT_EQ(wide.WriteLine("ač"), 2u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(wide.data()), wide.Tell()),
            std::string("a\0\x0D\x01\r\0\n\0", 8));
  MemStream ansi;
  ASSERT_TRUE(ansi.Create(64, TextMode::kAnsi));
  EXPECT_EQ(ansi.WriteLine("ač"), 2u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(ansi.data()), ansi.Tell()), "a\xE8\r\n");
  // A line that does not fit is cut and says so.
  MemStream small;
  // Three bytes cannot hold four characters and a line end.
  ASSERT_TRUE(small.Create(3, TextMode::kAnsi));
  LogCapture log;
  small.WriteLine("abcd");
  EXPECT_TRUE(small.HadWriteError());
}

}  // namespace
}  // namespace caldrix
