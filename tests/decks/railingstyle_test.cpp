#include "decks/railingstyle.h"

#include <gtest/gtest.h>

#include <vector>

#include "mesh/postbuilder.h"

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

}  // namespace
}  // namespace caldrix
