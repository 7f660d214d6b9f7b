/*
 * Provides what a reader gets when it overrides only Read.
 */
#include "foundation/keyvalue.h"

#include "foundation/log.h"

namespace caldrix {

void KeyValueReader::NoteDefault(std::string_view key, std::string_view problem) {
  // The views need not end in a null, so %.*s is given their lengths.
  LogWarning("\"%.*s\" %.*s: its default is used", static_cast<int>(key.size()), key.data(),
             static_cast<int>(problem.size()), problem.data());
}

bool KeyValueReader::CanHold(int64_t count, uint32_t /*minBytes*/) { return count >= 0; }

void KeyValueReader::RefuseBlock(std::string_view /*what*/) {}

}  // namespace caldrix
