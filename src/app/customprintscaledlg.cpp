/*
 * Asks for a print scale as two lengths and hands them back as numbers. Both live in the dialog as
 * text: the constructor formats the starting values, data exchange moves the text to and from the
 * edit boxes, leaving a box corrects its text, and the getters parse it after OK. Paper text gets
 * its default unit both before correction and before reading, so a bare number means the same in
 * each.
 */
#include "app/customprintscaledlg.h"

#include <algorithm>

#include "foundation/text/unitformat.h"
#include "foundation/text/unitparse.h"
#include "panels/lengthrange.h"
#include "panels/settingspage.h"
#include "platform/dialogids.h"
#include "platform/editbox.h"
#include "ui/uihost.h"

namespace caldrix {

namespace {

constexpr LengthRange kWorldRange{kUnitLength, 3, 1.0f, 36000.0f};
constexpr LengthRange kPaperRange{kUnitSmallLength, 3, 0.01f, 96.0f};

// A bare number on paper is in the small unit (inches or millimetres).
std::string WithSmallUnit(std::string text) {
  AppendDefaultSmallUnit(text);
  return text;
}

std::string CorrectWorld(const std::string& typed) { return kWorldRange.Correct(typed); }
std::string CorrectPaper(const std::string& typed) {
  return kPaperRange.Correct(WithSmallUnit(typed));
}

}  // namespace

CustomPrintScaleDlg::CustomPrintScaleDlg(float worldLength, float paperLength)
    : BaseDialog(kTemplateId, kHelpTopic),
      worldText(kWorldRange.Format(worldLength)),
      paperText(kPaperRange.Format(paperLength)) {}

float CustomPrintScaleDlg::WorldLength() const { return ReadLengthText(worldText); }

float CustomPrintScaleDlg::GetPaperLength() const {
  return ReadLengthText(WithSmallUnit(paperText));
}

void CustomPrintScaleDlg::DoDataExchange(bool save) {
  ExchangeTextItem(*this, save, kWorldId, worldText);
  ExchangeTextItem(*this, save, kPaperId, paperText);
}

void CustomPrintScaleDlg::OnCommand(const platform::CommandEvent& event) {
  if (CorrectItemOnKillFocus(*this, event, kWorldId, CorrectWorld) ||
      CorrectItemOnKillFocus(*this, event, kPaperId, CorrectPaper))
    return;
  BaseDialog::OnCommand(event);
}

bool AskCustomPrintScale(float& paperLength, float& worldLength) {
  // The constructor takes the lengths in the opposite order to this function. After a cancel
  // neither reference has been written.
  CustomPrintScaleDlg dialog(worldLength, paperLength);
  if (dialog.DoModal() != platform::kIdOk) return false;
  // The fields correct themselves when left; a value typed past that is still kept in range.
  worldLength = std::clamp(dialog.WorldLength(), kWorldRange.minimum, kWorldRange.maximum);
  // A paper length of 120 inches comes back as 96, and one read as 0 as 0.01.
  paperLength = std::clamp(dialog.GetPaperLength(), kPaperRange.minimum, kPaperRange.maximum);
  return true;
}

}  // namespace caldrix
