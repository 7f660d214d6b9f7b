// The plant legend of 300 distinct plants (30 in the smoke run). Table: one build of its
// plan table (texts measured, shapes, texts and symbols made and handed to the table symbol).
// Workbook: the legend laid out as cells and written as an ".xlsx" sheet with a picture per
// row (pictures loaded from their files, made opaque and encoded as JPEG), beside the floor:
// a plain libxlsxwriter program writing the same cells with the same six formats and the
// same pictures, already encoded. Each side checks its file first; both are timed in turn
// within one run. The counters give each side's milliseconds and their ratio.

#include <benchmark/benchmark.h>
#include <unistd.h>
#include <xlsxwriter.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "annotation/cadplantlegend.h"
#include "annotation/legendexport.h"
#include "annotation/registertypes.h"
#include "benchmain.h"
#include "drawing/cadsymbol.h"
#include "drawing/registertypes.h"
#include "foundation/text/fontlist.h"
#include "foundation/text/stringtable.h"
#include "objects/creatorregistry.h"
#include "objects/objecttable.h"
#include "objects/sceneservices.h"
#include "persist/nativepath.h"
#include "persist/superfilemgr.h"
#include "plan/registerplan.h"
#include "platform/application.h"
#include "platform/folders.h"
#include "platform/image.h"

namespace caldrix {
namespace {

// Times a plant legend built as a plan table and written as a workbook, both from the same made-up
// rows. World sets up the registries, the picture files and one legend object on first use and
// keeps them until the process ends, so the two benchmarks share them. Rows makes the plants,
// which the table benchmark hands straight to the legend. The workbook benchmark first has the
// legend lay them out as a LegendExportTable, the common input of both writers, so that any
// difference in time lies in layout, pictures and writing and not in content.
constexpr int kPictures = 10;

struct LegendWorld {
  LegendWorld() {
    // Must come before the Application, since Qt picks its platform when the application object is
    // constructed. Offscreen lets the bench run without a display, and the 1 overrides a value
    // already in the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static platform::Application* app = new platform::Application();
    (void)app;
    platform::SetProgramFolder(CALDRIX_SOURCE_DIR);
    LoadStringTable(CALDRIX_SOURCE_DIR);
    SetSuperFileMgr(&files);
    BuildInstalledFontList();
    // All kinds are registered before the property templates are built from the registry, and
    // before the legend is created through the table at the end.
    RegisterObjectTypes(registry);
    RegisterPlanKinds(registry);
    RegisterDrawing(registry);
    RegisterAnnotation(registry);
    BuildPropTemplates(registry);
    SetObjectTable(&table);
    SetSceneServices(&services);
    // The process id keeps two runs at the same time out of each other's files.
    folder = std::filesystem::temp_directory_path() /
             ("caldrix-legend-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    for (int i = 0; i < kPictures; ++i) {
      platform::Image image(256, 256);
      // Every picture gets its own colour, and the sums stay within a byte: the last, i = 9, has
      // red 180 and blue 65.
      image.Fill({static_cast<uint8_t>(20 * i), 120, static_cast<uint8_t>(200 - 15 * i), 255});
      const std::vector<uint8_t> png = image.Encode("png");
      const std::filesystem::path file = folder / ("p" + std::to_string(i) + ".png");
      FILE* out = fopen(file.c_str(), "wb");
      if (out) {
        fwrite(png.data(), 1, png.size(), out);
        fclose(out);
      }
      pictures.push_back(PortableFromNative(file));
    }
    legend = dynamic_cast<CadPlantLegend*>(table.CreateObject(CadPlantLegend::TypeId));
  }
  ~LegendWorld() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    SetSceneServices(nullptr);
    SetObjectTable(nullptr);
    SetSuperFileMgr(nullptr);
  }

  std::vector<std::unique_ptr<PlantLegendRow>> Rows(int count) const {
    std::vector<std::unique_ptr<PlantLegendRow>> rows;
    for (int i = 0; i < count; ++i) {
      auto row = std::make_unique<PlantLegendRow>(nullptr, nullptr, kLegendByCommonName,
                                                  PlantLegendColumns{});
      // Starting at 1000 gives every name a number of four digits, so names sort as text in the
      // order they were made.
      row->common = "Rostlina " + std::to_string(1000 + i);
      row->botanical = "Planta botanica var. " + std::to_string(i);
      row->quantity = 1 + i % 17;
      // The pictures are dealt out in a cycle: row 23 takes picture 3, and 300 rows use each
      // picture 30 times.
      row->symbolPath = pictures[static_cast<size_t>(i % kPictures)];
      rows.push_back(std::move(row));
    }
    return rows;
  }

  SuperFileMgr files;
  CreatorRegistry registry;
  ObjectTable table{registry};
  BasicSceneServices services;
  std::filesystem::path folder;
  std::vector<std::string> pictures;
  // Created through the table and only pointed to here; null if the table made no plant legend.
  CadPlantLegend* legend = nullptr;
};

LegendWorld& World() {
  static LegendWorld* world = new LegendWorld();
  return *world;
}

// The floor: the same cells, formats and pictures through libxlsxwriter directly.
bool WritePlainWorkbook(const LegendExportTable& table, const std::vector<std::vector<uint8_t>>& jpegs,
                        const std::string& path) {
  lxw_workbook* book = workbook_new(path.c_str());
  if (!book) return false;
  lxw_worksheet* sheet = workbook_add_worksheet(book, "Sheet1");
  // Kept in the order of table.formats, so that a cell's format index serves both lists.
  std::vector<lxw_format*> formats;
  for (const LegendExportFormat& source : table.formats) {
    lxw_format* format = workbook_add_format(book);
    format_set_align(format, source.alignment == 0 ? LXW_ALIGN_LEFT : LXW_ALIGN_CENTER);
    // Horizontal and vertical alignment are separate properties of a format, so this call leaves
    // the one above in force.
    format_set_align(format, LXW_ALIGN_VERTICAL_CENTER);
    format_set_font_name(format, source.fontName.c_str());
    format_set_font_size(format, source.size);
    // Built-in number formats of the spreadsheet: 1 shows a whole number, 49 keeps the cell as
    // text.
    format_set_num_format_index(format, source.numeric ? 1 : 49);
    format_set_border(format, LXW_BORDER_THIN);
    format_set_pattern(format, LXW_PATTERN_SOLID);
    // The library takes a 24-bit RGB colour, so the top byte is masked off: 0xFFFFFFFF becomes
    // 0xFFFFFF.
    format_set_bg_color(format, source.background & 0xFFFFFF);
    formats.push_back(format);
  }
  size_t picture = 0;
  for (const auto& cell : table.cells) {
    lxw_format* format = formats[cell->format];
    const auto row = static_cast<lxw_row_t>(cell->row);
    const auto col = static_cast<lxw_col_t>(cell->column);
    if (!cell->picturePath.empty()) {
      // The height is in points: 26.25 is 35 pixels at 96 dpi, one more than the 34 to which the
      // 256-pixel picture is scaled below.
      worksheet_set_row(sheet, row, 26.25, nullptr);
      lxw_image_options options{};
      options.x_scale = options.y_scale = 34.0 / 256.0;
      // Counts picture cells, not sheet rows, and wraps round: with ten pictures the 13th picture
      // cell takes index 2, the same cycle in which Rows deals them out.
      const std::vector<uint8_t>& jpeg = jpegs[picture++ % jpegs.size()];
      worksheet_insert_image_buffer_opt(sheet, row, col, jpeg.data(), jpeg.size(), &options);
    } else if (table.formats[cell->format].numeric) {
      worksheet_write_number(sheet, row, col, std::strtod(cell->text.c_str(), nullptr), format);
    } else {
      worksheet_write_string(sheet, row, col, cell->text.c_str(), format);
    }
  }
  // Comes after the loop because merging writes the first cell again, now across the whole top
  // row. The last column counts from zero, so five columns merge 0 to 4. The table must hold at
  // least one cell.
  worksheet_merge_range(sheet, 0, 0, 0, static_cast<lxw_col_t>(table.columnCount - 1),
                        table.cells.front()->text.c_str(), formats[0]);
  // The library writes the file only here, and frees the workbook with its sheet and formats
  // whether or not that succeeds.
  return workbook_close(book) == LXW_NO_ERROR;
}

double Milliseconds(const std::chrono::steady_clock::duration& d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

void BM_LegendTable(benchmark::State& state) {
  LegendWorld& world = World();
  const auto rows = world.Rows(bench::Workload(300, 30));
  // An untimed first fill, so that the check below has parts to count and first-time costs stay
  // out of the loop. 300 rows must give at least 900 parts.
  world.legend->FillTableFrom(rows);
  if (world.legend->tableSymbol()->Parts().size() < rows.size() * 3) {
    state.SkipWithError("the table lacks its cells");
    return;
  }
  for (auto _ : state) world.legend->FillTableFrom(rows);
  state.counters["parts"] = static_cast<double>(world.legend->tableSymbol()->Parts().size());
}

void BM_LegendWorkbook(benchmark::State& state) {
  LegendWorld& world = World();
  const auto rows = world.Rows(bench::Workload(300, 30));
  LegendExportTable table;
  world.legend->BuildExportTableFrom(rows, table);
  std::vector<std::vector<uint8_t>> jpegs;
  for (const std::string& picture : world.pictures) {
    int width = 0;
    int height = 0;
    jpegs.push_back(LegendPictureJpeg(picture, 0xFFFFFFFFu, &width, &height));
  }
  const std::filesystem::path ours = world.folder / "ours.xlsx";
  const std::filesystem::path plain = world.folder / "plain.xlsx";
  std::string error;
  // Both writers run once untimed. The size is read only after both have reported success, because
  // file_size throws when the file is missing.
  if (!WriteLegendWorkbook(table, PortableFromNative(ours), error) ||
      !WritePlainWorkbook(table, jpegs, plain.string()) || std::filesystem::file_size(ours) < 1000) {
    state.SkipWithError("a workbook was not written");
    return;
  }
  double oursMs = 0.0;
  double plainMs = 0.0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    // Our side lays the cells out afresh in every pass, as an export would, while the floor reuses
    // the table built before the loop.
    LegendExportTable built;
    world.legend->BuildExportTableFrom(rows, built);
    WriteLegendWorkbook(built, PortableFromNative(ours), error);
    const auto t1 = std::chrono::steady_clock::now();
    WritePlainWorkbook(table, jpegs, plain.string());
    const auto t2 = std::chrono::steady_clock::now();
    oursMs += Milliseconds(t1 - t0);
    plainMs += Milliseconds(t2 - t1);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["ours_ms"] = oursMs / n;
  state.counters["libxlsxwriter_ms"] = plainMs / n;
  // Above 1 our export is the slower: 30 ms beside 20 ms gives 1.5. It stays 0 if the floor took
  // no measurable time.
  state.counters["ratio"] = plainMs > 0.0 ? oursMs / plainMs : 0.0;
}

BENCHMARK(BM_LegendTable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LegendWorkbook)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) { return caldrix::bench::Main(argc, argv); }
