/*
 * Runs CheckPrinter with no reachable print server and checks that it returns false after showing
 * one error message.
 */
#include "persist/checkprinter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/text/stringtable.h"
#include "persist/appservices.h"
#include "platform/testing/testkit.h"

namespace caldrix {
namespace {

TEST(CheckPrinterTest, WithoutAPrinterThePrintErrorIsShown) {
  // Keeps printers set up on the machine from changing the result.
  setenv("CUPS_SERVER", "/nonexistent/cups.sock", 1);
  platform::testkit::App();
  GetStringTable().LoadFolder(std::filesystem::path(CALDRIX_SOURCE_DIR) / "data" / "strings");
  std::vector<std::string> shown;
  SetMessagePresenter([&](MessageKind kind, const std::string& text) {
    EXPECT_EQ(kind, MessageKind::kError);
    shown.push_back(text);
    return static_cast<int>(kAnswerOk);
  });
  EXPECT_FALSE(CheckPrinter());
  // The presenter holds a reference to the local list, so it is removed before the test ends.
  SetMessagePresenter(nullptr);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], "A print error occurred. Please check your printer and try again.");
}

}  // namespace
}  // namespace caldrix
