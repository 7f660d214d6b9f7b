#include "platform/pdfdocument.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace caldrix::platform {
namespace {

// A one-page PDF with a cross-reference table at the right offsets; `encrypt` adds the standard
// security handler with keys that no empty password opens.
std::vector<uint8_t> MakePdf(bool encrypt) {
  std::vector<std::string> objects = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] >>",
  };
  if (encrypt) {
    const std::string key(64, 'A');
    objects.push_back("<< /Filter /Standard /V 1 /R 2 /O <" + key + "> /U <" + key + "> /P -4 >>");
  }
  std::string text = "%PDF-1.4\n";
  std::vector<size_t> offsets;
  for (size_t i = 0; i < objects.size(); ++i) {
    offsets.push_back(text.size());
    text += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const size_t xref = text.size();
  text += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (size_t offset : offsets) {
    const std::string number = std::to_string(offset);
    text += std::string(10 - number.size(), '0') + number + " 00000 n \n";
  }
  text += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R";
  if (encrypt)
    text +=
        " /Encrypt 4 0 R /ID [<0123456789ABCDEF0123456789ABCDEF> "
        "<0123456789ABCDEF0123456789ABCDEF>]";
  text += " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return {text.begin(), text.end()};
}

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
