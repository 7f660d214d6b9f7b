#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/keyvalue.h"

// In-memory key=value lines for tests of records that save and load through the key=value
// interfaces.

namespace caldrix::test {

using KeyValueLines = std::vector<std::pair<std::string, std::string>>;

struct LineWriter : KeyValueWriter {
  KeyValueLines lines;
  void Write(std::string_view key, std::string_view value) override {
    lines.emplace_back(std::string(key), std::string(value));
  }
};

// Reads in order like the persist stream: a key that is not next is missing and nothing is
// consumed.
struct LineReader : KeyValueReader {
  KeyValueLines lines;
  size_t next = 0;
  explicit LineReader(KeyValueLines l) : lines(std::move(l)) {}
  bool Read(std::string_view key, std::string& value) override {
    if (next >= lines.size() || lines[next].first != key) return false;
    value = lines[next++].second;
    return true;
  }
};

}  // namespace caldrix::test
