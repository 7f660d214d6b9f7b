#include "trees/planttreemodel.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "trees/hdtreeseed.h"
#include "trees/hdtreestyle.h"

namespace caldrix {
namespace {

std::unique_ptr<HDTreeSeed> SeedOfAges(const std::vector<std::pair<float, uint32_t>>& styles) {
  auto seed = std::make_unique<HDTreeSeed>("");
  for (const auto& [age, seasons] : styles) {
    auto style = std::make_unique<HDTreeStyle>();
    style->age = age;
    style->seasons = seasons;
    seed->styles.push_back(std::move(style));
  }
  return seed;
}

// The seasons one grown tree serves are those the seed brackets the age for with the same two
// styles: all four for an evergreen's all-year styles; spring and summer of a broadleaf whose
// young style serves three seasons and whose mature one serves those two; not the autumn of
// the same young style blended towards its own mature autumn style.
TEST(PlantTreeModel, SeasonsSharingATreeAreThoseOfTheSameStyles) {
  const std::vector<std::pair<float, uint32_t>> evergreen = {{36, 15}, {240, 15}};
  const std::vector<std::pair<float, uint32_t>> broadleaf = {{36, kSpring | kSummer | kAutumn},
                                                             {36, kWinter},
                                                             {240, kSpring | kSummer},
                                                             {240, kAutumn},
                                                             {240, kWinter}};
  const std::vector<std::pair<float, uint32_t>> winterOnly = {{36, kWinter}};
  const struct {
    const char* what;
    const std::vector<std::pair<float, uint32_t>>& styles;
    float age;
    uint32_t asked;
    uint32_t shared;
  } cases[] = {
      {"evergreen, mature", evergreen, 360, kSummer, 15},
      {"evergreen, between its styles", evergreen, 100, kWinter, 15},
      {"broadleaf summer", broadleaf, 360, kSummer, kSpring | kSummer},
      {"broadleaf spring", broadleaf, 360, kSpring, kSpring | kSummer},
      {"broadleaf autumn", broadleaf, 360, kAutumn, kAutumn},
      {"broadleaf winter", broadleaf, 360, kWinter, kWinter},
      {"broadleaf summer, between its styles", broadleaf, 100, kSummer, kSpring | kSummer},
      {"broadleaf autumn, between its styles", broadleaf, 100, kAutumn, kAutumn},
      {"no style for the season", winterOnly, 100, kSummer, 0},
  };
  for (const auto& c : cases) {
    const auto seed = SeedOfAges(c.styles);
    EXPECT_EQ(SeasonsSharingTree(*seed, c.age, c.asked), c.shared) << c.what;
  }
}

}  // namespace
}  // namespace caldrix
