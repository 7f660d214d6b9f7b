/*
 * Captures input records into a list and saves them as text, or loads such a text and injects its
 * records one step at a time. StartRecorder ends the current recorder, asks for a path and builds
 * a new one, whose constructor asks for the options and starts at once. While recording, the
 * host's callback feeds OnInput until Stop writes the file; while playing, each Step call takes
 * the next record from the same list. The state decides which of these calls has an effect.
 */
#include "app/devtools/uitestrecorder.h"

#include <charconv>
#include <memory>
#include <utility>

#include "app/devtools/uitestrecorderhost.h"
#include "foundation/log.h"
#include "foundation/math/random.h"
#include "foundation/text/stringtable.h"
#include "persist/appservices.h"
#include "persist/filedialogs.h"
#include "persist/filestream.h"
#include "persist/fileutils.h"

namespace caldrix {

namespace {

using platform::InputRecord;

constexpr int kRecorderStopKey = 27;
// Lines longer than this are cut, and the rest read as a line of its own.
constexpr size_t kRecordingLineCapacity = 300;
// The longest random delay after a played record is one less, in milliseconds.
constexpr int kRecorderDelaySpread = 51;
constexpr uint32_t kSessionsTypeName = 10636;
constexpr int kTestUiFolderKind = 28;

// Owns the current recorder; the static is created on first use and starts out null.
std::unique_ptr<UITestRecorder>& CurrentRecorderSlot() {
  static std::unique_ptr<UITestRecorder> current;
  return current;
}

// The comma-separated fields of a line; false when there are more than `count`.
bool SplitRecordingFields(std::string_view line, std::string_view* fields, size_t count,
                          size_t& found) {
  // Empty fields count: "K,,3" gives three fields, the middle one empty, and a trailing comma adds
  // an empty last one.
  found = 0;
  while (true) {
    const size_t comma = line.find(',');
    // Tested before the store, so a line with too many fields never writes past the caller's
    // array.
    if (found == count) return false;
    fields[found++] = line.substr(0, comma);
    if (comma == std::string_view::npos) return true;
    line.remove_prefix(comma + 1);
  }
}

// The whole field must be digits: an empty field, a sign, a space or "12x" gives nothing, as does
// a number too large for 64 bits.
std::optional<uint64_t> RecordingNumber(std::string_view field) {
  uint64_t value = 0;
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
  if (error != std::errc() || end != field.data() + field.size()) return std::nullopt;
  return value;
}

}  // namespace

UITestRecorder::UITestRecorder(UITestRecorderHost& host, std::string path, bool record)
    : host_(host), path_(std::move(path)) {
  if (record)
    StartRecording();
  else
    StartPlayback();
}

UITestRecorder::~UITestRecorder() {
  // The input callback holds `this`, so it must be removed before the object goes. Nothing is
  // saved here; that is left to Stop.
  if (watching_) host_.WatchInput({});
}

void UITestRecorder::StartRecording() {
  bool newFile = newFile_;
  if (!host_.AskRecordOptions(newFile)) return;
  newFile_ = newFile;
  if (newFile_) host_.StartNewDesign();
  // Checked before any input is taken, so an unwritable path shows up now and not after a long
  // recording.
  if (!host_.IsWritable(path_)) {
    ReportFileWriteError(path_);
    return;
  }
  ShowMessageText(MessageKind::kInformation, "Recording started. Press Esc to stop.");
  host_.ResetUiState();
  // Watching begins after the options, the new design and the message, so input handled before
  // this point stays out of the recording.
  host_.WatchInput([this](const InputRecord& record) { OnInput(record); });
  watching_ = true;
  state_ = kRecording;
  LogMessage("Recording %s", path_.c_str());
}

void UITestRecorder::StartPlayback() {
  bool loop = false, randomDelay = false, newFile = false;
  if (!host_.AskPlayOptions(loop, randomDelay, newFile)) return;
  loop_ = loop;
  randomDelay_ = randomDelay;
  newFile_ = newFile;
  if (newFile_) host_.OpenSampleDesign();
  if (!ReadFile(path_, events_)) {
    ShowMessageText(MessageKind::kError, StringPrintf("Error reading %s", path_.c_str()));
    return;
  }
  host_.ResetUiState();
  host_.KillPlaybackTimer();
  host_.StartPlaybackTimer();
  state_ = kPlaying;
  LogMessage("Playing %s", path_.c_str());
}

void UITestRecorder::OnInput(const InputRecord& record) {
  if (state_ != kRecording) return;
  // The stop key ends the recording without being stored, so playback never injects it from a
  // recording made here.
  if (record.type == InputRecord::Type::kKey && record.vk == kRecorderStopKey) {
    Stop();
    return;
  }
  events_.push_back(record);
}

bool UITestRecorder::Step() {
  if (state_ != kPlaying) return false;
  // Every loop starts from the sample design, the first one included.
  if (nextEvent_ == 0 && newFile_) host_.OpenSampleDesign();
  if (nextEvent_ < events_.size()) {
    const InputRecord& record = events_[nextEvent_++];
    // A record that cannot be injected ends the whole playback, even when looping.
    if (!host_.InjectInput(record)) {
      Stop();
      return false;
    }
    if (randomDelay_) {
      // Gives 0 to 50 ms: a draw of 152 leaves 50, and 153 leaves 0, which skips the sleep.
      const int delay = RandomDraw() % kRecorderDelaySpread;
      if (delay != 0) host_.Sleep(delay);
    }
    return true;
  }
  // The wrap takes a step of its own that injects nothing, so a looped file of two records needs
  // three steps a round. The iteration count is 0 in the first round and 1 from the first wrap.
  if (loop_) {
    nextEvent_ = 0;
    ++iteration_;
    LogMessage("Playing iteration %d", iteration_);
    return true;
  }
  Stop();
  return false;
}

void UITestRecorder::Stop() {
  if (watching_) {
    host_.WatchInput({});
    watching_ = false;
  }
  if (state_ == kPlaying) {
    // The state changes before the message is shown, so a Step or a second Stop arriving meanwhile
    // finds nothing left to play or end.
    state_ = kPlaybackStopped;
    ShowMessageText(MessageKind::kInformation, "Playback stopped.");
    LogMessage("Playback stopped");
  } else if (state_ == kRecording) {
    state_ = kRecordingStopped;
    SaveRecording();
  }
  host_.KillPlaybackTimer();
}

void UITestRecorder::SaveRecording() {
  if (!WriteFile(path_, events_)) {
    ReportFileWriteError(path_);
    return;
  }
  ShowMessageText(MessageKind::kInformation, StringPrintf("Recording saved to %s", path_.c_str()));
}

std::string UITestRecorder::FormatLine(const InputRecord& record) {
  std::string line(1, record.type == InputRecord::Type::kKey ? 'K' : 'M');
  const auto append = [&line](uint32_t value) {
    // A 32-bit value has at most 10 digits, so the conversion always fits.
    char digits[16];
    const char* end = std::to_chars(digits, digits + sizeof(digits), value).ptr;
    line += ',';
    line.append(digits, static_cast<size_t>(end - digits));
  };
  if (record.type == InputRecord::Type::kKey) {
    append(record.vk);
    append(record.scanCode);
  } else {
    // Signed values are written as their 32-bit two's complement.
    append(static_cast<uint32_t>(record.dx));
    append(static_cast<uint32_t>(record.dy));
    append(static_cast<uint32_t>(record.wheelDelta));
  }
  append(record.flags);
  return line;
}

std::optional<InputRecord> UITestRecorder::ParseLine(std::string_view line) {
  if (line.empty() || (line[0] != 'M' && line[0] != 'K')) return std::nullopt;
  std::string_view fields[5];
  size_t count = 0;
  if (!SplitRecordingFields(line, fields, 5, count)) return std::nullopt;
  const bool mouse = line[0] == 'M';
  if (count != (mouse ? 5u : 4u)) return std::nullopt;
  uint64_t values[4] = {};
  // Field 0 is the letter, so the numbers start at field 1 and land one place lower in the values.
  for (size_t i = 1; i < count; ++i) {
    const std::optional<uint64_t> value = RecordingNumber(fields[i]);
    if (!value) return std::nullopt;
    values[i - 1] = *value;
  }
  // Casting down to 32 bits and then to signed undoes what FormatLine did: a dx of -3 is stored as
  // 4294967293 and comes back as -3. A wheel value of 4294967176 has the low word 65416, which is
  // -120.
  InputRecord record;
  if (mouse) {
    record.type = InputRecord::Type::kMouse;
    record.dx = static_cast<int32_t>(static_cast<uint32_t>(values[0]));
    record.dy = static_cast<int32_t>(static_cast<uint32_t>(values[1]));
    // The wheel delta is the low word, signed, whatever the high word holds.
    record.wheelDelta = static_cast<int16_t>(static_cast<uint16_t>(values[2] & 0xFFFF));
    record.flags = static_cast<uint32_t>(values[3]);
  } else {
    record.type = InputRecord::Type::kKey;
    record.vk = static_cast<uint16_t>(values[0]);
    record.scanCode = static_cast<uint16_t>(values[1]);
    record.flags = static_cast<uint32_t>(values[2]);
  }
  return record;
}

// Records are appended to what the list already holds. An empty line also ends the reading, and
// the records before it are kept with a true result.
bool UITestRecorder::ReadFile(const std::string& path, std::vector<InputRecord>& records) {
  FileStream file;
  if (!file.Open(path, FileStream::kRead, TextMode::kDetect)) return false;
  std::string line;
  while (file.Tell() < file.Size()) {
    line.clear();
    file.ReadLine(line, kRecordingLineCapacity);
    const std::optional<InputRecord> record = ParseLine(line);
    if (!record) break;
    records.push_back(*record);
  }
  return true;
}

bool UITestRecorder::WriteFile(const std::string& path, const std::vector<InputRecord>& records) {
  FileStream file;
  if (!file.OpenReplacement(path, TextMode::kDetect).ok()) return false;
  for (const InputRecord& record : records) {
    file.WriteLine(FormatLine(record));
    if (file.HadWriteError()) return false;
  }
  // The new file takes the place of the old one only here; the returns above leave without
  // committing.
  return file.Commit().ok();
}

UITestRecorder* CurrentUITestRecorder() { return CurrentRecorderSlot().get(); }

void EndUITestRecorder() {
  // The slot is emptied before Stop runs, so during its messages there is no current recorder and
  // a nested call finds nothing to end. The recorder is deleted on return.
  std::unique_ptr<UITestRecorder> ending = std::move(CurrentRecorderSlot());
  if (ending) ending->Stop();
}

namespace {

void StartRecorder(UITestRecorderHost& host, bool record) {
  // Runs before the file dialog, so a recording in progress is saved first and cancelling the
  // dialog leaves no current recorder.
  EndUITestRecorder();
  std::string path;
  const std::string typeName = GetResString(kSessionsTypeName);
  const bool chosen = record ? ShowSaveFileDialog(".txt", typeName, kTestUiFolderKind, path)
                             : ShowOpenFileDialog(".txt", typeName, kTestUiFolderKind, path);
  if (!chosen) return;
  // The slot is filled only once the constructor returns, so CurrentUITestRecorder is still null
  // while the option dialogs are up.
  CurrentRecorderSlot() = std::make_unique<UITestRecorder>(host, std::move(path), record);
}

}  // namespace

void StartUIRecording(UITestRecorderHost& host) { StartRecorder(host, true); }

void StartUIPlayback(UITestRecorderHost& host) { StartRecorder(host, false); }

}  // namespace caldrix
