/*
 * Logs a failed check and returns, leaving the macros to decide whether the caller continues.
 */
#include "foundation/check.h"

namespace caldrix::detail {

void CheckFailed(const char* function, const char* file, int line, const char* condition) {
  LogError("Check failed in %s (%s:%d): %s", function, file, line, condition);
}

}  // namespace caldrix::detail
