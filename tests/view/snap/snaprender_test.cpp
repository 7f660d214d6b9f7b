#include <gtest/gtest.h>

#include "view/snap/snapengine.h"
#include "view/snap/snapfixture.h"

namespace caldrix::test {
namespace {

using Kinds = std::vector<std::string>;

class SnapRenderTest : public SnapTest {
 protected:
  // A point snap on an outline: the tip "Bod" and the highlighted outline.
  void SnapToPoint() {
    object = AddOutline({{100, 0, 100}, {300, 0, 100}}, false);
    Snap(101, 101, kSnapPoint);
    ASSERT_EQ(engine.bestKind(), kSnapPoint);
  }
  ShapeObject* object = nullptr;
  RecordingSnapCanvas canvas;
};

TEST_F(SnapRenderTest, TheTipFollowsTheInterfaceScale) {
  env.scale = 1.5f;
  SnapToPoint();
  engine.Render(canvas, 100, 200);
  ASSERT_EQ(canvas.Kinds(), (Kinds{"quad", "quad", "text", "outline"}));
  // Text 24 pixels high, the box 72 right of and 48 below the cursor, a margin of 6 and a
  // border of 1 pixel; the measure gives 3 x 12 by 24.
  const auto& border = canvas.calls[0];
  const auto& fill = canvas.calls[1];
  const auto& text = canvas.calls[2];
  EXPECT_EQ(fill.values, (std::vector<float>{172, 248, 172 + 36 + 12, 248 + 24 + 12, -10000000}));
  EXPECT_EQ(border.values, (std::vector<float>{171, 247, 221, 285, -10000000}));
  EXPECT_EQ(border.colour, 0xFF5C5C5Cu);
  EXPECT_EQ(fill.colour, 0xFFFFFFFFu);
  EXPECT_EQ(text.text, "Bod");
  EXPECT_EQ(text.values, (std::vector<float>{24, 178, 254, 0, 0}));
  EXPECT_EQ(text.colour, 0xFF1C1C80u);
}

TEST_F(SnapRenderTest, OnlyTheOrdinaryPassWithSnappingOnDrawsAndTheSettingsChooseWhat) {
  SnapToPoint();
  struct Case {
    const char* name;
    uint32_t mask;
    bool enabled, tips, aids;
    Kinds kinds;
  };
  const Case cases[] = {
      {"all", 1, true, true, true, {"quad", "quad", "text", "outline"}},
      {"a shadow pass", 2, true, true, true, {}},
      {"snapping off", 1, false, true, true, {}},
      {"aids only", 1, true, false, true, {"outline"}},
      {"neither", 1, true, false, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    canvas.calls.clear();
    canvas.mask = c.mask;
    settings.SnapEnabled = c.enabled;
    settings.ShowSnapTips = c.tips;
    settings.ShowSnapAids = c.aids;
    engine.Render(canvas, 10, 10);
    EXPECT_EQ(canvas.Kinds(), c.kinds);
  }
}

TEST_F(SnapRenderTest, AnOutlineWhoseObjectIsGoneIsNotDrawn) {
  SnapToPoint();
  settings.ShowSnapTips = false;
  scene->RemoveObject(object);
  table.QueueDelete(object);
  table.FlushDeletes();
  EXPECT_EQ(engine.source(), nullptr);
  engine.Render(canvas, 10, 10);
  EXPECT_TRUE(canvas.calls.empty());
}

TEST_F(SnapRenderTest, AidsOfMidpointsCentresAndLines) {
  settings.ShowSnapTips = false;
  // A midpoint whose far end lies outside the view: only the near end gets a marker.
  AddOutline({{100, 0, 100}, {3100, 0, 100}}, false);
  engine.SnapPoint({900, 0, 900}, {1600, 0, 101}, -1, kSnapMidpoint, true);
  ASSERT_EQ(engine.bestKind(), kSnapMidpoint);
  engine.Render(canvas, 10, 10);
  ASSERT_EQ(canvas.Kinds(), (Kinds{"sprite", "outline"}));
  EXPECT_EQ(canvas.calls[0].text, "data\\ui\\grayctrlpoint.dds");

  // A perpendicular: the filled right-angle mark, its outline, 24 pixels in the plan.
  canvas.calls.clear();
  canvas.pixelSize = 0.5f;
  engine.Begin({100, 7, 100}, {103, 0, 160}, -1, kSnapPerpendicular);
  engine.AddLineCandidate({100, 0, 100}, {0, 0, 1}, kSnapPerpendicular, kSubPerpAnchor, {1, 0, 0});
  engine.Render(canvas, 10, 10);
  ASSERT_EQ(canvas.Kinds(), (Kinds{"triangles", "line closed"}));
  EXPECT_EQ(canvas.calls[1].values,
            (std::vector<float>{0, 100, 7, 100, 100, 7, 112, 112, 7, 112, 112, 7, 100}));

  // An extension within 0.5 of the anchor draws no line.
  canvas.calls.clear();
  engine.Begin({100, 0, 100}, {100.2, 0, 100}, -1, kSnapExtension);
  engine.AddLineCandidate({50, 0, 100}, {1, 0, 0}, kSnapExtension, 0, {});
  ASSERT_EQ(engine.bestKind(), kSnapExtension);
  engine.Render(canvas, 10, 10);
  EXPECT_TRUE(canvas.calls.empty());
}

}  // namespace
}  // namespace caldrix::test
