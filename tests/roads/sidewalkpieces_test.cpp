/*
 * Checks the table that holds sidewalk cross-sections by curb type, piece kind and part, and the
 * search for the joint texture that belongs to a surface. The table is filled from the starter
 * model, which one test damages first to see which entries suffer. The texture search gets its
 * file check as a function, so it runs on a list of names and needs no files on disk.
 */
#include "roads/sidewalkpieces.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "models/model.h"
#include "models/modelpart.h"
#include "roads/sidewalkpiecemodel.h"

namespace caldrix::test {
namespace {

// The tests fill a table of their own, so the shared one that the road objects read is left alone.
class SidewalkPiecesTest : public ::testing::Test {
 protected:
  void TearDown() override { pieces.Clear(); }
  SidewalkPieceTable pieces;
};

TEST_F(SidewalkPiecesTest, TheStarterModelFillsEveryEntry) {
  EXPECT_TRUE(pieces.IsEmpty());
  Model model("Sidewalk");
  BuildSidewalkPieceModel(model);
  EXPECT_EQ(pieces.LoadFromModel(model), 0);
  EXPECT_FALSE(pieces.IsEmpty());
  for (int type = 0; type < SidewalkPieceTable::kCurbTypes; ++type) {
    for (int kind = 0; kind < SidewalkPieceTable::kPieceKinds; ++kind) {
      EXPECT_FALSE(pieces.Entry(type, kind, kPartSlab).columns.empty()) << type << " " << kind;
      // Type 0 has a slab but no curb, so its curb entries are empty by design and must not count
      // as faults.
      EXPECT_EQ(pieces.Entry(type, kind, kPartCurb).columns.empty(), type == 0)
          << type << " " << kind;
    }
  }
  // Every piece of a band shares its straight piece's cross-section.
  for (int type = 1; type < SidewalkPieceTable::kCurbTypes; ++type)
    EXPECT_EQ(pieces.Entry(type, kPieceWalkRamp, kPartCurb).columns.front().vertices.size(),
              pieces.Entry(type, kPieceStraight, kPartCurb).columns.front().vertices.size());
  EXPECT_FLOAT_EQ(pieces.DefaultCurbWidth(1), 6.0f);
  EXPECT_FLOAT_EQ(pieces.DefaultCurbWidth(2), 18.0f);
  EXPECT_FLOAT_EQ(pieces.DefaultCurbWidth(3), 12.0f);
  // An index outside the table gives an empty entry instead of reading past the end.
  EXPECT_TRUE(pieces.Entry(9, 0, 0).columns.empty());
}

// A piece missing from the model, or found twice, leaves only its entries empty: nothing ends
// the program.
TEST_F(SidewalkPiecesTest, FaultyPiecesStayEmpty) {
  Model model("Sidewalk");
  BuildSidewalkPieceModel(model);
  ModelPart* root = model.Root();
  ASSERT_NE(root, nullptr);
  // The digit in a part's name is the curb type and the rest the piece kind, so this empties entry
  // 2, kPieceWalkRamp.
  ASSERT_TRUE(root->RemoveChild(root->FindByName("nocol_curb2_walk_ramp")));
  root->AddChild(std::make_unique<ModelPart>("nocol_curb3_drive_left", &model));
  std::string faults;
  // One missing piece and one name found twice make two faults. The doubled piece loses its entry
  // altogether; neither of the two parts is picked.
  EXPECT_EQ(pieces.LoadFromModel(model, &faults), 2);
  EXPECT_NE(faults.find("nocol_curb2_walk_ramp"), std::string::npos);
  EXPECT_NE(faults.find("nocol_curb3_drive_left"), std::string::npos);
  EXPECT_TRUE(pieces.Entry(2, kPieceWalkRamp, kPartCurb).columns.empty());
  EXPECT_TRUE(pieces.Entry(3, kPieceDriveLeft, kPartCurb).columns.empty());
  EXPECT_FALSE(pieces.Entry(2, kPieceStraight, kPartCurb).columns.empty());
  Model empty("nothing");
  // Loading replaces the earlier contents even when nothing usable is found, so no pieces of the
  // previous model remain.
  EXPECT_GT(pieces.LoadFromModel(empty), 0);
  EXPECT_TRUE(pieces.IsEmpty());
}

TEST(SidewalkJointTextureTest, JointsAreFoundBesideTheSurface) {
  const std::set<std::string> files = {"data\\road\\sidewalk\\joint\\Stone Joint.png",
                                       "data\\road\\sidewalk\\joint\\Slab Joint.tga",
                                       "data\\road\\sidewalk\\joint\\Slab Joint.png"};
  const auto exists = [&files](const std::string& path) { return files.contains(path); };
  const char* fallback = "data\\road\\sidewalk\\joint\\Default Sidewalk Joint.tga";
  struct Case {
    const char* surface;
    const char* expected;
  };
  // "Slab.jpg" becomes "joint\Slab Joint" beside it, and .tga wins where both forms exist. The
  // fallback is returned although the list does not hold it, so its existence is not a condition.
  const Case cases[] = {
      {"data\\road\\sidewalk\\Slab.jpg", "data\\road\\sidewalk\\joint\\Slab Joint.tga"},
      // Only the .png form is there.
      {"data\\road\\sidewalk\\Stone.jpg", "data\\road\\sidewalk\\joint\\Stone Joint.png"},
      {"data\\road\\sidewalk\\Sidewalk1.jpg", fallback},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FindJointTextureName(c.surface, " Joint", fallback, exists), c.expected)
        << c.surface;
  // The surface's colour adjustments carry over.
  const std::string adjusted =
      FindJointTextureName("data\\road\\sidewalk\\Slab.jpg*2*10*5*0*0", " Joint", fallback, exists);
  EXPECT_EQ(adjusted.rfind("data\\road\\sidewalk\\joint\\Slab Joint.tga", 0), 0u) << adjusted;
  EXPECT_NE(adjusted.find("*2*10*5*"), std::string::npos) << adjusted;
  // A surface without a texture gets no joint texture either, not even the fallback.
  EXPECT_EQ(FindJointTextureName("", " Joint", fallback, exists), "");
}

}  // namespace
}  // namespace caldrix::test
