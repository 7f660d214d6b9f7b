/*
 * Checks the "Key=Value" text format that PersistStream writes to and reads from a memory stream.
 * Reading follows the order of writing: a read looks at the line due next, takes it if key and
 * level match, and otherwise leaves the position alone so that the next reader can try. Most tests
 * therefore write, rewind the shared stream and read with a second PersistStream. The later parts
 * build on this with binary blobs spread over several lines, a map from saved to current object
 * handles, and the rewriting of file paths when a scene is packed with its custom files.
 */
#include "persist/persiststream.h"

#include <gtest/gtest.h>

#include <map>

#include <random>
#include <string>
#include <vector>

#include "foundation/log.h"
#include "foundation/math/matrix.h"
#include "persist/dynmemstream.h"
#include "persist/memstream.h"
#include "persistfolders.h"
#include "streamtestutil.h"

namespace caldrix {
namespace {

using test::ReadAllLines;

// A stream holding the given lines (UTF-16, CR LF), positioned at its start.
class Lines {
 public:
  // The rewind matters because writing leaves the position at the end, where a reader would find
  // nothing.
  explicit Lines(std::initializer_list<std::string_view> lines) {
    for (std::string_view line : lines) stream_.WriteLine(line);
    stream_.Seek(0);
  }
  DynMemStream& stream() { return stream_; }

 private:
  DynMemStream stream_;
};

// Returns the whole stream as lines, using the format's own line capacity so that a long entry is
// not split. The position is left at the end, so a test that goes on reading must seek back first.
std::vector<std::string> Written(DynMemStream& stream) {
  stream.Seek(0);
  return ReadAllLines(stream, PersistStream::kLineCapacity);
}

TEST(PersistStream, EntryFormsAndLevels) {
  DynMemStream stream;
  PersistStream out(&stream, PersistStream::kWrite);
  out.WriteEntry("Width", "12");
  out.WriteEntry("Width", "12", 101);
  out.WriteEntry("[SceneObjects]", "3");
  out.WriteEntry("Empty", "");
  out.WriteEntry("Odd", "a=b#c ");
  out.WriteEntry("Název", "Zahrada 😀");
  EXPECT_EQ(Written(stream),
            (std::vector<std::string>{"Width=12", "#101#Width=12", "[SceneObjects]=3",
                                      "Empty=", "Odd=a=b#c ", "Název=Zahrada 😀"}));
  // Read back in the order written, each at the level it was written with.
  stream.Seek(0);
  PersistStream in(&stream, PersistStream::kRead);
  struct {
    const char* key;
    uint32_t level;
    const char* value;
  } expected[] = {{"Width", 0, "12"}, {"Width", 101, "12"}, {"[SceneObjects]", 0, "3"},
                  {"Empty", 0, ""},   {"Odd", 0, "a=b#c "}, {"NÁZEV", 0, "Zahrada 😀"}};
  // What is read is written into a second stream, so the byte comparison at the end proves that
  // reading loses nothing.
  DynMemStream again;
  PersistStream rewrite(&again, PersistStream::kWrite);
  // The last key is asked for as "NÁZEV" to show that case is ignored beyond ASCII too; the
  // rewrite needs the original spelling to give equal bytes.
  const char* spelled[] = {"Width", "Width", "[SceneObjects]", "Empty", "Odd", "Název"};
  int n = 0;
  for (const auto& e : expected) {
    ASSERT_TRUE(in.ReadValue(e.key, e.level)) << e.key;
    EXPECT_EQ(in.value(), e.value);
    rewrite.WriteEntry(spelled[n++], in.value(), e.level);
  }
  EXPECT_FALSE(in.ReadValue("Width"));
  EXPECT_FALSE(out.Failed());
  EXPECT_EQ(again.bytes(), stream.bytes());
}

TEST(PersistStream, ReadValueStepsOverHigherLevelsOnly) {
  // A line whose level is above the one asked for is passed over: "#102#X" does not hide B at
  // level 0. A line at the same or a lower level stops the search, so asking for Version at 101
  // fails on "LineColor=5" and leaves that line unread. In the last row "#5#Later" is passed, but
  // the empty line ends the search before Key.
  struct Case {
    std::initializer_list<std::string_view> lines;
    const char* key;
    uint32_t level;
    bool found;
    const char* value;
    const char* nextKey;  // what the following read finds
  } cases[] = {
      {{"#101#Version=102", "LineColor=5"}, "Version", 101, true, "102", "LineColor"},
      {{"LineColor=5"}, "Version", 101, false, "", "LineColor"},
      {{"#102#X=1", "B=2"}, "B", 0, true, "2", nullptr},
      {{"A=1", "B=2"}, "B", 0, false, "", "A"},
      {{"Version=3"}, "version", 0, true, "3", nullptr},
      {{"Widths=3", "Width=4"}, "Width", 0, false, "", "Widths"},
      {{"#5#Later=1", "", "Key=2"}, "Key", 0, false, "", nullptr},
  };
  for (const Case& c : cases) {
    Lines lines(c.lines);
    PersistStream in(&lines.stream(), PersistStream::kRead);
    EXPECT_EQ(in.ReadValue(c.key, c.level), c.found) << c.key;
    if (c.found) {
      EXPECT_EQ(in.value(), c.value);
    }
    if (c.nextKey) {
      // After a miss this finds the very line that was in the way; after a hit it finds the one
      // behind it.
      EXPECT_TRUE(in.ReadValue(c.nextKey, 0)) << c.nextKey;
    }
  }
}

// With repairs on, one damaged line does not make every read after it miss: a key one
// character off is taken for the key due, and lines no read asks for are passed over when
// the key asked for follows them. Either is noted as damage; a key that is only missing, or a
// block's head, is never passed.
TEST(PersistStream, RepairsReadPastDamagedLinesAndSaySo) {
  // A key counts as damaged only if it has the same length and one differing character: "[Lbyers]"
  // is taken for "[Layers]", but "Name1" is not taken for "Name10". Two unknown lines before B are
  // passed, three are not. A bracketed line stops the search, and brackets must agree, so "Layers"
  // does not match "[Layers]".
  struct Case {
    std::initializer_list<std::string_view> lines;
    const char* key;
    bool found;
    const char* value;
    const char* nextKey;  // what the following read finds (nullptr: nothing to read)
    bool damaged;
  } cases[] = {
      {{"[Lbyers]=2", "CurLayer=0"}, "[Layers]", true, "2", "CurLayer", true},
      {{"Nbme0=Vrstva 1", "Hidden0=0"}, "Name0", true, "Vrstva 1", "Hidden0", true},
      {{"PrintScalePaqer=1", "Portrait=1"}, "PrintScalePaper", true, "1", "Portrait", true},
      {{"Ná=ev=1", "B=2"}, "B", true, "2", nullptr, true},
      {{"Garbage", "Noise=1", "B=2"}, "B", true, "2", nullptr, true},
      {{"X=1", "Y=1", "Z=1", "B=2"}, "B", false, "", "X", false},
      {{"A=1", "B=2"}, "C", false, "", "A", false},
      {{"Name1=x"}, "Name10", false, "", "Name1", false},
      {{"[Layers]=2", "B=2"}, "B", false, "", "[Layers]", false},
      {{"[Layers]=2"}, "Layers", false, "", "[Layers]", false},
      {{"Layer=1"}, "[Layer]", false, "", "Layer", false},
      {{"#101#Extra=1", "Junk=1", "B=2"}, "B", true, "2", nullptr, true},
  };
  for (const Case& c : cases) {
    // With repairs off, each row must miss and report no damage, which shows that the leniency has
    // to be asked for.
    for (bool repair : {false, true}) {
      SCOPED_TRACE(testing::Message()
                   << *c.lines.begin() << " asked " << c.key << " repair " << repair);
      Lines lines(c.lines);
      PersistStream in(&lines.stream(), PersistStream::kRead);
      in.SetRepairKeys(repair);
      const bool found = in.ReadValue(c.key);
      EXPECT_EQ(found, repair && c.found);
      if (found) {
        EXPECT_EQ(in.value(), c.value);
      }
      if (repair && c.nextKey) {
        EXPECT_TRUE(in.ReadValue(c.nextKey)) << c.nextKey;
      }
      // A failed search leaves the stream undamaged even with repairs on; the flag is set only
      // when a line was actually repaired or passed.
      EXPECT_EQ(in.damaged(), repair && c.damaged);
    }
  }
}

TEST(PersistStream, SeekKeyAndFileVersion) {
  // The version is searched for past "A=1", and the line at level 3 is not taken for it. The
  // position ends behind the line found, so B can be read next.
  Lines lines({"A=1", "#3#FileVersion=9", "FileVersion=416", "B=2"});
  PersistStream in(&lines.stream(), PersistStream::kRead);
  EXPECT_EQ(in.ReadFileVersion(), 416u);
  EXPECT_EQ(in.fileVersion(), 416u);
  int32_t b = 0;
  EXPECT_TRUE(in.ReadInt("B", b));
  EXPECT_EQ(b, 2);

  Lines none({"A=1"});
  PersistStream empty(&none.stream(), PersistStream::kRead);
  EXPECT_EQ(empty.ReadFileVersion(), 0u);

  Lines later({"A=1", "X=2", "Wanted=3"});
  PersistStream seek(&later.stream(), PersistStream::kRead);
  // In this mode an ordinary read also passes lines with other keys, here A and X, at the same
  // level.
  seek.SetSeekNextKey(true);
  EXPECT_TRUE(seek.ReadValue("Wanted"));
  EXPECT_EQ(seek.value(), "3");
}

TEST(PersistStream, NumbersReadAsTheCLibraryReadsThem) {
  // Parsing stops at the first character that fits no number, so "-12abc" gives -12 and "oops"
  // gives 0. A value too large for int32_t ends at its limit, and -1 read as unsigned wraps to
  // 4294967295. The reads still return true, because the key was there.
  Lines lines({"I=  -12abc", "Big=99999999999", "U=-1", "F=1.5e2", "G=oops", "V=1,2.5", "W=1,2,3",
               "X=0.25"});
  PersistStream in(&lines.stream(), PersistStream::kRead);
  int32_t i = 7;
  EXPECT_TRUE(in.ReadInt("I", i));
  EXPECT_EQ(i, -12);
  EXPECT_TRUE(in.ReadInt("Big", i));
  EXPECT_EQ(i, 2147483647);
  uint32_t u = 0;
  EXPECT_TRUE(in.ReadUInt("U", u));
  EXPECT_EQ(u, 4294967295u);
  float f = 0;
  EXPECT_TRUE(in.ReadFloat("F", f));
  EXPECT_EQ(f, 150.0f);
  EXPECT_TRUE(in.ReadFloat("G", f));
  EXPECT_EQ(f, 0.0f);
  float x = 9, y = 9, z = 9, w = 9;
  EXPECT_TRUE(in.ReadVec2("V", x, y));
  EXPECT_EQ(x, 1.0f);
  EXPECT_EQ(y, 2.5f);
  // The values found are stored even though the read reports failure, and the line is used up.
  EXPECT_FALSE(in.ReadVec4("W", x, y, z, w));  // three values: the fourth keeps its default
  EXPECT_EQ(z, 3.0f);
  EXPECT_EQ(w, 9.0f);
  EXPECT_FALSE(in.ReadInt("Missing", i));
  // A missing key leaves the variable untouched, so i still holds the result of "Big".
  EXPECT_EQ(i, 2147483647);
}

// Whole numbers are written as "%d" and "%u" write them: around the one-digit short cut,
// the signs and both ends of each range.
TEST(PersistStream, WholeNumbersAreWrittenAsPrintfWritesThem) {
  // The smallest value is written as a subtraction because 2147483648 does not fit an int and
  // would give the literal a wider type.
  const int32_t ints[] = {0, 1, 9, 10, 11, 99, -1, -9, -10, 12345, -2147483647 - 1, 2147483647};
  const uint32_t uints[] = {0u, 5u, 9u, 10u, 100u, 4294967295u, 2147483648u};
  DynMemStream stream;
  PersistStream out(&stream, PersistStream::kWrite);
  std::vector<std::string> expected;
  for (int32_t value : ints) {
    out.WriteInt("I", value);
    expected.push_back("I=" + std::to_string(value));
  }
  for (uint32_t value : uints) {
    out.WriteUInt("U", value, 2);
    expected.push_back("#2#U=" + std::to_string(value));
  }
  EXPECT_EQ(Written(stream), expected);
}

TEST(PersistStream, TypedValuesRoundTrip) {
  // The reads further down must follow the order of these writes, since a key asked for out of
  // turn is not found.
  DynMemStream stream;
  PersistStream out(&stream, PersistStream::kWrite);
  out.WriteInt("I", -5);
  out.WriteUInt("U", 4000000000u);
  out.WriteFloat("F", 0.1f);
  out.WriteVec2("V2", 1.5f, -2.0f);
  out.WriteVec4("V4", 0.0f, 0.25f, 1.0f, 100.0f);
  // WriteString keeps only the text before the first line break, since an entry is a single line;
  // WriteText is the form that keeps breaks.
  out.WriteString("S", "first\r\nsecond");
  out.WriteText("T", "a\nb\r\nc");
  out.WriteObjectRef({42, 7});
  // A new Matrix is the identity. The two changed cells show that the values are written row by
  // row: [0][1] comes second and [3][0] thirteenth.
  Matrix m;
  m.m[3][0] = 12.5f;
  m.m[0][1] = -0.5f;
  out.WriteXform(m);
  // WriteText stores LF as the character 8 and leaves CR as it is. The literal is split after each
  // \x08 because "b" and "c" are hex digits and would be read as part of the escape.
  EXPECT_EQ(Written(stream),
            (std::vector<std::string>{
                "I=-5", "U=4000000000", "F=0.1", "V2=1.5,-2", "V4=0,0.25,1,100", "S=first",
                "T=a\x08"
                "b\r\x08"
                "c",
                "Index=42", "Magic=7", "Xform=1,-0.5,0,0,0,1,0,0,0,0,1,0,12.5,0,0,1"}));
  stream.Seek(0);
  PersistStream in(&stream, PersistStream::kRead);
  int32_t i = 0;
  uint32_t u = 0;
  float f = 0, a = 0, b = 0, c = 0, d = 0;
  std::string s, t;
  EXPECT_TRUE(in.ReadInt("I", i));
  EXPECT_TRUE(in.ReadUInt("U", u));
  EXPECT_TRUE(in.ReadFloat("F", f));
  EXPECT_TRUE(in.ReadVec2("V2", a, b));
  EXPECT_TRUE(in.ReadVec4("V4", a, b, c, d));
  EXPECT_TRUE(in.ReadString("S", s));
  EXPECT_TRUE(in.ReadText("T", t));
  ObjectRef ref = in.ReadObjectRef();
  Matrix back;
  EXPECT_TRUE(in.ReadXform(back));
  EXPECT_EQ(i, -5);
  EXPECT_EQ(u, 4000000000u);
  EXPECT_EQ(f, 0.1f);
  EXPECT_EQ(d, 100.0f);
  EXPECT_EQ(s, "first");
  EXPECT_EQ(t, "a\nb\r\nc");
  EXPECT_EQ(ref, (ObjectRef{42, 7}));
  EXPECT_TRUE(Matrix::Equals(back, m, 1e-6f));
}

TEST(PersistStream, MissingValuesGiveDefaults) {
  Lines lines({"Other=1"});
  PersistStream in(&lines.stream(), PersistStream::kRead);
  std::string text = "old";
  // Unlike the number reads, a missing string replaces the old content, with the given default or
  // with empty text.
  EXPECT_FALSE(in.ReadString("S", text, "default"));
  EXPECT_EQ(text, "default");
  EXPECT_FALSE(in.ReadText("T", text));
  EXPECT_EQ(text, "");
  Matrix m;
  // The matrix is made different from the identity first, so the check shows that the failed read
  // reset it.
  m.m[0][0] = 5;
  EXPECT_FALSE(in.ReadXform(m));
  EXPECT_TRUE(Matrix::Equals(m, Matrix(), 1e-6f));
  EXPECT_EQ(in.ReadObjectRef(), (ObjectRef{0, 0}));

  // Three of sixteen values are not used in part: the result is the identity, and one message is
  // logged.
  Lines bad({"Xform=1,2,3"});
  PersistStream cut(&bad.stream(), PersistStream::kRead);
  LogCapture log;
  m.m[0][0] = 5;
  EXPECT_FALSE(cut.ReadXform(m));
  EXPECT_TRUE(Matrix::Equals(m, Matrix(), 1e-6f));
  EXPECT_EQ(log.Count(), 1u);
}

TEST(PersistStream, StringsAreCutToTheirLimit) {
  DynMemStream stream;
  PersistStream out(&stream, PersistStream::kWrite);
  out.WriteString("S", std::string(40000, 's'));
  // The emoji takes two UTF-16 units, and 32666 + 2 goes past the limit. Keeping one of them would
  // leave half a character.
  out.WriteText("T", std::string(32666, 't') + "😀");  // the pair does not fit: dropped whole
  std::vector<std::string> lines = Written(stream);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].size(), 2u + PersistStream::kMaxText);
  EXPECT_EQ(lines[1], "T=" + std::string(32666, 't'));
}

TEST(PersistStream, OverLongEntryFailsTheSaveInsteadOfEndingTheProgram) {
  DynMemStream stream;
  PersistStream out(&stream, PersistStream::kWrite);
  LogCapture log;
  // With "Fits=" in front this line is 32759 + 5 = 32764 characters long. The prefix "#101#" adds
  // five more, which makes 32769.
  out.WriteEntry("Fits", std::string(32768 - 4 - 4 - 1, 'v'));
  EXPECT_FALSE(out.Failed());
  // With a level prefix the same line would no longer read back in one piece.
  out.WriteEntry("Fits", std::string(32768 - 4 - 4 - 1, 'v'), 101);
  EXPECT_TRUE(out.Failed());
  EXPECT_EQ(out.failedKey(), "Fits");
  out.WriteEntry("Huge", std::string(100000, 'v'));
  EXPECT_TRUE(log.Contains("Persist string exceeds max length: name='Fits'"));
  EXPECT_TRUE(log.Contains("name='Huge'"));
  // The refused entries left nothing behind, not even a cut line.
  EXPECT_EQ(Written(stream).size(), 1u);
}

TEST(PersistStream, OverLongLineOnReadingIsDroppedWhole) {
  // The tail of the long line holds text that looks like a key; it must not be read as one.
  std::string longValue = std::string(40000, 'x') + "Key=forged";
  Lines lines({"A=1", "Junk=" + longValue, "Key=real"});
  PersistStream in(&lines.stream(), PersistStream::kRead);
  LogCapture log;
  EXPECT_TRUE(in.ReadValue("A"));
  // Readers that miss their keys come back to the long line again and again.
  const uint64_t at = lines.stream().Tell();
  // Even "Key" must miss, since the unread Junk line stands before the real one. Each miss has to
  // return to the start of the long line, not to somewhere inside it.
  for (const char* missing : {"B", "Key", "C"}) {
    EXPECT_FALSE(in.ReadValue(missing));
    EXPECT_EQ(lines.stream().Tell(), at);
  }
  EXPECT_TRUE(in.ReadValue("Junk"));
  // The limit applies to the whole line, and "Junk=" takes five characters of it.
  EXPECT_EQ(in.value().size(), PersistStream::kMaxValue - 5);
  EXPECT_TRUE(in.ReadValue("Key"));
  EXPECT_EQ(in.value(), "real");
  // The long line was met on four reads, but it is reported once.
  EXPECT_EQ(log.Count(), 1u);
}

TEST(PersistStream, LinesInEightBitText) {
  MemStream stream;
  // A fixed 8-bit block stands in for the usual UTF-16 stream; keys and values still go in and
  // come out as UTF-8.
  ASSERT_TRUE(stream.Create(256, TextMode::kAnsi));
  PersistStream out(&stream, PersistStream::kWrite);
  out.WriteEntry("Jméno", "Růže");
  out.WriteEntry("N", "1", 100);
  stream.Seek(0);
  PersistStream in(&stream, PersistStream::kRead);
  EXPECT_TRUE(in.ReadValue("jméno"));
  EXPECT_EQ(in.value(), "Růže");
  EXPECT_TRUE(in.ReadValue("N", 100));
}

TEST(PersistStream, ServesAsTheKeyValueInterfaceOfLowerLayers) {
  DynMemStream stream;
  PersistStream out(&stream, PersistStream::kWrite);
  // Calls go through the base interfaces to show that they reach the same entries and keep the
  // same order and case rules.
  KeyValueWriter& writer = out;
  writer.Write("Var", "0.5");
  writer.Write("P0", "1,2");
  stream.Seek(0);
  PersistStream in(&stream, PersistStream::kRead);
  KeyValueReader& reader = in;
  std::string value;
  // P0 is not due yet, so this misses and leaves Var to be read next.
  EXPECT_FALSE(reader.Read("P0", value));
  EXPECT_TRUE(reader.Read("var", value));
  EXPECT_EQ(value, "0.5");
  EXPECT_TRUE(reader.Read("P0", value));
  EXPECT_EQ(value, "1,2");
}

// Counts read from a file are claimed against its size, all together: a short text cannot
// make its readers allocate for items it could never have held. Values that took their
// defaults are logged once for the whole stream.
TEST(PersistStream, CountsAreClaimedAgainstTheSizeAndDefaultsLoggedOnce) {
  DynMemStream stream;
  // The temporary string lives until the end of the statement, so its pointer stays valid during
  // the write.
  stream.Write(std::string(400, 'x').data(), 400);
  stream.Seek(0);
  PersistStream in(&stream, PersistStream::kRead);
  KeyValueReader& reader = in;
  EXPECT_FALSE(reader.CanHold(-1, 4));
  // 101 items of 4 bytes need 404 bytes. The refused claim takes nothing, so 60 and 40 items, 240
  // + 160 bytes, can still use up all 400.
  EXPECT_FALSE(reader.CanHold(101, 4));
  EXPECT_TRUE(reader.CanHold(60, 4));
  EXPECT_TRUE(reader.CanHold(40, 4));
  EXPECT_FALSE(reader.CanHold(1, 4));  // all 400 bytes are claimed
  EXPECT_TRUE(reader.CanHold(0, 4));
  LogCapture log;
  reader.NoteDefault("P3", "is missing");
  reader.NoteDefault("P4", "is missing");
  // The second note stays silent although it names another key.
  EXPECT_EQ(log.Count(), 1u);
  EXPECT_TRUE(log.Contains("\"P3\" is missing"));
}

// ---- Blobs ----------------------------------------------------------------------------

std::vector<uint8_t> RandomBytes(size_t count, uint32_t seed) {
  // The standard fixes the output of mt19937 for a seed, so a failure repeats with the same bytes.
  std::mt19937 random(seed);
  std::vector<uint8_t> bytes(count);
  for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
  return bytes;
}

TEST(PersistStreamBlob, RoundTripsRandomAndZeroBytesOfManySizes) {
  // A data line holds 256 bytes, so 255, 256 and 257 test its edge. Zeros compress well and random
  // bytes do not, which exercises both ways of storing.
  for (size_t size : {1u, 2u, 255u, 256u, 257u, 600u, 4096u, 100000u}) {
    for (bool zeros : {false, true}) {
      std::vector<uint8_t> bytes = zeros ? std::vector<uint8_t>(size, 0) : RandomBytes(size, 3);
      DynMemStream stream;
      PersistStream out(&stream, PersistStream::kWrite);
      out.WriteBlob(bytes.data(), static_cast<uint32_t>(size));
      // An entry behind the blob shows that reading it used exactly its own lines.
      out.WriteInt("After", 1);
      stream.Seek(0);
      PersistStream in(&stream, PersistStream::kRead);
      std::vector<uint8_t> back;
      EXPECT_EQ(in.ReadBlob(back), size) << size << (zeros ? " zeros" : " random");
      EXPECT_EQ(back, bytes);
      EXPECT_FALSE(in.damaged());
      int32_t after = 0;
      EXPECT_TRUE(in.ReadInt("After", after));
      // Writing what was read gives the same lines again.
      DynMemStream again;
      PersistStream rewrite(&again, PersistStream::kWrite);
      rewrite.WriteBlob(back.data(), static_cast<uint32_t>(back.size()));
      rewrite.WriteInt("After", 1);
      EXPECT_EQ(again.bytes(), stream.bytes());
    }
  }
}

TEST(PersistStreamBlob, LineLayout) {
  // 300 bytes fill one line of 256 and a second of 44, that is 512 and 88 hex digits behind the
  // six characters of "Data0=".
  std::vector<uint8_t> noise = RandomBytes(300, 11);
  DynMemStream stream;
  PersistStream out(&stream, PersistStream::kWrite);
  out.WriteBlob(noise.data(), 300);
  std::vector<std::string> lines = Written(stream);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "NumBytes=300");
  // Zero marks bytes stored as they are; a packed blob gives its unpacked size here instead.
  EXPECT_EQ(lines[1], "UCNumBytes=0");
  EXPECT_EQ(lines[2].size(), 6u + 512u);
  EXPECT_EQ(lines[3].size(), 6u + 88u);
  char first[3];
  std::snprintf(first, sizeof(first), "%02X", noise[0]);
  EXPECT_EQ(lines[2].substr(0, 8), std::string("Data0=") + first);

  std::vector<uint8_t> zeros(600, 0);
  DynMemStream packed;
  PersistStream zipped(&packed, PersistStream::kWrite);
  zipped.WriteBlob(zeros.data(), 600);
  lines = Written(packed);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1], "UCNumBytes=600");
  // Skips the nine characters of "NumBytes=" to get the packed size, from which the length of the
  // single data line follows.
  uint32_t stored = std::stoul(lines[0].substr(9));
  EXPECT_LT(stored, 600u);
  EXPECT_EQ(lines[2].size(), 6u + 2 * stored);

  DynMemStream none;
  PersistStream empty(&none, PersistStream::kWrite);
  // A null pointer goes with size 0; the two counts are still written, with no data line.
  empty.WriteBlob(nullptr, 0);
  EXPECT_EQ(Written(none), (std::vector<std::string>{"NumBytes=0", "UCNumBytes=0"}));
}

TEST(PersistStreamBlob, ExpectedSizeMustMatch) {
  std::vector<uint8_t> bytes = RandomBytes(20, 5);
  DynMemStream stream;
  PersistStream out(&stream, PersistStream::kWrite);
  out.WriteBlob(bytes.data(), 20);
  stream.Seek(0);
  PersistStream in(&stream, PersistStream::kRead);
  std::vector<uint8_t> back;
  // The result 0 reports 20 bytes where 16 were expected. The caller has to look at it, because
  // the buffer is filled all the same.
  EXPECT_EQ(in.ReadBlob(back, 16), 0u);
  EXPECT_EQ(back, bytes);  // still handed out
}

TEST(PersistStreamBlob, BadBlobsReadAsEmptyAndTheNextKeyStillReads) {
  const std::string pad(600, 'A');  // room in the stream for the declared sizes
  // MissingLine declares 300 bytes, which takes 600 digits, but has only the 512 of its first
  // line. The other rows break the digits, the declared sizes or the packed data.
  struct Case {
    const char* name;
    std::vector<std::string> lines;
  } cases[] = {
      {"MissingLine", {"NumBytes=300", "UCNumBytes=0", "Data0=" + std::string(512, '0')}},
      {"NotHex", {"NumBytes=2", "UCNumBytes=0", "Data0=0G"}},
      {"OddDigits", {"NumBytes=2", "UCNumBytes=0", "Data0=012"}},
      {"HugeDeclaredSize", {"NumBytes=4000000000", "UCNumBytes=0", "Data0=00"}},
      {"HugeUncompressedClaim", {"NumBytes=2", "UCNumBytes=4000000000", "Data0=789C"}},
      {"NotDeflate", {"NumBytes=2", "UCNumBytes=10", "Data0=0102"}},
  };
  for (const Case& c : cases) {
    DynMemStream stream;
    for (const std::string& line : c.lines) stream.WriteLine(line);
    stream.WriteLine("Next=5");
    stream.WriteLine("Pad=" + pad);
    stream.Seek(0);
    PersistStream in(&stream, PersistStream::kRead);
    LogCapture log;
    // Filled beforehand, so that an empty result proves the failed read cleared it.
    std::vector<uint8_t> back{1, 2, 3};
    EXPECT_EQ(in.ReadBlob(back), 0u) << c.name;
    EXPECT_TRUE(back.empty()) << c.name;
    EXPECT_GE(log.Count(), 1u) << c.name;
    EXPECT_TRUE(in.damaged()) << c.name;
    int32_t next = 0;
    // Whatever made the blob fail, its remaining lines must be passed, or Next would not be the
    // line due.
    EXPECT_TRUE(in.ReadInt("Next", next)) << c.name;
    EXPECT_EQ(next, 5) << c.name;
  }
}

TEST(PersistStreamBlob, WrongUncompressedSizeIsRefused) {
  std::vector<uint8_t> zeros(1000, 0);
  DynMemStream stream;
  PersistStream out(&stream, PersistStream::kWrite);
  out.WriteBlob(zeros.data(), 1000);
  std::vector<std::string> lines = Written(stream);
  // The data itself is intact and unpacks to 1000 bytes; a claim one off in either direction is
  // enough to refuse it.
  for (const char* claim : {"UCNumBytes=999", "UCNumBytes=1001"}) {
    Lines edited({lines[0], claim, lines[2]});
    PersistStream in(&edited.stream(), PersistStream::kRead);
    LogCapture log;
    std::vector<uint8_t> back;
    EXPECT_EQ(in.ReadBlob(back), 0u) << claim;
    EXPECT_TRUE(in.damaged()) << claim;
  }
}

// ---- Handles and custom data ----------------------------------------------------------

TEST(PersistStream, HandleMapAndUniqueIds) {
  DynMemStream stream;
  PersistStream a(&stream, PersistStream::kRead);
  PersistStream b(&stream, PersistStream::kRead);
  // The id belongs to the PersistStream and not to the memory stream, which both share here.
  EXPECT_NE(a.uniqueId(), b.uniqueId());
  EXPECT_EQ(a.packagePath(), "Custom Data\\scene\\custom" + a.uniqueId() + ".dat");
  a.MapHandle({3, 9}, {17, 40});
  EXPECT_EQ(a.FindMappedHandle({3, 9}), (ObjectRef{17, 40}));
  // Both parts of a handle must match: index 3 is known, but not with magic 8.
  EXPECT_TRUE(a.FindMappedHandle({3, 8}).IsNone());
}

// Many handles, some mapped again (the last mapping holds), across the table's growth.
TEST(PersistStream, HandleMapKeepsTheLastMappingOfEveryHandle) {
  DynMemStream stream;
  PersistStream map(&stream, PersistStream::kRead);
  std::map<ObjectRef, ObjectRef> expected;
  std::mt19937 random(5);
  for (int32_t i = 0; i < 20000; ++i) {
    // The index runs from -1 to 29998 and the magic from 0 to 3. 20000 draws from these 120000
    // handles leave many unmapped and repeat some.
    const ObjectRef saved{static_cast<int32_t>(random() % 30000) - 1,
                          static_cast<uint32_t>(random() % 4)};
    const ObjectRef current{i, static_cast<uint32_t>(random())};
    map.MapHandle(saved, current);
    expected[saved] = current;
  }
  // The search goes beyond what was mapped, with index 29999 and magic 4, so handles that must not
  // be found are tested too.
  for (int32_t index = -1; index < 30000; ++index) {
    for (uint32_t magic = 0; magic < 5; ++magic) {
      const auto found = expected.find({index, magic});
      EXPECT_EQ(map.FindMappedHandle({index, magic}),
                found == expected.end() ? ObjectRef{} : found->second);
    }
  }
}

// The fixture gives the paths real user-data and program folders, which MapCustomDataPath shortens
// to relative ones.
class PersistStreamCustomData : public test::PersistFolders {};

TEST_F(PersistStreamCustomData, PathsOfTheUsersLibraryGoIntoThePackage) {
  DynMemStream stream;
  PersistStream plain(&stream, PersistStream::kWrite);
  // The part from "*" on belongs to the stored value and not to the file: it is kept in the mapped
  // path and absent from the keys of customFiles.
  std::string user = userData() + "Custom Data\\Textures\\Brick.jpg*0.5";
  EXPECT_EQ(plain.MapCustomDataPath(user), "Custom Data\\Textures\\Brick.jpg*0.5");
  EXPECT_EQ(plain.MapCustomDataPath(program() + "data\\a.dds"), "data\\a.dds");
  EXPECT_TRUE(plain.customFiles().empty());

  // The third argument turns on collecting. Only then do paths move into the package and files get
  // listed.
  PersistStream collect(&stream, PersistStream::kWrite, true);
  std::string id = collect.uniqueId();
  EXPECT_EQ(collect.MapCustomDataPath(user),
            "Custom Data\\scene\\custom" + id + "_1\\Textures\\Brick.jpg*0.5");
  // A path that already lies in a package gets this stream's id and a count raised by one, from 4
  // to 5. A path from the plain library starts at 1.
  EXPECT_EQ(collect.MapCustomDataPath("Custom Data\\scene\\custom123_4\\Textures\\Wall.png"),
            "Custom Data\\scene\\custom" + id + "_5\\Textures\\Wall.png");
  const auto& files = collect.customFiles();
  // Found in lower case, so the table ignores case in its keys.
  auto brick = files.find("custom data\\textures\\brick.jpg");
  ASSERT_NE(brick, files.end());
  EXPECT_EQ(brick->second.packaged, "Custom Data\\scene\\custom" + id + "_1\\Textures\\Brick.jpg");
  // Mapping the picture also lists its preview and its .inf file, though neither was passed in.
  EXPECT_NE(files.find("Custom Data\\Preview\\Textures\\preview_Brick.dds"), files.end());
  EXPECT_NE(files.find("Custom Data\\Textures\\Brick.inf"), files.end());
  // Program files are never packed.
  EXPECT_EQ(collect.MapCustomDataPath("data\\b.dds"), "data\\b.dds");

  collect.WritePath("Tex", user);
  // With no key the path is dropped as well, so the line is a bare "=". An empty path under a real
  // key keeps the key.
  collect.WritePath("", user);
  collect.WritePath("None", "");
  EXPECT_EQ(Written(stream), (std::vector<std::string>{"Tex=Custom Data\\scene\\custom" + id +
                                                           "_1\\Textures\\Brick.jpg*0.5",
                                                       "=", "None="}));
}

TEST_F(PersistStreamCustomData, PackageCountsNoSaveCanMakeAreRefused) {
  DynMemStream stream;
  PersistStream collect(&stream, PersistStream::kWrite, true);
  const std::string id = collect.uniqueId();
  struct Case {
    std::string path;
    std::string stored;  // empty: kept as it is, not packed
  };
  // The count is raised by one on saving, so 2147483646 is the last that still fits an int32_t.
  // The longer digit strings test that reading the count does not wrap round to a small number.
  const Case cases[] = {
      {"Custom Data\\scene\\custom1_2147483646\\a.jpg",
       "Custom Data\\scene\\custom" + id + "_2147483647\\a.jpg"},
      {"Custom Data\\scene\\custom1_2147483647\\a.jpg", ""},
      {"Custom Data\\scene\\custom1_99999999999\\a.jpg", ""},
      {"Custom Data\\scene\\custom1_999999999999999999999999\\b.jpg", ""},
  };
  for (const Case& c : cases) {
    const std::string stored = collect.MapCustomDataPath(c.path);
    EXPECT_EQ(stored, c.stored.empty() ? c.path : c.stored) << c.path;
    // A refused path is still listed, with an empty packaged name to mark that it is not packed.
    auto found = collect.customFiles().find(c.path);
    ASSERT_NE(found, collect.customFiles().end()) << c.path;
    EXPECT_EQ(found->second.packaged.empty(), c.stored.empty()) << c.path;
  }
}

TEST_F(PersistStreamCustomData, MountingAPackagePath) {
  std::vector<std::string> mounted;
  // The hook refers to the local vector, so the hooks are cleared again before the test ends.
  SetCustomDataHooks({nullptr, [&](const std::string& path) { mounted.push_back(path); }});
  DynMemStream stream;
  PersistStream in(&stream, PersistStream::kRead);
  // A path outside a package neither calls the hook nor turns collecting on.
  in.MountCustomData("data\\a.dds");
  EXPECT_FALSE(in.collectCustomData());
  in.MountCustomData("custom data\\scene\\custom4711_2\\Textures\\x.jpg");
  EXPECT_TRUE(in.collectCustomData());
  SetCustomDataHooks({});
  ASSERT_EQ(mounted.size(), 1u);
  // The package file is named by the id alone: "_2" and everything behind it are dropped, and the
  // spelling of the given path is kept.
  EXPECT_EQ(mounted[0], userData() + "custom data\\scene\\custom4711.dat");
}

}  // namespace
}  // namespace caldrix
