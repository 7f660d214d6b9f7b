#include "app/recoveryprompt.h"

#include <string>

#include "foundation/log.h"
#include "foundation/text/stringtable.h"
#include "persist/appservices.h"
#include "persist/fatalerror.h"
#include "persist/recoveryoffer.h"
#include "scene/designfile.h"

namespace caldrix {

namespace {

constexpr uint32_t kOpenRecoveryCopyId = 13772;

}  // namespace

bool OfferRecoveryCopies(DesignFile& design) {
  for (const std::string& copy : TakeRecoveryCopies()) {
    LogMessage("Offering the recovery copy %s", copy.c_str());
    const std::string text = RecoveryMessage(copy) + GetResString(kOpenRecoveryCopyId);
    if (ShowMessageText(MessageKind::kQuestionYesNo, text) != kAnswerYes) continue;
    return design.OpenDesign(copy, false, true);
  }
  return false;
}

}  // namespace caldrix
