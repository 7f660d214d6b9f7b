/*
 * Checks how PreparePointEditMenu sets the enabled, checked and text state of a point menu from
 * the scene's selection and modes, the undo object and a tool index. Each check starts from a flat
 * menu holding just the command ids, puts the scene into a known state, prepares the menu and
 * reads the items back by id. The scene and undo object come from the base fixture and carry over
 * between the cases of a test.
 */
#include "app/pointeditmenu.h"

#include <vector>

#include "platform/menu.h"
#include "platform/testing/testkit.h"
#include "scene/commandfixture.h"

namespace caldrix::test {
namespace {

// The point menu's items, flat.
platform::Menu PointMenu() {
  std::vector<platform::MenuItemTemplate> items;
  for (int id : {57643, 57644, 1082, 1084, 1701, 1704, 1705, 1004, 1006, 1007, 1083, 1085, 1710,
                 1711, 1087, 1088, 1041, 1040})
    items.push_back({platform::MenuItemTemplate::Kind::kItem, id, "item", 0, {}});
  return platform::Menu(items);
}

class PointEditMenuTest : public CommandTest {
 protected:
  // Menus are toolkit objects.
  void SetUp() override {
    platform::testkit::App();
    CommandTest::SetUp();
  }
  // Five points, so 0 and 4 are the ends and 1 to 3 are inner points.
  Thing* Path(const char* tag, float z) {
    Thing* path = Add(tag, kPathTypeId);
    path->SetPoints({{0, 0, z}, {10, 0, z}, {20, 0, z}, {30, 0, z}, {40, 0, z}});
    return path;
  }
  // The menu for the selected points ({object index, point} pairs) of `paths`.
  platform::Menu Prepared(const std::vector<Thing*>& paths, const std::vector<int>& points,
                          int toolIndex = 8) {
    Select(std::vector<Object*>(paths.begin(), paths.end()));
    scene->SetSubObjectMode(true);
    // Cases reuse the same paths, so points selected by an earlier case must be dropped first.
    for (Thing* path : paths) path->ClearSubSelection();
    // Reads the list two at a time: {0, 4, 1, 0} selects point 4 of the first path, then point 0
    // of the second. An empty list selects no point.
    for (size_t i = 0; i + 1 < points.size(); i += 2)
      paths[points[i]]->SelectSubObject(SubObjectId::Make(points[i + 1], 0), true);
    platform::Menu menu = PointMenu();
    PreparePointEditMenu(menu, *scene, undo, toolIndex);
    return menu;
  }
};

TEST_F(PointEditMenuTest, SplitAndJoinFollowTheSelectedPoints) {
  Thing* a = Path("a", 0);
  Thing* b = Path("b", 50);
  const struct {
    const char* what;
    std::vector<int> points;
    bool split;
    bool join;
    bool pointCommands;  // delete and deselect
  } cases[] = {
      {"no point", {}, false, false, false},
      {"one inner point", {0, 2}, true, false, true},
      {"an end point", {0, 0}, false, false, true},
      {"two ends of one object", {0, 0, 0, 4}, false, false, true},
      {"ends of two objects", {0, 4, 1, 0}, false, true, true},
      {"two inner points of two objects", {0, 2, 1, 2}, false, false, true},
  };
  for (const auto& c : cases) {
    platform::Menu menu = Prepared({a, b}, c.points);
    EXPECT_EQ(menu.IsEnabled(1083), c.split) << c.what;
    EXPECT_EQ(menu.IsEnabled(1085), c.join) << c.what;
    EXPECT_EQ(menu.IsEnabled(1004), c.pointCommands) << c.what;
    EXPECT_EQ(menu.IsEnabled(1007), c.pointCommands) << c.what;
  }
}

TEST_F(PointEditMenuTest, TheMarksShowTheToolPointEditingAndInsertPoints) {
  Thing* a = Path("a", 0);
  const struct {
    int tool;
    // Tool 5 expects 0, which equals none of the ids tested below, so all five marks must be off.
    int checked;
  } cases[] = {{8, 1701}, {9, 1704}, {10, 1705}, {11, 1710}, {12, 1711}, {5, 0}};
  for (const auto& c : cases) {
    platform::Menu menu = Prepared({a}, {}, c.tool);
    for (int id : {1701, 1704, 1705, 1710, 1711})
      EXPECT_EQ(menu.IsChecked(id), id == c.checked) << c.tool << " " << id;
    // Prepared has switched sub-object mode on, while insert-points mode is still off.
    EXPECT_TRUE(menu.IsChecked(1082));
    EXPECT_FALSE(menu.IsChecked(1084));
  }
  scene->SetInsertPointsMode(true);
  platform::Menu menu = PointMenu();
  PreparePointEditMenu(menu, *scene, undo, 8);
  EXPECT_TRUE(menu.IsChecked(1084));
  // Nothing to undo or redo: both grayed, with their texts.
  EXPECT_FALSE(menu.IsEnabled(57643));
  EXPECT_FALSE(menu.IsEnabled(57644));
  EXPECT_EQ(menu.Text(57643), undo.UndoMenuText());
}

}  // namespace
}  // namespace caldrix::test
