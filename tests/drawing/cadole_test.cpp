#include "drawing/cadole.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "drawing/cadoletool.h"
#include "drawing/drawingfixture.h"
#include "foundation/math/pickrecord.h"
#include "persist/appservices.h"

namespace caldrix::test {
namespace {

class CadOleTest : public DrawingTest {
 protected:
  CadOle* Ole(int32_t cx, int32_t cy) {
    auto* ole = Make<CadOle>();
    auto item = std::make_unique<OleItem>();
    item->extentX = cx;
    item->extentY = cy;
    item->data = {1, 2, 3};
    ole->SetItem(std::move(item));
    return ole;
  }
  static std::vector<uint8_t> RandomBytes(size_t count) {
    std::mt19937 random(162);
    std::vector<uint8_t> bytes(count);
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(random());
    return bytes;
  }
};

// A document of another build's design: its bytes, whatever they hold, are kept and written
// back exactly; the keys read back the same.
TEST_F(CadOleTest, TheStoredDocumentIsSavedAgainByteForByte) {
  CadOle* ole = Ole(320, 200);
  ole->item()->data = RandomBytes(5000);
  ole->Pos = {12.5f, 0, -40};
  ole->Size = {480, 300};
  ole->Angle = 30;
  ole->Transp = 20;
  ole->FlipVert = true;
  ole->lineStyle.style = 2;
  const std::string first = Saved(*ole);
  auto* copy = Make<CadOle>();
  LoadFrom(*copy, first);
  ASSERT_NE(copy->item(), nullptr);
  EXPECT_EQ(copy->item()->data, ole->item()->data);
  EXPECT_EQ(copy->item()->extentX, 320);
  EXPECT_TRUE(copy->IsValidAfterLoad());
  EXPECT_EQ(Saved(*copy), first);
}

// A record without a document has nothing to show and is dropped; a zero extent reads as 100.
TEST_F(CadOleTest, ARecordWithoutADocumentIsDroppedAndAZeroExtentIsAHundred) {
  auto* empty = Make<CadOle>();
  LoadLines(*empty, {"Pos=1,0,2", "Size=10,10"});
  EXPECT_EQ(empty->item(), nullptr);
  EXPECT_FALSE(empty->IsValidAfterLoad());

  CadOle* ole = Ole(0, 0);
  std::string saved = Saved(*ole);
  auto* copy = Make<CadOle>();
  LoadFrom(*copy, saved);
  ASSERT_NE(copy->item(), nullptr);
  EXPECT_EQ(copy->item()->extentX, 100);
  EXPECT_EQ(copy->item()->extentY, 100);
}

// The size follows the document's proportions: with the lock the height is width / aspect;
// a zero width takes 600; a zero extent height counts as 1.
TEST_F(CadOleTest, TheSizeFollowsTheDocumentsProportions) {
  const struct {
    int32_t cx, cy;
    float width, height;
    bool aspect;
    float wantWidth, wantHeight;
  } cases[] = {{200, 100, 600, 600, true, 600, 300},
               {200, 100, 0, 0, false, 600, 300},
               {200, 100, 600, 50, false, 600, 50},
               {5, 0, 600, 1, true, 600, 120}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cx * 1000 + c.cy);
    CadOle* ole = Ole(c.cx, c.cy);
    ole->Size = {c.width, c.height};
    ole->Aspect = c.aspect;
    ole->Update();
    EXPECT_FLOAT_EQ(ole->Size[0], c.wantWidth);
    EXPECT_FLOAT_EQ(ole->Size[1], c.wantHeight);
    EXPECT_NEAR(ole->Bounds.maxX - ole->Bounds.minX, c.wantWidth, 1e-2f);
    EXPECT_EQ(ole->outline().points.size(), 4u);
    ASSERT_NE(ole->shadowMesh(), nullptr);
  }
}

// With the lock a new width changes the height and a new height the width; undo's record
// restores both without coupling.
TEST_F(CadOleTest, LockedSizeRowsCoupleAndUndoRestoresBoth) {
  CadOle* ole = Ole(200, 100);
  ole->Update();
  PropExtra before;
  std::string value;
  ole->GetProp(CadOle::kWidthProp, value, &before);
  ole->SetProp(CadOle::kWidthProp, "400", nullptr);
  EXPECT_FLOAT_EQ(ole->Size[1], 200.0f);
  ole->SetProp(CadOle::kHeightProp, "50", nullptr);
  EXPECT_FLOAT_EQ(ole->Size[0], 100.0f);
  ole->SetProp(CadOle::kWidthProp, value, &before);
  EXPECT_FLOAT_EQ(ole->Size[0], 600.0f);
  EXPECT_FLOAT_EQ(ole->Size[1], 300.0f);
  // Shadows stop at 30 % see-through.
  ole->SetProp(CadOle::kTransparencyProp, "29.9", nullptr);
  EXPECT_TRUE(ole->CastsPlanShadow());
  ole->SetProp(CadOle::kTransparencyProp, "30", nullptr);
  EXPECT_FALSE(ole->CastsPlanShadow());
}

// A mirror across x toggles the horizontal flip, one across z the vertical; a pick ray along
// the ground or ending above it misses, one through the middle hits.
TEST_F(CadOleTest, MirrorsFlipAndPicksMeetTheGround) {
  CadOle* ole = Ole(100, 100);
  ole->Update();
  Matrix acrossX;
  acrossX.ScaleXYZ(-1, 1, 1);
  ole->TransformShape(acrossX);
  EXPECT_TRUE(ole->FlipHoriz);
  EXPECT_FALSE(ole->FlipVert);
  Matrix acrossZ;
  acrossZ.ScaleXYZ(1, 1, -1);
  ole->TransformShape(acrossZ);
  EXPECT_TRUE(ole->FlipVert);
  ole->Update();

  const struct {
    Point3 start, end;
    bool hit;
  } rays[] = {{{0, 100, 0}, {0, -100, 0}, true},
              {{0, 10, -1000}, {0, 10, 1000}, false},
              {{0, 100, 0}, {0, 50, 0}, false},
              {{5000, 100, 0}, {5000, -100, 0}, false}};
  for (const auto& r : rays) {
    PickRecord pick(r.start, r.end, 0);
    ole->Pick(pick);
    EXPECT_EQ(pick.hitObject == ole, r.hit) << r.start.x << "," << r.start.z;
  }
}

// The tool cannot insert a document here: it says so and does not start.
TEST_F(CadOleTest, TheToolSaysWhyAndRefusesToStart) {
  std::vector<std::string> shown;
  SetMessagePresenter([&](MessageKind, const std::string& text) {
    shown.push_back(text);
    return kAnswerOk;
  });
  AddCadOleTool tool;
  EXPECT_FALSE(tool.Activate());
  SetMessagePresenter({});
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown.front(), FormatMessageById(AddCadOleTool::kCannotCreateText, {}));
}

}  // namespace
}  // namespace caldrix::test
