/*
 * Asks the platform for a default printer and shows an error before answering false when there is
 * none.
 */
#include "persist/checkprinter.h"

#include <cstdint>

#include "persist/appservices.h"
#include "platform/printer.h"

namespace caldrix {

namespace {
constexpr uint32_t kStrPrintError = 6202;
}  // namespace

bool CheckPrinter() {
  if (platform::HasDefaultPrinter()) return true;
  ShowMessageById(kStrPrintError, MessageKind::kError);
  return false;
}

}  // namespace caldrix
