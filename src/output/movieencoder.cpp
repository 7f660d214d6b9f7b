// MP4 movies through FFmpeg: the video and sound encoders, the pixel conversion, the muxer.
#include "output/movieencoder.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/log.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace caldrix {

namespace {

// Frames are stamped in 100-nanosecond units in the file.
constexpr AVRational kStampBase{1, 10000000};
// The AAC track's rate: 12000 bytes a second.
constexpr int64_t kAudioBitrate = 96000;

// Any format other than 1 means H.264, so no value is rejected. HasEncoder and Open both ask here,
// which keeps the availability check in step with the encoder opened.
const char* EncoderName(int format) { return format == 1 ? "libx265" : "libx264"; }

std::string ErrorText(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

// Logs a failed step; true when `code` is no failure.
bool Check(int code, const char* step) {
  if (code >= 0) return true;
  LogMessage("Error %s: %s", ErrorText(code).c_str(), step);
  return false;
}

}  // namespace

// Truncates to whole units: 25 fps gives 400000, 30 fps gives 333333. A rate of zero or less gives
// 0 instead of a division by zero.
int64_t MovieFrameDuration(float fps) {
  return fps > 0.0f ? static_cast<int64_t>(10000000.0f / fps) : 0;
}

// Holds the FFmpeg objects of one movie. The two streams belong to `format` and are freed with it;
// the other pointers are released one by one in the destructor.
struct MovieEncoder::State {
  MovieEncoderParams params;
  AVFormatContext* format = nullptr;
  AVCodecContext* video = nullptr;
  AVCodecContext* audio = nullptr;
  AVStream* videoStream = nullptr;
  AVStream* audioStream = nullptr;
  SwsContext* scale = nullptr;
  AVFrame* picture = nullptr;
  AVFrame* sound = nullptr;
  // One packet serves both encoders in turn; Drain empties it after each write.
  AVPacket* packet = nullptr;
  int64_t frameDuration = 0;
  bool headerWritten = false;
  // Stays set once a step has failed: frames and sound are then refused, and Finish writes no
  // trailer.
  bool failed = false;
  // Samples waiting for a whole AAC frame, per channel.
  std::vector<std::vector<float>> pending;
  // Samples per channel already sent, which is also the stamp of the next audio frame.
  int64_t audioSamples = 0;

  // The free functions accept null, so this also cleans up after an Open that stopped halfway. The
  // file is closed before its format context goes, because freeing the context does not close it.
  ~State() {
    sws_freeContext(scale);
    av_frame_free(&picture);
    av_frame_free(&sound);
    av_packet_free(&packet);
    avcodec_free_context(&video);
    avcodec_free_context(&audio);
    if (format) {
      if (format->pb) avio_closep(&format->pb);
      avformat_free_context(format);
    }
  }

  bool WriteHeader() {
    // The header fixes the set of streams, so it waits for the first frame or sound and leaves
    // OpenAudio time to add its track. The flag is set before the attempt, so the header is tried
    // once; callers keep a failure in `failed`.
    if (headerWritten) return true;
    headerWritten = true;
    return Check(avformat_write_header(format, nullptr), "begin writing");
  }

  // Everything the encoder has ready, into the file; `stamp` gives the video's stamps.
  bool Drain(AVCodecContext* codec, AVStream* stream, bool isVideo) {
    for (;;) {
      const int got = avcodec_receive_packet(codec, packet);
      // Both codes are normal ends: EAGAIN means the encoder wants more input first, EOF that it
      // has been flushed completely.
      if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return true;
      if (!Check(got, isVideo ? "write sample" : "write audio sample")) return false;
      // At 30 fps, frame 3 gets 3 * 333333 = 999999. Packets can come out in decoding order, so
      // pts and dts are converted separately, and a missing stamp must stay missing rather than be
      // multiplied.
      if (isVideo) {
        // The encoder counts frames; the file holds 100-nanosecond stamps of whole frames.
        packet->pts = packet->pts == AV_NOPTS_VALUE ? AV_NOPTS_VALUE : packet->pts * frameDuration;
        packet->dts = packet->dts == AV_NOPTS_VALUE ? AV_NOPTS_VALUE : packet->dts * frameDuration;
        packet->duration = frameDuration;
      } else {
        // The muxer may change a stream's time base when the header is written, so the stream's
        // present value is used instead of assuming one tick per sample.
        av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
      }
      packet->stream_index = stream->index;
      // The muxer takes over the packet's data and may hold it back to order sound and video by
      // time.
      const int written = av_interleaved_write_frame(format, packet);
      av_packet_unref(packet);
      if (!Check(written, isVideo ? "write sample" : "write audio sample")) return false;
    }
  }

  // Moves `count` samples of each channel from `pending` to the encoder. `count` may exceed
  // neither the samples waiting nor the encoder's frame size.
  bool SendAudioFrame(int count) {
    // The encoder may still refer to the previous frame's buffer, so it must not be overwritten in
    // place. This runs before nb_samples can shrink, so a replacement buffer keeps the full size.
    if (av_frame_make_writable(sound) < 0) return false;
    sound->nb_samples = count;
    for (size_t c = 0; c < pending.size(); ++c) {
      auto* out = reinterpret_cast<float*>(sound->data[c]);
      std::copy_n(pending[c].begin(), count, out);
      pending[c].erase(pending[c].begin(), pending[c].begin() + count);
    }
    // Stamps count samples: with frames of 1024 they run 0, 1024, 2048.
    sound->pts = audioSamples;
    audioSamples += count;
    return Check(avcodec_send_frame(audio, sound), "write audio sample") &&
           Drain(audio, audioStream, false);
  }
};

MovieEncoder::MovieEncoder() : state_(std::make_unique<State>()) {}
// Defaulted here because unique_ptr can only delete State where the type is complete.
MovieEncoder::~MovieEncoder() = default;

bool MovieEncoder::HasEncoder(int format) {
  return avcodec_find_encoder_by_name(EncoderName(format)) != nullptr;
}

bool MovieEncoder::HasAudio() const { return state_->audio != nullptr; }

// Sets up the container, the file, the video encoder and the converter, in that order. An early
// return leaves what was already made to State's destructor. The header is not written yet.
bool MovieEncoder::Open(const std::filesystem::path& path, const MovieEncoderParams& params) {
  State& s = *state_;
  s.params = params;
  s.frameDuration = MovieFrameDuration(params.fps);
  const std::string file = path.string();
  if (!Check(avformat_alloc_output_context2(&s.format, nullptr, "mp4", file.c_str()),
             "create writer"))
    return false;
  // An existing file is truncated here, even when a later step fails.
  if (!Check(avio_open(&s.format->pb, file.c_str(), AVIO_FLAG_WRITE), "create writer"))
    return false;
  const AVCodec* codec = avcodec_find_encoder_by_name(EncoderName(params.format));
  if (!codec) {
    LogMessage("Error %s: %s", "no encoder",
               params.format == 1 ? "set output encoding h2.65 format" : "set output encoding h.264");
    return false;
  }
  s.videoStream = avformat_new_stream(s.format, nullptr);
  s.video = avcodec_alloc_context3(codec);
  s.packet = av_packet_alloc();
  s.picture = av_frame_alloc();
  if (!s.videoStream || !s.video || !s.packet || !s.picture) {
    LogMessage("Error %s: %s", "out of memory", "create output type");
    return false;
  }
  AVCodecContext* v = s.video;
  v->width = params.width;
  v->height = params.height;
  v->pix_fmt = AV_PIX_FMT_YUV420P;
  // One tick of the encoder's clock is one frame.
  const AVRational rate = av_d2q(params.fps, 1000000);
  // The clock is the inverse of the rate: 25 fps gives a time base of 1/25, so the frame index can
  // serve directly as the stamp.
  v->framerate = rate;
  v->time_base = av_inv_q(rate);
  // Widened before the multiplication, which could overflow an int; 10000 becomes 10000000 bits
  // per second.
  v->bit_rate = static_cast<int64_t>(params.bitrate) * 1000;
  v->sample_aspect_ratio = {1, 1};
  v->field_order = AV_FIELD_PROGRESSIVE;
  // MP4 keeps the codec's set-up data in the file header, not in the packets. The flag must be set
  // before the encoder opens.
  if (s.format->oformat->flags & AVFMT_GLOBALHEADER) v->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (params.format == 1) {
    av_opt_set(v->priv_data, "profile", "main", 0);
    av_opt_set(v->priv_data, "x265-params", "log-level=error", 0);
  }
  // Must match the unit of MovieFrameDuration, from which Drain computes the video stamps.
  s.videoStream->time_base = kStampBase;
  s.videoStream->avg_frame_rate = rate;
  s.videoStream->sample_aspect_ratio = {1, 1};
  // The parameters are copied after opening, since opening produces the set-up data the header
  // needs.
  if (!Check(avcodec_open2(v, codec, nullptr), "set input media type") ||
      !Check(avcodec_parameters_from_context(s.videoStream->codecpar, v), "add output stream"))
    return false;
  s.picture->format = v->pix_fmt;
  s.picture->width = v->width;
  s.picture->height = v->height;
  if (!Check(av_frame_get_buffer(s.picture, 0), "create memory buffer")) return false;
  // Source and target have the same size, so only the pixel format changes. The words 0xAARRGGBB
  // lie in memory as B, G, R, A on a little-endian machine.
  s.scale = sws_getContext(params.width, params.height, AV_PIX_FMT_BGRA, params.width,
                           params.height, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr,
                           nullptr);
  if (!s.scale) {
    LogMessage("Error %s: %s", "no conversion", "set input video format");
    return false;
  }
  return true;
}

// Needs a successful Open, whose format context and parameters it uses.
bool MovieEncoder::OpenAudio() {
  State& s = *state_;
  const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
  if (!codec || s.params.audioChannels < 1 || s.params.audioChannels > 2) {
    LogMessage("Error %s: %s", "no encoder", "set audio output aac");
    return false;
  }
  s.audio = avcodec_alloc_context3(codec);
  s.sound = av_frame_alloc();
  if (!s.audio || !s.sound) return false;
  AVCodecContext* a = s.audio;
  a->sample_fmt = AV_SAMPLE_FMT_FLTP;
  a->sample_rate = s.params.audioRate;
  av_channel_layout_default(&a->ch_layout, s.params.audioChannels);
  a->bit_rate = kAudioBitrate;
  a->time_base = {1, a->sample_rate};
  if (s.format->oformat->flags & AVFMT_GLOBALHEADER) a->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  // The stream is added only once its encoder runs: a stream cannot leave the file again.
  bool ok = Check(avcodec_open2(a, codec, nullptr), "set audio input media type");
  if (ok) {
    s.audioStream = avformat_new_stream(s.format, nullptr);
    ok = s.audioStream != nullptr;
  }
  if (ok) {
    s.audioStream->time_base = a->time_base;
    ok = Check(avcodec_parameters_from_context(s.audioStream->codecpar, a),
               "add audio output stream");
  }
  if (ok) {
    // The encoder sets frame_size while opening, so the sound buffer can only be sized now.
    s.sound->format = a->sample_fmt;
    s.sound->nb_samples = a->frame_size;
    s.sound->sample_rate = a->sample_rate;
    ok = Check(av_channel_layout_copy(&s.sound->ch_layout, &a->ch_layout),
               "set audio output channels") &&
         Check(av_frame_get_buffer(s.sound, 0), "create audio memory buffer");
  }
  if (!ok) {
    // HasAudio, AddAudio and Finish go by this pointer, so clearing it keeps them away from the
    // unfinished track.
    avcodec_free_context(&s.audio);
    return false;
  }
  // One empty queue per channel; AddAudio takes its channel count from here.
  s.pending.assign(static_cast<size_t>(s.params.audioChannels), {});
  return true;
}

bool MovieEncoder::ConvertFrame(const uint32_t* pixels) {
  State& s = *state_;
  // A null `scale` means Open did not complete, so it is tested before `picture` is touched. The
  // encoder may still hold earlier pictures, hence the request for a writable one.
  if (s.failed || !s.scale || !Check(av_frame_make_writable(s.picture), "lock buffer")) return false;
  const int w = s.params.width;
  const int h = s.params.height;
  // Bottom row first: the picture's top row is the buffer's last, read backwards.
  const auto* top = reinterpret_cast<const uint8_t*>(pixels + static_cast<size_t>(h - 1) * w);
  const uint8_t* source[4] = {top, nullptr, nullptr, nullptr};
  // With 4 x 3 pixels `top` points at word 8, and the stride of -16 bytes leads on to words 4 and
  // 0.
  const int stride[4] = {-4 * w, 0, 0, 0};
  return sws_scale(s.scale, source, stride, 0, h, s.picture->data, s.picture->linesize) == h;
}

// Encodes whatever ConvertFrame last left in `picture`. The encoder may delay its output, so a
// call can succeed without writing a packet. Indices must rise from call to call.
bool MovieEncoder::EncodeFrame(int64_t index) {
  State& s = *state_;
  if (s.failed || !s.WriteHeader()) return !(s.failed = true);
  s.picture->pts = index;
  if (!Check(avcodec_send_frame(s.video, s.picture), "write sample") ||
      !s.Drain(s.video, s.videoStream, true))
    s.failed = true;
  return !s.failed;
}

bool MovieEncoder::AddFrame(const uint32_t* pixels, int64_t index) {
  if (!ConvertFrame(pixels)) {
    LogMessage("Error %s: %s", "conversion failed", "copy image");
    // ConvertFrame alone only returns false; here a failed conversion ends the whole movie.
    state_->failed = true;
    return false;
  }
  return EncodeFrame(index);
}

// Splits the interleaved samples into the channel queues and sends every whole frame. The rest
// waits: of 1500 samples with frames of 1024, 476 stay for the next call or Finish.
bool MovieEncoder::AddAudio(const int16_t* samples, int count) {
  State& s = *state_;
  if (s.failed || !s.audio) return false;
  if (!s.WriteHeader()) return !(s.failed = true);
  const size_t channels = s.pending.size();
  for (int i = 0; i < count; ++i)
    for (size_t c = 0; c < channels; ++c)
      s.pending[c].push_back(static_cast<float>(samples[i * channels + c]) / 32768.0f);
  const int frame = s.audio->frame_size;
  while (static_cast<int>(s.pending[0].size()) >= frame)
    if (!s.SendAudioFrame(frame)) return !(s.failed = true);
  return true;
}

// Flushes the video, then the sound, then writes the trailer and closes the file. A movie without
// frames still gets its header, which the trailer relies on.
bool MovieEncoder::Finish() {
  State& s = *state_;
  if (!s.format || !s.video) return false;
  if (!s.failed && !s.WriteHeader()) s.failed = true;
  if (!s.failed) {
    // A null frame tells the encoder that no more input follows, so Drain then gets the delayed
    // packets up to EOF.
    if (!Check(avcodec_send_frame(s.video, nullptr), "finalize") ||
        !s.Drain(s.video, s.videoStream, true))
      s.failed = true;
  }
  if (!s.failed && s.audio) {
    // The leftover samples go out as a shorter frame, which is allowed only as the last one.
    if (!s.pending.empty() && !s.pending[0].empty() &&
        !s.SendAudioFrame(static_cast<int>(s.pending[0].size())))
      s.failed = true;
    if (!s.failed && (!Check(avcodec_send_frame(s.audio, nullptr), "finalize") ||
                      !s.Drain(s.audio, s.audioStream, false)))
      s.failed = true;
  }
  // The trailer completes the MP4 index, without which players cannot read the file.
  if (!s.failed && !Check(av_write_trailer(s.format), "finalize")) s.failed = true;
  // Closes the file after a failure too, and counts an error reported on closing. The pointer
  // becomes null, so the destructor does not close it again.
  if (s.format->pb && avio_closep(&s.format->pb) < 0) s.failed = true;
  return !s.failed;
}

}  // namespace caldrix
