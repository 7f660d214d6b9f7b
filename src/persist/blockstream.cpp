/*
 * Appends bytes to one growing memory block and never reads them back. Write and WriteLine both
 * end in the same copy, which advances lineAt_; the distance from the block's start to lineAt_ is
 * the size.
 */
#include "persist/blockstream.h"

#include <algorithm>
#include <cstring>

#include "persist/textcodec.h"

namespace caldrix {

char* BlockStream::MakeWideLineRoom(size_t bytes) {
  const size_t used = size();
  const size_t capacity = static_cast<size_t>(lineEnd_ - block_.get());
  // A full 64 KiB block asked for 10 more bytes grows to 128 KiB, since doubling exceeds the need.
  if (capacity - used < bytes) Reserve(std::max({used + bytes, 2 * capacity, size_t{64 * 1024}}));
  return lineAt_;
}

void BlockStream::Reserve(size_t bytes) {
  // The used size is taken before the block is replaced, because lineAt_ points into the old one.
  // Pointers from data() end here too.
  const size_t used = size();
  if (bytes <= static_cast<size_t>(lineEnd_ - block_.get())) return;
  auto block = std::make_unique_for_overwrite<char[]>(bytes);
  if (used > 0) std::memcpy(block.get(), block_.get(), used);
  block_ = std::move(block);
  lineAt_ = block_.get() + used;
  lineEnd_ = block_.get() + bytes;
}

size_t BlockStream::Write(const void* source, size_t count) {
  if (count == 0) return 0;
  char* out = WideLineRoom(count);
  std::memcpy(out, source, count);
  lineAt_ = out + count;
  return count;
}

size_t BlockStream::ReadLine(std::string& line, size_t) {
  line.clear();
  lastLineCut_ = false;
  return 0;
}

size_t BlockStream::WriteLine(std::string_view text) {
  lineBytes_.clear();
  const size_t characters = detail::AppendLineBytes(lineBytes_, text, true);
  Write(lineBytes_.data(), lineBytes_.size());
  return characters;
}

}  // namespace caldrix
