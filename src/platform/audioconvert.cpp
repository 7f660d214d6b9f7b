/*
 * Turns one audio stream of a media file into a 16-bit PCM wave. Open sets up demuxer, decoder and
 * resampler inside a Conversion, Decode pushes packets through them until the samples vector holds
 * the whole result, and ConvertToPcmWave then writes that vector and renames the file into place.
 * Errors travel as strings, and an empty string means success. The decoded sound stays in memory
 * until it is written: a minute of stereo at 44100 Hz takes about 10 MB.
 */
#include <sndfile.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/audio.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libswresample/swresample.h>
}

namespace caldrix::platform {

namespace {

std::string AvReason(const char* step, int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof(text));
  return std::string(step) + ": " + text;
}

// The decoder, resampler and buffers of one conversion, released together.
struct Conversion {
  // Null until Open fills them in, so the destructor can run after a failure at any step: FFmpeg's
  // free functions accept a pointer to null.
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  SwrContext* resampler = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;
  int stream = -1;
  int channels = 2;
  // Interleaved, so its size is frames times channels.
  std::vector<int16_t> samples;

  ~Conversion() {
    av_frame_free(&frame);
    av_packet_free(&packet);
    swr_free(&resampler);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
  }

  // Converts `input` (null: what the resampler still holds) and appends it.
  bool Append(const AVFrame* input) {
    const int inCount = input ? input->nb_samples : 0;
    // An upper bound that counts what the resampler still holds back, so the vector is grown to it
    // first and trimmed afterwards. In stereo, room for 1200 frames adds 2400 values, and if 1115
    // are made, 2230 of them stay.
    const int room = swr_get_out_samples(resampler, inCount);
    // No room means nothing to append, which is success; a negative value is an error.
    if (room <= 0) return room == 0;
    const size_t at = samples.size();
    samples.resize(at + static_cast<size_t>(room) * channels);
    auto* out = reinterpret_cast<uint8_t*>(samples.data() + at);
    const int made =
        swr_convert(resampler, &out, room,
                    input ? const_cast<const uint8_t**>(input->extended_data) : nullptr, inCount);
    if (made < 0) return false;
    samples.resize(at + static_cast<size_t>(made) * channels);
    return true;
  }

  // Receives every frame the decoder has ready; false on a decoding error.
  bool Drain() {
    for (;;) {
      const int result = avcodec_receive_frame(codec, frame);
      // EAGAIN means the decoder wants another packet and EOF that it is flushed, so both end the
      // loop normally.
      if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return true;
      if (result < 0 || !Append(frame)) return false;
      av_frame_unref(frame);
    }
  }
};

std::string Open(Conversion& c, const std::string& source, int rate) {
  int result = avformat_open_input(&c.format, source.c_str(), nullptr, nullptr);
  if (result < 0) return AvReason("Error creating reader", result);
  result = avformat_find_stream_info(c.format, nullptr);
  if (result < 0) return AvReason("Error creating reader", result);
  const AVCodec* decoder = nullptr;
  c.stream = av_find_best_stream(c.format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
  // When no stream is found, c.stream holds FFmpeg's negative error code, which is why it can be
  // passed on as the reason.
  if (c.stream < 0 || !decoder) return AvReason("Error getting media type", c.stream);
  c.codec = avcodec_alloc_context3(decoder);
  if (!c.codec) return "Error creating media type";
  result = avcodec_parameters_to_context(c.codec, c.format->streams[c.stream]->codecpar);
  if (result >= 0) result = avcodec_open2(c.codec, decoder, nullptr);
  if (result < 0) return AvReason("Error creating media type", result);
  // Anything but mono comes out as stereo, so a 6-channel source is mixed down to 2.
  c.channels = c.codec->ch_layout.nb_channels == 1 ? 1 : 2;
  AVChannelLayout outLayout;
  av_channel_layout_default(&outLayout, c.channels);
  // Packed S16 output puts all channels in one plane, which is what lets Append hand over a single
  // pointer into samples.
  result =
      swr_alloc_set_opts2(&c.resampler, &outLayout, AV_SAMPLE_FMT_S16, rate, &c.codec->ch_layout,
                          c.codec->sample_fmt, c.codec->sample_rate, 0, nullptr);
  if (result >= 0) result = swr_init(c.resampler);
  if (result < 0) return AvReason("Error creating media type", result);
  c.packet = av_packet_alloc();
  c.frame = av_frame_alloc();
  if (!c.packet || !c.frame) return "Error creating media type";
  return {};
}

std::string Decode(Conversion& c) {
  for (;;) {
    const int read = av_read_frame(c.format, c.packet);
    if (read == AVERROR_EOF) break;
    if (read < 0) return AvReason("Error reading sample", read);
    // Packets of other streams, such as cover art, are only released.
    if (c.packet->stream_index == c.stream) {
      const int sent = avcodec_send_packet(c.codec, c.packet);
      // A damaged packet is skipped, as players do; only a decoder failure stops the work.
      if (sent < 0 && sent != AVERROR_INVALIDDATA) {
        av_packet_unref(c.packet);
        return AvReason("Error reading sample", sent);
      }
      // Emptying the decoder after each packet keeps it ready to accept the next one.
      if (!c.Drain()) {
        av_packet_unref(c.packet);
        return "Error reading sample";
      }
    }
    av_packet_unref(c.packet);
  }
  // A null packet tells the decoder that the input has ended. Its delayed frames must be drained
  // before the resampler is flushed, or the tail of the sound would be lost or out of order.
  avcodec_send_packet(c.codec, nullptr);
  if (!c.Drain() || !c.Append(nullptr)) return "Error reading sample";
  if (c.samples.empty()) return "Error reading sample: no audio";
  return {};
}

}  // namespace

std::string ConvertToPcmWave(const std::string& destination, const std::string& source, int rate) {
  // Failures come back to the caller, which logs them once; the decoder's own chatter stays
  // out of the program's output.
  av_log_set_level(AV_LOG_FATAL);
  Conversion c;
  std::string error = Open(c, source, rate);
  if (error.empty()) error = Decode(c);
  if (!error.empty()) return error;
  // The name is extended, not replaced: "a.mp3" is written as "a.mp3.part", so its extension does
  // not select MP3 encoding. Staying in the same folder keeps the rename within one file system.
  const std::string partial = destination + ".part";
  if (!WriteWaveFile(partial, c.samples, c.channels, rate)) {
    std::error_code ignored;
    std::filesystem::remove(partial, ignored);
    return "Error writing sample";
  }
  std::error_code code;
  std::filesystem::rename(partial, destination, code);
  if (code) {
    std::filesystem::remove(partial, code);
    return "Error finalizing output file";
  }
  return {};
}

}  // namespace caldrix::platform
