// The plan symbols of doors and windows in a house whose plan shows its own look (llvmpipe).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "buildings/building.h"
#include "buildings/door.h"
#include "buildings/registertypes.h"
#include "buildings/window.h"
#include "drawing/cadsymbol.h"
#include "drawing/registertypes.h"
#include "materials/familyfixture.h"
#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "objects/resourceregistries.h"
#include "persist/superfilemgr.h"
#include "platform/folders.h"
#include "render/device/renderpass.h"
#include "render/textures/texture.h"
#include "render/viewtest.h"

namespace caldrix::test {
namespace {

void RegisterHousesAndDrawings(CreatorRegistry& registry) {
  RegisterDrawing(registry);
  RegisterBuildings(registry);
}

class WallObjectSymbolTest : public FamilyTest<RegisterHousesAndDrawings, ShaderViewTest> {
 protected:
  void SetUp() override {
    FamilyTest::SetUp();
    // The symbols are read from the source tree's data library.
    platform::SetProgramFolder(CALDRIX_SOURCE_DIR);
    SetSuperFileMgr(&files);
    SetResourceRegistries(&registries);
    // A house whose first wall runs along z = 0 from x -60 to 60, the house on +z, its walls
    // drawn in plan as a line 6 thick.
    house = dynamic_cast<Building*>(table.CreateObject(Building::TypeId));
    ASSERT_NE(house, nullptr);
    house->SetFromPoints({{-60, 0, 0}, {60, 0, 0}, {60, 0, 120}, {-60, 0, 120}});
    house->roofMaterial.customView = true;
    house->roofMaterial.planLineStyle.style = 1;
    house->roofMaterial.planLineStyle.width = 6.0f;
    house->Update();
  }
  void TearDown() override {
    ReleaseDefaultTextures();
    SetResourceRegistries(nullptr);
    SetSuperFileMgr(nullptr);
    platform::SetProgramFolder({});
    FamilyTest::TearDown();
  }
  Door* DoorWith(const char* symbol, bool flipHoriz, bool flipVert) {
    auto* door = dynamic_cast<Door*>(table.CreateObject(Door::TypeId));
    if (!door) return nullptr;
    door->InitOnWall(*house, {0, 0, -5}, GetPropTemplate(Door::TypeId));
    door->symbolPath = symbol;
    door->flipHoriz = flipHoriz;
    door->flipVert = flipVert;
    door->Update();
    return door;
  }
  // The box of symbol part `index` (all parts when negative) in the door's wall frame:
  // x along the wall, z out of the house.
  static Box3 FrameBox(WallObject& object, int index) {
    Matrix frame;
    EXPECT_TRUE(object.ComputeFrame(frame));
    const CadSymbol* symbol = object.planSymbol();
    Box3 out;
    if (!symbol) return out;
    for (size_t i = 0; i < symbol->Parts().size(); ++i) {
      if (index >= 0 && static_cast<size_t>(index) != i) continue;
      const Box3 box = symbol->Parts()[i]->GetBox3();
      Point3 corners[8];
      box.GetCorners(corners);
      for (const Point3& c : corners) {
        const Point3 d{c.x - frame.m[3][0], 0.0f, c.z - frame.m[3][2]};
        out.AddPoint({d.x * frame.m[0][0] + d.z * frame.m[0][2], 0.0f,
                      d.x * frame.m[2][0] + d.z * frame.m[2][2]});
      }
    }
    return out;
  }

  SuperFileMgr files;
  ResourceRegistries registries;
  Building* house = nullptr;
};

// Door1: jamb stubs at x -6..0 and 36..42, the frame 0..36 on the wall line, the leaf standing
// at x 0 and reaching 36 away from the wall. Fitted to 36 wide, the leaf lies at 3/4 scale
// 13.5 from the middle, from the wall line's edge (3, half the drawn wall) 27 further; the
// flips turn it across and out of the house.
TEST_F(WallObjectSymbolTest, TheDoorSymbolFitsTheOpeningAndFollowsTheFlips) {
  struct Case {
    bool flipHoriz, flipVert;
    float leafX, leafNear, leafFar;
  };
  const Case cases[] = {{false, false, -13.5f, -3.0f, -30.0f},
                        {true, false, 13.5f, -3.0f, -30.0f},
                        {false, true, -13.5f, 3.0f, 30.0f},
                        {true, true, 13.5f, 3.0f, 30.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "flips " << c.flipHoriz << c.flipVert);
    Door* door = DoorWith("data\\symbol\\other\\Door1.sym", c.flipHoriz, c.flipVert);
    ASSERT_NE(door, nullptr);
    ASSERT_NE(door->planSymbol(), nullptr);
    ASSERT_EQ(door->planSymbol()->Parts().size(), 5u);
    // The frame spans the opening and the drawn wall with its margin of 0.25.
    const Box3 frame = FrameBox(*door, 0);
    EXPECT_NEAR(frame.minX, -18.0f, 0.01f);
    EXPECT_NEAR(frame.maxX, 18.0f, 0.01f);
    EXPECT_NEAR(frame.minZ, -3.125f, 0.01f);
    EXPECT_NEAR(frame.maxZ, 3.125f, 0.01f);
    const Box3 leaf = FrameBox(*door, 3);
    EXPECT_NEAR((leaf.minX + leaf.maxX) / 2.0f, c.leafX, 0.6f);
    EXPECT_NEAR(std::min(leaf.minZ, leaf.maxZ), std::min(c.leafNear, c.leafFar), 0.6f);
    EXPECT_NEAR(std::max(leaf.minZ, leaf.maxZ), std::max(c.leafNear, c.leafFar), 0.6f);
  }
  // A window's symbol is all frame: it lies across the wall line as wide as the window.
  auto* window = dynamic_cast<Window*>(table.CreateObject(Window::TypeId));
  ASSERT_NE(window, nullptr);
  window->InitOnWall(*house, {0, 0, -5}, GetPropTemplate(Window::TypeId));
  window->width = 48.0f;
  window->Update();
  const Box3 all = FrameBox(*window, -1);
  EXPECT_NEAR(all.maxX - all.minX, 48.0f, 0.8f);
  EXPECT_NEAR(all.minZ, -3.125f, 0.4f);
  EXPECT_NEAR(all.maxZ, 3.125f, 0.4f);
  // A wall line drawn inside the outline takes the symbol inside with it.
  house->roofMaterial.planLineStyle.offset = 1;
  window->Update();
  const Box3 inside = FrameBox(*window, -1);
  EXPECT_NEAR(inside.minZ, -6.125f, 0.4f);
  EXPECT_NEAR(inside.maxZ, 0.125f, 0.4f);
}

// A symbol file that is missing shows the kind's own symbol for its model; the path the
// design names is kept for its file.
TEST_F(WallObjectSymbolTest, AMissingSymbolFileShowsTheKindsOwnSymbol) {
  Door* door = DoorWith("data\\symbol\\other\\No Such Door.sym", false, false);
  ASSERT_NE(door, nullptr);
  ASSERT_NE(door->planSymbol(), nullptr);
  EXPECT_EQ(door->planSymbol()->Path, Door::kDefaultSymbol);
  EXPECT_EQ(door->symbolPath, "data\\symbol\\other\\No Such Door.sym");
  door->modelPath = "data\\building\\door\\Garage Door2.cxm";
  door->Update();
  EXPECT_EQ(door->planSymbol()->Path, Door::kAlternateSymbol);
  // Without the house's own plan look the model is shown.
  EXPECT_TRUE(door->UsesPlanSymbol(&pass_));
  house->roofMaterial.customView = false;
  EXPECT_FALSE(door->UsesPlanSymbol(&pass_));
}

// Drawn in plan, the door's leaf and swing lie inside the house; flipped across the wall they
// lie outside it.
TEST_F(WallObjectSymbolTest, AFlippedDoorDrawsItsSwingOutOfTheHouse) {
  const auto drawnInAndOut = [this](Door& door, int& inside, int& outside) {
    TopDown(kPassPlan, 50.0f);
    const float grey[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    Render([&] { door.Draw(); }, grey);
    const platform::Image picture = ReadColour();
    const platform::Color ground = picture.Pixel(0, 0);
    inside = outside = 0;
    // World z = 50 - 100 * row / kSize; rows for z 6..40 and -6..-40, x -20..20.
    for (int y = 0; y < kSize; ++y) {
      const float z = 50.0f - 100.0f * (static_cast<float>(y) + 0.5f) / kSize;
      const bool in = z > 6.0f && z < 40.0f, out = z < -6.0f && z > -40.0f;
      if (!in && !out) continue;
      for (int x = kSize * 3 / 10; x < kSize * 7 / 10; ++x) {
        const platform::Color p = picture.Pixel(x, y);
        if (std::abs(static_cast<int>(p.r) - ground.r) +
                std::abs(static_cast<int>(p.g) - ground.g) <
            60)
          continue;
        ++(in ? inside : outside);
      }
    }
  };
  Door* door = DoorWith("data\\symbol\\other\\Door1.sym", false, false);
  ASSERT_NE(door, nullptr);
  int inside = 0, outside = 0;
  drawnInAndOut(*door, inside, outside);
  EXPECT_GT(inside, 20);
  EXPECT_EQ(outside, 0);
  door->flipVert = true;
  door->Update();
  drawnInAndOut(*door, inside, outside);
  EXPECT_EQ(inside, 0);
  EXPECT_GT(outside, 20);
  // Over the house's own plan look the frame blanks the drawn wall where the door stands.
  const float grey[4] = {0.5f, 0.5f, 0.5f, 1.0f};
  Render(
      [&] {
        house->Draw();
        door->Draw();
      },
      grey);
  const platform::Image picture = ReadColour();
  EXPECT_GT(picture.Pixel(kSize / 2, kSize / 2).r, 200) << "the door's frame on the wall line";
  EXPECT_LT(picture.Pixel(kSize * 9 / 10, kSize / 2).r, 60) << "the wall line beside the door";
}

}  // namespace
}  // namespace caldrix::test
