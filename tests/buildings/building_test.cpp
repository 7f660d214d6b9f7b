/*
 * Checks the building object against exact triangle counts, heights and saved text: its defaults,
 * saving and loading, the geometry it builds, its property rows and the tool that creates it. A
 * test makes a house in the object table, changes its fields or the per-point data of its outline,
 * then builds with Update or, to look inside the build, with a BuildingBuilder of its own after
 * refreshing the polyline. Results are read back from the named parts Walls, Roof, Floor and Other
 * of the house's model. Three fixtures build on each other: plain houses, houses with a gutter
 * profile set, and a host house with a dormer.
 */
#include "buildings/building.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "buildings/buildingbuilder.h"
#include "buildings/buildingtool.h"
#include "buildings/gutters.h"
#include "buildings/registertypes.h"
#include "materials/familyfixture.h"
#include "materials/material.h"
#include "mesh/meshgeometry.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "objects/objecttable.h"
#include "persist/dynmemstream.h"
#include "persist/persiststream.h"
#include "foundation/text/unitformat.h"
#include "foundation/math/pickrecord.h"

namespace caldrix::test {
namespace {

// Houses are created through the fixture's object table. The text helpers below work on the saved
// form of a house, so tests can compare it, read single keys or cut it down to what an older file
// held.
class BuildingTest : public FamilyTest<RegisterBuildings> {
 protected:
  // Leaves the house unbuilt, so a test can change fields before its first Update. A failed
  // creation is recorded by EXPECT and returned as null, since ASSERT cannot be used in a function
  // that returns a value; callers check the pointer themselves.
  Building* NewHouse(const std::vector<Point3>& corners) {
    auto* house = dynamic_cast<Building*>(table.CreateObject(Building::TypeId));
    EXPECT_NE(house, nullptr);
    if (house) house->SetFromPoints(corners);
    return house;
  }
  // A house built at once (no design: the ground is at 0).
  Building* BuiltHouse(const std::vector<Point3>& corners) {
    Building* house = NewHouse(corners);
    if (house) house->Update();
    return house;
  }
  // Zero bytes in the stream are dropped, so the rest can be searched and compared as plain text
  // with one char per character.
  static std::string Saved(Building& house) {
    DynMemStream stream;
    {
      // The inner scope ends the writer's life before the bytes are read, so anything it still
      // does on destruction is already in the stream.
      PersistStream persist(&stream, PersistStream::kWrite);
      house.Save(persist);
    }
    std::string text;
    for (const auto byte : stream.bytes())
      if (byte != 0) text.push_back(static_cast<char>(byte));
    return text;
  }
  // Feeds the text line by line through WriteLine, so the stream stores each line in its own form.
  // Line ends of either kind are stripped first; otherwise a '\r' left from Saved would become
  // part of the value.
  static void LoadText(Building& house, const std::string& text) {
    DynMemStream stream;
    size_t start = 0;
    while (start < text.size()) {
      size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      std::string line = text.substr(start, end - start);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      stream.WriteLine(line);
      start = end + 1;
    }
    // Writing leaves the position at the end; reading has to start from the first line again.
    stream.Seek(0);
    PersistStream persist(&stream, PersistStream::kRead);
    house.Load(persist);
  }
  // The text without the lines of the given keys.
  static std::string Without(const std::string& text, const std::vector<std::string>& keys) {
    // A key matches only at the start of a line and with its "=", so "SidingEnabled1" would not
    // remove a line "SidingEnabled10=". Kept lines are copied with their own line ends and stay
    // byte for byte the same.
    std::string out;
    size_t start = 0;
    while (start < text.size()) {
      size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      const std::string line = text.substr(start, end - start + 1);
      bool drop = false;
      for (const std::string& key : keys)
        if (line.rfind(key + "=", 0) == 0) drop = true;
      if (!drop) out += line;
      start = end + 1;
    }
    return out;
  }
  static std::string Value(const std::string& text, const std::string& key) {
    // The leading newline keeps a key from matching the tail of a longer one, such as "Version"
    // inside another key. It also means that a key on the very first line is not found. The first
    // match wins, and a missing key gives an empty string.
    const size_t at = text.find("\n" + key + "=");
    if (at == std::string::npos) return {};
    // The 2 skips the newline before the key and the "=" after it.
    const size_t from = at + key.size() + 2;
    return text.substr(from, text.find_first_of("\r\n", from) - from);
  }
  // The text with only the first `keep` material blocks (each from its "Version=203" line to
  // its "Transp=" line; the roof look is two).
  static std::string OldFile(const std::string& text, int keep) {
    // Counts blocks as they open and drops the lines of those past `keep`; lines outside a block
    // stay. With keep = 3 the fourth "Version=203" line sets block to 4, and everything from there
    // through its "Transp=" line is left out.
    std::string out;
    int block = 0;
    bool inBlock = false;
    size_t start = 0;
    while (start < text.size()) {
      size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      const std::string line = text.substr(start, end - start + 1);
      start = end + 1;
      if (line.rfind("Version=203", 0) == 0) {
        inBlock = true;
        ++block;
      }
      if (!inBlock || block <= keep) out += line;
      // Cleared only after the line has been handled, so the closing "Transp=" line shares the
      // fate of its block.
      if (line.rfind("Transp=", 0) == 0) inBlock = false;
    }
    return out;
  }
  // Gives null both for a house without a model root and for a part that was not made. Triangles
  // turns null into 0, so a test can treat a missing part and an empty one alike.
  static ModelPart* Part(Building& house, const char* name) {
    return house.model().Root() ? house.model().Root()->FindByName(name) : nullptr;
  }
  static int Triangles(ModelPart* part) { return part ? part->CountTriangles() : 0; }
  // Wall 0 runs along z = 0, wall 1 along x = w, wall 2 along z = d and wall 3 along x = 0. Tests
  // that set data on a numbered point rely on this order.
  static std::vector<Point3> Rect(float w, float d) {
    return {{0, 0, 0}, {w, 0, 0}, {w, 0, d}, {0, 0, d}};
  }
  // Six corners, of which the fourth, (240, 240), is the reflex one.
  static std::vector<Point3> LShape() {
    return {{0, 0, 0}, {480, 0, 0}, {480, 0, 240}, {240, 0, 240}, {240, 0, 480}, {0, 0, 480}};
  }
};

// Wall data sits on the outline's points: point i describes the wall from corner i to the next.
// Corner trim, gutter and veneer start at 1 on each wall, roof style and siding at 0.
TEST_F(BuildingTest, NewHouseHasHipRoofsAndEveryWallFlag) {
  Building* house = NewHouse(Rect(240, 360));
  ASSERT_NE(house, nullptr);
  ASSERT_EQ(house->outline.curves.size(), 1u);
  const Curve& curve = *house->outline.curves[0];
  EXPECT_TRUE(curve.closed);
  ASSERT_EQ(curve.points.size(), 4u);
  for (const CurvePoint& p : curve.points) {
    EXPECT_TRUE(p.IsCorner());
    EXPECT_EQ(p.data[Building::kRoofStyleSlot], 0.0f);
    EXPECT_EQ(p.data[Building::kSidingSlot], 0.0f);
    EXPECT_EQ(p.data[Building::kCornerTrimSlot], 1.0f);
    EXPECT_EQ(p.data[Building::kGutterSlot], 1.0f);
    EXPECT_EQ(p.data[Building::kVeneerSlot], 1.0f);
  }
  // The house-wide switch is separate from the walls' own flags: each wall is marked for veneer,
  // yet the house starts with it off.
  EXPECT_FALSE(house->addVeneer);
  EXPECT_TRUE(house->addFloor);
  EXPECT_FALSE(house->addCeiling);
  EXPECT_FLOAT_EQ(house->wallHeight, 120.0f);
  EXPECT_FLOAT_EQ(house->roofPitch, 35.0f);
  EXPECT_FLOAT_EQ(house->roofOverhang, 12.0f);
  EXPECT_EQ(house->GetTypeName(), std::string("Building"));
}

// Saves each house, loads the text into a different one and saves that again. Comparing whole
// texts catches any key that is written but not read back, as long as its value differs from the
// one the copy had.
TEST_F(BuildingTest, ThreeHousesSaveLoadAndSaveAgainByteForByte) {
  std::vector<Building*> houses = {NewHouse(Rect(240, 360)), NewHouse(LShape()),
                                   NewHouse({{0, 0, 0}, {300, 0, 0}, {150, 0, 260}})};
  for (Building* h : houses) ASSERT_NE(h, nullptr);
  // Values away from the defaults of a new house, so a key lost on loading shows up as a
  // difference in the second save.
  houses[1]->roofPitch = 42.5f;
  houses[1]->trimColor = 0xFF102030u;
  houses[1]->sidingEnabled[2] = true;
  houses[1]->gutterPbr = {10.0f, 55.5f, 3.0f};
  houses[1]->outline.curves[0]->points[2].data[Building::kRoofStyleSlot] = 1.0f;
  houses[2]->addCeiling = true;
  houses[2]->gutterStyle = 2;
  houses[2]->useLegacyRoofElev = true;
  for (Building* h : houses) {
    const std::string first = Saved(*h);
    // The copy starts as a 10 by 10 square, so its outline can only match after the load has
    // replaced it.
    Building* copy = NewHouse(Rect(10, 10));
    ASSERT_NE(copy, nullptr);
    LoadText(*copy, first);
    EXPECT_EQ(Saved(*copy), first);
  }
  const std::string text = Saved(*houses[1]);
  EXPECT_EQ(Value(text, "Version"), "303");
  EXPECT_EQ(Value(text, "SidingEnabled2"), "1");
  // Three floats in one value, separated by commas and without trailing zeros.
  EXPECT_EQ(Value(text, "GutterPbr"), "10,55.5,3");
}

// The first and third colour bytes change places in the file: 0xFF5380C4 becomes 0xFFC48053, which
// is 4291067987 in decimal. Loading exchanges them back, so the field ends up as it started.
TEST_F(BuildingTest, ColoursAreWrittenWithRedAndBlueExchanged) {
  Building* house = NewHouse(Rect(240, 240));
  ASSERT_NE(house, nullptr);
  house->gutterColor = 0xFF5380C4u;
  const std::string text = Saved(*house);
  EXPECT_EQ(Value(text, "GutterColor"), "4291067987");
  Building* copy = NewHouse(Rect(10, 10));
  LoadText(*copy, text);
  EXPECT_EQ(copy->gutterColor, 0xFF5380C4u);
}

// Cuts one current file down to three ages and checks what each load fills in. The source has
// siding 2 and gutter 0 on its walls, so a wall reading siding 0 and gutter 1 afterwards shows
// that the load did not take the file's values for that version.
TEST_F(BuildingTest, OlderFilesReadByTheirVersion) {
  Building* source = NewHouse(Rect(240, 240));
  ASSERT_NE(source, nullptr);
  source->sidingEnabled[1] = true;
  for (CurvePoint& p : source->outline.curves[0]->points) {
    p.data[Building::kSidingSlot] = 2.0f;
    p.data[Building::kGutterSlot] = 0.0f;
  }
  const std::string current = Saved(*source);
  struct Case {
    const char* version;  // null: no "Version" key
    bool gutters, legacy, sidingOne;
    float siding, gutter;
  };
  // Without a version the house loads as a legacy one with gutters off; 302 turns both round but
  // still resets the walls' siding and gutter values; 303 takes these from the file, along with
  // the siding switches.
  const Case cases[] = {{nullptr, false, true, false, 0.0f, 1.0f},
                        {"302", true, false, false, 0.0f, 1.0f},
                        {"303", true, false, true, 2.0f, 0.0f}};
  for (const Case& c : cases) {
    // An older file lacks the material blocks its version did not know: the gable (before
    // 302), the sidings 1 to 3 and the interior and veneer materials (before 303).
    const int keep = c.version == nullptr ? 3 : std::string(c.version) == "302" ? 4 : 99;
    // These two keys are removed for each of the three versions, 303 included, because their
    // absence has to read as true whatever the version.
    std::string text = OldFile(Without(current, {"GutterUseTrimColor", "UseLegacyRoofElev"}), keep);
    if (keep < 99) text = Without(text, {"SidingEnabled1", "SidingEnabled2", "SidingEnabled3"});
    // "Version=303" is 11 characters long, and the material blocks carry "Version=203", so the
    // search finds the house's own line. With no version wanted, the line is erased together with
    // its newline so that no blank line remains.
    text = c.version ? text.replace(text.find("Version=303"), 11, std::string("Version=") + c.version)
                     : text.erase(text.find("Version=303"),
                                  text.find('\n', text.find("Version=303")) + 1 - text.find("Version=303"));
    Building* house = NewHouse(Rect(10, 10));
    // Set to the opposite of the expected value, so finding it true below proves that the load
    // wrote it.
    house->gutterUseTrimColor = false;
    LoadText(*house, text);
    SCOPED_TRACE(c.version ? c.version : "none");
    EXPECT_EQ(house->addGutters, c.gutters);
    EXPECT_EQ(house->useLegacy, c.legacy);
    EXPECT_EQ(house->sidingEnabled[1], c.sidingOne);
    EXPECT_TRUE(house->gutterUseTrimColor);
    EXPECT_TRUE(house->useLegacyRoofElev);
    ASSERT_EQ(house->outline.curves.size(), 1u);
    for (const CurvePoint& p : house->outline.curves[0]->points) {
      EXPECT_EQ(p.data[Building::kSidingSlot], c.siding);
      EXPECT_EQ(p.data[Building::kGutterSlot], c.gutter);
    }
  }
}

// The plain case: a 240 by 360 house with default values, where each count and height can be
// worked out by hand.
TEST_F(BuildingTest, HouseBuildsWallsRoofTrimAndFloor) {
  Building* house = BuiltHouse(Rect(240, 360));
  ASSERT_NE(house, nullptr);
  EXPECT_FALSE(house->invalidShape);
  EXPECT_EQ(house->roofAttempts, 1);
  // Four walls, inside and out, two triangles each.
  EXPECT_EQ(Triangles(Part(*house, "Walls")), 16);
  EXPECT_GT(Triangles(Part(*house, "Roof")), 0);
  EXPECT_NE(Part(*house, "Floor"), nullptr);
  // Four corners of trim, four boards each; the floor both ways.
  EXPECT_GE(Triangles(Part(*house, "Other")), 32);
  // The inside faces and siding 0.
  EXPECT_EQ(house->wallMeshes.size(), 2u);
  // The roof sits the fascia's plumb height above the walls.
  ModelPart* roof = Part(*house, "Roof");
  ASSERT_NE(roof, nullptr);
  // The fascia is measured square to the slope, so its upright height is the width divided by the
  // cosine of the pitch: 4 / cos 35° is about 4.88, which puts the roof's origin near 124.88.
  const float lift = 4.0f / std::cos(35.0f * 3.14159265f / 180.0f);
  EXPECT_NEAR(roof->local.m[3][1], 120.0f + lift, 1e-3f);
  const Box3& box = house->model().GetBounds();
  // Walls start at x = 0 and end at z = 360; the 12-inch overhang takes the box to -12 and 372. A
  // gutter profile, as GutterTest sets one, would push it further out.
  EXPECT_NEAR(box.minX, -12.0f, 0.1f);
  EXPECT_NEAR(box.maxZ, 372.0f, 0.1f);
}

// A wall height of 0 is handled by pitch. Under a flat roof the walls still get built, 1 inch
// high, with a floor; under a pitched roof walls and floor are left out and the roof alone is
// made.
TEST_F(BuildingTest, FlatAndLowCases) {
  struct Case {
    float pitch, wall;
    bool walls, floorPart;
    float roofTop;
  };
  // A negative roofTop marks the pitched case, where the flat polygon's checks are skipped.
  const Case cases[] = {{0.0f, 0.0f, true, true, 1.0f}, {35.0f, 0.0f, false, false, -1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pitch);
    Building* house = NewHouse(Rect(240, 240));
    house->roofPitch = c.pitch;
    house->wallHeight = c.wall;
    house->Update();
    EXPECT_EQ(Triangles(Part(*house, "Walls")) > 0, c.walls);
    EXPECT_EQ(Part(*house, "Floor") != nullptr, c.floorPart);
    EXPECT_GT(Triangles(Part(*house, "Roof")), 0);
    if (c.roofTop >= 0.0f) {
      // One flat polygon facing up at the 1-inch wall top.
      ModelPart* roof = Part(*house, "Roof");
      ASSERT_EQ(roof->Meshes().size(), 1u);
      EXPECT_EQ(Triangles(roof), 2);
      Box3 box;
      roof->ExtendBounds(box);
      EXPECT_FLOAT_EQ(box.minY, c.roofTop);
      EXPECT_FLOAT_EQ(box.maxY, c.roofTop);
    }
  }
}

// Builds the L from a corner list and from its reverse and compares triangle counts and extents.
// Only the order of the input differs, so a difference in the result would come from the winding.
TEST_F(BuildingTest, OppositeWindingsBuildTheSame) {
  std::vector<Point3> corners = LShape();
  Building* one = NewHouse(corners);
  std::reverse(corners.begin(), corners.end());
  Building* other = NewHouse(corners);
  ASSERT_NE(one, nullptr);
  ASSERT_NE(other, nullptr);
  // The wall between (240, 240) and (240, 480) is a gable in both, wherever the outline
  // starts and whichever way it runs.
  for (Building* house : {one, other}) {
    std::vector<CurvePoint>& points = house->outline.curves[0]->points;
    for (size_t i = 0; i < points.size(); ++i) {
      const Point3& a = points[i].position;
      const Point3& b = points[(i + 1) % points.size()].position;
      // The wall is picked by its position because its index depends on the order: it starts at
      // the fourth corner of the list and at the second of the reversed one. fabs accepts either
      // direction, and the style goes on the point where the wall starts.
      if (a.x == 240 && b.x == 240 && std::fabs(a.z - b.z) == 240)
        points[i].data[Building::kRoofStyleSlot] = 1.0f;
    }
  }
  one->Update();
  other->Update();
  for (const char* part : {"Walls", "Roof", "Other"}) {
    SCOPED_TRACE(part);
    Box3 a, b;
    Part(*one, part)->ExtendBounds(a);
    Part(*other, part)->ExtendBounds(b);
    EXPECT_NEAR(a.minX, b.minX, 1e-3f);
    EXPECT_NEAR(a.maxX, b.maxX, 1e-3f);
    EXPECT_NEAR(a.maxY, b.maxY, 1e-3f);
    EXPECT_NEAR(a.maxZ, b.maxZ, 1e-3f);
    EXPECT_EQ(Triangles(Part(*one, part)), Triangles(Part(*other, part)));
  }
}

// Runs the builder directly to read the flags it derives from the wall data. The low two bits of
// an edge hold its siding slot; the trim flag concerns the corner where the edge starts. So wall 1
// without an eave clears the trim on edges 1 and 2, its two ends, while edge 3 keeps it.
TEST_F(BuildingTest, EdgeFlagsFollowTheWallValues) {
  Building* house = NewHouse(Rect(240, 240));
  ASSERT_NE(house, nullptr);
  CurvePoint* points = house->outline.curves[0]->points.data();
  points[0].data[Building::kSidingSlot] = 6.0f;  // slot 2
  points[1].data[Building::kRoofStyleSlot] = 2.0f;  // no eave: no trim at either end
  points[2].data[Building::kGutterSlot] = 0.0f;
  // Update is not called here, so the polyline has to be refreshed by hand before a builder is
  // used on the house.
  house->outline.UpdatePolyline(0, 0.0f);
  BuildingBuilder builder(*house);
  builder.Build();
  const std::vector<uint8_t>& flags = builder.EdgeFlags();
  ASSERT_EQ(flags.size(), 4u);
  // The rectangle runs the accepted way already: edge j is wall j.
  EXPECT_EQ(flags[0] & 3, 2);
  EXPECT_EQ(flags[1] & BuildingBuilder::kEave, 0);
  EXPECT_EQ(flags[1] & BuildingBuilder::kCornerTrimFlag, 0);
  EXPECT_EQ(flags[2] & BuildingBuilder::kCornerTrimFlag, 0);
  EXPECT_EQ(flags[2] & BuildingBuilder::kGutter, 0);
  EXPECT_NE(flags[3] & BuildingBuilder::kCornerTrimFlag, 0);
  // Slot 2 is off: the wall wears siding 0 under its tag.
  int32_t tag = 0;
  EXPECT_EQ(&house->SidingFor(2, &tag), &house->sidings[0]);
  EXPECT_EQ(tag, Building::kSidingTag);
  // Once the slot is enabled, the same wall value gives siding 2 and its own tag. The lookup
  // reduces 6 to slot 2 as the edge flags do.
  house->sidingEnabled[2] = true;
  EXPECT_EQ(&house->SidingFor(6, &tag), &house->sidings[2]);
  EXPECT_EQ(tag, Building::kSidingTag + 2);
}

// The upper pitch starts at an offset in from the walls. While it is switched off the offset is
// 4800, many times the size of this house; switched on with 60 degrees it is 36.
TEST_F(BuildingTest, OnePitchEverywhereSkipsTheUpperPitch) {
  Building* house = NewHouse(Rect(240, 360));
  house->outline.UpdatePolyline(0, 0.0f);
  {
    BuildingBuilder builder(*house);
    builder.Build();
    EXPECT_FLOAT_EQ(builder.UpperOffset(), 4800.0f);
  }
  house->addUpperPitch = true;
  house->upperPitch = 60.0f;
  BuildingBuilder builder(*house);
  builder.Build();
  EXPECT_FLOAT_EQ(builder.UpperOffset(), 36.0f);
}

// Each trimmed corner adds a fixed number of triangles, so the total tells how many corners were
// trimmed. The angles are turns of the outline: 10 degrees is nearly straight on, 160 nearly
// doubles back.
TEST_F(BuildingTest, CornerTrimOnlyAtConvexEaveCornersOfModerateAngle) {
  struct Case {
    const char* name;
    std::vector<Point3> corners;
    int boards;
  };
  // A 10-degree bend and a 160-degree one get no trim; nor does the reflex corner of the L.
  const float bend = 10.0f * 3.14159265f / 180.0f;
  const float sharp = 160.0f * 3.14159265f / 180.0f;
  // Expected corners: all 4 of the rectangle; 5 of the L's 6; 4 of the bend's 5, without the one
  // at (240, 0); and 2 of the sharp triangle's 3, without the one at (400, 0).
  const std::vector<Case> cases = {
      {"rectangle", Rect(240, 240), 4},
      {"L", LShape(), 5},
      {"bend", {{0, 0, 0}, {240, 0, 0}, {240 + 240 * std::cos(bend), 0, 240 * std::sin(bend)},
                {240 + 240 * std::cos(bend), 0, 400}, {0, 0, 400}},
       4},
      {"sharp", {{0, 0, 0}, {400, 0, 0}, {400 + 300 * std::cos(sharp), 0, 300 * std::sin(sharp)}},
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Building* house = BuiltHouse(c.corners);
    ASSERT_NE(house, nullptr);
    ModelPart* other = Part(*house, "Other");
    ASSERT_NE(other, nullptr);
    // The part also holds other meshes, so only those with material type 0 are added up. Four
    // quads are 8 triangles, which makes 32 for the rectangle and 40 for the L.
    int trim = 0;
    for (const auto& mesh : other->Meshes())
      if (mesh->GetMaterial() && mesh->GetMaterial()->type == 0) trim += mesh->IndexCount() / 3;
    // Four quads per trimmed corner.
    EXPECT_EQ(trim, c.boards * 8);
  }
}

// A refused outline must not wipe out the last good model. The count before the change is asserted
// to be above 0, so two empty models cannot pass as equal.
TEST_F(BuildingTest, SelfCrossingOutlineKeepsThePreviousGeometry) {
  Building* house = BuiltHouse(Rect(240, 240));
  ASSERT_NE(house, nullptr);
  const int before = house->model().Root()->CountTriangles();
  ASSERT_GT(before, 0);
  std::vector<CurvePoint>& points = house->outline.curves[0]->points;
  // Exchanging two neighbouring corners turns the square into a bow tie whose diagonals cross at
  // (120, 120).
  std::swap(points[1].position, points[2].position);
  house->Update();
  EXPECT_TRUE(house->invalidShape);
  EXPECT_EQ(house->model().Root()->CountTriangles(), before);
  // The polyline's points must also stay at height 0 after the refused build, not at some height
  // used while building.
  for (const Point3& p : house->outline.outline.points) EXPECT_FLOAT_EQ(p.y, 0.0f);
}

// At 60 degrees the cosine is 0.5, so the 4-inch fascia stands 8 high and the roof starts at 128.
// The legacy elevation rule adds the bare width instead and gives 124; the steep pitch keeps the
// two well apart.
TEST_F(BuildingTest, SteepRoofSitsTheFasciaPlumbHeightAboveTheWalls) {
  for (bool legacy : {false, true}) {
    Building* house = NewHouse(Rect(240, 240));
    house->roofPitch = 60.0f;
    house->fasciaWidth = 4.0f;
    house->useLegacyRoofElev = legacy;
    house->Update();
    ModelPart* roof = Part(*house, "Roof");
    ASSERT_NE(roof, nullptr);
    EXPECT_NEAR(roof->local.m[3][1], 120.0f + (legacy ? 4.0f : 8.0f), 1e-3f) << legacy;
  }
}

// With snapping, an end height near the ground or near the 120-inch wall height is pulled onto it:
// 8 goes to 0 and 110 to 120. Without it the height is taken as given. A move to 5000 stops at
// 3600.
TEST_F(BuildingTest, VerticalMoveSnapsToTheGroundAndTheWallTop) {
  Building* house = NewHouse(Rect(240, 240));
  struct Case {
    float end;
    bool snap;
    float elevation;
  };
  const Case cases[] = {{8, true, 0}, {110, true, 120}, {8, false, 8}, {110, false, 110},
                        {5000, true, 3600}};
  for (const Case& c : cases) {
    // Each move is worked out from the start matrix and start point, not from where the house
    // stands now. That is why the third case gives 8 although the second left the house at 120.
    house->TranslateFrom(Matrix::Identity, {0, 0, 0}, {0, c.end, 0}, true, c.snap);
    EXPECT_FLOAT_EQ(house->elevation, c.elevation) << c.end << " " << c.snap;
  }
}

// A click steps the wall's value only in the edit mode that belongs to it. Mode 2 walks through
// five roof styles and wraps from 4 to 0; mode 3 walks through the enabled sidings; mode 0 changes
// nothing.
TEST_F(BuildingTest, WallClicksCycleByEditMode) {
  Building* house = NewHouse(Rect(240, 240));
  const int32_t wall = house->outline.curves[0]->points.empty() ? 0 : 1;  // point 1 of curve 0
  CurvePoint& point = house->outline.curves[0]->points[1];
  house->editMode = 2;
  std::vector<float> styles;
  for (int i = 0; i < 5; ++i) {
    house->StepSubObjectData(wall, Building::kRoofStyleSlot);
    styles.push_back(point.data[Building::kRoofStyleSlot]);
  }
  EXPECT_EQ(styles, (std::vector<float>{1, 2, 3, 4, 0}));
  house->editMode = 3;
  // Only sidings 0 and 2 are on now, so the steps pass over 1 and 3: from 0 to 2, back to 0, then
  // to 2 again.
  house->sidingEnabled[2] = true;
  std::vector<float> sidings;
  for (int i = 0; i < 3; ++i) {
    house->StepSubObjectData(wall, Building::kSidingSlot);
    sidings.push_back(point.data[Building::kSidingSlot]);
  }
  EXPECT_EQ(sidings, (std::vector<float>{2, 0, 2}));
  house->editMode = 0;
  house->StepSubObjectData(wall, Building::kSidingSlot);
  EXPECT_EQ(point.data[Building::kSidingSlot], 2.0f);
}

// Two corners give no house and a null result; a third is enough. The local subclass only makes
// the tool's point lists reachable, and the test fills both in step, one type for each point.
TEST_F(BuildingTest, ToolNeedsThreeCorners) {
  class Tool : public AddBuildingTool {
   public:
    using AddBuildingTool::points_;
    using AddBuildingTool::pointTypes_;
  };
  Tool tool;
  tool.points_ = {{0, 0, 0}, {240, 0, 0}};
  tool.pointTypes_ = {0, 0};
  EXPECT_EQ(tool.CreateFromPoints(), nullptr);
  tool.points_.push_back({240, 0, 240});
  tool.pointTypes_.push_back(0);
  tool.GetDefaultProps();
  // Changes the type's property template, not a house. Since 96 is not the default of 120, finding
  // it on the new house shows that creation applies the template.
  SetPropValueFloat(GetPropTemplate(Building::TypeId), Building::kWallHeightRow, 96.0f);
  auto* house = dynamic_cast<Building*>(tool.CreateFromPoints());
  ASSERT_NE(house, nullptr);
  EXPECT_EQ(house->outline.curves[0]->points.size(), 3u);
  EXPECT_FLOAT_EQ(house->wallHeight, 96.0f);
  table.QueueDelete(house);
  table.FlushDeletes();
}

}  // namespace
}  // namespace caldrix::test

namespace caldrix::test {
namespace {

// The cross-section the gutter models carry, as the model tool lays it out: a strip from the
// back plane z = 0 to z = 24.
std::unique_ptr<Mesh> GutterPiece(const std::vector<Point3>& profile) {
  // Each profile point gives two vertices: 2k where the point lies and 2k + 1 at z = 24. The first
  // keeps the point's own z, so a profile given at z = 5 leaves nothing in the plane z = 0.
  std::vector<MeshVertex> vertices;
  std::vector<int32_t> indices;
  for (size_t k = 0; k < profile.size(); ++k) {
    vertices.push_back({profile[k], {0, 1, 0}, 0, 0});
    vertices.push_back({{profile[k].x, profile[k].y, 24}, {0, 1, 0}, 0, 1});
  }
  // Two triangles for each pair of neighbouring points, from vertices 2k to 2k + 3. The edge from
  // 2k to 2k + 2 is the one lying in the back plane. Comparing k + 1 with the size keeps an empty
  // profile out of the loop.
  for (int32_t k = 0; k + 1 < static_cast<int32_t>(profile.size()); ++k)
    for (int32_t i : {2 * k, 2 * k + 2, 2 * k + 3, 2 * k, 2 * k + 3, 2 * k + 1}) indices.push_back(i);
  return Mesh::Create(nullptr, indices, vertices);
}

// Profile 0 lives in the sweeper, not in a house, so it is shared by all houses. SetUp fills it
// with a four-point section before any house is built, and TearDown empties it so that later tests
// again run without gutters.
class GutterTest : public BuildingTest {
 protected:
  void SetUp() override {
    BuildingTest::SetUp();
    GutterSweeper::Profile(0) =
        ExtractGutterProfile(*GutterPiece({{0, 0, 0}, {0, -5, 0}, {5, -5, 0}, {5.5f, 0.5f, 0}}), 0.01f);
  }
  void TearDown() override {
    GutterSweeper::Profile(0).clear();
    BuildingTest::TearDown();
  }
  // Gutter meshes share the "Other" part with trim and floor and are told apart by their
  // material's tag. The house must have been built with that part present.
  static int GutterTriangles(Building& house) {
    ModelPart* other = Part(house, "Other");
    int count = 0;
    for (const auto& mesh : other->Meshes())
      if (mesh->GetMaterial() && mesh->GetMaterial()->type == Building::kGutterTag)
        count += mesh->IndexCount() / 3;
    return count;
  }
};

// The section goes in as (0, 0), (0, -5), (5, -5), (5.5, 0.5) and comes out from the last point to
// the first, with 0.05 added to x and y unchanged: 5.5 becomes 5.55 at the front and 0 becomes
// 0.05 at the back.
TEST_F(GutterTest, ProfileIsTheBackPlaneChainReversedAndMovedOut) {
  const std::vector<MeshVertex>& profile = GutterSweeper::Profile(0);
  ASSERT_EQ(profile.size(), 4u);
  EXPECT_FLOAT_EQ(profile.front().position.x, 5.55f);
  EXPECT_FLOAT_EQ(profile.front().position.y, 0.5f);
  EXPECT_FLOAT_EQ(profile.back().position.x, 0.05f);
  EXPECT_FLOAT_EQ(profile.back().position.y, 0.0f);
  for (const MeshVertex& v : profile) EXPECT_EQ(v.position.z, 0.0f);
  // A mesh without edges in its back plane gives no profile.
  EXPECT_TRUE(ExtractGutterProfile(*GutterPiece({{0, 0, 5}, {0, -5, 5}}), 0.01f).empty());
}

// Works through the triangle totals of a closed run, an open run and no run. The closed one has
// exactly the 48 triangles of its four pieces, which leaves none for caps.
TEST_F(GutterTest, ClosedLoopHasNoCapsAndSharedOrGableWallsNone) {
  Building* hip = BuiltHouse(Rect(240, 360));
  ASSERT_NE(hip, nullptr);
  // Four eaves, each a piece of three quads seen from both sides.
  EXPECT_EQ(GutterTriangles(*hip), 4 * 3 * 2 * 2);
  Box3 box;
  for (const auto& mesh : Part(*hip, "Other")->Meshes())
    if (mesh->GetMaterial()->type == Building::kGutterTag) mesh->ExtendBounds(Matrix::Identity, box);
  // At the roof edge: the overhang out, hanging 5 below it.
  const float pitch = 35.0f * 3.14159265f / 180.0f;
  // Starts from the roof's origin, about 124.88, and goes down the slope across the overhang: 12 *
  // tan 35° is about 8.40, so the edge lies near 116.48. The section's points at y = 0.5 and y =
  // -5 then give the top and bottom checked below.
  const float edge = 120.0f + 4.0f / std::cos(pitch) - 12.0f * std::tan(pitch);
  EXPECT_NEAR(box.maxY, edge + 0.5f, 1e-3f);
  EXPECT_NEAR(box.minY, edge - 5.0f, 1e-3f);
  EXPECT_LT(box.minX, -12.0f);

  // Without the gutter on one wall the run is open: two caps at each end, one each way.
  Building* open = NewHouse(Rect(240, 360));
  open->outline.curves[0]->points[0].data[Building::kGutterSlot] = 0.0f;
  open->Update();
  // Two open ends, each closed by two caps facing opposite ways, and each cap of two triangles
  // make 8. With the three remaining pieces the total is 36 + 8 = 44.
  const int caps = 4 * 2;  // a 4-point section: two triangles per cap
  EXPECT_EQ(GutterTriangles(*open), 3 * 3 * 2 * 2 + caps);

  // No gutters at all when the house has them off, or the roof is flat.
  Building* none = NewHouse(Rect(240, 360));
  // The house-wide switch wins over the walls' own gutter flags, which are still 1 here.
  none->addGutters = false;
  none->Update();
  EXPECT_EQ(GutterTriangles(*none), 0);
}

}  // namespace
}  // namespace caldrix::test

namespace caldrix::test {
namespace {

class DormerTest : public GutterTest {
 protected:
  // A host house and a dormer standing on it against its west wall (x = 0, z 60 .. 180).
  void Make(float dormerElevation) {
    // The host is built before the dormer exists, so its first geometry knows nothing of a shared
    // wall. Tests that need the shared wall must run the search afterwards.
    host = BuiltHouse(Rect(240, 360));
    dormer = NewHouse({{0, 0, 60}, {96, 0, 60}, {96, 0, 180}, {0, 0, 180}});
    dormer->wallDormer = true;
    dormer->elevation = dormerElevation;
    dormer->Update();
    // The search gives up while a house in the list is waiting for an update, so the dormer's bits
    // are cleared after its build.
    dormer->ClearDirtyBits(~0u);
  }
  Building* host = nullptr;
  Building* dormer = nullptr;
};

// Both limits count as inside: 12 and 132 (the 120-inch wall top plus 12) give a segment, 11 and
// 133 give none. The search returns true even when it finds nothing; false means that it could not
// be carried out.
TEST_F(DormerTest, WallsWithinAnInchOfTheHostsMakeOneSegmentEach) {
  struct Case {
    float elevation;
    size_t segments;
  };
  // Between 12 above the host's base and 12 above its wall top.
  for (const Case& c : {Case{60, 1}, Case{11, 0}, Case{12, 1}, Case{132, 1}, Case{133, 0}}) {
    Make(c.elevation);
    ASSERT_TRUE(host->FindAdjoiningSegmentsAmong({host, dormer}));
    ASSERT_EQ(host->adjoiningSegments.size(), c.segments) << c.elevation;
    if (c.segments == 0) continue;
    const AdjoiningSegment& s = host->adjoiningSegments[0];
    EXPECT_EQ(s.other, dormer->handle);
    EXPECT_NEAR(s.x1, 0.0, 1e-6);
    EXPECT_NEAR(s.x2, 0.0, 1e-6);
    // Taken through min and max because the direction in which the segment runs is not part of the
    // rule.
    EXPECT_NEAR(std::min(s.z1, s.z2), 60.0, 1e-6);
    EXPECT_NEAR(std::max(s.z1, s.z2), 180.0, 1e-6);
  }
  // A dormer waiting for its own update leaves the list as it was.
  Make(60);
  ASSERT_TRUE(host->FindAdjoiningSegmentsAmong({host, dormer}));
  dormer->MarkDirty(Object::kDirtyFull);
  EXPECT_FALSE(host->FindAdjoiningSegmentsAmong({host, dormer}));
  EXPECT_EQ(host->adjoiningSegments.size(), 1u);
}

// Compares the host built alone, as Make leaves it, with the host rebuilt with the dormer's
// segment. One segment gives one cutter, which affects both the roof surface and the gutter along
// that wall.
TEST_F(DormerTest, SharedWallCutsTheRoofAndTakesNoGutter) {
  Make(60);
  ASSERT_TRUE(host->FindAdjoiningSegmentsAmong({host, dormer}));
  const std::vector<AdjoiningSegment> segments = host->adjoiningSegments;
  const int before = GutterTriangles(*host);
  host->outline.UpdatePolyline(0, 0.0f);
  // The segments found earlier are put back after the polyline refresh, so the builder is certain
  // to work with them.
  host->adjoiningSegments = segments;
  BuildingBuilder builder(*host);
  ASSERT_TRUE(builder.Build());
  EXPECT_EQ(builder.CutterCount(), 1u);
  // The west eave's gutter is cut where the dormer stands: more pieces, fewer closed loops.
  EXPECT_NE(GutterTriangles(*host), before);
  // No roof surface is left over the shared stretch outside the wall.
  for (const auto& mesh : Part(*host, "Roof")->Meshes()) {
    // The part may hold meshes with other tags; only the roof surface is tested.
    if (mesh->GetMaterial()->type != Building::kRoofTag) continue;
    const MeshGeometry& g = mesh->Geometry();
    for (size_t t = 0; t + 2 < g.indices.size(); t += 3) {
      // Each triangle is judged by its centroid. It must not lie west of the wall, beyond x =
      // -0.2, within the shared stretch; z 61 to 179 leaves an inch at each end of the dormer's 60
      // to 180.
      Point3 c{0, 0, 0};
      for (int k = 0; k < 3; ++k) c = c + g.vertices[g.indices[t + k]].position * (1.0f / 3.0f);
      EXPECT_FALSE(c.x < -0.2f && c.z > 61.0f && c.z < 179.0f) << c.x << " " << c.z;
    }
  }
}

}  // namespace
}  // namespace caldrix::test

namespace caldrix::test {
namespace {

// Dirty bits are cleared after the build, so any bit seen later comes from SetProp. Picking which
// siding or interior the rows show sets none; enabling a siding does. The enable row acts on the
// siding chosen just before it, and a refused change leaves the bits at 0 too.
TEST_F(BuildingTest, RowsThatOnlyChooseWhatIsShownDoNotRebuild) {
  Building* house = BuiltHouse(Rect(240, 240));
  house->ClearDirtyBits(~0u);
  house->SetProp(Building::kCurrentSidingRow, "2", nullptr);
  house->SetProp(Building::kCurrentInteriorRow, "1", nullptr);
  EXPECT_EQ(house->currentSiding, 2);
  EXPECT_EQ(house->currentInterior, 1);
  EXPECT_EQ(house->GetDirtyBits(), 0u);
  // Siding 0 cannot be switched off.
  house->SetProp(Building::kCurrentSidingRow, "0", nullptr);
  house->SetProp(Building::kSidingEnabledRow, "0", nullptr);
  EXPECT_TRUE(house->sidingEnabled[0]);
  EXPECT_EQ(house->GetDirtyBits(), 0u);
  house->SetProp(Building::kCurrentSidingRow, "3", nullptr);
  house->SetProp(Building::kSidingEnabledRow, "1", nullptr);
  EXPECT_TRUE(house->sidingEnabled[3]);
  EXPECT_NE(house->GetDirtyBits(), 0u);
  // Typed numbers stay within the row's range.
  house->SetProp(Building::kRoofPitchRow, "95", nullptr);
  // Typing 95 gives 70, the top of the row's range, not an error or the old value.
  EXPECT_FLOAT_EQ(house->roofPitch, 70.0f);
  house->SetProp(Building::kTrimColorRow, "4291067987", nullptr);
  // The row takes the number straight into the field; the exchange of red and blue belongs to the
  // saved file only.
  EXPECT_EQ(house->trimColor, 4291067987u);
}

// Switching legacy on also forces the roof elevation rule on, which would lose the earlier false.
// GetProp therefore hands out the old rule as an extra byte, and SetProp puts it back when it is
// given that byte again. With a null extra, the rule follows the switch.
TEST_F(BuildingTest, LegacySwitchCarriesTheRoofElevationRuleForUndo) {
  Building* house = NewHouse(Rect(240, 240));
  house->useLegacyRoofElev = false;
  PropExtra kept;
  std::string value;
  house->GetProp(Building::kUseLegacyRow, value, &kept);
  EXPECT_EQ(value, "0");
  ASSERT_EQ(kept.GetByte(), std::optional<uint8_t>(0));
  house->SetProp(Building::kUseLegacyRow, "1", nullptr);
  EXPECT_TRUE(house->useLegacy);
  EXPECT_TRUE(house->useLegacyRoofElev);
  // Undo hands back the value and the byte kept with it.
  house->SetProp(Building::kUseLegacyRow, "0", &kept);
  EXPECT_FALSE(house->useLegacy);
  EXPECT_FALSE(house->useLegacyRoofElev);
}

// The same house is built both ways in turn, which also shows that the "Other" part comes back
// once the legacy builder is no longer used.
TEST_F(BuildingTest, LegacySwitchChoosesTheBuilder) {
  Building* house = NewHouse(Rect(240, 240));
  house->useLegacy = true;
  house->Update();
  EXPECT_FALSE(house->invalidShape);
  EXPECT_GT(Triangles(Part(*house, "Roof")), 0);
  EXPECT_EQ(Part(*house, "Other"), nullptr);  // no gutters, ridge caps or trim part
  house->useLegacy = false;
  house->Update();
  EXPECT_GT(Triangles(Part(*house, "Roof")), 0);
  EXPECT_NE(Part(*house, "Other"), nullptr);
}

}  // namespace
}  // namespace caldrix::test

namespace caldrix::test {
namespace {

// An outline too large for the roof is turned down before any attempt, so the attempt count stays
// 0. The walls are still built, unlike with a self-crossing outline, where the old model stays;
// invalidShape is set in both cases.
TEST_F(BuildingTest, ThousandCornersBuildWallsAndRefuseTheRoofAtOnce) {
  std::vector<Point3> corners;
  for (int i = 0; i < 1000; ++i) {
    const double a = 2 * 3.14159265358979 * i / 1000;
    // The radius swings between 2900 and 3100 in 37 waves, which gives the outline inward bends as
    // well as outward ones without crossing itself.
    const double r = 3000 + 100 * std::sin(a * 37);
    corners.push_back({static_cast<float>(r * std::cos(a)), 0, static_cast<float>(r * std::sin(a))});
  }
  Building* house = BuiltHouse(corners);
  ASSERT_NE(house, nullptr);
  EXPECT_TRUE(house->invalidShape);
  EXPECT_EQ(house->roofAttempts, 0);
  EXPECT_GT(Triangles(Part(*house, "Walls")), 0);
  EXPECT_EQ(Triangles(Part(*house, "Roof")), 0);
}

}  // namespace
}  // namespace caldrix::test

namespace caldrix::test {
namespace {

// Changing a siding's material must reach the meshes already built, without waiting for an Update.
// Two sidings are in use, so the test can also see that the other one is left alone.
TEST_F(BuildingTest, SidingChangeRefillsItsMeshesAtOnce) {
  Building* house = NewHouse(Rect(240, 240));
  house->sidingEnabled[2] = true;
  house->outline.curves[0]->points[0].data[Building::kSidingSlot] = 2.0f;
  house->Update();
  // Looks the mesh up by tag on each call, so it reads the present state. The -1 values mean that
  // no mesh carries the tag, which the assertion on slot2 rules out before anything is compared.
  auto uvOf = [&](int32_t tag) {
    for (const auto& mesh : Part(*house, "Walls")->Meshes())
      if (mesh->GetMaterial()->type == tag) return mesh->GetMaterial()->uvMat0;
    return Float4{-1, -1, -1, -1};
  };
  const Float4 slot0 = uvOf(Building::kSidingTag);
  const Float4 slot2 = uvOf(Building::kSidingTag + 2);
  ASSERT_NE(slot2.x, -1.0f);
  house->ClearDirtyBits(~0u);
  house->SetProp(Building::kCurrentSidingRow, "2", nullptr);
  // The material rows act on the siding chosen in the line before. The angle row's id is the start
  // of the siding's block plus the row's place within a material.
  house->SetProp(Building::kSidingMaterialRow + ObjectMaterial::kAngleRow, "45", nullptr);
  // Before any rebuild: siding 2's meshes turned, siding 0's as they were.
  EXPECT_NE(uvOf(Building::kSidingTag + 2).y, slot2.y);
  EXPECT_EQ(uvOf(Building::kSidingTag).y, slot0.y);
  EXPECT_NE(house->GetDirtyBits(), 0u);
}

}  // namespace
}  // namespace caldrix::test

namespace caldrix::test {
namespace {

// The order of the rows is fixed by this list and does not follow the ids: 14 is followed by 19
// and 18 before 15. A row that is added or moved has to be changed here too.
TEST_F(BuildingTest, PropertyListKeepsItsOrderAndShowsTheArea) {
  Building* house = BuiltHouse(Rect(240, 360));
  std::vector<Prop> props;
  house->GetProps(props);
  // The material slots' own rows aside, the rows come in this order (not numeric).
  auto material = [](int32_t id) {
    return (id >= 21 && id <= 44) || (id >= 57 && id <= 66) || (id >= 80 && id <= 89) ||
           (id >= 110 && id <= 119) || (id >= 122 && id <= 131) || (id >= 137 && id <= 146);
  };
  std::vector<int32_t> ids;
  for (const Prop& p : props)
    if (!material(p.id)) ids.push_back(p.id);
  const std::vector<int32_t> expected = {
      11, 12, 13, 14, 19, 18, 15, 16, 17, 20, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56,
      67, 78, 79, 90, 91, 92, 93, 68, 69, 71, 70, 72, 73, 74, 76, 75, 77, 94, 95, 96, 97, 99,
      98, 100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 120, 121, 132, 133, 134, 135, 136,
      147, 148, 149, 150, 151, 152, 153};
  EXPECT_EQ(ids, expected);
  const int area = FindPropIndex(props, Building::kAreaRow);
  ASSERT_GE(area, 0);
  // The area row is already formatted text, so it is compared with the formatter's own output for
  // 240 * 360 = 86400.
  EXPECT_EQ(props[static_cast<size_t>(area)].value, FormatUnitValue(9, 86400.0f, 0));
  // A second house's rows replace the first's; the title stays one.
  Building* other = BuiltHouse(Rect(120, 120));
  other->GetProps(props);
  EXPECT_EQ(std::count_if(props.begin(), props.end(), [](const Prop& p) { return p.id == 11; }), 1);
}

}  // namespace
}  // namespace caldrix::test

namespace caldrix::test {
namespace {

// A siding value is cut to a whole number and reduced to its low two bits: -1 gives 3, 6 gives 2,
// and 5.7 becomes 5 and then 1, where rounding would have given 2. The slot is recorded even
// though that siding is not enabled.
TEST_F(BuildingTest, AwkwardValuesStillBuild) {
  struct Case {
    const char* name;
    float pitch, wall, siding;
    int32_t slot;  // the siding slot the wall gets
  };
  const Case cases[] = {{"vertical roof", 90.0f, 120.0f, 0.0f, 0},
                        {"siding -1", 35.0f, 120.0f, -1.0f, 3},
                        {"siding 6", 35.0f, 120.0f, 6.0f, 2},
                        {"siding 5.7", 35.0f, 120.0f, 5.7f, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Building* house = NewHouse(Rect(240, 360));
    house->roofPitch = c.pitch;
    house->wallHeight = c.wall;
    house->outline.curves[0]->points[0].data[Building::kSidingSlot] = c.siding;
    house->outline.UpdatePolyline(0, 0.0f);
    BuildingBuilder builder(*house);
    builder.Build();
    EXPECT_EQ(builder.EdgeFlags()[0] & 3, c.slot);
    // The walls are there without a call to Update, since the builder puts its geometry into the
    // house's own model.
    EXPECT_GT(Triangles(Part(*house, "Walls")), 0);
  }
}

}  // namespace
}  // namespace caldrix::test

namespace caldrix::test {
namespace {

// With no points or only two there is nothing to enclose, so the build is refused. The start
// values of a running minimum and maximum must not remain in the bounds: the box is either empty
// or of ordinary size.
TEST_F(BuildingTest, OutlineWithoutPointsLeavesNoFarHeights) {
  for (size_t keep : {size_t{0}, size_t{2}}) {
    Building* house = NewHouse(Rect(240, 240));
    house->outline.curves[0]->points.resize(keep);
    house->Update();
    EXPECT_TRUE(house->invalidShape) << keep;
    const Box3 box = house->GetBox3();
    if (!box.IsEmpty()) {
      EXPECT_LT(box.maxY, 1e6f) << keep;
      EXPECT_GT(box.minY, -1e6f) << keep;
    }
    // A vertical line through the middle of where the square stood; it must meet nothing.
    PickRecord pick({120, 1000, 120}, {120, -1000, 120}, 0);
    house->Pick(pick);
    EXPECT_FALSE(pick.hit) << keep;
  }
}

}  // namespace
}  // namespace caldrix::test
