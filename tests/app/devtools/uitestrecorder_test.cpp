#include "app/devtools/uitestrecorder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/devtools/uitestrecorderhost.h"
#include "foundation/log.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "persist/appservices.h"
#include "persist/nativepath.h"
#include "platform/inputrecord.h"
#include "support/tempdir.h"

namespace caldrix {
namespace {

using platform::InputRecord;

InputRecord Mouse(int32_t dx, int32_t dy, uint32_t flags, int32_t wheel = 0) {
  InputRecord record;
  record.type = InputRecord::Type::kMouse;
  record.dx = dx;
  record.dy = dy;
  record.flags = flags;
  record.wheelDelta = wheel;
  return record;
}

InputRecord Key(uint16_t vk, uint16_t scan, uint32_t flags) {
  InputRecord record;
  record.type = InputRecord::Type::kKey;
  record.vk = vk;
  record.scanCode = scan;
  record.flags = flags;
  return record;
}

// Plays the program's part: answers the options dialogs, counts what the recorder asks for
// and stands in for the toolkit's input stream.
class RecorderHost : public UITestRecorderHost {
 public:
  bool AskRecordOptions(bool& newFile) override {
    newFile = optionNewFile;
    return answerOk;
  }
  bool AskPlayOptions(bool& loop, bool& randomDelay, bool& newFile) override {
    loop = optionLoop;
    randomDelay = optionDelay;
    newFile = optionNewFile;
    return answerOk;
  }
  bool StartNewDesign() override {
    ++newDesigns;
    return true;
  }
  void OpenSampleDesign() override {
    ++samplesOpened;
    played.push_back("sample");
  }
  bool IsWritable(const std::string&) override { return writable; }
  void ResetUiState() override { ++uiResets; }
  void WatchInput(std::function<void(const InputRecord&)> watch) override {
    observer = std::move(watch);
  }
  bool InjectInput(const InputRecord& record) override {
    played.push_back(UITestRecorder::FormatLine(record));
    return acceptInput;
  }
  void StartPlaybackTimer() override { timerRunning = true; }
  void KillPlaybackTimer() override { timerRunning = false; }
  void Sleep(int ms) override { sleeps.push_back(ms); }

  // The user makes input while the recorder watches.
  void Input(const InputRecord& record) {
    if (observer) observer(record);
  }

  bool answerOk = true;
  bool optionNewFile = false;
  bool optionLoop = false;
  bool optionDelay = false;
  bool writable = true;
  bool acceptInput = true;
  int newDesigns = 0;
  int samplesOpened = 0;
  int uiResets = 0;
  bool timerRunning = false;
  std::function<void(const InputRecord&)> observer;
  std::vector<std::string> played;
  std::vector<int> sleeps;
};

class UITestRecorderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static const bool stringsLoaded = LoadStringTable(CALDRIX_SOURCE_DIR);
    ASSERT_TRUE(stringsLoaded);
    SetMessagePresenter([this](MessageKind, const std::string& text) {
      messages.push_back(text);
      return kAnswerOk;
    });
    SetLogSink([this](LogLevel, std::string_view line) { log.emplace_back(line); });
  }
  void TearDown() override {
    SetMessagePresenter(nullptr);
    SetLogSink(nullptr);
  }

  bool LoggedStart(const std::string& prefix) const {
    for (const std::string& entry : log)
      if (entry.starts_with(prefix)) return true;
    return false;
  }

  std::string PathOf(const std::string& name) const { return (dir.path() / name).string(); }

  bool Logged(const std::string& line) const {
    for (const std::string& entry : log)
      if (entry == line) return true;
    return false;
  }

  test::TempDir dir;
  RecorderHost host;
  std::vector<std::string> messages;
  std::vector<std::string> log;
};

TEST(UITestRecorderLineTest, FormatsEveryValueAsUnsigned) {
  EXPECT_EQ(UITestRecorder::FormatLine(Mouse(32768, 100, 0x8800, -120)),
            "M,32768,100,4294967176,34816");
  EXPECT_EQ(UITestRecorder::FormatLine(Mouse(5, 6, 0x8001)), "M,5,6,0,32769");
  EXPECT_EQ(UITestRecorder::FormatLine(Key(65, 30, 2)), "K,65,30,2");
}

TEST(UITestRecorderLineTest, ParsesMouseAndKeyLines) {
  const struct {
    const char* line;
    std::optional<InputRecord> record;
  } cases[] = {
      {"M,32768,100,4294967176,34816", Mouse(32768, 100, 0x8800, -120)},
      {"M,1,2,120,34816", Mouse(1, 2, 0x8800, 120)},
      // Only the low word of the mouse data is the wheel delta.
      {"M,1,2,65656,34816", Mouse(1, 2, 0x8800, 120)},
      {"K,65,30,2", Key(65, 30, 2)},
      {"K,46,83,1", Key(46, 83, 1)},
      {"M,1,2,3", std::nullopt},
      {"M,1,2,3,4,5", std::nullopt},
      {"K,65,30", std::nullopt},
      {"K,65,30,2,0", std::nullopt},
      {"X,1,2,3", std::nullopt},
      {"", std::nullopt},
      {"M,a,2,3,4", std::nullopt},
      {"K,65,,2", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(UITestRecorder::ParseLine(c.line), c.record) << c.line;
}

TEST_F(UITestRecorderTest, FileRoundTripsAsUtf16WithCrLf) {
  const std::vector<InputRecord> records = {Mouse(100, 200, 0x8002), Mouse(100, 200, 0x8004),
                                            Mouse(0, 65535, 0x8800, -120), Key(65, 30, 0),
                                            Key(65, 30, 2)};
  const std::string path = PathOf("session.txt");
  ASSERT_TRUE(UITestRecorder::WriteFile(path, records));
  const std::string bytes = test::TempDir::Read(path);
  ASSERT_GE(bytes.size(), 4u);
  EXPECT_EQ(bytes.substr(0, 2), std::string("\xFF\xFE", 2));
  EXPECT_EQ(bytes.substr(bytes.size() - 4), std::string("\r\0\n\0", 4));
  EXPECT_EQ(test::TempDir::ReadUtf16(path),
            "M,100,200,0,32770\r\nM,100,200,0,32772\r\nM,0,65535,4294967176,34816\r\n"
            "K,65,30,0\r\nK,65,30,2\r\n");
  std::vector<InputRecord> read;
  ASSERT_TRUE(UITestRecorder::ReadFile(path, read));
  EXPECT_EQ(read, records);
}

TEST_F(UITestRecorderTest, ReadingTakesEightBitTextAndStopsAtTheFirstMalformedLine) {
  const auto path = dir.Write("old.txt", "K,65,30,0\r\nM,1,2,0,32769\r\nM,1,2\r\nK,66,48,0\r\n");
  std::vector<InputRecord> read;
  ASSERT_TRUE(UITestRecorder::ReadFile(path.string(), read));
  EXPECT_EQ(read, (std::vector<InputRecord>{Key(65, 30, 0), Mouse(1, 2, 0x8001)}));
  EXPECT_FALSE(UITestRecorder::ReadFile(PathOf("missing.txt"), read));
}

TEST_F(UITestRecorderTest, RecordsUntilEscAndWritesTheFile) {
  const std::string path = PathOf("rec.txt");
  UITestRecorder recorder(host, path, true);
  ASSERT_EQ(recorder.state(), UITestRecorder::kRecording);
  EXPECT_EQ(host.uiResets, 1);
  EXPECT_EQ(host.newDesigns, 0);
  EXPECT_TRUE(Logged("Recording " + NativeDisplayPath(path)));
  host.Input(Mouse(10, 20, 0x8002));
  host.Input(Mouse(10, 20, 0x8004));
  host.Input(Key(65, 30, 0));
  host.Input(Key(27, 1, 0));  // Esc: stops, never recorded
  host.Input(Key(27, 1, 2));
  host.Input(Key(66, 48, 0));
  EXPECT_EQ(recorder.state(), UITestRecorder::kRecordingStopped);
  EXPECT_FALSE(host.observer);
  std::vector<InputRecord> read;
  ASSERT_TRUE(UITestRecorder::ReadFile(path, read));
  EXPECT_EQ(read, (std::vector<InputRecord>{Mouse(10, 20, 0x8002), Mouse(10, 20, 0x8004),
                                            Key(65, 30, 0)}));
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.front(), GetResString(19120));
  EXPECT_EQ(messages.back(), FillTextPlaceholder(GetResString(19122), NativeDisplayPath(path)));
}

TEST_F(UITestRecorderTest, RecordingStartsFromANewDesignWhenAsked) {
  host.optionNewFile = true;
  UITestRecorder recorder(host, PathOf("rec.txt"), true);
  EXPECT_EQ(host.newDesigns, 1);
}

TEST_F(UITestRecorderTest, StaysIdleWhenItCannotStart) {
  {
    host.answerOk = false;
    UITestRecorder recorder(host, PathOf("rec.txt"), true);
    EXPECT_EQ(recorder.state(), UITestRecorder::kIdle);
    EXPECT_FALSE(host.observer);
    UITestRecorder player(host, PathOf("rec.txt"), false);
    EXPECT_EQ(player.state(), UITestRecorder::kIdle);
    EXPECT_TRUE(messages.empty());
  }
  {
    host.answerOk = true;
    host.writable = false;
    UITestRecorder recorder(host, PathOf("rec.txt"), true);
    EXPECT_EQ(recorder.state(), UITestRecorder::kIdle);
    EXPECT_FALSE(host.observer);
    EXPECT_EQ(messages.size(), 1u);  // the write error, not the start message
    EXPECT_TRUE(LoggedStart("Last: "));
  }
  {
    messages.clear();
    const std::string missing = PathOf("missing.txt");
    UITestRecorder player(host, missing, false);
    EXPECT_EQ(player.state(), UITestRecorder::kIdle);
    EXPECT_FALSE(host.timerRunning);
    EXPECT_EQ(messages, std::vector<std::string>{
                            FillTextPlaceholder(GetResString(6138), NativeDisplayPath(missing))});
  }
}

TEST_F(UITestRecorderTest, AFailedWriteIsReportedInsteadOfSaved) {
  const std::string path = (dir.path() / "no-such-folder" / "rec.txt").string();
  UITestRecorder recorder(host, path, true);
  ASSERT_EQ(recorder.state(), UITestRecorder::kRecording);
  host.Input(Key(65, 30, 0));
  recorder.Stop();
  EXPECT_EQ(recorder.state(), UITestRecorder::kRecordingStopped);
  for (const std::string& message : messages)
    EXPECT_NE(message, FillTextPlaceholder(GetResString(19122), NativeDisplayPath(path)))
        << message;
  EXPECT_EQ(messages.size(), 2u);  // started, then the write error
  EXPECT_TRUE(LoggedStart("Last: "));
}

TEST_F(UITestRecorderTest, PlaysOneRecordPerStepThenStops) {
  const std::string path = PathOf("play.txt");
  ASSERT_TRUE(UITestRecorder::WriteFile(path, {Mouse(1, 2, 0x8002), Key(65, 30, 2)}));
  UITestRecorder player(host, path, false);
  ASSERT_EQ(player.state(), UITestRecorder::kPlaying);
  EXPECT_TRUE(host.timerRunning);
  EXPECT_TRUE(Logged("Playing " + NativeDisplayPath(path)));
  EXPECT_TRUE(player.Step());
  EXPECT_TRUE(player.Step());
  EXPECT_EQ(host.played, (std::vector<std::string>{"M,1,2,0,32770", "K,65,30,2"}));
  EXPECT_FALSE(player.Step());
  EXPECT_EQ(player.state(), UITestRecorder::kPlaybackStopped);
  EXPECT_FALSE(host.timerRunning);
  EXPECT_EQ(messages, std::vector<std::string>{GetResString(19121)});
  EXPECT_TRUE(Logged("Playback stopped"));
}

TEST_F(UITestRecorderTest, LoopsFromTheSampleDesignEveryIteration) {
  host.optionLoop = true;
  host.optionNewFile = true;
  const std::string path = PathOf("play.txt");
  ASSERT_TRUE(UITestRecorder::WriteFile(path, {Key(65, 30, 0)}));
  UITestRecorder player(host, path, false);
  ASSERT_EQ(player.state(), UITestRecorder::kPlaying);
  for (int step = 0; step < 4; ++step) EXPECT_TRUE(player.Step());
  EXPECT_EQ(host.played,
            (std::vector<std::string>{"sample", "sample", "K,65,30,0", "sample", "K,65,30,0"}));
  EXPECT_EQ(player.iteration(), 2);
  EXPECT_TRUE(Logged("Playing iteration 2"));
}

TEST_F(UITestRecorderTest, AnEmptyRecordingLoopsOrStopsAtOnce) {
  const std::string path = PathOf("empty.txt");
  ASSERT_TRUE(UITestRecorder::WriteFile(path, {}));
  {
    host.optionLoop = true;
    UITestRecorder player(host, path, false);
    EXPECT_TRUE(player.Step());
    EXPECT_TRUE(player.Step());
    EXPECT_EQ(player.iteration(), 2);
    EXPECT_TRUE(Logged("Playing iteration 2"));
  }
  host.optionLoop = false;
  UITestRecorder player(host, path, false);
  EXPECT_FALSE(player.Step());
  EXPECT_EQ(messages, std::vector<std::string>{GetResString(19121)});
}

TEST_F(UITestRecorderTest, ARefusedRecordEndsPlayback) {
  const std::string path = PathOf("play.txt");
  ASSERT_TRUE(UITestRecorder::WriteFile(path, {Key(65, 30, 0), Key(66, 48, 0)}));
  host.acceptInput = false;
  UITestRecorder player(host, path, false);
  EXPECT_FALSE(player.Step());
  EXPECT_EQ(player.state(), UITestRecorder::kPlaybackStopped);
  EXPECT_EQ(host.played.size(), 1u);
}

TEST_F(UITestRecorderTest, RandomDelaySleepsBelowFiftyOneMilliseconds) {
  host.optionDelay = true;
  const std::string path = PathOf("play.txt");
  ASSERT_TRUE(UITestRecorder::WriteFile(path, std::vector<InputRecord>(20, Key(65, 30, 0))));
  UITestRecorder player(host, path, false);
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(player.Step());
  ASSERT_FALSE(host.sleeps.empty());
  for (int ms : host.sleeps) {
    EXPECT_GT(ms, 0);
    EXPECT_LE(ms, 50);
  }
}

}  // namespace
}  // namespace caldrix
