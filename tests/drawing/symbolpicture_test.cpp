// The plan pictures of symbols, against their golden (llvmpipe).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "drawing/cadshape.h"
#include "drawing/cadsymbol.h"
#include "drawing/drawingfixture.h"
#include "objects/resourceregistries.h"
#include "persist/superfilemgr.h"
#include "platform/folders.h"
#include "platform/testing/testkit.h"
#include "render/device/renderpass.h"
#include "render/textures/texture.h"
#include "render/viewtest.h"

namespace caldrix::test {
namespace {

// The source tree's data library over the data-file stack and the texture cache, so that a
// picture symbol finds its picture.
class SymbolPictureTest : public FamilyTest<RegisterDrawing, ShaderViewTest> {
 protected:
  void SetUp() override {
    FamilyTest<RegisterDrawing, ShaderViewTest>::SetUp();
    platform::SetProgramFolder(CALDRIX_SOURCE_DIR);
    files = std::make_unique<SuperFileMgr>();
    SetSuperFileMgr(files.get());
    registries = std::make_unique<ResourceRegistries>();
    SetResourceRegistries(registries.get());
  }
  void TearDown() override {
    table.FlushDeletes();
    for (Object* object : drawn) table.DiscardNow(object);
    table.FlushDeletes();
    ReleaseDefaultTextures();
    SetResourceRegistries(nullptr);
    registries.reset();
    SetSuperFileMgr(nullptr);
    files.reset();
    platform::SetProgramFolder({});
    FamilyTest<RegisterDrawing, ShaderViewTest>::TearDown();
  }
  static std::string GoldenOf(const char* name) {
    return std::string(CALDRIX_SOURCE_DIR) + "/tests/drawing/data/" + name;
  }
  CadShape* Outline(const std::vector<Point3>& points, bool closed, const char* style,
                    float transparency) {
    auto* shape = dynamic_cast<CadShape*>(table.CreateObject(CadShape::TypeId));
    shape->InitFromPoints(points, Corners(points.size()), closed, transparency, {});
    shape->SetProp(CadShape::kLineStyleProp, style, nullptr);
    return shape;
  }
  // A symbol of three parts drawn around (200, 100), which it recentres: a filled white square
  // in a black line, a red open zig-zag and a blue triangle outline, to tell a turn and a
  // mirror apart.
  CadSymbol* ThreePartSymbol(const Point3& at, float angle, bool mirror, float transparency) {
    std::vector<Object*> parts = {
        Outline(Square(190, 90, 20), true, "1,1.5000,1,C4278190080,0", 0.0f),
        Outline({{185, 0, 115}, {195, 0, 125}, {205, 0, 115}, {215, 0, 125}}, false,
                "1,2.0000,1,C4278190335,0", 100.0f),
        Outline({{210, 0, 85}, {225, 0, 85}, {210, 0, 105}}, true, "1,1.5000,1,C4294901760,0",
                100.0f)};
    auto* symbol = dynamic_cast<CadSymbol*>(table.CreateObject(CadSymbol::TypeId));
    symbol->SetParts(parts);
    symbol->Mirror = mirror;
    symbol->Setup({}, at, 70.0f, 0.0f, angle, transparency, true, false);
    symbol->Update();
    drawn.push_back(symbol);
    return symbol;
  }

  std::unique_ptr<SuperFileMgr> files;
  std::unique_ptr<ResourceRegistries> registries;
  std::vector<Object*> drawn;
};

// A symbol as drawn, the same turned and mirrored, a see-through one and a picture symbol.
TEST_F(SymbolPictureTest, SymbolsTurnedMirroredSeeThroughAndPictureMatchTheirPicture) {
  CadSymbol* plain = ThreePartSymbol({-50, 0, 50}, 0.0f, false, 0.0f);
  ThreePartSymbol({50, 0, 50}, 30.0f, true, 0.0f);
  ThreePartSymbol({-50, 0, -50}, 0.0f, false, 60.0f);
  auto* picture = dynamic_cast<CadSymbol*>(table.CreateObject(CadSymbol::TypeId));
  ASSERT_NE(picture, nullptr);
  picture->Setup("data\\default\\default_backpicture.jpg", {50, 0, -50}, 80.0f, 0.0f, 0.0f, 0.0f,
                 true, true);
  picture->Update();
  drawn.push_back(picture);
  ASSERT_TRUE(picture->ShowsPicture());
  // The picture is 4:3: its native size is 120 by 90, and the lock keeps that ratio.
  EXPECT_FLOAT_EQ(picture->NativeDepth, 90.0f);
  EXPECT_FLOAT_EQ(picture->Depth, 60.0f);
  EXPECT_EQ(plain->Parts().size(), 3u);
  // A picture that cannot be found shows the texture cache's own fallback picture.
  auto* missing = dynamic_cast<CadSymbol*>(table.CreateObject(CadSymbol::TypeId));
  missing->Setup("data\\default\\no_such_picture.jpg", {}, 0.0f, 0.0f, 0.0f, 0.0f, true, true);
  missing->Update();
  EXPECT_TRUE(missing->ShowsPicture());
  EXPECT_FLOAT_EQ(missing->Width, 120.0f);
  EXPECT_EQ(missing->Path, "data\\default\\no_such_picture.jpg");
  table.DiscardNow(missing);

  TopDown(kPassPlan, 100.0f);
  const float ground[4] = {0.55f, 0.7f, 0.45f, 1.0f};
  Render(
      [&] {
        for (Object* object : drawn) object->Draw();
      },
      ground);
  EXPECT_TRUE(platform::testkit::ExpectGolden(ReadColour(), GoldenOf("drawing_symbols_golden.png"),
                                              2, 0.01));
  // Nothing outside the plan.
  TopDown(kPassPerspective, 100.0f);
  Render(
      [&] {
        for (Object* object : drawn) object->Draw();
      },
      ground);
  const platform::Image perspective = ReadColour();
  EXPECT_EQ(perspective.Pixel(kSize / 4, kSize / 4), perspective.Pixel(2, 2));
}

}  // namespace
}  // namespace caldrix::test
