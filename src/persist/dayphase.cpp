/*
 * Maps an hour to its phase through ascending upper bounds; -1 becomes 23, hence 5.
 */
#include "persist/dayphase.h"

namespace caldrix {

int32_t HourPhase(int32_t hour) {
  if (hour < 0 || hour > 23) hour = 23;
  if (hour <= 5) return 5;
  if (hour == 6) return 0;
  if (hour <= 11) return 1;
  if (hour == 12) return 2;
  if (hour <= 17) return 3;
  if (hour == 18) return 4;
  return 5;
}

}  // namespace caldrix
