#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "materials/objectpictures.h"
#include "trees/hdtreeseed.h"
#include "trees/planteditor.h"
#include "trees/registertypes.h"

namespace caldrix {
namespace {

using PlantEditorPictureTest = test::ObjectPictureTest<&RegisterTrees>;

// The plant designer showing the starter fir at both ages and all four seasons, with a leafy
// entry on the mature summer and autumn plants, as a user sees it in plan and in perspective.
TEST_F(PlantEditorPictureTest, FirAtAllAgesAndSeasons) {
  auto* editor = dynamic_cast<PlantEditor*>(table.CreateObject(PlantEditor::TypeId));
  ASSERT_NE(editor, nullptr);
  editor->SetSeed("data\\hdplant\\form\\fir.hdt");
  editor->Bark = "data\\hdplant\\bark\\bark_pine.dds";
  FoliageInfo leaves;
  leaves.Ages = 1;
  leaves.Seasons = kSummer | kAutumn;
  leaves.Texture = "data\\hdplant\\foliage\\leaf_autumn.dds";
  leaves.Size.SetValue(10);
  editor->InsertFoliage(leaves, 0);
  editor->SetProp(PlantEditor::kAgeSeasonRow, "8", nullptr);
  editor->Update();
  ASSERT_EQ(editor->models().size(), 8u);
  const Box3 box = editor->GetBox3();
  ASSERT_FALSE(box.IsEmpty());
  const float height = box.maxY - box.minY;
  const Point3 centre{(box.minX + box.maxX) / 2, 0, (box.minZ + box.maxZ) / 2};
  const float width = std::max(box.maxX - box.minX, box.maxZ - box.minZ) * 0.6f;
  objects = {editor};
  ExpectPictures(std::filesystem::path(CALDRIX_TEST_DATA_DIR) / "goldens", "planteditor", centre,
                 width, {centre.x, height * 0.8f, centre.z - width * 1.1f},
                 {centre.x, height * 0.35f, centre.z});
}

}  // namespace
}  // namespace caldrix
