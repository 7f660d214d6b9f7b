// The plant legend's spreadsheet export: the one unit that speaks to libxlsxwriter.

#include <xlsxwriter.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "annotation/cadplantlegend.h"
#include "annotation/legendexport.h"
#include "drawing/symbolthumbnail.h"
#include "foundation/log.h"
#include "foundation/math/colorbytes.h"
#include "foundation/math/point2.h"
#include "foundation/text/stringtable.h"
#include "persist/datapaths.h"
#include "persist/filedialogs.h"
#include "persist/fileutils.h"
#include "persist/nativepath.h"
#include "platform/text.h"
#include "render/shaders/interface/screentext.h"
#include "render/textures/imagefiles.h"
#include "render/textures/scratchimage.h"
#include "render/textures/texture.h"
#include "scene/commands/commandenv.h"
#include "ui/bitmap.h"
#include "ui/bitmapscaling.h"

namespace caldrix {

namespace {

constexpr uint32_t kWorkbookExcelFilesText = 8435;
constexpr uint32_t kWorkbookOpenQuestion = 8437;
constexpr int kWorkbookPlantLegendFolder = 17;
constexpr int kWorkbookLargestPicture = 128;
// Pixels of one character of column width, and the pixels a cell's text needs besides.
constexpr double kWorkbookPixelsPerCharacter = 7.025;
constexpr double kWorkbookTextPadding = 10.0;
// Used only to turn the offset that centres a picture from characters into pixels.
constexpr double kWorkbookOffsetPixelsPerCharacter = 7.13;

// The spreadsheet's default palette (indices 8 to 63), 0xRRGGBB.
constexpr std::array<uint32_t, 56> kWorkbookPalette = {
    0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00, 0xFF00FF, 0x00FFFF,
    0x800000, 0x008000, 0x000080, 0x808000, 0x800080, 0x008080, 0xC0C0C0, 0x808080,
    0x9999FF, 0x993366, 0xFFFFCC, 0xCCFFFF, 0x660066, 0xFF8080, 0x0066CC, 0xCCCCFF,
    0x000080, 0xFF00FF, 0xFFFF00, 0x00FFFF, 0x800080, 0x800000, 0x008080, 0x0000FF,
    0x00CCFF, 0xCCFFFF, 0xCCFFCC, 0xFFFF99, 0x99CCFF, 0xFF99CC, 0xCC99FF, 0xFFCC99,
    0x3366FF, 0x33CCCC, 0x99CC00, 0xFFCC00, 0xFF9900, 0xFF6600, 0x666699, 0x969696,
    0x003366, 0x339966, 0x003300, 0x333300, 0x993300, 0x993366, 0x333399, 0x333333};

// libxlsxwriter reads colour 0 as "no colour": black has its own value.
lxw_color_t WorkbookColor(uint32_t argb) {
  // Alpha plays no part and the colour snaps to the palette: 0xFFFE0101 comes out as 0xFF0000, at
  // a squared distance of 3.
  const uint32_t rgb = ExcelPaletteColor(NearestExcelColor(argb));
  return rgb == 0 ? static_cast<lxw_color_t>(LXW_COLOR_BLACK) : rgb;
}

int WorkbookRound(double value) { return static_cast<int>(std::lround(value)); }

// The format belongs to the workbook, which frees it in workbook_close, so it must not be used
// after that.
lxw_format* MakeWorkbookFormat(lxw_workbook* book, const LegendExportTable& table,
                               const LegendExportFormat& source) {
  lxw_format* format = workbook_add_format(book);
  if (source.alignment == 0) format_set_align(format, LXW_ALIGN_LEFT);
  if (source.alignment == 1) format_set_align(format, LXW_ALIGN_CENTER);
  if (source.alignment == 2) format_set_align(format, LXW_ALIGN_RIGHT);
  // Vertical alignment is a separate property in libxlsxwriter, so this call leaves the horizontal
  // one set above in force.
  format_set_align(format, LXW_ALIGN_VERTICAL_CENTER);
  format_set_font_color(format, WorkbookColor(source.color));
  if (!source.fontName.empty()) format_set_font_name(format, source.fontName.c_str());
  format_set_font_size(format, source.size);
  if (source.style & LegendExportFormat::kBold) format_set_bold(format);
  if (source.style & LegendExportFormat::kItalic) format_set_italic(format);
  // Built-in number formats: 1 is "0", a whole number, and 49 is "@", which keeps the content as
  // text.
  format_set_num_format_index(format, source.numeric ? 1 : 49);
  format_set_border(format, static_cast<uint8_t>(WorkbookBorderStyle(table.borderStyle)));
  format_set_border_color(format, WorkbookColor(table.borderColor));
  format_set_pattern(format, LXW_PATTERN_SOLID);
  // A solid fill shows one colour only; giving foreground and background the same one makes the
  // result independent of which is used.
  format_set_fg_color(format, WorkbookColor(source.background));
  format_set_bg_color(format, WorkbookColor(source.background));
  return format;
}

// Characters of column width that `text` needs in `format`.
double WorkbookTextWidth(const std::string& text, const LegendExportFormat& format) {
  // Points to pixels at 96 per inch: 12 points are 16 pixels.
  const float pixels = static_cast<float>(format.size) * 96.0f / 72.0f;
  const Point2 size = MeasureScreenText(text, format.font, pixels, format.style, 1.0f, false);
  // A text 60.25 pixels wide needs (60.25 + 10) / 7.025 = 10 characters.
  return (size.x + kWorkbookTextPadding) / kWorkbookPixelsPerCharacter;
}

// The sheet's cells, pictures, row heights and column widths.
class SheetWriter {
 public:
  // Makes the workbook formats in the table's order, so that a cell's format number indexes both
  // lists. The table is held by reference and must outlive the writer. There is at least one width
  // even for a table without columns, which Width relies on.
  SheetWriter(lxw_workbook* book, lxw_worksheet* sheet, const LegendExportTable& table)
      : book_(book), sheet_(sheet), table_(table),
        widths_(static_cast<size_t>(std::max(table.columnCount, 1)), 0.0) {
    for (const LegendExportFormat& format : table.formats)
      formats_.push_back(MakeWorkbookFormat(book_, table_, format));
  }

  // Writes the cells in table order and gathers the column widths on the way; Finish must come
  // afterwards, because it needs them all. A cell whose format number is out of range is skipped.
  void WriteCells() {
    for (const auto& cell : table_.cells) {
      if (cell->format >= formats_.size()) continue;
      if (cell->picturePath.empty()) {
        WriteText(*cell);
      } else {
        // The blank cell carries the border and background; the picture only floats above it. They
        // therefore remain even when the picture cannot be made.
        worksheet_write_blank(sheet_, Row(*cell), Col(*cell), formats_[cell->format]);
        WritePicture(*cell);
      }
    }
  }

  // Settles the column widths and then merges the title. A title wider than all columns together
  // has the missing width shared among the text columns, while picture columns keep theirs. Widths
  // 10, -5 and 15 under a title of 40 lack 10, so the two text columns grow by 5 each to 15 and
  // 20.
  void Finish() {
    double sum = 0.0;
    int textColumns = 0;
    for (double width : widths_) {
      sum += std::fabs(width);
      if (width > 0.0) ++textColumns;
    }
    if (spanningWidth_ > sum && textColumns > 0) {
      const double share = (spanningWidth_ - sum) / textColumns;
      for (double& width : widths_)
        if (width > 0.0) width += share;
    }
    // Replaces the provisional widths set by WritePicture. The sign is only a mark, hence the
    // absolute value.
    for (size_t c = 0; c < widths_.size(); ++c)
      worksheet_set_column(sheet_, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                           std::fabs(widths_[c]), nullptr);
    // libxlsxwriter refuses to merge a single cell, so a one-column table keeps the title as
    // WriteText wrote it. The merge is fixed to row 0, where BuildExportTableFrom puts the title.
    if (title_ && widths_.size() > 1) {
      worksheet_merge_range(sheet_, 0, 0, 0, static_cast<lxw_col_t>(widths_.size() - 1),
                            title_->text.c_str(), formats_[title_->format]);
    }
  }

 private:
  static lxw_row_t Row(const LegendExportCell& cell) { return static_cast<lxw_row_t>(cell.row); }
  static lxw_col_t Col(const LegendExportCell& cell) { return static_cast<lxw_col_t>(cell.column); }
  double& Width(const LegendExportCell& cell) {
    // A column outside the table is counted towards the nearest one instead of indexing past the
    // vector.
    return widths_[static_cast<size_t>(std::clamp(cell.column, 0, static_cast<int>(widths_.size()) - 1))];
  }

  void WriteText(const LegendExportCell& cell) {
    const LegendExportFormat& format = table_.formats[cell.format];
    lxw_format* look = formats_[cell.format];
    const double need = WorkbookTextWidth(cell.text, format);
    // The title's width is kept apart, otherwise it would widen column 0 alone.
    if (cell.spansRow) {
      spanningWidth_ = need;
      title_ = &cell;
    } else {
      double& width = Width(cell);
      // A width marked negative by a picture stays negative while growing: -8 with a need of 12
      // becomes -12.
      width = width < 0.0 ? -std::max(-width, need) : std::max(width, need);
    }
    if (format.numeric) {
      // Stored as a real number, so that the spreadsheet can calculate with it.
      worksheet_write_number(sheet_, Row(cell), Col(cell), std::strtod(cell.text.c_str(), nullptr),
                             look);
    } else if (!cell.text.empty()) {
      worksheet_write_string(sheet_, Row(cell), Col(cell), cell.text.c_str(), look);
    } else {
      // An empty cell is still written, so that it shows its border and background.
      worksheet_write_blank(sheet_, Row(cell), Col(cell), look);
    }
  }

  // Sizes the row and column for the symbol and places it centred across the column. A picture
  // that fails is only logged and leaves a blank cell; the export goes on.
  void WritePicture(const LegendExportCell& cell) {
    // Plants that share a symbol share its picture.
    auto [found, made] = pictures_.try_emplace(cell.picturePath);
    Picture& picture = found->second;
    // The file is read at its first use only. A failure is remembered too, as an empty picture, so
    // the file is not tried again for the next plant.
    if (made)
      picture.jpeg = LegendPictureJpeg(cell.picturePath, table_.bodyBackground, &picture.width,
                                       &picture.height);
    const std::vector<uint8_t>& jpeg = picture.jpeg;
    const int width = picture.width;
    const int height = picture.height;
    if (jpeg.empty()) {
      LogWarning("Unable to save texture to in-memory file");
      return;
    }
    // The side of the picture in pixels: a scale of 1.0 gives 35, and anything that would fall
    // below 20 is held there, so 0.5 gives 20 rather than 17.5.
    const int p = WorkbookRound(std::max(cell.pictureScale * 0.35, 0.2) * 100.0);
    // Row heights are in points, 0.75 to a pixel: 35 pixels make 26.25. The last picture in a row
    // decides its height, which is harmless as BuildExportTableFrom gives every symbol the same
    // scale.
    worksheet_set_row(sheet_, Row(cell), p * 0.75, nullptr);
    double& columnWidth = Width(cell);
    // Marks the column as a picture column, keeping whatever width its header already asked for.
    // The headers precede the symbols in the table, so that width is known when the offset below
    // is worked out.
    columnWidth = -std::max(p / kWorkbookPixelsPerCharacter, std::fabs(columnWidth));
    worksheet_set_column(sheet_, Col(cell), Col(cell), -columnWidth, nullptr);
    lxw_image_options options{};
    // Half the spare width, in pixels. In a column 10 characters wide, a 35 pixel picture takes
    // 4.98; half of the remaining 5.02 is 17.9 pixels, rounded to 18, and 1 is added.
    options.x_offset =
        WorkbookRound((-columnWidth - p / kWorkbookPixelsPerCharacter) * 0.5 * kWorkbookOffsetPixelsPerCharacter) + 1;
    options.y_offset = 1;
    // Both directions are scaled to p - 1 pixels, whatever the picture's proportions: 128 pixels
    // at p = 35 give 34 / 128, about 0.266.
    options.x_scale = static_cast<double>(p - 1) / width;
    options.y_scale = static_cast<double>(p - 1) / height;
    const lxw_error error = worksheet_insert_image_buffer_opt(sheet_, Row(cell), Col(cell),
                                                              jpeg.data(), jpeg.size(), &options);
    if (error != LXW_NO_ERROR)
      LogWarning("Unable to add picture to book (error=%s)", lxw_strerror(error));
  }

  lxw_workbook* book_;
  lxw_worksheet* sheet_;
  const LegendExportTable& table_;
  std::vector<lxw_format*> formats_;
  std::vector<double> widths_;  // characters; negative: fixed by a picture
  struct Picture {
    std::vector<uint8_t> jpeg;
    int width = 0;
    int height = 0;
  };
  std::map<std::string, Picture> pictures_;  // by file; kept until the book is written
  double spanningWidth_ = 0.0;
  const LegendExportCell* title_ = nullptr;
};

}  // namespace

// The largest possible distance is 3 * 255 * 255 = 195075, well inside an int. The strict
// comparison keeps the first of equal entries: 0x000080 is listed twice and gives 18, not 32.
int NearestExcelColor(uint32_t color) {
  const int r = static_cast<int>((color >> 16) & 0xFF);
  const int g = static_cast<int>((color >> 8) & 0xFF);
  const int b = static_cast<int>(color & 0xFF);
  int best = 0;
  int bestDistance = 0x7FFFFFFF;
  for (size_t i = 0; i < kWorkbookPalette.size(); ++i) {
    const int dr = r - static_cast<int>((kWorkbookPalette[i] >> 16) & 0xFF);
    const int dg = g - static_cast<int>((kWorkbookPalette[i] >> 8) & 0xFF);
    const int db = b - static_cast<int>(kWorkbookPalette[i] & 0xFF);
    const int distance = dr * dr + dg * dg + db * db;
    if (distance < bestDistance) {
      bestDistance = distance;
      best = static_cast<int>(i);
    }
  }
  return best + 8;
}

// An index outside 8..63 is clamped, giving the first or the last palette entry.
uint32_t ExcelPaletteColor(int index) {
  return kWorkbookPalette[static_cast<size_t>(std::clamp(index - 8, 0, 55))];
}

int WorkbookBorderStyle(int lineStyle) {
  switch (lineStyle) {
    case 0: return LXW_BORDER_NONE;
    case 2: return LXW_BORDER_DOTTED;
    case 3: return LXW_BORDER_DASHED;
    case 4: return LXW_BORDER_DASH_DOT;
    case 5: return LXW_BORDER_DASH_DOT_DOT;
    // Pattern 1 and any unknown pattern give a thin line.
    default: return LXW_BORDER_THIN;
  }
}

// Symbol files are painted as thumbnails, other files are loaded as textures; both end as a bitmap
// to encode. `width` and `height` are written only once there is a bitmap, so a caller must not
// rely on them after an empty result.
std::vector<uint8_t> LegendPictureJpeg(std::string_view path, uint32_t background, int* width,
                                       int* height) {
  if (path.empty()) return {};
  platform::Image picture;
  // The length test comes first because the subtraction would wrap round for a path shorter than
  // the extension.
  if (path.size() >= 4 && platform::EqualsNoCase(path.substr(path.size() - 4), ".sym")) {
    picture = PaintSymbolThumbnail(std::string(path));
    if (picture.width() > kWorkbookLargestPicture && picture.width() == picture.height()) {
      // The scaler takes the row length in 32-bit pixels, hence the stride in bytes divided by 4.
      picture = MakeScaledBitmapFromPixels(reinterpret_cast<const uint32_t*>(picture.bits()),
                                           picture.width(), picture.height(),
                                           picture.stride() / 4, kWorkbookLargestPicture,
                                           kWorkbookLargestPicture, 1.0f, true);
    }
  } else {
    Texture texture{std::string(path), kTexCpuRgba};
    texture.Load();
    // Pixels that did not come from the file itself are not accepted as the symbol's picture.
    if (!(texture.loadFlags & kTexFromFile) || texture.image.IsEmpty()) return {};
    // JPEG has no alpha, so transparency is resolved here, before any scaling. The background is
    // 0xAARRGGBB and the texture code takes red and blue the other way round.
    FlattenAlphaOntoColor(&texture.image, SwapRedBlue(background));
    const ScratchImage* image = &texture.image;
    // Declared outside the branch because `image` may point to it until the pixels are turned into
    // a bitmap below.
    ScratchImage fitted;
    if (image->width() > kWorkbookLargestPicture && image->width() == image->height()) {
      fitted = ResizeImageToFit(*image, kWorkbookLargestPicture, kWorkbookLargestPicture, 1.0f);
      if (fitted.IsEmpty()) return {};
      image = &fitted;
    }
    picture = CreateDibFromPixels(image->Level(0).data(), static_cast<int>(image->width()),
                                  static_cast<int>(image->height()),
                                  static_cast<int>(image->RowPitch(0) / 4), false);
  }
  if (picture.IsEmpty()) return {};
  *width = picture.width();
  *height = picture.height();
  return picture.Encode("jpg");
}

// `error` must be empty on entry: after the book is closed, an empty `error` is what counts as
// success, so an old message would make a good file be thrown away.
bool WriteLegendWorkbook(const LegendExportTable& table, std::string_view path,
                         std::string& error) {
  std::string whyNot;
  const auto native = NativeFromPortable(path, &whyNot);
  if (!native) {
    error = whyNot;
    return false;
  }
  std::filesystem::path temporary = *native;
  // The temporary file lies beside the target ("plan.xlsx.partial" for "plan.xlsx"), so the final
  // rename stays within one folder.
  temporary += ".partial";
  lxw_workbook* book = workbook_new(temporary.string().c_str());
  if (!book) {
    LogWarning("Unable to intialize Excel library.");
    error = "the workbook cannot be made";
    return false;
  }
  lxw_worksheet* sheet = workbook_add_worksheet(book, "Sheet1");
  if (!sheet) {
    LogWarning("Error adding Excel sheet");
    // Closing frees the book but may also write a file, so the temporary one is removed after it,
    // not before.
    workbook_close(book);
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    error = "the sheet cannot be added";
    return false;
  }
  {
    SheetWriter writer(book, sheet, table);
    writer.WriteCells();
    writer.Finish();
    // Closing is what writes the file, so it happens while the writer and its picture data still
    // exist. It also frees the book, the sheet and the formats, even on failure.
    const lxw_error closed = workbook_close(book);
    if (closed != LXW_NO_ERROR) error = lxw_strerror(closed);
  }
  std::error_code failure;
  // Only a fully written book takes the target's name, replacing a file already there; until then
  // the old one is untouched.
  if (error.empty()) std::filesystem::rename(temporary, *native, failure);
  if (!error.empty() || failure) {
    if (error.empty()) error = failure.message();
    std::error_code ignored;
    // Has its own error code, so that a failed removal does not hide the reason already stored in
    // `error`.
    std::filesystem::remove(temporary, ignored);
    return false;
  }
  return true;
}

// Does nothing unless exactly one legend is given, and ends quietly when the file dialog is
// cancelled.
void ExportPlantListWorkbook(const std::vector<CadPlantLegend*>& legends) {
  if (legends.size() != 1 || !legends.front()) return;
  std::string path;
  if (!ShowSaveFileDialog(".xlsx", GetResString(kWorkbookExcelFilesText), kWorkbookPlantLegendFolder, path)) return;
  LegendExportTable table;
  std::string error;
  bool written = false;
  {
    // The wait cursor lasts for this block only, so that it is gone before the error report or the
    // question appears.
    CommandWaitCursor wait;
    legends.front()->BuildExportTable(table);
    written = WriteLegendWorkbook(table, path, error);
  }
  if (!written) {
    LogWarning("Plant legend: %s cannot be written: %s", path.c_str(), error.c_str());
    ReportFileWriteError(path);
    return;
  }
  OpenInSpreadsheetProgram(kWorkbookOpenQuestion, path);
}

}  // namespace caldrix
