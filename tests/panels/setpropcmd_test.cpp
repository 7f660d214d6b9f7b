/*
 * Tests the command that writes one property text to several objects, both through an UndoList and
 * on its own. Each object's old text must come back separately, together with its extra state if
 * it gave one.
 */
#include "panels/setpropcmd.h"

#include <gtest/gtest.h>

#include "objects/undolist.h"
#include "panels/panelsfixture.h"

namespace caldrix {
namespace {

using test::PanelTestObject;

TEST(SetPropCmdTest, DoSetsTheNewTextAndUndoGivesEachObjectItsOwnBack) {
  PanelTestObject first;
  PanelTestObject second;
  second.values[test::kRowName] = "Louka";
  UndoList undo;
  undo.Execute(
      std::make_unique<SetPropCmd>(std::vector<Object*>{&first, &second}, test::kRowName, "Keř"));
  EXPECT_EQ(first.sets, std::vector<std::string>{"4=Keř"});
  EXPECT_EQ(second.values[test::kRowName], "Keř");
  EXPECT_FALSE(first.IsInChange()) << "every change is bracketed";
  // The two objects started with different texts, so one shared old value would not do.
  ASSERT_TRUE(undo.Undo());
  EXPECT_EQ(first.sets.back(), "4=Záhon +extra Záhon");
  EXPECT_EQ(second.sets.back(), "4=Louka +extra Louka");
  ASSERT_TRUE(undo.Redo());
  EXPECT_EQ(second.sets.back(), "4=Keř");
}

TEST(SetPropCmdTest, AnEmptyExtraIsNotHandedBack) {
  // Leaves the extra untouched, so the command has only the text to restore.
  struct PlainObject : PanelTestObject {
    void GetProp(int32_t id, std::string& value, PropExtra*) override { value = values[id]; }
  };
  PlainObject object;
  SetPropCmd command({&object}, test::kRowName, "Keř");
  // A live text replaces the command's new text, while Undo still returns to the text from before
  // it.
  command.ApplyLive("Tráva");
  EXPECT_EQ(object.values[test::kRowName], "Tráva");
  EXPECT_EQ(command.newText(), "Tráva");
  command.Undo();
  EXPECT_EQ(object.sets.back(), "4=Záhon");
}

}  // namespace
}  // namespace caldrix
