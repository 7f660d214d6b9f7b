#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "persist/datastream.h"
#include "platform/files.h"

namespace caldrix {

// A stream over a file named by a data path (resolved with GetFullDataPath, then turned
// into a native path by the file layer, case resolved as the stored path expects).
class FileStream : public DataStream {
 public:
  // Open modes, as the files of the program use them.
  enum OpenMode : int32_t {
    kRead = 0,             // existing file, read only
    kCreate = 1,           // create or truncate, write only
    kAppend = 2,           // create or append, write only
    kReadWrite = 3,        // existing file, read and write
    kCreateReadWrite = 4,  // create or truncate, read and write
  };

  FileStream() = default;
  ~FileStream() override;
  FileStream(const FileStream&) = delete;
  FileStream& operator=(const FileStream&) = delete;

  // Closes any open file, then opens `path`. With text mode kDetect, read modes settle the
  // mode from the byte-order mark, kCreate writes the UTF-16 mark FF FE; other modes leave
  // it. Any other open-mode value opens for reading without the encoding step. Only regular
  // files open (kCreate and kAppend also write to a device): a folder, pipe, socket or
  // device is refused at once, never waited for. A failure leaves the stream closed and logs
  // one line: a debug line for a missing file, a warning saying why for anything else.
  virtual bool Open(std::string_view path, int32_t openMode, TextMode textMode);
  // Open without the log line: the status says why the file did not open, for a caller that
  // tells the user (a path the file layer refuses gives kInvalidPath).
  platform::FileStatus TryOpen(std::string_view path, int32_t openMode, TextMode textMode);

  // Opens a new file, for writing, that takes the place of the file at `path` (a data path,
  // as for Open) only when Commit succeeds: until then the old file stays as it was, and a
  // Close without Commit removes what was written. Text mode kDetect writes the UTF-16 mark
  // FF FE. Says why when the file cannot be created beside the target (read-only target or
  // folder, missing folder, a folder in its place; see platform::FileReplacement).
  platform::FileStatus OpenReplacement(std::string_view path, TextMode textMode);
  // Puts the replacement in the target's place, flushed to the disk first, and closes the
  // stream. Fails, removing the replacement and leaving the target, when any write to it
  // failed (HadWriteError) or the system refuses a step; the status says why.
  platform::FileStatus Commit();
  // The native path of the replacement being written (empty when none is).
  std::string ReplacementPath() const;

  void Close() override;
  size_t Read(void* destination, size_t count) override;
  size_t Write(const void* source, size_t count) override;
  size_t ReadLine(std::string& line, size_t capacity) override;
  size_t WriteLine(std::string_view text) override;
  size_t WriteEntryLine(std::string_view head, std::string_view key,
                        std::string_view value) override;
  void Seek(uint64_t position) override;
  void SeekEnd() override;
  uint64_t Tell() override;
  bool IsOpen() const override { return file_ != nullptr; }
  // A stream opened only for reading keeps the size the file had when it was opened, and
  // ReadLine never reads past it.
  uint64_t Size() override;
  // Text mode not kDetect: true without reading. Otherwise FF FE keeps kDetect (lines are
  // UTF-16) and answers true; anything else settles kAnsi and answers false.
  bool DetectEncoding() override;

  const std::string& path() const { return path_; }
  TextMode textMode() const { return textMode_; }
  void SetTextMode(TextMode mode) {
    textMode_ = mode;
    OpenLineBlock();
  }
  // Pushes written bytes to the operating system (the caller of an atomic save then syncs).
  // False, noted in HadWriteError, when they could not be written.
  bool Flush();

 private:
  // Opened with a mode that writes: only then are seek and close failures write errors.
  bool IsWriting() const;
  // fseek with the failure noted for a writer (the seek's flush may have lost bytes).
  bool SeekTo(int64_t offset, int whence);
  int ReadUnit(bool wide);  // next byte or UTF-16 unit, −1 at the end
  void UnreadUnit(bool wide);
  bool IsReadOnly() const;
  // A reader keeps its own buffer of the file: seeking back within it (line readers do, for
  // every block they look for) costs nothing, and the position is known without asking the
  // system. The file's own position is always the end of the buffered bytes.
  bool Buffered() const { return buffered_; }
  bool Refill();
  int GetByte();
  void UngetByte(int byte);

  std::vector<char> buffer_;
  std::u16string wideLine_;   // the units of the line being read, kept to spare an allocation
  uint64_t bufferStart_ = 0;  // the file offset of buffer_[0]
  size_t bufferPos_ = 0;      // the next byte to read
  size_t bufferEnd_ = 0;      // bytes held
  bool buffered_ = false;

  // WriteLine (`entry` false: the value alone) and WriteEntryLine.
  size_t PutLine(std::string_view head, std::string_view key, bool entry, std::string_view value);
  // Writes the lines kept for the replacement (see pending_), noting a failure.
  void WritePending();
  // The bytes kept in pending_ (none without a replacement).
  size_t PendingSize() const {
    return replacement_ ? static_cast<size_t>(lineAt_ - pending_.get()) : 0;
  }
  // Lets writers put their lines in pending_ (see WideLineRoom) while a replacement is
  // written as UTF-16, and not otherwise.
  void OpenLineBlock();
  char* MakeWideLineRoom(size_t bytes) override;
  // Hands encoded bytes to the file, noting a failure, and starts the disk writes of a
  // replacement as it grows; returns the bytes the file took.
  size_t PutBytes(const char* bytes, size_t count);

  std::unique_ptr<platform::FileReplacement> replacement_;  // set while writing one
  // Bytes handed to the replacement's file, and the count at which its disk writes start next.
  uint64_t replacementBytes_ = 0;
  uint64_t nextWriteback_ = 0;
  // The lines of a replacement are encoded into this block and given to the file a block at
  // a time, not one call per line; the next byte goes to lineAt_. Every other use of the stream
  // writes them out first, so positions and sizes are as if each line had been written at once; a
  // failed write shows when its block is written, no later than Commit. The replacement's C stream
  // has no buffer: a block goes to the system as it stands, in one call, as a single large write
  // would.
  static constexpr size_t kPendingCapacity = 256 * 1024;
  std::unique_ptr<char[]> pending_;
  std::string lineBytes_;  // a writer's line, encoded; kept to spare an allocation per line

  std::FILE* file_ = nullptr;
  std::string path_;
  int32_t openMode_ = kRead;
  TextMode textMode_ = TextMode::kUtf16;
  uint64_t openedSize_ = 0;  // the file's size when it was opened
};

}  // namespace caldrix
