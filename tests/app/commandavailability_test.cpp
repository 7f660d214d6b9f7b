/*
 * Checks which commands the program offers, given what a build has. FakeBuild plays the build: its
 * sets say which tools and kinds exist, and CommandAvailability asks it through the two functions
 * from Answers(). A command stays grayed while its tool, its kind or a subsystem it waits for is
 * absent. The second test leaves out table and build, so that just the fixed waiting list counts.
 */
#include "app/commandavailability.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "app/commandtable.h"

namespace caldrix {
namespace {

bool Listed(const std::vector<int>& ids, int id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// A build that has the tools and kinds of the sets given, and nothing else.
struct FakeBuild {
  std::set<int> tools;
  std::set<int32_t> kinds;
  // Both functions hold this and look in the sets when called, not when made. The FakeBuild must
  // therefore outlive the CommandAvailability that uses them.
  CommandAvailability::Built Answers() const {
    return {[this](int tool) { return tools.contains(tool); },
            [this](int32_t kind) { return kinds.contains(kind); }};
  }
};

TEST(CommandAvailabilityTest, ACommandWaitsForItsToolItsKindOrItsSubsystem) {
  const CommandTable table("");
  FakeBuild build;
  build.tools = {5, 6};  // select and move, rotate
  build.kinds = {TypeIdByName("PhotoPlant")};
  CommandAvailability availability(table, build.Answers());
  const struct {
    int command;
    bool available;
    const char* why;
  } cases[] = {
      {1701, true, "the move tool is built"},
      {1704, true, "the rotate tool is built"},
      {1705, false, "the scale tool (7) is not"},
      {1551, false, "the photo plant tool (142) is not"},
      {1549, false, "the photo area tool (146) is not"},
      {7545, true, "select all photo plants: the kind is built"},
      {7546, false, "select all photo areas: the kind is not"},
      {1900, false, "the materials list waits for its subsystem"},
      {1048, true, "printing is built"},
      {1999, false, "day and night wait for the photo lighting"},
      {1029, false, "the logo waits for its subsystem"},
      {1066, true, "the plant creation wizard needs no tool or kind"},
      {57634, true, "copy has neither tool nor kind"},
      {1036, true, "show/hide is no command of the tables"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(availability.IsAvailable(c.command), c.available) << c.command << ": " << c.why;
    // The single query and the list must agree for each case.
    EXPECT_EQ(Listed(availability.Unavailable(), c.command), !c.available) << c.command;
  }
  // What the libraries attach later counts at once; a provided subsystem too.
  build.tools.insert(142);
  availability.Provide(1999);
  // Tool 142 went into the set after availability was made, and 1551 is on offer without a new
  // object.
  EXPECT_TRUE(availability.IsAvailable(1551));
  EXPECT_TRUE(availability.IsAvailable(1999));
  EXPECT_FALSE(Listed(availability.Unavailable(), 1551));
  const std::vector<int> unavailable = availability.Unavailable();
  EXPECT_TRUE(std::is_sorted(unavailable.begin(), unavailable.end()));
}

TEST(CommandAvailabilityTest, WithoutTheTablesOnlyTheWaitingCommandsAreGrayed) {
  CommandAvailability availability;
  // 1551 was grayed above for want of tool 142; with no table to name that tool, nothing holds it
  // back.
  EXPECT_TRUE(availability.IsAvailable(1551));
  EXPECT_FALSE(availability.IsAvailable(1900));
  EXPECT_EQ(availability.Unavailable(), CommandAvailability::WaitingCommands());
}

}  // namespace
}  // namespace caldrix
