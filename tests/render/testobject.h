#pragma once

#include <functional>
#include <string>

#include "objects/object.h"
#include "render/device.h"

namespace caldrix::test {

// A design object with a fixed box that records how it was asked to draw.
class RenderTestObject : public Object {
 public:
  explicit RenderTestObject(Box3 box) : Object(ObjectRef{}), box_(box) {}

  void Update() override {}
  int32_t GetSurfaceDepth() override { return 0; }
  void GetDisplayName(std::string&, int32_t& textId, int32_t) override { textId = 0; }
  Box3 GetBox3() override { return box_; }
  Matrix GetXform() override { return Matrix(); }
  void Draw() override {
    ++draws;
    dimDepthSeen = Device() ? Device()->dimDepth : -1;
  }
  void DrawSelectionGlow() override { ++glowDraws; }

  int draws = 0;
  int glowDraws = 0;
  int dimDepthSeen = -1;

 private:
  Box3 box_;
};

inline Box3 MakeBox3(float x0, float y0, float z0, float x1, float y1, float z1) {
  Box3 box;
  box.minX = x0, box.minY = y0, box.minZ = z0, box.maxX = x1, box.maxY = y1, box.maxZ = z1;
  return box;
}

}  // namespace caldrix::test
