/*
 * Scans a stream line by line for a "key=" entry and leaves the position where a caller can read
 * that entry, or where it began.
 */
#include "objects/blockseek.h"

#include <string>

#include "persist/datastream.h"
#include "platform/text.h"

namespace caldrix::detail {

bool SeekBlockLine(DataStream& stream, std::string_view key, size_t capacity) {
  const uint64_t start = stream.Tell();
  const uint64_t size = stream.Size();
  std::string line;
  for (;;) {
    const uint64_t lineStart = stream.Tell();
    if (lineStart >= size) break;
    stream.ReadLine(line, capacity);
    if (stream.Tell() == lineStart) break;  // no progress: a stream that cannot read further
    // The length test keeps the index in range. For key "Name", "name=Oak" matches, while
    // "NameTag=1" has 'T' at index 4 and fails.
    if (line.size() > key.size() && line[key.size()] == '=' &&
        platform::EqualsNoCase(std::string_view(line).substr(0, key.size()), key)) {
      stream.Seek(lineStart);
      return true;
    }
  }
  stream.Seek(start);
  return false;
}

}  // namespace caldrix::detail
