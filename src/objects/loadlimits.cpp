#include "objects/loadlimits.h"

#include "foundation/log.h"
#include "persist/datastream.h"
#include "persist/persiststream.h"

namespace caldrix {

bool IsPlausibleCount(PersistStream& stream, int64_t count, uint32_t minBytesPerItem,
                      const char* what) {
  if (count >= 0) {
    const uint64_t remaining = stream.stream() ? stream.stream()->Remaining() : 0;
    if (static_cast<uint64_t>(count) <= remaining / (minBytesPerItem ? minBytesPerItem : 1))
      return true;
  }
  LogMessage("Ignoring %s: a count of %lld cannot be right", what, static_cast<long long>(count));
  // No writer writes it: the object is kept as read rather than built from a part of it.
  stream.RefuseBlock(what);
  return false;
}

}  // namespace caldrix
