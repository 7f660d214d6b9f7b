/*
 * Keeps a print's scale, drawing size and lot size in step while the user picks them from three
 * lists, and writes them to the settings on OK. Scale, drawing and lot are tied together, so a new
 * scale or lot recomputes the drawing and a new drawing recomputes the lot. A pick goes from
 * OnOwnCommand to a Choose method, which changes the values, updates the layout and shows the
 * lists again. Lengths are in inches, and the drawing and lot are held unrotated: they are swapped
 * for landscape only where they meet the page, the user or the settings.
 */
#include "app/pagesetup.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "app/customprintscaledlg.h"
#include "app/printerdriver.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "foundation/text/unitformat.h"
#include "panels/customdrawingsizedlg.h"
#include "panels/customlotsizedlg.h"
#include "panels/settingspage.h"
#include "persist/localize.h"
#include "persist/settings.h"
#include "platform/dialogids.h"
#include "platform/droplist.h"
#include "ui/combobox.h"
#include "ui/radiobutton.h"

namespace caldrix {

namespace {

constexpr uint32_t kStrCustomScale = 7045;
constexpr uint32_t kStrCustomSize = 7046;
constexpr float kCm = 0.3937008f;
constexpr float kMm = 1.0f / 25.4f;
constexpr float kSameValue = 1e-5f;
constexpr float kSamePaper = 0.1f;  // inches

// Both lengths are in inches: 1/8" = 10' is 0.125 on paper for 10 x 12 = 120 in the world.
constexpr PrintScaleEntry kImperialScales[] = {
    {"1/8\" = 1'", 0.125f, 12.0f},  {"1/4\" = 1'", 0.25f, 12.0f},  {"1/8\" = 10'", 0.125f, 120.0f},
    {"1/4\" = 10'", 0.25f, 120.0f}, {"1/2\" = 10'", 0.5f, 120.0f}, {"1\" = 10'", 1.0f, 120.0f},
    {"1\" = 20'", 1.0f, 240.0f},    {"1\" = 30'", 1.0f, 360.0f},   {"1\" = 40'", 1.0f, 480.0f},
    {"1\" = 50'", 1.0f, 600.0f},
};
// The same in metric: 2 m is 200 cm x 0.3937008 = 78.74016 inches.
constexpr PrintScaleEntry kMetricScales[] = {
    {"1 cm = 2 m", kCm, 78.74016f},   {"1 cm = 4 m", kCm, 157.48032f},
    {"1 cm = 6 m", kCm, 236.22047f},  {"1 cm = 8 m", kCm, 314.96063f},
    {"1 cm = 10 m", kCm, 393.70078f},
};
constexpr LotSizeEntry kImperialLots[] = {
    {"100' x 100'", 1200.0f, 1200.0f},     {"200' x 200'", 2400.0f, 2400.0f},
    {"300' x 300'", 3600.0f, 3600.0f},     {"400' x 400'", 4800.0f, 4800.0f},
    {"500' x 500'", 6000.0f, 6000.0f},     {"750' x 750'", 9000.0f, 9000.0f},
    {"1000' x 1000'", 12000.0f, 12000.0f}, {"1500' x 1500'", 18000.0f, 18000.0f},
    {"2100' x 2100'", 25200.0f, 25200.0f},
};
constexpr LotSizeEntry kMetricLots[] = {
    {"30 x 30 m", 1181.1024f, 1181.1024f},   {"50 x 50 m", 1968.5039f, 1968.5039f},
    {"75 x 75 m", 2952.7559f, 2952.7559f},   {"100 x 100 m", 3937.0078f, 3937.0078f},
    {"150 x 150 m", 5905.5117f, 5905.5117f}, {"200 x 200 m", 7874.0156f, 7874.0156f},
    {"300 x 300 m", 11811.023f, 11811.023f}, {"400 x 400 m", 15748.031f, 15748.031f},
    {"500 x 500 m", 19685.039f, 19685.039f}, {"640 x 640 m", 25196.85f, 25196.85f},
};
// The shorter side comes first, matching how `drawing` is held. Some sizes occur twice under
// different names; DrawingSizeRow finds the earlier one, so 11 x 17 shows as Ledger even when ANSI
// B was picked.
constexpr PaperSizeEntry kPapers[] = {
    {"Letter (8.5 x 11 in.)", 8.5f, 11.0f},
    {"Legal (8.5 x 14 in.)", 8.5f, 14.0f},
    {"Ledger (11 x 17 in.)", 11.0f, 17.0f},
    {"A0 (33.1 x 46.8 in.) (841 x 1189 mm)", 841 * kMm, 1189 * kMm},
    {"A1 (23.4 x 33.1 in.) (594 x 841 mm)", 594 * kMm, 841 * kMm},
    {"A2 (16.5 x 23.4 in.) (420 x 594 mm)", 420 * kMm, 594 * kMm},
    {"A3 (11.7 x 16.5 in.) (297 x 420 mm)", 297 * kMm, 420 * kMm},
    {"A4 (8.3 x 11.7 in.) (210 x 297 mm)", 210 * kMm, 297 * kMm},
    {"A5 (5.8 x 8.3 in.) (148 x 210 mm)", 148 * kMm, 210 * kMm},
    {"B4 (9.8 x 13.9 in.) (250 x 353 mm)", 250 * kMm, 353 * kMm},
    {"B5 (6.9 x 9.8 in.) (176 x 250 mm)", 176 * kMm, 250 * kMm},
    {"Arch A (9 x 12 in.) (229 x 305 mm)", 9.0f, 12.0f},
    {"Arch B (12 x 18 in.) (305 x 457 mm)", 12.0f, 18.0f},
    {"Arch C (18 x 24 in.) (457 x 610 mm)", 18.0f, 24.0f},
    {"Arch D (24 x 36 in.) (600 x 914 mm)", 24.0f, 36.0f},
    {"Arch E (36 x 48 in.) (914 x 1219 mm)", 36.0f, 48.0f},
    {"Arch E1 (30 x 42 in.) (762 x 1067 mm)", 30.0f, 42.0f},
    {"Arch E2 (26 x 38 in.) (660 x 965 mm)", 26.0f, 38.0f},
    {"Arch E3 (27 x 39 in.) (686 x 991 mm)", 27.0f, 39.0f},
    {"ANSI A (8.5 x 11 in.) (216 x 279 mm)", 8.5f, 11.0f},
    {"ANSI B (11 x 17 in.) (279 x 432 mm)", 11.0f, 17.0f},
    {"ANSI C (17 x 22 in.) (432 x 559 mm)", 17.0f, 22.0f},
    {"ANSI D (22 x 34 in.) (559 x 864 mm)", 22.0f, 34.0f},
    {"ANSI E (34 x 44 in.) (864 x 1118 mm)", 34.0f, 44.0f},
    {"Small poster (16 x 24 in.)", 16.0f, 24.0f},
    {"Medium poster (22 x 28 in.)", 22.0f, 28.0f},
    {"Large poster (36 x 54 in.)", 36.0f, 54.0f},
};

// The tolerance is absolute. From 128 upwards neighbouring floats lie further apart than 1e-5, so
// there only equal values count as the same; the table values must therefore be stored and read
// back unrounded to match again.
bool Changed(float a, float b) { return std::fabs(a - b) >= kSameValue; }

// Its own inverse: the same call turns a held size into a page size and back.
SizeInches Swapped(SizeInches size) { return {size.height, size.width}; }

std::string PairText(int unitKind, SizeInches size, unsigned decimals) {
  return FillTextPlaceholders("%s x %s", {FormatUnitValue(unitKind, size.width, decimals),
                                          FormatUnitValue(unitKind, size.height, decimals)});
}

// The custom entry goes last, so its row equals the table's size. The Row methods return that
// number when nothing matches, and the Choose methods take it as a request for a custom value.
template <typename Entry>
std::vector<std::string> ListNames(std::span<const Entry> table, uint32_t customText) {
  std::vector<std::string> names;
  for (const Entry& entry : table) names.push_back(Localize(entry.name));
  names.push_back(GetResString(customText));
  return names;
}

}  // namespace

// The two tables have different rows, so a row number only makes sense with the same `metric` flag
// it was found with.
std::span<const PrintScaleEntry> PrintScales(bool metric) {
  if (metric) return kMetricScales;
  return kImperialScales;
}

std::span<const LotSizeEntry> LotSizes(bool metric) {
  if (metric) return kMetricLots;
  return kImperialLots;
}

std::span<const PaperSizeEntry> PaperSizes() { return kPapers; }

PageSetup::PageSetup(Settings& settings) : PageSetup(settings, SystemPrinter()) {}

// The scale and the drawing must be set before LotFromDrawing, which derives the lot from them.
// The settings keep the drawing as it lies on the page: in landscape a stored 17 x 11 is held as
// 11 x 17 and so matches Ledger. Output mode and sheet counts are clamped, so bad stored numbers
// cannot leave their ranges.
PageSetup::PageSetup(Settings& settings, PrinterDriver& printer)
    : PrintOptionsDlg(kTemplateId, kHelpTopic, settings, printer) {
  paperLength = settings.PrintScalePaper;
  worldLength = settings.PrintScaleWorld;
  drawing = {settings.DrawingSize[0], settings.DrawingSize[1]};
  if (Landscape()) drawing = Swapped(drawing);
  LotFromDrawing();
  outputMode = std::clamp(settings.PrinterOutput, 0, 2);
  across = std::clamp(settings.PrinterOutputFitPages[0], 1, kMaxSheets);
  down = std::clamp(settings.PrinterOutputFitPages[1], 1, kMaxSheets);
  printGrid = settings.PrintGrid;
}

// Any orientation value other than 1 counts as landscape.
bool PageSetup::Landscape() const { return settings_.Orientation != 1; }

// Both lengths must match, not just their ratio: 0.5 to 24 is the same scale as 0.25 to 12 but
// counts as custom. So does a metric scale while imperial units are on.
int PageSetup::PrintScaleRow() const {
  const std::span<const PrintScaleEntry> table = PrintScales(settings_.Metric);
  for (size_t row = 0; row < table.size(); ++row) {
    if (!Changed(table[row].paperLength, paperLength) &&
        !Changed(table[row].worldLength, worldLength))
      return static_cast<int>(row);
  }
  return static_cast<int>(table.size());
}

// The wide tolerance lets rounded sizes find their paper: 8.3 x 11.7 is within 0.04 inches of A4's
// 8.268 x 11.693 on both sides.
int PageSetup::DrawingSizeRow() const {
  for (size_t row = 0; row < std::size(kPapers); ++row) {
    if (std::fabs(kPapers[row].width - drawing.width) < kSamePaper &&
        std::fabs(kPapers[row].height - drawing.height) < kSamePaper)
      return static_cast<int>(row);
  }
  return static_cast<int>(std::size(kPapers));
}

std::string PageSetup::PrintScaleText() const {
  const std::span<const PrintScaleEntry> table = PrintScales(settings_.Metric);
  const int row = PrintScaleRow();
  if (row < static_cast<int>(table.size())) return Localize(table[row].name);
  return FillTextPlaceholders("%s = %s", {FormatUnitValue(kUnitSmallLength, paperLength, 3),
                                          FormatUnitValue(kUnitLength, worldLength, 3)});
}

std::string PageSetup::DrawingSizeText() const {
  const int row = DrawingSizeRow();
  if (row < static_cast<int>(std::size(kPapers))) return Localize(kPapers[row].name);
  return PairText(kUnitSmallLength, drawing, 3);
}

std::string PageSetup::LotSizeText() const {
  return PairText(kUnitLength, Landscape() ? Swapped(lot) : lot, 0);
}

// For example, a 1200 x 1200 lot (100') at 0.25 to 12 gives a drawing of 25 x 25 inches. A world
// length of zero or less would make the division meaningless, so the scale is then 1.
void PageSetup::DrawingFromLot() {
  const float scale = worldLength > 0.0f ? paperLength / worldLength : 1.0f;
  drawing = {lot.width * scale, lot.height * scale};
}

void PageSetup::LotFromDrawing() {
  const LotSize made = LotForDrawing(drawing.width, drawing.height, paperLength, worldLength);
  lot = {made.width, made.depth};
}

// A row outside the table, including -1, asks for a custom scale. The question works directly on
// the members, so the comparison with the old values, not an answer, decides whether the drawing
// is recomputed.
void PageSetup::ChoosePrintScale(int row) {
  const std::span<const PrintScaleEntry> table = PrintScales(settings_.Metric);
  const float oldPaper = paperLength;
  const float oldWorld = worldLength;
  if (row >= 0 && row < static_cast<int>(table.size())) {
    paperLength = table[row].paperLength;
    worldLength = table[row].worldLength;
  } else {
    AskCustomPrintScale(paperLength, worldLength);
  }
  // The lot stays; the drawing follows the new scale.
  if (Changed(oldPaper, paperLength) || Changed(oldWorld, worldLength)) DrawingFromLot();
  // Done even when nothing changed: the list may stand on the custom row just picked and has to
  // return to the row the values match.
  UpdateLayout();
  ShowLists();
}

void PageSetup::ChooseDrawingSize(int row) {
  const SizeInches old = drawing;
  if (row >= 0 && row < static_cast<int>(std::size(kPapers))) {
    // No swap here: the table and `drawing` both ignore the page's orientation.
    drawing = {kPapers[row].width, kPapers[row].height};
  } else {
    // Asked and answered as the drawing lies on the page.
    SizeInches onPage = Landscape() ? Swapped(drawing) : drawing;
    if (AskCustomDrawingSize(onPage)) drawing = Landscape() ? Swapped(onPage) : onPage;
  }
  // Here the scale stays and the lot follows, the reverse of the other two Choose methods.
  if (Changed(old.width, drawing.width) || Changed(old.height, drawing.height)) LotFromDrawing();
  UpdateLayout();
  ShowLists();
}

void PageSetup::ChooseLotSize(int row) {
  const std::span<const LotSizeEntry> table = LotSizes(settings_.Metric);
  const SizeInches old = lot;
  if (row >= 0 && row < static_cast<int>(table.size())) {
    lot = {table[row].width, table[row].depth};
  } else {
    SizeInches onPage = Landscape() ? Swapped(lot) : lot;
    // The question gets a copy, so the lot keeps its value unless the answer is true.
    if (AskCustomLotSize(onPage)) lot = Landscape() ? Swapped(onPage) : onPage;
  }
  // The scale stays and the drawing follows: a 30 m lot at 1 cm = 2 m becomes 5.9 inches (15 cm) a
  // side.
  if (Changed(old.width, lot.width) || Changed(old.height, lot.height)) DrawingFromLot();
  UpdateLayout();
  ShowLists();
}

// The lists start with no selection (-1); ShowLists sets their rows from the values once data goes
// to the controls.
bool PageSetup::OnInitDialog() {
  if (auto* combo = Item<ComboBox>(kPrintScaleId))
    combo->SetItems(ListNames(PrintScales(settings_.Metric), kStrCustomScale), -1);
  if (auto* combo = Item<ComboBox>(kDrawingSizeId))
    combo->SetItems(ListNames(PaperSizes(), kStrCustomSize), -1);
  if (auto* combo = Item<ComboBox>(kLotSizeId))
    combo->SetItems(ListNames(LotSizes(settings_.Metric), kStrCustomSize), -1);
  return PrintOptionsDlg::OnInitDialog();
}

void PageSetup::ShowLists() {
  const auto show = [this](int id, int row, int rows, const std::string& custom) {
    auto* combo = Item<ComboBox>(id);
    if (!combo) return;
    // A table row needs no text of its own; the custom row shows the actual numbers in place of
    // its general name.
    combo->displayText = row < rows ? std::string() : custom;
    combo->SetCurSel(std::min(row, rows));
    combo->Invalidate();
  };
  show(kPrintScaleId, PrintScaleRow(), static_cast<int>(PrintScales(settings_.Metric).size()),
       PrintScaleText());
  show(kDrawingSizeId, DrawingSizeRow(), static_cast<int>(std::size(kPapers)), DrawingSizeText());
  // The lot list always shows the lot as numbers.
  const int lots = static_cast<int>(LotSizes(settings_.Metric).size());
  show(kLotSizeId, lots, lots, LotSizeText());
}

// Saving does not read the three lists, because the Choose methods have already put each pick into
// the members.
void PageSetup::ExchangeOwnData(bool save) {
  if (auto* radio = Item<RadioButton>(kScaleOutputId)) {
    if (save)
      outputMode = radio->SelectedIndex();
    else
      radio->SelectIndex(outputMode);
  }
  ExchangeCheckItem(*this, save, kPrintGridId, printGrid);
  if (!save) ShowLists();
}

bool PageSetup::OnOwnCommand(const platform::CommandEvent& event) {
  if (event.code == platform::DropList::kSelChange) {
    auto* combo = Item<ComboBox>(event.id);
    switch (event.id) {
      case kPrintScaleId:
        ChoosePrintScale(combo ? combo->CurSel() : -1);
        return true;
      case kDrawingSizeId:
        ChooseDrawingSize(combo ? combo->CurSel() : -1);
        return true;
      case kLotSizeId:
        ChooseLotSize(combo ? combo->CurSel() : -1);
        return true;
      default:
        break;
    }
  }
  // Reads the new output mode into the members at once, without waiting for OK.
  if (event.code == 0 && event.id == kScaleOutputId) {
    UpdateData(true);
    return true;
  }
  return false;
}

// Output mode 0 prints at the chosen scale, 1 fits the drawing to one sheet and 2 fits it to
// `across` by `down` sheets. The counts matter only in mode 2: with 3 by 2 kept, mode 1 still lays
// out 1 by 1.
void PageSetup::SetUpLayout(PrintLayout& layout) {
  const SizeInches onPage = Landscape() ? Swapped(drawing) : drawing;
  layout.worldLength = worldLength;
  layout.paperLength = paperLength;
  layout.drawingWidth = onPage.width;
  layout.drawingHeight = onPage.height;
  layout.fit = outputMode != 0;
  layout.across = outputMode == 2 ? across : 1;
  layout.down = outputMode == 2 ? down : 1;
}

void PageSetup::OnOK() {
  SetFocus();
  // If the controls' data is refused, the dialog stays open and no setting is written.
  if (!UpdateData(true)) return;
  // Turned back to the way it lies on the page, undoing the constructor's swap.
  const SizeInches stored = Landscape() ? Swapped(drawing) : drawing;
  // Has to be taken before the settings are written; afterwards it would equal `after` and the
  // listener could not see a change of lot.
  const LotSize before = LotOfDrawing(settings_);
  StoreShared();
  settings_.PrintScalePaper = paperLength;
  settings_.PrintScaleWorld = worldLength;
  settings_.DrawingSize = {stored.width, stored.height};
  settings_.PrinterOutput = outputMode;
  settings_.PrinterOutputFitPages = {across, down};
  settings_.PrintGrid = printGrid;
  // The ruler origin goes back to its zero value on every OK, even when the sizes stayed the same.
  settings_.RulerOrigin = {};
  const LotSize after = LotOfDrawing(settings_);
  EndDialog(platform::kIdOk);
  // Called last, when the settings are complete and the dialog has been told to end; it is
  // optional, so an unset one is skipped.
  if (applied) applied(before, after);
}

}  // namespace caldrix
