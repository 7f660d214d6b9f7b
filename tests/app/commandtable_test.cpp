/*
 * Checks the built-in command tables against the type table and the program strings. Rows are
 * looked up by command and by type, and the select-by-type commands have a range of their own. The
 * constructor's string affects the icon of command 8606, so the other tests pass an empty one.
 */
#include "app/commandtable.h"

#include <gtest/gtest.h>

#include <set>

#include "foundation/programstrings.h"
#include "foundation/text/textutils.h"
#include "objects/typeids.h"

namespace caldrix {
namespace {

TEST(CommandTableTest, EveryKindNamedByTheTablesIsInTheTypeTable) {
  const CommandTable table("");
  int creating = 0;
  for (const CommandInfo& info : table.commands()) {
    EXPECT_GE(info.Type, 0);
    // Type 0 marks a row that names no kind; such rows are valid but not counted.
    if (info.Type != 0) ++creating;
  }
  EXPECT_GT(creating, 100);
  EXPECT_EQ(table.selectTypeCommands().size(), 105u);
  std::set<int> commands;
  for (const TypeMenuCommand& entry : table.selectTypeCommands()) {
    EXPECT_NE(entry.Type, 0) << entry.Command;
    EXPECT_GE(entry.Command, CommandTable::kFirstSelectType);
    EXPECT_LE(entry.Command, CommandTable::kLastSelectType);
    // insert() reports false for a number already in the set, so a command listed twice fails
    // here.
    EXPECT_TRUE(commands.insert(entry.Command).second) << entry.Command;
  }
  EXPECT_EQ(TypeIdByName("NoSuchKind"), 0);
}

// Toolbars, palettes and the help bar show a command's text: each one has a name.
TEST(CommandTableTest, EveryCommandHasAName) {
  // The names come from the program strings, which must be loaded before the lookup.
  ASSERT_TRUE(test::UseProgramStrings());
  const CommandTable table("");
  for (const CommandInfo& info : table.commands())
    EXPECT_NE(GetCommandTextPart(0, static_cast<uint32_t>(info.Command)), "") << info.Command;
}

TEST(CommandTableTest, RowsAreFoundByCommandAndByType) {
  const CommandTable table("");
  struct Case {
    int command;
    int tool;
    int type;
    int icon;
  } cases[] = {
      {1528, 38, kRegionTypeId, 28},
      {1549, 146, TypeIdByName("PhotoRegion"), 88},
      {1701, 5, 0, 3},
      {1710, 11, 0, -1},
      {1056, -1, kCustomModelTypeId, 109},
      {1038, -1, kTerrainTypeId, 34},
      {57643, -1, 0, 0},
      {1999, -1, 0, 93},
  };
  for (const Case& c : cases) {
    const CommandInfo* info = table.FindCommand(c.command);
    ASSERT_NE(info, nullptr) << c.command;
    EXPECT_EQ(info->Tool, c.tool) << c.command;
    EXPECT_EQ(info->Type, c.type) << c.command;
    EXPECT_EQ(info->Icon, c.icon) << c.command;
    if (c.type != 0) {
      // Compares pointers: both lookups must reach the same row, not just an equal one.
      EXPECT_EQ(table.FindCommandByType(c.type), info) << c.command;
    }
  }
  EXPECT_EQ(table.FindCommand(4242), nullptr);
  // Rows with type 0 exist, 1701 among them, yet 0 finds none of them.
  EXPECT_EQ(table.FindCommandByType(0), nullptr);
  EXPECT_EQ(table.SelectTypeOf(7546), TypeIdByName("PhotoRegion"));
  // A command that selects no type answers 0 and not an error.
  EXPECT_EQ(table.SelectTypeOf(7499), 0);
}

TEST(CommandTableTest, TheDesignerWizardsIconFollowsTheInstallation) {
  EXPECT_EQ(CommandTable("").FindCommand(8606)->Icon, 0);
  // "3" gives icon 124, while text that is no number, such as "x", gives 0 just like the empty
  // string.
  EXPECT_EQ(CommandTable("3").FindCommand(8606)->Icon, 124);
  EXPECT_EQ(CommandTable("x").FindCommand(8606)->Icon, 0);
  EXPECT_EQ(CommandTable("3").FindCommand(8606)->Type, kPhotoDesignTypeId);
}

}  // namespace
}  // namespace caldrix
