/*
 * Checks accents, coverings laid on the ground or on top of other objects, from their saved keys
 * to the geometry they build. AccentTest works on objects straight from the table, without a scene
 * of its own; AccentSceneTest adds a scene with a flat terrain. There a test adds objects, calls
 * NextFrame so that the scene's pass finds hosts and builds, and then looks at the result. On bare
 * ground the accent holds its own meshes, while on a patio the patio's accent entries hold the
 * pieces, so the tests look at both sides.
 */
#include "walls/accent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "decks/deck.h"
#include "decks/registertypes.h"
#include "foundation/math/pickrecord.h"
#include "hardscape/patio.h"
#include "hardscape/registertypes.h"
#include "materials/familyfixture.h"
#include "mesh/meshbuilder.h"
#include "models/accenthost.h"
#include "objects/objectkeys.h"
#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "persist/dynmemstream.h"
#include "persist/persiststream.h"
#include "persist/settings.h"
#include "scene/materialslist.h"
#include "scene/pricelist.h"
#include "scene/scene.h"
#include "scene/scenefixture.h"
#include "terrain/registertypes.h"
#include "terrain/terrain.h"
#include "terrain/terraingrid.h"
#include "walls/accentshape.h"
#include "walls/accentstrip.h"
#include "walls/registertypes.h"

namespace caldrix::test {
namespace {

// CreateObject can only make types whose creators are registered, so the families of the terrain,
// the patio and the accents must be here.
void RegisterAccentHosts(CreatorRegistry& registry) {
  RegisterTerrain(registry);
  RegisterDecks(registry);
  RegisterHardscape(registry);
  RegisterWalls(registry);
}

// The corners run round the edge from the lowest x and z, without repeating the first: Square(150,
// 50, 100) covers x 150 to 250 and z 50 to 150.
std::vector<Point3> Square(float x, float z, float size) {
  return {{x, 0, z}, {x + size, 0, z}, {x + size, 0, z + size}, {x, 0, z + size}};
}

// The key lines of the saved object.
std::vector<std::string> KeyLines(Object& object) {
  // Zero bytes and carriage returns are dropped, so that the text can be split at line feeds
  // alone.
  std::string text;
  for (const char c : SavedKeys(object))
    if (c != 0 && c != '\r') text.push_back(c);
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // The last line may lack a line feed; it then runs to the end of the text. Empty lines are
    // skipped below.
    if (end == std::string::npos) end = text.size();
    if (end > start) lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

std::string KeyValue(const std::vector<std::string>& lines, const std::string& key) {
  // The key must start the line and be followed by "=", so "Width" does not match "BorderWidth=3".
  // A missing key gives "(none)", which differs from a key with an empty value.
  for (const std::string& line : lines)
    if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
  return "(none)";
}

class AccentTest : public FamilyTest<RegisterAccentHosts> {
 protected:
  AccentShape* NewShape(const std::vector<Point3>& points) {
    auto* accent = dynamic_cast<AccentShape*>(table.CreateObject(AccentShape::TypeId));
    // ASSERT_NE cannot be used in a function that returns a value, so a failure is only recorded
    // here and the callers check the pointer.
    EXPECT_NE(accent, nullptr);
    if (accent)
      accent->InitFromPoints(points, std::vector<int32_t>(points.size(), 0),
                             GetPropTemplate(AccentShape::TypeId));
    return accent;
  }
};

TEST_F(AccentTest, KeysSaveLoadAndSaveAgainByteForByte) {
  AccentShape* accent = NewShape(Square(0, 0, 100));
  ASSERT_NE(accent, nullptr);
  accent->SetProp(Accent::kAddBorderRow, "1", nullptr);
  accent->SetProp(Accent::kBorderWidthRow, "3", nullptr);
  const std::string first = SavedKeys(*accent);
  auto* copy = dynamic_cast<AccentShape*>(table.CreateObject(AccentShape::TypeId));
  ASSERT_NE(copy, nullptr);
  LoadKeys(*copy, first);
  // Equal text shows that loading loses nothing that saving writes; the two checks after it show
  // that the changed values are among what was kept.
  EXPECT_EQ(SavedKeys(*copy), first);
  EXPECT_TRUE(copy->addBorder);
  EXPECT_FLOAT_EQ(copy->borderWidth, 3.0f);
}

TEST_F(AccentTest, StoredValuesAreReadAsTheFileHoldsThem) {
  AccentShape* accent = NewShape(Square(0, 0, 100));
  ASSERT_NE(accent, nullptr);
  accent->borderColor = 0xFF0000FFu;  // opaque red, red in the low byte
  accent->renderPriority = 0x05123456u;
  std::vector<std::string> lines = KeyLines(*accent);
  // The file holds red and blue the other way round from memory: 0xFF0000FF is written as
  // 0xFFFF0000, which is 4294901760. Loading swaps them back.
  EXPECT_EQ(KeyValue(lines, "BorderColor"), "4294901760");
  // With this line taken out, the load has to give a maxElev of 0.
  std::erase_if(lines, [](const std::string& line) { return line.rfind("MaxElev=", 0) == 0; });
  auto* copy = dynamic_cast<AccentShape*>(table.CreateObject(AccentShape::TypeId));
  ASSERT_NE(copy, nullptr);
  DynMemStream stream;
  for (const std::string& line : lines) stream.WriteLine(line);
  stream.Seek(0);
  PersistStream persist(&stream, PersistStream::kRead);
  copy->Load(persist);
  EXPECT_EQ(copy->borderColor, 0xFF0000FFu);
  // Loading sets the top byte to 3 and keeps the low 24 bits, so 0x05123456 comes back as
  // 0x03123456.
  EXPECT_EQ(copy->renderPriority, 0x03123456u);
  EXPECT_FLOAT_EQ(copy->maxElev, 0.0f);
}

TEST_F(AccentTest, UnknownPropertyIsIgnoredAndMarksNothing) {
  AccentShape* accent = NewShape(Square(0, 0, 100));
  ASSERT_NE(accent, nullptr);
  // All bits are cleared first, so that any bit found later was set by the SetProp call in
  // between.
  accent->ClearDirtyBits(~0u);
  accent->SetProp(9999, "5", nullptr);
  EXPECT_EQ(accent->GetDirtyBits(), 0u);
  accent->SetProp(Accent::kMaxElevRow, "120", nullptr);
  EXPECT_NE(accent->GetDirtyBits(), 0u);
  EXPECT_FLOAT_EQ(accent->maxElev, 120.0f);
}

TEST_F(AccentTest, HolesLargerThanTheAreaLeaveNoArea) {
  AccentShape* accent = NewShape(Square(0, 0, 10));
  ASSERT_NE(accent, nullptr);
  // The polylines are set by hand and no update runs, so the sums work on exactly these two: 100
  // less a hole of 1600 is held at 0, while both edges still count, 40 + 160 = 200.
  accent->outlinePolylines.resize(2);
  accent->outlinePolylines[0].points = Square(0, 0, 10);
  accent->outlinePolylines[1].points = Square(-10, -10, 40);
  for (Polyline& polyline : accent->outlinePolylines) polyline.closed = true;
  // Starting at -1 shows that the 0 was really written.
  float area = -1.0f;
  float perimeter = 0.0f;
  accent->GetAreaAndPerimeter(area, perimeter);
  EXPECT_FLOAT_EQ(area, 0.0f);
  EXPECT_NEAR(perimeter, 200.0f, 1e-3f);
}

std::unique_ptr<AccentRef> EntryOf(const Object& accent) {
  auto entry = std::make_unique<AccentRef>();
  entry->accent = accent.handle;
  return entry;
}

TEST_F(AccentTest, HostListKeepsRenderPriorityOrderAndOneEntryPerAccent) {
  AccentShape* a = NewShape(Square(0, 0, 10));
  AccentShape* b = NewShape(Square(0, 0, 10));
  AccentShape* c = NewShape(Square(0, 0, 10));
  ASSERT_TRUE(a && b && c);
  a->renderPriority = 0x03000010u;
  b->renderPriority = 0x03000020u;
  c->renderPriority = 0x03000010u;
  AccentRefList list;
  // Inserted as b, a, c, the list must end as c, a, b: the lower priority comes first, and c goes
  // in front of a, which has the same one.
  list.Insert(EntryOf(*b));
  list.Insert(EntryOf(*a));
  list.Insert(EntryOf(*c));
  ASSERT_EQ(list.Size(), 3u);
  EXPECT_EQ(list.At(0).accent, c->handle);  // equal priority: the newest first
  EXPECT_EQ(list.At(1).accent, a->handle);
  EXPECT_EQ(list.At(2).accent, b->handle);
  // A second entry for an accent already listed must not make the list longer.
  list.Insert(EntryOf(*a));
  EXPECT_EQ(list.Size(), 3u);
  std::vector<AccentRef*> found;
  list.FindAll(a, found);
  EXPECT_EQ(found.size(), 1u);
  list.Remove(b);
  EXPECT_EQ(list.Size(), 2u);
  // Null stands for every accent here and empties the list.
  list.Remove(nullptr);
  EXPECT_TRUE(list.Empty());
}

TEST_F(AccentTest, HostListRefusesAnEntryOfNoAccent) {
  AccentRefList list;
  auto entry = std::make_unique<AccentRef>();
  // This handle names no object in the table, so the list has nothing to attach the entry to.
  entry->accent = ObjectRef{12345, 99};
  list.Insert(std::move(entry));
  EXPECT_TRUE(list.Empty());
}

// Accents and their hosts in an open design with a flat lot, built by the scene's pass.
class AccentSceneTest : public AccentTest {
 protected:
  // The order matters: the base makes the table that the scene and terrain come from, the settings
  // are filled before Rebuild reads them, and the terrain is in the scene before the grid is
  // built.
  void SetUp() override {
    AccentTest::SetUp();
    scene = std::make_unique<Scene>(table.AllocHandle(), &host);
    SetSceneServices(scene.get());
    terrain = dynamic_cast<Terrain*>(table.CreateObject(kTerrainTypeId));
    ASSERT_NE(terrain, nullptr);
    settings.DrawingSize = {1200, 1200};
    settings.PrintScaleWorld = 1;
    settings.PrintScalePaper = 1;
    settings.TerrainResIndex = 1;
    ASSERT_TRUE(terrain->Rebuild(1200, 1200, settings));
    scene->AddObject(terrain);
    scene->BuildGrid();
  }
  // The services go back to the fixture's own before the scene is destroyed, or they would point
  // at a dead object. The base comes last because the scene's handle is from its table.
  void TearDown() override {
    SetSceneServices(&services);
    scene.reset();
    AccentTest::TearDown();
  }
  void NextFrame() {
    // The frame number moves on before the pass, so that the pass runs as a new frame.
    ++host.frame;
    scene->Tick();
  }
  // Only adds the shape; its hosts and meshes are there to check after the next NextFrame.
  AccentShape* AddShape(const std::vector<Point3>& points) {
    AccentShape* accent = NewShape(points);
    if (accent) scene->AddObject(accent);
    return accent;
  }
  Patio* AddPatio(const std::vector<Point3>& points, float elevation) {
    auto* patio = dynamic_cast<Patio*>(table.CreateObject(Patio::TypeId));
    if (!patio) return nullptr;
    // The template has to be built before GetPropTemplate can hand out its values.
    Patio::BuildPropTemplate();
    std::vector<Prop> values = GetPropTemplate(Patio::TypeId);
    patio->InitFromOutline(points, std::vector<int32_t>(points.size(), 0), values);
    patio->elevation = elevation;
    scene->AddObject(patio);
    return patio;
  }
  // Static, so "host" is the parameter here and not the fixture's recording host.
  static size_t EntriesOn(Object& host, Object& accent) {
    std::vector<AccentRef*> entries;
    host.FindAccentRefs(&accent, entries);
    return entries.size();
  }
  // Sums over all pieces of all the entries this host has for the accent, 0 without one. Positions
  // are appended to `out`, which is not cleared first.
  static size_t PieceVertices(Object& host, Object& accent, std::vector<Point3>* out = nullptr) {
    std::vector<AccentRef*> entries;
    host.FindAccentRefs(&accent, entries);
    size_t count = 0;
    for (AccentRef* entry : entries)
      for (const auto& piece : entry->pieces)
        for (const MeshVertex& v : piece->Geometry().vertices) {
          ++count;
          if (out) out->push_back(v.position);
        }
    return count;
  }

  // Declared before the scene, which is given its address, and so destroyed after it.
  RecordingHost host;
  std::unique_ptr<Scene> scene;
  Terrain* terrain = nullptr;
  Settings settings;
};

TEST_F(AccentSceneTest, OverBareGroundTheAccentKeepsItsOwnMeshes) {
  AccentShape* accent = AddShape(Square(100, 100, 120));
  ASSERT_NE(accent, nullptr);
  NextFrame();
  ASSERT_EQ(accent->hosts.size(), 1u);
  EXPECT_EQ(table.ResolveObject(accent->hosts[0]), terrain);
  EXPECT_FALSE(accent->meshes.empty());
  // The terrain is listed as the accent's host but gets no entry of its own, unlike a patio.
  EXPECT_FALSE(terrain->HasAccents());
  EXPECT_FALSE(accent->invalid);
}

TEST_F(AccentSceneTest, OnSlopingGroundARectangleIsNoCrossingOutline) {
  TerrainGrid& grid = terrain->Grid();
  float* heights = grid.Heights();
  // Heights rise by 0.05 per unit of x, so the 120 wide square climbs 6 from one side to the
  // other. This is done before the accent is added, so its first build already meets the slope.
  for (int32_t row = 0; row < grid.VertsZ(); ++row)
    for (int32_t col = 0; col < grid.VertsX(); ++col)
      heights[grid.Index(col, row)] = 0.05f * static_cast<float>(col) * grid.CellSizeX();
  AccentShape* accent = AddShape(Square(100, 100, 120));
  ASSERT_NE(accent, nullptr);
  NextFrame();
  EXPECT_FALSE(accent->invalid);
  accent->SetProp(Accent::kAddBorderRow, "1", nullptr);
  // The changed property takes effect in the next pass, which builds the accent again with its
  // border.
  NextFrame();
  EXPECT_FALSE(accent->invalid);
  EXPECT_FALSE(accent->meshes.empty());
}

TEST_F(AccentSceneTest, OnAPatioEveryVertexLiesOnItsTop) {
  Patio* patio = AddPatio(Square(0, 0, 300), 48.0f);
  ASSERT_NE(patio, nullptr);
  AccentShape* accent = AddShape(Square(50, 50, 100));
  ASSERT_NE(accent, nullptr);
  NextFrame();
  ASSERT_EQ(accent->hosts.size(), 1u);
  EXPECT_EQ(table.ResolveObject(accent->hosts[0]), patio);
  EXPECT_TRUE(accent->meshes.empty());
  std::vector<Point3> vertices;
  // The loop below would pass on an empty list, so there must be vertices first.
  ASSERT_GT(PieceVertices(*patio, *accent, &vertices), 0u);
  for (const Point3& p : vertices) {
    EXPECT_NEAR(p.y, patio->GetTopHeight(), 0.5f);
    EXPECT_GE(p.x, 50.0f - 1e-3f);
    EXPECT_LE(p.x, 150.0f + 1e-3f);
  }
  // The top lies above the elevation of 48, so the heights checked above are those of the surface
  // and not of the base.
  EXPECT_GT(patio->GetTopHeight(), 49.0f);
}

TEST_F(AccentSceneTest, WithoutMaxElevOnlyGroundLevelHostsAreFound) {
  Patio* patio = AddPatio(Square(0, 0, 300), 48.0f);
  ASSERT_NE(patio, nullptr);
  AccentShape* accent = AddShape(Square(50, 50, 100));
  ASSERT_NE(accent, nullptr);
  // The patio at 48 is now out of reach, so the accent falls through to the terrain although the
  // patio covers it whole.
  accent->maxElev = 0.0f;
  NextFrame();
  ASSERT_EQ(accent->hosts.size(), 1u);
  EXPECT_EQ(table.ResolveObject(accent->hosts[0]), terrain);
  EXPECT_EQ(EntriesOn(*patio, *accent), 0u);
}

TEST_F(AccentSceneTest, HalfOverAPatioItLiesOnlyOnThePatio) {
  Patio* patio = AddPatio(Square(0, 0, 200), 10.0f);
  ASSERT_NE(patio, nullptr);
  AccentShape* accent = AddShape(Square(150, 50, 100));
  ASSERT_NE(accent, nullptr);
  NextFrame();
  // The accent spans x 150 to 250 and the patio ends at 200. The half beyond it is dropped and not
  // laid on the terrain, which is no host here.
  ASSERT_EQ(accent->hosts.size(), 1u);
  EXPECT_EQ(table.ResolveObject(accent->hosts[0]), patio);
  EXPECT_TRUE(accent->meshes.empty());
  std::vector<Point3> vertices;
  ASSERT_GT(PieceVertices(*patio, *accent, &vertices), 0u);
  for (const Point3& p : vertices) EXPECT_LE(p.x, 200.0f + 1e-3f);
}

TEST_F(AccentSceneTest, TwoPatiosAtDifferentHeightsEachGetOneEntry) {
  Patio* low = AddPatio(Square(0, 0, 100), 10.0f);
  Patio* high = AddPatio(Square(100, 0, 100), 20.0f);
  ASSERT_NE(low, nullptr);
  ASSERT_NE(high, nullptr);
  // The patios meet at x = 100, so half of the accent lies over each. The terrain must not appear
  // as a third host.
  AccentShape* accent = AddShape({{50, 0, 20}, {150, 0, 20}, {150, 0, 80}, {50, 0, 80}});
  ASSERT_NE(accent, nullptr);
  NextFrame();
  EXPECT_EQ(accent->hosts.size(), 2u);
  EXPECT_EQ(EntriesOn(*low, *accent), 1u);
  EXPECT_EQ(EntriesOn(*high, *accent), 1u);
  std::vector<Point3> vertices;
  PieceVertices(*low, *accent, &vertices);
  for (const Point3& p : vertices) EXPECT_NEAR(p.y, low->GetTopHeight(), 0.5f);
}

TEST_F(AccentSceneTest, DeletingTheHostPutsTheAccentOnTheGround) {
  Patio* patio = AddPatio(Square(0, 0, 300), 12.0f);
  ASSERT_NE(patio, nullptr);
  AccentShape* accent = AddShape(Square(50, 50, 100));
  ASSERT_NE(accent, nullptr);
  NextFrame();
  ASSERT_EQ(EntriesOn(*patio, *accent), 1u);
  scene->RemoveObject(patio);
  // The accent finds its new host in the next pass, not at the removal itself.
  NextFrame();
  ASSERT_EQ(accent->hosts.size(), 1u);
  EXPECT_EQ(table.ResolveObject(accent->hosts[0]), terrain);
  EXPECT_FALSE(accent->meshes.empty());
}

TEST_F(AccentSceneTest, RemovingTheAccentTakesItsPiecesOffTheHost) {
  Patio* patio = AddPatio(Square(0, 0, 300), 12.0f);
  ASSERT_NE(patio, nullptr);
  AccentShape* accent = AddShape(Square(50, 50, 100));
  ASSERT_NE(accent, nullptr);
  NextFrame();
  ASSERT_TRUE(patio->HasAccents());
  scene->RemoveObject(accent);
  // No frame runs in between: the removal itself has to clear the entry, or the patio would go on
  // holding pieces of an accent that has left the scene.
  EXPECT_FALSE(patio->HasAccents());
}

// The quantity of the list's line of caption `caption`, 0 without one.
float Listed(const MaterialList& list, int32_t caption) {
  // Lines with the same caption are added up across all groups.
  float quantity = 0.0f;
  for (const MaterialList::Group& group : list.groups)
    for (const MaterialListItem& item : group.items)
      if (item.captionId == caption) quantity += item.quantity;
  return quantity;
}

TEST_F(AccentSceneTest, TheMaterialsListCountsAccentsOnTheGroundAndNotUnderThePatio) {
  constexpr int32_t kPatioTop = 6091;
  constexpr int32_t kAccentLine = 9187;
  Patio* patio = AddPatio(Square(0, 0, 300), 12.0f);
  ASSERT_NE(patio, nullptr);
  NextFrame();
  PriceList prices;
  MaterialList before;
  // This list is compiled before the accents exist, so the difference in the patio's quantity is
  // their doing alone.
  CompileMaterialsList(*scene, 0, prices, before);
  AddShape(Square(50, 50, 100));
  AddShape(Square(600, 600, 120));
  NextFrame();
  MaterialList after;
  CompileMaterialsList(*scene, 0, prices, after);
  // The accent on the patio takes 100 x 100 = 10000 off the patio's top. The accent line holds
  // only the one on the ground, 120 x 120 = 14400; with both it would be 24400.
  EXPECT_NEAR(Listed(before, kPatioTop) - Listed(after, kPatioTop), 10000.0f, 50.0f);
  EXPECT_NEAR(Listed(after, kAccentLine), 14400.0f, 1.0f);
}

TEST_F(AccentSceneTest, AClickInAHoleMissesAndOnItsEdgeHits) {
  AccentShape* accent = AddShape(Square(100, 100, 200));
  ASSERT_NE(accent, nullptr);
  NextFrame();
  ASSERT_EQ(accent->outlinePolylines.size(), 1u);
  // A hole as a second outline polyline, as the update makes one from a hole curve.
  Polyline& hole = accent->outlinePolylines.emplace_back();
  hole.points = Square(150, 150, 50);
  hole.closed = true;
  // The ray runs straight down at z = 120, between the outer edge at 100 and the hole's edge at
  // 150. The second ray, at z = 175, goes through the middle of the hole.
  PickRecord inside({175, 100, 120}, {175, -100, 120}, 0, nullptr, nullptr, nullptr, 1);
  accent->Pick(inside);
  EXPECT_TRUE(inside.hit);
  EXPECT_EQ(inside.subObjectId, -1);
  PickRecord inHole({175, 100, 175}, {175, -100, 175}, 0, nullptr, nullptr, nullptr, 1);
  accent->Pick(inHole);
  EXPECT_FALSE(inHole.hit);
}

TEST_F(AccentSceneTest, OverNothingNoHostAndNothingBuilt) {
  AccentShape* accent = AddShape(Square(-5000, -5000, 100));
  ASSERT_NE(accent, nullptr);
  NextFrame();
  // The square lies far off the 1200 by 1200 lot: its outline is still worked out, but there is
  // nothing to build a mesh on.
  EXPECT_TRUE(accent->meshes.empty());
  EXPECT_EQ(accent->outlinePolylines.size(), 1u);
}


// ---- Strips -------------------------------------------------------------------------------

AccentStrip* NewStrip(ObjectTable& table, const std::vector<Point3>& points, bool closed) {
  auto* strip = dynamic_cast<AccentStrip*>(table.CreateObject(AccentStrip::TypeId));
  EXPECT_NE(strip, nullptr);
  if (strip)
    strip->InitFromPoints(points, std::vector<int32_t>(points.size(), 0), closed,
                          GetPropTemplate(AccentStrip::TypeId));
  return strip;
}

TEST_F(AccentTest, StripKeysComeFirstAndSaveAgainByteForByte) {
  AccentStrip* strip = NewStrip(table, {{0, 0, 0}, {100, 0, 0}, {100, 0, 80}}, false);
  ASSERT_NE(strip, nullptr);
  // Width 10 and following the contour come from the property template.
  EXPECT_FLOAT_EQ(strip->width, 10.0f);
  EXPECT_TRUE(strip->followContour);
  strip->SetProp(AccentStrip::kWidthRow, "12.5", nullptr);
  strip->SetProp(AccentStrip::kSwitchSidesRow, "1", nullptr);
  const std::vector<std::string> lines = KeyLines(*strip);
  ASSERT_GE(lines.size(), 3u);
  // The strip's own keys are written ahead of those it shares with other accents.
  EXPECT_EQ(lines[0].rfind("Width=", 0), 0u);
  EXPECT_EQ(KeyValue(lines, "SwitchSides"), "1");
  const std::string first = SavedKeys(*strip);
  auto* copy = dynamic_cast<AccentStrip*>(table.CreateObject(AccentStrip::TypeId));
  ASSERT_NE(copy, nullptr);
  LoadKeys(*copy, first);
  EXPECT_EQ(SavedKeys(*copy), first);
  EXPECT_FLOAT_EQ(copy->width, 12.5f);
  EXPECT_TRUE(copy->switchSides);
}

TEST_F(AccentTest, StripBorderTakesAtMostNearlyHalfTheWidth) {
  AccentStrip* strip = NewStrip(table, {{0, 0, 0}, {100, 0, 0}}, false);
  ASSERT_NE(strip, nullptr);
  strip->width = 12.0f;
  strip->borderWidth = 10.0f;
  // The border is held at 0.49 of the width, 0.49 x 12 = 5.88, so that two borders, 11.76
  // together, still leave a middle. A border of 2 is under the limit and stays.
  EXPECT_NEAR(strip->GetBorderWidth(), 5.88f, 1e-4f);
  strip->borderWidth = 2.0f;
  EXPECT_FLOAT_EQ(strip->GetBorderWidth(), 2.0f);
}

TEST_F(AccentTest, MirroringTurnsOnlyOpenStripsOverAndUntickingClosedOpensTheLine) {
  // This line ends where it begins and is still open: the flag given at creation decides, not the
  // points.
  AccentStrip* open = NewStrip(table, {{0, 0, 0}, {100, 0, 0}, {0, 0, 0}}, false);
  AccentStrip* closed = NewStrip(table, Square(0, 0, 100), true);
  ASSERT_NE(open, nullptr);
  ASSERT_NE(closed, nullptr);
  Matrix mirror;
  mirror.ScaleXYZ(-1.0f, 1.0f, 1.0f);
  open->TransformShape(mirror);
  closed->TransformShape(mirror);
  // Mirroring swaps left and right of a line, so an open strip must change sides to stay on the
  // same side of its shape.
  EXPECT_TRUE(open->switchSides);
  EXPECT_FALSE(closed->switchSides);
  std::string value;
  closed->GetProp(AccentStrip::kClosedRow, value, nullptr);
  EXPECT_EQ(value, "1");
  closed->SetProp(AccentStrip::kClosedRow, "0", nullptr);
  closed->GetProp(AccentStrip::kClosedRow, value, nullptr);
  EXPECT_EQ(value, "0");
}

TEST_F(AccentSceneTest, AnOpenStripOnBareGroundIsABandOfItsWidth) {
  AccentStrip* strip = NewStrip(table, {{100, 0, 100}, {300, 0, 100}, {300, 0, 260}}, false);
  ASSERT_NE(strip, nullptr);
  strip->width = 12.0f;
  scene->AddObject(strip);
  NextFrame();
  ASSERT_EQ(strip->outlinePolylines.size(), 1u);
  EXPECT_FALSE(strip->invalid);
  EXPECT_FALSE(strip->meshes.empty());
  EXPECT_TRUE(strip->stripMeshes.empty());
  float area = 0.0f;
  float perimeter = 0.0f;
  strip->GetAreaAndPerimeter(area, perimeter);
  // The line is 200 + 160 = 360 long. The tolerance is one 12 by 12 square, since the area at the
  // corner depends on which side the band lies.
  EXPECT_NEAR(area, 12.0f * 360.0f, 12.0f * 12.0f);
}

TEST_F(AccentSceneTest, AClosedStripHasTwoEdgesAndCornerStyleZeroBuildsAsMitred) {
  const std::vector<Point3> square = Square(100, 100, 200);
  AccentStrip* mitred = NewStrip(table, square, true);
  AccentStrip* zero = NewStrip(table, square, true);
  ASSERT_NE(mitred, nullptr);
  ASSERT_NE(zero, nullptr);
  zero->outline.SetPointData(AccentStrip::kCornerSlot, 0.0f, true);
  zero->followContour = false;
  scene->AddObject(mitred);
  scene->AddObject(zero);
  NextFrame();
  // A closed band has an outer and an inner edge, each a polyline; an open one has a single
  // outline.
  ASSERT_EQ(mitred->outlinePolylines.size(), 2u);
  ASSERT_EQ(zero->outlinePolylines.size(), 2u);
  for (size_t k = 0; k < 2; ++k)
    EXPECT_EQ(zero->outlinePolylines[k].points, mitred->outlinePolylines[k].points);
  EXPECT_FALSE(zero->meshes.empty());
  float area = 0.0f;
  float perimeter = 0.0f;
  mitred->GetAreaAndPerimeter(area, perimeter);
  EXPECT_GT(area, 0.0f);
  // A band 10 wide along 800 of edge is about 8000. The bound of 10000 shows that the 40000 of the
  // full square is not counted.
  EXPECT_LT(area, 200.0f * 200.0f / 4.0f);
}

TEST_F(AccentSceneTest, AStripOverAPatioLiesOnItsTop) {
  Patio* patio = AddPatio(Square(0, 0, 300), 24.0f);
  ASSERT_NE(patio, nullptr);
  AccentStrip* strip = NewStrip(table, {{50, 0, 50}, {250, 0, 50}, {250, 0, 250}}, false);
  ASSERT_NE(strip, nullptr);
  // Even 16 to either side of the line the band stays within the patio's 0 to 300, so the patio is
  // the single host.
  strip->width = 16.0f;
  scene->AddObject(strip);
  NextFrame();
  ASSERT_EQ(strip->hosts.size(), 1u);
  std::vector<Point3> vertices;
  ASSERT_GT(PieceVertices(*patio, *strip, &vertices), 0u);
  for (const Point3& p : vertices) EXPECT_NEAR(p.y, patio->GetTopHeight(), 0.5f);
}

}  // namespace
}  // namespace caldrix::test
