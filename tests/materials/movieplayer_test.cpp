#include "materials/movieplayer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "materials/materiallibrary.h"
#include "render/renderinputs.h"
#include "ui/uihost.h"

namespace caldrix {
namespace {

// Writes a video of `frames` flat pictures to `file` in `container` ("mp4", "matroska"):
// frame i has luma 40 + 20 i and chroma U = 90, V = 170, so each decoded frame says which it
// is. False when this FFmpeg cannot encode it.
bool WriteVideo(const std::filesystem::path& file, const char* container, int width, int height,
                int frames, int fps) {
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  AVFormatContext* out = nullptr;
  if (avformat_alloc_output_context2(&out, nullptr, container, file.c_str()) < 0) return false;
  const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
  AVStream* stream = codec ? avformat_new_stream(out, nullptr) : nullptr;
  AVCodecContext* encoder = codec ? avcodec_alloc_context3(codec) : nullptr;
  bool ok = stream && encoder;
  if (ok) {
    encoder->width = width;
    encoder->height = height;
    encoder->pix_fmt = AV_PIX_FMT_YUV420P;
    encoder->time_base = {1, fps};
    encoder->framerate = {fps, 1};
    encoder->gop_size = 1;
    encoder->qmin = encoder->qmax = 2;
    if (out->oformat->flags & AVFMT_GLOBALHEADER) encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    ok = avcodec_open2(encoder, codec, nullptr) >= 0 &&
         avcodec_parameters_from_context(stream->codecpar, encoder) >= 0;
    stream->time_base = encoder->time_base;
  }
  ok = ok && avio_open(&out->pb, file.c_str(), AVIO_FLAG_WRITE) >= 0 &&
       avformat_write_header(out, nullptr) >= 0;
  AVFrame* frame = av_frame_alloc();
  AVPacket* packet = av_packet_alloc();
  const auto drain = [&] {
    while (avcodec_receive_packet(encoder, packet) == 0) {
      packet->duration = 1;  // one frame: the track then ends after its last frame
      av_packet_rescale_ts(packet, encoder->time_base, stream->time_base);
      packet->stream_index = stream->index;
      av_interleaved_write_frame(out, packet);
    }
  };
  for (int i = 0; ok && i <= frames; ++i) {
    if (i == frames) {
      ok = avcodec_send_frame(encoder, nullptr) >= 0;
    } else {
      frame->format = AV_PIX_FMT_YUV420P;
      frame->width = width;
      frame->height = height;
      ok = av_frame_get_buffer(frame, 0) >= 0;
      for (int y = 0; ok && y < height; ++y)
        std::memset(frame->data[0] + y * frame->linesize[0], 40 + 20 * i, width);
      for (int y = 0; ok && y < (height + 1) / 2; ++y) {
        std::memset(frame->data[1] + y * frame->linesize[1], 90, (width + 1) / 2);
        std::memset(frame->data[2] + y * frame->linesize[2], 170, (width + 1) / 2);
      }
      frame->pts = i;
      ok = ok && avcodec_send_frame(encoder, frame) >= 0;
      av_frame_unref(frame);
    }
    if (ok) drain();
  }
  ok = ok && av_write_trailer(out) >= 0;
  av_packet_free(&packet);
  av_frame_free(&frame);
  avcodec_free_context(&encoder);
  if (out->pb) avio_closep(&out->pb);
  avformat_free_context(out);
  return ok;
}

// A host whose pause count a test sets.
class PauseHost : public UiHost {
 public:
  int AnimationPauseCount() const override { return pauses; }
  int pauses = 0;
};

class MoviePlayerTest : public test::MaterialLibrary {
 protected:
  void SetUp() override {
    MaterialLibrary::SetUp();
    // 34 x 20: a width no row alignment divides, with 17 x 10 chroma samples.
    ASSERT_TRUE(WriteVideo(programNative() / "data/movie/clip.mp4", "mp4", 34, 20, 4, 25));
    ASSERT_TRUE(WriteVideo(programNative() / "data/movie/clip.mkv", "matroska", 34, 20, 2, 25));
    Put("data/movie/broken.mp4", "not a video at all");
    Start();
    SetUiHost(&host);
    GetRenderInputs().animationClock = 10.0f;
  }
  void TearDown() override {
    SetUiHost(nullptr);
    GetRenderInputs().animationClock = 0.0f;
    MaterialLibrary::TearDown();
  }
  // The luma of the last decoded frame, as written: which frame it is.
  static int FrameNumber(const MoviePlayer& player) {
    if (player.frameBytes().empty()) return -1;
    return (player.frameBytes()[0] - 40 + 10) / 20;
  }

  PauseHost host;
};

TEST_F(MoviePlayerTest, AnMp4PlaysItsFramesUndistortedAtItsOwnRateAndLoops) {
  MoviePlayer player({});
  ASSERT_TRUE(player.Open("data\\movie\\clip.mp4"));
  EXPECT_TRUE(player.playing());
  EXPECT_EQ(player.width(), 34);
  EXPECT_EQ(player.height(), 20);
  EXPECT_NEAR(player.aspect(), 1.7f, 1e-6f);
  EXPECT_NEAR(player.frameInterval(), 0.04, 1e-9);
  EXPECT_EQ(FrameNumber(player), 0);
  // Every row whole: the chroma pairs of the last row end with the frame's U and V.
  const auto& bytes = player.frameBytes();
  ASSERT_EQ(bytes.size(), 34u * 20 + 17u * 10 * 2);
  EXPECT_NEAR(bytes[34 * 20 - 1], 40, 3);
  EXPECT_NEAR(bytes[bytes.size() - 2], 90, 3);
  EXPECT_NEAR(bytes[bytes.size() - 1], 170, 3);

  // Not due yet: the same frame; due: the next one.
  GetRenderInputs().animationClock = 10.02f;
  player.DecodeFrame(false);
  EXPECT_EQ(FrameNumber(player), 0);
  GetRenderInputs().animationClock = 10.05f;
  player.DecodeFrame(false);
  EXPECT_EQ(FrameNumber(player), 1);
  // A forced frame waits while the animation is paused.
  host.pauses = 1;
  player.DecodeFrame(true);
  EXPECT_EQ(FrameNumber(player), 1);
  host.pauses = 0;
  player.DecodeFrame(true);
  player.DecodeFrame(true);
  EXPECT_EQ(FrameNumber(player), 3);
  // The end: the last frame once more, then the first again.
  player.DecodeFrame(true);
  EXPECT_EQ(FrameNumber(player), 3);
  player.DecodeFrame(true);
  EXPECT_EQ(FrameNumber(player), 0);
  EXPECT_TRUE(player.playing());

  player.Close();
  EXPECT_FALSE(player.playing());
  EXPECT_EQ(player.width(), 0);
  EXPECT_EQ(player.aspect(), 1.0f);
}

TEST_F(MoviePlayerTest, FilesThatAreNotPlayableMp4sStopThePlayer) {
  struct Case {
    const char* path;
    bool missing;
  };
  for (const Case& c : {Case{"data\\movie\\clip.mkv", false}, Case{"data\\movie\\none.mp4", true},
                        Case{"data\\movie\\broken.mp4", false}}) {
    MoviePlayer player({});
    EXPECT_FALSE(player.Open(c.path)) << c.path;
    EXPECT_FALSE(player.playing()) << c.path;
    if (c.missing) {
      EXPECT_EQ(player.lastError(), -1);
    }
    // A stopped player ignores frame requests.
    player.DecodeFrame(true);
    EXPECT_TRUE(player.frameBytes().empty()) << c.path;
  }
  EXPECT_TRUE(MoviePlayer::ValidateFile("data\\movie\\clip.mp4"));
  EXPECT_FALSE(MoviePlayer::ValidateFile("data\\movie\\clip.mkv"));
}

}  // namespace
}  // namespace caldrix
