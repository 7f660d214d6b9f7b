/*
 * Follows what a command does to its design when it is done, undone or destroyed, using a journal
 * command that passes Do and Undo on to NoteDo and NoteUndo. The fixture's services object holds
 * the modified flag, the clock and counters for redraws and shadow invalidations; tests set these,
 * run a command and read them back. The moment of construction matters, because a command
 * remembers the modified flag from then and Undo relies on it.
 */
#include "objects/cmd.h"

#include <gtest/gtest.h>

#include "cmdfixture.h"
#include "foundation/text/stringtable.h"

namespace caldrix::test {
namespace {

TEST_F(CmdTest, NameIsTheFirstLineCutBeforeARemark) {
  StringTable& strings = GetStringTable();
  // Each row is an id, a tab and a text. The doubled backslash leaves a written \n inside the text
  // as its line break, while the plain \n ends the row.
  strings.LoadText(
      "90001\tSloučit objekty (skupina)\\nTooltip\\nStatus\n"
      "90002\tVymazat\n"
      "90003\tVyjmout\\nVyjmout (do schránky)\n"
      "90004\tObjekty(bez mezery)\n",
      "cmd_test");
  struct Case {
    int32_t id;
    const char* name;
  };
  const Case cases[] = {
      {90001, "Sloučit objekty"},
      {90002, "Vymazat"},              // a plain text stays as it is
      {90003, "Vyjmout"},              // the remark is on a later line
      {90004, "Objekty(bez mezery)"},  // only a blank before "(" cuts
      {0, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Cmd::NameOf(c.id), c.name) << c.id;
    EXPECT_EQ(JournalCmd(journal, "x", c.id).name(), c.name) << c.id;
  }
}

TEST_F(CmdTest, ConstructionRemembersTheModifiedFlag) {
  design.modified = false;
  // Neither command is ever done, so the remembered flag can only come from the constructor.
  JournalCmd clean(journal, "clean");
  design.modified = true;
  JournalCmd dirty(journal, "dirty", 0, Cmd::kMergeNudge);
  EXPECT_FALSE(clean.wasModified());
  EXPECT_TRUE(dirty.wasModified());
  EXPECT_EQ(dirty.mergeKind(), Cmd::kMergeNudge);
}

TEST_F(CmdTest, DoMarksTheDesignAndUndoRestoresByThePreviousState) {
  design.clock = 12.5f;
  JournalCmd command(journal, "a");
  command.Do();
  EXPECT_TRUE(design.modified);
  EXPECT_TRUE(design.changedSinceBackup);
  EXPECT_FLOAT_EQ(design.modifiedTime, 12.5f);
  EXPECT_EQ(design.planShadowInvalidations, 1);
  EXPECT_EQ(design.redraws, 1);

  // The clock moves on so that a modified time still at 12.5 proves Undo did not stamp it.
  design.clock = 20.0f;
  command.Undo();
  EXPECT_FALSE(design.modified);
  // The modified time and the backup flag are left as they were.
  EXPECT_TRUE(design.changedSinceBackup);
  EXPECT_FLOAT_EQ(design.modifiedTime, 12.5f);
  EXPECT_EQ(design.planShadowInvalidations, 2);
  EXPECT_EQ(design.redraws, 2);
}

TEST_F(CmdTest, UndoPastASaveLeavesTheDesignModified) {
  design.modified = true;
  JournalCmd built(journal, "built while modified");
  built.Do();
  design.modified = false;  // saved meanwhile
  built.Undo();
  // The file holds the state with the command done, not the one before it.
  EXPECT_TRUE(design.modified);
}

TEST_F(CmdTest, SelectionLikeCommandsOnlyRedraw) {
  JournalCmd select(journal, "select");
  select.marksModified = false;
  select.Do();
  EXPECT_FALSE(design.modified);
  // The command was built while the flag was false, so an Undo that restored it would clear it
  // here.
  design.modified = true;
  select.Undo();
  EXPECT_TRUE(design.modified);
  EXPECT_EQ(design.planShadowInvalidations, 0);
  EXPECT_EQ(design.redraws, 2);
}

TEST_F(CmdTest, HandOverQueuesTheObjectAndKillsItsHandleAtOnce) {
  TestObject* object = Make();
  // Copied beforehand, since the object cannot be asked for its handle once it is deleted.
  const ObjectRef ref = object->handle;
  {
    auto command = MakeCmd("own");
    // The command is never done, so its destructor at the end of the block finds it undone and
    // hands the object over.
    command->owns = JournalCmd::Owns::kWhileUndone;
    command->object = object;
  }
  EXPECT_EQ(table.ResolveObject(ref), nullptr);
  EXPECT_EQ(table.PendingDeletes(), 1u);
  table.FlushDeletes();
  EXPECT_EQ(table.At(ref.Index), nullptr);
}

}  // namespace
}  // namespace caldrix::test
