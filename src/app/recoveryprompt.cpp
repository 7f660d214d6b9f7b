#include "app/recoveryprompt.h"

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/log.h"
#include "foundation/text/stringtable.h"
#include "persist/appservices.h"
#include "persist/fatalerror.h"
#include "persist/nativepath.h"
#include "persist/recoveryoffer.h"
#include "scene/designfile.h"

namespace caldrix {

namespace {

constexpr uint32_t kOpenRecoveryCopyId = 13772;
constexpr uint32_t kUnclosedRunBackupId = 13953;
constexpr uint32_t kCopyTimeId = 13954;

}  // namespace

bool OfferRecoveryCopies(DesignFile& design) {
  // Runs that crashed wrote recovery copies; runs that ended without closing (killed, the
  // power gone) left their backups. Only the newest of all holds the latest edit: it is the
  // one offered, with its time.
  const std::vector<std::string> copies = TakeRecoveryCopies();
  const std::vector<std::string> backups = TakeUnclosedRunBackups();
  std::vector<std::string> all = copies;
  all.insert(all.end(), backups.begin(), backups.end());
  const std::string newest = NewestFile(all);
  if (newest.empty()) return false;
  const bool isCopy = std::find(copies.begin(), copies.end(), newest) != copies.end();
  LogMessage("Offering the %s %s", isCopy ? "recovery copy" : "automatic backup", newest.c_str());
  const std::string text =
      (isCopy ? RecoveryMessage(newest)
              : FormatMessageById(kUnclosedRunBackupId, NativeDisplayPath(newest))) +
      FormatMessageById(kCopyTimeId, FileTimeText(newest)) + GetResString(kOpenRecoveryCopyId);
  if (ShowMessageText(MessageKind::kQuestionYesNo, text) != kAnswerYes) return false;
  return design.OpenDesign(newest, false, true);
}

}  // namespace caldrix
