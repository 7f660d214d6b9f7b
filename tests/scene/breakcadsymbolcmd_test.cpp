/*
 * Checks that breaking a selected CAD symbol puts its parts in its place as one undoable command.
 * The test's Symbol supplies the parts and the picture flag through CadSymbolContent, and
 * FromSelection turns the selection into a command, or null when it holds no symbol. The objects
 * that replace the symbol are read from the command's parts().
 */
#include "scene/commands/breakcadsymbolcmd.h"

#include <gmock/gmock.h>

#include "commandfixture.h"
#include "scene/commands/cadsymbolcontent.h"
#include "scene/commands/changerenderprioritycmd.h"

namespace caldrix::test {
namespace {

using ::testing::UnorderedElementsAre;

class Symbol : public Thing, public CadSymbolContent {
 public:
  Symbol(const ObjectRef& handle, int32_t typeId) : Thing(handle, typeId) {}
  bool ShowsPicture() override { return picture; }
  const std::vector<Object*>& SymbolParts() override { return parts; }
  bool picture = false;
  std::vector<Object*> parts;
};

class BreakCadSymbolCmdTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    ASSERT_TRUE(registry.AttachFactory(kCadSymbolTypeId, &symbolCreator));
    scene->layers.AddLayer("Výkres");
  }
  Symbol* NewSymbol() {
    // The cast holds because SetUp attached symbolCreator for this type.
    auto* symbol = static_cast<Symbol*>(table.CreateObject(kCadSymbolTypeId));
    symbol->tag = "symbol";
    // Offset 2 lies between the plan objects at 1 and 5, so parts that merely took over the
    // symbol's priority would fail the check against the front one.
    symbol->renderPriority = ChangeRenderPriorityCmd::kPlanClass + 2;
    symbol->SetLayer(1);
    scene->AddObject(symbol);
    return symbol;
  }
  Thing* Plan(const char* tag, uint32_t offset) {
    Thing* thing = Add(tag, kCadShapeTypeId);
    thing->renderPriority = ChangeRenderPriorityCmd::kPlanClass + offset;
    return thing;
  }

  ThingCreator<Symbol> symbolCreator{kCadSymbolTypeId};
};

TEST_F(BreakCadSymbolCmdTest, PartsReplaceTheSymbolInFrontOfThePlanObjects) {
  Thing* back = Plan("back", 1);
  Thing* front = Plan("front", 5);
  Symbol* symbol = NewSymbol();
  for (const char* tag : {"p1", "p2", "p3"}) symbol->parts.push_back(New(tag, kCadShapeTypeId));
  Select({symbol, back});
  BreakCadSymbolCmd* command = nullptr;
  CheckUndoRedo({[&] {
    auto built = BreakCadSymbolCmd::FromSelection(*scene);
    ASSERT_TRUE(built);
    // The pointer is taken before ownership moves to the undo list, and stays usable while the
    // list keeps the command through undo and redo.
    command = built.get();
    Execute(std::move(built));
  }});
  const std::vector<Object*>& parts = command->parts();
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_THAT(Selection(), UnorderedElementsAre(parts[0], parts[1], parts[2]));
  EXPECT_FALSE(Contains(symbol));
  for (Object* part : parts) {
    EXPECT_EQ(part->layer, 1);
    EXPECT_GT(part->GetRenderPriority(), front->renderPriority);
  }
  undo.Undo();
  EXPECT_THAT(Selection(), UnorderedElementsAre(symbol, back));
  EXPECT_EQ(back->renderPriority, ChangeRenderPriorityCmd::kPlanClass + 1);
  EXPECT_EQ(front->renderPriority, ChangeRenderPriorityCmd::kPlanClass + 5);
}

TEST_F(BreakCadSymbolCmdTest, APictureSymbolIsCopiedWhole) {
  Symbol* symbol = NewSymbol();
  symbol->picture = true;
  symbol->parts.push_back(New("ignored", kCadShapeTypeId));
  Select({symbol});
  auto command = BreakCadSymbolCmd::FromSelection(*scene);
  ASSERT_TRUE(command);
  ASSERT_EQ(command->parts().size(), 1u);
  // Breaking into parts would also give one object here, the ignored one, so the type is what
  // shows that the symbol itself was copied.
  EXPECT_TRUE(command->parts()[0]->IsKindOf(kCadSymbolTypeId));
}

TEST_F(BreakCadSymbolCmdTest, NoSymbolSelectedBuildsNothingAndLeavesTheDesignClean) {
  Select({Plan("plain", 1)});
  EXPECT_EQ(BreakCadSymbolCmd::FromSelection(*scene), nullptr);
  EXPECT_EQ(undo.Count(), 0);
  EXPECT_FALSE(scene->modified);
}

}  // namespace
}  // namespace caldrix::test
