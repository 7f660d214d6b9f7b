/*
 * Checks that LogMessageOnce logs a text and returns true the first time, then returns false and
 * logs nothing when the same text comes again.
 */
#include "persist/appservices.h"

#include <gtest/gtest.h>

#include "foundation/log.h"

namespace caldrix {
namespace {

TEST(AppServicesTest, AWarningLoggedOnceIsNotRepeated) {
  LogCapture log;
  EXPECT_TRUE(LogMessageOnce("PreviewWindow: bitmap wrapper is NULL"));
  EXPECT_FALSE(LogMessageOnce("PreviewWindow: bitmap wrapper is NULL"));
  EXPECT_TRUE(LogMessageOnce("another"));
  EXPECT_EQ(log.Lines(),
            (std::vector<std::string>{"PreviewWindow: bitmap wrapper is NULL", "another"}));
}

}  // namespace
}  // namespace caldrix
