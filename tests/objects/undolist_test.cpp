#include "objects/undolist.h"

#include <gtest/gtest.h>

#include "cmdfixture.h"
#include "foundation/log.h"
#include "foundation/text/stringtable.h"

namespace caldrix::test {
namespace {

using Journal = std::vector<std::string>;

class UndoListTest : public CmdTest {
 protected:
  UndoList list;
};

TEST_F(UndoListTest, ExecuteUndoRedoMoveTheIndexAndNeverDelete) {
  list.Execute(MakeCmd("a"));
  list.Execute(MakeCmd("b"));
  EXPECT_EQ(list.currentIndex(), 1);
  EXPECT_TRUE(list.Undo());
  EXPECT_TRUE(list.Undo());
  EXPECT_EQ(list.currentIndex(), -1);
  EXPECT_FALSE(list.Undo());  // nothing done
  EXPECT_TRUE(list.Redo());
  EXPECT_TRUE(list.Redo());
  EXPECT_FALSE(list.Redo());  // nothing above
  EXPECT_EQ(list.currentIndex(), 1);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(journal, (Journal{"do a", "do b", "undo b", "undo a", "do a", "do b"}));
}

TEST_F(UndoListTest, ExecutingAfterUndosDeletesTheUndoneCommandsLowestFirst) {
  list.Execute(MakeCmd("a"));
  list.Execute(MakeCmd("b"));
  list.Execute(MakeCmd("c"));
  list.Undo();
  list.Undo();
  journal.clear();
  list.Execute(MakeCmd("d"));
  EXPECT_EQ(journal, (Journal{"~b(undone)", "~c(undone)", "do d"}));
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.currentIndex(), 1);
  EXPECT_FALSE(list.Redo());
}

TEST_F(UndoListTest, MergeKeepsTheOlderCommandAndDeletesTheNewerDone) {
  list.Execute(MakeCmd("plain"));
  list.Execute(MakeCmd("nudge1", 0, Cmd::kMergeNudge));
  journal.clear();
  list.Execute(MakeCmd("nudge2", 0, Cmd::kMergeNudge));
  EXPECT_EQ(journal, (Journal{"do nudge2", "nudge1 merges", "~nudge2(done)"}));
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list.currentIndex(), 1);
  // Other kinds never merge, and the first command has nothing below it.
  list.Execute(MakeCmd("view", 0, Cmd::kMergeViewEdit));
  EXPECT_EQ(list.Count(), 3);
  UndoList single;
  single.Execute(MakeCmd("alone", 0, Cmd::kMergeNudge));
  EXPECT_EQ(single.Count(), 1);
}

TEST_F(UndoListTest, ClearDeletesNewestFirstAndResetsTheIndex) {
  list.Execute(MakeCmd("a"));
  list.Execute(MakeCmd("b"));
  list.Undo();
  journal.clear();
  list.Clear();
  EXPECT_EQ(journal, (Journal{"~b(undone)", "~a(done)"}));
  EXPECT_EQ(list.currentIndex(), -1);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.UndoCommand(), nullptr);
}

// The three ways a command dies, each with an object it owns in that state: every object
// reaches the deferred-deletion list exactly once and stops resolving at once.
TEST_F(UndoListTest, OwnedObjectsReachDeferredDeletionExactlyOnce) {
  LogCapture log;
  TestObject* added = Make();    // an undone "add": owned
  TestObject* removed = Make();  // a done "remove": owned
  TestObject* kept = Make();     // an undone "remove": the scene has it back
  const ObjectRef addedRef = added->handle, removedRef = removed->handle, keptRef = kept->handle;

  auto remove = MakeCmd("remove");
  remove->owns = JournalCmd::Owns::kWhileDone;
  remove->object = removed;
  list.Execute(std::move(remove));

  auto add = MakeCmd("add");
  add->owns = JournalCmd::Owns::kWhileUndone;
  add->object = added;
  list.Execute(std::move(add));

  auto keep = MakeCmd("keep");
  keep->owns = JournalCmd::Owns::kWhileDone;
  keep->object = kept;
  list.Execute(std::move(keep));

  list.Undo();                    // keep undone: it owns nothing now
  list.Undo();                    // add undone: it owns its object
  list.Execute(MakeCmd("next"));  // deletes "add" and "keep"
  EXPECT_EQ(table.ResolveObject(addedRef), nullptr);
  EXPECT_EQ(table.ResolveObject(keptRef), kept);
  EXPECT_EQ(table.ResolveObject(removedRef), removed);
  EXPECT_EQ(table.PendingDeletes(), 1u);

  list.Clear();  // "remove" is done: its object goes now
  EXPECT_EQ(table.ResolveObject(removedRef), nullptr);
  EXPECT_EQ(table.PendingDeletes(), 2u);
  table.FlushDeletes();
  EXPECT_EQ(table.At(addedRef.Index), nullptr);
  EXPECT_EQ(table.At(removedRef.Index), nullptr);
  EXPECT_EQ(table.At(keptRef.Index), kept);
  EXPECT_FALSE(log.Contains("check")) << (log.Count() ? log.Lines().front() : "");
}

// The modified flag through the list, as a user sees it around a save: the design is clean
// exactly where it is back at the state its file holds. Steps: d a changing command,
// s a selection change, n a keyboard nudge (merges with the nudge below it), S save,
// u undo, r redo; after each step the flag (1 modified).
TEST_F(UndoListTest, ModifiedFlagSaysWhetherTheFileHoldsTheDesign) {
  struct Case {
    const char* steps;
    const char* modified;
  } cases[] = {
      {"Sdu", "010"},          // undoing the first change after a save
      {"dSdduu", "101110"},    // two changes after the save, undone one by one
      {"dSur", "1010"},        // undo past the save, then redo back to it
      {"ddSuurr", "1101110"},  // undo of commands done before the save
      {"dduSurr", "1110101"},  // saved with an undone command above
      {"dSudu", "10111"},      // a new change after undoing past the save: no way back
      {"dSsuurr", "1000100"},  // selection changes leave the saved state where it is
      {"dSsud", "10001"},      //
      {"nSnur", "10111"},      // a nudge merged into the saved one ends past the save
      {"ssuS", "0000"},        // only selection changes: never modified
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    UndoList steps;
    design.modified = false;
    std::string flags;
    for (const char* step = c.steps; *step; ++step) {
      switch (*step) {
        case 'd':
          steps.Execute(MakeCmd("change"));
          break;
        case 's': {
          auto select = MakeCmd("select");
          select->marksModified = false;
          steps.Execute(std::move(select));
          break;
        }
        case 'n':
          steps.Execute(MakeCmd("nudge", 0, Cmd::kMergeNudge));
          break;
        case 'S':
          design.modified = false;
          break;
        case 'u':
          EXPECT_TRUE(steps.Undo());
          break;
        case 'r':
          EXPECT_TRUE(steps.Redo());
          break;
      }
      flags += design.modified ? '1' : '0';
    }
    EXPECT_EQ(flags, c.modified);
  }
}

TEST_F(UndoListTest, SelectionCommandsLeaveTheFlagButRedraw) {
  auto select = MakeCmd("select");
  select->marksModified = false;
  list.Execute(std::move(select));
  list.Undo();
  list.Redo();
  EXPECT_FALSE(design.modified);
  EXPECT_EQ(design.redraws, 3);
}

// A command that executes another from its Do: refused, so that the list order keeps saying
// which command owns which objects.
class ReentrantCmd : public Cmd {
 public:
  ReentrantCmd(UndoList& list, Journal& journal) : Cmd(0, kMergeNone), list_(list), j_(journal) {}
  void Do() override {
    NoteDo();
    list_.Execute(std::make_unique<JournalCmd>(j_, "inner"));
  }
  void Undo() override { NoteUndo(); }

 private:
  UndoList& list_;
  Journal& j_;
};

TEST_F(UndoListTest, ReentrantExecuteIsRefused) {
  LogCapture log;
  list.Execute(std::make_unique<ReentrantCmd>(list, journal));
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(journal, (Journal{"~inner(undone)"}));
  EXPECT_TRUE(log.Contains("running_"));
}

TEST_F(UndoListTest, MenuTextsNameTheCommands) {
  GetStringTable().LoadText("90101\tPosunout\\nPosunout objekty\n", "undolist_test");
  EXPECT_EQ(list.UndoMenuText(), "&Zpět \tCtrl+Z");
  list.Execute(MakeCmd("move", 90101));
  EXPECT_EQ(list.UndoMenuText(), "&Zpět Posunout\tCtrl+Z");
  EXPECT_EQ(list.RedoMenuText(), "&Vpřed \tCtrl+Shift+Z");
  list.Undo();
  EXPECT_EQ(list.RedoMenuText(), "&Vpřed Posunout\tCtrl+Shift+Z");
  EXPECT_EQ(list.UndoCommand(), nullptr);
}

}  // namespace
}  // namespace caldrix::test
