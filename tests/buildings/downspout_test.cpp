/*
 * Hangs downspouts on house walls, builds them from the real fittings and checks shape, saved
 * keys, property rows, movement and bounds. The fixture sets the program folder and supplies
 * models through a cache hook; the fittings' part list outlives a single lookup, so it has to be
 * released when the folder changes. A typical test makes a house, attaches a pipe, sets its fields
 * directly and calls Update before it reads vertices, length or bounds. Expected heights and
 * distances are mostly taken from GetGutterOutlet, so they follow the house instead of fixed
 * numbers.
 */
#include "buildings/downspout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "buildings/building.h"
#include "buildings/downspoutelbow.h"
#include "buildings/registertypes.h"
#include "foundation/log.h"
#include "foundation/math/angles.h"
#include "foundation/math/matrix.h"
#include "foundation/math/screenrect.h"
#include "materials/familyfixture.h"
#include "materials/registertypes.h"
#include "mesh/mesh.h"
#include "mesh/meshgeometry.h"
#include "models/model.h"
#include "models/modelcache.h"
#include "models/modelpart.h"
#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "persist/dynmemstream.h"
#include "persist/persiststream.h"
#include "persist/superfilemgr.h"
#include "render/device/renderpass.h"
#include "platform/folders.h"

namespace caldrix::test {
namespace {

// The pipes are put together from the library's fittings, read from the source tree.
class DownspoutTest : public FamilyTest<RegisterBuildings> {
 protected:
  void SetUp() override {
    FamilyTest::SetUp();
    platform::SetProgramFolder(CALDRIX_SOURCE_DIR);
    SetSuperFileMgr(&files);
    RegisterMaterials();
    // Clears fittings that an earlier test may have looked up under another program folder.
    ReleaseDownspoutPartList();
    ModelCacheHooks hooks;
    // The hook returns a raw pointer while Instances owns the model. Holding unique_ptrs keeps
    // each model's address fixed when the vector grows, and every call makes a new model, even for
    // a path seen before.
    hooks.getModelInstance = [](std::string_view path) -> Model* {
      auto model = std::make_unique<Model>(path);
      model->Load();
      Instances().push_back(std::move(model));
      return Instances().back().get();
    };
    SetModelCacheHooks(hooks);
  }
  void TearDown() override {
    // The part list goes before the models the hook handed out. The file manager is unset here
    // because it points to a member of the fixture, which is destroyed after TearDown.
    ReleaseDownspoutPartList();
    Instances().clear();
    SetModelCacheHooks({});
    UnregisterMaterials();
    SetSuperFileMgr(nullptr);
    platform::SetProgramFolder({});
    FamilyTest::TearDown();
  }
  // A static function rather than a member, because the hook's lambda captures nothing. The list
  // outlives each test, so TearDown has to empty it.
  static std::vector<std::unique_ptr<Model>>& Instances() {
    static std::vector<std::unique_ptr<Model>> models;
    return models;
  }
  // The pipe's vertices as built.
  static std::vector<Point3> Shape(Downspout& pipe) {
    // Positions are in the model's own space, and only meshes directly on the root part are read.
    // at(0) throws when the pipe offers no model, so an empty result means a model without
    // vertices.
    std::vector<Model*> models;
    pipe.CollectModels(models);
    std::vector<Point3> points;
    for (const auto& mesh : models.at(0)->Root()->Meshes())
      for (const MeshVertex& v : mesh->Geometry().vertices) points.push_back(v.position);
    return points;
  }
  SuperFileMgr files;
  // The front wall lies on z = 0 and the house reaches to z = 240, so a point at z = -10 is just
  // outside that wall. A failed creation returns null, which callers have to check.
  Building* Square() {
    auto* house = dynamic_cast<Building*>(table.CreateObject(Building::TypeId));
    EXPECT_NE(house, nullptr);
    if (!house) return nullptr;
    house->SetFromPoints({{0, 0, 0}, {240, 0, 0}, {240, 0, 240}, {0, 0, 240}});
    house->Update();
    return house;
  }
  // Attach names only the house; PlaceNear then settles the wall and the distance along it, so it
  // has to come second. The helper does not call Update itself, which lets a test set more fields
  // before building.
  Downspout* OnWall(Building& house, const Point3& point) {
    auto* pipe = dynamic_cast<Downspout*>(table.CreateObject(Downspout::TypeId));
    EXPECT_NE(pipe, nullptr);
    if (!pipe) return nullptr;
    BuildingAttachment where;
    where.building = house.handle;
    pipe->Attach(where);
    EXPECT_TRUE(pipe->PlaceNear(point));
    return pipe;
  }
  static std::string Saved(Object& object) {
    DynMemStream stream;
    {
      PersistStream persist(&stream, PersistStream::kWrite);
      object.Save(persist);
    }
    return std::string(stream.bytes().begin(), stream.bytes().end());
  }
  // The saved keys without the stream's separators.
  static std::string Keys(const std::string& saved) {
    // The result serves for searching only; Load is given the original text with its zero bytes.
    std::string text;
    for (const char byte : saved)
      if (byte != 0) text.push_back(byte);
    return text;
  }
  static void Load(Object& object, const std::string& text) {
    DynMemStream stream;
    // The size is passed explicitly because the saved text holds zero bytes, where a C string
    // would end.
    stream.Write(text.data(), text.size());
    stream.Seek(0);
    PersistStream persist(&stream, PersistStream::kRead);
    object.Load(persist);
  }
};

TEST_F(DownspoutTest, KeysRoundTripAndTheTwoOffsetsAreReadInOrder) {
  Building* house = Square();
  ASSERT_NE(house, nullptr);
  Downspout* pipe = OnWall(*house, {100, 0, -10});
  ASSERT_NE(pipe, nullptr);
  // Two members are saved under the same key, Offset: the gap as one number and the attachment's
  // offset as a pair. Only their place in the stream tells them apart, so the gap has to come
  // before MaxHeight and the pair after BottomElbow.
  pipe->offset = 5.0f;
  pipe->attachment.offset = {3.0f, 4.0f};
  pipe->elbowAngle = 1;
  pipe->bottomElbow = 3;
  pipe->autoHeight = false;
  pipe->adjacent = true;
  pipe->Update();
  const std::string first = Saved(*pipe);
  const std::string keys = Keys(first);
  const size_t gap = keys.find("Offset=5");
  const size_t held = keys.find("Offset=3,4");
  ASSERT_NE(gap, std::string::npos);
  ASSERT_NE(held, std::string::npos);
  EXPECT_LT(gap, keys.find("MaxHeight="));
  EXPECT_LT(keys.find("BottomElbow=3"), held);
  auto* copy = dynamic_cast<Downspout*>(table.CreateObject(Downspout::TypeId));
  ASSERT_NE(copy, nullptr);
  Load(*copy, first);
  EXPECT_FLOAT_EQ(copy->offset, 5.0f);
  EXPECT_FLOAT_EQ(copy->attachment.offset[0], 3.0f);
  EXPECT_FLOAT_EQ(copy->attachment.offset[1], 4.0f);
  EXPECT_EQ(copy->elbowAngle, 1);
  EXPECT_FALSE(copy->autoHeight);
  EXPECT_TRUE(copy->adjacent);
  EXPECT_EQ(Saved(*copy), first);
}

TEST_F(DownspoutTest, LibraryFittingsBendByTheirNamedAngle) {
  for (const int32_t style : {0, 1})
    for (const int32_t angle : {-1, 0, 1, 2, 3})
      for (const char* variant : {"a", "b"}) {
        SCOPED_TRACE(std::to_string(style) + " " + std::to_string(angle) + variant);
        const DownspoutElbow* elbow = Downspout::GetElbow(style, angle, variant);
        ASSERT_NE(elbow, nullptr);
        // A second request gives the same pointer: the part list keeps the elbow and callers share
        // it.
        EXPECT_EQ(elbow, Downspout::GetElbow(style, angle, variant));
        // Angle -1 asks for the straight piece, which has no bend, no sideways reach and no drop
        // per run; BendDegrees is used for angles from 0 up.
        const float degrees = angle < 0 ? 0.0f : Downspout::BendDegrees(angle);
        EXPECT_NEAR(elbow->BendAngle * 180.0f / kPiF, degrees, 0.5f);
        EXPECT_FALSE(elbow->TopRing.empty());
        EXPECT_GT(elbow->PairHeight, 0.0f);
        if (angle < 0) {
          EXPECT_NEAR(elbow->PairReach, 0.0f, 1e-4f);
          EXPECT_FLOAT_EQ(elbow->DropPerRun, 0.0f);
        } else {
          EXPECT_GT(elbow->PairReach, 1.0f);
          // The expected value is the cotangent of the bend, the fall for each unit moved
          // sideways. A 45 degree bend gives tan(45) = 1, and a 30 degree bend gives tan(60),
          // about 1.73.
          EXPECT_NEAR(elbow->DropPerRun, std::tan(kPiF * 0.5f - elbow->BendAngle), 1e-3f);
        }
      }
}

TEST_F(DownspoutTest, AMissingFittingIsLoggedAndLeavesThePlaceholder) {
  std::vector<std::string> lines;
  SetLogSink([&lines](LogLevel, std::string_view text) { lines.emplace_back(text); });
  // The number becomes part of the file name, so 30 gives nosuch_30.cxm; variant "a" adds nothing
  // to the name in the message.
  EXPECT_EQ(DownspoutPartList().Get("data\\building\\gutter\\nosuch", 30, "a"), nullptr);
  // The sink refers to the local vector, so it is replaced as soon as the lookup is done.
  SetLogSink({});
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().find("Elbow data\\building\\gutter\\nosuch_30.cxm not found"), std::string::npos);
  Building* house = Square();
  ASSERT_NE(house, nullptr);
  Downspout* pipe = OnWall(*house, {120, 0, -10});
  ASSERT_NE(pipe, nullptr);
  // A program folder without the fittings.
  ReleaseDownspoutPartList();
  // With the part list just emptied, Update has to look in this folder; fittings still cached
  // would let it build the pipe after all.
  platform::SetProgramFolder(testing::TempDir());
  SetLogSink([](LogLevel, std::string_view) {});
  pipe->Update();
  SetLogSink({});
  // The pipe still offers a model here, but one without vertices.
  EXPECT_TRUE(Shape(*pipe).empty());
  EXPECT_FLOAT_EQ(pipe->totalLength, 0.0f);
}

// The gap is held to the roof's overhang; the offset pair of fittings is used only when the
// outlet stands at least one pair's reach out from the run, and then the drop moves it.
TEST_F(DownspoutTest, TheOffsetPairNeedsAPairsReachAndTheGapStopsAtTheOverhang) {
  Building* house = Square();
  ASSERT_NE(house, nullptr);
  house->roofOverhang = 12.0f;
  // The gap is held between 0 and the overhang: with an overhang of 12, a gap of 60 becomes 12 and
  // a gap of -3 becomes 0.
  EXPECT_FLOAT_EQ(Downspout::GetGutterOutlet(*house, 60.0f).along, 12.0f);
  EXPECT_FLOAT_EQ(Downspout::GetGutterOutlet(*house, -3.0f).along, 0.0f);
  Downspout* pipe = OnWall(*house, {120, 0, -10});
  ASSERT_NE(pipe, nullptr);
  // With no bottom fitting to lift the end, the pipe reaches the house's base, so its length and
  // lowest point compare directly with the outlet.
  pipe->bottomElbow = 0;
  const struct {
    const char* name;
    float overhang, gap;
    bool pair;
  } cases[] = {
      {"room for the pair", 12.0f, 0.0f, true},
      {"the gap at the overhang", 12.0f, 12.0f, false},
      {"a gap beyond the overhang", 12.0f, 60.0f, false},
      {"less than one pair's reach", 8.0f, 0.0f, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    house->roofOverhang = c.overhang;
    pipe->offset = c.gap;
    // Each case is built with drop 0 and again with 30, all else equal. A changed shape shows that
    // the pair is in use, since a straight pipe has no sloping part to move down.
    pipe->drop = 0.0f;
    pipe->Update();
    const std::vector<Point3> low = Shape(*pipe);
    const float length = pipe->totalLength;
    pipe->drop = 30.0f;
    pipe->Update();
    EXPECT_EQ(Shape(*pipe) != low, c.pair);
    const GutterOutlet outlet = Downspout::GetGutterOutlet(*house, c.gap);
    // A straight drop is as long as the outlet is high.
    if (!c.pair) {
      EXPECT_NEAR(length, outlet.height, 1e-2f);
    }
    EXPECT_NEAR(pipe->bounds.minY, house->baseHeight, 1e-2f);
    // The run stands the gap off the front wall (z = 0); the top reaches the outlet.
    EXPECT_LT(pipe->bounds.maxZ, 1e-3f);
    // Outward from the front wall is -z, so distances change sign and the largest z is the point
    // nearest the wall. With the pair that is the run, at the gap; without it the whole pipe hangs
    // below the outlet. For overhang 12 and gap 0 the run stands at about z = 0.
    EXPECT_NEAR(pipe->bounds.maxZ, c.pair ? -outlet.along : -outlet.outward, 0.6f);
    EXPECT_NEAR(pipe->bounds.maxY, house->baseHeight + outlet.height, 1e-2f);
  }
}

TEST_F(DownspoutTest, WithoutAutoHeightThePipeEndsMaxHeightBelowTheOutlet) {
  Building* house = Square();
  ASSERT_NE(house, nullptr);
  Downspout* pipe = OnWall(*house, {120, 0, -10});
  ASSERT_NE(pipe, nullptr);
  // The outlet's height counts from the house's base, so baseHeight is added wherever it is
  // compared with world bounds.
  const float outlet = Downspout::GetGutterOutlet(*house, 0.0f).height;
  // The bottom fitting stands its own height and 0.2 above that end.
  for (const auto& [bottom, lift] : {std::pair{0, 0.0f}, std::pair{1, 0.2f}, std::pair{3, 0.2f}}) {
    SCOPED_TRACE(bottom);
    pipe->bottomElbow = bottom;
    pipe->autoHeight = true;
    pipe->drop = 1.0f;
    pipe->Update();
    EXPECT_NEAR(pipe->bounds.minY, house->baseHeight + lift, 1e-2f);
    pipe->autoHeight = false;
    pipe->maxHeight = 40.0f;
    pipe->drop = 2.0f;
    pipe->Update();
    // If the outlet were 100 above the base, a maxHeight of 40 would put the end at 60, or at 60.2
    // with a bottom fitting.
    EXPECT_NEAR(pipe->bounds.minY, house->baseHeight + outlet - 40.0f + lift, 1e-2f);
    EXPECT_GT(pipe->totalLength, 40.0f - 1e-2f);
    EXPECT_GT(pipe->pieceCount, 1);
    // The drop reaches no further than the pipe does.
    pipe->drop = 40.0f;
    pipe->Update();
    const std::vector<Point3> limited = Shape(*pipe);
    // A drop of 40 already equals maxHeight, so a limited 200 has to give identical vertices.
    pipe->drop = 200.0f;
    pipe->Update();
    EXPECT_EQ(Shape(*pipe), limited);
    // (a bend may reach a fraction below its own outlet)
    EXPECT_GE(pipe->bounds.minY, house->baseHeight + outlet - 40.0f - 0.25f);
    // Nor through the ground.
    pipe->autoHeight = true;
    // The drop is still 200 from the step above; with autoHeight back on, the ground sets the
    // limit instead of maxHeight.
    pipe->Update();
    EXPECT_GE(pipe->bounds.minY, house->baseHeight - 0.25f);
  }
}

// Fed from the neighbouring wall's gutter: the nearer end of the wall, its middle counting as
// the end; a neighbour in line with the wall gives the plain outlet.
TEST_F(DownspoutTest, AdjacentTakesTheNearerEndsGutterRoundTheCorner) {
  const struct {
    bool adjacent;
    float dist;
    int32_t side;
  } sides[] = {{false, 0.2f, 0}, {false, 0.8f, 0}, {true, 0.0f, -1}, {true, 0.49f, -1}, {true, 0.5f, 1}, {true, 1.0f, 1}};
  // Side -1 is the wall's start, 1 its end, and 0 the wall's own gutter, which is the answer for
  // any dist when adjacent is off.
  for (const auto& c : sides) EXPECT_EQ(Downspout::AdjacentSide(c.adjacent, c.dist), c.side) << c.dist;
  auto* house = dynamic_cast<Building*>(table.CreateObject(Building::TypeId));
  ASSERT_NE(house, nullptr);
  // The extra corner at x = 120 splits the front into two walls in line. The wall at x = 60 thus
  // has a right-angled neighbour at one end and a straight one at the other.
  house->SetFromPoints({{0, 0, 0}, {120, 0, 0}, {240, 0, 0}, {240, 0, 240}, {0, 0, 240}});
  house->Update();
  Downspout* pipe = OnWall(*house, {60, 0, -10});
  ASSERT_NE(pipe, nullptr);
  const int32_t id = pipe->attachment.id;
  Point3 start, end;
  // The outline may run either way, so the segment decides which side is the real corner: -1 if
  // the wall starts at x = 0, otherwise 1.
  ASSERT_TRUE(house->GetWallSegment(id, start, end));
  // The wall's end at the house's corner (x = 0) and the one in line with the next wall.
  const int32_t atCorner = start.x < 1.0f ? -1 : 1;
  const GutterOutlet corner = Downspout::GetGutterOutlet(*house, id, atCorner, 0.0f);
  // The turn is signed by direction, so only its size, a quarter circle, is checked. An outlet
  // round a corner takes the "b" fittings and a plain one the "a" fittings.
  EXPECT_NEAR(std::fabs(corner.turn), kPiF * 0.5f, 1e-5f);
  EXPECT_EQ(corner.variant, "b");
  const GutterOutlet inLine = Downspout::GetGutterOutlet(*house, id, -atCorner, 0.0f);
  EXPECT_FLOAT_EQ(inLine.turn, 0.0f);
  EXPECT_EQ(inLine.variant, "a");
  EXPECT_FLOAT_EQ(Downspout::GetGutterOutlet(*house, id, 0, 0.0f).turn, 0.0f);
  pipe->adjacent = true;
  // 0.2 picks side -1 and 0.5 picks side 1, so one build goes round the corner and the other meets
  // the wall in line, whichever way the wall runs.
  for (const float dist : {0.2f, 0.5f}) {
    pipe->attachment.dist = dist;
    pipe->Update();
    EXPECT_FALSE(Shape(*pipe).empty()) << dist;
  }
}

TEST_F(DownspoutTest, MovedWithItsSelectedHouseItIsNotMovedTwice) {
  Building* house = Square();
  ASSERT_NE(house, nullptr);
  Downspout* pipe = OnWall(*house, {120, 0, -10});
  ASSERT_NE(pipe, nullptr);
  pipe->Update();
  const Matrix start = pipe->GetXform();
  const float dist = pipe->attachment.dist;
  // A selected house moves too and carries its pipe along, so the pipe's own move and turn must
  // leave its place on the wall unchanged.
  house->flags |= Object::kSelected;
  pipe->TranslateFrom(start, pipe->pos, {48, 0, 0}, false, false);
  pipe->RotateAbout(start, pipe->pos, pipe->pos, 0.0f, 1.0f);
  EXPECT_FLOAT_EQ(pipe->attachment.dist, dist);
  house->flags &= ~Object::kSelected;
  // A move straight up has no part along the wall, so dist stays even with the house unselected.
  pipe->TranslateFrom(start, pipe->pos, {0, 30, 0}, false, false);
  EXPECT_FLOAT_EQ(pipe->attachment.dist, dist);
  pipe->TranslateFrom(start, pipe->pos, {48, 0, 0}, false, false);
  // dist is a fraction of the wall's length: 48 along a wall of 240 changes it by 0.2. The sign
  // depends on the wall's direction, hence fabs.
  EXPECT_NEAR(std::fabs(pipe->attachment.dist - dist), 48.0f / 240.0f, 1e-3f);
}

TEST_F(DownspoutTest, RowsParseFormatAndClamp) {
  Downspout::BuildPropTemplate();
  const std::vector<Prop>& settings = GetPropTemplate(Downspout::TypeId);
  ASSERT_FALSE(settings.empty());
  EXPECT_EQ(settings.front().id, Downspout::kTitleRow);
  // The total length is a result of building, so the template leaves the row out while a pipe's
  // own GetProps includes it.
  EXPECT_LT(FindPropIndex(settings, Downspout::kTotalLengthRow), 0);
  auto* pipe = dynamic_cast<Downspout*>(table.CreateObject(Downspout::TypeId));
  ASSERT_NE(pipe, nullptr);
  // A new pipe starts with drop 1, but the template holds 0, so applying the settings changes it.
  EXPECT_FLOAT_EQ(pipe->drop, 1.0f);
  pipe->ApplyValues(settings);
  EXPECT_FLOAT_EQ(pipe->drop, 0.0f);
  EXPECT_EQ(pipe->elbowAngle, 2);
  EXPECT_TRUE(pipe->autoHeight);
  struct Case {
    int32_t id;
    const char* typed;
    const char* shown;
  };
  // Values out of range are clamped, not refused: an elbow angle of 7 becomes 3 and a max height
  // of 1 becomes 4. A gap typed as nan becomes 0, and 2 typed for a flag reads back as 1.
  for (const Case& c : {Case{Downspout::kElbowAngleRow, "7", "3"}, Case{Downspout::kBottomElbowRow, "2", "2"},
                        Case{Downspout::kDropRow, "500", "240.000000"},
                        Case{Downspout::kMaxHeightRow, "1", "4.000000"},
                        Case{Downspout::kOffsetRow, "nan", "0.000000"},
                        Case{Downspout::kAutoHeightRow, "0", "0"}, Case{Downspout::kAdjacentRow, "2", "1"}}) {
    pipe->SetProp(c.id, c.typed, nullptr);
    std::string value;
    pipe->GetProp(c.id, value, nullptr);
    EXPECT_EQ(value, c.shown) << c.id;
  }
  std::vector<Prop> props;
  pipe->GetProps(props);
  EXPECT_GE(FindPropIndex(props, Downspout::kTotalLengthRow), 0);
}

// The selection frame and the view culling use the pipe's box: it holds the built pipe where
// it stands, on a house away from the origin and on walls of every direction.
TEST_F(DownspoutTest, ThePipesBoxHoldsItsBuiltGeometryInWorldCoordinates) {
  auto* house = dynamic_cast<Building*>(table.CreateObject(Building::TypeId));
  ASSERT_NE(house, nullptr);
  // No wall is parallel to an axis and the house is far from the origin, so a box left in model
  // space or turned the wrong way would miss the vertices.
  house->SetFromPoints({{1000, 0, 500}, {1300, 0, 560}, {1260, 0, 800}, {980, 0, 760}});
  house->Update();
  const Point3 nearWalls[] = {{1150, 0, 520}, {1290, 0, 680}, {1120, 0, 790}, {985, 0, 630}};
  for (const Point3& near : nearWalls) {
    SCOPED_TRACE(near.x);
    Downspout* pipe = OnWall(*house, near);
    ASSERT_NE(pipe, nullptr);
    pipe->Update();
    std::vector<Model*> models;
    pipe->CollectModels(models);
    ASSERT_EQ(models.size(), 1u);
    const Matrix world = models[0]->Root()->world;
    const std::vector<Point3> shape = Shape(*pipe);
    ASSERT_FALSE(shape.empty());
    const Box3 boxes[] = {pipe->GetBox3(), pipe->GetRenderBox(), pipe->GetSelectionBox()};
    for (const Box3& box : boxes) {
      for (Point3 p : shape) {
        // p is a copy, so transforming it in place leaves shape in model space for the next box.
        world.TransformPoints(&p, 1);
        EXPECT_GE(p.x, box.minX - 1e-2f);
        EXPECT_LE(p.x, box.maxX + 1e-2f);
        EXPECT_GE(p.y, box.minY - 1e-2f);
        EXPECT_LE(p.y, box.maxY + 1e-2f);
        EXPECT_GE(p.z, box.minZ - 1e-2f);
        EXPECT_LE(p.z, box.maxZ + 1e-2f);
      }
      // The pipe hangs at its wall: its box lies close to where it was put.
      EXPECT_LT(std::hypot(near.x - std::clamp(near.x, box.minX, box.maxX),
                           near.z - std::clamp(near.z, box.minZ, box.maxZ)),
                30.0f);
    }
    // The matrix keeps its translation in the fourth row, which has to agree with pos.
    const Matrix xform = pipe->GetXform();
    EXPECT_NEAR(xform.m[3][0], pipe->pos.x, 1e-3f);
    EXPECT_NEAR(xform.m[3][2], pipe->pos.z, 1e-3f);
  }
}

// A view keeps its pass number when it turns from plan to perspective: the selection frame
// of the second camera is measured with that camera.
TEST_F(DownspoutTest, TheFrameFollowsTheCameraOfAPassThatKeepsItsNumber) {
  Building* house = Square();
  ASSERT_NE(house, nullptr);
  Downspout* pipe = OnWall(*house, {120, 0, -10});
  ASSERT_NE(pipe, nullptr);
  pipe->Update();
  RenderPass plan;
  plan.viewport = {0.0f, 0.0f, 800.0f, 600.0f};
  plan.passNumber = 1;
  plan.viewProjection = Matrix::Identity;
  // x and y are scaled by 1/400, so the house's far side at x = 240 lands at 0.6, inside the clip
  // range of -1 to 1.
  plan.viewProjection.m[0][0] = plan.viewProjection.m[1][1] = 1.0f / 400.0f;
  // Depth is scaled by 1/4000 and shifted by 0.5, so z = 240 gives 0.56 and points just in front
  // of the wall stay above 0.
  plan.viewProjection.m[2][2] = 1.0f / 4000.0f;
  plan.viewProjection.m[3][2] = 0.5f;
  // The copy keeps the viewport and pass number 1; only the projection is shifted. Bounds
  // remembered by pass number alone would be returned unchanged for it.
  RenderPass turned = plan;
  turned.viewProjection.m[3][0] = -0.5f;
  turned.viewProjection.m[3][1] = 0.25f;
  std::vector<Model*> models;
  pipe->CollectModels(models);
  ASSERT_EQ(models.size(), 1u);
  // The plan pass has to be measured first, so that the second call meets whatever the first one
  // left behind.
  const Box2 first = pipe->GetPlanBounds(plan);
  const Box2 second = pipe->GetPlanBounds(turned);
  const ScreenView screen{{0.0f, 0.0f, 800.0f, 600.0f}, turned.viewProjection};
  // The reference box comes straight from the model with the turned projection, bypassing the
  // pipe.
  const Box2 expected = models[0]->GetPlanBounds(screen, 0, 1.0f);
  ASSERT_FALSE(expected.IsEmpty());
  EXPECT_NE(first.minX, expected.minX);
  EXPECT_FLOAT_EQ(second.minX, expected.minX);
  EXPECT_FLOAT_EQ(second.minY, expected.minY);
  EXPECT_FLOAT_EQ(second.maxX, expected.maxX);
  EXPECT_FLOAT_EQ(second.maxY, expected.maxY);
}

TEST_F(DownspoutTest, WithoutItsHouseItShowsNothing) {
  auto* pipe = dynamic_cast<Downspout*>(table.CreateObject(Downspout::TypeId));
  ASSERT_NE(pipe, nullptr);
  // The pipe is not attached to a house yet, so there is no wall to choose.
  EXPECT_FALSE(pipe->PlaceNear({0, 0, 0}));
  pipe->Update();
  EXPECT_FLOAT_EQ(pipe->totalLength, 0.0f);
  Building* house = Square();
  ASSERT_NE(house, nullptr);
  Downspout* hung = OnWall(*house, {250, 0, 100});
  ASSERT_NE(hung, nullptr);
  EXPECT_EQ(hung->GetHost(), house);
  // 9999 names no wall of this house, so Build has to return false and leave the length at 0,
  // although the house itself is still there.
  hung->attachment.id = 9999;
  EXPECT_FALSE(hung->Build(*house));
  EXPECT_FLOAT_EQ(hung->totalLength, 0.0f);
}

}  // namespace
}  // namespace caldrix::test
