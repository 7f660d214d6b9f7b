/*
 * Checks the fence style values as saved text and as style files, and how damaged input is turned
 * into values a fence can be built from. Styles are written and read against a list of cap names,
 * because the cap is stored by name while the program holds an index. The same list must therefore
 * be used on both sides of a round trip. Reading goes through the keys in a fixed order and limits
 * the numbers it finds.
 */
#include "walls/fencestyle.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "decks/decksfixture.h"

namespace caldrix::test {
namespace {

// The post-cap names as the program lists them: the flush and plain entries, then the
// library's models.
const std::vector<std::string> kCaps{"", "none", "Pyramid1", "Ball", "Finial"};

class FenceStyleTest : public DecksTest {
 protected:
  // A style whose numbers lie inside the limits, such as 60.5 under the 240 allowed for posts and
  // 3 rails under 20, so that nothing is cut on the way through a file. Cap index 2 is saved as
  // Ball.
  static FenceStyleProps Odd() {
    FenceStyleProps props;
    props.postHeight = 60.5f;
    props.boardWidth = 5.5f;
    props.boardHeight = 54;
    props.boardSpacing = 0.75f;
    props.boardOffset = 2;
    props.postSpacing = 72;
    props.railOffset = 10;
    props.railStyle = 1;
    props.boardStyle = 3;
    props.capIndex = 2;
    props.numRails = 3;
    props.texture = "data\\deck_fence\\painted wood11.jpg";
    props.shadowBox = true;
    return props;
  }
  static std::string Text(const FenceStyleProps& props) {
    return Written([&props](PersistStream& stream) { props.Write(stream, kCaps); });
  }
  // Starts from a default style and reads it from the given lines, which lets a test leave keys
  // out or put them in the wrong order.
  static FenceStyleProps FromLines(const std::vector<std::string>& lines) {
    FenceStyleProps props;
    ReadLines(lines, [&props](PersistStream& stream) { props.Read(stream, kCaps); });
    return props;
  }
  static std::string Bytes(const std::filesystem::path& path) {
    // Binary mode keeps line ends and the two-byte text as they are on disk. The empty braces
    // below make the end-of-stream iterator.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

TEST_F(FenceStyleTest, ValuesAndFilesRoundTripByteForByte) {
  const FenceStyleProps source = Odd();
  const std::string written = Text(source);
  FenceStyleProps copy;
  ReadFrom(written, [&copy](PersistStream& stream) { copy.Read(stream, kCaps); });
  EXPECT_EQ(copy, source);
  // Writing the copy again also catches a value that compares equal but is spelled differently.
  EXPECT_EQ(Text(copy), written);

  // The process id keeps test runs going on at the same time out of each other's folder.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("fencestyle" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string first = (folder / "First.sty").string();
  const std::string second = (folder / "Second.sty").string();
  ASSERT_TRUE(SaveFenceStyle(first, source, kCaps, "Fence"));
  FenceStyleProps loaded;
  std::string kind;
  ASSERT_TRUE(LoadFenceStyle(first, loaded, kCaps, &kind));
  EXPECT_EQ(kind, "Fence");
  EXPECT_EQ(loaded, source);
  ASSERT_TRUE(SaveFenceStyle(second, loaded, kCaps, "Fence"));
  const std::string bytes = Bytes(first);
  ASSERT_GE(bytes.size(), 4u);
  // FF FE is the byte order mark of little-endian UTF-16 text.
  EXPECT_EQ(bytes.substr(0, 2), std::string("\xFF\xFE", 2));
  EXPECT_EQ(Bytes(second), bytes);

  // A file that is gone changes nothing.
  FenceStyleProps kept = Odd();
  EXPECT_FALSE(LoadFenceStyle((folder / "Gone.sty").string(), kept, kCaps));
  EXPECT_EQ(kept, Odd());
  std::filesystem::remove_all(folder);
}

TEST_F(FenceStyleTest, CapIndexSavesTheNameOfTheNextEntry) {
  struct Case {
    int32_t index;
    const char* saved;
    int32_t readBack;
  } cases[] = {
      {0, "none", 0},  // no cap saves entry 1 and reads back as no cap
      {1, "Pyramid1", 1},
      {3, "Finial", 3},
      {4, "", 0},  // past the list: an empty name, no cap
  };
  for (const Case& c : cases) {
    // The name is taken one entry further on: index 1 gives entry 2, Pyramid1, and index 3 gives
    // entry 4, Finial. Reading takes the one off again, and a name that leads to no cap gives 0.
    EXPECT_EQ(FenceCapName(kCaps, c.index), c.saved) << c.index;
    EXPECT_EQ(FenceCapIndex(kCaps, c.saved), c.readBack) << c.index;
  }
  EXPECT_EQ(FenceCapIndex(kCaps, "pyramid1"), 1) << "names match without regard to case";
  EXPECT_EQ(FenceCapIndex(kCaps, "Gargoyle"), 0) << "a cap not in the library: none";
  // A style without a cap key has the pyramid.
  EXPECT_EQ(FromLines({"PostHeight=60"}).capIndex, 1);
}

TEST_F(FenceStyleTest, BadFilesGiveBuildableValues) {
  // The numbers after the lines are the values expected once the limits are applied. Missing, zero
  // or unreadable spacings must not stay near 0, since a spacing divides the fence into posts and
  // boards.
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    float postHeight, boardWidth, boardSpacing, postSpacing;
    int32_t numRails;
  } cases[] = {
      {"no keys", {}, 6, 1, 0.2f, 12, 0},
      {"spacing 0",
       {"PostHeight=72", "BoardWidth=6", "BoardHeight=72", "BoardSpacing=1", "BoardOffset=0",
        "PostSpacing=0"},
       72,
       6,
       1,
       12,
       0},
      {"spacing 1e-6",
       {"PostHeight=72", "BoardWidth=6", "BoardHeight=72", "BoardSpacing=1e-6", "BoardOffset=0",
        "PostSpacing=1e-6"},
       72,
       6,
       0.2f,
       12,
       0},
      {"not numbers",
       {"PostHeight=nan", "BoardWidth=inf", "BoardHeight=72", "BoardSpacing=x"},
       6,
       1,
       0.2f,
       12,
       0},
      {"huge",
       {"PostHeight=1e30", "BoardWidth=1e9", "BoardHeight=72", "BoardSpacing=1", "BoardOffset=0",
        "PostSpacing=1e9", "RailOffset=8", "RailStyle=0", "BoardStyle=0", "CapStyle=Ball",
        "NumRails=100000"},
       240,
       48,
       1,
       240,
       20},
      // Out of order: the keys after the first one out of place count as missing.
      {"reordered", {"BoardWidth=6", "PostHeight=72", "BoardHeight=72"}, 6, 6, 0.2f, 12, 0},
  };
  for (const Case& c : cases) {
    // In the reordered case PostHeight is looked for first and not found, so it becomes 6.
    // BoardWidth is then read as 6, but the next line is not BoardHeight, so the spacings fall to
    // 0.2 and 12 although the file goes on.
    const FenceStyleProps props = FromLines(c.lines);
    EXPECT_FLOAT_EQ(props.postHeight, c.postHeight) << c.name;
    EXPECT_FLOAT_EQ(props.boardWidth, c.boardWidth) << c.name;
    EXPECT_FLOAT_EQ(props.boardSpacing, c.boardSpacing) << c.name;
    EXPECT_FLOAT_EQ(props.postSpacing, c.postSpacing) << c.name;
    EXPECT_EQ(props.numRails, c.numRails) << c.name;
    // None of the cases has a texture key, so the default has to be there in all of them.
    EXPECT_EQ(props.texture, FenceStyleProps::kDefaultTexture) << c.name;
  }
  // A board style outside the list keeps its value and builds square boards.
  const FenceStyleProps nine =
      FromLines({"PostHeight=72", "BoardWidth=6", "BoardHeight=72", "BoardSpacing=1",
                 "BoardOffset=0", "PostSpacing=96", "RailOffset=8", "RailStyle=0", "BoardStyle=9"});
  EXPECT_EQ(nine.boardStyle, 9);
  EXPECT_STREQ(FenceBoardModel(nine.boardStyle), FenceBoardModel(0));
  // Shows that styles can differ in model, so the match above means a fall back to style 0 and not
  // one model for all.
  EXPECT_STRNE(FenceBoardModel(2), FenceBoardModel(0));
}

}  // namespace
}  // namespace caldrix::test
