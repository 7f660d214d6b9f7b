#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace caldrix {

// How a stream stores text lines. Text inside the program is UTF-8; the stream converts.
enum class TextMode : uint32_t {
  kDetect = 0,  // not yet known: lines are read as UTF-16 until Open/Attach settle it
  kAnsi = 1,    // 8-bit text in the ANSI code page (Windows-1250, this edition's)
  kUtf16 = 2,   // UTF-16LE code units (the default)
};

// The one byte and text-line stream interface behind every file, clipboard block, undo
// snapshot and embedded document. Positions and sizes are in bytes. Short reads and writes
// are reported through the returned counts only; nothing throws.
class DataStream {
 public:
  virtual ~DataStream();

  virtual void Close();
  // Returns the number of bytes actually moved (0 when closed).
  virtual size_t Read(void* destination, size_t count) = 0;
  virtual size_t Write(const void* source, size_t count) = 0;

  // Reads one text line into `line` (UTF-8, without its line end) taking at most
  // `capacity` − 1 characters (UTF-16 units, or bytes in 8-bit text); the rest of a longer
  // line comes with the next call and LastLineCut() is true. Returns the number of
  // characters taken: 0 both for an empty line and at the end, which callers tell apart
  // with Tell() and Size(). Malformed text (a lone surrogate, an odd trailing byte of UTF-16
  // text) becomes U+FFFD, is logged once per stream and sets HadTextError().
  virtual size_t ReadLine(std::string& line, size_t capacity) = 0;
  // Writes `text` (UTF-8) and a CR LF line end in the stream's text form; returns the
  // number of characters of the text (UTF-16 units, or bytes in 8-bit text).
  virtual size_t WriteLine(std::string_view text) = 0;
  // Writes the line `head` + `key` + "=" + `value` as WriteLine writes it: the key=value
  // lines of persistence, whose writer need not join them first.
  virtual size_t WriteEntryLine(std::string_view head, std::string_view key,
                                std::string_view value);
  // Where a writer may put the next line itself, as `bytes` bytes of UTF-16LE (its CR LF
  // included), in the block in which the stream gathers what it has not yet handed on; the
  // writer then calls EndWideLine with the end of what it put there. Null when the stream
  // keeps no such block, its text is not UTF-16 or the line is larger than its block: the
  // writer then uses WriteLine or WriteEntryLine. Inline: the writers of a design ask for
  // every line, and the block has room nearly every time.
  char* WideLineRoom(size_t bytes) {
    if (lineEnd_ - lineAt_ >= static_cast<std::ptrdiff_t>(bytes)) return lineAt_;
    return MakeWideLineRoom(bytes);
  }
  // Takes the bytes put at the place WideLineRoom gave, up to `end`, as written.
  void EndWideLine(char* end) { lineAt_ = end; }

  virtual void Seek(uint64_t position) = 0;
  virtual void SeekEnd() = 0;
  virtual uint64_t Tell() = 0;
  virtual bool IsOpen() const = 0;
  virtual uint64_t Size() = 0;

  // Copies up to `count` bytes from `source` at its position in 2048-byte steps. Returns
  // the bytes copied (fewer when the source ends early), or 0 when a write came up short.
  virtual uint64_t CopyFrom(DataStream& source, uint64_t count);
  // Looks for a byte-order mark at the start: FF FE answers true (UTF-16) and leaves the
  // position after it; EF BB BF answers false and leaves the position after it (the text
  // is then 8-bit, not UTF-8); anything else answers false and restores the position.
  virtual bool DetectEncoding();

  // Reads `count` UTF-16 code units into `out` as UTF-8; a count of −1 first reads an
  // unsigned 32-bit count from the stream. A count larger than what remains in the stream
  // is refused before anything is allocated (false, one log line, position after the count).
  bool ReadWideString(std::string& out, int64_t count);

  // Bytes from the position to the end (0 when closed or past the end).
  uint64_t Remaining();

  // True when the last ReadLine stopped at its capacity inside a longer line.
  bool LastLineCut() const { return lastLineCut_; }
  // True once a read met malformed text (see ReadLine).
  bool HadTextError() const { return textError_; }
  // True once bytes could not be written: a WriteLine cut short (a full disk, the end of a
  // fixed block) or, for a file, any failed write, flush, seek or close. Writers of files
  // check it, after closing, before they keep what they wrote.
  bool HadWriteError() const { return writeError_; }

 protected:
  // Called by readers when decoding met malformed text: sets the flag, logs once.
  void NoteTextError(const char* what);
  // Appends `count` characters of line text (UTF-16LE units when `wide`, else ANSI bytes) to
  // `line` as UTF-8, noting malformed text.
  void DecodeLine(std::string& line, const void* bytes, size_t count, bool wide);
  // Called when bytes were refused: sets the flag, logs once.
  void NoteWriteError();
  // WideLineRoom when the block lacks the room: a stream that keeps one hands on what it
  // holds and answers the start of its emptied block, or null (see WideLineRoom).
  virtual char* MakeWideLineRoom(size_t bytes);
  bool lastLineCut_ = false;
  // The block of WideLineRoom: the next line goes to lineAt_, and lines end no later than
  // lineEnd_. A stream without one keeps both null; one whose text is not UTF-16 keeps
  // lineEnd_ at or before lineAt_.
  char* lineAt_ = nullptr;
  char* lineEnd_ = nullptr;

 private:
  bool textError_ = false;
  bool writeError_ = false;
  std::string entryLine_;  // kept to spare an allocation per entry line
};

}  // namespace caldrix
