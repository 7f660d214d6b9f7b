#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace caldrix::test {

// One box of an MP4 file as the tests walk it: its path of types ("moov/trak/uuid"), where it
// starts, its size and its header's width.
struct Mp4Box {
  std::string path;
  uint64_t offset = 0;
  uint64_t size = 0;
  int header = 8;
};

inline uint64_t Mp4Number(std::string_view bytes, uint64_t at, int width) {
  uint64_t value = 0;
  for (int i = 0; i < width; ++i) value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
  return value;
}

// Every box of `bytes` from `begin` to `end`, containers opened; empty past a broken box.
inline std::vector<Mp4Box> WalkMp4(std::string_view bytes, uint64_t begin, uint64_t end,
                                   const std::string& parent = {}) {
  std::vector<Mp4Box> boxes;
  uint64_t at = begin;
  while (at + 8 <= end) {
    Mp4Box box;
    box.offset = at;
    box.size = Mp4Number(bytes, at, 4);
    if (box.size == 1) {
      box.size = Mp4Number(bytes, at + 8, 8);
      box.header = 16;
    }
    box.path = parent + std::string(bytes.substr(at + 4, 4));
    if (box.size < static_cast<uint64_t>(box.header) || at + box.size > end) return {};
    boxes.push_back(box);
    const std::string type(bytes.substr(at + 4, 4));
    if (type == "moov" || type == "trak" || type == "mdia" || type == "minf" || type == "stbl") {
      std::vector<Mp4Box> inner = WalkMp4(bytes, at + box.header, at + box.size, box.path + "/");
      boxes.insert(boxes.end(), inner.begin(), inner.end());
    }
    at += box.size;
  }
  return boxes;
}

inline std::vector<Mp4Box> WalkMp4(std::string_view bytes) {
  return WalkMp4(bytes, 0, bytes.size());
}

// The first box whose path is `path`, or null.
inline const Mp4Box* FindMp4Box(const std::vector<Mp4Box>& boxes, std::string_view path) {
  for (const Mp4Box& box : boxes)
    if (box.path == path) return &box;
  return nullptr;
}

}  // namespace caldrix::test
