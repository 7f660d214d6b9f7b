// Writes the sample drawing of ground overlays, "data\overlay\siteplan.cxt": a one-page
// vector PDF of a made-up site plan (lot lines, a house, a terrace, a drive, trees, labels and
// a 10 m scale bar to calibrate by), written here operator by operator, wrapped in the overlay
// container with a small picture of the page for the 3D views. The plan draws the PDF page
// itself, sharp at every zoom.
// Usage: makeoverlaydrawing [program folder]   (the source tree's by default)
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "foundation/littleendian.h"
#include "platform/application.h"
#include "platform/image.h"
#include "platform/pdfdocument.h"
#include "render/textures/ddsfile.h"
#include "render/textures/pictureops.h"
#include "render/textures/scratchimage.h"
#include "render/textures/texture.h"

namespace caldrix {
namespace {

// The page: 11 x 8.5 inches, landscape, in points.
constexpr double kPageWidth = 792.0;
constexpr double kPageHeight = 612.0;
// The picture of the page in the container, pixels per inch.
constexpr double kPreviewDpi = 40.0;
constexpr uint32_t kDescriptorMagic = 0x48571923;
constexpr size_t kHeaderSize = 256;
constexpr size_t kDescriptorSize = 552;
constexpr uint32_t kPdfKind = 1;

std::string Number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", v);
  return text;
}

// The page's drawing operators. One drawing unit is one metre at 1:200 (14.17 points).
std::string PageContent() {
  constexpr double kMetre = 72.0 / 0.0254 / 200.0;
  const double x0 = 96.0, y0 = 70.0;  // the lot's south-west corner
  auto at = [&](double east, double north) {
    return Number(x0 + east * kMetre) + " " + Number(y0 + north * kMetre) + " ";
  };
  std::string s;
  auto polygon = [&](const std::vector<std::pair<double, double>>& corners, const char* op) {
    for (size_t i = 0; i < corners.size(); ++i)
      s += at(corners[i].first, corners[i].second) + (i == 0 ? "m\n" : "l\n");
    s += std::string("h ") + op + "\n";
  };
  auto circle = [&](double east, double north, double radius) {
    const double k = 0.5523 * radius;
    s += at(east + radius, north) + "m\n";
    s += at(east + radius, north + k) + at(east + k, north + radius) + at(east, north + radius) +
         "c\n";
    s += at(east - k, north + radius) + at(east - radius, north + k) + at(east - radius, north) +
         "c\n";
    s += at(east - radius, north - k) + at(east - k, north - radius) + at(east, north - radius) +
         "c\n";
    s += at(east + k, north - radius) + at(east + radius, north - k) + at(east + radius, north) +
         "c\n";
    s += "h B\n";
  };
  auto text = [&](double east, double north, double size, const std::string& words) {
    s += "BT /F1 " + Number(size) + " Tf " + at(east, north) + "Td (" + words + ") Tj ET\n";
  };
  // Frame of the sheet.
  s += "0 0 0 RG 1.5 w 24 24 744 564 re S\n";
  // Lot lines, dashed.
  s += "0.15 0.25 0.55 RG 2 w [9 4 2 4] 0 d\n";
  polygon({{0, 0}, {42, 0}, {44, 30}, {2, 34}}, "S");
  s += "[] 0 d\n";
  // House and garage, filled grey.
  s += "0.2 0.2 0.2 RG 1.2 w 0.82 0.82 0.82 rg\n";
  polygon({{10, 12}, {26, 12}, {26, 24}, {10, 24}}, "B");
  polygon({{26, 14}, {32, 14}, {32, 21}, {26, 21}}, "B");
  // Terrace, hatched lighter.
  s += "0.93 0.86 0.72 rg\n";
  polygon({{13, 6}, {23, 6}, {23, 12}, {13, 12}}, "B");
  // Drive from the street to the garage.
  s += "0.88 0.88 0.9 rg\n";
  polygon({{32, 15}, {44.6, 15}, {44.8, 19.5}, {32, 20}}, "B");
  // Trees.
  s += "0.2 0.45 0.2 RG 0.75 0.88 0.7 rg 1 w\n";
  for (const auto& [east, north, radius] : std::vector<std::tuple<double, double, double>>{
           {5, 5, 2.5}, {37, 6, 3.0}, {6, 28, 2.2}, {38, 27, 2.8}, {20, 30, 1.8}})
    circle(east, north, radius);
  // Labels (the built-in Helvetica: plain letters only).
  s += "0 0 0 rg\n";
  text(14.5, 17.5, 14, "OBJEKT");
  text(15.2, 8.4, 10, "TERASA");
  text(34.0, 16.6, 9, "VJEZD");
  text(14.0, -3.2, 9, "42,00 m");
  text(44.6, 13.0, 9, "30,00 m");
  s += "BT /F1 18 Tf 560 560 Td (SITUACE 1:200) Tj ET\n";
  // North arrow.
  s += "0 0 0 RG 0 0 0 rg 1 w 700 470 m 712 500 l 724 470 l 712 478 l h B\n";
  s += "BT /F1 14 Tf 706 506 Td (S) Tj ET\n";
  // Scale bar: 10 m in two halves, for calibrating the overlay.
  const double bar = 10.0 * kMetre;
  s += "0 0 0 RG 1 w 560 60 " + Number(bar) + " 8 re S\n";
  s += "0 0 0 rg 560 60 " + Number(bar / 2) + " 8 re f\n";
  s += "BT /F1 9 Tf 557 46 Td (0) Tj ET\n";
  s += "BT /F1 9 Tf " + Number(560 + bar / 2 - 2.5) + " 46 Td (5) Tj ET\n";
  s += "BT /F1 9 Tf " + Number(560 + bar - 9) + " 46 Td (10 m) Tj ET\n";
  return s;
}

// A complete one-page PDF around `content`, with its cross-reference table.
std::vector<uint8_t> MakePdf(const std::string& content) {
  std::vector<std::string> objects = {
      "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + Number(kPageWidth) + " " +
          Number(kPageHeight) + "] /Resources << /Font << /F1 5 0 R >> >> /Contents 4 0 R >>",
      "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream",
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"};
  std::string pdf = "%PDF-1.4\n";
  std::vector<size_t> offsets;
  for (size_t i = 0; i < objects.size(); ++i) {
    offsets.push_back(pdf.size());
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const size_t xref = pdf.size();
  pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (size_t offset : offsets) {
    char line[24];
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
    pdf += line;
  }
  pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) +
         " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return {pdf.begin(), pdf.end()};
}

// The page drawn small, block-compressed: what the 3D views paint on the ground.
bool PreviewDds(const std::vector<uint8_t>& pdf, std::vector<uint8_t>* dds, uint32_t* width,
                uint32_t* height) {
  platform::PdfStatus status = platform::PdfStatus::kOk;
  const auto document = platform::PdfDocument::FromBytes(pdf, &status);
  if (!document) return false;
  const int w = static_cast<int>(std::lround(kPageWidth / 72.0 * kPreviewDpi));
  const int h = static_cast<int>(std::lround(kPageHeight / 72.0 * kPreviewDpi));
  const platform::Image page = document->Render(0, kPreviewDpi, kPreviewDpi, 0, 0, w, h);
  if (page.width() != w || page.height() != h) return false;
  ScratchImage rgba;
  rgba.Initialize(pixelformat::kR8G8B8A8Unorm, static_cast<uint32_t>(w), static_cast<uint32_t>(h));
  uint8_t* out = rgba.Level(0).data();
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x, out += 4) {
      const platform::Color c = page.Pixel(x, y);
      out[0] = c.r;
      out[1] = c.g;
      out[2] = c.b;
      out[3] = 255;
    }
  }
  ScratchImage packed;
  if (!CompressPicture(rgba, pixelformat::kBC1Unorm, &packed)) return false;
  *dds = WriteDds(packed);
  *width = static_cast<uint32_t>(w);
  *height = static_cast<uint32_t>(h);
  return true;
}

// The overlay container: the header, the picture as level 0 of the first table, the PDF as
// the entry of the second table (so the picture readers never take it for a level), then the
// descriptor naming a PDF page (page 0).
std::vector<uint8_t> Container(const std::vector<uint8_t>& dds, uint32_t width, uint32_t height,
                               const std::vector<uint8_t>& pdf) {
  std::vector<uint8_t> bytes(kHeaderSize, 0);
  WriteLe32(bytes.data() + 0, kTextureContainerMagic);
  WriteLe32(bytes.data() + 4, kTextureContainerVersion);
  WriteLe32(bytes.data() + 8, width);
  WriteLe32(bytes.data() + 12, height);
  WriteLe32(bytes.data() + 16, width);
  WriteLe32(bytes.data() + 20, height);
  WriteLe32(bytes.data() + 24, 1);
  bytes[28] = 1;  // one entry in the second table
  WriteLe32(bytes.data() + 32, static_cast<uint32_t>(bytes.size()));
  WriteLe32(bytes.data() + 36, static_cast<uint32_t>(dds.size()));
  bytes.insert(bytes.end(), dds.begin(), dds.end());
  WriteLe32(bytes.data() + 144, static_cast<uint32_t>(bytes.size()));
  WriteLe32(bytes.data() + 148, static_cast<uint32_t>(pdf.size()));
  bytes.insert(bytes.end(), pdf.begin(), pdf.end());
  const size_t descriptor = bytes.size();
  // The reader wants the descriptor followed by at least one byte more.
  bytes.resize(descriptor + kDescriptorSize + 8, 0);
  WriteLe32(bytes.data() + descriptor, kDescriptorMagic);
  WriteLe32(bytes.data() + descriptor + 4, kTextureContainerVersion);
  WriteLe32(bytes.data() + descriptor + 8, kPdfKind);
  WriteLe32(bytes.data() + descriptor + 12, 0);
  return bytes;
}

bool WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  if (!file) std::fprintf(stderr, "cannot write %s\n", path.string().c_str());
  return static_cast<bool>(file);
}

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) {
  using namespace caldrix;
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  platform::Application toolkit;
  const std::filesystem::path root = argc > 1 ? argv[1] : CALDRIX_SOURCE_DIR;
  const std::vector<uint8_t> pdf = MakePdf(PageContent());
  std::vector<uint8_t> dds;
  uint32_t width = 0, height = 0;
  if (!PreviewDds(pdf, &dds, &width, &height)) {
    std::fprintf(stderr, "cannot draw the site plan's page\n");
    return 1;
  }
  return WriteFile(root / "data" / "overlay" / "siteplan.cxt", Container(dds, width, height, pdf))
             ? 0
             : 1;
}
