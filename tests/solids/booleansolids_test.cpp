/*
 * Checks that uniting, cutting and intersecting selected solids, and converting them to a custom
 * model, leave the right objects, volumes, selection and undo state in a scene. A test places
 * solids through the fixture's helpers, selects them in a numbered order, runs the command on the
 * scene, then collects the custom models found there and measures their meshes. The scene, object
 * table, undo list and the prepared message-box answer live in the fixture and are shared by the
 * steps of a test, so a loop that counts results has to empty the scene between passes or allow
 * for what earlier passes left.
 */
#include "solids/booleansolids.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "foundation/math/box3.h"
#include "materials/registertypes.h"
#include "mesh/csgsolid.h"
#include "mesh/mesh.h"
#include "objects/proptemplates.h"
#include "panels/creationpages.h"
#include "persist/appservices.h"
#include "platform/folders.h"
#include "solids/boxobj.h"
#include "solids/convertcustommodel.h"
#include "solids/custommodel.h"
#include "solids/cylinder.h"
#include "solids/extrusion.h"
#include "solids/registertypes.h"
#include "solids/solidsfixture.h"
#include "support/tempdir.h"
#include "view/tools/createfixture.h"

namespace caldrix::test {
namespace {

// A command id is this value plus the number of the operation. The tests that spell the ids out
// pass 9544 for a union, 9545 for a subtraction and 9546 for an intersection.
constexpr int32_t kUnionCommand = 9544;

// A design with the solids attached and the undo-filing host.
class BooleanSolidsTest : public CreationToolTest {
 protected:
  void SetUp() override {
    CreationToolTest::SetUp();
    // The solids enter the registry before the templates are built from that same registry; a type
    // registered afterwards would come too late for them.
    RegisterSolids(registry);
    BuildPropTemplates(registry);
    RegisterMaterials();
  }
  void TearDown() override {
    // What SetUp added on top of the base fixture goes first and the base fixture last, so these
    // calls still run with its objects in place.
    UnregisterMaterials();
    ResetCreationPages();
    CreationToolTest::TearDown();
  }
  template <typename T>
  T* Place(T* solid, const Point3& pos) {
    // Update runs between setting the position and adding to the scene, so the scene receives a
    // solid that is already built where it stands.
    solid->Pos = pos;
    solid->Update();
    scene->AddObject(solid);
    return solid;
  }
  // A box standing on the ground with its footprint centred on (x, z).
  BoxObj* AddBox(float x, float z, Point3 size) {
    auto* box = static_cast<BoxObj*>(table.CreateObject(BoxObj::TypeId));
    box->Size = size;
    return Place(box, {x, 0, z});
  }
  Cylinder* AddCylinder(float x, float z, float radius, float height) {
    auto* cylinder = static_cast<Cylinder*>(table.CreateObject(Cylinder::TypeId));
    // Equal radii make a straight cylinder with the same cross-section at each height. The volume
    // sums of the cutting test depend on that.
    cylinder->Radius1 = cylinder->Radius2 = radius;
    cylinder->Height = height;
    return Place(cylinder, {x, 0, z});
  }
  // Selects the objects in this order.
  void SelectInOrder(const std::vector<Object*>& objects) {
    Select(objects);
    // Numbers the objects 1, 2, 3 by their place in the list. The order matters for a subtraction,
    // where the first object is the body and the second the cutter.
    int32_t order = 0;
    for (Object* object : objects) object->SelectionOrder = ++order;
  }
  std::vector<CustomModel*> Results() {
    std::vector<CustomModel*> out;
    // Finds models by type alone, so a custom model used as an operand would be counted too if it
    // stayed in the scene. A count of 1 after such an operation therefore also shows that the
    // operand is gone.
    for (Object* object : InScene()) {
      if (auto* model = dynamic_cast<CustomModel*>(object)) out.push_back(model);
    }
    return out;
  }
  static double Volume(GeomObj& solid) { return MeasureSolid(solid.model()).volume; }
  // Whether the result's meshes bound a volume (corners on another triangle's edge allowed).
  static bool Closed(CustomModel& model) {
    std::vector<Mesh*> meshes;
    model.GetMeshes(meshes, 0, 0);
    return IsClosedSolid(std::vector<const Mesh*>(meshes.begin(), meshes.end()));
  }
};

TEST_F(BooleanSolidsTest, TwoBoxesGiveOneClosedModelWithTheVolumeOfTheFormula) {
  struct Case {
    CsgOperation operation;
    bool keep;
    double volume;
    bool firstStays;
    bool secondStays;
  } cases[] = {
      // Two 100 x 40 x 100 blocks overlapping by 50 x 40 x 50.
      {CsgOperation::CsgUnion, false, 2 * 400000.0 - 100000.0, false, false},
      {CsgOperation::CsgSubtract, false, 400000.0 - 100000.0, false, false},
      {CsgOperation::CsgSubtract, true, 400000.0 - 100000.0, false, true},
      {CsgOperation::CsgIntersect, false, 100000.0, false, false},
      {CsgOperation::CsgIntersect, true, 100000.0, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.operation) << (c.keep ? " keep" : ""));
    // Box a covers 0 to 100 in x and z, box b 50 to 150, and both are 40 high. A union therefore
    // gives 700000 and a subtraction 300000. With `keep` set, a subtraction leaves the cutter in
    // the scene and an intersection leaves both operands.
    BoxObj* a = AddBox(50, 50, {100, 40, 100});
    BoxObj* b = AddBox(100, 100, {100, 40, 100});
    SelectInOrder({a, b});
    ASSERT_TRUE(
        BooleanSelectedObjects(*scene, c.operation, kUnionCommand + int(c.operation), c.keep));
    EXPECT_EQ(Contains(a), c.firstStays);
    EXPECT_EQ(Contains(b), c.secondStays);
    const std::vector<CustomModel*> results = Results();
    ASSERT_EQ(results.size(), 1u);
    CustomModel* result = results.front();
    EXPECT_EQ(Selection(), std::vector<Object*>{result});
    scene->Tick();
    EXPECT_TRUE(Closed(*result));
    const SolidMeshStats stats = MeasureSolid(result->model());
    EXPECT_NEAR(stats.volume, c.volume, c.volume * 1e-3);
    // Placed at the bottom centre of the result, where the operands stood.
    const Box3 bounds = result->GetBox3();
    // The expected middle differs by operation: a union spans 0 to 150 and stands at x = 75, a
    // subtraction still spans 0 to 100 and stands at 50, an intersection spans 50 to 100 and
    // stands at 75.
    EXPECT_NEAR(result->Pos.x, (bounds.minX + bounds.maxX) / 2, 1e-3);
    EXPECT_NEAR(bounds.minY, 0, 1e-3);
    EXPECT_NEAR(bounds.maxY, 40, 1e-3);
    // Empties the scene for the next case; a model left here would make the next count of results
    // 2.
    DeleteSceneObjects();
    undo.Clear();
  }
}

TEST_F(BooleanSolidsTest, ACylinderCutFromABoxLeavesAClosedBoxLessThePrism) {
  // Sunk below the box's ground, and standing on it: then both bottoms lie in one plane.
  for (const float elevation : {-10.0f, 0.0f}) {
    SCOPED_TRACE(testing::Message() << "elevation " << elevation);
    BoxObj* box = AddBox(50, 50, {100, 40, 100});
    Cylinder* cylinder = AddCylinder(50, 50, 20, 60);
    cylinder->Elevation = elevation;
    cylinder->Update();
    // The cylinder is 60 high and reaches through the full 40 of the box at both elevations (-10
    // to 50, and 0 to 60), so 40/60 of its volume is cut away. The volume is measured from the
    // mesh because a cylinder with flat sides holds less than the formula for a round one.
    const double prism = Volume(*cylinder) * 40.0 / 60.0;
    SelectInOrder({box, cylinder});
    ASSERT_TRUE(BooleanSelectedObjects(*scene, CsgOperation::CsgSubtract, 9545, false));
    std::vector<CustomModel*> results = Results();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(Closed(*results.front()));
    EXPECT_NEAR(MeasureSolid(results.front()->model()).volume, 400000.0 - prism, 400.0);
    // The result is a solid again: a corner block cut from it.
    BoxObj* corner = AddBox(10, 10, {20, 80, 20});
    // The corner block covers 0 to 20 in x and z and rises above the box, so it removes 20 x 40 x
    // 20 = 16000. The hole spans 30 to 70 and stays clear of it, which lets the two losses simply
    // add up.
    SelectInOrder({results.front(), corner});
    ASSERT_TRUE(BooleanSelectedObjects(*scene, CsgOperation::CsgSubtract, 9545, false));
    results = Results();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(Closed(*results.front()));
    EXPECT_NEAR(MeasureSolid(results.front()->model()).volume, 400000.0 - prism - 16000.0, 400.0);
    DeleteSceneObjects();
    undo.Clear();
  }
}

TEST_F(BooleanSolidsTest, UndoRestoresTheOperandsToTheByteAndRedoTheModel) {
  BoxObj* a = AddBox(0, 0, {60, 30, 60});
  Cylinder* b = AddCylinder(30, 0, 20, 50);
  SelectInOrder({a, b});
  // The helper leaves the edit applied, which is why one more Undo below brings the operands back.
  CheckUndoesToTheByte(
      [&] { ASSERT_TRUE(BooleanSelectedObjects(*scene, CsgOperation::CsgUnion, 9544, false)); });
  ASSERT_TRUE(undo.Undo());
  EXPECT_TRUE(Contains(a));
  EXPECT_TRUE(Contains(b));
  EXPECT_TRUE(Results().empty());
  EXPECT_EQ(Selection().size(), 2u);
}

TEST_F(BooleanSolidsTest, DisjointIntersectionDeletesBothAndCreatesNothing) {
  BoxObj* a = AddBox(0, 0, {20, 20, 20});
  BoxObj* b = AddBox(200, 0, {20, 20, 20});
  SelectInOrder({a, b});
  // The boxes span -10 to 10 and 190 to 210 in x. An empty intersection still counts as a
  // successful command: it returns true and files an undo step, although no model appears.
  CheckUndoesToTheByte([&] {
    ASSERT_TRUE(BooleanSelectedObjects(*scene, CsgOperation::CsgIntersect, 9546, false));
  });
  ASSERT_TRUE(undo.Undo());
  ASSERT_TRUE(undo.Redo());
  EXPECT_FALSE(Contains(a));
  EXPECT_FALSE(Contains(b));
  EXPECT_TRUE(Results().empty());
}

TEST_F(BooleanSolidsTest, RefusedSelectionsChangeNothing) {
  BoxObj* a = AddBox(0, 0, {40, 40, 40});
  BoxObj* b = AddBox(20, 0, {40, 40, 40});
  BoxObj* c = AddBox(-20, 0, {40, 40, 40});
  // Without its caps the extrusion is an open shell that bounds no volume, so it is refused as an
  // operand. It was never added to the scene and goes straight to the table's delete queue.
  auto* open = static_cast<Extrusion*>(table.CreateObject(Extrusion::TypeId));
  open->AddCaps = false;
  EXPECT_FALSE(CanBeSolidOperand(open, CsgOperation::CsgUnion, true));
  EXPECT_TRUE(CanBeSolidOperand(a, CsgOperation::CsgUnion, true));
  EXPECT_FALSE(CanBeSolidOperand(nullptr, CsgOperation::CsgUnion, true));
  table.QueueDelete(open);

  const std::string before = DesignBytes();
  // Three objects, a single object, and a valid pair in sub-object mode are refused in turn. An
  // undo index of -1 at the end shows that none of the attempts filed a step.
  SelectInOrder({a, b, c});
  EXPECT_FALSE(BooleanSelectedObjects(*scene, CsgOperation::CsgUnion, 9544, false));
  SelectInOrder({a});
  EXPECT_FALSE(BooleanSelectedObjects(*scene, CsgOperation::CsgUnion, 9544, false));
  SelectInOrder({a, b});
  scene->SetSubObjectMode(true);
  EXPECT_FALSE(BooleanSelectedObjects(*scene, CsgOperation::CsgUnion, 9544, false));
  scene->SetSubObjectMode(false);
  EXPECT_EQ(undo.currentIndex(), -1);
  EXPECT_EQ(InScene().size(), 3u);
}

TEST_F(BooleanSolidsTest, AResultCanBeAnOperandAgain) {
  BoxObj* a = AddBox(0, 0, {40, 40, 40});
  BoxObj* b = AddBox(30, 0, {40, 40, 40});
  SelectInOrder({a, b});
  ASSERT_TRUE(BooleanSelectedObjects(*scene, CsgOperation::CsgUnion, 9544, false));
  CustomModel* first = Results().front();
  // The union spans -20 to 50 in x, 70 long, and holds 112000. The cutter takes x from 10 to 20,
  // just where the two boxes overlapped, and removes 10 x 10 x 40 = 4000 since only 40 of its 80
  // height lies inside.
  BoxObj* c = AddBox(15, 0, {10, 80, 10});
  SelectInOrder({first, c});
  ASSERT_TRUE(BooleanSelectedObjects(*scene, CsgOperation::CsgSubtract, 9545, false));
  const std::vector<CustomModel*> results = Results();
  ASSERT_EQ(results.size(), 1u);
  EXPECT_TRUE(Closed(*results.front()));
  const SolidMeshStats stats = MeasureSolid(results.front()->model());
  EXPECT_NEAR(stats.volume, 40.0 * 40 * 70 - 10.0 * 10 * 40, 10.0);
}

}  // namespace
}  // namespace caldrix::test

namespace caldrix::test {
namespace {

TEST_F(BooleanSolidsTest, ConvertingTwoBoxesMakesOneModelOfBothAndUndoesToTheByte) {
  BoxObj* a = AddBox(0, 0, {40, 20, 40});
  BoxObj* b = AddBox(100, 0, {20, 60, 20});
  SelectInOrder({a, b});
  // The conversion asks the user first, and this is the answer the message box will give. The
  // boxes do not touch, yet one model takes both: 32000 + 24000 = 56000.
  answer = kAnswerYes;
  CheckUndoesToTheByte([&] { ASSERT_TRUE(ConvertToCustomModel(*scene)); });
  const std::vector<CustomModel*> results = Results();
  ASSERT_EQ(results.size(), 1u);
  EXPECT_FALSE(Contains(a));
  EXPECT_FALSE(Contains(b));
  const SolidMeshStats stats = MeasureSolid(results.front()->model());
  EXPECT_NEAR(stats.volume, 40.0 * 20 * 40 + 20.0 * 60 * 20, 1.0);
  scene->Tick();
  const Box3 bounds = results.front()->GetBox3();
  EXPECT_NEAR(bounds.minX, -20, 1e-3);
  EXPECT_NEAR(bounds.maxX, 110, 1e-3);
  EXPECT_NEAR(bounds.minY, 0, 1e-3);
}

TEST_F(BooleanSolidsTest, ConvertingNeedsTheUsersYesAndAModel) {
  BoxObj* a = AddBox(0, 0, {40, 20, 40});
  SelectInOrder({a});
  answer = kAnswerNo;
  EXPECT_FALSE(ConvertToCustomModel(*scene));
  // One message proves that the question was asked before the refusal. The second attempt has the
  // user's yes but nothing selected, and fails as well.
  EXPECT_EQ(messages.size(), 1u);
  answer = kAnswerYes;
  SelectInOrder({});
  EXPECT_FALSE(ConvertToCustomModel(*scene));
  EXPECT_EQ(undo.currentIndex(), -1);
  EXPECT_TRUE(Contains(a));
}

TEST_F(BooleanSolidsTest, ConvertingStopsAboveTheTriangleLimitOfTheSettings) {
  // Two boxes of 12 triangles each: a limit of 24 lets them through, 23 stops them with both
  // numbers and changes nothing.
  TempDir program;
  const std::optional<std::filesystem::path> previous = platform::ProgramFolder();
  platform::SetProgramFolder(program.path());
  struct Case {
    int limit;
    bool converts;
  } cases[] = {{23, false}, {24, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.limit);
    // The file is rewritten before each conversion, so the limit has to be read anew by each call.
    // The boxes refused in the first pass stay in the scene unselected, and the second pass
    // converts just its own pair, hence one result at the end.
    program.Write("options.ini", "[Options]\nMaxCustomModelTris=" + std::to_string(c.limit) + "\n");
    BoxObj* a = AddBox(0, 0, {40, 20, 40});
    BoxObj* b = AddBox(100, 0, {20, 60, 20});
    SelectInOrder({a, b});
    answer = kAnswerYes;
    messages.clear();
    EXPECT_EQ(ConvertToCustomModel(*scene), c.converts);
    EXPECT_EQ(Contains(a), !c.converts);
    if (!c.converts) {
      // The first message is the question, the second the refusal that names the count and the
      // limit.
      ASSERT_EQ(messages.size(), 2u);
      EXPECT_NE(messages[1].find("24"), std::string::npos);
      EXPECT_NE(messages[1].find("23"), std::string::npos);
    }
  }
  platform::SetProgramFolder(previous ? *previous : std::filesystem::path());
  EXPECT_EQ(Results().size(), 1u);
}

TEST_F(BooleanSolidsTest, AModelLeftWithoutTrianglesShowsAPlaceholderBox) {
  BoxObj* a = AddBox(0, 0, {40, 20, 40});
  SelectInOrder({a});
  answer = kAnswerYes;
  ASSERT_TRUE(ConvertToCustomModel(*scene));
  CustomModel* model = Results().front();
  model->BuildEditMesh();
  model->editMode = CustomModel::kEditPoints;
  std::vector<SubObjectEntry> every;
  // Indices run from the highest to the lowest, so removing a point does not shift those still to
  // be removed. Each entry has the undo record at the same place in `undo`, and the records are
  // reversed below to put the points back in the opposite order.
  for (int32_t i = static_cast<int32_t>(model->points().size()); i-- > 0;)
    every.push_back({model, i});
  std::vector<PropExtra> undo(every.size());
  model->DeleteShapePoints(every, undo);
  EXPECT_TRUE(model->tris().empty());
  EXPECT_TRUE(model->points().empty());
  model->Update();
  const Box3 box = model->GetBox3();
  ASSERT_FALSE(box.IsEmpty());
  EXPECT_GT(box.maxX - box.minX, 1.0f);
  // Undo brings the block back in place of the placeholder.
  std::reverse(undo.begin(), undo.end());
  model->UndoDeleteShapePoints(undo);
  model->Update();
  EXPECT_EQ(model->CountTriangles(), 12);
  EXPECT_NEAR(model->GetBox3().maxX - model->GetBox3().minX, 40.0f, 1e-3f);
}

}  // namespace
}  // namespace caldrix::test
