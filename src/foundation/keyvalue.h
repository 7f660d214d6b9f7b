#pragma once

#include <cstdint>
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
  // Told when a value that was missing, short or no number took its default (`key`, and what
  // was wrong with it), so that older and hand-edited files still load and the log says so.
  // A reader of a whole file says it once, for the first such value; this one logs each.
  virtual void NoteDefault(std::string_view key, std::string_view problem);
  // Whether `count` more items of at least `minBytes` bytes each can be genuine, asked before
  // anything is allocated for a count read from the text. Values may be missing, so a count
  // is not checked against what follows; a file answers from its size less everything
  // claimed in it so far, so that counts it cannot hold are refused. This reader allows every
  // count that is not negative.
  virtual bool CanHold(int64_t count, uint32_t minBytes);
  // Told when a record read from this text cannot come from any writer (a count absurd for
  // the bytes that follow, a number no value can have): the object whose record it is must not
  // be built from what was read. A reader of a whole file keeps that object's lines as they
  // were read instead; this one does nothing (the refusing reader logged why).
  virtual void RefuseBlock(std::string_view what);
};

}  // namespace caldrix
