#include "decks/railingstyle.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "mesh/postbuilder.h"
#include "persist/memstream.h"
#include "persist/persiststream.h"
#include "platform/text.h"

namespace caldrix {
namespace {

class NoRailProfiles : public RailProfiles {
 public:
  bool GetHeight(int /*index*/, float& /*height*/) const override { return false; }
  void BuildRail(int /*index*/, const std::vector<Point3>& /*path*/,
                 const std::vector<Point3>& /*sideNormals*/, MaterialRef /*material*/,
                 MeshList& /*out*/) const override {}
};

// The look's rails, heights and balusters go into a post run as every railed kind reads them:
// a rail that is off has no index, plain balusters stand 1.5 wide and 4 apart.
TEST(RailingLookRun, TakesRailsHeightsAndBalustersFromTheLook) {
  const NoRailProfiles tops;
  const NoRailProfiles bottoms;
  RailingLook look;
  look.TopRailIndex = 2;
  look.BottomRailIndex = 3;
  look.TopRailHeight = 42.0f;
  look.BalusterWidth = 2.0f;
  look.BalusterSpacing = 5.0f;
  const struct {
    bool rails;
    bool plainBalusters;
    int top, bottom;
    float spacing, width;
  } cases[] = {{true, true, 2, 3, 4.0f, 1.5f}, {false, false, -1, -1, 5.0f, 2.0f}};
  for (const auto& c : cases) {
    look.AddTopRail = look.AddBottomRail = c.rails;
    look.DefaultBalusters = c.plainBalusters;
    const PostRunParams p = PostRunOfLook(look, tops, bottoms, 3.5f, 1.25f);
    EXPECT_EQ(p.topRails, &tops);
    EXPECT_EQ(p.bottomRails, &bottoms);
    EXPECT_EQ(p.topRailIndex, c.top) << c.rails;
    EXPECT_EQ(p.bottomRailIndex, c.bottom) << c.rails;
    EXPECT_FLOAT_EQ(p.topRailHeight, 42.0f);
    EXPECT_FLOAT_EQ(p.postSize, 3.5f);
    EXPECT_FLOAT_EQ(p.balusterSpacing, c.spacing) << c.plainBalusters;
    EXPECT_FLOAT_EQ(p.balusterSize[0], c.width) << c.plainBalusters;
    EXPECT_FLOAT_EQ(p.balusterSize[1], 1.25f);
    // Without a model the depth is the width.
    EXPECT_FLOAT_EQ(BalusterDepthOf(look, nullptr), c.width) << c.plainBalusters;
  }
}

// Style strings stop at the first line break and never grow past what a record line holds.
TEST(DeckRecords, StyleStringsStopAtALineBreakAndTheLineLimit) {
  EXPECT_EQ(CleanStyleString("Cedar"), "Cedar");
  EXPECT_EQ(CleanStyleString("Cedar\r\nsecond"), "Cedar");
  EXPECT_EQ(CleanStyleString("Cedar\nsecond"), "Cedar");
  EXPECT_EQ(CleanStyleString(""), "");
  EXPECT_EQ(CleanStyleString(std::string(40000, 'a')).size(), 32668u);
}

// Flags are whole numbers above 0, numbers keep the default when damaged, and absent keys give
// the default.
TEST(DeckRecords, ReadersTakeFlagsNumbersAndTextsOrTheirDefaults) {
  const std::u16string units =
      platform::Utf8ToUtf16("On=2\r\nOff=0\r\nSize=4.5\r\nBad=nan\r\nName=Oak\r\n");
  std::vector<uint8_t> bytes;
  for (char16_t unit : units) {
    bytes.push_back(static_cast<uint8_t>(unit));
    bytes.push_back(static_cast<uint8_t>(unit >> 8));
  }
  MemStream source;
  source.Attach(static_cast<const void*>(bytes.data()), bytes.size(), TextMode::kUtf16);
  PersistStream reader(&source, PersistStream::kRead);
  EXPECT_TRUE(ReadDeckFlag(reader, "On", false));
  EXPECT_FALSE(ReadDeckFlag(reader, "Off", true));
  EXPECT_TRUE(ReadDeckFlag(reader, "Missing", true));
  EXPECT_FLOAT_EQ(ReadDeckFloat(reader, "Size", 1.0f), 4.5f);
  EXPECT_FLOAT_EQ(ReadDeckFloat(reader, "Bad", 1.0f), 1.0f);
  EXPECT_EQ(ReadDeckText(reader, "Name", "Pine"), "Oak");
  EXPECT_EQ(ReadDeckText(reader, "Missing", "Pine"), "Pine");
}

}  // namespace
}  // namespace caldrix
