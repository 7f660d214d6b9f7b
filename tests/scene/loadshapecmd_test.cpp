/*
 * Replaces the outline of each selected path by a copy of a loaded shape, centred where the old
 * outline was. FromSelection builds the copies, or returns null if no selected object has an
 * outline, and executing the command swaps them in and selects them.
 */
#include "scene/commands/loadshapecmd.h"

#include <gmock/gmock.h>

#include "commandfixture.h"

namespace caldrix::test {
namespace {

using ::testing::UnorderedElementsAre;

using LoadShapeCmdTest = CommandTest;

TEST_F(LoadShapeCmdTest, EachSelectedOutlineIsReplacedByACentredCopy) {
  Thing* left = Add("left", kPathTypeId);
  left->SetPoints({{0, 0, 0}, {10, 0, 0}});
  Thing* right = Add("right", kPathTypeId);
  right->SetPoints({{100, 0, 0}, {120, 0, 0}});
  Thing* plain = Add("plain");
  // The third object has no outline: it loses its selection but stays in the scene, and undo
  // selects it again.
  Select({left, right, plain});
  Shape loaded;
  loaded.SetFromPoints(Matrix::Identity, {{0, 0, 0}, {4, 0, 0}, {4, 0, 4}}, {0, 0, 0}, false);
  LoadShapeCmd* command = nullptr;
  CheckUndoRedo({[&] {
    auto built = LoadShapeCmd::FromSelection(*scene, loaded, kPathTypeId);
    ASSERT_TRUE(built);
    command = built.get();
    Execute(std::move(built));
  }});
  ASSERT_EQ(command->replacements().size(), 2u);
  EXPECT_THAT(Selection(),
              UnorderedElementsAre(command->replacements()[0], command->replacements()[1]));
  // Each copy is moved by the difference of the centres: (5, 0) and (110, 0) against (2, 2).
  std::vector<float> moves;
  for (Object* copy : command->replacements()) {
    // In z the old centres lie at 0 and the loaded shape's at 2, hence -2.
    EXPECT_FLOAT_EQ(copy->GetXform().m[3][2], -2.0f);
    moves.push_back(copy->GetXform().m[3][0]);
  }
  // In x the moves are 5 - 2 = 3 and 110 - 2 = 108, compared without relying on the order of the
  // copies.
  EXPECT_THAT(moves, UnorderedElementsAre(3.0f, 108.0f));
  EXPECT_FALSE(Contains(left));
  EXPECT_TRUE(Contains(plain));
  undo.Undo();
  EXPECT_THAT(Selection(), UnorderedElementsAre(left, right, plain));
}

TEST_F(LoadShapeCmdTest, NoSelectedOutlineBuildsNothing) {
  Select({Add("plain")});
  Shape loaded;
  EXPECT_EQ(LoadShapeCmd::FromSelection(*scene, loaded, 0), nullptr);
}

}  // namespace
}  // namespace caldrix::test
