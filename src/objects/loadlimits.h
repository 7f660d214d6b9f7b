#pragma once

#include <cstdint>

namespace caldrix {

class PersistStream;

// Whether `count` items, each written as at least `minBytesPerItem` bytes, can still follow
// in the stream: counts read from files are checked with it before anything is allocated.
// A negative count, or one the rest of the stream cannot hold, logs one line naming `what`
// and the count, refuses the block in the stream (PersistStream::RefuseBlock: damage, and the
// object whose block it is is kept as read) and answers false; the caller stops reading it.
bool IsPlausibleCount(PersistStream& stream, int64_t count, uint32_t minBytesPerItem,
                      const char* what);

}  // namespace caldrix
