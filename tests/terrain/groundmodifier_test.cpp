#include "terrain/groundmodifier.h"

#include <gtest/gtest.h>

#include "objects/objectsfixture.h"
#include "objects/typeids.h"
#include "terrain/heightpainter.h"
#include "terrain/pathgrader.h"
#include "terrain/registertypes.h"
#include "terrain/slope.h"
#include "terrain/terrain.h"

namespace caldrix {
namespace {

class GroundModifierTest : public test::ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    RegisterTerrain(registry);
  }
};

// Every ground modifier grades the terrain, draws one surface deep at its kind's priority,
// answers its bounds as its box, and only a change of the lot asks for a full rebuild.
TEST_F(GroundModifierTest, EachKindGradesAtItsPriorityAndRebuildsOnALotChange) {
  const struct {
    int32_t typeId;
    uint32_t renderPriority;
  } kCases[] = {
      {kHeightPainterTypeId, HeightPainter::kRenderPriority},
      {kSlopeTypeId, Slope::kRenderPriority},
      {kPathGraderTypeId, PathGrader::kRenderPriority},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.typeId);
    auto* modifier = dynamic_cast<GroundModifier*>(table.CreateObject(c.typeId));
    ASSERT_NE(modifier, nullptr);
    EXPECT_TRUE(modifier->AffectsTerrain());
    EXPECT_EQ(modifier->GetRenderPriority(), c.renderPriority);
    EXPECT_EQ(modifier->GetSurfaceDepth(), 1);
    modifier->bounds = Box3{-10, 0, -20, 30, 5, 40};
    EXPECT_EQ(modifier->GetBox3().minX, -10.0f);
    EXPECT_EQ(modifier->GetBox3().maxZ, 40.0f);

    modifier->ClearDirtyBits(~0u);
    modifier->OnNotify(Terrain::kNotifyLotChanged + 1);
    EXPECT_EQ(modifier->GetDirtyBits() & Object::kDirtyFull, 0u);
    modifier->OnNotify(Terrain::kNotifyLotChanged);
    EXPECT_NE(modifier->GetDirtyBits() & Object::kDirtyFull, 0u);
  }
}

}  // namespace
}  // namespace caldrix
