/*
 * Tests how default property values are written to a design's text block, read back, reset, and
 * rounded for metric designs. SetUp fills and registers two small templates, and SavedLines and
 * Load turn them into lines and back, so whole blocks can be compared as text. The templates are
 * shared by the whole program: a test edits a value through plant() and then looks at whether
 * Load, Reset or UseMetricDefaults has replaced it. Blocks carry their templates in order of
 * registration, plant before group.
 */
#include "objects/defaultprops.h"

#include <gtest/gtest.h>

#include "foundation/log.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/unitformat.h"
#include "objects/proptemplates.h"
#include "objectsfixture.h"

namespace caldrix {
namespace {

using test::LinesOf;
using test::ObjectsTest;
using test::StreamOf;

// Two small templates of its own, so every line of the block is known.
class DefaultPropsTest : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    std::vector<Prop>& plant = GetPropTemplate(kPlantTypeId);
    // Property 36 starts at 120 within 0 to 1200. The text of property 40 contains a line break on
    // purpose, since the saved form has one line for each property.
    plant = {MakeTemplateTitle("Rostlina"), Prop::MakeFloat(36, 1, 120, 1, 0, 1200, "Výška"),
             Prop::MakeSimple(40, Prop::kString, "two\nlines")};
    std::vector<Prop>& group = GetPropTemplate(kGroupTypeId);
    group = {MakeTemplateTitle("Skupina")};
    // Registering comes after filling, because Reset goes back to the values a template had when
    // it was registered.
    RegisterPropTemplate(kPlantTypeId, &plant);
    RegisterPropTemplate(kGroupTypeId, &group);
  }

  // A reference to the live template, so an assignment through it changes what Save writes.
  std::vector<Prop>& plant() { return GetPropTemplate(kPlantTypeId); }

  std::vector<std::string> SavedLines() {
    DynMemStream stream;
    PersistStream writer(&stream, PersistStream::kWrite);
    DefaultProps::Save(writer);
    return LinesOf(stream);
  }

  bool Load(const std::vector<std::string>& lines) {
    auto stream = StreamOf(lines);
    PersistStream reader(stream.get(), PersistStream::kRead);
    return DefaultProps::Load(reader);
  }
};

TEST_F(DefaultPropsTest, WritesTheBlockAndReadsItBackByteForByte) {
  plant()[1].value = "150.000000";
  const std::vector<std::string> lines = SavedLines();
  // The first line gives the number of templates; each then has its Count and one line for each
  // property. The line break in property 40 is written as a backspace character, which keeps the
  // value on one line.
  EXPECT_EQ(lines,
            (std::vector<std::string>{"[DefaultProps]=2", "Version=512", "Count=3",
                                      "ID1=Přidat objekt: Rostlina", "ID36=150.000000",
                                      "ID40=two\blines", "Count=1", "ID1=Přidat objekt: Skupina"}));
  // Back to 120 first, so that 150 after loading can only have come from the lines.
  DefaultProps::Reset();
  EXPECT_EQ(plant()[1].value, "120.000000");
  EXPECT_TRUE(Load(lines));
  EXPECT_EQ(plant()[1].value, "150.000000");
  EXPECT_EQ(plant()[2].value, "two\nlines");
  EXPECT_EQ(SavedLines(), lines);
}

TEST_F(DefaultPropsTest, ANewMetricDesignStartsFromSensibleMetricLengths) {
  const std::vector<Prop> props = {
      MakeTemplateTitle("Rostlina"),
      Prop::MakeFloat(36, kUnitLength, 36, 2, 0, 1200, "Šířka"),       // 0.9144 m
      Prop::MakeFloat(37, kUnitSmallLength, 1, 1, 0, 10, "Tloušťka"),  // 2.54 cm
      Prop::MakeFloat(38, kUnitAngle, 36, 0, 0, 360, "Úhel"),
      Prop::MakeFloat(39, kUnitLength, 36, 2, 36, 48, "Mez"),  // 90 cm is below the minimum
      Prop::MakeFloat(41, kUnitLength, Prop::kNoValue, 2, 0, 100, "Prázdná")};
  // Takes away what SetUp registered, so this one template makes up the whole block.
  ClearPropTemplates();
  GetPropTemplate(kPlantTypeId) = props;
  RegisterPropTemplate(kPlantTypeId, &GetPropTemplate(kPlantTypeId));
  DefaultProps::UseMetricDefaults();
  const std::vector<Prop>& reset = plant();
  // Lengths are stored in inches, hence the factor 2.54: 36 inches are 91.44 cm and become 90, and
  // 1 inch is 2.54 cm and becomes 2.5.
  EXPECT_NEAR(ParseCDouble(reset[1].value) * 2.54, 90.0, 1e-3);
  EXPECT_NEAR(ParseCDouble(reset[2].value) * 2.54, 2.5, 1e-4);
  // The angle is no length and stays. Property 39 would become about 35.43 inches, under its
  // minimum of 36, so it keeps its value, and a property without a value stays empty.
  EXPECT_EQ(reset[3].value, "36.000000");
  EXPECT_EQ(reset[4].value, "36.000000");
  EXPECT_EQ(reset[5].value, "");
  // A design read from a file starts from the exact registration values again.
  const std::vector<std::string> lines = SavedLines();
  DefaultProps::Reset();
  EXPECT_EQ(plant()[1].value, "36.000000");
  // The block a metric design saves holds the rounded values, and reads back as they are.
  plant()[1].value = "1";
  EXPECT_TRUE(Load(lines));
  EXPECT_NEAR(ParseCDouble(plant()[1].value) * 2.54, 90.0, 1e-3);
  EXPECT_EQ(SavedLines(), lines);
}

TEST_F(DefaultPropsTest, AMissingBlockChangesNothing) {
  plant()[1].value = "7";
  LogCapture log;
  auto stream = StreamOf({"FileVersion=416", "[PriceList]="});
  PersistStream reader(stream.get(), PersistStream::kRead);
  EXPECT_FALSE(DefaultProps::Load(reader));
  // The stream is back where it began, so a caller can go on to read other sections. A missing
  // block is not reported in the log either.
  EXPECT_EQ(stream->Tell(), 0u);
  EXPECT_EQ(plant()[1].value, "7");
  EXPECT_EQ(log.Count(), 0u);
}

TEST_F(DefaultPropsTest, FindsTheBlockInAnyCase) {
  // Lines ahead of the block are passed over, and its heading is matched without regard to case.
  EXPECT_TRUE(Load({"Other=1", "[defaultprops]=2", "Version=512", "Count=3", "ID1=x", "ID36=9",
                    "ID40=y", "Count=1", "ID1=z"}));
  EXPECT_EQ(plant()[1].value, "9");
}

// A design saved by another edition (or before the titles changed) brings its own titles; the
// pages keep the program's, while the other values are taken.
TEST_F(DefaultPropsTest, TitlesStayTheProgramsOwn) {
  const std::string title = plant()[0].value;
  EXPECT_TRUE(Load({"[DefaultProps]=2", "Version=512", "Count=3", "ID1=Add Plant", "ID36=9",
                    "ID40=y", "Count=1", "ID1=Add Group"}));
  EXPECT_EQ(plant()[0].value, title);
  EXPECT_EQ(GetPropTemplate(kGroupTypeId)[0].value, "Přidat objekt: Skupina");
  EXPECT_EQ(plant()[1].value, "9");
  EXPECT_EQ(plant()[2].value, "y");
}

TEST_F(DefaultPropsTest, RefusesBlocksThatDoNotFitTheTemplates) {
  struct Case {
    std::vector<std::string> lines;
    const char* message;
    // Whether the refusal puts the registered values back. A bad heading or version is noticed
    // before any value is taken, so edits survive; a later mismatch resets them, so no half-read
    // block remains.
    bool resets;
  };
  // The third block claims two properties for the group template, which has one. The fourth brings
  // property 41 where the template has 40.
  const Case cases[] = {
      {{"[DefaultProps]=3", "Version=512"}, "Ignoring invalid default properties", false},
      {{"[DefaultProps]=2", "Version=511"},
       "Ignoring invalid default properties: version=511, expected=512",
       false},
      {{"[DefaultProps]=2", "Version=512", "Count=3", "ID1=a", "ID36=5", "ID40=b", "Count=2"},
       "Ignoring invalid default properties",
       true},
      {{"[DefaultProps]=2", "Version=512", "Count=3", "ID1=a", "ID36=5", "ID41=b"},
       "Ignoring invalid default properties",
       true},
  };
  for (const Case& c : cases) {
    // Differs from both the registered 120 and the 5 in the lines, so the outcome is clear in each
    // case.
    plant()[1].value = "edited";
    LogCapture log;
    EXPECT_FALSE(Load(c.lines)) << c.message;
    ASSERT_EQ(log.Count(), 1u) << c.message;
    EXPECT_EQ(log.Lines()[0], c.message);
    EXPECT_EQ(plant()[1].value, c.resets ? "120.000000" : "edited") << c.message;
  }
}

// Runs on the plain object fixture, so the two small templates are not set up; the pass over the
// registry builds the full table instead.
TEST_F(ObjectsTest, TheWholeTemplateTableRoundTripsByteForByte) {
  ClearPropTemplates();
  BuildPropTemplates(registry);
  ASSERT_GT(GetPropTemplateTable().size(), 100u);
  DynMemStream first;
  {
    // The writer lives in a block of its own and is gone before the stream is rewound and read.
    PersistStream writer(&first, PersistStream::kWrite);
    DefaultProps::Save(writer);
  }
  // Writing leaves the position at the end, and the search for the block has to start at the
  // beginning.
  first.Seek(0);
  PersistStream reader(&first, PersistStream::kRead);
  ASSERT_TRUE(DefaultProps::Load(reader));
  DynMemStream second;
  {
    PersistStream writer(&second, PersistStream::kWrite);
    DefaultProps::Save(writer);
  }
  EXPECT_EQ(first.bytes(), second.bytes());
}

}  // namespace
}  // namespace caldrix
