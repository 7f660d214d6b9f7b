#pragma once

#include <string>

#include "app/printlayout.h"
#include "ui/basedialog.h"

// What the print dialog of photo designs and the page set-up share: the orientation, black
// and white, corner marks, the sheet grid, the quality, the printer's paper and the layout
// preview.

namespace caldrix {

class PrinterDriver;
class Settings;

class PrintOptionsDlg : public BaseDialog {
 public:
  static constexpr int kPortraitId = 4366;
  static constexpr int kLandscapeId = 4367;
  static constexpr int kBlackAndWhiteId = 3144;
  static constexpr int kCropMarksId = 3146;
  static constexpr int kOneSheetId = 4360;
  static constexpr int kGridId = 4361;
  static constexpr int kAcrossId = 4362;
  static constexpr int kDownId = 3085;
  static constexpr int kQualityId = 4369;
  static constexpr int kPreviewId = 4365;
  static constexpr int kPaperNameId = 3079;
  static constexpr int kSheetCountId = 3080;
  static constexpr int kHelpId = 9;
  static constexpr int kPrinterId = 900;
  static constexpr int kMaxSheets = 10;

  // The working values, bound to the controls.
  int across = 1;
  int down = 1;
  int orientation = 0;  // 0 portrait, 1 landscape
  bool blackAndWhite = false;
  bool cropMarks = true;
  int quality = 2;  // 0 low, 1 medium, 2 high

  // The number of sheets the dialog shows.
  int SheetCount() const;

 protected:
  PrintOptionsDlg(int templateId, int helpTopic, Settings& settings, PrinterDriver& printer);

  bool OnInitDialog() override;
  void DoDataExchange(bool save) override;
  void OnCommand(const platform::CommandEvent& event) override;
  void OnCancel() override;

  // The layout the preview shows from the working values (the derived dialog's part).
  virtual void SetUpLayout(PrintLayout& layout) = 0;
  // The dialog's own controls and handlers, before and after the shared ones.
  virtual void ExchangeOwnData(bool save) = 0;
  virtual bool OnOwnCommand(const platform::CommandEvent& event) = 0;
  // Whether the sheet fields are in use.
  virtual bool GridChosen() const = 0;

  // Stores the shared values at OK: the orientation (also into the printer), "PrintBW",
  // "PrintCropMarks" and "PrintQuality".
  void StoreShared();
  // Refreshes the sheet fields, the preview and the sheet count.
  void UpdateLayout();

  Settings& settings_;
  PrinterDriver& printer_;

 private:
  void UpdatePaperName();
  void OnOrientation();
  void OnBlackAndWhite();
  void OnPrinter();
  void CommitSheets(int id);

  bool printerPortraitAtOpen_ = true;
  PrintLayout layout_;
  std::string paperName_;
};

}  // namespace caldrix
