#include "platform/pdfdocument.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/testing/pdfmaker.h"

namespace caldrix::platform {
namespace {

std::vector<uint8_t> MakePdf(bool encrypt) { return testkit::MinimalPdf(200, 100, encrypt); }

// Documents are refused with the reason: damaged bytes, a password the program cannot give;
// a plain document opens with its page size.
TEST(PdfDocumentTest, OpensPlainDocumentsAndNamesWhyOthersAreRefused) {
  PdfStatus status = PdfStatus::kUnreadable;
  std::unique_ptr<PdfDocument> plain = PdfDocument::FromBytes(MakePdf(false), &status);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(status, PdfStatus::kOk);
  EXPECT_EQ(plain->PageCount(), 1);
  EXPECT_DOUBLE_EQ(plain->PageWidth(0), 200.0);
  EXPECT_DOUBLE_EQ(plain->PageWidth(1), 0.0);

  EXPECT_EQ(PdfDocument::FromBytes(MakePdf(true), &status), nullptr);
  EXPECT_EQ(status, PdfStatus::kLocked);

  const std::string junk = "%PDF-1.4 not really";
  const std::vector<uint8_t> bytes(junk.begin(), junk.end());
  EXPECT_EQ(PdfDocument::FromBytes(bytes, &status), nullptr);
  EXPECT_EQ(status, PdfStatus::kUnreadable);
}

}  // namespace
}  // namespace caldrix::platform
