#pragma once

#include <string>
#include <string_view>

// The key=value lines that values below the persistence layer save themselves to. The
// persistence layer adapts its text stream to these; tests use simple lists.

namespace caldrix {

class KeyValueWriter {
 public:
  virtual ~KeyValueWriter() = default;
  // Writes one line `key`=`value` at the top level.
  virtual void Write(std::string_view key, std::string_view value) = 0;
};

class KeyValueReader {
 public:
  virtual ~KeyValueReader() = default;
  // Reads forward to the line of `key` (compared without case) and gives its value. Keys are
  // read in the order they were written: at another key, or at the end, nothing is consumed
  // and the answer is false.
  virtual bool Read(std::string_view key, std::string& value) = 0;
};

}  // namespace caldrix
