#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "persist/datastream.h"

namespace caldrix {

// A write-only stream that gathers UTF-16LE lines and bytes in one growing block of memory:
// text formatted apart from the stream it belongs to (a part of a design formatted on another
// thread) and handed on whole. Its lines are the bytes a UTF-16 file stream writes for them;
// writers put them straight into the block (see DataStream::WideLineRoom). Nothing is read
// back; the position is always the end.
class BlockStream : public DataStream {
 public:
  BlockStream() = default;
  BlockStream(const BlockStream&) = delete;
  BlockStream& operator=(const BlockStream&) = delete;

  // Makes the block hold at least `bytes` without growing. Memory of a block that is never
  // written to costs no page, so a writer that knows roughly what is coming reserves a
  // generous bound once instead of having the block grow and be copied several times.
  void Reserve(size_t bytes);
  // Empties the block; its memory is kept for the next use.
  void Close() override { lineAt_ = block_.get(); }
  size_t Read(void*, size_t) override { return 0; }
  size_t Write(const void* source, size_t count) override;
  size_t ReadLine(std::string& line, size_t) override;
  size_t WriteLine(std::string_view text) override;
  void Seek(uint64_t) override {}
  void SeekEnd() override {}
  uint64_t Tell() override { return size(); }
  bool IsOpen() const override { return true; }
  uint64_t Size() override { return size(); }

  const char* data() const { return block_.get(); }
  size_t size() const { return static_cast<size_t>(lineAt_ - block_.get()); }

 private:
  // Grows the block (at least doubling it) until `bytes` more fit after what it holds.
  char* MakeWideLineRoom(size_t bytes) override;

  std::unique_ptr<char[]> block_;
  std::string lineBytes_;  // a line in its stored form, kept to spare an allocation per line
};

}  // namespace caldrix
