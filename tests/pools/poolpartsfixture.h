#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objects/objectkeys.h"
#include "persist/dynmemstream.h"
#include "persist/persiststream.h"
#include "pools/poolfixture.h"

namespace caldrix::test {

// The saved lines of an object as ASCII (the pool parts write nothing else).
inline std::vector<std::string> PartKeyLines(const std::string& bytes) {
  std::string text;
  for (const char c : bytes)
    if (c != 0) text.push_back(c);
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

inline std::string PartKeyValue(const std::vector<std::string>& lines, const std::string& key) {
  for (const std::string& line : lines)
    if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
  return "<missing>";
}

// Loads the lines (with `skip` left out and `extra` appended) into `object`.
inline void LoadPartLines(Object& object, const std::vector<std::string>& lines,
                          const std::vector<std::string>& skip = {},
                          const std::vector<std::string>& extra = {}) {
  DynMemStream stream;
  for (const std::string& line : lines) {
    bool skipped = false;
    for (const std::string& key : skip) skipped = skipped || line.rfind(key + "=", 0) == 0;
    if (!skipped) stream.WriteLine(line);
  }
  for (const std::string& line : extra) stream.WriteLine(line);
  stream.Seek(0);
  PersistStream persist(&stream, PersistStream::kRead);
  object.Load(persist);
}

// Objects of the pool parts made through the family's table.
class PoolPartTest : public PoolTest {
 protected:
  template <typename T>
  T* Make() {
    auto* object = dynamic_cast<T*>(table.CreateObject(T::TypeId));
    EXPECT_NE(object, nullptr);
    return object;
  }
};

}  // namespace caldrix::test
