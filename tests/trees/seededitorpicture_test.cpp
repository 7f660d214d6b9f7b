#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "materials/objectpictures.h"
#include "trees/hdtreeseed.h"
#include "trees/registertypes.h"
#include "trees/seededitor.h"

namespace caldrix {
namespace {

using SeedEditorPictureTest = test::ObjectPictureTest<&RegisterTrees>;

// The seed designer showing the starter oak's oldest summer style with three trunks, as a user sees
// it in plan and in perspective.
TEST_F(SeedEditorPictureTest, OakWithThreeTrunks) {
  auto* editor = dynamic_cast<SeedEditor*>(table.CreateObject(SeedEditor::TypeId));
  ASSERT_NE(editor, nullptr);
  ASSERT_TRUE(editor->LoadSeedFile("data\\hdplant\\form\\oak.hdt"));
  for (int32_t i = 0; i < editor->StyleCount(); ++i) {
    if (editor->seed().styles[static_cast<size_t>(i)]->seasons & kSummer) editor->CurStyle = i;
  }
  editor->SetProp(SeedEditor::kNumTrunksRow, "3", nullptr);
  editor->SetProp(43, "40", nullptr);  // the trunks 40 inches apart
  editor->Update();
  const Box3 box = editor->GetBox3();
  ASSERT_FALSE(box.IsEmpty());
  const float height = box.maxY - box.minY;
  objects = {editor};
  ExpectPictures(std::filesystem::path(CALDRIX_TEST_DATA_DIR) / "goldens", "seededitor", {0, 0, 0},
                 std::max(box.maxX - box.minX, box.maxZ - box.minZ),
                 {0, height * 0.7f, -height * 1.2f}, {0, height * 0.45f, 0});
}

}  // namespace
}  // namespace caldrix
