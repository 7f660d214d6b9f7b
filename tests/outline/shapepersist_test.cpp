/*
 * Checks how an outline Shape is written to and read from its key=value text, as a file of its own
 * and as a block inside a larger stream. The file tests run LoadFile and SaveFile over the global
 * SuperFileMgr that the fixture installs; the others take lines from SaveShapeText, alter them
 * with WithLine and load them again. Two outcomes are kept apart: damaged text is refused and
 * leaves shape, selection and class id untouched, while missing values take defaults and the
 * outline still loads. Loading also renumbers point ids and orients closed curves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/curves/subobjectid.h"
#include "foundation/log.h"
#include "outline/shape.h"
#include "persist/dynmemstream.h"
#include "persist/memstream.h"
#include "persist/nativepath.h"
#include "persist/persistfolders.h"
#include "persist/persiststream.h"
#include "persist/superfilemgr.h"
#include "shapetesting.h"
#include "support/tempdir.h"

namespace caldrix {
namespace {

using test::FacesUp;
using test::Ids;
using test::LoadShapeCurvesText;
using test::LoadShapeText;
using test::Positions;
using test::SaveShapeText;

std::filesystem::path Fixture(const char* name) {
  return std::filesystem::path(CALDRIX_TEST_DATA_DIR) / name;
}

std::string FixturePath(const char* name) { return PortableFromNative(Fixture(name)); }

// A closed square with a triangular hole, both as loading leaves them.
void MakeHoledPersistSquare(Shape& shape) {
  shape.allowHoles = true;
  ASSERT_TRUE(shape.SetFromPoints(Matrix(), {{0, 0, 0}, {0, 0, 100}, {100, 0, 100}, {100, 0, 0}},
                                  {0, 0, 0, 0}, true));
  Shape hole;
  ASSERT_TRUE(
      hole.SetFromPoints(Matrix(), {{20, 0, 20}, {40, 0, 20}, {20, 0, 40}}, {0, 0, 0}, true));
  // The hole has to wind opposite to the outline. Loading orients curves the same way, so a shape
  // built like this is not reversed by a save and load.
  hole.curves[0]->SetWinding(0);
  CurveList both;
  // CopyCurves appends, and the order counts: curve 0 is the outline and the curves after it are
  // holes.
  CopyCurves(both, shape.curves);
  CopyCurves(both, hole.curves);
  ASSERT_TRUE(shape.TakeCurves(both));
}

// Outline files are read through the data-file stack over the test's own program folder.
class ShapeFileTest : public test::PersistFolders {
 protected:
  void SetUp() override {
    PersistFolders::SetUp();
    files_ = std::make_unique<SuperFileMgr>();
    SetSuperFileMgr(files_.get());
  }
  void TearDown() override {
    // Reverse of SetUp: the global pointer is cleared before its manager is destroyed, and the
    // folders the manager reads go last.
    SetSuperFileMgr(nullptr);
    files_.reset();
    PersistFolders::TearDown();
  }

 private:
  std::unique_ptr<SuperFileMgr> files_;
};

// Loading what the program wrote and saving it again gives the same bytes.
TEST_F(ShapeFileTest, FilesRoundTripByteForByte) {
  const struct {
    const char* file;
    int32_t classId;
  } cases[] = {{"holed_square.shp", 117}, {"open_path.shp", -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    Shape shape;
    shape.allowHoles = true;
    // Neither file holds 0, so a match shows that LoadFile set the id. It is then passed on to
    // SaveFile because it is part of the bytes compared.
    int32_t classId = 0;
    ASSERT_TRUE(shape.LoadFile(FixturePath(c.file), &classId));
    EXPECT_EQ(classId, c.classId);
    const std::filesystem::path saved = temp().path() / "again" / c.file;
    ASSERT_TRUE(shape.SaveFile(PortableFromNative(saved), classId, false));
    EXPECT_EQ(test::TempDir::Read(saved), test::TempDir::Read(Fixture(c.file)));
  }
}

TEST_F(ShapeFileTest, LoadedFixtureHoldsItsCurves) {
  Shape shape;
  shape.allowHoles = true;
  ASSERT_TRUE(shape.LoadFile(FixturePath("holed_square.shp"), nullptr));
  ASSERT_EQ(shape.curves.size(), 2u);
  EXPECT_EQ(shape.matrix.m[3][0], 120.5f);
  EXPECT_EQ(shape.matrix.m[3][2], -40.0f);
  const Curve& outline = *shape.curves[0];
  ASSERT_EQ(outline.points.size(), 4u);
  EXPECT_EQ(outline.points[1].type, CurvePoint::kFreeCubic);
  EXPECT_EQ(outline.points[1].handleOut, (Point3{5, 0.25f, 105}));
  EXPECT_EQ(outline.points[2].type, CurvePoint::kArc);
  EXPECT_EQ(outline.points[0].data[0], 2.5f);
  EXPECT_EQ(outline.points[3].data[15], 7.0f);
  // Ids count on from the outline's four points, so the hole starts at 1004, and nextId is one
  // past its last id.
  EXPECT_EQ(Ids(*shape.curves[1]), (std::vector<int32_t>{1004, 1005, 1006}));
  EXPECT_EQ(shape.curves[1]->nextId, 1007);
}

TEST_F(ShapeFileTest, LoadRenumbersIdsAcrossCurves) {
  Shape shape;
  shape.allowHoles = true;
  // Has to be overwritten with 0: a file without a class id still loads, unlike a missing file,
  // which leaves the variable alone.
  int32_t classId = 99;
  ASSERT_TRUE(shape.LoadFile(FixturePath("ids_unordered.shp"), &classId));
  EXPECT_EQ(classId, 0);  // no "ClassID"
  ASSERT_EQ(shape.curves.size(), 2u);
  // Numbering starts at 1000 and runs on through the curves, 3 points and then 2, whatever ids the
  // file held.
  EXPECT_EQ(Ids(*shape.curves[0]), (std::vector<int32_t>{1000, 1001, 1002}));
  EXPECT_EQ(Ids(*shape.curves[1]), (std::vector<int32_t>{1003, 1004}));
  EXPECT_EQ(shape.curves[1]->nextId, 1005);
}

TEST_F(ShapeFileTest, LoadOrientsOutlineUpAndHolesDown) {
  Shape shape;
  shape.allowHoles = true;
  ASSERT_TRUE(shape.LoadFile(FixturePath("wrong_winding.shp"), nullptr));
  ASSERT_EQ(shape.curves.size(), 2u);
  EXPECT_TRUE(FacesUp(*shape.curves[0]));
  EXPECT_FALSE(FacesUp(*shape.curves[1]));
  // Reversed with its segments' data: the segment between (0,0,0) and (100,0,0), value 1,
  // now starts at (100,0,0).
  const Curve& outline = *shape.curves[0];
  // A segment's data is kept on the point where the segment starts. Turning the curve swaps start
  // and end, so reversing the point array alone would leave value 1 on the wrong end.
  EXPECT_EQ(outline.points[0].position, (Point3{0, 0, 100}));
  EXPECT_EQ(outline.points[2].position, (Point3{100, 0, 0}));
  EXPECT_EQ(outline.points[2].data[0], 1.0f);

  // Without autoOrient the curves stay as stored.
  Shape asStored;
  asStored.allowHoles = true;
  asStored.autoOrient = false;
  ASSERT_TRUE(asStored.LoadFile(FixturePath("wrong_winding.shp"), nullptr));
  EXPECT_FALSE(FacesUp(*asStored.curves[0]));
  EXPECT_TRUE(FacesUp(*asStored.curves[1]));
}

TEST_F(ShapeFileTest, OpenCurveIsNeverReversed) {
  Shape shape;
  // If closed, this path would run the opposite way round from the outline in
  // MakeHoledPersistSquare and would be turned on loading. The unchanged order shows that `closed`
  // is respected.
  ASSERT_TRUE(
      shape.SetFromPoints(Matrix(), {{0, 0, 0}, {100, 0, 0}, {100, 0, 100}}, {0, 0, 0}, false));
  Shape loaded;
  ASSERT_TRUE(LoadShapeText(loaded, SaveShapeText(shape), nullptr));
  EXPECT_EQ(loaded.curves[0]->points[1].position, (Point3{100, 0, 0}));
  EXPECT_EQ(loaded.curves[0]->points[2].position, (Point3{100, 0, 100}));
}

TEST_F(ShapeFileTest, OutlineFromTheDataLibrary) {
  std::filesystem::create_directories(programNative() / "data" / "shape");
  std::filesystem::copy_file(Fixture("open_path.shp"),
                             programNative() / "data" / "shape" / "Rail.shp");
  Shape shape;
  int32_t classId = 0;
  // Upper and lower case differ from the names on disk in both folder and file, and the separators
  // are backslashes. The lookup still has to reach the copy in the program folder.
  ASSERT_TRUE(shape.LoadFile("Data\\Shape\\rail.shp", &classId));
  EXPECT_EQ(shape.curves[0]->points.size(), 3u);
  // The class id is written as unsigned, and 4294967295 is -1 in 32 bits.
  EXPECT_EQ(static_cast<uint32_t>(classId), 4294967295u);
}

// Older outline files are 8-bit text without a byte-order mark.
TEST_F(ShapeFileTest, EightBitTextLoads) {
  Shape saved;
  ASSERT_TRUE(saved.SetFromPoints(Matrix(), {{0, 0, 0}, {10, 0, 5}}, {0, 1}, false));
  std::string text;
  // Joined with CRLF as plain bytes and without the FF FE that SaveFile puts in front.
  for (const std::string& line : SaveShapeText(saved, 21)) text += line + "\r\n";
  const std::filesystem::path file = userNative() / "old.shp";
  temp().Write(std::filesystem::relative(file, temp().path()).string(), text);
  Shape shape;
  int32_t classId = 0;
  ASSERT_TRUE(shape.LoadFile(PortableFromNative(file), &classId));
  EXPECT_EQ(classId, 21);
  EXPECT_EQ(shape.curves[0]->points[1].position, (Point3{10, 0, 5}));
}

TEST_F(ShapeFileTest, MissingFileLeavesClassId) {
  Shape shape;
  int32_t classId = 42;
  LogCapture log;
  EXPECT_FALSE(shape.LoadFile(userData() + "nothing.shp", &classId));
  EXPECT_EQ(classId, 42);
  EXPECT_TRUE(log.Contains("Outline file not found"));
}

TEST_F(ShapeFileTest, SaveCreatesFoldersAndReportsFailure) {
  Shape shape;
  MakeHoledPersistSquare(shape);
  const std::filesystem::path deep = userNative() / "a" / "b" / "holes.shp";
  ASSERT_TRUE(shape.SaveFile(PortableFromNative(deep), 7, false));
  const std::string bytes = test::TempDir::Read(deep);
  ASSERT_GE(bytes.size(), 2u);
  EXPECT_EQ(bytes.substr(0, 2), std::string("\xFF\xFE"));
  Shape back;
  back.allowHoles = true;
  int32_t classId = 0;
  ASSERT_TRUE(back.LoadFile(PortableFromNative(deep), &classId));
  EXPECT_EQ(classId, 7);
  EXPECT_EQ(back.curves.size(), 2u);

  // A folder where the file should go: nothing written, false and a log line.
  std::filesystem::create_directories(userNative() / "taken.shp");
  LogCapture log;
  EXPECT_FALSE(shape.SaveFile(PortableFromNative(userNative() / "taken.shp"), 7, false));
  EXPECT_TRUE(log.Contains("Outline file not saved"));
}

// Uses no fixture, so no SuperFileMgr is installed, and the load has to fail without touching the
// class id.
TEST(ShapePersistTest, LoadFileNeedsTheDataFileStack) {
  Shape shape;
  int32_t classId = 3;
  LogCapture log;
  EXPECT_FALSE(shape.LoadFile("data\\shape\\x.shp", &classId));
  EXPECT_EQ(classId, 3);
  EXPECT_TRUE(log.Contains("no data-file manager"));
}

TEST(ShapePersistTest, SavedKeysInOrder) {
  Shape shape;
  ASSERT_TRUE(shape.SetFromPoints(Matrix(), {{0, 0, 0}, {10, 0, 0}}, {0, 0}, false));
  // 3000000000 does not fit int32_t and becomes -1294967296; the saved text shows the unsigned
  // value again.
  const std::vector<std::string> lines = SaveShapeText(shape, static_cast<int32_t>(3000000000u));
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[0], "ShapeVersion=100");
  EXPECT_EQ(lines[1], "ClassID=3000000000");
  EXPECT_EQ(lines[2], "Xform=1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1");
  EXPECT_EQ(lines[3], "NumCurves=1");
  EXPECT_EQ(lines[4], "Closed=0");
}

// A block too small for the outline (the clipboard's fixed buffer): the save says so.
TEST(ShapePersistTest, SaveReportsAStreamThatRefusesBytes) {
  Shape shape;
  ASSERT_TRUE(shape.SetFromPoints(Matrix(), {{0, 0, 0}, {10, 0, 0}}, {0, 0}, false));
  // 200 bytes hold 100 UTF-16 units. With class id 1, the five leading lines checked in
  // SavedKeysInOrder take 81 even without line ends, so the points cannot fit.
  uint8_t block[200];
  MemStream text;
  text.Attach(block, sizeof block, TextMode::kUtf16);
  PersistStream out(&text, PersistStream::kWrite);
  EXPECT_FALSE(shape.Save(out, 1, false));
}

TEST(ShapePersistTest, CurvesAloneInsideAnObjectBlock) {
  Shape shape;
  MakeHoledPersistSquare(shape);
  shape.matrix.TranslateXYZ(5, 0, 6);
  std::vector<std::string> lines = SaveShapeText(shape);
  lines.erase(lines.begin(), lines.begin() + 2);  // the block form starts at "Xform"
  Shape loaded;
  loaded.allowHoles = true;
  // An old selection could name points that the new curves lack, so loading has to clear it.
  loaded.selection = {3};
  ASSERT_TRUE(LoadShapeCurvesText(loaded, lines));
  EXPECT_EQ(loaded.curves.size(), 2u);
  EXPECT_EQ(loaded.matrix, shape.matrix);
  EXPECT_TRUE(loaded.selection.empty());

  // An empty shape is a valid block.
  ASSERT_TRUE(
      LoadShapeCurvesText(loaded, {"Xform=1,0,0,0,0,1,0,0,0,0,1,0,0,0,0,1", "NumCurves=0"}));
  // Text of a whole file with NumCurves=0 is refused, as DamagedTextIsRefused shows. Inside an
  // object block it is accepted and replaces the two curves loaded before.
  EXPECT_TRUE(loaded.curves.empty());
}

TEST(ShapePersistTest, SelectedPointsOnly) {
  // One selected point: no curve, and such text does not load.
  Shape shape;
  std::vector<Point3> ring;
  for (int i = 0; i < 10; ++i) ring.push_back({static_cast<float>(i * 10), 0, i % 2 ? 5.0f : 0});
  ASSERT_TRUE(shape.SetFromPoints(Matrix(), ring, std::vector<int32_t>(10, 0), true));
  shape.curves[0]->points[8].type = CurvePoint::kSmoothCubic;
  // Read back from the shape and not from `ring`, so the expected order holds even if building a
  // closed outline turns its points round.
  const std::vector<Point3> order = [&] {
    std::vector<Point3> p;
    for (const CurvePoint& cp : shape.curves[0]->points) p.push_back(cp.position);
    return p;
  }();
  shape.selection = {SubObjectId::Make(4, 0)};
  std::vector<std::string> lines = SaveShapeText(shape, 1, true);
  EXPECT_EQ(lines[3], "NumCurves=0");
  Shape loaded;
  EXPECT_FALSE(LoadShapeText(loaded, lines, nullptr));

  // Points 8, 9, 0, 1 of the closed ring: one open curve in that order.
  shape.selection = {0, 1, 8, 9};
  lines = SaveShapeText(shape, 1, true);
  EXPECT_EQ(lines[3], "NumCurves=1");
  ASSERT_TRUE(LoadShapeText(loaded, lines, nullptr));
  ASSERT_EQ(loaded.curves.size(), 1u);
  const Curve& piece = *loaded.curves[0];
  EXPECT_FALSE(piece.closed);
  ASSERT_EQ(piece.points.size(), 4u);
  const int expected[] = {8, 9, 0, 1};
  for (int k = 0; k < 4; ++k) EXPECT_EQ(piece.points[k].position, order[expected[k]]) << k;
  // The free start was smooth: it becomes free cubic with its inward handle on the point.
  EXPECT_EQ(piece.points[0].type, CurvePoint::kFreeCubic);
  EXPECT_EQ(piece.points[0].handleIn, piece.points[0].position);
  EXPECT_EQ(piece.points[3].type, CurvePoint::kCorner);
}

// `lines` with the first line of `key` set to `value` (removed when null).
std::vector<std::string> WithLine(std::vector<std::string> lines, const char* key,
                                  const char* value) {
  // The equals sign is part of the prefix, so the key P1 does not match a line for P10.
  const std::string prefix = std::string(key) + "=";
  for (auto it = lines.begin(); it != lines.end(); ++it) {
    if (it->rfind(prefix, 0) != 0) continue;
    if (value) {
      *it = prefix + value;
    } else {
      lines.erase(it);
    }
    // Erasing invalidates the iterator, so the loop has to stop here. Stopping also leaves later
    // curves' lines with the same key as they were.
    break;
  }
  return lines;
}

// Text that is unsafe to take, or that holds no outline, is refused: the shape and class id
// stay as they were, and the log says why.
TEST(ShapePersistTest, DamagedTextIsRefused) {
  Shape source;
  MakeHoledPersistSquare(source);
  const std::vector<std::string> good = SaveShapeText(source, 12);
  // Similar rows aim at different checks: 70000 points exceed what an id can address, while 60000
  // pass that limit and fail because the text is far too short for them. 2049 is one above the
  // accepted number of curves.
  const struct {
    const char* name;
    const char* key;      // the first line of this key is changed
    const char* value;    // its new value; null removes the line
    const char* logPart;  // expected in a log line
  } cases[] = {
      {"no version", "ShapeVersion", nullptr, "\"ShapeVersion\" is missing"},
      {"other version", "ShapeVersion", "101", "not 100"},
      {"matrix with nan", "Xform", "1,0,0,0,0,1,0,0,0,0,1,0,nan,0,0,1", "out of range"},
      {"no curve count", "NumCurves", nullptr, "holds no curve"},
      {"curve count not a number", "NumCurves", "two", "holds no curve"},
      {"negative curve count", "NumCurves", "-1", "at most 2048 curves"},
      {"too many curves", "NumCurves", "2049", "at most 2048 curves"},
      {"no curves", "NumCurves", "0", "holds no curve"},
      {"huge point count", "NumPoints", "70000", "can be addressed"},
      {"negative point count", "NumPoints", "-4", "can be addressed"},
      {"more points than the text can hold", "NumPoints", "60000", "than the text can hold"},
      {"position not a number", "P1", "nan,0,0,0,501", "out of range"},
      {"unknown point type", "I0", "9,0,0,0,0,0,0", "unknown point type"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Shape shape;
    shape.allowHoles = true;
    // Content unlike the source's, together with a selection, so a load that gives up halfway
    // would leave visible traces. Likewise the class id -5 is neither the 12 in the text nor the
    // default 0.
    ASSERT_TRUE(shape.SetFromPoints(Matrix(), {{1, 0, 1}, {2, 0, 2}}, {0, 0}, false));
    shape.selection = {1};
    const std::vector<std::string> before = SaveShapeText(shape);
    int32_t classId = -5;
    LogCapture log;
    EXPECT_FALSE(LoadShapeText(shape, WithLine(good, c.key, c.value), &classId));
    // Lines()[0] in the next check needs at least one line to exist.
    ASSERT_GE(log.Count(), 1u);
    EXPECT_TRUE(log.Contains(c.logPart)) << log.Lines()[0];
    EXPECT_EQ(classId, -5);
    EXPECT_EQ(SaveShapeText(shape), before);
    EXPECT_EQ(shape.selection, std::vector<int32_t>{1});
  }
}

// An object's outline refused inside a design is damage to the design, so that the design is
// not saved over without it; an outline read whole is not.
TEST(ShapePersistTest, AnOutlineRefusedInsideALargerFileIsDamage) {
  Shape source;
  MakeHoledPersistSquare(source);
  DynMemStream saved;
  {
    // The inner scope ends the writer before the buffer is rewound and read.
    PersistStream out(&saved, PersistStream::kWrite);
    source.SaveCurves(out);
  }
  saved.Seek(0);
  std::vector<std::string> lines;
  for (std::string line; saved.Tell() < saved.Size();) {
    saved.ReadLine(line, PersistStream::kLineCapacity);
    lines.push_back(line);
  }
  // The first row sets NumCurves to the 2 it already has, which makes it the unaltered control.
  const struct {
    const char* name;
    const char* key;
    const char* value;
    bool damaged;
  } cases[] = {
      {"read whole", "NumCurves", "2", false},
      {"matrix with nan", "Xform", "1,0,0,0,0,1,0,0,0,0,1,0,nan,0,0,1", true},
      {"too many curves", "NumCurves", "2049", true},
      {"huge point count", "NumPoints", "99999999", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DynMemStream text;
    for (const std::string& line : WithLine(lines, c.key, c.value)) text.WriteLine(line);
    text.Seek(0);
    PersistStream in(&text, PersistStream::kRead);
    LogCapture log;
    Shape shape;
    // The return value reports that this outline failed; the flag stays on the stream, where the
    // code reading the larger file can still see it afterwards.
    EXPECT_EQ(shape.LoadCurves(in), !c.damaged);
    EXPECT_EQ(in.damaged(), c.damaged);
  }
}

// Older and hand-edited files: values that are missing, short or no number take their
// defaults and the outline loads, with one log line for the whole text.
TEST(ShapePersistTest, MissingValuesTakeTheirDefaults) {
  Shape source;
  MakeHoledPersistSquare(source);
  // Moves the matrix off the identity; otherwise the two matrix rows could not tell a default from
  // the saved value.
  source.matrix.TranslateXYZ(5, 0, 7);
  const std::vector<std::string> good = SaveShapeText(source, 12);
  const struct {
    const char* name;
    std::vector<std::pair<const char*, const char*>> changes;
    std::function<void(const Shape&, int32_t classId)> check;
  } cases[] = {
      {"class id not a number",
       {{"ClassID", "x7"}},
       [](const Shape&, int32_t classId) { EXPECT_EQ(classId, 0); }},
      {"no matrix",
       {{"Xform", nullptr}},
       [](const Shape& s, int32_t) { EXPECT_EQ(s.matrix, Matrix()); }},
      {"short matrix",
       {{"Xform", "1,0,0,0,0,1"}},
       [](const Shape& s, int32_t) { EXPECT_EQ(s.matrix, Matrix()); }},
      {"a point and a data value missing, a handle short",
       {{"P2", nullptr}, {"D0,3", nullptr}, {"I1", "0,1"}},
       [](const Shape& s, int32_t) {
         ASSERT_EQ(s.curves.size(), 2u);
         // The size comes from NumPoints, so a lost P2 line does not shorten the curve. The hole
         // keeping its 3 points shows that the reader did not slip into the next curve's lines.
         ASSERT_EQ(s.curves[0]->points.size(), 4u);
         EXPECT_EQ(s.curves[1]->points.size(), 3u);
       }},
      {"more curves than stored",
       {{"NumCurves", "3"}},
       [](const Shape& s, int32_t) {
         // The third curve has no lines of its own and comes out empty; the load is not refused,
         // as it would be for a count above 2048.
         ASSERT_EQ(s.curves.size(), 3u);
         EXPECT_TRUE(s.curves[2]->points.empty());
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> lines = good;
    // Each change works on the result of the one before, so a row can spoil several lines and must
    // still produce a single log line.
    for (const auto& [key, value] : c.changes) lines = WithLine(lines, key, value);
    Shape shape;
    shape.allowHoles = true;
    int32_t classId = -5;
    LogCapture log;
    ASSERT_TRUE(LoadShapeText(shape, lines, &classId));
    EXPECT_EQ(log.Count(), 1u);
    EXPECT_TRUE(log.Contains("take their defaults")) << log.Lines()[0];
    c.check(shape, classId);
  }
}

// Repeated points and arc points on a straight line are valid outlines: they load, and their
// winding and tessellation stay finite.
TEST(ShapePersistTest, DegenerateSegmentsLoad) {
  Shape shape;
  // The third point, type 4, lies midway on the straight line between its neighbours, where no
  // circle of finite radius passes through the three. The repeated points give segments of zero
  // length.
  ASSERT_TRUE(shape.SetFromPoints(
      Matrix(), {{0, 0, 0}, {0, 0, 0}, {0, 0, 50}, {0, 0, 100}, {100, 0, 100}, {100, 0, 100}},
      {0, 0, 4, 0, 0, 0}, true));
  Shape loaded;
  ASSERT_TRUE(LoadShapeText(loaded, SaveShapeText(shape), nullptr));
  std::vector<Point3> samples;
  loaded.curves[0]->Tessellate(samples);
  // Without samples the loop below would check nothing and still pass.
  ASSERT_FALSE(samples.empty());
  for (const Point3& p : samples) {
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
  }
  // Segments of zero length add no area, so the remaining triangle (0, 0, 0), (0, 0, 100), (100,
  // 0, 100) decides the winding.
  EXPECT_TRUE(FacesUp(*loaded.curves[0]));
}

}  // namespace
}  // namespace caldrix
