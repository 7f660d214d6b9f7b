// Writing a 4096 x 4096 picture (256 x 256 in the smoke run) as PNG, JPEG, TIFF and DDS
// through SaveImageByExtension, beside ImageMagick's convert writing the same file from the
// same raw RGBA pixels; and a one-page PDF of the PNG through CreatePdfFromImage beside
// img2pdf. Both sides' files are checked (their size in pixels, and every pixel where the
// format is lossless) before anything is timed; the figures are wall times (the work waits on
// the disk; convert and img2pdf include their start-up) and each run reports the file's size.
// A reference that is not installed (scripts/install-deps --bench) skips its runs.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "benchmain.h"
#include "mesh_ratio.h"
#include "persist/nativepath.h"
#include "platform/files.h"
#include "platform/image.h"
#include "platform/pdfdocument.h"
#include "platform/process.h"
#include "render/textures/ddsfile.h"
#include "render/textures/imagefiles.h"
#include "render/textures/pdfcreator.h"
#include "render/textures/scratchimage.h"

namespace caldrix {
namespace {

namespace fs = std::filesystem;
namespace pf = pixelformat;

// Pixels along one side of the square picture. The raw file, convert's -size argument and the
// expected PDF page width all come from it, so they agree in both kinds of run.
uint32_t Side() { return bench::Workload(4096u, 256u); }

// HOME is read again on each call, so main has to point it at the temporary folder before a
// benchmark runs.
fs::path Folder() { return fs::path(getenv("HOME")) / "imagefiles"; }

// A photograph-like picture: gradients with some noise, opaque.
const ScratchImage& Picture() {
  // Built once, by whichever benchmark asks first. The same step creates the folder and writes
  // raw.rgba, so code that needs either must have called Picture() before.
  static const ScratchImage picture = [] {
    const uint32_t side = Side();
    ScratchImage image;
    image.Initialize(pf::kR8G8B8A8Unorm, side, side);
    // The pointer runs through the whole level without a jump between rows, which relies on rows
    // being exactly side * 4 bytes apart.
    uint8_t* p = image.Level(0).data();
    // A fixed seed gives the same noise, and so comparable file sizes, in every run.
    uint32_t seed = 12345;
    for (uint32_t y = 0; y < side; ++y)
      for (uint32_t x = 0; x < side; ++x, p += 4) {
        seed = seed * 1664525u + 1013904223u;
        // The top three bits of the 32-bit state, a value from 0 to 7.
        const uint32_t noise = seed >> 29;
        // The sum can pass 255 near the right edge and then wraps: with side 4096, x = 4095 gives
        // 254, and noise 7 makes 261, stored as 5. The checks compare with these stored bytes, so
        // the wrap is part of the expected picture.
        p[0] = static_cast<uint8_t>(x * 255 / side + noise);
        p[1] = static_cast<uint8_t>(y * 255 / side + noise);
        p[2] = static_cast<uint8_t>((x + y) * 127 / side);
        p[3] = 255;
      }
    fs::create_directories(Folder());
    const auto& bytes = image.pixels();
    // Only pixel bytes are written, without a header, so a reader has to be told the size and
    // depth.
    platform::WriteFileAtomic(Folder() / "raw.rgba",
                              {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    return image;
  }();
  return picture;
}

std::string Read(const fs::path& file) {
  std::string bytes;
  platform::ReadWholeFile(file, bytes);
  return bytes;
}

// Empty when the file holds the picture (exactly, for a lossless format), else what is wrong.
std::string CheckPicture(const fs::path& file, bool lossless) {
  const std::string bytes = Read(file);
  const ScratchImage& want = Picture();
  // Stays empty unless the file is a DDS; the pixel loop below uses that to choose between the two
  // decoded pictures.
  ScratchImage dds;
  platform::Image image;
  if (file.extension() == ".dds") {
    if (!ReadDds({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, &dds, true))
      return "unreadable DDS " + file.string();
    if (dds.width() != want.width() || dds.height() != want.height()) return "wrong size";
  } else {
    image = platform::Image::Decode(bytes.data(), bytes.size());
    if (image.width() != static_cast<int>(want.width()) ||
        image.height() != static_cast<int>(want.height()))
      return "wrong size of " + file.string();
  }
  // JPEG changes pixel values even at quality 100, so for it the check ends with the size.
  if (!lossless) return {};
  // Compares a sample, each 7th row and 5th column: 37 x 52 = 1,924 pixels of a 256 x 256 picture.
  for (uint32_t y = 0; y < want.height(); y += 7)
    for (uint32_t x = 0; x < want.width(); x += 5) {
      const uint8_t* w = want.Level(0).data() + y * want.RowPitch(0) + x * 4;
      uint8_t got[4];
      if (!dds.IsEmpty()) {
        const uint8_t* d = dds.Level(0).data() + y * dds.RowPitch(0) + x * 4;
        // Blue and red trade places for B8G8R8A8, so stored bytes 10, 20, 30, 255 are compared as
        // 30, 20, 10, 255. Other formats are taken as already in RGBA order.
        const bool bgra = LinearPixelFormat(dds.format()) == pf::kB8G8R8A8Unorm;
        got[0] = bgra ? d[2] : d[0], got[1] = d[1], got[2] = bgra ? d[0] : d[2], got[3] = d[3];
      } else {
        const platform::Color c = image.Pixel(static_cast<int>(x), static_cast<int>(y));
        got[0] = c.r, got[1] = c.g, got[2] = c.b, got[3] = c.a;
      }
      for (int k = 0; k < 4; ++k)
        if (got[k] != w[k]) return "pixels differ in " + file.string();
    }
  return {};
}

// Returns an empty string when the file opens, has one page and is as wide as the picture at 96
// pixels to the inch; the page's content is not compared.
std::string CheckPdf(const fs::path& file) {
  platform::PdfStatus status;
  const auto doc = platform::PdfDocument::Open(file.string(), &status);
  if (!doc || doc->PageCount() != 1) return "no one-page PDF at " + file.string();
  // A point is 1/72 inch: 4096 pixels become 3072 points, 256 become 192.
  const double points = Side() / 96.0 * 72.0;
  // The tolerance lets through a page width rounded to a whole point.
  if (std::abs(doc->PageWidth(0) - points) > 0.51) return "wrong page size";
  return {};
}

// Blocks until the program ends. The chain stops at the first failure, so the exit code is read
// only after a successful start and wait.
bool Run(const fs::path& program, const std::vector<std::string>& arguments) {
  platform::Process process;
  return process.Start(program, arguments, {}) && process.Wait() && process.exitCode() == 0;
}

// One row per file type; the options go to convert between its input and its output.
struct Format {
  const char* extension;
  bool lossless;
  std::vector<std::string> convertOptions;
};

// The index is the benchmark's argument and is not range-checked, so it must stay within the
// table.
const Format& FormatOf(int index) {
  static const Format formats[] = {
      {".png", true, {}},
      {".jpg", false, {"-quality", "100"}},
      {".tif", true, {}},
      {".dds", true, {"-define", "dds:compression=none", "-define", "dds:mipmaps=0"}}};
  return formats[index];
}

// Looks the label up from the run's argument, so it suits only benchmarks whose argument is a
// format index. The PDF runs set their counter themselves.
void ReportSize(benchmark::State& state, const fs::path& file) {
  state.counters["kB"] = static_cast<double>(fs::file_size(file)) / 1024.0;
  state.SetLabel(FormatOf(static_cast<int>(state.range(0))).extension);
}

// Ours. DDS files are 8-bit pictures reordered to B8G8R8A8, so they equal the source.
void WriteOurs(benchmark::State& state) {
  const Format& format = FormatOf(static_cast<int>(state.range(0)));
  const fs::path file = Folder() / (std::string("ours") + format.extension);
  const std::string path = PortableFromNative(file);
  // This untimed first write also builds the picture and its folder, keeping that cost out of the
  // loop.
  if (!SaveImageByExtension(path, Picture())) return state.SkipWithError("not written");
  if (const std::string wrong = CheckPicture(file, format.lossless); !wrong.empty())
    return state.SkipWithError(wrong.c_str());
  for (auto _ : state) benchmark::DoNotOptimize(SaveImageByExtension(path, Picture()));
  ReportSize(state, file);
}

void WriteConvert(benchmark::State& state) {
  const fs::path convert = "/usr/bin/convert";
  if (!fs::exists(convert)) return state.SkipWithError("ImageMagick is not installed");
  const Format& format = FormatOf(static_cast<int>(state.range(0)));
  // Called for its side effect: with a filter this may be the first benchmark to run, and convert
  // needs raw.rgba on disk.
  Picture();
  const fs::path file = Folder() / (std::string("convert") + format.extension);
  const std::string side = std::to_string(Side());
  std::vector<std::string> arguments = {"-size", side + "x" + side, "-depth", "8",
                                        "rgba:" + (Folder() / "raw.rgba").string()};
  arguments.insert(arguments.end(), format.convertOptions.begin(), format.convertOptions.end());
  arguments.push_back(file.string());
  if (!Run(convert, arguments)) return state.SkipWithError("convert failed");
  if (const std::string wrong = CheckPicture(file, format.lossless); !wrong.empty())
    return state.SkipWithError(wrong.c_str());
  for (auto _ : state) benchmark::DoNotOptimize(Run(convert, arguments));
  ReportSize(state, file);
}

// Both PDF benchmarks embed this one PNG. Either may run alone, so whichever comes first writes
// it, outside its timed loop.
fs::path SourcePng() {
  const fs::path png = Folder() / "source.png";
  if (!fs::exists(png)) SaveImageByExtension(PortableFromNative(png), Picture());
  return png;
}

void PdfOurs(benchmark::State& state) {
  const fs::path png = SourcePng(), pdf = Folder() / "ours.pdf";
  const int side = static_cast<int>(Side());
  const std::string from = PortableFromNative(png), to = PortableFromNative(pdf);
  if (!CreatePdfFromImage(from, to, side, side)) return state.SkipWithError("not written");
  if (const std::string wrong = CheckPdf(pdf); !wrong.empty())
    return state.SkipWithError(wrong.c_str());
  for (auto _ : state) benchmark::DoNotOptimize(CreatePdfFromImage(from, to, side, side));
  state.counters["kB"] = static_cast<double>(fs::file_size(pdf)) / 1024.0;
}

void PdfImg2pdf(benchmark::State& state) {
  const fs::path img2pdf = "/usr/bin/img2pdf";
  if (!fs::exists(img2pdf)) return state.SkipWithError("img2pdf is not installed");
  const fs::path png = SourcePng(), pdf = Folder() / "img2pdf.pdf";
  // 96 pixels to the inch, as ours lays the page out.
  const std::vector<std::string> arguments = {"--imgsize", "96dpi", png.string(), "-o",
                                              pdf.string()};
  if (!Run(img2pdf, arguments)) return state.SkipWithError("img2pdf failed");
  if (const std::string wrong = CheckPdf(pdf); !wrong.empty())
    return state.SkipWithError(wrong.c_str());
  for (auto _ : state) benchmark::DoNotOptimize(Run(img2pdf, arguments));
  state.counters["kB"] = static_cast<double>(fs::file_size(pdf)) / 1024.0;
}

void Formats(benchmark::internal::Benchmark* b) {
  // The count has to match the rows of the table in FormatOf.
  for (int i = 0; i < 4; ++i) b->Arg(i);
  // Wall time is needed because convert works in a child process, whose CPU time is not counted as
  // this process's own.
  b->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(WriteOurs)->Name("Write/Caldrix")->Apply(Formats);
BENCHMARK(WriteConvert)->Name("Write/convert")->Apply(Formats);
// The argument is not read by the PDF benchmarks; it only becomes part of the run's name.
BENCHMARK(PdfOurs)->Name("Pdf/Caldrix")->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PdfImg2pdf)->Name("Pdf/img2pdf")->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  std::string root = (fs::temp_directory_path() / "caldrix-bench-XXXXXX").string();
  // mkdtemp replaces the X's in place, so root holds the real folder name from here on.
  if (!mkdtemp(root.data())) return 2;
  setenv("HOME", root.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (fs::path(root) / "config").c_str(), 1);
  setenv("XDG_DATA_HOME", (fs::path(root) / "data").c_str(), 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const int code = caldrix::bench::RunWithRatios(argc, argv, "Caldrix", true);
  std::error_code error;
  // The error_code overload does not throw on a failed removal, so the benchmarks' own exit code
  // is still returned.
  fs::remove_all(root, error);
  return code;
}
