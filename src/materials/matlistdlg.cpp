#include "materials/matlistdlg.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <unordered_map>

#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/unitformat.h"
#include "persist/appservices.h"
#include "persist/filedialogs.h"
#include "persist/filestream.h"
#include "persist/fileutils.h"
#include "persist/settings.h"
#include "persist/superfilemgr.h"
#include "platform/listview.h"
#include "platform/profile.h"
#include "platform/text.h"
#include "scene/scene.h"
#include "ui/checkbox.h"
#include "ui/uihost.h"

namespace caldrix {

namespace {

// Folder kinds of the file dialogs.
constexpr int kMaterialListsFolder = 9;
constexpr int kPriceListsFolder = 10;
constexpr uint32_t kQuantityText = 6113;
constexpr uint32_t kUnitPriceText = 6116;
constexpr uint32_t kCostText = 6070;
constexpr uint32_t kSubtotalText = 6114;
constexpr uint32_t kTotalText = 6112;
constexpr uint32_t kEstimateNote = 9331;
constexpr uint32_t kPriceListFiles = 6151;
constexpr uint32_t kExportFiles = 6117;
constexpr uint32_t kPriceHeader[] = {6147, 6148, 6150, 6149};

// The option bits and their check boxes.
struct OptionBox {
  int id;
  uint32_t bit;
};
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
  FileStream file;
  if (!file.OpenReplacement(path, TextMode::kDetect).ok()) {
    ReportFileWriteError(path);
    return false;
  }
  for (const std::string& line : lines) {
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

std::string MaterialListCategory(const MaterialList::Group& group) {
  return GetResString(static_cast<uint32_t>(group.groupId));
}

std::string MaterialListKey(const MaterialListItem& item) {
  std::string key = GetResString(static_cast<uint32_t>(item.captionId));
  if (!item.name.empty()) key += " (" + item.name + ")";
  return key;
}

std::vector<PricedLine> PriceMaterialList(const MaterialList& list, const PriceList& prices) {
  // Looked up by category and key without regard to case; the first entry of a pair wins, as
  // a search from the start would find it. Hashed, since a price list may hold thousands.
  auto pairKey = [](std::string_view category, std::string_view key) {
    return platform::NoCaseKey(category) + '\t' + platform::NoCaseKey(key);
  };
  std::unordered_map<std::string, const PriceList::Entry*> index;
  for (const PriceList::Entry& entry : prices.entries) {
    if (entry.size() >= PriceList::kFields)
      index.emplace(pairKey(entry[PriceList::kCategory], entry[PriceList::kKey]), &entry);
  }
  std::vector<PricedLine> lines;
  for (const MaterialList::Group& group : list.groups) {
    const std::string category = MaterialListCategory(group);
    for (const MaterialListItem& item : group.items) {
      PricedLine line;
      line.category = category;
      line.key = MaterialListKey(item);
      line.description = line.key;
      line.item = &item;
      if (auto found = index.find(pairKey(category, line.key)); found != index.end()) {
        const PriceList::Entry* entry = found->second;
        if (!(*entry)[PriceList::kDescription].empty())
          line.description = (*entry)[PriceList::kDescription];
        line.unitPrice = PriceList::PriceValue((*entry)[PriceList::kPrice]);
      }
      line.total = ToDisplayUnits(item.unitKind, item.quantity) * line.unitPrice;
      lines.push_back(std::move(line));
    }
  }
  return lines;
}

bool WriteMaterialListText(std::string_view path, const MaterialList& list,
                           const PriceList& prices) {
  const std::vector<PricedLine> priced = PriceMaterialList(list, prices);
  std::vector<std::string> lines;
  std::string category;
  for (const PricedLine& line : priced) {
    if (lines.empty() || line.category != category) {
      category = line.category;
      lines.push_back(ExportFieldText(category) + '\t' + GetResString(kQuantityText) + '\t' +
                      GetResString(kUnitPriceText) + '\t' + GetResString(kCostText));
    }
    lines.push_back(ExportFieldText(line.description) + '\t' +
                    FormatUnitValue(line.item->unitKind, line.item->quantity, 2) + '\t' +
                    Money(line.unitPrice) + '\t' + Money(line.total));
  }
  lines.push_back(GetResString(kEstimateNote));
  return WriteLines(path, lines);
}

bool WritePriceListFile(std::string_view path, const PriceList& prices) {
  std::vector<std::string> lines;
  std::string header;
  for (uint32_t id : kPriceHeader) header += (header.empty() ? "" : "\t") + GetResString(id);
  lines.push_back(header);
  return WriteLines(path, lines, [&prices](DataStream& file) { return prices.Save(file); });
}

void MergeIntoPriceList(PriceList& prices, const std::vector<PricedLine>& lines) {
  for (const PricedLine& line : lines)
    prices.SetPriceEntry(line.category, line.key, line.description, line.unitPrice);
}

bool ReadPriceListFile(std::string_view path, PriceList& prices) {
  PriceList read;
  if (!read.LoadFile(path, true)) return false;
  prices.entries = std::move(read.entries);
  return true;
}

MatListDlg::MatListDlg(Scene& scene, Settings& settings, PriceList& prices)
    : BaseDialog(kTemplateId),
      scene_(scene),
      settings_(settings),
      prices_(prices),
      backup_(prices) {
  CompileMaterialsList(scene_, settings_.ML_Options, prices_, list_);
}

bool MatListDlg::OnInitDialog() {
  if (auto* list = Item<platform::ListView>(kListId)) {
    const int width = list->ClientRect().Width();
    list->InsertColumn(0, "", width * 46 / 100);
    list->InsertColumn(1, GetResString(kQuantityText), width * 18 / 100);
    list->InsertColumn(2, GetResString(kUnitPriceText), width * 18 / 100);
    list->InsertColumn(3, GetResString(kCostText), width * 18 / 100 - 4);
  }
  Fill();
  return BaseDialog::OnInitDialog();
}

void MatListDlg::Recompile() {
  CompileMaterialsList(scene_, settings_.ML_Options, prices_, list_);
  Fill();
}

void MatListDlg::Fill() {
  auto* list = Item<platform::ListView>(kListId);
  if (!list) return;
  list->Clear();
  int row = 0;
  auto add = [&](const std::string& a, const std::string& b, const std::string& c,
                 const std::string& d) {
    list->InsertRow(row, a);
    list->SetCellText(row, 1, b);
    list->SetCellText(row, 2, c);
    list->SetCellText(row, 3, d);
    ++row;
  };
  const std::vector<PricedLine> priced = PriceMaterialList(list_, prices_);
  double total = 0.0, subtotal = 0.0;
  std::string category;
  for (size_t i = 0; i < priced.size(); ++i) {
    const PricedLine& line = priced[i];
    if (i == 0 || line.category != category) {
      category = line.category;
      subtotal = 0.0;
      add(category, "", "", "");
    }
    add("    " + line.description, FormatQuantity(line.item->unitKind, line.item->quantity),
        Money(line.unitPrice), Money(line.total));
    subtotal += line.total;
    total += line.total;
    if (i + 1 == priced.size() || priced[i + 1].category != category)
      add(GetResString(kSubtotalText), "", "", Money(subtotal));
  }
  add(GetResString(kTotalText), "", "", Money(total));
}

bool MatListDlg::ExportTo(std::string_view path) const {
  return WriteMaterialListText(path, list_, prices_);
}

bool MatListDlg::SavePricesTo(std::string_view path) const {
  return WritePriceListFile(path, prices_);
}

bool MatListDlg::LoadPricesFrom(std::string_view path) {
  PriceList loaded;
  if (!ReadPriceListFile(path, loaded)) return false;
  prices_.entries = std::move(loaded.entries);
  Recompile();
  return true;
}

void MatListDlg::OnCommand(const platform::CommandEvent& event) {
  if (event.code != 0) return BaseDialog::OnCommand(event);
  std::string path;
  switch (event.id) {
    case kExportId:
      if (ShowSaveFileDialog(".txt", GetResString(kExportFiles), kMaterialListsFolder, path))
        ExportTo(path);
      return;
    case kSavePricesId:
      if (ShowSaveFileDialog(".lst", GetResString(kPriceListFiles), kPriceListsFolder, path))
        SavePricesTo(path);
      return;
    case kLoadPricesId:
      if (ShowOpenFileDialog(".lst", GetResString(kPriceListFiles), kPriceListsFolder, path))
        LoadPricesFrom(path);
      return;
    case kOptionsId: {
      MatListOptionsDlg options(settings_.ML_Options);
      if (options.DoModal(this) == platform::kIdOk) {
        settings_.ML_Options = options.options;
        if (platform::Profile* profile = GetAppProfile())
          profile->WriteInt("Settings", "ML_Options", static_cast<int>(options.options));
      }
      Recompile();
      return;
    }
    case kHelpId:
      OnHelp();
      return;
    default:
      break;
  }
  BaseDialog::OnCommand(event);
}

void MatListDlg::OnCancel() {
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
      options = check->IsChecked() ? options | box.bit : options & ~box.bit;
    } else {
      check->SetChecked((options & box.bit) != 0);
    }
  }
}

void MatListOptionsDlg::OnCommand(const platform::CommandEvent& event) {
  // One of the two plant names stays chosen.
  if (event.code == 0 && (event.id == 1233 || event.id == 1234)) {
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
  if (!(options & (kCommonName | kBotanicalName))) options |= kCommonName;
}

bool RunMaterialListDialog(Scene& scene, Settings& settings, PriceList& prices) {
  MatListDlg dialog(scene, settings, prices);
  if (dialog.DoModal() != platform::kIdOk) return false;
  return dialog.ChangedPrices();
}

}  // namespace caldrix
