/*
 * Builds small houses, hangs windows, doors and house lights on their walls, and checks how such a
 * child is placed, saved, loaded, edited, moved, mirrored and drawn, and how a window cuts its
 * wall. The usual path is a helper that makes the house, InitOnWall to attach the child near a
 * point, fields set by hand, then Update to turn them into a transform and a model. A house passes
 * on its move by marking its children, and a window passes on its opening by marking its house, so
 * the one marked has to be updated next. The model tests swap the model library for a hand-built
 * window, so that sizes, parts and cut areas are known numbers.
 */
#include "buildings/wallobject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "buildings/building.h"
#include "buildings/buildinglight.h"
#include "buildings/door.h"
#include "buildings/registertypes.h"
#include "buildings/window.h"
#include "foundation/math/colorbytes.h"
#include "lights/lightsettings.h"
#include "lights/lightsource.h"
#include "materials/custommaterialdlg.h"
#include "materials/editmaterialscmd.h"
#include "materials/familyfixture.h"
#include "materials/material.h"
#include "materials/materiallibrary.h"
#include "materials/registertypes.h"
#include "mesh/mesh.h"
#include "mesh/meshbuilder.h"
#include "models/model.h"
#include "models/modelcache.h"
#include "models/modelpart.h"
#include "objects/geometryservices.h"
#include "objects/objecttable.h"
#include "objects/prop.h"
#include "outline/outlinegeometryservices.h"
#include "persist/dynmemstream.h"
#include "persist/persiststream.h"
#include "persist/superfilemgr.h"
#include "platform/folders.h"

namespace caldrix::test {
namespace {

// `Base` is a plain test, or a program folder with the data files and the texture cache.
template <class Base = ::testing::Test>
class WallObjectTestOn : public FamilyTest<RegisterBuildings, Base> {
 protected:
  // Creates the house through the object table, as a program would, and updates it once, so
  // callers get built walls and not just an outline. Returns null, with a failed expectation, if
  // the table gives no Building.
  Building* House(const std::vector<Point3>& corners, float elevation = 0.0f) {
    auto* house = dynamic_cast<Building*>(this->table.CreateObject(Building::TypeId));
    EXPECT_NE(house, nullptr);
    if (!house) return nullptr;
    house->SetFromPoints(corners);
    house->elevation = elevation;
    house->Update();
    return house;
  }
  // The same 240 by 240 square in either point order. The first order starts along the x axis and
  // the other along the z axis, so wall directions are reversed while the walls stay where they
  // are.
  Building* Square(bool clockwise) {
    std::vector<Point3> corners = {{0, 0, 0}, {240, 0, 0}, {240, 0, 240}, {0, 0, 240}};
    if (clockwise) corners = {{0, 0, 0}, {0, 0, 240}, {240, 0, 240}, {240, 0, 0}};
    return House(corners);
  }
  // The cast gives null when the table creates nothing or an object of another type, so a test
  // that depends on the kind can assert on the result.
  template <class T>
  T* Make() {
    return dynamic_cast<T*>(this->table.CreateObject(T::TypeId));
  }
  // Turns what Save writes into one string that can be searched and compared. Zero bytes are left
  // out, so plain string searches find the keys.
  static std::string Saved(Object& object) {
    DynMemStream stream;
    {
      // The inner scope destroys the PersistStream before the bytes are read, so whatever it
      // writes at its end is in them too.
      PersistStream persist(&stream, PersistStream::kWrite);
      object.Save(persist);
    }
    std::string text;
    for (const auto byte : stream.bytes())
      if (byte != 0) text.push_back(static_cast<char>(byte));
    return text;
  }
  // The way back from Saved: cuts the text into lines, writes them to a new stream and loads the
  // object from its start. A carriage return is taken off first, because WriteLine puts its own
  // line end.
  static void LoadText(Object& object, const std::string& text) {
    DynMemStream stream;
    size_t start = 0;
    while (start < text.size()) {
      size_t end = text.find('\n', start);
      // A last line without a line break runs to the end of the text; start then passes the size
      // and the loop ends.
      if (end == std::string::npos) end = text.size();
      std::string line = text.substr(start, end - start);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      stream.WriteLine(line);
      start = end + 1;
    }
    // Writing leaves the position at the end of the stream, so it has to go back before reading.
    stream.Seek(0);
    PersistStream persist(&stream, PersistStream::kRead);
    object.Load(persist);
  }
  // Gives the value of the first line that begins with the key, or an empty string. The leading
  // line break keeps a key from matching the tail of a longer one, and also means that a key on
  // the very first line is not found.
  static std::string Value(const std::string& text, const std::string& key) {
    const size_t at = text.find("\n" + key + "=");
    if (at == std::string::npos) return {};
    // The 2 steps over the line break and the equals sign: in "\nWidth=36" the key is found at 0,
    // and 0 + 5 + 2 = 7 is where 36 begins.
    const size_t from = at + key.size() + 2;
    return text.substr(from, text.find_first_of("\r\n", from) - from);
  }
  // Copies the text with the first such value replaced, and gives it back unchanged if the key is
  // absent. The value must be followed by a line end, since substr throws when asked to start at
  // npos.
  static std::string With(const std::string& text, const std::string& key, const std::string& value) {
    const size_t at = text.find("\n" + key + "=");
    if (at == std::string::npos) return text;
    const size_t from = at + key.size() + 2;
    return text.substr(0, from) + value + text.substr(text.find_first_of("\r\n", from));
  }
};

using WallObjectTest = WallObjectTestOn<>;

// A wall is named by the id of an outline point, and a place on it by a share from 0 to 1. Both
// must run the same way in GetWallSegment, FindNearestWallPoint and GetChildFrame, or a child
// would jump to the other end of its wall.
TEST_F(WallObjectTest, WallPointsRunFromZeroToOneWhateverTheWinding) {
  for (bool clockwise : {false, true}) {
    Building* house = Square(clockwise);
    ASSERT_NE(house, nullptr);
    const int32_t first = house->outline.curves[0]->points[0].id;
    Point3 a, b;
    ASSERT_TRUE(house->GetWallSegment(first, a, b));
    // Starting values that no right answer has, so an output left unwritten fails the checks
    // below.
    int32_t id = -1;
    float dist = -1.0f, distance = -1.0f;
    // One hundredth along a wall of 240 is 2.4 from its first end. A share counted from the wrong
    // end would come back as 0.99 instead of 0.01.
    ASSERT_TRUE(house->FindNearestWallPoint({a.x + (b.x - a.x) * 0.01f, 0, a.z + (b.z - a.z) * 0.01f},
                                            &id, &dist, &distance));
    EXPECT_EQ(id, first);
    EXPECT_NEAR(dist, 0.01f, 1e-3f);
    Point3 at;
    ASSERT_TRUE(house->GetChildFrame(first, 0.0f, &at, nullptr));
    EXPECT_NEAR(at.x, a.x, 1e-3f);
    EXPECT_NEAR(at.z, a.z, 1e-3f);
    ASSERT_TRUE(house->GetChildFrame(first, 1.0f, &at, nullptr));
    EXPECT_NEAR(at.x, b.x, 1e-3f);
    EXPECT_NEAR(at.z, b.z, 1e-3f);
    // An id that is not in the outline is answered with false, not with some other wall.
    EXPECT_FALSE(house->GetWallSegment(first + 1000, a, b));
  }
}

// The child's +z looks out of the house on every wall: the other winding runs a wall the other
// way and turns the child by pi, so one wall gives one frame whichever way it is wound.
TEST_F(WallObjectTest, AChildLooksOutOfTheHouseOnEitherWinding) {
  for (bool clockwise : {false, true}) {
    Building* house = Square(clockwise);
    for (const auto& point : house->outline.curves[0]->points) {
      Point3 at;
      float angle = 0.0f;
      ASSERT_TRUE(house->GetChildFrame(point.id, 0.5f, &at, &angle));
      Matrix m;
      m.RotateY(angle);
      // The vector from the middle of the house (120, 120) to the middle of the wall points
      // outward. Its dot product with the child's z axis, row 2 of the matrix, must be positive:
      // for the wall z = 0 it is -1 * -120 = 120.
      const float outX = at.x - 120.0f, outZ = at.z - 120.0f;
      EXPECT_GT(m.m[2][0] * outX + m.m[2][2] * outZ, 0.0f) << clockwise;
    }
    // The bottom wall (z = 0) gives one frame: +x along the wall, +z toward -z.
    int32_t id = -1;
    float dist = 0.0f;
    // One unit outside the wall z = 0 and level with its middle, so no other wall is near enough
    // to be chosen.
    ASSERT_TRUE(house->FindNearestWallPoint({120, 0, -1}, &id, &dist, nullptr));
    float angle = 0.0f;
    ASSERT_TRUE(house->GetChildFrame(id, dist, nullptr, &angle));
    Matrix m;
    m.RotateY(angle);
    EXPECT_NEAR(m.m[2][2], -1.0f, 1e-4f) << clockwise;
    // The x axis must lie along the wall; fabs leaves open which way it runs.
    EXPECT_NEAR(std::fabs(m.m[0][0]), 1.0f, 1e-4f) << clockwise;
  }
}

// Sets values unlike one another on a window and a door, saves them, loads the text into a new
// object and saves again. Comparing the two texts catches a key that is written but not read, or
// read into the wrong field.
TEST_F(WallObjectTest, KeysSaveLoadAndSaveAgainByteForByte) {
  Building* house = Square(false);
  Window* window = Make<Window>();
  Door* door = Make<Door>();
  ASSERT_NE(window, nullptr);
  ASSERT_NE(door, nullptr);
  // The point is 10 outside the wall z = 0, so the window lands there at 100 / 240, about 0.417.
  // The fields are set afterwards, so that values from the template cannot replace them.
  window->InitOnWall(*house, {100, 0, -10}, GetPropTemplate(Window::TypeId));
  window->covering = 3;
  window->coveringAmt = 40;
  window->coveringColor = 0x80112233u;
  window->nightTint = 0xFF0000FFu;
  window->mirrored = true;
  // Ten units outside the wall x = 240 and level with its middle, so door and window sit on
  // different walls.
  door->InitOnWall(*house, {250, 0, 120}, GetPropTemplate(Door::TypeId));
  door->flipVert = true;
  // A braced list needs one common type, hence the casts to the shared base.
  for (WallObject* object : {static_cast<WallObject*>(window), static_cast<WallObject*>(door)}) {
    object->Update();
    const std::string first = Saved(*object);
    // The depth is no key of the file.
    EXPECT_EQ(first.find("Depth="), std::string::npos);
    // Value needs a line break before the key, so a version on the very first line of the text
    // would be passed over here.
    EXPECT_EQ(Value(first, "Version"), "102");
    WallObject* copy = object == window ? static_cast<WallObject*>(Make<Window>())
                                        : static_cast<WallObject*>(Make<Door>());
    LoadText(*copy, first);
    EXPECT_EQ(Saved(*copy), first);
    EXPECT_EQ(copy->attachment.id, object->attachment.id);
    EXPECT_NEAR(copy->attachment.dist, object->attachment.dist, 1e-5f);
  }
  const std::string text = Saved(*window);
  // Colours are written as decimal numbers with red and blue exchanged: 0xFF0000FF in memory
  // becomes 0xFFFF0000, which is 4294901760 in the text.
  EXPECT_EQ(Value(text, "CoveringColor"), std::to_string(SwapRedBlue(0x80112233u)));
  EXPECT_EQ(Value(text, "NightTint"), std::to_string(0xFFFF0000u));
  EXPECT_EQ(Value(text, "Mirrored"), "1");
  EXPECT_EQ(Value(Saved(*door), "FlipVert"), "1");
  // The two kinds start at different heights when put on a wall: the window at 36, the door at the
  // floor.
  EXPECT_FLOAT_EQ(window->elevation, 36.0f);
  EXPECT_FLOAT_EQ(door->elevation, 0.0f);
}

// Two ways in, two promises: a loaded covering number merely has to end up between 0 and 4, while
// SetProp must pull a value to the nearer limit.
TEST_F(WallObjectTest, BadValuesAreKeptInRange) {
  Window* window = Make<Window>();
  const std::string saved = Saved(*window);
  struct Case {
    const char* key;
    const char* value;
  };
  for (const Case& c : {Case{"Covering", "7"}, Case{"Covering", "-1"}}) {
    Window* copy = Make<Window>();
    LoadText(*copy, With(saved, c.key, c.value));
    EXPECT_GE(copy->covering, 0) << c.value;
    EXPECT_LE(copy->covering, 4) << c.value;
  }
  // Beyond the last covering gives the last one, and below zero gives the first.
  window->SetProp(WallObject::kCoveringRow, "7", nullptr);
  EXPECT_EQ(window->covering, 4);
  window->SetProp(WallObject::kCoveringRow, "-1", nullptr);
  EXPECT_EQ(window->covering, 0);
  window->SetProp(WallObject::kElevationRow, "5000", nullptr);
  EXPECT_FLOAT_EQ(window->GetElevation(), 3600.0f);
  // Widths are held between 2 and 240, so 300 becomes 240 and 1 becomes 2.
  window->SetProp(WallObject::kWidthRow, "300", nullptr);
  EXPECT_FLOAT_EQ(window->width, 240.0f);
  window->SetProp(WallObject::kWidthRow, "1", nullptr);
  EXPECT_FLOAT_EQ(window->width, 2.0f);
  // A file without a width takes the smallest one.
  std::string noWidth = saved;
  const size_t at = noWidth.find("\nWidth=");
  // Cuts the whole line with its own break and leaves the one before it, so the neighbouring lines
  // do not run together. In "\nWidth=36\n" with at = 0 the break is at 9, and 9 characters from
  // position 1 go.
  noWidth.erase(at + 1, noWidth.find('\n', at + 1) - at);
  Window* narrow = Make<Window>();
  LoadText(*narrow, noWidth);
  EXPECT_FLOAT_EQ(narrow->width, 2.0f);
}

// The interior rows set what they show and give it back, the limits kept.
TEST_F(WallObjectTest, InteriorRowsSetAndGiveBackTheirValues) {
  Window* window = Make<Window>();
  // The cases run in this order on one window, so a later one can rest on an earlier: "dusk" must
  // give back the black that the case before it stored. Sizes and offsets are limited to 576,
  // offsets on both sides of zero, and an empty picture name gives the default picture.
  const struct {
    int32_t row;
    const char* set;
    const char* got;
  } cases[] = {
      {WallObject::kShowInteriorRow, "1", "1"},
      {WallObject::kDayTintRow, "4278190335", "4278190335"},
      {WallObject::kNightTintRow, "4278190080", "4278190080"},
      {WallObject::kNightTintRow, "dusk", "4278190080"},  // not a colour: kept
      {WallObject::kCoveringColorRow, "4294901760", "4294901760"},
      {WallObject::kAddFacadeRow, "0", "0"},
      {WallObject::kFacadeDefaultsRow, "0", "0"},
      {WallObject::kFacadeWidthRow, "1000", "576.000000"},
      {WallObject::kFacadeOffsetXRow, "-12", "-12.000000"},
      {WallObject::kFacadeOffsetYRow, "-900", "-576.000000"},
      {WallObject::kFacadeRow, "", WallObject::kDefaultFacade},
  };
  for (const auto& c : cases) {
    window->SetProp(c.row, c.set, nullptr);
    std::string got;
    window->GetProp(c.row, got, nullptr);
    EXPECT_EQ(got, c.got) << c.row << " " << c.set;
  }
  std::vector<Prop> props;
  window->GetProps(props);
  // Walks the row ids as numbers, so the ids from the covering colour to the facade's y offset
  // have to stay consecutive.
  for (int32_t row = WallObject::kCoveringColorRow; row <= WallObject::kFacadeOffsetYRow; ++row)
    EXPECT_GE(FindPropIndex(props, row), 0) << row;
}

// A window offers the model's mirror, a door also the symbol's flips, right after "scale
// evenly"; each sets its flag and is saved with it.
TEST_F(WallObjectTest, FlipRowsFollowTheKind) {
  Window* window = Make<Window>();
  Door* door = Make<Door>();
  for (WallObject* object : {static_cast<WallObject*>(window), static_cast<WallObject*>(door)}) {
    std::vector<Prop> props;
    object->GetProps(props);
    // The other rows are checked by their place relative to this one, so rows added further up the
    // page do not upset the test.
    const int even = FindPropIndex(props, WallObject::kScaleEvenlyRow);
    EXPECT_EQ(FindPropIndex(props, WallObject::kMirroredRow), even + 1);
    const bool symbolFlips = object == door;
    EXPECT_EQ(FindPropIndex(props, WallObject::kFlipHorizRow) >= 0, symbolFlips);
    EXPECT_EQ(FindPropIndex(props, WallObject::kFlipVertRow) >= 0, symbolFlips);
    object->SetProp(WallObject::kMirroredRow, "1", nullptr);
    // The flip is accepted on a window as well, although its page does not offer that row.
    object->SetProp(WallObject::kFlipVertRow, "1", nullptr);
    EXPECT_TRUE(object->mirrored);
    EXPECT_TRUE(object->flipVert);
    EXPECT_EQ(Value(Saved(*object), "Mirrored"), "1");
  }
}

// A file of version 101 that names a model with a "b" after the number loads the model without it,
// and gets reflections of 15 and no facade in exchange. In "windowb" no number stands before the
// "b", so the name, the facade and the reflections of 50 stay.
TEST_F(WallObjectTest, OldFilesDropTheGlassSuffixOfTheModelName) {
  Window* window = Make<Window>();
  const std::string saved = Saved(*window);
  struct Case {
    const char* path;
    const char* expected;
    bool renamed;
  };
  for (const Case& c : {Case{"data\\building\\window\\window12b.cxm", "data\\building\\window\\window12.cxm", true},
                        Case{"data\\building\\window\\windowb.cxm", "data\\building\\window\\windowb.cxm", false}}) {
    Window* copy = Make<Window>();
    // The inner With sets the older version, which is what turns the conversion on; the outer one
    // then sets the path in that text.
    LoadText(*copy, With(With(saved, "Version", "101"), "Path", c.path));
    EXPECT_EQ(copy->modelPath, c.expected);
    EXPECT_EQ(copy->showInterior, false);
    EXPECT_EQ(copy->addFacade, !c.renamed);
    EXPECT_FLOAT_EQ(copy->reflections, c.renamed ? 15.0f : 50.0f);
  }
}

// A child is moved by giving it a free transform: SetXform picks the nearest wall and stores the
// place on it, and the next Update puts the child exactly on that wall.
TEST_F(WallObjectTest, AMoveSlidesAlongTheWallsAndRoundTheCorner) {
  Building* house = Square(false);
  Window* window = Make<Window>();
  window->InitOnWall(*house, {120, 0, -5}, GetPropTemplate(Window::TypeId));
  const int32_t first = window->attachment.id;
  // 120 along a wall of 240.
  EXPECT_NEAR(window->attachment.dist, 0.5f, 1e-3f);
  Matrix m;
  // The point lies 20 outside the wall x = 240 but more than 100 from the nearest point of the
  // wall z = 0, so the window changes walls.
  m.TranslateXYZ(260.0f, 36.0f, 100.0f);
  window->SetXform(m);
  EXPECT_NE(window->attachment.id, first) << "past the corner onto the next wall";
  window->Update();
  // The 20 beyond the wall are gone after Update, while the place along it, z = 100, is kept.
  EXPECT_NEAR(window->GetXform().m[3][0], 240.0f, 1e-3f);
  EXPECT_NEAR(window->GetXform().m[3][2], 100.0f, 1e-3f);
  // Near the end the whole opening stays on the wall.
  m = Matrix::Identity;
  // Only 2 from the corner along the wall x = 240, too near for an opening to fit round it. The
  // transform was reset first because TranslateXYZ adds to what the matrix holds.
  m.TranslateXYZ(245.0f, 36.0f, 2.0f);
  window->SetXform(m);
  window->Update();
  const float half = window->width * 0.5f;
  Point3 a, b;
  house->GetWallSegment(window->attachment.id, a, b);
  const Point3 at{window->GetXform().m[3][0], 0, window->GetXform().m[3][2]};
  // The nearer end of the wall must be at least half a width away; measuring to both ends makes
  // the check independent of the wall's direction.
  EXPECT_GE(std::min(std::hypot(at.x - a.x, at.z - a.z), std::hypot(at.x - b.x, at.z - b.z)), half);
}

// The two houses face each other with a gap of 60, and the point at z = 270 is 30 from both.
// Distance cannot decide, so the elevation does.
TEST_F(WallObjectTest, TheHouseTakesItsChildrenAlongAndTheLowerOfTwoHousesWins) {
  Building* low = House({{0, 0, 0}, {240, 0, 0}, {240, 0, 240}, {0, 0, 240}}, 0.0f);
  Building* high = House({{0, 0, 300}, {240, 0, 300}, {240, 0, 540}, {0, 0, 540}}, 24.0f);
  Window* window = Make<Window>();
  // The higher house comes first, so taking the first of two equal houses would fail.
  std::vector<Building*> both = {high, low};
  ASSERT_TRUE(window->AttachToNearestWall({120, 0, 270}, &both, 9999999.0f));
  EXPECT_EQ(window->attachment.GetBuilding(), low);
  window->Update();
  ASSERT_EQ(low->children.size(), 1u);
  // The house moved: its update marks the window, which follows.
  Matrix m = low->GetXform();
  m.TranslateXYZ(0.0f, 0.0f, -100.0f);
  // The move takes the far wall from z = 240 to z = 140, which is where the window must turn up.
  low->SetXform(m);
  low->Update();
  // The house's update moves nothing itself: it marks the window, and the window takes its new
  // place in its own update.
  EXPECT_NE(window->GetDirtyBits() & Object::kDirtyFull, 0u);
  window->Update();
  EXPECT_NEAR(window->GetXform().m[3][2], 140.0f, 1e-3f);
  // Too far from any house: detached, and the last placement kept.
  EXPECT_FALSE(window->AttachToNearestWall({5000, 0, 5000}, &both, 100.0f));
  // Being out of reach clears the link to the building, but the transform is not thrown away with
  // it.
  EXPECT_EQ(window->attachment.GetBuilding(), nullptr);
  window->Update();
  EXPECT_NEAR(window->GetXform().m[3][2], 140.0f, 1e-3f);
}

// A saved child knows its building by handle, and after loading the handle has to be looked up in
// the map of loaded objects. Without an entry the child must end up detached, not pointing at some
// other object.
TEST_F(WallObjectTest, AChildLoadedWithoutItsBuildingStaysDetached) {
  Building* house = Square(false);
  Window* window = Make<Window>();
  window->InitOnWall(*house, {120, 0, -5}, GetPropTemplate(Window::TypeId));
  const std::string saved = Saved(*window);
  Window* copy = Make<Window>();
  LoadText(*copy, saved);
  LoadedHandleMap none;
  copy->RemapRefsAfterLoad(none);
  EXPECT_EQ(copy->attachment.GetBuilding(), nullptr);
  // The entry that would be made if the house came from the same file: its handle leads to the
  // object.
  LoadedHandleMap found{{house->handle, house}};
  Window* again = Make<Window>();
  LoadText(*again, saved);
  again->RemapRefsAfterLoad(found);
  EXPECT_EQ(again->attachment.GetBuilding(), house);
}

// Changing the model may change the plan symbol, but not one the user chose. A symbol is replaced
// if it is empty or a stock one of the other kind; a name outside the stock set stays.
TEST_F(WallObjectTest, SymbolsFollowTheModelName) {
  struct Case {
    const char* model;
    const char* current;
    const char* expected;
  };
  // "Awning" in the model name, in upper or lower case, asks for the alternate symbol. Window2
  // gives way to it, while "my awning.sym" already fits and is kept. Back on a plain window,
  // Awning2 gives way and Mine does not.
  const Case windows[] = {
      {"", "", Window::kDefaultSymbol},
      {"", "data\\symbol\\other\\Mine.sym", "data\\symbol\\other\\Mine.sym"},
      {"data\\building\\window\\awning3.cxm", "data\\symbol\\other\\Window2.sym", Window::kAlternateSymbol},
      {"data\\building\\window\\AWNING3.cxm", "my awning.sym", "my awning.sym"},
      {"data\\building\\window\\window23.cxm", "data\\symbol\\other\\Awning2.sym", Window::kDefaultSymbol},
      {"data\\building\\window\\window23.cxm", "data\\symbol\\other\\Mine.sym", "data\\symbol\\other\\Mine.sym"},
  };
  for (const Case& c : windows) EXPECT_EQ(Window::GetDefaultSymbol(c.model, c.current), c.expected) << c.model;
  // The same rule for doors, with "garage" as the word that is looked for.
  const Case doors[] = {
      {"data\\building\\door\\Garage Door2.cxm", "data\\symbol\\other\\Door2.sym", Door::kAlternateSymbol},
      {"data\\building\\door\\garage2.cxm", "my GARAGE.sym", "my GARAGE.sym"},
      {"data\\building\\door\\door152.cxm", "data\\symbol\\other\\Garage Door1.sym", Door::kDefaultSymbol},
      {"data\\building\\door\\door152.cxm", "", Door::kDefaultSymbol},
  };
  for (const Case& c : doors) EXPECT_EQ(Door::GetDefaultSymbol(c.model, c.current), c.expected) << c.model;
}

// ListAttached collects the children that have to go along when the house is deleted or copied.
TEST_F(WallObjectTest, DeletingOrCopyingAHouseTakesItsChildrenOnce) {
  Building* house = Square(false);
  Window* window = Make<Window>();
  Door* door = Make<Door>();
  Window* loose = Make<Window>();
  window->InitOnWall(*house, {120, 0, -5}, GetPropTemplate(Window::TypeId));
  door->InitOnWall(*house, {250, 0, 120}, GetPropTemplate(Door::TypeId));
  // The door is in the list beforehand, as if selected together with the house. It must not be
  // added again, or it would be deleted or copied twice, and the window goes after it.
  std::vector<Object*> listed = {door};
  house->ListAttached(listed, -1);
  EXPECT_EQ(listed, (std::vector<Object*>{door, window}));
  // Only the whole-object request; a detached window is no child.
  std::vector<Object*> atPoint;
  house->ListAttached(atPoint, 0);
  EXPECT_TRUE(atPoint.empty());
  // This window was never on a wall, and detaching it has to be accepted all the same.
  loose->Detach();
  window->Detach();
  listed.clear();
  house->ListAttached(listed, -1);
  EXPECT_EQ(listed, (std::vector<Object*>{door}));
}

// The undo record of a move must keep the attachment, not just a distance: after a corner the way
// back along a straight line does not tell the wall and the share on it.
TEST_F(WallObjectTest, AMoveRecordPutsTheChildBackOnTheWallItCameFrom) {
  Building* house = Square(false);
  Window* window = Make<Window>();
  window->InitOnWall(*house, {120, 0, -5}, GetPropTemplate(Window::TypeId));
  window->Update();
  EXPECT_EQ(window->GetToolOverride(5, 1), 16) << "the plain move gives way to the wall move";
  EXPECT_EQ(window->GetToolOverride(6, 1), 6);
  // A copy, because the window's own attachment changes with the steps below.
  const BuildingAttachment start = window->attachment;
  // NewTranslateObj hands over a new record, which the unique_ptr frees. Its real type has to be
  // the one for building children.
  std::unique_ptr<TranslateObj> record(window->NewTranslateObj());
  ASSERT_NE(dynamic_cast<TranslateBuildingChild*>(record.get()), nullptr);
  // Dragged round the corner onto the next wall.
  record->delta = {260.0f - record->pivot.x, 0.0f, 100.0f - record->pivot.z};
  // The delta is the target (260, 100) less the pivot, so the point reached does not depend on
  // where the record puts its pivot.
  record->Apply();
  const BuildingAttachment reached = window->attachment;
  EXPECT_NE(reached.id, start.id);
  record->Revert();
  EXPECT_EQ(window->attachment.id, start.id);
  EXPECT_FLOAT_EQ(window->attachment.dist, start.dist);
  EXPECT_EQ(window->attachment.GetBuilding(), house);
  // Redo starts from the restored attachment and must reach the same wall and share as the first
  // time.
  record->Apply();
  EXPECT_EQ(window->attachment.id, reached.id);
  EXPECT_FLOAT_EQ(window->attachment.dist, reached.dist);
}

// A window in the design cuts its wall (both faces); a lamp does not, nor a window the design
// does not hold (a tool's preview); a window that leaves the design gives the wall back.
TEST_F(WallObjectTest, AWindowCutsItsWallAndLeavingGivesItBack) {
  Building* house = Square(false);
  // The triangles of the uncut walls. A plain wall has 2 faces of 2 triangles, 4 in all; with a
  // hole it has 8 rectangles of 2 triangles on both faces, 32, which is where the later count of
  // whole - 4 + 32 comes from.
  const int whole = house->model().Root()->FindByName("Walls")->CountTriangles();
  Window* window = Make<Window>();
  auto* lamp = Make<BuildingLight>();
  window->InitOnWall(*house, {120, 0, -5}, GetPropTemplate(Window::TypeId));
  lamp->InitOnWall(*house, {20, 0, -5}, GetPropTemplate(BuildingLight::TypeId));
  // The lamp counts as part of the design, so its not cutting is due to its kind and not to a
  // missing flag.
  lamp->flags |= Object::kInScene;
  window->Update();
  lamp->Update();
  house->CollectOpenings();
  EXPECT_TRUE(house->openings.empty()) << "a window outside the design cuts nothing";
  // Clears what earlier steps left, so that the mark seen below can come from the window's update
  // alone.
  house->ClearDirtyBits(Object::kDirtyFull);
  window->flags |= Object::kInScene;
  window->Update();
  EXPECT_NE(house->GetDirtyBits() & Object::kDirtyFull, 0u) << "the house is told to re-cut";
  house->Update();
  ASSERT_EQ(house->openings.size(), 1u);
  const WallOpening& cut = house->openings.front();
  // The opening may run either way along the wall, so just its length is compared.
  EXPECT_NEAR(std::fabs(cut.end.x - cut.start.x), window->width, 1e-3f);
  // Openings are measured from the base height of the house, not from the ground.
  EXPECT_NEAR(cut.bottom, house->baseHeight + 36.0f, 1e-3f);
  EXPECT_NEAR(cut.top - cut.bottom, window->height, 1e-3f);
  // One wall of two faces becomes eight rectangles a face round the hole.
  EXPECT_EQ(house->model().Root()->FindByName("Walls")->CountTriangles(), whole - 4 + 32);
  // Nothing changed: the window's update after the house's leaves the house alone.
  house->ClearDirtyBits(Object::kDirtyFull);
  window->Update();
  // A house's update marks its windows, and a window marks its house when the opening changes. If
  // an unchanged window marked it too, the two would keep rebuilding each other.
  EXPECT_EQ(house->GetDirtyBits() & Object::kDirtyFull, 0u);
  // Leaving has to tell the house as well; the plain update after it then finds no opening and
  // fills the wall again.
  window->OnRemovedFromScene();
  house->Update();
  EXPECT_TRUE(house->openings.empty());
  EXPECT_EQ(house->model().Root()->FindByName("Walls")->CountTriangles(), whole);
}

// A lamp writes its own version and keys before those of the wall object, so the text has two
// Version lines and the order of reading must match the order of writing.
TEST_F(WallObjectTest, HouseLightKeysRoundTripAfterTheirOwnVersion) {
  Building* house = Square(false);
  auto* lamp = Make<BuildingLight>();
  ASSERT_NE(lamp, nullptr);
  EXPECT_TRUE(lamp->scaleEvenly);
  EXPECT_FLOAT_EQ(lamp->minSize, 4.0f);
  EXPECT_FLOAT_EQ(lamp->maxSize, 48.0f);
  lamp->light.Setup(lamp, GetPropTemplate(BuildingLight::TypeId));
  lamp->InitOnWall(*house, {120, 0, -5}, GetPropTemplate(BuildingLight::TypeId));
  EXPECT_FLOAT_EQ(lamp->elevation, 70.0f);
  lamp->light.brightness = 450.0f;
  // Zero is a real time here and must come back as 0, not as a missing value.
  lamp->light.onTime = 0;
  lamp->Update();
  const std::string first = Saved(*lamp);
  // Searching backwards from position 0 can match there alone, so this tests how the text begins.
  ASSERT_EQ(first.rfind("Version=101", 0), 0u) << "the lamp's own version comes first";
  EXPECT_NE(first.find("\nVersion=102"), std::string::npos);
  auto* copy = Make<BuildingLight>();
  LoadText(*copy, first);
  EXPECT_EQ(Saved(*copy), first);
  EXPECT_FLOAT_EQ(copy->light.brightness, 450.0f);
  EXPECT_EQ(copy->light.onTime, 0);
  // Sizes stay within the lamp's limits.
  copy->SetProp(WallObject::kWidthRow, "300", nullptr);
  // The width is held to the lamp's own limit of 48, not to the 240 of a window.
  EXPECT_FLOAT_EQ(copy->width, 48.0f);
  EXPECT_EQ(BuildingLight::ChooseSymbol(""), BuildingLight::kDefaultSymbol);
  EXPECT_EQ(BuildingLight::ChooseSymbol("data\\symbol\\other\\Mine.sym"), "data\\symbol\\other\\Mine.sym");
}

TEST_F(WallObjectTest, AHouseLightsPageHasNoWindowRowsAndItsLightRows) {
  Building* house = Square(false);
  auto* lamp = Make<BuildingLight>();
  lamp->InitOnWall(*house, {120, 0, -5}, GetPropTemplate(BuildingLight::TypeId));
  std::vector<Prop> props;
  lamp->GetProps(props);
  // The ids from 20 to 35 are rows a lamp's page must leave out.
  for (const Prop& row : props) EXPECT_FALSE(row.id >= 20 && row.id <= 35) << row.id;
  EXPECT_GE(FindPropIndex(props, BuildingLight::kModelRow), 0);
  const int even = FindPropIndex(props, WallObject::kScaleEvenlyRow);
  const int shadows = FindPropIndex(props, LightSource::kCastShadowsId);
  ASSERT_GE(shadows, 0);
  // The light's rows begin directly after "scale evenly", with nothing between them.
  EXPECT_EQ(even, shadows - 1);
  // A model change takes the model; the symbol chosen stays.
  lamp->symbolPath = "mine.sym";
  lamp->SetProp(BuildingLight::kModelRow, "data\\building\\light\\House Light60.cxm", nullptr);
  EXPECT_EQ(lamp->modelPath, "data\\building\\light\\House Light60.cxm");
  EXPECT_EQ(lamp->symbolPath, "mine.sym");
}

// A window model as the library holds them, 36 x 48 with its parts, handed out by a model
// cache of the test's own.
class WallObjectModelTest : public WallObjectTestOn<MaterialLibrary> {
 protected:
  // Prepares the files, starts the base fixture's program and then puts in a model cache whose
  // instances are built here by hand.
  void SetUp() override {
    WallObjectTestOn<MaterialLibrary>::SetUp();
    // The first covering's picture; the others are missing.
    PutPicture("data/building/window/covering/covering1.dds");
    // The custom material dialog's layout.
    Put("data/ui/resources/dialog_4010.rc",
        TempDir::Read(std::string(CALDRIX_SOURCE_DIR) + "/data/ui/resources/dialog_4010.rc"));
    Start();
    ModelCacheHooks hooks;
    // Builds a new model at each call and gives it the path merely as a name, so a window switched
    // to another model path still gets the same parts.
    hooks.getModelInstance = [](std::string_view path) -> Model* {
      auto model = std::make_unique<Model>(path);
      auto root = std::make_unique<ModelPart>("", model.get());
      // Adds one named box to the root with a material of its own, so recolouring one part cannot
      // change another. Hidden parts are built as well and just not shown.
      const auto part = [&](const char* name, const Box3& box, bool visible) {
        auto child = std::make_unique<ModelPart>(name, model.get());
        MeshBuilder builder(true);
        builder.AddBox(box, Matrix::Identity, 1.0f / 36.0f, true, 0.0f, false);
        MeshList meshes;
        builder.EmitMesh(meshes, std::make_shared<Material>(), true);
        for (auto& mesh : meshes) child->AddMesh(std::move(mesh));
        child->SetVisible(visible);
        root->AddChild(std::move(child));
      };
      // The trim reaches from -18 to 18 and from 0 to 48, so it sets the model's size of 36 by 48.
      part("trim", {-18, 0, -1, 18, 48, 2}, true);
      part("glass", {-15, 3, 0.4f, 15, 45, 0.6f}, true);
      // The blind lies behind the glass: +z looks out of the house, and this part is at negative
      // z.
      part("covering", {-15, 3, -0.5f, 15, 45, -0.3f}, false);
      part("fx_opening", {-15, 3, -0.9f, 15, 45, -0.8f}, false);
      // The clip box is 32 by 44, smaller than the trim, so a cut made from the model's box would
      // have a different area.
      part("fx_clip", {-16, 2, -6, 16, 46, 1}, false);
      if (roundClip) {
        // A round window: a twelve-sided prism of radius 16 round (0, 24) through the wall.
        ModelPart* clip = root->FindByName("fx_clip");
        // Empties the box made above, so the round solid is the only one under that name.
        clip->MutableMeshes().clear();
        MeshBuilder builder(true);
        // The steps apply in the order written: shift along the cylinder's axis, turn the axis
        // from y to z, then lift to the middle height of 24. Lifting before the turn would move it
        // through the wall instead.
        Matrix m = Matrix::Identity;
        m.TranslateXYZ(0.0f, -6.0f, 0.0f);
        m.RotateX(-std::numbers::pi_v<float> * 0.5f);
        m.TranslateXYZ(0.0f, 24.0f, 0.0f);
        builder.AddCylinder(7.0f, 16.0f, 16.0f, true, 1.0f, 12, false, &m);
        MeshList meshes;
        builder.EmitMesh(meshes, std::make_shared<Material>(), true);
        clip->AddMesh(std::move(meshes.front()));
      }
      model->SetRootPart(std::move(root));
      // The list owns the models and the caller gets a plain pointer, which stays valid when the
      // list grows because the models themselves do not move.
      models.push_back(std::move(model));
      return models.back().get();
    };
    SetModelCacheHooks(hooks);
  }
  void TearDown() override {
    // The objects let go of their instances before the instances go.
    for (Control* object : made) table.DiscardNow(object);
    // The hook has to go too, or a later test would get its models from here.
    models.clear();
    SetModelCacheHooks({});
    WallObjectTestOn<MaterialLibrary>::TearDown();
  }
  // Windows of these tests are made here and not with Make, so that TearDown can discard them
  // before the models they show are freed.
  Window* MakeWindow() {
    Window* window = Make<Window>();
    if (window) made.push_back(window);
    return window;
  }
  static ModelPart* Part(Model& model, const char* name) { return model.Root()->FindByName(name); }
  // The first model the object shows, or null if it shows none. A rebuild brings a new instance,
  // so it has to be asked for again after each Update.
  static Model* Shown(WallObject& object) {
    std::vector<Model*> shown;
    object.CollectModels(shown);
    return shown.empty() ? nullptr : shown.front();
  }
  // The transforms are brought up to date first; otherwise the box would not show the fitted size.
  static Box3 PartBox(Model& model, const char* name) {
    model.RefreshTransforms();
    Box3 box;
    Part(model, name)->ExtendBounds(box);
    return box;
  }
  // Adds up the areas of the wall triangles, inner and outer faces together, in double precision
  // so that small differences between large sums survive.
  static double WallArea(Building& house) {
    double area = 0.0;
    for (const auto& mesh : house.model().Root()->FindByName("Walls")->Meshes()) {
      const MeshGeometry& g = mesh->Geometry();
      // Written as i + 2 < size so that an empty index list ends the loop at once; size - 2 would
      // wrap round.
      for (size_t i = 0; i + 2 < g.indices.size(); i += 3) {
        const DPoint3 a = ToDPoint3(g.vertices[g.indices[i]].position);
        const DPoint3 b = ToDPoint3(g.vertices[g.indices[i + 1]].position);
        const DPoint3 c = ToDPoint3(g.vertices[g.indices[i + 2]].position);
        // Normalize is used for the length it returns. That length is twice the triangle's area:
        // legs of 3 and 4 give 12, and half of it is 6.
        area += Cross(b - a, c - a).Normalize() * 0.5;
      }
    }
    return area;
  }
  // Static because the hook captures nothing and can reach only static members.
  static inline std::vector<std::unique_ptr<Model>> models;
  // Read when an instance is built, so it must be set before the window's first Update and put
  // back afterwards.
  static inline bool roundClip = false;
  std::vector<Control*> made;
};

TEST_F(WallObjectModelTest, AWindowShowsItsModelFittedToItsSize) {
  Building* house = Square(false);
  house->useOneTrimColor = true;
  house->trimColor = 0xFF3366CCu;
  Window* window = MakeWindow();
  ASSERT_NE(window, nullptr);
  window->InitOnWall(*house, {120, 0, -5}, GetPropTemplate(Window::TypeId));
  // 60 by 80 is the model's 36 by 48 enlarged by 5/3 in both directions.
  window->width = 60;
  window->height = 80;
  window->reflections = 1.0f;
  window->Update();
  std::vector<Model*> shown;
  window->CollectModels(shown);
  ASSERT_EQ(shown.size(), 1u);
  // Every rebuild shows a fresh instance of the library model.
  Model* model = shown.front();
  ASSERT_NE(Part(*model, "trim"), nullptr) << "the library model, not the built frame";
  EXPECT_NEAR(window->bounds.maxX - window->bounds.minX, 60.0f, 1e-3f);
  EXPECT_NEAR(window->bounds.maxY - window->bounds.minY, 80.0f, 1e-3f);
  EXPECT_NEAR(window->bounds.minY, house->baseHeight + window->GetElevation(), 1e-3f);
  // The house's trim colour has red in its lowest byte: 0xFF3366CC gives red 0xCC and blue 0x33.
  // The trim box itself has a plain material, so the colour must come from the house.
  const Float4 trim = Part(*model, "trim")->MutableMeshes().front()->GetMaterial()->color;
  EXPECT_NEAR(trim.x, 0xCC / 255.0f, 1e-4f);
  EXPECT_NEAR(trim.z, 0x33 / 255.0f, 1e-4f);
  EXPECT_FALSE(Part(*model, "glass")->IsVisible()) << "reflections 1 hide the glass";
  ASSERT_NE(Part(*model, "opening"), nullptr) << "the opening marker becomes the opening";
  EXPECT_TRUE(Part(*model, "opening")->IsVisible());
  EXPECT_FALSE(Part(*model, "covering")->IsVisible()) << "no covering drawn down";

  window->reflections = 1.5f;
  window->coveringAmt = 50.0f;
  window->Update();
  model = Shown(*window);
  ASSERT_TRUE(Part(*model, "glass")->IsVisible());
  // Reflections are a percentage that becomes the glass's alpha: 1.5 / 100 = 0.015.
  EXPECT_NEAR(Part(*model, "glass")->MutableMeshes().front()->GetMaterial()->color.w, 0.015f,
              1e-6f);
  EXPECT_NEAR(Part(*model, "glass")->MutableMeshes().front()->GetMaterial()->pbr[1], 0.212f, 1e-6f);
  ASSERT_TRUE(Part(*model, "covering")->IsVisible());
  // The whole blind over the panes: the covering program, not its size, draws it down.
  const Box3 blind = PartBox(*model, "covering");
  const Box3 glass = PartBox(*model, "glass");
  EXPECT_NEAR(blind.maxY, glass.maxY, 1e-3f);
  EXPECT_NEAR(blind.maxY - blind.minY, glass.maxY - glass.minY, 1e-3f);
  // The blind in its picture and colour, drawn down to half its V range.
  const Material* cover = Part(*model, "covering")->MutableMeshes().front()->GetMaterial().get();
  EXPECT_EQ(cover->shader, 14);
  ASSERT_NE(cover->colorTex.get(), nullptr);
  // The range is read from the mesh that is shown, so the check holds for whatever texture mapping
  // the box builder makes.
  float vmin = 1e9f, vmax = -1e9f;
  for (const MeshVertex& v :
       Part(*model, "covering")->MutableMeshes().front()->Geometry().vertices) {
    vmin = std::min(vmin, v.v);
    vmax = std::max(vmax, v.v);
  }
  EXPECT_NEAR(cover->shaderParm, (vmin + vmax) * 0.5f, 1e-5f);
  // The shader's value runs from the lowest v to the highest: 50 percent is their middle, and 100
  // percent must reach vmax exactly.
  window->coveringAmt = 100.0f;
  window->Update();
  model = Shown(*window);
  EXPECT_NEAR(Part(*model, "covering")->MutableMeshes().front()->GetMaterial()->shaderParm, vmax,
              1e-5f);
  // A covering whose picture is missing is not shown.
  window->SetProp(WallObject::kCoveringRow, "3", nullptr);
  window->Update();
  model = Shown(*window);
  EXPECT_FALSE(Part(*model, "covering")->IsVisible());
}

// The opening's colour and group by the room shown, the light and the tints.
TEST(WallObjectOpening, ColourAndGroupFollowTheRoomTheLightAndTheTints) {
  // Red is in the lowest byte, so kWarm is full red with blue 0x40, and kCool is the other way
  // round.
  constexpr uint32_t kBlack = 0xFF000000u, kWarm = 0xFF4080FFu, kCool = 0xFFFF8040u;
  // A room picture wins over everything and gives 7. Otherwise the tint in force is drawn as 127,
  // except that opaque black, or no room at all, gives the dark 8.
  const struct {
    bool showsRoom, lit;
    uint32_t day, night;
    bool picture;
    int32_t group;
    uint32_t colour;
  } cases[] = {
      {false, false, kWarm, kCool, false, 8, kBlack},  // no room: dark, whatever the tints
      {false, true, kWarm, kCool, true, 7, kBlack},    // a room picture always draws the room
      {true, false, kWarm, kCool, false, 127, kWarm},  // by day the day tint
      {true, true, kWarm, kCool, false, 127, kCool},   // lit the night tint
      {true, true, kWarm, kBlack, false, 8, kBlack},   // an opaque black night tint stays dark
      {true, true, kWarm, 0x00000000u, false, 127, 0x00000000u},  // a clear black is a tint
      {true, true, kWarm, kBlack, true, 7, kBlack},
  };
  for (const auto& c : cases) {
    Float4 colour;
    EXPECT_EQ(WallObject::OpeningLook(c.showsRoom, c.lit, c.day, c.night, c.picture, colour),
              c.group);
    // Takes the packed colour apart as the code under test should: kWarm gives x = 255 / 255 = 1,
    // z = 64 / 255, about 0.251, and w = 1.
    EXPECT_NEAR(colour.x, (c.colour & 0xFFu) / 255.0f, 1e-6f);
    EXPECT_NEAR(colour.z, ((c.colour >> 16) & 0xFFu) / 255.0f, 1e-6f);
    EXPECT_NEAR(colour.w, (c.colour >> 24) / 255.0f, 1e-6f);
  }
  // The night picture lies in a "night" folder beside the day one, with "_night" before the
  // extension. A name with neither folder nor extension must work too.
  EXPECT_EQ(WallObject::NightFacadePath("data\\building\\window\\facade\\Bathroom1.dds"),
            "data\\building\\window\\facade\\night\\Bathroom1_night.dds");
  EXPECT_EQ(WallObject::NightFacadePath("Room"), "night\\Room_night");
}

// A window with the room shown (without a picture): its opening changes from the day to the
// night tint as the lights come on, stays dark under an opaque black night tint, and is dark
// once the room is not shown.
TEST_F(WallObjectModelTest, TheOpeningTakesTheTintOfTheLight) {
  Building* house = Square(false);
  Window* window = MakeWindow();
  ASSERT_NE(window, nullptr);
  window->InitOnWall(*house, {120, 0, -5}, GetPropTemplate(Window::TypeId));
  window->showInterior = true;
  // Without a facade there is no room picture, so the tint decides what the opening looks like.
  window->addFacade = false;
  window->lightOnTime = kLightAllNight;
  window->dayTint = 0xFF102030u;
  window->nightTint = 0xFF40C0FFu;
  window->Update();
  std::vector<Model*> shown;
  window->CollectModels(shown);
  ASSERT_EQ(shown.size(), 1u);
  // This reference stays good through the test because the window is not rebuilt;
  // UpdateInteriorLook changes the look of the model already shown.
  Model& model = *shown.front();
  ModelPart* opening = Part(model, "opening");
  ASSERT_NE(opening, nullptr);
  window->UpdateInteriorLook(12.0f);
  EXPECT_FALSE(window->lightsOn);
  // The material is fetched again after each change of hour, since the mesh may hold another one
  // by then.
  const Material* day = opening->MutableMeshes().front()->GetMaterial().get();
  EXPECT_EQ(day->shader, 127);
  EXPECT_NEAR(day->color.x, 0x30 / 255.0f, 1e-6f);
  window->UpdateInteriorLook(22.0f);
  EXPECT_TRUE(window->lightsOn);
  const Material* night = opening->MutableMeshes().front()->GetMaterial().get();
  EXPECT_NEAR(night->color.x, 1.0f, 1e-6f);
  // Same hour and lights, just the tint turned to opaque black, so the switch to the dark look is
  // due to the tint.
  window->nightTint = 0xFF000000u;
  window->UpdateInteriorLook(22.0f);
  EXPECT_EQ(opening->MutableMeshes().front()->GetMaterial()->shader, 8);
  window->showInterior = false;
  window->UpdateInteriorLook(12.0f);
  EXPECT_EQ(opening->MutableMeshes().front()->GetMaterial()->shader, 8);
  EXPECT_FALSE(window->interiorTexture);
}

TEST_F(WallObjectTest, DoorsAndWindowsChooseTheirModelsFromTheirOwnLibraries) {
  Building* house = Square(false);
  const struct {
    int32_t type;
    const char* folder;
    const char* fallback;
    const char* other;
    const char* otherSymbol;
  } kinds[] = {
      {Window::TypeId, Window::kLibraryFolder, Window::kDefaultModel,
       "data\\building\\window\\Awning Window1.cxm", Window::kAlternateSymbol},
      {Door::TypeId, Door::kLibraryFolder, Door::kDefaultModel,
       "data\\building\\door\\Garage Door1.cxm", Door::kAlternateSymbol},
  };
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.folder);
    const std::vector<Prop>& made = GetPropTemplate(kind.type);
    const int row = FindPropIndex(made, WallObject::kModelRow);
    ASSERT_GE(row, 0);
    EXPECT_EQ(made[static_cast<size_t>(row)].value, kind.fallback);
    // For the model row the unit field carries the library folder to choose from.
    EXPECT_EQ(made[static_cast<size_t>(row)].unit, kind.folder);
    EXPECT_EQ(row, FindPropIndex(made, WallObject::kOptionsGroupRow) + 1);
    // Made by type id, so the same steps run for both kinds through the shared base.
    auto* object = dynamic_cast<WallObject*>(table.CreateObject(kind.type));
    ASSERT_NE(object, nullptr);
    object->InitOnWall(*house, {120, 0, -5}, made);
    EXPECT_EQ(object->modelPath, kind.fallback);
    // Another model takes its kind's other symbol; an empty choice goes back to the default.
    object->SetProp(WallObject::kModelRow, kind.other, nullptr);
    std::string value;
    object->GetProp(WallObject::kModelRow, value, nullptr);
    EXPECT_EQ(value, kind.other);
    EXPECT_EQ(object->symbolPath, kind.otherSymbol);
    // An empty model path is not stored: the kind's own default takes its place, both in the field
    // and on the page below.
    object->SetProp(WallObject::kModelRow, "", nullptr);
    EXPECT_EQ(object->modelPath, kind.fallback);
    std::vector<Prop> page;
    object->GetProps(page);
    const int shown = FindPropIndex(page, WallObject::kModelRow);
    ASSERT_GE(shown, 0);
    EXPECT_EQ(page[static_cast<size_t>(shown)].value, kind.fallback);
  }
}

// The library's doors and windows: each model's box is its named size, its hidden clip box
// is that box (the house cuts the opening's rectangle), and panes come with the room behind
// them and a blind.
TEST_F(WallObjectTest, LibraryDoorsAndWindowsHoldThePartsTheirLookUses) {
  // This test reads the real library files from the source tree. The program folder, the file
  // manager and the materials are global, so they are set up here and undone at the end.
  platform::SetProgramFolder(CALDRIX_SOURCE_DIR);
  SuperFileMgr files;
  SetSuperFileMgr(&files);
  RegisterMaterials();
  const struct {
    const char* path;
    float width, height;
    bool panes;
  } models[] = {
      {Window::kDefaultModel, 36, 48, true},
      {"data\\building\\window\\window24.cxm", 48, 36, true},
      {"data\\building\\window\\Awning Window1.cxm", 36, 24, true},
      {Door::kDefaultModel, 36, 80, false},
      {"data\\building\\door\\door153.cxm", 36, 80, true},
      {"data\\building\\door\\Garage Door1.cxm", 96, 84, false},
  };
  for (const auto& entry : models) {
    SCOPED_TRACE(entry.path);
    Model model(entry.path);
    model.Load();
    ASSERT_NE(model.Root(), nullptr);
    const Box3 box = model.GetBounds();
    EXPECT_NEAR(box.maxX - box.minX, entry.width, 1e-3f);
    EXPECT_NEAR(box.maxY - box.minY, entry.height, 1e-3f);
    EXPECT_NEAR(box.minY, 0.0f, 1e-3f);
    EXPECT_NE(model.Root()->FindByName("trim"), nullptr);
    ModelPart* clip = model.Root()->FindByName("fx_clip");
    ASSERT_NE(clip, nullptr);
    EXPECT_FALSE(clip->IsVisible());
    // The clip is hidden in the file and is shown here just to be measured, after the model's own
    // box was taken.
    clip->SetVisible(true);
    Box3 cut;
    clip->ExtendBounds(cut);
    EXPECT_NEAR(cut.minX, box.minX, 1e-3f);
    EXPECT_NEAR(cut.maxX, box.maxX, 1e-3f);
    EXPECT_NEAR(cut.maxY, box.maxY, 1e-3f);
    // The three belong together: a model with panes has the glass, the opening behind it and the
    // blind, and one without has none of them.
    for (const char* part : {"glass", "fx_opening", "covering"})
      EXPECT_EQ(model.Root()->FindByName(part) != nullptr, entry.panes) << part;
  }
  UnregisterMaterials();
  // The manager is a local object, so the global pointer to it must be cleared before it goes out
  // of scope.
  SetSuperFileMgr(nullptr);
  platform::SetProgramFolder({});
}

// The wall loses what the model's clip solids hold, not the model's box: here a box smaller
// than the model, or a round window's prism.
TEST_F(WallObjectModelTest, TheModelsClipSolidsCutTheWall) {
  struct Case {
    const char* what;
    bool round;
    float width;
    double lost;  // from each face of the wall
  };
  // The box clip takes 32 by 44 from each face, and 64 by 44 once the width is doubled. A regular
  // twelve-sided figure of radius r has the area 3 * r * r, so the round clip takes 3 * 16 * 16 =
  // 768.
  const Case cases[] = {
      {"the clip box inside the frame", false, 36, 32.0 * 44.0},
      {"the clip box of a window twice as wide", false, 72, 64.0 * 44.0},
      {"a round clip", true, 36, 3.0 * 16.0 * 16.0},
  };
  for (const Case& c : cases) {
    roundClip = c.round;
    Building* house = Square(false);
    const double whole = WallArea(*house);
    Window* window = MakeWindow();
    ASSERT_NE(window, nullptr);
    window->InitOnWall(*house, {120, 0, -5}, GetPropTemplate(Window::TypeId));
    window->width = c.width;
    window->height = 48;
    // With even scaling off, 72 by 48 can stand as it is, stretched in width alone.
    window->scaleEvenly = false;
    window->flags |= Object::kInScene;
    window->Update();
    // The window goes first, so its model and clip are there when the house gathers its openings.
    house->Update();
    ASSERT_EQ(house->openings.size(), 1u) << c.what;
    EXPECT_FALSE(house->openings.front().clip.empty()) << c.what;
    // WallArea counts both faces, so half the loss is the hole in one of them.
    EXPECT_NEAR((whole - WallArea(*house)) * 0.5, c.lost, 0.5) << c.what;
  }
  roundClip = false;
}

// The user's own materials: the dialog lists the trim (not the glass, blind, opening or clip
// parts) as the model has it; a new picture or colour replaces the house's trim colour, other
// surface values keep it; the list is saved and read back byte for byte, undo gives the model's
// look back, and no rebuild keeps a material an earlier one gave.
TEST_F(WallObjectModelTest, CustomMaterialsAreShownSavedAndUndone) {
  Building* house = Square(false);
  house->useOneTrimColor = true;
  house->trimColor = 0xFF3366CCu;
  Window* window = MakeWindow();
  ASSERT_NE(window, nullptr);
  window->InitOnWall(*house, {120, 0, -5}, GetPropTemplate(Window::TypeId));
  window->Update();
  // Returns a copy of the material, which stays usable after a rebuild has replaced the mesh it
  // came from.
  const auto trimOf = [&](Window& w) {
    return *Part(*Shown(w), "trim")->MutableMeshes().front()->GetMaterial();
  };
  EXPECT_NEAR(trimOf(*window).color.x, 0xCC / 255.0f, 1e-4f);
  // As long as nothing is changed, the file has no key for materials.
  EXPECT_EQ(Saved(*window).find("CustMats"), std::string::npos);

  // The dialog's step: shinier metal on the trim, as one command.
  {
    const auto lists = CollectMaterialEditLists({window});
    ASSERT_EQ(lists.size(), 1u);
    ASSERT_EQ(lists[0]->entries.size(), 1u) << "the trim only";
    const MaterialEditEntry& entry = *lists[0]->entries[0];
    EXPECT_NEAR(entry.modelMaterial.pbr[1], 0.1f, 1e-6f) << "the trim as the object prepares it";
    EXPECT_TRUE(entry.current().Equals(entry.modelMaterial, Material::kExact))
        << "not the house colour";
    ASSERT_EQ(entry.meshes.size(), 1u);
    // The entry points at the very mesh on show, so lists have to be collected again after a
    // rebuild.
    EXPECT_EQ(entry.meshes[0], Part(*Shown(*window), "trim")->MutableMeshes().front().get());
    CustomMaterialDlg dialog(CustomMaterialDlg::kFullLayout, lists);
    // The edit counts only once the model's look is switched off for this entry.
    dialog.settings()[0].useModelLook = 0;
    // The dialog works in percent: 80 becomes 0.8 in the material.
    dialog.settings()[0].metallic = 80;
    EditMaterialsCmd command({window}, dialog);
    command.Do();
    window->Update();
    EXPECT_NEAR(trimOf(*window).pbr[0], 0.8f, 1e-6f);
    EXPECT_NEAR(trimOf(*window).color.x, 0xCC / 255.0f, 1e-4f) << "the house's colour stays";
    EXPECT_EQ(window->customMaterials.CountChanged(), 1);
    // Undo works on the window's list, and the following Update must build from the model's look.
    // Keeping the earlier material would leave 0.8 in place.
    command.Undo();
    window->Update();
    EXPECT_NEAR(trimOf(*window).pbr[0], 0.0f, 1e-6f) << "nothing of the edit stays";
    EXPECT_NEAR(trimOf(*window).pbr[1], 0.1f, 1e-6f);
    EXPECT_EQ(window->customMaterials.CountChanged(), 0);
    EXPECT_EQ(Saved(*window).find("CustMats"), std::string::npos);
  }

  // A red trim: shown instead of the house's colour, kept with the design.
  MaterialEditList edits;
  {
    // The caller owns the returned list, so it is held in a unique_ptr.
    std::unique_ptr<MaterialEditList> listed(window->GetCustomMaterialEdits());
    ASSERT_EQ(listed->entries.size(), 1u);
    auto red = std::make_unique<MaterialEditEntry>();
    red->modelMaterial = listed->entries[0]->modelMaterial;
    // The new look starts as the model's own, so the colour is the only difference to carry
    // through saving and loading.
    red->current() = red->modelMaterial;
    red->current().color = {1, 0, 0, 1};
    edits.entries.push_back(std::move(red));
  }
  window->SetCustomMaterials(edits);
  window->Update();
  EXPECT_NEAR(trimOf(*window).color.x, 1.0f, 1e-6f);
  EXPECT_NEAR(trimOf(*window).color.z, 0.0f, 1e-6f);
  EXPECT_NEAR(Part(*Shown(*window), "glass")->MutableMeshes().front()->GetMaterial()->color.x, 1.0f,
              1e-6f);
  // The house's colour changes: the red trim stays red, and another rebuild keeps it so.
  house->trimColor = 0xFF00FF00u;
  // The house is now green, so a trim that follows the house would lose its red here.
  window->Update();
  EXPECT_NEAR(trimOf(*window).color.x, 1.0f, 1e-6f);
  const std::string first = Saved(*window);
  EXPECT_EQ(Value(first, "CustMats"), "1");
  Window* copy = MakeWindow();
  ASSERT_NE(copy, nullptr);
  LoadText(*copy, first);
  // Counted before the first Update: the list comes from the file, not from the model.
  EXPECT_EQ(copy->customMaterials.CountChanged(), 1);
  EXPECT_EQ(Saved(*copy), first);
  copy->Update();
  EXPECT_NEAR(trimOf(*copy).color.x, 1.0f, 1e-6f);
  EXPECT_NEAR(trimOf(*copy).color.y, 0.0f, 1e-6f);

  // Another model drops the materials; undoing the change brings them back.
  std::string oldModel;
  PropExtra extra;
  // The extra holds what the plain path cannot, the materials set on the old model. Passing it
  // back to SetProp below restores them together with the path.
  window->GetProp(WallObject::kModelRow, oldModel, &extra);
  window->SetProp(WallObject::kModelRow, "data\\building\\window\\Awning Window1.cxm", nullptr);
  window->Update();
  EXPECT_EQ(window->customMaterials.CountChanged(), 0);
  // Full green shows that the edit is gone, since the red trim has no green in it.
  EXPECT_NEAR(trimOf(*window).color.y, 1.0f, 1e-6f) << "the new model in the house's colour";
  window->SetProp(WallObject::kModelRow, oldModel, &extra);
  window->Update();
  EXPECT_EQ(window->customMaterials.CountChanged(), 1);
  EXPECT_NEAR(trimOf(*window).color.x, 1.0f, 1e-6f);
}

// Mirroring the design turns the house over and its windows with it, once each time.
TEST_F(WallObjectTest, MirroringTheHouseTurnsItsWindowsOver) {
  OutlineGeometryServices geometry;
  SetGeometryServices(&geometry);
  // Takes the global pointer back on every way out of the test, a failed assertion included. It is
  // declared after the services and so is destroyed before them.
  struct Uninstall {
    ~Uninstall() { SetGeometryServices(nullptr); }
  } uninstall;
  Building* house = Square(false);
  Window* window = Make<Window>();
  ASSERT_NE(window, nullptr);
  // Off the middle of the wall on purpose, so that a window left at its old share would be
  // noticed.
  window->InitOnWall(*house, {60, 0, -5}, GetPropTemplate(Window::TypeId));
  window->flags |= Object::kInScene;
  window->Update();
  const float x = window->xform.m[3][0], z = window->xform.m[3][2];
  Matrix mirror = Matrix::Identity;
  // Maps x to -x: the house moves from 0..240 to -240..0, and a window at 60 has to appear at -60.
  mirror.ScaleXYZ(-1, 1, 1);
  house->TransformShape(mirror);
  house->Update();
  window->Update();
  // The plan symbol and the model are turned over by separate flags, and both must follow the
  // mirror.
  EXPECT_TRUE(window->flipHoriz);
  EXPECT_TRUE(window->mirrored);
  EXPECT_NEAR(window->xform.m[3][0], -x, 0.01f) << "the window stays where the mirror puts it";
  EXPECT_NEAR(window->xform.m[3][2], z, 0.01f);
  // A second mirror has to toggle both flags back; merely setting them would pass the first half
  // and fail here.
  house->TransformShape(mirror);
  house->Update();
  window->Update();
  EXPECT_FALSE(window->flipHoriz);
  EXPECT_FALSE(window->mirrored);
  EXPECT_NEAR(window->xform.m[3][0], x, 0.01f);
  // A turn is no mirror.
  Matrix turn = Matrix::Identity;
  // A rotation keeps left and right as they are, unlike a scale by -1, so the flag must not
  // change.
  turn.RotateY(0.5f);
  house->TransformShape(turn);
  EXPECT_FALSE(window->flipHoriz);
}

}  // namespace
}  // namespace caldrix::test
