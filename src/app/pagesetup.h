#pragma once

#include <functional>
#include <span>
#include <string>

#include "app/printoptionsdlg.h"
#include "app/printplantofile.h"
#include "panels/customdrawingsizedlg.h"

// The page set-up: the print scale, the drawing size (a virtual sheet of paper) and the lot
// size that follows from them, with the orientation and the printing options. Confirming it
// sizes the ground for the lot.

namespace caldrix {

class ComboBox;

struct PrintScaleEntry {
  const char* name;   // English key, shown through the locale table
  float paperLength;  // inches of paper ...
  float worldLength;  // ... for so many inches of the design
};
struct LotSizeEntry {
  const char* name;
  float width;  // inches, square lots
  float depth;
};
struct PaperSizeEntry {
  const char* name;
  float width;  // inches, portrait
  float height;
};

std::span<const PrintScaleEntry> PrintScales(bool metric);
std::span<const LotSizeEntry> LotSizes(bool metric);
std::span<const PaperSizeEntry> PaperSizes();

class PageSetup : public PrintOptionsDlg {
 public:
  static constexpr int kTemplateId = 4361;
  static constexpr int kHelpTopic = 224;
  static constexpr int kPrintScaleId = 3099;
  static constexpr int kDrawingSizeId = 3098;
  static constexpr int kLotSizeId = 3100;
  static constexpr int kPrintGridId = 3145;
  static constexpr int kScaleOutputId = 4359;

  explicit PageSetup(Settings& settings);
  PageSetup(Settings& settings, PrinterDriver& printer);

  // The working values; the drawing and the lot in portrait form.
  float paperLength = 1.0f;
  float worldLength = 1.0f;
  SizeInches drawing{1.0f, 1.0f};
  SizeInches lot{1.0f, 1.0f};
  int outputMode = 1;  // 0 the print scale, 1 one sheet, 2 a grid of sheets
  bool printGrid = false;

  // After OK stored the settings: the design's lot before and after, for the ground to follow.
  std::function<void(LotSize before, LotSize after)> applied;

  // What choosing row `row` of each list does; the last row asks for custom values.
  void ChoosePrintScale(int row);
  void ChooseDrawingSize(int row);
  void ChooseLotSize(int row);

  // The rows the lists select for the working values (the last: custom).
  int PrintScaleRow() const;
  int DrawingSizeRow() const;
  // The texts the three lists show.
  std::string PrintScaleText() const;
  std::string DrawingSizeText() const;
  std::string LotSizeText() const;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void SetUpLayout(PrintLayout& layout) override;
  void ExchangeOwnData(bool save) override;
  bool OnOwnCommand(const platform::CommandEvent& event) override;
  bool GridChosen() const override { return outputMode == 2; }

 private:
  bool Landscape() const;
  void ShowLists();
  void DrawingFromLot();
  void LotFromDrawing();
};

}  // namespace caldrix
