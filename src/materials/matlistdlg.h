#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/printer.h"
#include "scene/materialslist.h"
#include "scene/pricelist.h"
#include "ui/basedialog.h"

namespace caldrix {

class Scene;
class Settings;
class MatListWin;

// The tab-separated export: per group a title line and one line per item (its description,
// quantity, unit price and total), then the note that the figures are estimates. UTF-16LE,
// written through a replacement file; the totals are computed first. False (with the message
// of a failed write) when it cannot be written.
bool WriteMaterialListText(std::string_view path, MaterialList& list);
// A price-list file: the header of column titles and the price list's lines. False (with the
// message) when it cannot be written.
bool WritePriceListFile(std::string_view path, const PriceList& prices);
// Reads a price-list file (its header line skipped); false, with `prices` unchanged, when it
// cannot be opened.
bool ReadPriceListFile(std::string_view path, PriceList& prices);

// Prints pages: the program's print path (the printer chosen in the print dialog, or a PDF
// document without a printer) hands `pages` a job to begin, print on and end.
using PrintPages = std::function<platform::PrintJob::Status(platform::PrintJob& job)>;
using PrintService = std::function<void(const PrintPages& pages)>;

// "Seznam objektů projektu": the design's materials list, compiled when the dialog opens, in
// a table whose descriptions and unit prices are edited in place; price lists loaded and saved,
// the text export, the printout and the list's options ("ML_Options"). "Použít" keeps the edits
// in the design's price list; "Zrušit" (after asking, when something was edited) puts back the
// price list the design had. UI thread only.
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

  // `prices` is the design's price list, edited in place; `designTitle` names the design in
  // proposed file names and on the printout.
  MatListDlg(Scene& scene, Settings& settings, PriceList& prices, std::string designTitle = {});
  ~MatListDlg() override;

  // Compiles the list again and shows it.
  void Recompile();
  MaterialList& list() { return list_; }
  MatListWin* window() const { return window_.get(); }
  bool ChangedPrices() const { return !(prices_ == backup_); }

  // The dialog's file commands on a chosen path (the buttons ask for one first).
  bool ExportTo(std::string_view path);
  bool SavePricesTo(std::string_view path) const;
  bool LoadPricesFrom(std::string_view path);
  // The printout through `print` (nothing without one).
  void Print();
  // The title of the printout: "Seznam objektů projektu - " and the design's title.
  std::string DocumentName() const;

  PrintService print;

 protected:
  bool OnInitDialog() override;
  void OnCommand(const platform::CommandEvent& event) override;
  void OnOK() override;
  void OnCancel() override;
  bool OnHelp() override;
  void OnSize(int width, int height) override;

 private:
  void RunOptions();
  void LayoutControls();
  void SavePlacement();

  Scene& scene_;
  Settings& settings_;
  PriceList& prices_;
  PriceList backup_;
  std::string designTitle_;
  MaterialList list_;
  std::unique_ptr<MatListWin> window_;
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
bool RunMaterialListDialog(Scene& scene, Settings& settings, PriceList& prices,
                           const std::string& designTitle = {}, PrintService print = {});

}  // namespace caldrix
