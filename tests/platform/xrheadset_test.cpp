#include "platform/xrheadset.h"

#include <gtest/gtest.h>

#include <string>

namespace caldrix::platform {
namespace {

// This system has the OpenXR loader and no runtime: opening says so and holds nothing.
TEST(XrHeadsetTest, WithoutARuntimeNoHeadsetOpensAndTheReasonIsGiven) {
  std::string why;
  EXPECT_EQ(XrHeadset::Open("Caldrix", &why), nullptr);
  EXPECT_TRUE(why == "no OpenXR runtime" || why == "no headset") << why;
  // Without a place for the reason it fails the same way.
  EXPECT_EQ(XrHeadset::Open("", nullptr), nullptr);
}

}  // namespace
}  // namespace caldrix::platform
