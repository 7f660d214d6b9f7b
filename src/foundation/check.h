#pragma once

#include "foundation/log.h"

// Guards for broken invariants inside the program (never for bad outside input: that is
// reported through a result). A failed check logs the function, file, line and condition.

namespace caldrix::detail {
void CheckFailed(const char* function, const char* file, int line, const char* condition);
}

// Logs when `condition` is false; execution continues.
#define CALDRIX_CHECK(condition)                                                         \
  do {                                                                                   \
    if (!(condition)) ::caldrix::detail::CheckFailed(__func__, __FILE__, __LINE__, #condition); \
  } while (0)

// Logs and returns `value` (nothing for a void function) when `condition` is false.
#define CALDRIX_CHECK_RETURN(condition, ...)                                              \
  do {                                                                                    \
    if (!(condition)) {                                                                   \
      ::caldrix::detail::CheckFailed(__func__, __FILE__, __LINE__, #condition);           \
      return __VA_ARGS__;                                                                 \
    }                                                                                     \
  } while (0)
