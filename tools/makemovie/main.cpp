// Makes the starter library's movie for screens: a short looping clip of a garden at the
// bottom of a sky with a passing sun and swaying grass, drawn here frame by frame and
// written as MP4 (MPEG-4 Part 2, FFmpeg's own encoder) to data/movie/zahrada.mp4.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

constexpr int kWidth = 192;
constexpr int kHeight = 108;
constexpr int kFps = 25;
constexpr int kFrames = 75;  // three seconds, the last frame leading back into the first
constexpr float kPi = 3.14159265f;

struct Rgb {
  float r, g, b;
};

// The picture at time `t` in [0, 1): sky, sun on an arc, a hill and grass blades in a wind
// that repeats every loop.
Rgb Pixel(int x, int y, float t) {
  const float u = static_cast<float>(x) / kWidth, v = static_cast<float>(y) / kHeight;
  Rgb c{0.45f + 0.35f * v, 0.65f + 0.25f * v, 0.95f};
  const float sunX = 0.15f + 0.7f * t, sunY = 0.35f - 0.2f * std::sin(kPi * t);
  const float sun = std::hypot((u - sunX) * kWidth / kHeight, v - sunY);
  if (sun < 0.08f) c = {1.0f, 0.92f, 0.55f};
  const float hill = 0.62f + 0.06f * std::sin(u * 2 * kPi * 1.5f);
  if (v > hill) {
    const float sway = 0.015f * std::sin(2 * kPi * t + u * 9);
    const float blade = std::fmod((u + sway * (1 - (v - hill) * 4)) * 48, 1.0f);
    const float shade = blade < 0.35f ? 0.8f : 1.0f;
    c = {0.25f * shade, (0.55f - 0.2f * (v - hill)) * shade, 0.18f * shade};
  }
  return c;
}

uint8_t Byte(float value) { return static_cast<uint8_t>(std::clamp(value, 0.0f, 255.0f) + 0.5f); }

void Fill(AVFrame& frame, float t) {
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const Rgb c = Pixel(x, y, t);
      // Studio-range BT.601.
      const float luma = 16 + 219 * (0.299f * c.r + 0.587f * c.g + 0.114f * c.b);
      frame.data[0][y * frame.linesize[0] + x] = Byte(luma);
      if (x % 2 == 0 && y % 2 == 0) {
        const float cb = 128 + 224 * (-0.168736f * c.r - 0.331264f * c.g + 0.5f * c.b);
        const float cr = 128 + 224 * (0.5f * c.r - 0.418688f * c.g - 0.081312f * c.b);
        frame.data[1][(y / 2) * frame.linesize[1] + x / 2] = Byte(cb);
        frame.data[2][(y / 2) * frame.linesize[2] + x / 2] = Byte(cr);
      }
    }
  }
}

bool Write(const std::filesystem::path& file) {
  AVFormatContext* out = nullptr;
  if (avformat_alloc_output_context2(&out, nullptr, "mp4", file.c_str()) < 0) return false;
  const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
  AVStream* stream = codec ? avformat_new_stream(out, nullptr) : nullptr;
  AVCodecContext* encoder = codec ? avcodec_alloc_context3(codec) : nullptr;
  bool ok = stream && encoder;
  if (ok) {
    encoder->width = kWidth;
    encoder->height = kHeight;
    encoder->pix_fmt = AV_PIX_FMT_YUV420P;
    encoder->time_base = {1, kFps};
    encoder->framerate = {kFps, 1};
    encoder->gop_size = kFps;
    encoder->qmin = encoder->qmax = 4;
    // The same bytes on every run.
    encoder->flags |= AV_CODEC_FLAG_BITEXACT;
    if (out->oformat->flags & AVFMT_GLOBALHEADER) encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    ok = avcodec_open2(encoder, codec, nullptr) >= 0 &&
         avcodec_parameters_from_context(stream->codecpar, encoder) >= 0;
    stream->time_base = encoder->time_base;
  }
  out->flags |= AVFMT_FLAG_BITEXACT;
  ok = ok && avio_open(&out->pb, file.c_str(), AVIO_FLAG_WRITE) >= 0 &&
       avformat_write_header(out, nullptr) >= 0;
  AVFrame* frame = av_frame_alloc();
  AVPacket* packet = av_packet_alloc();
  for (int i = 0; ok && i <= kFrames; ++i) {
    if (i < kFrames) {
      frame->format = AV_PIX_FMT_YUV420P;
      frame->width = kWidth;
      frame->height = kHeight;
      ok = av_frame_get_buffer(frame, 0) >= 0;
      if (ok) Fill(*frame, static_cast<float>(i) / kFrames);
      frame->pts = i;
      ok = ok && avcodec_send_frame(encoder, frame) >= 0;
      av_frame_unref(frame);
    } else {
      ok = avcodec_send_frame(encoder, nullptr) >= 0;
    }
    while (ok && avcodec_receive_packet(encoder, packet) == 0) {
      packet->duration = 1;  // one frame: the track then ends after its last frame
      av_packet_rescale_ts(packet, encoder->time_base, stream->time_base);
      packet->stream_index = stream->index;
      ok = av_interleaved_write_frame(out, packet) >= 0;
    }
  }
  ok = ok && av_write_trailer(out) >= 0;
  av_packet_free(&packet);
  av_frame_free(&frame);
  avcodec_free_context(&encoder);
  if (out->pb) avio_closep(&out->pb);
  avformat_free_context(out);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path folder =
      std::filesystem::path(argc > 1 ? argv[1] : CALDRIX_SOURCE_DIR) / "data" / "movie";
  std::filesystem::create_directories(folder);
  const std::filesystem::path file = folder / "zahrada.mp4";
  if (!Write(file)) {
    std::fprintf(stderr, "error: %s could not be written\n", file.c_str());
    return 1;
  }
  std::printf("%s\n", file.c_str());
  return 0;
}
