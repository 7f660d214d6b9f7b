#include "output/createmovie.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "persist/datapaths.h"
#include "persist/defaultfolders.h"
#include "persist/superfilemgr.h"
#include "persist/nativepath.h"
#include "persist/settings.h"
#include "support/tempdir.h"
#include "ui/uitestwindows.h"
#include "view/mp4boxes.h"

extern "C" {
#include <libavformat/avformat.h>
}

namespace caldrix {
namespace {

// What a movie file holds as libavformat reads it.
struct ProbedStream {
  std::string codec;
  int width = 0;
  int height = 0;
  int64_t frames = 0;
  int sampleRate = 0;
};

std::vector<ProbedStream> ProbeMovie(const std::filesystem::path& file) {
  AVFormatContext* format = nullptr;
  std::vector<ProbedStream> streams;
  if (avformat_open_input(&format, file.string().c_str(), nullptr, nullptr) < 0) return streams;
  if (avformat_find_stream_info(format, nullptr) >= 0) {
    for (unsigned i = 0; i < format->nb_streams; ++i) {
      const AVCodecParameters* p = format->streams[i]->codecpar;
      streams.push_back({avcodec_get_name(p->codec_id), p->width, p->height,
                         format->streams[i]->nb_frames, p->sample_rate});
    }
  }
  avformat_close_input(&format);
  return streams;
}

// A RIFF/WAVE file of `seconds` of a 16-bit tone (`bits` 8 gives 8-bit samples).
std::string WaveFile(int channels, int rate, int bits, float seconds) {
  auto le = [](uint32_t v, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
    return out;
  };
  const int frames = static_cast<int>(rate * seconds);
  std::string data;
  for (int i = 0; i < frames * channels; ++i)
    data += bits == 16 ? le(static_cast<uint16_t>((i % 100) * 300), 2) : le(i % 256, 1);
  const int block = channels * bits / 8;
  const std::string fmt = le(1, 2) + le(channels, 2) + le(rate, 4) + le(rate * block, 4) +
                          le(block, 2) + le(bits, 2);
  const std::string body = "WAVEfmt " + le(16, 4) + fmt + "data" + le(data.size(), 4) + data;
  return "RIFF" + le(body.size(), 4) + body;
}

class CreateMovieTest : public ::testing::Test {
 protected:
  CreateMovieTest() : settings_(Services()) { settings_.MovieSoundFade = 2.0f; }

  static SettingsServices Services() {
    SettingsServices services;
    services.files = GetSuperFileMgr();
    return services;
  }

  std::string Portable(const std::string& name) const {
    return PortableFromNative(dir_.path() / name);
  }

  // Records `frames` plain frames of 64 x 64 into `name` with the writer's own dialogs off.
  bool Record(CreateMf& movie, const std::string& name, int frames, int type = 0) {
    if (!movie.Begin(nullptr, nullptr, Portable(name), 0, type, 0, 64, 64, 30.0f)) return false;
    movie.frameCount = frames;
    for (movie.frameIndex = 0; movie.frameIndex < frames && !movie.error; ++movie.frameIndex) {
      for (size_t i = 0; i < movie.frameBuffer.size(); ++i)
        movie.frameBuffer[i] = 0xff000000u | static_cast<uint32_t>(i * 7 + movie.frameIndex * 40);
      movie.RecordFrame();
    }
    movie.Finish();
    return !movie.error;
  }

  static int TempFiles() {
    const std::optional<std::filesystem::path> temp =
        NativeFromPortable(GetCustomDataFolder() + "temp\\");
    int count = 0;
    std::error_code ignored;
    if (temp && std::filesystem::exists(*temp))
      for (const auto& entry : std::filesystem::directory_iterator(*temp, ignored))
        count += entry.path().extension() == ".mp4";
    return count;
  }

  test::ProgramData data_;
  test::TempDir dir_;
  Settings settings_;
};

TEST(MovieNumbersTest, BitratesStampsAndFades) {
  const struct {
    int height;
    float fps;
    int kbps;
  } rates[] = {{1080, 30, 10000}, {1080, 60, 15000}, {2160, 30, 56000}, {2161, 60, 300000},
               {720, 30, 6500},   {480, 30, 2500},   {1440, 31, 30000}, {1080, 30.4f, 10000}};
  for (const auto& r : rates) EXPECT_EQ(DefaultMovieBitrate(r.height, r.fps), r.kbps) << r.height;
  EXPECT_EQ(MovieFrameDuration(30.0f), 333333);
  EXPECT_EQ(90 * MovieFrameDuration(30.0f), 29999970);
  // A fade of 2 s at 30 fps over 300 frames.
  const struct {
    int frame;
    float gain;
  } fades[] = {{0, 0.0f}, {30, 0.5f}, {60, 1.0f}, {299, 0.0f}, {269, 0.5f}, {150, 1.0f}};
  for (const auto& f : fades) EXPECT_FLOAT_EQ(MovieSoundGain(f.frame, 300, 2.0f, 30.0f), f.gain);
  EXPECT_FLOAT_EQ(MovieSoundGain(0, 300, 0.0f, 30.0f), 1.0f);
  for (const auto& [side, even] : {std::pair{1001, 1000}, {500, 500}, {1, 2}})
    EXPECT_EQ(EvenMovieSide(side), even);
}

// A frame's sound is samples-per-second / fps sample frames of the looping track, scaled.
TEST(MovieNumbersTest, FrameSoundLoopsTheTrack) {
  WaveFormat format;
  format.channels = 2;
  format.samplesPerSec = 44100;
  format.bitsPerSample = 16;
  std::vector<uint8_t> track;
  for (int i = 0; i < 3000; ++i) {
    track.push_back(static_cast<uint8_t>(i & 0xff));
    track.push_back(0);
  }
  const std::vector<int16_t> first = MovieFrameSound(track, format, 30.0f, 0, 1.0f);
  ASSERT_EQ(first.size(), 2u * 1470);
  EXPECT_EQ(first[0], 0);
  EXPECT_EQ(first[255], 255);
  // Frame 1 starts 2940 samples in and wraps past the track's 3000.
  const std::vector<int16_t> second = MovieFrameSound(track, format, 30.0f, 1, 0.5f);
  EXPECT_EQ(second[0], static_cast<int16_t>((2940 & 0xff) / 2));
  EXPECT_EQ(second[60], 0);
}

// Ten frames at 64 x 64 give an H.264 movie of ten frames of that size with an AAC track of
// the looping soundtrack, in the chosen file; no temporary movie is left.
TEST_F(CreateMovieTest, WritesAShortMovieWithItsSoundtrack) {
  dir_.Write("tone.wav", WaveFile(2, 44100, 16, 0.1f));
  settings_.AmbientSound = Portable("tone.wav");
  settings_.SoundVolume = 100;
  CreateMf movie(settings_, nullptr);
  movie.soundSystemOn = true;
  ASSERT_TRUE(Record(movie, "tour.mp4", 10));
  EXPECT_EQ(movie.bitrate, 2500);
  EXPECT_EQ(movie.frameDuration, 333333);
  const std::vector<ProbedStream> streams = ProbeMovie(dir_.path() / "tour.mp4");
  ASSERT_EQ(streams.size(), 2u);
  EXPECT_EQ(streams[0].codec, "h264");
  EXPECT_EQ(streams[0].width, 64);
  EXPECT_EQ(streams[0].height, 64);
  EXPECT_EQ(streams[0].frames, 10);
  EXPECT_EQ(streams[1].codec, "aac");
  EXPECT_EQ(streams[1].sampleRate, 44100);
  EXPECT_GT(movie.GetOutputFileSize(), 0u);
  EXPECT_EQ(TempFiles(), 0);
}

// A soundtrack of 22 kHz or of 8-bit samples makes the movie silent, not unmade.
TEST_F(CreateMovieTest, UnusableSoundtracksGiveASilentMovie) {
  for (const auto& [rate, bits] : {std::pair{22050, 16}, {44100, 8}}) {
    dir_.Write("low.wav", WaveFile(2, rate, bits, 0.1f));
    settings_.AmbientSound = Portable("low.wav");
    settings_.SoundVolume = 100;
    CreateMf movie(settings_, nullptr);
    movie.soundSystemOn = true;
    ASSERT_TRUE(Record(movie, "silent.mp4", 2));
    EXPECT_FALSE(movie.audioOn);
    const std::vector<ProbedStream> streams = ProbeMovie(dir_.path() / "silent.mp4");
    ASSERT_EQ(streams.size(), 1u) << rate << " " << bits;
  }
}

// A 360-degree movie carries the spherical box in its first track; a normal one none.
TEST_F(CreateMovieTest, SphericalMoviesCarryTheirBox) {
  for (int type : {0, 1}) {
    CreateMf movie(settings_, nullptr);
    ASSERT_TRUE(Record(movie, "round.mp4", 3, type));
    const std::string bytes = test::TempDir::Read(dir_.path() / "round.mp4");
    const std::vector<test::Mp4Box> boxes = test::WalkMp4(bytes);
    const test::Mp4Box* uuid = test::FindMp4Box(boxes, "moov/trak/uuid");
    EXPECT_EQ(uuid != nullptr, type == 1);
    if (uuid) {
      EXPECT_NE(bytes.find(">mono<", uuid->offset), std::string::npos);
    }
    EXPECT_EQ(ProbeMovie(dir_.path() / "round.mp4").size(), 1u) << "still a movie";
    EXPECT_EQ(TempFiles(), 0);
  }
}

// Cancel, and a target that cannot be written, keep the old movie as it was; a cancelled
// recording leaves no temporary movie, a failed placing keeps the finished one.
TEST_F(CreateMovieTest, FailuresKeepTheOldMovie) {
  const std::filesystem::path old = dir_.Write("old.mp4", "the old movie");
  {
    CreateMf movie(settings_, nullptr);
    ASSERT_TRUE(movie.Begin(nullptr, nullptr, Portable("old.mp4"), 0, 0, 0, 64, 64, 30.0f));
    movie.frameCount = 5;
    movie.RecordFrame();
    movie.cancelled = true;
    movie.error = true;
    movie.Finish();
    EXPECT_EQ(movie.GetOutputFileSize(), 0u);
  }
  EXPECT_EQ(test::TempDir::Read(old), "the old movie");
  EXPECT_EQ(TempFiles(), 0);
  {
    CreateMf movie(settings_, nullptr);
    EXPECT_FALSE(Record(movie, "missing/folder/new.mp4", 2));
  }
  EXPECT_EQ(TempFiles(), 1) << "the finished movie is kept";
}

// A tour without frames still gives a finished file; a writer dropped without Finish (a start
// that failed, or any other way out) leaves no temporary movie.
TEST_F(CreateMovieTest, EmptyToursAndFailedStarts) {
  {
    CreateMf movie(settings_, nullptr);
    EXPECT_TRUE(Record(movie, "empty.mp4", 0));
    EXPECT_GT(movie.GetOutputFileSize(), 0u);
  }
  const int before = TempFiles();
  {
    CreateMf movie(settings_, nullptr);
    movie.Begin(nullptr, nullptr, Portable("odd.mp4"), 1, 0, 0, 1, 1, 30.0f);
    movie.frameCount = 1;
    movie.RecordFrame();
  }
  EXPECT_EQ(TempFiles(), before);
}

}  // namespace
}  // namespace caldrix
