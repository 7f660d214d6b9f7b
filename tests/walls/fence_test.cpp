/*
 * Checks Fence objects from creation to saving, with their style files, property rows, undo,
 * elevation, mirroring, tool and property pages. A fence carries a style path, a set of look
 * values and a texture; the tests change these through fields or rows and then read them back from
 * the object, from a rebuild or from a loaded copy. Saved text is UTF-16LE, which matters wherever
 * a test searches or cuts it. Tests that need style files write them to a temporary folder and
 * remove it at the end.
 */
#include "walls/fence.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "materials/familyfixture.h"
#include "objects/objecttable.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"
#include "panels/creationpages.h"
#include "persist/dynmemstream.h"
#include "persist/persiststream.h"
#include "view/tools/toolmgr.h"
#include "walls/fencepage.h"
#include "walls/fencetool.h"
#include "walls/registertypes.h"

namespace caldrix::test {
namespace {

class FenceTest : public FamilyTest<RegisterWalls> {
 protected:
  // Whether the fence is closed is left to InitFromPoints, which is given nothing but the points.
  Fence* NewFence(const std::vector<Point3>& points) {
    auto* fence = dynamic_cast<Fence*>(table.CreateObject(Fence::TypeId));
    EXPECT_NE(fence, nullptr);
    if (fence) fence->InitFromPoints(points);
    return fence;
  }
  static std::string Saved(Fence& fence) {
    DynMemStream stream;
    {
      // The writer must end before the bytes are copied, so its scope closes first.
      PersistStream persist(&stream, PersistStream::kWrite);
      fence.Save(persist);
    }
    return std::string(stream.bytes().begin(), stream.bytes().end());
  }
  static void LoadFrom(Fence& fence, const std::string& bytes) {
    DynMemStream stream;
    stream.Write(bytes.data(), bytes.size());
    stream.Seek(0);
    PersistStream persist(&stream, PersistStream::kRead);
    fence.Load(persist);
  }
  // The keys of saved bytes (UTF-16LE lines of ASCII) in order.
  static std::vector<std::string> Keys(const std::string& bytes) {
    std::string text;
    // Dropping the zero bytes turns UTF-16LE into plain text, which holds for ASCII content alone.
    for (const char byte : bytes)
      if (byte != 0) text.push_back(byte);
    std::vector<std::string> keys;
    size_t start = 0;
    while (start < text.size()) {
      size_t end = text.find('\n', start);
      // A last line without a newline runs to the end of the text.
      if (end == std::string::npos) end = text.size();
      const std::string line = text.substr(start, end - start);
      // Splits at the first equals sign, so a value may contain more of them. Lines without one
      // are skipped.
      if (const size_t eq = line.find('='); eq != std::string::npos)
        keys.push_back(line.substr(0, eq));
      start = end + 1;
    }
    return keys;
  }
  // The process id in the name keeps test runs in parallel processes apart. Tests within one
  // process share the folder, and creating it again does no harm, so each caller removes it when
  // done.
  std::filesystem::path Folder() {
    const auto folder =
        std::filesystem::temp_directory_path() / ("fence" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    return folder;
  }
  // Reads the row as the property panel's text would give it. The row must hold a number, since
  // stof throws on other text.
  static float Value(Fence& fence, int32_t id) {
    std::string text;
    fence.GetProp(id, text, nullptr);
    return std::stof(text);
  }
};

TEST_F(FenceTest, NewFenceTakesTheToolSettingsAndItsStyleFile) {
  const std::vector<Prop>& settings = GetPropTemplate(Fence::TypeId);
  ASSERT_GE(FindPropIndex(settings, Fence::kStyleRow), 0);
  // A negative index means the row is absent from the template.
  EXPECT_LT(FindPropIndex(settings, Fence::kTextureRow), 0) << "new fences start untextured";
  EXPECT_LT(FindPropIndex(settings, Fence::kElevationRow), 0);
  Fence* fence = NewFence({{0, 0, 0}, {240, 0, 0}});
  ASSERT_NE(fence, nullptr);
  EXPECT_EQ(fence->stylePath, std::string(Fence::kDefaultStyle));
  EXPECT_FALSE(fence->IsClosed());
  ASSERT_EQ(fence->outline.curves.size(), 1u);
  for (const CurvePoint& point : fence->outline.curves[0]->points)
    EXPECT_EQ(point.type, CurvePoint::kCorner);
  // The last point repeats the first, and that closes the outline.
  Fence* square = NewFence({{0, 0, 0}, {120, 0, 0}, {120, 0, 120}, {0, 0, 0}});
  EXPECT_TRUE(square->IsClosed());
}

TEST_F(FenceTest, KeysSaveLoadAndSaveAgainByteForByte) {
  Fence* fence = NewFence({{0, 0, 0}, {240, 0, 0}, {240, 0, 96}});
  ASSERT_NE(fence, nullptr);
  fence->elevation = 12.5f;
  fence->stepped = true;
  fence->switchSides = true;
  fence->SetTexture("data\\deck_fence\\wood12.jpg");
  fence->look.postHeight = 60;
  fence->look.boardStyle = 3;
  fence->look.numRails = 3;
  fence->look.shadowBox = true;
  const std::string first = Saved(*fence);
  const std::vector<std::string> keys = Keys(first);
  // These keys must follow each other in this order without others between them, since the
  // comparison walks on from "Style" one key at a time.
  const std::vector<std::string> own{"Style", "Texture", "Elevation", "Stepped", "SwitchSides"};
  auto at = std::find(keys.begin(), keys.end(), "Style");
  ASSERT_NE(at, keys.end());
  EXPECT_TRUE(std::equal(own.begin(), own.end(), at));
  auto props = std::find(keys.begin(), keys.end(), "StylePropsPresent");
  ASSERT_NE(props, keys.end());
  // Makes sure a key follows before the next line reads it.
  ASSERT_NE(std::next(props), keys.end());
  EXPECT_EQ(*std::next(props), "PostHeight");
  EXPECT_EQ(keys.back(), "ShadowBox");

  Fence* copy = dynamic_cast<Fence*>(table.CreateObject(Fence::TypeId));
  LoadFrom(*copy, first);
  // The design keeps the fence's own texture as its style's.
  FenceStyleProps expected = fence->look;
  // The look's own texture was not changed by SetTexture in a way the test relies on, so the
  // expected value is set from the fence's path.
  expected.texture = fence->texturePath;
  EXPECT_EQ(copy->look, expected);
  EXPECT_EQ(copy->texturePath, "data\\deck_fence\\wood12.jpg");
  EXPECT_TRUE(copy->stepped);
  EXPECT_TRUE(copy->switchSides);
  EXPECT_FLOAT_EQ(copy->elevation, 12.5f);
  // Comparing bytes also covers the keys that have no check of their own above.
  EXPECT_EQ(Saved(*copy), first);
}

TEST_F(FenceTest, DesignWithoutItsValuesReadsTheStyleFileOrKeepsTheDefaults) {
  const auto folder = Folder();
  FenceStyleProps odd;
  // These two values identify the style file: if they turn up after loading, they were read from
  // it.
  odd.postHeight = 48;
  odd.postSpacing = 72;
  const std::string style = (folder / "Odd.sty").string();
  ASSERT_TRUE(SaveFenceStyle(style, odd, Fence::CapNames(), "Fence"));
  Fence* fence = NewFence({{0, 0, 0}, {240, 0, 0}});
  fence->stylePath = style;
  std::string text = Saved(*fence);
  // Cut the design after its outline: no "StylePropsPresent", no values.
  std::string marker;
  // Puts a zero after each letter to match the saved UTF-16LE, so the 17 letters become 34 bytes.
  // The braces build a two-character string that keeps the zero.
  for (const char c : std::string("StylePropsPresent")) marker += std::string{c, '\0'};
  const size_t cut = text.find(marker);
  ASSERT_NE(cut, std::string::npos);
  // Cuts the marker as well as all that follows, while the style path before it stays in the text.
  text.resize(cut);
  Fence* fromFile = dynamic_cast<Fence*>(table.CreateObject(Fence::TypeId));
  LoadFrom(*fromFile, text);
  EXPECT_FLOAT_EQ(fromFile->look.postHeight, 48.0f);
  EXPECT_FLOAT_EQ(fromFile->look.postSpacing, 72.0f);

  // The same text is loaded again, now with a path that leads to no file.
  std::filesystem::remove(style);
  Fence* gone = dynamic_cast<Fence*>(table.CreateObject(Fence::TypeId));
  LoadFrom(*gone, text);
  EXPECT_EQ(gone->look, FenceStyleProps{}) << "a missing file leaves the new fence's values";
  std::filesystem::remove_all(folder);
}

TEST_F(FenceTest, PropertiesKeepRailsAndBoardsConsistent) {
  Fence* fence = NewFence({{0, 0, 0}, {240, 0, 0}});
  fence->look.postHeight = 72;
  fence->look.numRails = 2;
  // The limit depends on the post height and the number of rails, so both are set before this row.
  fence->SetProp(Fence::kRailOffsetRow, "40", nullptr);
  EXPECT_FLOAT_EQ(fence->look.railOffset, 32.5f) << "(72 - 2 x 3.5) / 2";
  fence->SetProp(Fence::kBoardOffsetRow, "20", nullptr);
  // Offset and height limit each other, and the value being edited gives way: 15 is raised to the
  // offset of 20, and then an offset of 30 is lowered to the height of 20.
  fence->SetProp(Fence::kBoardHeightRow, "15", nullptr);
  EXPECT_FLOAT_EQ(fence->look.boardHeight, 20.0f) << "never below the board's offset";
  fence->SetProp(Fence::kBoardOffsetRow, "30", nullptr);
  EXPECT_FLOAT_EQ(fence->look.boardOffset, 20.0f) << "never above the board's height";
  // A spacing of zero is raised to 12, the same minimum that splitting the fence into bays
  // applies.
  fence->SetProp(Fence::kPostSpacingRow, "0", nullptr);
  EXPECT_FLOAT_EQ(fence->look.postSpacing, 12.0f);
  fence->SetProp(Fence::kPostHeightRow, "48", nullptr);
  EXPECT_FLOAT_EQ(Value(*fence, Fence::kPostHeightRow), 48.0f);
}

TEST_F(FenceTest, ElevationStaysAboveGroundUnlessTheHeightIsAbsolute) {
  Fence* fence = NewFence({{0, 0, 0}, {240, 0, 0}});
  fence->SetProp(Fence::kElevationRow, "-10", nullptr);
  EXPECT_FLOAT_EQ(fence->elevation, 0.0f);
  // The flag must be set before the row, because the lower limit is applied while the value is
  // being set.
  fence->advFlags |= Object::kAdvAbsoluteHeight;
  fence->SetProp(Fence::kElevationRow, "-10", nullptr);
  EXPECT_FLOAT_EQ(fence->elevation, -10.0f);
  fence->Update();
  for (const Point3& p : fence->outline.outline.points) EXPECT_NEAR(p.y, -10.0f, 1e-4f);
  EXPECT_FLOAT_EQ(fence->baseHeight, -10.0f);

  Fence* raised = NewFence({{0, 0, 0}, {240, 0, 0}});
  raised->SetProp(Fence::kElevationRow, "24", nullptr);
  raised->Update();
  for (const Point3& p : raised->outline.outline.points) EXPECT_NEAR(p.y, 24.0f, 1e-4f);
  // A vertical move starts from the elevation and snaps to the ground near it.
  raised->TranslateFrom(Matrix::Identity, raised->GetPivot(), {0, -20, 0}, true, true);
  EXPECT_FLOAT_EQ(raised->elevation, 0.0f);
  // The start height is passed in as 24 although the fence now stands at 0: 24 - 40 gives -16,
  // which is limited to 0 without snapping.
  raised->TranslateFrom(Matrix::Identity, {0, 24, 0}, {0, -40, 0}, true, false);
  EXPECT_FLOAT_EQ(raised->elevation, 0.0f) << "not below the ground";
}

TEST_F(FenceTest, UndoOfAStyleChangeBringsBackTheEditedValuesAndTexture) {
  const auto folder = Folder();
  FenceStyleProps other;
  other.postHeight = 42;
  other.boardStyle = 2;
  other.texture = "data\\deck_fence\\painted wood11.jpg";
  const std::string style = (folder / "Other.sty").string();
  ASSERT_TRUE(SaveFenceStyle(style, other, Fence::CapNames(), "Fence"));

  Fence* fence = NewFence({{0, 0, 0}, {240, 0, 0}});
  // The height and texture are edited away from the style file, so the path alone could not bring
  // them back.
  fence->SetProp(Fence::kPostHeightRow, "66", nullptr);
  fence->SetProp(Fence::kTextureRow, "data\\deck_fence\\wood12.jpg", nullptr);
  const FenceStyleProps edited = fence->look;
  std::string before;
  PropExtra undo;
  // Reading the row with an extra also records the edited values, which must happen before the
  // style changes.
  fence->GetProp(Fence::kStyleRow, before, &undo);

  fence->SetProp(Fence::kStyleRow, style, nullptr);
  EXPECT_FLOAT_EQ(fence->look.postHeight, 42.0f);
  EXPECT_EQ(fence->texturePath, "data\\deck_fence\\painted wood11.jpg");
  // Passing the extra back restores the recorded 66 and texture along with the old path.
  fence->SetProp(Fence::kStyleRow, before, &undo);
  EXPECT_EQ(fence->stylePath, before);
  EXPECT_FLOAT_EQ(fence->look.postHeight, 66.0f);
  EXPECT_EQ(fence->texturePath, "data\\deck_fence\\wood12.jpg");
  EXPECT_EQ(fence->look.boardStyle, edited.boardStyle);
  std::filesystem::remove_all(folder);
}

TEST_F(FenceTest, StylesAreSavedOnlyIntoTheCustomFolder) {
  Fence* fence = NewFence({{0, 0, 0}, {240, 0, 0}});
  const std::string before = fence->stylePath;
  const auto folder = Folder();
  // Three kinds of refused path: a full path elsewhere, a relative one that climbs out of its
  // folder, and an empty one.
  for (const std::string& path :
       {(folder / "Mine.sty").string(), std::string("..\\..\\Mine.sty"), std::string()}) {
    EXPECT_FALSE(fence->SaveStyle(path)) << path;
    // A refused save must not leave the fence pointing at a style that was never written.
    EXPECT_EQ(fence->stylePath, before) << "the fence keeps its style";
    EXPECT_FALSE(std::filesystem::exists(path)) << path;
  }
  std::filesystem::remove_all(folder);
}

TEST_F(FenceTest, MirroringSwitchesSidesAndShortFencesStillBuild) {
  Fence* fence = NewFence({{0, 0, 0}, {240, 0, 0}});
  Matrix mirror = Matrix::Identity;
  // A negative x scale reverses left and right. Applying it twice cancels out, so the side returns
  // to where it began.
  mirror.m[0][0] = -1.0f;
  fence->TransformShape(mirror);
  EXPECT_TRUE(fence->switchSides);
  fence->TransformShape(mirror);
  EXPECT_FALSE(fence->switchSides);

  // The 5 inch line is below the 8 inch minimum, so Update completes but leaves no length.
  Fence* stub = NewFence({{0, 0, 0}, {5, 0, 0}});
  stub->Update();
  EXPECT_FLOAT_EQ(stub->totalLength, 0.0f) << "no bay under 8 inches";
  fence->Update();
  EXPECT_NEAR(fence->totalLength, 240.0f, 1e-3f);
}

TEST_F(FenceTest, ToolAndPagesAreAttached) {
  EXPECT_TRUE(HasToolFactory(AddFenceTool::kToolIndex));
  // The page is chosen by type id and returned through the base class, so the cast below tells
  // whether the fence's own page was made.
  std::unique_ptr<PropDlg> page = MakeCreationPage(&GetPropTemplate(Fence::TypeId), Fence::TypeId);
  EXPECT_NE(dynamic_cast<FencePropDlg*>(page.get()), nullptr);
  Fence* fence = NewFence({{0, 0, 0}, {240, 0, 0}});
  std::vector<Prop> props;
  fence->GetProps(props);
  std::vector<int32_t> ids;
  for (const Prop& prop : props) ids.push_back(prop.id);
  // Ids 11 to 36 occur once each, but not in numeric order: 21 follows 13, and 26 comes before 22.
  // The comparison fixes the order of the rows as well as their presence.
  const std::vector<int32_t> expected{11, 12, 13, 21, 14, 15, 16, 17, 18, 19, 20, 26, 22,
                                      23, 24, 25, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36};
  EXPECT_EQ(ids, expected);
}

}  // namespace
}  // namespace caldrix::test
