#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "render/device/device.h"
#include "render/renderinputs.h"
#include "render/shaders/shadertable.h"

namespace caldrix::test {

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
