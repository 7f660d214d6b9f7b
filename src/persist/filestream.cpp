#include "persist/filestream.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

#include "foundation/log.h"
#include "persist/datapaths.h"
#include "persist/nativepath.h"
#include "persist/textcodec.h"
#include "platform/files.h"

namespace caldrix {

namespace {

constexpr size_t kReadBufferSize = 64 * 1024;

const char* ModeString(int32_t openMode) {
  switch (openMode) {
    case FileStream::kCreate:
      return "wb";
    case FileStream::kAppend:
      return "ab";
    case FileStream::kReadWrite:
      return "r+b";
    case FileStream::kCreateReadWrite:
      return "w+b";
    default:
      return "rb";
  }
}

}  // namespace

FileStream::~FileStream() { Close(); }

bool FileStream::Open(std::string_view path, int32_t openMode, TextMode textMode) {
  const platform::FileStatus status = TryOpen(path, openMode, textMode);
  if (status.ok()) return true;
  // A missing file is an ordinary answer to many callers; anything else is worth a word.
  if (status.error == platform::FileError::kNotFound)
    LogDebug("%s (mode %d)", status.message.c_str(), openMode);
  else
    LogWarning("%s", status.message.c_str());
  return false;
}

platform::FileStatus FileStream::TryOpen(std::string_view path, int32_t openMode,
                                         TextMode textMode) {
  Close();
  path_ = path;
  openMode_ = openMode;
  textMode_ = textMode;
  std::string full = GetFullDataPath(path);
  std::string whyNot;
  std::optional<std::filesystem::path> native = NativeFromPortable(full, &whyNot);
  platform::FileStatus status;
  if (!native) {
    status.error = platform::FileError::kInvalidPath;
    status.message = "Cannot open file '" + path_ + "': " + whyNot;
    return status;
  }
  status = platform::OpenFileStream(*native, ModeString(openMode), file_, openedSize_);
  if (!status.ok()) return status;
  buffered_ = IsReadOnly();
  bufferStart_ = 0;
  bufferPos_ = bufferEnd_ = 0;
  if (textMode_ != TextMode::kDetect) return status;
  if (openMode == kRead || openMode == kReadWrite) {
    DetectEncoding();
  } else if (openMode == kCreate) {
    static const uint8_t kMark[2] = {0xFF, 0xFE};
    Write(kMark, 2);
  }
  return status;
}

platform::FileStatus FileStream::OpenReplacement(std::string_view path, TextMode textMode) {
  Close();
  path_ = path;
  openMode_ = kCreate;
  textMode_ = textMode;
  std::string whyNot;
  std::optional<std::filesystem::path> native = NativeFromPortable(GetFullDataPath(path), &whyNot);
  platform::FileStatus status;
  if (!native) {
    status.error = platform::FileError::kInvalidPath;
    status.message = "Cannot write '" + path_ + "': " + whyNot;
    LogWarning("%s", status.message.c_str());
    return status;
  }
  // Every byte of a replacement is gathered in pending_ and handed to the file a block at a
  // time: a buffer of the C stream as well would only copy each block once more.
  auto replacement = std::make_unique<platform::FileReplacement>();
  status = replacement->Create(*native, false);
  if (!status.ok()) {
    LogWarning("%s", status.message.c_str());
    return status;
  }
  replacement_ = std::move(replacement);
  replacementBytes_ = 0;
  nextWriteback_ = 0;
  if (!pending_) pending_ = std::make_unique_for_overwrite<char[]>(kPendingCapacity);
  lineAt_ = pending_.get();
  file_ = replacement_->stream();
  openedSize_ = 0;
  buffered_ = false;
  OpenLineBlock();
  if (textMode_ == TextMode::kDetect) {
    static const uint8_t kMark[2] = {0xFF, 0xFE};
    Write(kMark, 2);
  }
  return status;
}

void FileStream::OpenLineBlock() {
  if (!replacement_) {
    lineAt_ = lineEnd_ = nullptr;
    return;
  }
  lineEnd_ = textMode_ != TextMode::kAnsi ? pending_.get() + kPendingCapacity : pending_.get();
}

char* FileStream::MakeWideLineRoom(size_t bytes) {
  if (!replacement_ || textMode_ == TextMode::kAnsi || bytes > kPendingCapacity) return nullptr;
  WritePending();
  return lineAt_;
}

platform::FileStatus FileStream::Commit() {
  platform::FileStatus status;
  if (!replacement_) {
    status.error = platform::FileError::kIo;
    status.message = "No replacement of '" + path_ + "' is open";
    return status;
  }
  WritePending();
  if (HadWriteError()) {
    status.error = platform::FileError::kIo;
    status.message = "Not replacing '" + path_ + "': a write failed";
    Close();
    return status;
  }
  status = replacement_->Commit();
  if (!status.ok()) NoteWriteError();
  replacement_.reset();
  OpenLineBlock();
  file_ = nullptr;
  return status;
}

std::string FileStream::ReplacementPath() const {
  return replacement_ ? replacement_->temporary().string() : std::string();
}

bool FileStream::IsWriting() const { return openMode_ >= kCreate && openMode_ <= kCreateReadWrite; }

bool FileStream::SeekTo(int64_t offset, int whence) {
  if (offset < 0 || offset > std::numeric_limits<long>::max()) {
    if (IsWriting()) NoteWriteError();
    return false;
  }
  // A seek first writes out the buffered bytes; when they cannot be written they are lost,
  // so a writer must hear of it here rather than from a close that finds nothing pending.
  if (std::fseek(file_, static_cast<long>(offset), whence) == 0) return true;
  if (IsWriting()) NoteWriteError();
  return false;
}

void FileStream::Close() {
  if (!file_) return;
  if (replacement_) {
    if (std::ferror(file_)) NoteWriteError();
    // Never committed: the target stays as it was, and what was not written yet does not
    // matter.
    replacement_.reset();
    OpenLineBlock();
    file_ = nullptr;
    return;
  }
  // An earlier buffer flush may have failed with nothing left to report at the close.
  if (IsWriting() && std::ferror(file_)) NoteWriteError();
  // Buffered bytes that cannot reach the disk surface here; the writer must hear of it.
  if (std::fclose(file_) != 0 && IsWriting()) NoteWriteError();
  file_ = nullptr;
  buffered_ = false;
  buffer_ = {};
}

bool FileStream::Flush() {
  if (!file_) return false;
  WritePending();
  if (std::fflush(file_) == 0) return true;
  NoteWriteError();
  return false;
}

size_t FileStream::Read(void* destination, size_t count) {
  if (!file_ || count == 0) return 0;
  WritePending();
  if (!Buffered()) return std::fread(destination, 1, count, file_);
  char* out = static_cast<char*>(destination);
  size_t done = 0;
  while (done < count) {
    if (bufferPos_ == bufferEnd_) {
      // A large read goes straight to the caller; the buffer starts again after it.
      if (count - done >= kReadBufferSize / 2) {
        bufferStart_ += bufferEnd_;
        bufferPos_ = bufferEnd_ = 0;
        const size_t read = std::fread(out + done, 1, count - done, file_);
        bufferStart_ += read;
        done += read;
        break;
      }
      if (!Refill()) break;
    }
    const size_t take = std::min(count - done, bufferEnd_ - bufferPos_);
    std::memcpy(out + done, buffer_.data() + bufferPos_, take);
    bufferPos_ += take;
    done += take;
  }
  return done;
}

bool FileStream::Refill() {
  if (buffer_.size() != kReadBufferSize) buffer_.resize(kReadBufferSize);
  // The last two bytes stay in front, so that a unit just read can always be put back.
  const size_t keep = std::min<size_t>(bufferEnd_, 2);
  std::memmove(buffer_.data(), buffer_.data() + bufferEnd_ - keep, keep);
  bufferStart_ += bufferEnd_ - keep;
  bufferPos_ = keep;
  bufferEnd_ = keep + std::fread(buffer_.data() + keep, 1, kReadBufferSize - keep, file_);
  return bufferEnd_ > bufferPos_;
}

int FileStream::GetByte() {
  if (!Buffered()) return getc_unlocked(file_);
  if (bufferPos_ == bufferEnd_ && !Refill()) return EOF;
  return static_cast<unsigned char>(buffer_[bufferPos_++]);
}

void FileStream::UngetByte(int byte) {
  if (!Buffered()) {
    std::ungetc(byte, file_);
    return;
  }
  if (bufferPos_ > 0) --bufferPos_;
}

size_t FileStream::Write(const void* source, size_t count) {
  if (!file_ || count == 0) return 0;
  if (replacement_ && count <= kPendingCapacity) {
    // Kept with the lines (the replacement's stream has no buffer of its own); a failure
    // shows when the block is written, as for a line.
    if (kPendingCapacity - PendingSize() < count) WritePending();
    std::memcpy(lineAt_, source, count);
    lineAt_ += count;
    return count;
  }
  WritePending();
  return PutBytes(static_cast<const char*>(source), count);
}

void FileStream::Seek(uint64_t position) {
  if (!file_) return;
  WritePending();
  if (position > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
    if (IsWriting()) NoteWriteError();
    return;
  }
  if (Buffered()) {
    if (position >= bufferStart_ && position - bufferStart_ <= bufferEnd_) {
      bufferPos_ = static_cast<size_t>(position - bufferStart_);
      return;
    }
    if (!SeekTo(static_cast<int64_t>(position), SEEK_SET)) return;
    bufferStart_ = position;
    bufferPos_ = bufferEnd_ = 0;
    return;
  }
  SeekTo(static_cast<int64_t>(position), SEEK_SET);
}

void FileStream::SeekEnd() {
  if (!file_) return;
  WritePending();
  SeekTo(0, SEEK_END);
  if (Buffered()) {
    const long end = std::ftell(file_);
    bufferStart_ = end < 0 ? openedSize_ : static_cast<uint64_t>(end);
    bufferPos_ = bufferEnd_ = 0;
  }
}

uint64_t FileStream::Tell() {
  if (!file_) return 0;
  WritePending();
  if (Buffered()) return bufferStart_ + bufferPos_;
  long position = std::ftell(file_);
  return position < 0 ? 0 : static_cast<uint64_t>(position);
}

uint64_t FileStream::Size() {
  if (!file_) return 0;
  WritePending();
  // Nothing of ours changes a file opened only for reading; asking the system would also
  // throw away the read buffer, which line readers asking once per line cannot afford.
  if (IsReadOnly()) return openedSize_;
  long position = std::ftell(file_);
  if (position < 0 || !SeekTo(0, SEEK_END)) return 0;
  long size = std::ftell(file_);
  SeekTo(position, SEEK_SET);
  return size < 0 ? 0 : static_cast<uint64_t>(size);
}

bool FileStream::DetectEncoding() {
  if (textMode_ != TextMode::kDetect) return true;
  if (DataStream::DetectEncoding()) return true;
  textMode_ = TextMode::kAnsi;
  return false;
}

bool FileStream::IsReadOnly() const {
  return openMode_ != kCreate && openMode_ != kAppend && openMode_ != kReadWrite &&
         openMode_ != kCreateReadWrite;
}

int FileStream::ReadUnit(bool wide) {
  int low = GetByte();
  if (low == EOF || !wide) return low;
  int high = GetByte();
  if (high == EOF) {
    NoteTextError("odd byte count in UTF-16 text");
    return EOF;
  }
  return low | (high << 8);
}

void FileStream::UnreadUnit(bool wide) {
  const size_t units = wide ? 2 : 1;
  if (Buffered()) {
    Seek(Tell() >= units ? Tell() - units : 0);
    return;
  }
  std::fseek(file_, -static_cast<long>(units), SEEK_CUR);
}

size_t FileStream::ReadLine(std::string& line, size_t capacity) {
  line.clear();
  lastLineCut_ = false;
  if (!file_ || capacity == 0) return 0;
  WritePending();
  const bool wide = textMode_ != TextMode::kAnsi;
  // A line never reads past the file's size as opened, so that no caller's loop can outrun
  // the file. An odd last byte of UTF-16 text counts as a unit: reading it reports it.
  uint64_t left = wide ? (Remaining() + 1) / 2 : Remaining();
  auto next = [&]() -> int {
    if (left == 0) return EOF;
    --left;
    return ReadUnit(wide);
  };
  auto putBack = [&]() {
    ++left;
    UnreadUnit(wide);
  };
  std::u16string& units = wideLine_;
  units.clear();
  std::string bytes;
  size_t count = 0;
  // After the text, consumes one line end (CR, LF or CR LF). What follows a CR is looked at
  // one byte at a time, so that the common refusal puts back a single byte with ungetc,
  // which keeps the read buffer; a seek back would throw it away for every such line.
  auto endLine = [&](int c) {
    if (c != '\r' || left == 0) return;
    const int low = GetByte();
    if (low == EOF) return;
    if (low != '\n') {
      UngetByte(low);
      return;
    }
    --left;
    if (!wide) return;
    const int high = GetByte();
    if (high == EOF) {
      NoteTextError("odd byte count in UTF-16 text");
    } else if (high != 0) {
      putBack();  // a unit ending in 0A that is not LF
    }
  };
  for (;;) {
    if (count == capacity - 1) {
      int c = next();
      if (c == '\n' || c == '\r') {
        endLine(c);  // a line that exactly fills the capacity leaves no empty line behind
      } else if (c != EOF) {
        putBack();
        lastLineCut_ = true;
      }
      break;
    }
    if (wide && Buffered()) {
      // The units of the line that the buffer holds whole are taken in one piece, up to the
      // line's end; a unit split across a refill goes the slow way below.
      const size_t whole =
          std::min<uint64_t>({(bufferEnd_ - bufferPos_) / 2, left, capacity - 1 - count});
      if (whole > 0) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(buffer_.data() + bufferPos_);
        size_t taken = 0;
        int unit = 0;
        for (; taken < whole; ++taken) {
          unit = bytes[2 * taken] | (bytes[2 * taken + 1] << 8);
          if (unit == '\n' || unit == '\r') break;
        }
        const size_t at = units.size();
        units.resize(at + taken);
        std::memcpy(units.data() + at, bytes, 2 * taken);
        count += taken;
        left -= taken;
        bufferPos_ += 2 * taken;
        if (taken == whole) continue;
        --left;
        bufferPos_ += 2;
        endLine(unit);
        break;
      }
    }
    int c = next();
    if (c == EOF) break;
    if (c == '\n' || c == '\r') {
      endLine(c);
      break;
    }
    if (wide)
      units.push_back(static_cast<char16_t>(c));
    else
      bytes.push_back(static_cast<char>(c));
    ++count;
  }
  if (wide)
    DecodeLine(line, units.data(), units.size(), true);
  else
    DecodeLine(line, bytes.data(), bytes.size(), false);
  return count;
}

size_t FileStream::WriteLine(std::string_view text) { return PutLine({}, {}, false, text); }

size_t FileStream::WriteEntryLine(std::string_view head, std::string_view key,
                                  std::string_view value) {
  return PutLine(head, key, true, value);
}

size_t FileStream::PutLine(std::string_view head, std::string_view key, bool entry,
                           std::string_view value) {
  if (!file_) return 0;
  const bool wide = textMode_ != TextMode::kAnsi;
  const size_t bytes = head.size() + key.size() + (entry ? 1 : 0) + value.size();
  if (replacement_ && wide && 2 * bytes + 4 <= kPendingCapacity) {
    // Nearly every line of a design is widened where it is kept, ASCII eight characters at
    // a time; a character is never fewer UTF-8 bytes than UTF-16 units, so the room suffices.
    if (kPendingCapacity - PendingSize() < 2 * bytes + 4) WritePending();
    char* const start = lineAt_;
    char* out = start;
    if (detail::WidenAscii(out, head) && detail::WidenAscii(out + 2 * head.size(), key)) {
      out += 2 * (head.size() + key.size());
      if (entry) {
        std::memcpy(out, "=\0", 2);
        out += 2;
      }
      const size_t valueUnits =
          detail::WidenAscii(out, value) ? value.size() : detail::WidenUtf8(out, value);
      if (valueUnits != SIZE_MAX) {
        out += 2 * valueUnits;
        std::memcpy(out, "\r\0\n\0", 4);
        const size_t characters = static_cast<size_t>(out - start) / 2;
        lineAt_ += 2 * characters + 4;
        return characters;
      }
    }
  }
  if (entry) return DataStream::WriteEntryLine(head, key, value);
  lineBytes_.clear();
  const size_t written = detail::AppendLineBytes(lineBytes_, value, wide);
  if (replacement_) {
    if (kPendingCapacity - PendingSize() < lineBytes_.size()) WritePending();
    if (lineBytes_.size() <= kPendingCapacity) {
      std::memcpy(lineAt_, lineBytes_.data(), lineBytes_.size());
      lineAt_ += lineBytes_.size();
      return written;
    }
  }
  PutBytes(lineBytes_.data(), lineBytes_.size());
  return written;
}

void FileStream::WritePending() {
  const size_t size = PendingSize();
  if (size == 0) return;
  lineAt_ = pending_.get();
  PutBytes(pending_.get(), size);
}

size_t FileStream::PutBytes(const char* bytes, size_t count) {
  // One stream is one thread's: its lock is not needed on every line.
  const size_t written = fwrite_unlocked(bytes, 1, count, file_);
  if (written < count) NoteWriteError();
  if (replacement_) {
    // A design runs to tens of megabytes: its first megabytes go to the disk while the rest
    // is written, instead of all of them in Commit's flush.
    constexpr uint64_t kWritebackStep = 1 << 20;
    replacementBytes_ += count;
    if (replacementBytes_ >= nextWriteback_) {
      if (nextWriteback_ != 0) replacement_->StartWriteback();
      nextWriteback_ = replacementBytes_ + kWritebackStep;
    }
  }
  return written;
}

}  // namespace caldrix
