#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/keyvalue.h"
#include "persist/objectref.h"

namespace caldrix {

class DataStream;
class RelativeDataPaths;
struct Matrix;

// Orders paths without regard to case (the custom-file map's key order).
struct PathLessNoCase {
  bool operator()(const std::string& a, const std::string& b) const;
};

// The two names the design package gives a user file: where its bytes are read from now,
// and the name under which the package stores it.
struct CustomFileNames {
  std::string source;
  std::string packaged;
};

// The text persistence of the whole program: one "key=value" line per entry over a
// DataStream (designs, clipboard blocks, styles, undo data, clones). A writer writes its
// keys in a fixed order and its reader reads them in the same order, each with a default:
// a missing key costs one line read and moves nothing. Keys added in later versions carry a
// level prefix "#n#" so that readers asking at a lower level step over them.
//
// Keys match without regard to case and must be followed directly by "="; values are taken
// literally (no quoting, no trimming) and never hold CR or LF. An empty line ends every
// forward search like the end of the stream does.
//
// One instance serves one save or load on one thread. Text is UTF-8 here; the underlying
// stream stores it as UTF-16LE or 8-bit text. It is also the key=value writer and reader that
// values below this layer (curves, ranges) save themselves to, at level 0.
class PersistStream : public KeyValueWriter, public KeyValueReader {
 public:
  enum Mode : uint8_t { kWrite = 0, kRead = 1 };

  // Lines are read with this capacity (characters, with room for a terminator), so a line
  // holds at most kLineCapacity − 1 characters and a value at most kMaxValue.
  static constexpr size_t kLineCapacity = 32768;
  static constexpr size_t kMaxValue = 32767;
  // Strings, texts and paths are cut to this many characters before writing.
  static constexpr size_t kMaxText = 32667;
  // Bytes of one "Data%d" line of a blob (512 hex digits).
  static constexpr uint32_t kHexLineBytes = 256;

  // `stream` is not owned and must outlive this object; it is left open.
  PersistStream(DataStream* stream, Mode mode, bool collectCustomData = false);
  ~PersistStream() override;
  PersistStream(const PersistStream&) = delete;
  PersistStream& operator=(const PersistStream&) = delete;

  DataStream* stream() const { return stream_; }
  Mode mode() const { return mode_; }
  bool IsReading() const { return mode_ == kRead; }

  // ---- Lines -------------------------------------------------------------------------

  // Writes "key=value", or "#level#key=value" for a level above 0, and returns the
  // stream's WriteLine count. A line whose key and value reach the line limit (key length +
  // value length + 4 ≥ 32,768 characters) is not written: it logs "Persist string exceeds
  // max length: name='%s'", returns 0 and marks the stream failed, so the save that is
  // under way reports an error instead of writing a file that cannot be read back.
  size_t WriteEntry(std::string_view key, std::string_view value, uint32_t level = 0);

  // True when the write side met an entry it could not write (see WriteEntry) or the
  // underlying stream refused bytes. A save must check this before it replaces its target.
  bool Failed() const { return failed_; }
  // The key of the first entry that failed, for the user's message.
  const std::string& failedKey() const { return failedKey_; }
  // Text of this stream formatted apart, through `part`, and then put into this stream's
  // stream: an entry `part` refused fails this stream as one of its own would (the first
  // failure keeps its key). Parts are taken in the order their text was put in.
  void TakeFailure(const PersistStream& part);

  // Reads lines forward from the position. A line with `key` (any level) puts its value in
  // value() and answers true. A line of a higher level than `level` is skipped. Any other
  // line, an empty line or the end returns the position to where the call began and
  // answers false; the caller keeps its default. With SetSeekNextKey(true) the call first
  // looks forward for the key (SeekKey).
  bool ReadValue(std::string_view key, uint32_t level = 0);
  // The value of the last successful ReadValue (UTF-8, at most kMaxValue characters).
  const std::string& value() const { return value_; }

  // Looks forward for an unprefixed line of `key`; found: the position is at its start and
  // the answer true. Otherwise false, with the position after the lines read.
  bool SeekKey(std::string_view key);
  // Makes the next ReadValue look forward for its key first; clears itself.
  void SetSeekNextKey(bool seek) { seekNextKey_ = seek; }

  // Finds the "FileVersion" line from the position, reads it and keeps it (0 when absent).
  uint32_t ReadFileVersion();

  // ---- Repairs and bookkeeping of a whole file ----------------------------------------
  // With repairs on, a read that meets a line that is not its key (at its level or below)
  // looks closer before it gives up, so that one damaged line does not make every read after
  // it miss: a line whose key differs from the one asked for (of four characters or more) in
  // one character only is taken as that key, damaged; and up to kRepairLookahead lines that
  // no read asks for are passed over when the key asked for (not a block's head: its readers
  // look further on) follows them. Either is noted as damage, and so is a number (ReadInt,
  // ReadUInt, ReadFloat) with more after it or none at all. Readers of files this program
  // writes itself turn it on: there every key stands where its reader looks for it.
  void SetRepairKeys(bool repair) { repairKeys_ = repair; }
  static constexpr int kRepairLookahead = 2;

  // The next line as it stands, whatever it holds (a kept block's text); false at the end of
  // the stream. An empty line is a line here. `cut` (may be null) tells whether the line was
  // longer than a line of the file can be (its rest is dropped).
  bool ReadRawLine(std::string& line, bool* cut = nullptr);
  // Writes `line` as it stands, under the limits of WriteEntry (a line too long is refused
  // and fails the stream).
  size_t WriteRawLine(std::string_view line);
  uint32_t fileVersion() const { return fileVersion_; }

  // ---- Typed values: writing (level 0 unless given) -----------------------------------

  void WriteInt(std::string_view key, int32_t value, uint32_t level = 0);    // "%d"
  void WriteUInt(std::string_view key, uint32_t value, uint32_t level = 0);  // "%u"
  void WriteFloat(std::string_view key, float value, uint32_t level = 0);    // FormatFloatShort
  // Cut to kMaxText characters, then at the first CR and at the first LF.
  void WriteString(std::string_view key, std::string_view text, uint32_t level = 0);
  // Several lines: cut to kMaxText characters, each LF stored as character 8 (CR kept).
  void WriteText(std::string_view key, std::string_view text);
  // Values joined by "," in the short float form.
  void WriteVec2(std::string_view key, float x, float y);
  void WriteVec4(std::string_view key, float x, float y, float z, float w);
  // Key "Xform": the 16 values row by row.
  void WriteXform(const Matrix& matrix);
  // Stores `path` in its portable form (MapCustomDataPath); an empty key or path gives an
  // empty value. Cut to kMaxText characters and at the first CR or LF.
  void WritePath(std::string_view key, std::string_view path);
  // "Index" ("%d") then "Magic" ("%u").
  void WriteObjectRef(const ObjectRef& ref);
  // "NumBytes", "UCNumBytes" and the "Data%d" lines: zlib-compressed when that shrinks the
  // bytes (UCNumBytes is then the original size), else the bytes themselves (UCNumBytes 0).
  void WriteBlob(const void* data, uint32_t count);
  // One "Data%d" line per 256 bytes (uppercase hex pairs), counting from Data0.
  void WriteHexLines(const void* data, uint32_t count);

  // ---- Typed values: reading ---------------------------------------------------------
  // A missing key leaves `value` as it was (the caller's default) and answers false. Numbers
  // are read the way the C library reads them: leading blanks and a sign are accepted, the
  // number ends at the first character that cannot continue it, no digits read as 0.

  // A whole number beyond 32 bits is clamped to them and noted as damage.
  bool ReadInt(std::string_view key, int32_t& value, uint32_t level = 0);  // 32-bit
  // 64-bit conversion kept as its low 32 bits ("-1" gives 4294967295).
  bool ReadUInt(std::string_view key, uint32_t& value, uint32_t level = 0);
  // A value that is no finite float ("nan", "inf", "1e308") leaves `value` as it was and is
  // noted as damage (one log line naming the key).
  bool ReadFloat(std::string_view key, float& value, uint32_t level = 0);
  // The checked conversion of a property row's number, whose values lie in [minimum,
  // maximum] (the row's range): read as above, and a value outside the range is clamped into
  // it and noted as damage. No writer writes such a value, so the design that holds it opens
  // as damaged and is never saved over.
  bool ReadFloat(std::string_view key, float& value, float minimum, float maximum,
                 uint32_t level = 0);
  bool ReadInt(std::string_view key, int32_t& value, int32_t minimum, int32_t maximum,
               uint32_t level = 0);
  // The text after "=" as it stands; a missing key gives `defaultText`.
  bool ReadString(std::string_view key, std::string& text, std::string_view defaultText = {},
                  uint32_t level = 0);
  // Level 0; every character 8 becomes LF; a missing key gives `defaultText`.
  bool ReadText(std::string_view key, std::string& text, std::string_view defaultText = {});
  // Scans "%f,%f" (four values for ReadVec4); values that scan are stored, the others keep
  // their defaults. True when the key was found and every value scanned.
  bool ReadVec2(std::string_view key, float& x, float& y, uint32_t level = 0);
  bool ReadVec4(std::string_view key, float& x, float& y, float& z, float& w, uint32_t level = 0);
  // "Xform" at level 0. Missing, or fewer than 16 values: the identity and false.
  bool ReadXform(Matrix& matrix);
  // "Index" (0 when absent) then "Magic" (0 when absent), both at level 0.
  ObjectRef ReadObjectRef();

  // Reads a blob written by WriteBlob into `out` and returns its size; 0 when "NumBytes" is
  // missing or 0, when data lines are missing, short or not hexadecimal, when the declared
  // sizes cannot fit in what remains of the stream, or when the bytes do not inflate to
  // exactly "UCNumBytes" (each logged once). With `expectedSize` not −1 a blob of another
  // size returns 0 (its bytes are still in `out`).
  uint32_t ReadBlob(std::vector<uint8_t>& out, int64_t expectedSize = -1);
  // Reads `count` bytes from the lines "Data0", "Data1", ...; returns count, or 0 on a
  // missing line or a character that is not a hex digit.
  uint32_t ReadHexLines(std::vector<uint8_t>& out, uint32_t count);

  // Readers that refuse what they read (a count no writer makes, a blob that does not
  // decode) note it here, saying what they refused: the design reader then treats the file
  // as damaged. The first note is kept.
  void NoteDamage(std::string_view what);
  // With repairs on, notes damage when the value just read (of `key`) is not one number whole:
  // `consumed` characters of it were read as the number. Readers that parse a value themselves
  // call it so that the rest of a value, lost on the next save, does not go unnoticed.
  void CheckNumber(std::string_view key, size_t consumed);
  bool damaged() const { return !damage_.empty(); }
  const std::string& damage() const { return damage_; }
  // A reader refused the record it reads (KeyValueReader::RefuseBlock): noted as damage, and
  // held until the loader of the object takes it.
  void RefuseBlock(std::string_view what) override;
  // Whether a reader refused since the last call; clears the refusal.
  bool TakeBlockRefusal() {
    const bool refused = blockRefused_;
    blockRefused_ = false;
    return refused;
  }

  // KeyValueWriter and KeyValueReader: WriteEntry and ReadValue at level 0.
  void Write(std::string_view key, std::string_view value) override { WriteEntry(key, value); }
  bool Read(std::string_view key, std::string& value) override;
  // Logs the first value of this stream that took its default; the others are not logged.
  void NoteDefault(std::string_view key, std::string_view problem) override;
  // Counts are claimed against the size of the underlying stream: together they may ask for
  // at most as many bytes as it holds.
  bool CanHold(int64_t count, uint32_t minBytes) override;

  // ---- Handles and custom data -------------------------------------------------------

  // The loader's map from a handle saved in the file to the handle of the object created
  // for it, so that saved references can be translated after loading.
  void MapHandle(const ObjectRef& saved, const ObjectRef& current);
  // The mapped handle, or {-1, 0} when the saved handle is unknown.
  ObjectRef FindMappedHandle(const ObjectRef& saved) const;

  // The stored form of a path. Unless this stream collects custom data and the file lies in
  // the user's custom data folder, its relative data form; otherwise its name inside this
  // save's design package, recorded in the custom-file map. A file of an earlier package
  // whose count ("_<n>\") no save can have made keeps its path and is recorded with an
  // empty packaged name, which the package writer reports as not packed.
  std::string MapCustomDataPath(std::string_view path);
  // Called by loaders before they resolve a path read from a design: a path inside a design
  // package ("Custom Data\scene\custom<id>...") has its package mounted (through the hook
  // the data-file manager installs) and makes this stream collect custom data.
  void MountCustomData(std::string_view path);

  bool collectCustomData() const { return collectCustomData_; }
  void SetCollectCustomData(bool collect) { collectCustomData_ = collect; }
  // Decimal number fixed at construction; names this save's design package.
  const std::string& uniqueId() const { return uniqueId_; }
  // "Custom Data\scene\custom<uniqueId>.dat".
  const std::string& packagePath() const { return packagePath_; }
  // Gives this save's package another id (decimal digits), before any path is mapped.
  void SetUniqueId(std::string_view id) {
    uniqueId_ = std::string(id);
    packagePath_ = "Custom Data\\scene\\custom" + uniqueId_ + ".dat";
  }
  const std::map<std::string, CustomFileNames, PathLessNoCase>& customFiles() const {
    return customFiles_;
  }

 private:
  // Reads the next line into line_ (dropping the rest of an over-long line, with a log
  // line), or takes the line already held when the position is where it began. False at an
  // empty line or the end of the stream.
  bool NextLine();
  bool LineMatches(std::string_view key, uint32_t* level, std::string_view* value) const;
  // WriteEntry; with `cutAtLineBreak` the value is first cut at its first CR or LF (found as
  // the line is widened, when it is ASCII up to there).
  size_t PutEntry(std::string_view key, std::string_view value, uint32_t level,
                  bool cutAtLineBreak);
  // The most characters a number entry's value takes (a transform's sixteen values).
  static constexpr size_t kMaxNumberText = 16 * 48;
  // WriteEntry for a value of at most `maxCharacters` (up to kMaxNumberText) ASCII digits,
  // signs, points and commas, which `format(out, wide)` writes at `out` and returns the end
  // of: with `wide` a std::true_type as UTF-16LE, straight where the stream gathers its lines,
  // else as text.
  template <typename Format>
  void WriteNumberEntry(std::string_view key, size_t maxCharacters, uint32_t level,
                        const Format& format);
  // After a line of `key` went to the stream: a write the stream refused fails the save.
  void NoteEntryWritten(std::string_view key);
  // The held line is not `key`: the repairs of SetRepairKeys. True with value_ set when the
  // key was found; false leaves the position anywhere (the caller seeks back).
  bool RepairRead(std::string_view key, uint32_t level);
  // With repairs on, a number value read only in part (`consumed` of its characters) is
  // damage.

  DataStream* stream_;
  // The handle map, an open-addressed table (a power of two of slots, at most half used): a
  // design's objects come in no order of their handles, and a tree or a table of nodes would
  // cost cache misses for every object.
  struct HandleSlot {
    ObjectRef saved;
    ObjectRef current;
    bool used = false;
  };
  std::vector<HandleSlot> handleSlots_;
  size_t handleCount_ = 0;
  std::string line_;
  std::string value_;
  // A value a writer formats, kept to spare an allocation on every line.
  std::string writeValue_;
  // The stored forms of the paths a save writes (made at its first path).
  std::unique_ptr<RelativeDataPaths> relativePaths_;
  Mode mode_;
  bool collectCustomData_;
  bool seekNextKey_ = false;
  bool repairKeys_ = false;
  bool failed_ = false;
  bool overlongReported_ = false;
  bool lastLineWasCut_ = false;
  bool defaultReported_ = false;
  bool blockRefused_ = false;
  uint64_t claimedBytes_ = 0;
  // Where the line in line_ began and ended in the stream (kNoLine: none is held).
  static constexpr uint64_t kNoLine = UINT64_MAX;
  uint64_t lineStart_ = kNoLine;
  uint64_t lineEnd_ = 0;
  std::string failedKey_;
  std::string damage_;
  std::string uniqueId_;
  std::string packagePath_;
  std::map<std::string, CustomFileNames, PathLessNoCase> customFiles_;
  uint32_t fileVersion_ = 0;
};

namespace detail {
// When `line` (with its level prefix, if any) holds `key` directly followed by "=", its value;
// nothing otherwise. Keys compare as ReadValue compares them. `level` (may be null) receives
// the line's level.
std::optional<std::string_view> LineValue(std::string_view line, std::string_view key,
                                          uint32_t* level = nullptr);
// True when the keys `a` and `b` hold as many characters and differ in exactly one (ASCII
// letters compared without case): what one changed bit or unit makes of a key.
bool KeysOneCharacterApart(std::string_view a, std::string_view b);
}  // namespace detail

// What the data-file manager supplies to the custom-data handling of persist streams. Both
// are optional: without them a ".tex" name stands for itself and nothing is mounted.
struct CustomDataHooks {
  // The real file behind a ".tex" name, as the file layers report it (empty: none).
  std::function<std::string(const std::string& texPath)> realFileOfTex;
  // Mounts the design package at this full path unless a layer already holds it.
  std::function<void(const std::string& packageFullPath)> mountPackage;
};
void SetCustomDataHooks(CustomDataHooks hooks);

}  // namespace caldrix
