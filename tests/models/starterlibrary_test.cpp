#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "foundation/math/matrix.h"
#include "mesh/mesh.h"
#include "mesh/meshgeometry.h"
#include "models/model.h"
#include "models/modellodset.h"
#include "models/modelpart.h"
#include "models/modeltest.h"

namespace caldrix {
namespace {

class StarterModelsTest : public test::ModelLibrary {};

// Every model of the starter accessory library reads, stands on the ground, has its three
// levels (each coarser than the one before) and its row in the folder's description file.
TEST_F(StarterModelsTest, EveryModelReadsWithItsLevelsAndDescription) {
  const std::filesystem::path folder =
      std::filesystem::path(CALDRIX_SOURCE_DIR) / "data" / "accessory" / "garden";
  const std::string description = test::TempDir::ReadUtf16(folder / "models.inf");
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".cxm") continue;
    ++count;
    const std::string name = entry.path().filename().string();
    Model model(name);
    ASSERT_TRUE(ReadModelBytes(model, test::TempDir::Read(entry.path().string()))) << name;
    ASSERT_NE(model.LodSet(), nullptr) << name;
    const ModelLodSet& set = *model.LodSet();
    EXPECT_GT(set.level(0)->CountTriangles(), 0) << name;
    EXPECT_LE(set.level(2)->CountTriangles(), set.level(1)->CountTriangles()) << name;
    EXPECT_LE(set.level(1)->CountTriangles(), set.level(0)->CountTriangles()) << name;
    // Standing on the ground; rocks sit a fifth of their height in it.
    const Box3& box = model.GetBounds();
    EXPECT_LE(box.minY, 0.01f) << name;
    EXPECT_GE(box.minY, -0.25f * (box.maxY - box.minY)) << name;
    EXPECT_NE(description.find(name + "\t"), std::string::npos) << name;
  }
  EXPECT_GE(count, 30);
  Model fallback("default");
  EXPECT_TRUE(ReadModelBytes(fallback, test::TempDir::Read(std::string(CALDRIX_SOURCE_DIR) +
                                                           "/data/default/default.cxm")));
}

// The railings' baluster models, the default one among them: each reads, stands on the ground
// and is listed in its folder's description file.
TEST_F(StarterModelsTest, BalusterModelsReadAndAreListed) {
  const std::filesystem::path folder =
      std::filesystem::path(CALDRIX_SOURCE_DIR) / "data" / "deck_fence" / "baluster";
  const std::string description = test::TempDir::ReadUtf16(folder / "models.inf");
  for (const char* name : {"Metal5.cxm", "Wood Square2.cxm", "Turned Wood3.cxm"}) {
    Model model(name);
    ASSERT_TRUE(ReadModelBytes(model, test::TempDir::Read((folder / name).string()))) << name;
    const Box3& box = model.GetBounds();
    EXPECT_NEAR(box.minY, 0.0f, 0.01f) << name;
    EXPECT_GT(box.maxY - box.minY, 20.0f) << name;
    EXPECT_NE(description.find(std::string(name) + "\t"), std::string::npos) << name;
  }
}

// The outdoor screen shows its movie to the models' front (-z), the side that a model placed
// unturned shows the starting perspective view: the screen faces that way, wound about its
// normal, in front of its frame, with the picture's left edge on the left seen from there (the
// world is left-handed: the smaller x) and its top row at the top.
TEST_F(StarterModelsTest, TheOutdoorScreenFacesTheFrontTheRightWayRound) {
  Model model("screen_outdoor.cxm");
  ASSERT_TRUE(
      ReadModelBytes(model, test::TempDir::Read(std::string(CALDRIX_SOURCE_DIR) +
                                                "/data/accessory/garden/screen_outdoor.cxm")));
  std::vector<FoundPart> screens;
  model.Root()->FindByPrefix("nocol_moviescreen", screens, Matrix::Identity, true);
  ASSERT_FALSE(screens.empty());
  const Box3& box = model.GetBounds();
  for (const FoundPart& screen : screens) {
    std::vector<Mesh*> meshes;
    screen.part->CollectMeshes(meshes, false, PartFilter::kAll);
    ASSERT_FALSE(meshes.empty());
    for (const Mesh* mesh : meshes) {
      std::vector<MeshVertex> vertices;
      mesh->GetTransformedVertices(MatrixProduct(screen.part->local, screen.parentWorld), vertices);
      Box3 picture;
      for (const MeshVertex& v : vertices) picture.AddPoint(v.position);
      for (const MeshVertex& v : vertices) {
        EXPECT_NEAR(v.normal.z, -1.0f, 1e-4f);
        EXPECT_NEAR(v.position.z, box.minZ, 1e-3f) << "the screen is the model's front";
        EXPECT_NEAR(v.u, (v.position.x - picture.minX) / (picture.maxX - picture.minX), 1e-4f);
        EXPECT_NEAR(v.v, (picture.maxY - v.position.y) / (picture.maxY - picture.minY), 1e-4f);
      }
      const std::vector<uint32_t>& indices = mesh->Geometry().indices;
      ASSERT_GT(indices.size(), 0u);
      for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const Point3& a = vertices[indices[i]].position;
        const Point3& b = vertices[indices[i + 1]].position;
        const Point3& c = vertices[indices[i + 2]].position;
        EXPECT_LT(Cross(b - a, c - a).z, 0.0f) << "triangle " << i / 3;
      }
    }
  }
}

}  // namespace
}  // namespace caldrix
