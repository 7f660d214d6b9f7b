#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/polylines/polyline.h"
#include "foundation/text/stringtable.h"
#include "objects/geometryservices.h"
#include "outline/shape.h"
#include "persist/settings.h"
#include "scene/scene.h"
#include "scene/scenefixture.h"
#include "view/snap/snapcanvas.h"
#include "view/snap/snapengine.h"
#include "view/snap/snapenvironment.h"
#include "view/snap/snapgeometryservices.h"

namespace caldrix::test {

// A plan camera looking straight down: `inchesPerPixel` world inches per pixel, the world
// point (cx, cz) at the middle of a square viewport of `side` pixels, z growing up the screen.
// The defaults keep every projection of whole inches exact.
inline ScreenView PlanCamera(float inchesPerPixel, float cx = 512.0f, float cz = 512.0f,
                             float side = 1024.0f) {
  ScreenView view;
  view.viewRect = {0.0f, 0.0f, side, side};
  const float k = 2.0f / (side * inchesPerPixel);
  Matrix& m = view.viewProjection;
  m = Matrix{};
  m.m[0][0] = k;
  m.m[1][1] = 0.0f;
  m.m[2][1] = k;
  m.m[2][2] = 0.0f;
  m.m[3][0] = -cx * k;
  m.m[3][1] = -cz * k;
  m.m[3][2] = 0.5f;
  m.m[3][3] = 1.0f;
  return view;
}

// The program as a snap query sees it, in plain fields.
class FakeSnapEnvironment : public SnapEnvironment {
 public:
  Settings* GetSettings() override { return settings; }
  bool GetScreenView(ScreenView& out) override {
    out = view;
    return hasView;
  }
  SceneObjectList* GetObjects() override { return objects; }
  Tool* GetCurrentTool() override { return tool; }
  double GridOriginDepth() override { return depth; }
  float InterfaceScale() override { return scale; }

  Settings* settings = nullptr;
  ScreenView view = PlanCamera(1.0f);
  bool hasView = true;
  SceneObjectList* objects = nullptr;
  Tool* tool = nullptr;
  double depth = 0.0;
  float scale = 1.0f;
};

// A scene object whose outline a test builds.
class ShapeObject : public SceneTestObject {
 public:
  explicit ShapeObject(const ObjectRef& handle) : SceneTestObject(handle, kRegionTypeId) {}
  Shape* GetShape() override { return &shape; }
  Shape shape;
};

// A scene with outline objects, default snap settings (tolerance 10 pixels, every kind but
// Arc, grid 24 inches shown) and a plan camera of one inch per pixel.
class SnapTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    ASSERT_TRUE(registry.AttachFactory(kRegionTypeId, &shapeCreator));
    settings.SnapEnabled = true;
    settings.SnapTolerance = 10;
    settings.SnapTypes = 0xFF;
    settings.GridSize = 24.0f;
    settings.GridAngle = 0.0f;
    settings.ShowGrid = true;
    settings.DisableGridSnapWhenHidden = false;
    settings.ShowSnapTips = true;
    settings.ShowSnapAids = true;
    env.settings = &settings;
    env.objects = &scene->Objects();
    SetSnapEnvironment(&env);
    SetGeometryServices(&geometry);
  }
  void TearDown() override {
    SetGeometryServices(nullptr);
    SetSnapEnvironment(nullptr);
    SceneTest::TearDown();
  }

  // A clean outline object through `points` (corners), open or closed.
  ShapeObject* AddOutline(const std::vector<Point3>& points, bool closed,
                          std::vector<int32_t> types = {}) {
    auto* object = static_cast<ShapeObject*>(table.CreateObject(kRegionTypeId));
    if (types.empty()) types.assign(points.size(), 0);
    EXPECT_TRUE(object->shape.SetFromPoints(Matrix::Identity, points, types, closed));
    object->shape.UpdatePolyline(0, 0.0f);
    // Later outlines come later in the update order.
    object->updatePriority = ++lastPriority;
    scene->AddObject(object);
    object->ClearDirtyBits(~0u);
    return object;
  }

  DPoint3 Snap(double x, double z, int mask = -1) {
    return engine.SnapPoint({x, 0, z}, {x, 0, z}, -1, mask, true);
  }

  Settings settings;
  uint32_t lastPriority = 0;
  FakeSnapEnvironment env;
  SnapGeometryServices geometry;
  TestCreatorOf<ShapeObject> shapeCreator{kRegionTypeId};
  // The first engine reads the tip names.
  bool stringsLoaded = LoadStringTable(CALDRIX_SOURCE_DIR);
  SnapEngine engine;
};

// Writes down every drawing call as a line of text plus its numbers.
class RecordingSnapCanvas : public SnapCanvas {
 public:
  struct Call {
    std::string what;
    std::vector<float> values;
    std::string text;
    uint32_t colour = 0;
  };

  uint32_t ModeMask() override { return mask; }
  int ViewKind() override { return viewKind; }
  float PixelSize() override { return pixelSize; }
  ScreenView GetView() override { return view; }
  Point2 MeasureText(std::string_view text, int, float size, int) override {
    // Half the size per character wide, the size high.
    return {static_cast<float>(text.size()) * size / 2.0f, size};
  }
  void DrawScreenQuad(const Box2& r, std::string_view texture, uint32_t colour,
                      float depth) override {
    calls.push_back(
        {"quad", {r.minX, r.minY, r.maxX, r.maxY, depth}, std::string(texture), colour});
  }
  // Values: size, x, y, angle, style.
  void DrawText(std::string_view text, int, float size, int style, const Point2& pos,
                uint32_t colour, float angle) override {
    calls.push_back({"text",
                     {size, pos.x, pos.y, angle, static_cast<float>(style)},
                     std::string(text),
                     colour});
  }
  void DrawWidePolyline(const std::vector<Point3>& points, bool closed, float width,
                        std::string_view texture, uint32_t colour) override {
    calls.push_back(
        {closed ? "wide closed" : "wide", Flatten(points, width), std::string(texture), colour});
  }
  void DrawTriangles(const std::vector<Point3>& points, uint32_t colour) override {
    calls.push_back({"triangles", Flatten(points, 0.0f), {}, colour});
  }
  void DrawPolyline(const std::vector<Point3>& points, bool closed, uint32_t colour) override {
    calls.push_back({closed ? "line closed" : "line", Flatten(points, 0.0f), {}, colour});
  }
  void DrawSprite(std::string_view texture, const Point2& centre, float half, uint32_t colour,
                  float depth) override {
    calls.push_back({"sprite", {centre.x, centre.y, half, depth}, std::string(texture), colour});
  }
  void DrawHighlightedOutline(const Polyline& outline) override {
    calls.push_back({"outline", {static_cast<float>(outline.points.size())}, {}, 0});
  }

  std::vector<std::string> Kinds() const {
    std::vector<std::string> out;
    for (const Call& call : calls) out.push_back(call.what);
    return out;
  }

  static std::vector<float> Flatten(const std::vector<Point3>& points, float first) {
    std::vector<float> out{first};
    for (const Point3& p : points) out.insert(out.end(), {p.x, p.y, p.z});
    return out;
  }

  uint32_t mask = 1;
  int viewKind = 0;
  float pixelSize = 1.0f;
  ScreenView view = PlanCamera(1.0f);
  std::vector<Call> calls;
};

}  // namespace caldrix::test
