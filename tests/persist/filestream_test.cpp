#include "persist/filestream.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "foundation/log.h"
#include "foundation/math/matrix.h"
#include "persist/persiststream.h"
#include "persistfolders.h"
#include "platform/text.h"
#include "streamtestutil.h"
#include "support/deadline.h"
#include "support/unprivileged.h"

namespace caldrix {
namespace {

using test::ReadAllLines;
using test::Wide;

class FileStreamTest : public test::PersistFolders {
 protected:
  // Writes `bytes` to data/<name> in the program folder; returns its stored path.
  std::string Put(const std::string& name, const std::string& bytes) {
    temp().Write("Program/data/" + name, bytes);
    return "data\\" + name;
  }
  std::string Bytes(const std::string& name) {
    return test::TempDir::Read(programNative() / "data" / name);
  }
};

TEST_F(FileStreamTest, EncodingFollowsTheByteOrderMark) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
    TextMode settled;
  } cases[] = {
      {"\xFF\xFE" + Wide("a\r\nb"), {"a", "b"}, TextMode::kDetect},
      {"\xEF\xBB\xBF"
       "\xE8x\r\ny",
       {"\xC4\x8Dx", "y"},
       TextMode::kAnsi},
      {"ab\r\ncd", {"ab", "cd"}, TextMode::kAnsi},
  };
  for (const Case& c : cases) {
    FileStream stream;
    ASSERT_TRUE(stream.Open(Put("enc.txt", c.bytes), FileStream::kRead, TextMode::kDetect));
    EXPECT_EQ(stream.textMode(), c.settled);
    EXPECT_EQ(ReadAllLines(stream), c.lines);
  }
}

TEST_F(FileStreamTest, CreateWritesTheMarkOnlyWhenDetecting) {
  {
    FileStream stream;
    ASSERT_TRUE(stream.Open("data\\marked.txt", FileStream::kCreate, TextMode::kDetect));
    stream.WriteLine("a");
  }
  EXPECT_EQ(Bytes("marked.txt"), "\xFF\xFE" + Wide("a\r\n"));
  {
    FileStream stream;
    ASSERT_TRUE(stream.Open("data\\plain.txt", FileStream::kCreate, TextMode::kUtf16));
    stream.WriteLine("a");
  }
  EXPECT_EQ(Bytes("plain.txt"), Wide("a\r\n"));
}

TEST_F(FileStreamTest, LineEndsOfEveryKind) {
  for (std::string text : {"a\r\nb", "a\nb", "a\rb"}) {
    FileStream stream;
    ASSERT_TRUE(stream.Open(Put("ends.txt", text), FileStream::kRead, TextMode::kAnsi));
    EXPECT_EQ(ReadAllLines(stream), (std::vector<std::string>{"a", "b"})) << text;
  }
}

// What follows a CR decides whether it joins the line end; in UTF-16 text only the unit LF
// does, not a unit whose low byte is 0A, and an odd last byte is read and reported.
TEST_F(FileStreamTest, WhatFollowsACarriageReturn) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
    bool textError;
  } cases[] = {
      {"\xFF\xFE" + Wide("a\rb\r\nc\r\r"), {"a", "b", "c", ""}, false},
      {"\xFF\xFE" + Wide("a\r") + "\x0A\x01" + Wide("b"),
       {"a",
        "\xC4\x8A"
        "b"},
       false},
      {"\xFF\xFE" + Wide("a\r") + "\x0A", {"a"}, true},
      {"a\rb\r\n\rc\r", {"a", "b", "", "c"}, false},
  };
  for (const Case& c : cases) {
    FileStream stream;
    ASSERT_TRUE(stream.Open(Put("cr.txt", c.bytes), FileStream::kRead, TextMode::kDetect));
    EXPECT_EQ(ReadAllLines(stream), c.lines) << testing::PrintToString(c.bytes);
    EXPECT_EQ(stream.Tell(), stream.Size());
    EXPECT_EQ(stream.HadTextError(), c.textError);
  }
}

// The position a reader reports after each line is where that line ended: a second stream
// seeking there reads exactly the lines the first one has still to read, whatever the line
// ends, put-back bytes, cut lines and direct reads in between.
TEST_F(FileStreamTest, TheReportedPositionIsWhereReadingStopped) {
  const std::string cases[] = {
      "\xFF\xFE" + Wide("a\rb\r\nc\r\r"),
      "\xFF\xFE" + Wide("a\r") + "\x0A\x01" + Wide("b\r\nlonger line here\n"),
      "a\rb\r\n\rc\r",
      "first\nsecond line is long enough to be cut\r\nthird",
  };
  for (const std::string& bytes : cases) {
    const std::string name = Put("pos.txt", bytes);
    FileStream first;
    ASSERT_TRUE(first.Open(name, FileStream::kRead, TextMode::kDetect));
    std::string line;
    for (int step = 0; first.Tell() < first.Size(); ++step) {
      if (step == 2) {
        char byte = 0;
        first.Read(&byte, 1);  // a direct read between lines moves the position too
      } else {
        first.ReadLine(line, 12);
      }
      const uint64_t at = first.Tell();
      FileStream second;
      ASSERT_TRUE(second.Open(name, FileStream::kRead, first.textMode()));
      second.Seek(at);
      EXPECT_EQ(ReadAllLines(second), ReadAllLines(first)) << testing::PrintToString(bytes);
      first.Seek(at);
      EXPECT_EQ(first.Tell(), at);
    }
  }
}

// UTF-16 lines of many lengths, with every kind of line end, characters beyond ASCII (also
// units whose bytes are CR or LF) and cuts at the capacity, read across several 64 KB
// refills of the read buffer: each piece is what a reading unit by unit gives.
TEST_F(FileStreamTest, Utf16LinesReadTheSameAcrossTheReadBuffer) {
  std::mt19937 random(11);
  const char16_t units[] = {u'a', u'Z', u'=', 0x010D, 0x4E2D, 0x0A0D, 0x0D0A, u'\r', u'\n'};
  std::u16string text;
  while (text.size() < 200000) {
    const size_t length = random() % 4 == 0 ? random() % 3000 : random() % 40;
    for (size_t i = 0; i < length; ++i) text.push_back(units[random() % std::size(units)]);
  }
  std::string bytes = "\xFF\xFE";
  for (char16_t unit : text) {
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  const std::string name = Put("wide.txt", bytes);
  for (size_t capacity : {2u, 7u, 100u, 32768u}) {
    std::vector<std::string> expected;
    for (size_t at = 0; at < text.size();) {
      std::u16string piece;
      for (;;) {
        if (piece.size() == capacity - 1) {
          if (at < text.size() && (text[at] == u'\r' || text[at] == u'\n')) {
            at += text[at] == u'\r' && at + 1 < text.size() && text[at + 1] == u'\n' ? 2 : 1;
          }
          break;
        }
        if (at == text.size()) break;
        const char16_t unit = text[at++];
        if (unit == u'\r' || unit == u'\n') {
          if (unit == u'\r' && at < text.size() && text[at] == u'\n') ++at;
          break;
        }
        piece.push_back(unit);
      }
      expected.push_back(platform::Utf16ToUtf8(piece));
    }
    FileStream stream;
    ASSERT_TRUE(stream.Open(name, FileStream::kRead, TextMode::kDetect));
    EXPECT_EQ(ReadAllLines(stream, capacity), expected) << capacity;
    EXPECT_FALSE(stream.HadTextError());
  }
}

TEST_F(FileStreamTest, Utf16FileRoundTripsByteForByte) {
  std::vector<std::string> lines = {"FileVersion=416", "Name=Zahrada u řeky", "", "Emoji=😀",
                                    "#101#Width=12"};
  {
    FileStream out;
    ASSERT_TRUE(out.Open("data\\a.txt", FileStream::kCreate, TextMode::kDetect));
    for (const std::string& line : lines) out.WriteLine(line);
  }
  FileStream in;
  ASSERT_TRUE(in.Open("data\\a.txt", FileStream::kRead, TextMode::kDetect));
  std::vector<std::string> read = ReadAllLines(in, 32768);
  EXPECT_EQ(read, lines);
  {
    FileStream copy;
    ASSERT_TRUE(copy.Open("data\\b.txt", FileStream::kCreate, TextMode::kDetect));
    for (const std::string& line : read) copy.WriteLine(line);
  }
  EXPECT_EQ(Bytes("a.txt"), Bytes("b.txt"));
  EXPECT_EQ(Bytes("a.txt").substr(0, 6), std::string("\xFF\xFE"
                                                     "F\0i\0",
                                                     6));
}

TEST_F(FileStreamTest, AnsiFileRoundTripsByteForByte) {
  std::mt19937 random(7);
  std::string bytes;
  for (int line = 0; line < 50; ++line) {
    for (int i = 0; i < 40; ++i) {
      char c;
      do {
        c = static_cast<char>(random() & 0xFF);
      } while (c == '\r' || c == '\n' || c == '\0');
      bytes.push_back(c);
    }
    bytes += "\r\n";
  }
  std::string name = Put("ansi.txt", bytes);
  FileStream in;
  ASSERT_TRUE(in.Open(name, FileStream::kRead, TextMode::kAnsi));
  std::vector<std::string> lines = ReadAllLines(in);
  ASSERT_EQ(lines.size(), 50u);
  FileStream out;
  ASSERT_TRUE(out.Open("data\\ansi2.txt", FileStream::kCreate, TextMode::kAnsi));
  for (const std::string& line : lines) out.WriteLine(line);
  out.Close();
  EXPECT_EQ(Bytes("ansi2.txt"), bytes);
}

TEST_F(FileStreamTest, TruncatedUtf16AndLongLines) {
  std::string name = Put("bad.txt", "\xFF\xFE" + Wide(std::string(100000, 'x') + "\r\nb") + "c");
  FileStream stream;
  ASSERT_TRUE(stream.Open(name, FileStream::kRead, TextMode::kDetect));
  LogCapture log;
  std::string line;
  size_t pieces = 0;
  do {
    EXPECT_LE(stream.ReadLine(line, 32768), 32767u);
    ++pieces;
  } while (stream.LastLineCut());
  EXPECT_EQ(pieces, 4u);  // 3 × 32,767 + 1,699
  EXPECT_EQ(line.size(), 100000u - 3 * 32767u);
  EXPECT_EQ(stream.ReadLine(line, 32768), 1u);
  EXPECT_EQ(line, "b");
  EXPECT_TRUE(stream.HadTextError());
  EXPECT_EQ(stream.ReadLine(line, 32768), 0u);
  EXPECT_EQ(stream.Tell(), stream.Size());
}

TEST_F(FileStreamTest, PathsResolveWithoutCaseAndRefuseForeignDrives) {
  Put("Textures/Stone.JPG", "x");
  FileStream stream;
  EXPECT_TRUE(stream.Open("DATA\\textures\\stone.jpg", FileStream::kRead, TextMode::kAnsi));
  stream.Close();
  LogCapture log;
  EXPECT_FALSE(stream.Open("C:\\Users\\me\\stone.jpg", FileStream::kRead, TextMode::kAnsi));
  EXPECT_TRUE(log.Contains("drive"));
  EXPECT_FALSE(stream.Open("data\\..\\..\\secret.txt", FileStream::kRead, TextMode::kAnsi));
  EXPECT_FALSE(stream.IsOpen());
  EXPECT_EQ(stream.Read(&log, 1), 0u);
  EXPECT_EQ(stream.Tell(), 0u);
  std::string line;
  EXPECT_EQ(stream.ReadLine(line, 10), 0u);
}

// A pipe would hold the open until a writer came, a device would feed a reader forever, a
// folder has no bytes: each is refused at once, saying what stands there.
TEST_F(FileStreamTest, OnlyRegularFilesOpen) {
  ASSERT_TRUE(test::MakePipe(programNative() / "data" / "pipe.oyp"));
  std::filesystem::create_directories(programNative() / "data" / "folder.oyp");
  struct Case {
    std::string path;
    int32_t mode;
    std::string said;
  } cases[] = {
      {"data\\pipe.oyp", FileStream::kRead, "a pipe"},
      {"data\\pipe.oyp", FileStream::kCreate, "a pipe"},
      {"data\\pipe.oyp", FileStream::kReadWrite, "a pipe"},
      {"data\\folder.oyp", FileStream::kRead, "a folder"},
      {"data\\folder.oyp", FileStream::kCreate, "a folder"},
      {"\\dev\\zero", FileStream::kRead, "a device"},
      {"\\dev\\zero", FileStream::kReadWrite, "a device"},
      {"\\dev\\full", FileStream::kCreateReadWrite, "a device"},
      {"\\dev\\zero", 7, "a device"},  // unknown modes read
  };
  for (const Case& c : cases) {
    test::FinishWithin(20, "opening " + c.path, [&] {
      FileStream stream;
      LogCapture log;
      EXPECT_FALSE(stream.Open(c.path, c.mode, TextMode::kDetect)) << c.path << " " << c.mode;
      EXPECT_FALSE(stream.IsOpen());
      EXPECT_TRUE(log.Contains(c.said)) << c.path << " " << c.mode;
    });
  }
  EXPECT_TRUE(std::filesystem::is_directory(programNative() / "data" / "folder.oyp"));
}

// Lines of a file opened for reading end at the size it had when it was opened, so a file
// that keeps growing cannot keep a reader going.
TEST_F(FileStreamTest, ReadingEndsAtTheSizeWhenOpened) {
  const std::string name = Put("growing.txt", "a\nbb\nc");
  FileStream stream;
  ASSERT_TRUE(stream.Open(name, FileStream::kRead, TextMode::kAnsi));
  temp().Write("Program/data/growing.txt", "a\nbb\ncccc\nmore\n");
  EXPECT_EQ(stream.Size(), 6u);
  EXPECT_EQ(ReadAllLines(stream), (std::vector<std::string>{"a", "bb", "c"}));
  std::string line;
  EXPECT_EQ(stream.ReadLine(line, 100), 0u);
  EXPECT_EQ(stream.Tell(), 6u);
}

TEST_F(FileStreamTest, ReadWriteAndSizes) {
  FileStream stream;
  ASSERT_TRUE(stream.Open("data\\rw.bin", FileStream::kCreateReadWrite, TextMode::kUtf16));
  EXPECT_EQ(stream.Write("0123456789", 10), 10u);
  EXPECT_EQ(stream.Size(), 10u);
  stream.Seek(4);
  char out[3];
  EXPECT_EQ(stream.Read(out, 3), 3u);
  EXPECT_EQ(std::string(out, 3), "456");
  EXPECT_EQ(stream.Tell(), 7u);
  stream.SeekEnd();
  EXPECT_EQ(stream.Tell(), 10u);
}

TEST_F(FileStreamTest, AFullDiskIsReported) {
  FileStream stream;
  if (!stream.Open("\\dev\\full", FileStream::kCreate, TextMode::kUtf16))
    GTEST_SKIP() << "no /dev/full here";
  LogCapture log;
  for (int i = 0; i < 10000; ++i) stream.WriteLine("line of text that fills the buffer");
  stream.Close();
  EXPECT_TRUE(stream.HadWriteError());
}

// Every way bytes can fail to reach a file that has hit its size limit must show in
// HadWriteError: the short write itself, and the buffered bytes that a later flush, seek,
// size query or close could not write.
TEST_F(FileStreamTest, BytesRefusedAtAFileSizeLimitAreAlwaysReported) {
  struct Case {
    const char* name;
    std::function<void(FileStream&)> steps;
    bool refused;
  };
  const std::string small(100, 'a');
  const std::string large(9000, 'b');
  const Case cases[] = {
      {"a large write", [&](FileStream& s) { s.Write(large.data(), large.size()); }, true},
      {"a buffered write, then seek",
       [&](FileStream& s) {
         s.Write(small.data(), small.size());
         s.Write(small.data(), small.size());
         s.Seek(0);
       },
       true},
      {"a buffered write, then seek to the end",
       [&](FileStream& s) {
         s.Write(small.data(), small.size());
         s.Write(small.data(), small.size());
         s.SeekEnd();
       },
       true},
      {"a buffered write, then flush",
       [&](FileStream& s) {
         s.Write(large.data(), 150);
         s.Flush();
       },
       true},
      {"a buffered line, then its size",
       [&](FileStream& s) {
         s.WriteLine(small);
         s.Size();
       },
       true},
      {"a buffered line, then close", [&](FileStream& s) { s.WriteLine(small); }, true},
      {"a write that fits, then seek",
       [&](FileStream& s) {
         s.Write(small.data(), 50);
         s.Seek(0);
       },
       false},
  };
  for (const Case& c : cases) {
    const int code = test::RunUnprivileged([&] {
      signal(SIGXFSZ, SIG_IGN);
      rlimit limit{};
      getrlimit(RLIMIT_FSIZE, &limit);
      limit.rlim_cur = 120;
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 77;
      FileStream stream;
      if (!stream.Open("data\\limited.bin", FileStream::kCreateReadWrite, TextMode::kUtf16))
        return 3;
      c.steps(stream);
      stream.Close();
      return stream.HadWriteError() ? 1 : 0;
    });
    if (code == 77) GTEST_SKIP() << "the file size limit could not be set";
    EXPECT_EQ(code, c.refused ? 1 : 0) << c.name;
  }
}

}  // namespace
}  // namespace caldrix

namespace caldrix {
namespace {

// A replacement keeps its lines in a block of its own before the file gets them: what it
// leaves in the target must be byte for byte what a plain file is given by the same calls,
// and every position it reports the same, in either text form and across many blocks.
TEST_F(FileStreamTest, AReplacementHoldsTheBytesOfAPlainFile) {
  const std::string longAscii(40000, 'x');  // wider than a block
  const std::string fullBlock(32766, 'y');  // exactly one block, widened
  const std::string longWide = "ž" + std::string(33000, 'z');
  // Raw bytes among the lines: a few at a time, and more than a whole block at once.
  std::string raw(300000, '\0');
  for (size_t i = 0; i < raw.size(); ++i) raw[i] = static_cast<char>(i * 31 % 251);
  auto writeAll = [&](FileStream& s, std::vector<uint64_t>& positions) {
    s.Write("\xFF\xFE", 2);
    for (int i = 0; i < 30000; ++i) {
      s.WriteEntryLine(i % 3 ? "" : "#2#", "Key" + std::to_string(i), std::to_string(i * 7));
      if (i % 1000 == 0) positions.push_back(s.Tell());
      if (i % 4999 == 0) s.Write(raw.data() + i, 7);
      if (i == 20000) s.Write(raw.data(), raw.size());
    }
    s.WriteEntryLine("", "", "value of an empty key");
    s.WriteEntryLine("", "Name", "Zahrada u řeky");
    s.WriteEntryLine("#1#", "Empty", "");
    s.WriteLine("");
    s.WriteLine("[PriceList]=");
    s.WriteLine(longAscii);
    s.WriteLine(fullBlock);
    s.WriteLine(longWide);
    s.WriteEntryLine("", "Long", longAscii);
    positions.push_back(s.Tell());
    s.Write("\x0A\x00", 2);
    s.Seek(2);
    s.WriteEntryLine("", "Key0", "overwritten");
    s.SeekEnd();
    positions.push_back(s.Tell());
    s.WriteLine("after the end");
    positions.push_back(s.Size());
  };
  for (TextMode mode : {TextMode::kUtf16, TextMode::kAnsi}) {
    std::vector<uint64_t> plainPositions, replacementPositions;
    {
      FileStream plain;
      ASSERT_TRUE(plain.Open("data\\plain.oyp", FileStream::kCreateReadWrite, mode));
      writeAll(plain, plainPositions);
      plain.Close();
      ASSERT_FALSE(plain.HadWriteError());
    }
    Put("replaced.oyp", "the old file");
    FileStream replacement;
    ASSERT_TRUE(replacement.OpenReplacement("data\\replaced.oyp", mode).ok());
    writeAll(replacement, replacementPositions);
    EXPECT_EQ(Bytes("replaced.oyp"), "the old file");
    ASSERT_TRUE(replacement.Commit().ok());
    EXPECT_EQ(replacementPositions, plainPositions) << static_cast<int>(mode);
    const std::string expected = Bytes("plain.oyp");
    ASSERT_GT(expected.size(), 3 * 262144u) << static_cast<int>(mode);
    EXPECT_TRUE(Bytes("replaced.oyp") == expected) << static_cast<int>(mode);
  }
}

// Lines beyond ASCII are widened where a replacement keeps them: characters of every length,
// malformed bytes (which the general conversion turns into U+FFFD) and long values give the
// bytes and counts of a plain file.
TEST_F(FileStreamTest, AReplacementWidensEveryKindOfTextAsAPlainFileDoes) {
  const std::string values[] = {
      "Zalévat jednou týdně\x08V zimě chránit",
      "中文 and 😀 mixed with ASCII runs longer than sixteen characters",
      "\xEF\xBF\xBF noncharacter",
      "cut short \xC3",
      "overlong \xC0\xAF and \xE0\x80\xAF",
      "surrogate \xED\xA0\x80 encoded",
      "stray \x80 continuation",
      "ž" + std::string(5000, 'a') + "ř",
  };
  auto writeAll = [&](FileStream& s, std::vector<size_t>& counts) {
    s.Write("\xFF\xFE", 2);
    for (const std::string& value : values) {
      counts.push_back(s.WriteEntryLine("", "Note", value));
      counts.push_back(s.WriteEntryLine("#3#", "Name", value));
      counts.push_back(s.WriteLine(value));
    }
  };
  std::vector<size_t> plainCounts, replacementCounts;
  {
    FileStream plain;
    ASSERT_TRUE(plain.Open("data\\plain.oyp", FileStream::kCreateReadWrite, TextMode::kUtf16));
    writeAll(plain, plainCounts);
    plain.Close();
  }
  FileStream replacement;
  ASSERT_TRUE(replacement.OpenReplacement("data\\replaced.oyp", TextMode::kUtf16).ok());
  writeAll(replacement, replacementCounts);
  ASSERT_TRUE(replacement.Commit().ok());
  EXPECT_EQ(replacementCounts, plainCounts);
  EXPECT_TRUE(Bytes("replaced.oyp") == Bytes("plain.oyp"));
}

// The typed writers put their lines straight into a replacement's block; the bytes must be
// those a plain file gets line by line, for every kind of value, at every level, in both text
// forms, across many block boundaries (lines of every length end at each place of a block).
TEST_F(FileStreamTest, TypedEntriesInAReplacementAreTheBytesOfAPlainFile) {
  const float floats[] = {0.0f,  -0.0f,      0.5f,  -1.25f,   123456.789f, 1e-7f,
                          5e-7f, 16777216.f, 1e20f, -3.4e38f, 1.0f / 3.0f};
  const std::string texts[] = {"",
                               "x",
                               "ASCII of exactly sixteen!",
                               "Zalévat\nV zimě",
                               "cut\rhere",
                               "中文 😀",
                               "stray \x80 byte",
                               std::string(300, 'k'),
                               "ASCII longer than sixteen\nthen \xC3\xBE and \x80",
                               "a\x80 stray byte before a\rbreak"};
  Matrix matrix;
  for (int i = 0; i < 16; ++i) matrix.m[i / 4][i % 4] = static_cast<float>(i * 37 % 11) / 7.0f;
  auto writeAll = [&](PersistStream& stream, int round) {
    for (int i = 0; i < 400; ++i) {
      const std::string key = std::string("Key") + std::string(static_cast<size_t>(i % 23), 'k');
      const auto level = static_cast<uint32_t>(i % 3 == 0 ? 0 : i % 13);
      stream.WriteInt(key, -i * 104729 * round, level);
      stream.WriteUInt(key, 0xFFFFFFFFu - static_cast<uint32_t>(i), level);
      stream.WriteFloat(key, floats[i % std::size(floats)] * static_cast<float>(round), level);
      stream.WriteVec2("Pos", floats[i % 11], floats[(i + 3) % 11]);
      stream.WriteVec4("Color", floats[i % 11], 1.0f, floats[(i + 5) % 11], 0.25f);
      stream.WriteXform(matrix);
      stream.WriteString(key, texts[i % std::size(texts)], level);
      stream.WriteText("Note", texts[(i + 1) % std::size(texts)]);
      stream.WriteFloat("Kľíč", 2.5f);  // a key that is not ASCII
      stream.WriteEntry("Raw", texts[i % std::size(texts)]);
    }
  };
  for (TextMode mode : {TextMode::kUtf16, TextMode::kAnsi}) {
    SCOPED_TRACE(static_cast<int>(mode));
    {
      FileStream plain;
      ASSERT_TRUE(plain.Open("data\\plain.oyp", FileStream::kCreateReadWrite, mode));
      PersistStream stream(&plain, PersistStream::kWrite);
      for (int round = 1; round <= 40; ++round) writeAll(stream, round);
      EXPECT_FALSE(stream.Failed());
      plain.Close();
    }
    FileStream replacement;
    ASSERT_TRUE(replacement.OpenReplacement("data\\replaced.oyp", mode).ok());
    {
      PersistStream stream(&replacement, PersistStream::kWrite);
      for (int round = 1; round <= 40; ++round) writeAll(stream, round);
      EXPECT_FALSE(stream.Failed());
    }
    ASSERT_TRUE(replacement.Commit().ok());
    const std::string bytes = Bytes("replaced.oyp");
    EXPECT_GT(bytes.size(), 3u * 256 * 1024);
    EXPECT_TRUE(bytes == Bytes("plain.oyp"));
  }
}

// The numbers a design's lines hold, written straight into a replacement's block, have the
// texts every file of the program has always had: printf's "%d" and "%u" at both ends of their
// ranges, and the short float text (six decimals at most, trailing zeros and point dropped)
// for signed zeros, a value too small for a millionth, the tiniest float, large whole
// numbers, the largest float and the non-finite values as the C library spells them; lists in
// the same form joined by ",".
TEST_F(FileStreamTest, NumberEntriesInAReplacementHaveTheirTexts) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  Matrix matrix;
  matrix.m[0][1] = -0.0f;
  matrix.m[1][2] = 1e-7f;
  matrix.m[3][0] = -2999.9875f;
  matrix.m[3][2] = 16777217.0f;
  const struct {
    std::function<void(PersistStream&)> write;
    std::string line;
  } cases[] = {
      {[](PersistStream& s) { s.WriteInt("I", 0); }, "I=0"},
      {[](PersistStream& s) { s.WriteInt("I", -7); }, "I=-7"},
      {[](PersistStream& s) { s.WriteInt("I", -2147483647 - 1); }, "I=-2147483648"},
      {[](PersistStream& s) { s.WriteInt("I", 2147483647); }, "I=2147483647"},
      {[](PersistStream& s) { s.WriteUInt("U", 4294967295u); }, "U=4294967295"},
      {[](PersistStream& s) { s.WriteUInt("U", 123456789u); }, "U=123456789"},
      {[](PersistStream& s) { s.WriteFloat("F", -0.0f); }, "F=-0"},
      {[](PersistStream& s) { s.WriteFloat("F", 0.1f); }, "F=0.1"},
      {[](PersistStream& s) { s.WriteFloat("F", -4.9999997e-7f); }, "F=-0"},
      {[](PersistStream& s) { s.WriteFloat("F", 5.0000004e-7f); }, "F=0.000001"},
      {[](PersistStream& s) { s.WriteFloat("F", std::numeric_limits<float>::denorm_min()); },
       "F=0"},
      {[](PersistStream& s) { s.WriteFloat("F", 123456.789f); }, "F=123456.789062"},
      {[](PersistStream& s) { s.WriteFloat("F", 1e20f); }, "F=100000002004087734272"},
      {[](PersistStream& s) { s.WriteFloat("F", -std::numeric_limits<float>::max()); },
       "F=-340282346638528859811704183484516925440"},
      {[&](PersistStream& s) { s.WriteFloat("F", inf); }, "F=inf"},
      {[&](PersistStream& s) { s.WriteFloat("F", -nan); }, "F=-nan"},
      {[&](PersistStream& s) { s.WriteVec2("V", nan, -inf); }, "V=nan,-inf"},
      {[](PersistStream& s) { s.WriteVec4("V", 0.25f, -0.0f, 1e10f, 3.0f); },
       "V=0.25,-0,10000000000,3"},
      {[&](PersistStream& s) { s.WriteXform(matrix); },
       "Xform=1,-0,0,0,0,1,0,0,0,0,1,0,-2999.987549,0,16777216,1"},
      {[](PersistStream& s) { s.WriteFloat("F", 2.5f, 3); }, "#3#F=2.5"},
  };
  const std::string path = Put("numbers.oyp", "");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    FileStream replacement;
    ASSERT_TRUE(replacement.OpenReplacement(path, TextMode::kUtf16).ok());
    {
      PersistStream stream(&replacement, PersistStream::kWrite);
      c.write(stream);
      EXPECT_FALSE(stream.Failed());
    }
    ASSERT_TRUE(replacement.Commit().ok());
    EXPECT_EQ(Bytes("numbers.oyp"), Wide(c.line + "\r\n"));
  }
}

// A stream whose text form changes while a replacement is written takes each line in the form
// of its time.
TEST_F(FileStreamTest, AReplacementChangingItsTextFormWritesEachLineInItsForm) {
  auto writeAll = [](FileStream& file) {
    PersistStream stream(&file, PersistStream::kWrite);
    stream.WriteFloat("Wide", 1.5f);
    file.SetTextMode(TextMode::kAnsi);
    stream.WriteFloat("Narrow", 2.5f);
    stream.WriteString("Text", "žluť");
    file.SetTextMode(TextMode::kUtf16);
    stream.WriteInt("Wide", -7);
  };
  {
    FileStream plain;
    ASSERT_TRUE(plain.Open("data\\plain.oyp", FileStream::kCreateReadWrite, TextMode::kUtf16));
    writeAll(plain);
    plain.Close();
  }
  FileStream replacement;
  ASSERT_TRUE(replacement.OpenReplacement("data\\replaced.oyp", TextMode::kUtf16).ok());
  writeAll(replacement);
  ASSERT_TRUE(replacement.Commit().ok());
  EXPECT_TRUE(Bytes("replaced.oyp") == Bytes("plain.oyp"));
  EXPECT_EQ(Bytes("replaced.oyp").substr(0, 16), std::string("W\0i\0d\0e\0=\0001\0.\0005\0", 16));
}

// A replacement given up holds lines that never reach any file: the target stays whole.
TEST_F(FileStreamTest, AReplacementClosedWithoutCommitLeavesTheTarget) {
  Put("kept.oyp", "the old file");
  {
    FileStream replacement;
    ASSERT_TRUE(replacement.OpenReplacement("data\\kept.oyp", TextMode::kUtf16).ok());
    for (int i = 0; i < 100000; ++i) replacement.WriteEntryLine("", "Key", "value");
    replacement.Close();
    EXPECT_FALSE(replacement.HadWriteError());
  }
  EXPECT_EQ(Bytes("kept.oyp"), "the old file");
  size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(programNative() / "data")) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 1u) << "the replacement was not removed";
}

}  // namespace
}  // namespace caldrix
