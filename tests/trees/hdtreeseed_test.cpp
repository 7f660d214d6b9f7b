/*
 * Checks how a tree seed goes to text and back, how it loads from a file, and how the styles for
 * an age and season are found and blended. The text tests write a seed with Save, in places change
 * single lines of the result, and read it again. The written text is also the measure of equality:
 * two seeds count as the same when they write the same text. The file tests put seeds into the
 * program folder of their fixture and collect the messages meant for the user.
 */
#include "trees/hdtreeseed.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "materials/materiallibrary.h"
#include "persist/appservices.h"
#include "persist/memstream.h"
#include "persist/persiststream.h"
#include "trees/leafformlibrary.h"
#include "trees/planttreemodel.h"

namespace caldrix::test {
namespace {

std::string SeedText(const HDTreeSeed& seed) {
  return WrittenText([&](PersistStream& stream) { seed.Save(stream); });
}

// Returns the seed even when reading fails, so that a test can look at the styles that were kept;
// the outcome goes to `status` if the caller passes one.
std::unique_ptr<HDTreeSeed> ReadSeed(const std::string& text, SeedReadStatus* status = nullptr) {
  auto seed = std::make_unique<HDTreeSeed>("");
  TextReader reader(text);
  const SeedReadStatus result = seed->Read(reader.reader());
  if (status) *status = result;
  return seed;
}

// Replaces the first line that starts with `key=` by `key=value`.
std::string WithLine(std::string text, const std::string& key, const std::string& value) {
  // The "=" keeps a key from matching a longer one that begins with it. Just the first match
  // changes, so in a seed of several styles the later ones keep their values.
  const size_t at = text.find(key + "=");
  EXPECT_NE(at, std::string::npos) << key;
  // The line break stays outside the replaced range, so the lines that follow are not joined to
  // this one. Without a break `end` is npos and the range runs to the end of the text.
  const size_t end = text.find_first_of("\r\n", at);
  return text.replace(at, end - at, key + "=" + value);
}

// Takes pairs of an age in months and a mask of seasons; the place in the list becomes the style
// index that the lookup tests expect back.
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

class SeedFiles : public MaterialLibrary {
 protected:
  void SetUp() override {
    MaterialLibrary::SetUp();
    Start();
    SetMessagePresenter([this](MessageKind, const std::string& text) {
      shown.push_back(text);
      return kAnswerOk;
    });
  }
  void TearDown() override {
    // The presenter holds `this`, so it is taken out before the fixture goes away.
    SetMessagePresenter({});
    MaterialLibrary::TearDown();
  }
  std::vector<std::string> shown;
};

TEST(HDTreeSeedText, WrittenSeedReadsBackAsWritten) {
  HDTreeSeed seed("");
  auto style = std::make_unique<HDTreeStyle>();
  style->age = 120.0f;
  style->seasons = kSpring | kSummer;
  style->seed = 77;
  style->numTrunks = 3;
  style->levels[kTrunkLevel].diam.variance = 1.5f;
  style->levels[kBoughLevel].children.add = true;
  style->levels[kBranchLevel].children.yawSymmetry = true;
  style->foliage[2].enabled = true;
  style->foliage[2].attach = kAttachEnd;
  style->foliage[2].placement.useEnd = true;
  style->foliage[2].texturePath = "data\\hdplant\\foliage\\oak.png";
  seed.styles.push_back(std::move(style));
  seed.styles.push_back(std::make_unique<HDTreeStyle>());
  const std::string text = SeedText(seed);
  SeedReadStatus status{};
  const auto read = ReadSeed(text, &status);
  EXPECT_EQ(status, SeedReadStatus::kOk);
  ASSERT_EQ(read->styles.size(), 2u);
  EXPECT_EQ(SeedText(*read), text);
  const HDTreeStyle& first = *read->styles[0];
  EXPECT_EQ(first.numTrunks, 3);
  EXPECT_EQ(first.seasons, kSpring | kSummer);
  EXPECT_FLOAT_EQ(first.levels[kTrunkLevel].diam.variance, 1.5f);
  // What loading sets whatever was written.
  EXPECT_TRUE(first.levels[kTrunkLevel].localCurl);
  EXPECT_FALSE(first.levels[kTrunkLevel].autoScaleDiam);
  EXPECT_TRUE(first.foliage[2].placement.useEnd);
  EXPECT_FALSE(first.foliage[0].placement.useEnd);
}

// Every library seed reads to the same seed however often and in whatever order the seeds are
// read: nothing one read leaves behind reaches the next.
TEST(HDTreeSeedText, EachLibrarySeedReadsTheSameEveryTime) {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(
           std::filesystem::path(CALDRIX_SOURCE_DIR) / "data/hdplant/form"))
    if (entry.path().extension() == ".hdt") files.push_back(entry.path().string());
  // Without this an empty folder would let both loops pass having read nothing.
  ASSERT_FALSE(files.empty());
  auto read = [](const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    MemStream stream;
    stream.Attach(static_cast<const void*>(bytes.data()), bytes.size(), TextMode::kDetect);
    // A fresh seed for each read: a difference between two reads can then come only from state
    // kept outside the seed.
    HDTreeSeed seed("");
    PersistStream persist(&stream, PersistStream::kRead);
    EXPECT_EQ(seed.Read(persist), SeedReadStatus::kOk) << file;
    return SeedText(seed);
  };
  std::vector<std::string> first;
  for (const std::string& file : files) first.push_back(read(file));
  // The condition compares before it decrements, so the unsigned index runs from size - 1 down to
  // 0 without wrapping. In reverse order each file follows a different one than in the first pass.
  for (size_t i = files.size(); i-- > 0;) EXPECT_EQ(read(files[i]), first[i]) << files[i];
}

TEST(HDTreeSeedText, LoadingMendsAndClampsValues) {
  HDTreeSeed seed("");
  seed.styles.push_back(std::make_unique<HDTreeStyle>());
  seed.styles[0]->excludeTwigs = true;
  std::string text = SeedText(seed);
  text = WithLine(text, "NumTrunks", "0");
  text = WithLine(text, "P0", "0,5000");  // the first point of TrunkLen, far above 840
  text = WithLine(text, "Attach", "9");
  text = WithLine(text, "FoliageType", "NoSuchForm");
  text = WithLine(text, "Age", "nan");
  const auto read = ReadSeed(text);
  ASSERT_EQ(read->styles.size(), 1u);
  const HDTreeStyle& style = *read->styles[0];
  // What loading makes of the edited lines: 0 trunks become 1, a length of 5000 comes down to the
  // limit of 840, attach 9 ends at kAttachOuterEnd, an unknown form falls back to "Default" at
  // index 0, and an age that is not a number becomes 0. The twig flag was set before writing and
  // does not survive the trip.
  EXPECT_EQ(style.numTrunks, 1);
  EXPECT_FALSE(style.excludeTwigs);
  EXPECT_FLOAT_EQ(style.levels[kTrunkLevel].len.Evaluate(0.0f, false, false), 840.0f);
  EXPECT_EQ(style.foliage[0].attach, kAttachOuterEnd);
  EXPECT_EQ(style.foliage[0].formName, "Default");
  EXPECT_EQ(style.foliage[0].formIndex, 0);
  EXPECT_FLOAT_EQ(style.age, 0.0f);
}

TEST(HDTreeSeedText, OlderStylesMirrorAlternatingPitch) {
  struct Case {
    const char* version;
    const char* branchSymmetry;
    float branchPitch;
  };
  // A style of version 103 with branch yaw symmetry has its branch pitch negated on loading, so 20
  // becomes -20. At version 104, or with the symmetry off, 20 stays 20.
  const Case cases[] = {{"103", "1", -20.0f}, {"104", "1", 20.0f}, {"103", "0", 20.0f}};
  for (const Case& c : cases) {
    HDTreeSeed seed("");
    seed.styles.push_back(std::make_unique<HDTreeStyle>());
    // The children of a level describe the next finer one: branch pitch is kept with the bough
    // level, bough pitch with the trunk level.
    seed.styles[0]->levels[kBoughLevel].children.pitch.SetValue(20.0f);
    seed.styles[0]->levels[kTrunkLevel].children.pitch.SetValue(20.0f);
    std::string text = SeedText(seed);
    text = WithLine(text, "FileVersion", c.version);
    text = WithLine(text, "BranchYawSymmetry", c.branchSymmetry);
    text = WithLine(text, "BoughYawSymmetry", "1");
    const auto read = ReadSeed(text);
    ASSERT_EQ(read->styles.size(), 1u);
    const HDTreeStyle& style = *read->styles[0];
    EXPECT_FLOAT_EQ(style.levels[kBoughLevel].children.pitch.Evaluate(0.5f, false, true),
                    c.branchPitch)
        << c.version << " " << c.branchSymmetry;
    // Bough pitch is never mirrored.
    EXPECT_FLOAT_EQ(style.levels[kTrunkLevel].children.pitch.Evaluate(0.5f, false, true), 20.0f);
  }
}

TEST(HDTreeSeedText, BrokenTextFailsCleanly) {
  HDTreeSeed seed("");
  for (int i = 0; i < 3; ++i) seed.styles.push_back(std::make_unique<HDTreeStyle>());
  const std::string text = SeedText(seed);
  // Cut inside the third style: the two whole styles stay.
  const size_t third =
      text.find("FileVersion", text.find("FileVersion", text.find("FileVersion") + 1) + 1);
  SeedReadStatus status{};
  const auto cut = ReadSeed(text.substr(0, third), &status);
  // The count line still says 3, so a text that ends after two styles is reported as truncated,
  // not taken for a shorter seed.
  EXPECT_EQ(status, SeedReadStatus::kTruncated);
  EXPECT_EQ(cut->styles.size(), 2u);

  struct Case {
    std::string text;
    size_t styles;
  };
  // A negative count gives no styles. A count far above the content stops where the text ends: the
  // lone FileVersion line is enough for one style, and the other 99999998 are not made. With a
  // count of 1 the second and third style in the text are ignored.
  const Case cases[] = {
      {"", 0},
      {"garbage\r\n\r\n==\r\n", 0},
      {"TreeVersion=103\r\nNumStyles=-4\r\n", 0},
      {"TreeVersion=103\r\nNumStyles=99999999\r\nFileVersion=104\r\n", 1},
      {WithLine(text, "NumStyles", "1"), 1},
  };
  for (const Case& c : cases) {
    const auto read = ReadSeed(c.text);
    EXPECT_EQ(read->styles.size(), c.styles) << c.text.substr(0, 40);
  }
}

TEST(HDTreeSeedLookup, FindsStylePairByAgeAndSeason) {
  struct Case {
    std::vector<std::pair<float, uint32_t>> styles;
    float age;
    uint32_t mask;
    int lo, hi;
    float factor;
    bool found;
  };
  // The factor is the share of the way from the lower to the upper age: at 78 between 36 and 120
  // it is (78 - 36) / (120 - 36) = 0.5. Outside the range of ages both indices name the nearest
  // style with factor 0. Of two styles aged 60, age 60 takes the second and 59 the first. List
  // order does not matter otherwise, and styles that miss the season mask are skipped.
  const Case cases[] = {
      {{{36, 15}, {120, 15}}, 12, 15, 0, 0, 0.0f, true},
      {{{36, 15}, {120, 15}}, 36, 15, 0, 1, 0.0f, true},
      {{{36, 15}, {120, 15}}, 78, 15, 0, 1, 0.5f, true},
      {{{36, 15}, {120, 15}}, 200, 15, 1, 1, 0.0f, true},
      {{{60, 15}, {60, 15}}, 60, 15, 1, 1, 0.0f, true},
      {{{60, 15}, {60, 15}}, 59, 15, 0, 0, 0.0f, true},
      {{{120, 15}, {36, 15}}, 78, 15, 1, 0, 0.5f, true},
      {{{36, kWinter}, {120, kSummer}, {60, kSummer}}, 90, kSummer, 2, 1, 0.5f, true},
      {{{36, kWinter}}, 40, kSummer, 0, 0, 0.0f, false},
      {{}, 40, 15, 0, 0, 0.0f, false},
  };
  for (const Case& c : cases) {
    const auto seed = SeedOfAges(c.styles);
    // Starting values that no case expects, so the outputs are seen to be written even when
    // nothing is found.
    int32_t lo = -1, hi = -1;
    float factor = -1.0f;
    EXPECT_EQ(seed->FindStylePair(c.age, c.mask, lo, hi, factor), c.found) << c.age;
    EXPECT_EQ(lo, c.lo) << c.age;
    EXPECT_EQ(hi, c.hi) << c.age;
    EXPECT_FLOAT_EQ(factor, c.factor) << c.age;
  }
}

// The seasons one grown tree serves are those the seed brackets the age for with the same two
// styles: all four for an evergreen's all-year styles; spring and summer of a broadleaf whose
// young style serves three seasons and whose mature one serves those two; not the autumn of
// the same young style blended towards its own mature autumn style.
TEST(HDTreeSeedLookup, SeasonsSharingATreeAreThoseOfTheSameStyles) {
  const std::vector<std::pair<float, uint32_t>> evergreen = {{36, 15}, {240, 15}};
  const std::vector<std::pair<float, uint32_t>> broadleaf = {{36, kSpring | kSummer | kAutumn},
                                                             {36, kWinter},
                                                             {240, kSpring | kSummer},
                                                             {240, kAutumn},
                                                             {240, kWinter}};
  const std::vector<std::pair<float, uint32_t>> winterOnly = {{36, kWinter}};
  const std::vector<std::pair<float, uint32_t>> none;
  // For the broadleaf at 100 months, spring and summer both lie between styles 0 and 2 and share a
  // tree, while autumn lies between 0 and 3. With the winter style alone, the seasons not found
  // fall back to the pair 0, 0, which is winter's own pair too, so all four bits are set.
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
      // A season no style serves grows the first style, as every such season does.
      {"no style for the season", winterOnly, 100, kSummer, 15},
      {"no style at all", none, 100, kSummer, 0},
  };
  for (const auto& c : cases) {
    const auto seed = SeedOfAges(c.styles);
    EXPECT_EQ(SeasonsSharingTree(*seed, c.age, c.asked), c.shared) << c.what;
  }
}

TEST(HDTreeSeedLookup, BlendsTrunksRangesAndSlots) {
  struct Case {
    int a, b;
    float factor;
    int trunks;
  };
  // The count is interpolated, rounded and held to at most 20: 3.5 becomes 4, 2 + 0.25 * 4 gives
  // 3, and 30 comes down to 20.
  const Case cases[] = {{3, 4, 0.5f, 4}, {1, 30, 1.0f, 20}, {2, 6, 0.25f, 3}};
  for (const Case& c : cases) {
    HDTreeStyle a;
    HDTreeStyle b;
    a.numTrunks = c.a;
    b.numTrunks = c.b;
    HDTreeStyle dst = a;
    HDTreeStyle::Blend(dst, a, b, c.factor);
    EXPECT_EQ(dst.numTrunks, c.trunks) << c.a << " " << c.b;
  }
  HDTreeSeed seed("");
  seed.styles.push_back(std::make_unique<HDTreeStyle>());
  seed.styles.push_back(std::make_unique<HDTreeStyle>());
  seed.styles[0]->levels[kTrunkLevel].len.SetValue(100.0f);
  seed.styles[1]->levels[kTrunkLevel].len.SetValue(300.0f);
  seed.styles[0]->foliage[0].texturePath = "a.png";
  seed.styles[1]->foliage[0].texturePath = "b.png";
  seed.styles[1]->foliage[0].size.SetValue(10.0f);
  seed.styles[1]->age = 99.0f;
  // Numbers blend gradually, but a texture has to switch: at 0.5 it is still the first style's,
  // above that the second's. Trunk length at 0.51 is 100 + 0.51 * 200 = 202; leaf size runs from
  // the default 6 to 10, hence 8 and 8.04.
  const struct {
    float factor;
    const char* texture;
    float len;
    float size;
  } blends[] = {{0.5f, "a.png", 200.0f, 8.0f}, {0.51f, "b.png", 202.0f, 8.04f}};
  for (const auto& blend : blends) {
    HDTreeStyle out;
    seed.GetBlendedStyle(out, 0, 1, blend.factor);
    EXPECT_EQ(out.foliage[0].texturePath, blend.texture);
    EXPECT_NEAR(out.levels[kTrunkLevel].len.Evaluate(0.3f, false, true), blend.len, 1e-3f);
    EXPECT_NEAR(out.foliage[0].size.Evaluate(0.3f, false, true), blend.size, 1e-3f);
    // Age is not interpolated: the second style's 99 has no effect at either factor.
    EXPECT_FLOAT_EQ(out.age, 60.0f);
  }
}

TEST_F(SeedFiles, LoadsFilesFallsBackAndRefusesObsoleteOnes) {
  HDTreeSeed written("");
  written.styles.push_back(std::make_unique<HDTreeStyle>());
  const std::string text = SeedText(written);
  Put("data/hdplant/form/oak.hdt", text);
  Put("data/hdplant/form/old.hdt", WithLine(text, "TreeVersion", "102"));
  Put("data/default/default.hdt", text);

  HDTreeSeed oak("data\\hdplant\\form\\oak.hdt");
  EXPECT_EQ(oak.LoadFile(), SeedReadStatus::kOk);
  EXPECT_TRUE(oak.loaded);
  EXPECT_EQ(oak.styles.size(), 1u);

  // A missing file is replaced by the default seed. The status is still kOk, so `loaded` is what
  // tells that the named file was not used.
  HDTreeSeed missing("data\\hdplant\\form\\nothere.hdt");
  EXPECT_EQ(missing.LoadFile(), SeedReadStatus::kOk);
  EXPECT_FALSE(missing.loaded);
  EXPECT_EQ(missing.styles.size(), 1u);

  // An obsolete file gets no such fallback: the seed stays empty and the user is told. The single
  // message also shows that the fallback above was silent.
  HDTreeSeed old("data\\hdplant\\form\\old.hdt");
  EXPECT_EQ(old.LoadFile(), SeedReadStatus::kObsolete);
  EXPECT_TRUE(old.styles.empty());
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], "Sorry, old.hdt is an obsolete file format");
  // The same text read directly is accepted.
  EXPECT_EQ(ReadSeed(WithLine(text, "TreeVersion", "102"))->styles.size(), 1u);
}

// No default seed is put in place here, so the fallback fails too. The empty seed can still be
// asked for a style pair and reports that there is none.
TEST_F(SeedFiles, MissingFallbackLeavesAnEmptySeed) {
  HDTreeSeed seed("data\\hdplant\\form\\nothere.hdt");
  EXPECT_EQ(seed.LoadFile(), SeedReadStatus::kMissing);
  EXPECT_TRUE(seed.styles.empty());
  int32_t lo = 5, hi = 5;
  float factor = 1.0f;
  EXPECT_FALSE(seed.FindStylePair(60.0f, kAllSeasons, lo, hi, factor));
}

}  // namespace
}  // namespace caldrix::test
