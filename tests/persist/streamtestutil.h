#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "persist/datastream.h"
#include "platform/text.h"

namespace caldrix::test {

// UTF-16LE bytes of an ASCII text.
inline std::string Wide(std::string_view text) {
  std::string bytes;
  for (char c : text) {
    bytes.push_back(c);
    bytes.push_back('\0');
  }
  return bytes;
}

// UTF-16LE bytes of UTF-8 text, after the byte-order mark FF FE.
inline std::string WideTextFile(std::string_view utf8) {
  std::string bytes = "\xFF\xFE";
  for (char16_t unit : platform::Utf8ToUtf16(utf8)) {
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  return bytes;
}

inline std::vector<std::string> ReadAllLines(DataStream& stream, size_t capacity = 100) {
  std::vector<std::string> lines;
  std::string line;
  while (stream.Tell() < stream.Size()) {
    stream.ReadLine(line, capacity);
    lines.push_back(line);
  }
  return lines;
}

}  // namespace caldrix::test
