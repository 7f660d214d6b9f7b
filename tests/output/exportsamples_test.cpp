/*
 * Drives ExportSamples against a host that draws nothing and notes the requests as text, so that
 * their order can be compared in one list. The exporter's constructor already asks its question,
 * prepares and lists the folder; Step() then takes it on, one tick at a time. The host also owns
 * the settings the export works on, so tests set the drawing size there beforehand and check
 * afterwards what was left behind.
 */
#include "output/exportsamples.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "foundation/math/random.h"
#include "persist/nativepath.h"
#include "persist/settings.h"

namespace caldrix {
namespace {

// Writes down what the export asks of the program, one line per call.
class RecordingExportHost : public SampleExportHost {
 public:
  // Leaves no line in `calls`, so the expected lists don't show the question.
  bool Ask(const std::string&) override { return answer; }
  void Tell(const std::string& text) override { calls.push_back("tell " + text); }
  void Fatal(const std::string& text) override { calls.push_back("fatal " + text); }
  void Close() override { calls.push_back("close"); }
  void Prepare() override { calls.push_back("prepare"); }
  void OpenDesign(const std::string& path) override { calls.push_back("open " + Name(path)); }
  Settings& DesignSettings() override { return settings; }
  void SetViewKind(int kind) override { calls.push_back("view " + std::to_string(kind)); }
  void SavePlanPicture(const std::string& path, int width, int height) override {
    calls.push_back("plan " + Name(path) + " " + std::to_string(width) + "x" +
                    std::to_string(height));
  }
  void SaveViewImage(const std::string& path, int width, int height) override {
    // The suffix comes from the settings at the moment of the call, so the list shows which image
    // was made with RenderToFilePt on.
    calls.push_back("image " + Name(path) + " " + std::to_string(width) + "x" +
                    std::to_string(height) + (settings.RenderToFilePt ? " traced" : ""));
    // Each view image has to start from the same random state, so the export must have zeroed it
    // before this call.
    EXPECT_EQ(RandomState, 0u);
  }
  void StartWalkthrough() override { calls.push_back("walk"); }
  void StopWalkthrough() override { calls.push_back("stop"); }
  void WriteMaterialList(const std::string& path) override {
    calls.push_back("list " + Name(path));
  }
  // The last two parts of a portable path: its folder and file name.
  static std::string Name(const std::string& path) {
    const size_t last = path.rfind('\\');
    // With the only separator at index 0, last - 1 would wrap round to the largest size_t, so that
    // case is caught first. A path with fewer than two separators comes back whole: "ss\\a.jpg"
    // stays as it is, while "x\\ss\\a.jpg" gives "ss\\a.jpg".
    const size_t before = last == std::string::npos || last == 0 ? std::string::npos
                                                                 : path.rfind('\\', last - 1);
    return before == std::string::npos ? path : path.substr(before + 1);
  }

  bool answer = true;
  Settings settings;
  std::vector<std::string> calls;
};

class ExportSamplesTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's folders;
    // the removal below clears what an earlier run with the same id may have left.
    native_ = std::filesystem::temp_directory_path() /
              ("caldrix-exportsamples-" + std::to_string(::getpid()));
    std::filesystem::remove_all(native_);
    std::filesystem::create_directories(native_ / "older");
    // File names are appended to the folder directly, so it has to end in a separator.
    folder_ = PortableFromNative(native_) + "\\";
    host_.settings.DrawingSize = {10.0f, 1.0f};
  }
  void TearDown() override { std::filesystem::remove_all(native_); }
  void Touch(const std::string& name) { std::ofstream(native_ / name) << "x"; }
  // Ticks until the export acts `acts` more times.
  void Run(ExportSamples& exporter, size_t calls) {
    // `calls` is the total to reach, counting calls made before Run. The limit of 2000 ticks ends
    // the loop if the export stalls, and the caller's comparison then fails.
    for (int tick = 0; tick < 2000 && host_.calls.size() < calls; ++tick) exporter.Step();
  }

  std::filesystem::path native_;
  std::string folder_;
  RecordingExportHost host_;
};

// The width starts at 1920 and the height follows the drawing: 10 x 1 gives 192. A 1 x 10 drawing
// would need a height of 19200, so the height stops at 8192 and the width becomes 819.2, cut to
// 819. A side never falls below 32, as 1000 x 1 shows, and a drawing with a zero side gets 1920 x
// 1080.
TEST(ExportSamplesSizeTest, PlanPicturesTakeTheDrawingsShape) {
  const struct {
    float width, height;
    int pictureWidth, pictureHeight;
  } cases[] = {
      {10.0f, 1.0f, 1920, 192},   {1.0f, 10.0f, 819, 8192},   {16.0f, 9.0f, 1920, 1080},
      {0.0f, 5.0f, 1920, 1080},   {5.0f, 0.0f, 1920, 1080},   {1000.0f, 1.0f, 1920, 32},
      {1.0f, 1000.0f, 32, 8192},
  };
  for (const auto& c : cases) {
    int width = 0;
    int height = 0;
    ExportSamples::PlanPictureSize(c.width, c.height, width, height);
    EXPECT_EQ(width, c.pictureWidth) << c.width << " x " << c.height;
    EXPECT_EQ(height, c.pictureHeight) << c.width << " x " << c.height;
  }
}

// Checks the constructor alone, without a tick. The upper-case extension counts too, and A.TVX is
// expected first although it was created second.
TEST_F(ExportSamplesTest, OnlyDesignFilesOfTheFolderItselfAreListed) {
  Touch("b.oyp");
  Touch("A.TVX");
  Touch("notes.txt");
  Touch("older/c.oyp");
  ExportSamples exporter(host_, folder_);
  EXPECT_EQ(exporter.files, (std::vector<std::string>{folder_ + "A.TVX", folder_ + "b.oyp"}));
  EXPECT_EQ(exporter.state, ExportSamples::kOpenDesign);
  EXPECT_EQ(host_.calls, (std::vector<std::string>{"prepare"}));
  EXPECT_TRUE(std::filesystem::is_directory(native_ / "ss"));
  EXPECT_TRUE(std::filesystem::is_directory(native_ / "list"));
}

TEST_F(ExportSamplesTest, EachDesignGivesItsPicturesAndListThenTheProgramCloses) {
  Touch("zahrada.oyp");
  ExportSamples exporter(host_, folder_);
  // Nothing happens in the first 60 ticks of a state.
  for (int tick = 0; tick < ExportSamples::kFramesPerState; ++tick) exporter.Step();
  EXPECT_EQ(host_.calls.size(), 1u);
  // The 13 includes the "prepare" already recorded.
  Run(exporter, 13);
  EXPECT_EQ(host_.calls, (std::vector<std::string>{
                             "prepare",
                             "open " + RecordingExportHost::Name(folder_ + "zahrada.oyp"),
                             "view 0",
                             "plan ss\\zahrada_plan.jpg 1920x192",
                             "view 2",
                             "image ss\\zahrada_persp.jpg 1920x1080",
                             "walk",
                             "image ss\\zahrada_tervalo_gi.jpg 1920x1080",
                             "image ss\\zahrada_tervalo_pt.jpg 1920x1080 traced",
                             "stop",
                             "list list\\zahrada.txt",
                             "tell Export Samples complete.",
                             "close",
                         }));
  // This still holds the plan picture's size, although the later images were asked for at 1920 x
  // 1080.
  EXPECT_EQ(host_.settings.RenderToFileRes, (std::array<int32_t, 2>{1920, 192}));
  EXPECT_EQ(host_.settings.RenderToFilePtSamples, ExportSamples::kPathTracedSamples);
  EXPECT_FALSE(host_.settings.RenderToFilePt);
  EXPECT_EQ(host_.settings.RP_Design, 0xFFFFFFFFu);
  // Once closed it does nothing more.
  for (int tick = 0; tick < 200; ++tick) exporter.Step();
  EXPECT_EQ(host_.calls.size(), 13u);
}

TEST_F(ExportSamplesTest, CancelOrAnEmptyFolderEndsTheProgramBeforeAnyDesign) {
  Touch("zahrada.oyp");
  // Set before the exporter is built, because its constructor asks the question.
  host_.answer = false;
  ExportSamples cancelled(host_, folder_);
  EXPECT_EQ(host_.calls, (std::vector<std::string>{"tell Export Samples canceled", "close"}));
  for (int tick = 0; tick < 200; ++tick) cancelled.Step();
  EXPECT_EQ(host_.calls.size(), 2u);

  std::filesystem::remove(native_ / "zahrada.oyp");
  host_.answer = true;
  // Both exporters share the host, so the cancelled one's calls must go before the next are
  // counted.
  host_.calls.clear();
  ExportSamples empty(host_, folder_);
  // The single call also shows that "prepare" is not reached when no design is found. The
  // subfolder "older" is still there and doesn't count.
  ASSERT_EQ(host_.calls.size(), 1u);
  // rfind from position 0 can match only at the start, so this tests the prefix and leaves out the
  // rest of the message.
  EXPECT_EQ(host_.calls[0].rfind("fatal No files found in ", 0), 0u);
  EXPECT_EQ(empty.state, ExportSamples::kIdle);
}

}  // namespace
}  // namespace caldrix
