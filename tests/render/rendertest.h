#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "foundation/math/point3.h"
#include "render/device/device.h"
#include "render/device/renderpass.h"
#include "render/renderinputs.h"
#include "render/shaders/shadertable.h"

namespace caldrix::test {

// A square perspective pass over `targets` from `eye` towards `target` (y up), `fieldOfView`
// radians wide, with `options`, ready for RenderPass::Setup.
inline RenderPassParams LookAtPassParams(RenderTargetSet* targets, const Point3& eye,
                                         const Point3& target, float fieldOfView,
                                         const RenderPassOptions* options,
                                         uint32_t mask = kRenderInteractive) {
  RenderPassParams params;
  params.kind = kPassPerspective;
  params.mask = mask;
  params.targetSet = targets;
  params.fieldOfView = fieldOfView;
  params.camera.view.SetLookAt(eye, target, {0.0f, 1.0f, 0.0f});
  params.camera.world = params.camera.view;
  params.camera.world.Invert();
  params.projection.SetPerspective(fieldOfView, 1.0f, params.nearPlane, params.farPlane);
  params.options = options;
  return params;
}

// One headless device (Mesa's llvmpipe) for every test of a suite.
class DeviceTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    GetRenderInputs() = RenderInputs();
    device_ = new RenderDevice();
    device_->Create(nullptr, 64, 64);
  }
  static void TearDownTestSuite() {
    delete device_;
    device_ = nullptr;
  }
  static RenderDevice& device() { return *device_; }

 private:
  static inline RenderDevice* device_ = nullptr;
};

// The same with the shader table made for the suite.
class ShaderDeviceTest : public DeviceTest {
 protected:
  static void SetUpTestSuite() {
    DeviceTest::SetUpTestSuite();
    CreateShaders();
  }
  static void TearDownTestSuite() {
    ReleaseShaders();
    DeviceTest::TearDownTestSuite();
  }
};

}  // namespace caldrix::test
