#include "platform/printer.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "platform/testing/testkit.h"

namespace caldrix::platform {
namespace {

// With no print server to ask (the test machine's is pointed at nothing), there is no
// default printer: portrait, no papers, and setting the orientation changes nothing.
TEST(PrinterTest, WithoutAPrinterPortraitAndNoPapers) {
  setenv("CUPS_SERVER", "/nonexistent/cups.sock", 1);
  testkit::App();
  EXPECT_FALSE(HasDefaultPrinter());
  EXPECT_EQ(DefaultPrinterOrientation(), 1);
  SetDefaultPrinterOrientation(2);
  EXPECT_EQ(DefaultPrinterOrientation(), 1);
  EXPECT_TRUE(DefaultPrinterPapers().empty());
  EXPECT_FALSE(ShowPrintSetupDialog());
}

}  // namespace
}  // namespace caldrix::platform
