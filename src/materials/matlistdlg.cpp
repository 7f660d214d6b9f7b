/*
 * Runs the materials list dialog, its options dialog and the text files they write and read. The
 * list is compiled from the scene, the option bits and the price list; edits change the compiled
 * list and reach the price list through MergeIntoPriceList, on OK or before the options are
 * changed. A copy of the price list taken at the start lets Cancel undo merges and loaded files
 * alike, and tells the caller whether anything changed.
 */
#include "materials/matlistdlg.h"

#include <algorithm>
#include <functional>
#include <memory>

#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/unitformat.h"
#include "materials/matlistwin.h"
#include "persist/appservices.h"
#include "persist/filedialogs.h"
#include "persist/filestream.h"
#include "persist/fileutils.h"
#include "persist/settings.h"
#include "persist/superfilemgr.h"
#include "platform/profile.h"
#include "platform/text.h"
#include "scene/scene.h"
#include "ui/checkbox.h"
#include "ui/uifont.h"
#include "ui/uihost.h"
#include "ui/windowutils.h"

namespace caldrix {

namespace {

// Folder kinds of the file dialogs.
constexpr int kMaterialListsFolder = 9;
constexpr int kPriceListsFolder = 10;
constexpr uint32_t kQuantityText = 6113;
constexpr uint32_t kUnitPriceText = 6116;
constexpr uint32_t kCostText = 6070;
constexpr uint32_t kEstimateNote = 9331;
constexpr uint32_t kPriceListFiles = 6151;
constexpr uint32_t kExportFiles = 6117;
constexpr uint32_t kPriceHeader[] = {6147, 6148, 6150, 6149};
constexpr uint32_t kDocumentName = 6110;
constexpr uint32_t kOpenExportQuestion = 6197;
constexpr uint32_t kCancelChangesQuestion = 6695;
constexpr const char* kPlacementKey = "MatListDlg";
constexpr int kMinWidth = 600;
constexpr int kMinHeight = 400;

// The option bits and their check boxes.
struct OptionBox {
  int id;
  uint32_t bit;
};
// DoDataExchange walks this table in both directions. The bits of 1233 and 1234 must stay equal to
// kCommonName and kBotanicalName below, which OnCommand tests by name.
constexpr OptionBox kOptionBoxes[] = {{4425, 1}, {4426, 2},  {1233, 4},
                                      {1234, 8}, {1232, 16}, {3290, 32}};
constexpr uint32_t kCommonName = 4;
constexpr uint32_t kBotanicalName = 8;

std::string Money(double value) { return FormatLocaleNumber(value, true); }

// A field of a text line: tabs and line breaks would shift the fields after it.
std::string ExportFieldText(std::string_view text) {
  std::string field(text);
  std::replace_if(
      field.begin(), field.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, ' ');
  return field;
}

// Writes `lines` (CR LF each, UTF-16LE behind its mark) through a replacement of the file at
// `path`, then `more` when given; stops at the first line that cannot be written whole.
bool WriteLines(std::string_view path, const std::vector<std::string>& lines,
                const std::function<bool(DataStream&)>& more = {}) {
  // Commit comes last, once the lines and `more` have gone through; the early returns leave
  // without it.
  FileStream file;
  if (!file.OpenReplacement(path, TextMode::kDetect).ok()) {
    ReportFileWriteError(path);
    return false;
  }
  for (const std::string& line : lines) {
    // The count is held against the UTF-16 length, not the UTF-8 size: "é" is two bytes in `line`
    // but one unit in the file.
    if (file.WriteLine(line) < platform::Utf8ToUtf16(line).size()) {
      ReportFileWriteError(path);
      return false;
    }
  }
  if ((more && !more(file)) || !file.Commit().ok()) {
    ReportFileWriteError(path);
    return false;
  }
  return true;
}

}  // namespace

bool WriteMaterialListText(std::string_view path, MaterialList& list) {
  // The item lines below print the stored totals, so these are brought up to date first; that is
  // why `list` is not const.
  list.ComputeTotals();
  std::vector<std::string> lines;
  for (const MaterialList::Group& group : list.groups) {
    lines.push_back(ExportFieldText(group.name) + '\t' + GetResString(kQuantityText) + '\t' +
                    GetResString(kUnitPriceText) + '\t' + GetResString(kCostText));
    for (const MaterialListItem& item : group.items) {
      lines.push_back(ExportFieldText(item.ShownDescription()) + '\t' +
                      FormatUnitValue(item.unitKind, item.quantity, 2) + '\t' +
                      Money(item.unitPrice) + '\t' + Money(item.total));
    }
  }
  lines.push_back(GetResString(kEstimateNote));
  return WriteLines(path, lines);
}

bool WritePriceListFile(std::string_view path, const PriceList& prices) {
  std::vector<std::string> lines;
  std::string header;
  for (uint32_t id : kPriceHeader) header += (header.empty() ? "" : "\t") + GetResString(id);
  lines.push_back(header);
  // The entries follow the header in the same stream, so a failed Save also keeps the file from
  // being committed.
  return WriteLines(path, lines, [&prices](DataStream& file) { return prices.Save(file); });
}

bool ReadPriceListFile(std::string_view path, PriceList& prices) {
  // Reading into a local list leaves `prices` as it was when the load fails. On success only the
  // entries are taken over.
  PriceList read;
  if (!read.LoadFile(path, true)) return false;
  prices.entries = std::move(read.entries);
  return true;
}

MatListDlg::MatListDlg(Scene& scene, Settings& settings, PriceList& prices,
                       std::string designTitle)
    : BaseDialog(kTemplateId),
      scene_(scene),
      settings_(settings),
      prices_(prices),
      backup_(prices),
      designTitle_(std::move(designTitle)) {
  // Compiled here and not in OnInitDialog, so the list can be exported or merged before there is a
  // window.
  CompileMaterialsList(scene_, settings_.ML_Options, prices_, list_);
}

MatListDlg::~MatListDlg() = default;

bool MatListDlg::OnInitDialog() {
  platform::Rect area{0, 0, 400, 300};
  if (platform::Wnd* placeholder = ItemWnd(kListId)) {
    // The client rectangle starts at 0,0 in the placeholder's own coordinates. A placeholder of
    // 400 by 300 whose corner is at 20,30 in the dialog gives the list 20,30 to 420,330.
    area = placeholder->ClientRect();
    const platform::Point at = ScreenToClient(placeholder->ClientToScreen({0, 0}));
    area = area.Offset(at.x, at.y);
    placeholder->Show(false);
  }
  window_ = std::make_unique<MatListWin>(*this, list_, area);
  RestoreWindowPlacement(*this, kPlacementKey);
  SetMinSize({kMinWidth, kMinHeight});
  const bool result = BaseDialog::OnInitDialog();
  LayoutControls();
  return result;
}

void MatListDlg::OnSize(int width, int height) {
  BaseDialog::OnSize(width, height);
  LayoutControls();
}

void MatListDlg::LayoutControls() {
  // Size events can arrive before OnInitDialog has made the list window; they are passed over, and
  // OnInitDialog lays out once more at its end.
  if (!IsWindow() || !window_) return;
  const platform::Rect client = ClientRect();
  const int u = UIUnitX();
  const int h = UIUnitY();
  const int gap = 3 * h / 4;
  // `above` is matched to this array by position, so a new button needs its gap at the same place
  // there. The doubled gaps set off the file commands and the options button.
  constexpr int kButtons[] = {platform::kIdOk, platform::kIdCancel, kHelpId,    kExportId,
                              kPrintId,        kSavePricesId,       kLoadPricesId, kOptionsId};
  // The gap above each button: the answers, the file commands, the options.
  const int above[] = {gap, gap, gap, 2 * gap, gap, gap, gap, 2 * gap};
  const int width = WidestButtonText(*this, kButtons, 25 * u / 2) + 2 * u;
  const int height = 14 * h / 8;
  const int x = client.right - 2 * u - width;
  StackButtons(*this, kButtons, above, x, width, height);
  // The list keeps at least one pixel each way when the dialog is too small for it beside the
  // buttons.
  window_->Move({gap, gap, std::max(gap + 1, x - 2 * u), std::max(gap + 1, client.bottom - gap)});
}

void MatListDlg::Recompile() {
  // The window draws from this same list_ and may hold a pointer to a hovered item, so it has to
  // be refreshed after each compile.
  CompileMaterialsList(scene_, settings_.ML_Options, prices_, list_);
  if (window_) window_->Refresh();
}

bool MatListDlg::ExportTo(std::string_view path) { return WriteMaterialListText(path, list_); }

bool MatListDlg::SavePricesTo(std::string_view path) const {
  // The edits so far go into the file, not yet into the design.
  PriceList merged = prices_;
  MergeIntoPriceList(merged, list_);
  return WritePriceListFile(path, merged);
}

bool MatListDlg::LoadPricesFrom(std::string_view path) {
  PriceList loaded;
  if (!ReadPriceListFile(path, loaded)) return false;
  prices_.entries = std::move(loaded.entries);
  Recompile();
  // Set after Recompile so that the compile cannot clear it. OnCancel asks its question only when
  // this flag is set.
  list_.modified = true;
  return true;
}

std::string MatListDlg::DocumentName() const {
  return GetResString(kDocumentName) + " - " + designTitle_;
}

void MatListDlg::Print() {
  if (!print || !window_) return;
  print([this](platform::PrintJob& job) {
    return window_->PrintList(job, DocumentName());
  });
}

void MatListDlg::RunOptions() {
  // The edits are kept in the price list, where the new compile finds them again.
  MergeIntoPriceList(prices_, list_);
  // The compile writes into list_, so the flag is carried across it; without that, Cancel could
  // drop earlier edits without asking.
  const bool modified = list_.modified;
  MatListOptionsDlg options(settings_.ML_Options);
  if (options.DoModal(this) == platform::kIdOk) {
    // The setting in memory changes even when there is no profile to store it in. Cancelling the
    // options still recompiles below, since the edits were merged above.
    settings_.ML_Options = options.options;
    if (platform::Profile* profile = GetAppProfile())
      profile->WriteInt("Settings", "ML_Options", static_cast<int>(options.options));
  }
  Recompile();
  list_.modified = modified;
}

void MatListDlg::OnCommand(const platform::CommandEvent& event) {
  // Only events with code 0 run the commands here; other notifications of the same controls go to
  // the base class.
  if (event.code != 0) return BaseDialog::OnCommand(event);
  std::string path = designTitle_;
  switch (event.id) {
    case kExportId:
      path += ".txt";
      // A cancelled dialog or a failed export stops the chain, so the offer to open the file is
      // made only for one that was written.
      if (ShowSaveFileDialog(".txt", GetResString(kExportFiles), kMaterialListsFolder, path) &&
          ExportTo(path))
        OpenInSpreadsheetProgram(kOpenExportQuestion, path);
      return;
    case kSavePricesId:
      path += ".lst";
      if (ShowSaveFileDialog(".lst", GetResString(kPriceListFiles), kPriceListsFolder, path))
        SavePricesTo(path);
      return;
    case kLoadPricesId:
      path.clear();
      if (ShowOpenFileDialog(".lst", GetResString(kPriceListFiles), kPriceListsFolder, path))
        LoadPricesFrom(path);
      return;
    case kPrintId:
      Print();
      return;
    case kOptionsId:
      RunOptions();
      return;
    case kHelpId:
      OnHelp();
      return;
    default:
      break;
  }
  BaseDialog::OnCommand(event);
}

void MatListDlg::SavePlacement() { SaveWindowPlacement(*this, kPlacementKey); }

void MatListDlg::OnOK() {
  SavePlacement();
  // The merge puts the edits into the design's price list, which ChangedPrices then compares with
  // the backup.
  MergeIntoPriceList(prices_, list_);
  BaseDialog::OnOK();
}

void MatListDlg::OnCancel() {
  // Answering anything but yes returns before the base call, so the dialog stays open with the
  // edits in place.
  if (list_.modified &&
      ShowMessageById(kCancelChangesQuestion, MessageKind::kQuestionYesNo) != platform::kIdYes)
    return;
  SavePlacement();
  // Also takes back what LoadPricesFrom and RunOptions have already put into the design's price
  // list.
  prices_ = backup_;
  BaseDialog::OnCancel();
}

bool MatListDlg::OnHelp() {
  OpenHelpLink(kHelpTopic);
  return true;
}

MatListOptionsDlg::MatListOptionsDlg(uint32_t value) : BaseDialog(kTemplateId), options(value) {}

void MatListOptionsDlg::DoDataExchange(bool save) {
  for (const OptionBox& box : kOptionBoxes) {
    auto* check = Item<Checkbox>(box.id);
    if (!check) continue;
    if (save) {
      // Each box changes its own bit only, so bits without a box, or whose box is absent, keep
      // their value.
      options = check->IsChecked() ? options | box.bit : options & ~box.bit;
    } else {
      check->SetChecked((options & box.bit) != 0);
    }
  }
}

void MatListOptionsDlg::OnCommand(const platform::CommandEvent& event) {
  // One of the two plant names stays chosen.
  if (event.code == 0 && (event.id == 1233 || event.id == 1234)) {
    // The boxes are read first, then corrected and shown again. With options at 4, clearing 1233
    // leaves 0; the botanical bit is then set, giving 8, and box 1234 appears checked.
    UpdateData(true);
    if (event.id == 1233 && !(options & kBotanicalName)) options |= kBotanicalName;
    if (event.id == 1234 && !(options & kCommonName)) options |= kCommonName;
    UpdateData(false);
    return;
  }
  BaseDialog::OnCommand(event);
}

void MatListOptionsDlg::OnOK() {
  BaseDialog::OnOK();
  // Covers a value that came in with neither name and whose name boxes were not touched: 3 becomes
  // 7.
  if (!(options & (kCommonName | kBotanicalName))) options |= kCommonName;
}

bool RunMaterialListDialog(Scene& scene, Settings& settings, PriceList& prices,
                           const std::string& designTitle, PrintService print) {
  MatListDlg dialog(scene, settings, prices, designTitle);
  dialog.print = std::move(print);
  // On Cancel the price list has been put back already. OK without a real difference from the
  // backup also returns false.
  if (dialog.DoModal() != platform::kIdOk) return false;
  return dialog.ChangedPrices();
}

}  // namespace caldrix
