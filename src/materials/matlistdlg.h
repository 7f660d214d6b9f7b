#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "scene/materialslist.h"
#include "scene/pricelist.h"
#include "ui/basedialog.h"

namespace caldrix {

class Scene;
class Settings;

// One line of the materials list as it is shown and priced: its category (the group's
// text), its key (the line's caption and name), the description, quantity, unit price and
// total.
struct PricedLine {
  std::string category;
  std::string key;
  std::string description;
  const MaterialListItem* item = nullptr;
  double unitPrice = 0.0;
  double total = 0.0;
};

// The category and key of a compiled line: the texts of its group and caption, the name in
// brackets.
std::string MaterialListCategory(const MaterialList::Group& group);
std::string MaterialListKey(const MaterialListItem& item);
// The lines of a compiled list with their description and unit price from `prices` (by
// category and key, without regard to case; the key itself and 0 without an entry) and
// their totals (the quantity in display units times the unit price).
std::vector<PricedLine> PriceMaterialList(const MaterialList& list, const PriceList& prices);

// The tab-separated export: per group a title line and one line per item, then the note that
// the figures are estimates. UTF-16LE, written through a replacement file. False (with the
// message of a failed write) when it cannot be written.
bool WriteMaterialListText(std::string_view path, const MaterialList& list,
                           const PriceList& prices);
// A price-list file: the header of column titles and the price list's lines. False (with the
// message) when it cannot be written.
bool WritePriceListFile(std::string_view path, const PriceList& prices);
// Sets the description and unit price of every line, in list order, in the price list
// (adding the entries it lacks), so that the next compile finds them.
void MergeIntoPriceList(PriceList& prices, const std::vector<PricedLine>& lines);
// Reads a price-list file (its header line skipped); false when it cannot be opened.
bool ReadPriceListFile(std::string_view path, PriceList& prices);

// "Seznam objektů projektu": the design's materials list compiled when the dialog opens, with
// the price list loaded, saved and used for the unit prices, the text export and the list's
// options ("ML_Options"). Cancel puts back the price list the design had. UI thread only.
class MatListDlg : public BaseDialog {
 public:
  static constexpr int kTemplateId = 4025;
  static constexpr int kListId = 3110;
  static constexpr int kExportId = 3113;
  static constexpr int kPrintId = 3220;
  static constexpr int kSavePricesId = 3234;
  static constexpr int kLoadPricesId = 3164;
  static constexpr int kOptionsId = 9717;
  static constexpr int kHelpId = 9;
  static constexpr int kHelpTopic = 141;
  static constexpr int kCommandId = 1900;

  // `prices` is the design's price list, edited in place.
  MatListDlg(Scene& scene, Settings& settings, PriceList& prices);

  // Compiles the list again and shows it.
  void Recompile();
  const MaterialList& list() const { return list_; }
  bool ChangedPrices() const { return !(prices_ == backup_); }

  // The dialog's file commands on a chosen path (the buttons ask for one first).
  bool ExportTo(std::string_view path) const;
  bool SavePricesTo(std::string_view path) const;
  bool LoadPricesFrom(std::string_view path);

 protected:
  bool OnInitDialog() override;
  void OnCommand(const platform::CommandEvent& event) override;
  void OnCancel() override;
  bool OnHelp() override;

 private:
  void Fill();

  Scene& scene_;
  Settings& settings_;
  PriceList& prices_;
  PriceList backup_;
  MaterialList list_;
};

// "Nastavení seznamu materiálů projektu": the bits of "ML_Options" (hidden layers, item
// information and the plant names); at least one plant name stays chosen.
class MatListOptionsDlg : public BaseDialog {
 public:
  static constexpr int kTemplateId = 9938;

  explicit MatListOptionsDlg(uint32_t options);
  uint32_t options;

 protected:
  void DoDataExchange(bool save) override;
  void OnCommand(const platform::CommandEvent& event) override;
  void OnOK() override;
};

// Command 1900: the materials list dialog over the design; true when the design's price
// list changed.
bool RunMaterialListDialog(Scene& scene, Settings& settings, PriceList& prices);

}  // namespace caldrix
