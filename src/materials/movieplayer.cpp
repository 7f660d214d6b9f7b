/*
 * Decodes a video held wholly in memory with FFmpeg and puts the current picture on meshes as a
 * luma and a chroma texture. Open builds a Decoder whose callbacks read the memory file, then sets
 * up the codec, the textures and the first frame. DecodeFrame pulls packets until one picture
 * comes out and hands it to CopyFrame, which packs it into frame_ and uploads it. ShowOnTargets
 * and RestoreMaterials belong in pairs around a draw, since the second puts back what the first
 * saved. A failure sent through ReportError clears playing_, which stops decoding and showing
 * until the next Open.
 */
#include "materials/movieplayer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
}

#include <algorithm>
#include <cstring>
#include <span>
#include <utility>

#include "foundation/log.h"
#include "foundation/text/textutils.h"
#include "materials/material.h"
#include "mesh/mesh.h"
#include "platform/gpu.h"
#include "render/device/device.h"
#include "render/renderinputs.h"
#include "render/textures/texture.h"
#include "ui/uihost.h"

namespace caldrix {

namespace gpu = platform::gpu;

// The whole file in memory and the read position of FFmpeg's reader over it.
struct MovieMemoryFile {
  std::vector<uint8_t> bytes;
  int64_t position = 0;
};

namespace {

constexpr int kProbeBytes = 4096;

int ReadPacket(void* opaque, uint8_t* buffer, int size) {
  auto* file = static_cast<MovieMemoryFile*>(opaque);
  const int64_t left = static_cast<int64_t>(file->bytes.size()) - file->position;
  // A position past the end makes `left` negative, so it is raised to 0 and reads as end of file.
  // Near the end the read is short: with 100 bytes left and 4096 asked for, 100 are copied.
  const int count = static_cast<int>(std::min<int64_t>(size, std::max<int64_t>(left, 0)));
  // FFmpeg wants AVERROR_EOF at the end of the data, not a count of 0.
  if (count <= 0) return AVERROR_EOF;
  std::memcpy(buffer, file->bytes.data() + file->position, static_cast<size_t>(count));
  file->position += count;
  return count;
}

int64_t SeekPacket(void* opaque, int64_t offset, int whence) {
  auto* file = static_cast<MovieMemoryFile*>(opaque);
  const auto size = static_cast<int64_t>(file->bytes.size());
  // AVSEEK_FORCE is a flag that may be combined with the seek mode, so it is masked off before the
  // comparison. AVSEEK_SIZE asks for the file's length and must not move the position.
  switch (whence & ~AVSEEK_FORCE) {
    case AVSEEK_SIZE:
      return size;
    case SEEK_SET:
      file->position = offset;
      return 0;
    case SEEK_CUR:
      file->position += offset;
      return 0;
    case SEEK_END:
      file->position = size + offset;
      return 0;
    default:
      return -1;
  }
}

std::string ErrorText(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

}  // namespace

// FFmpeg's state of one open file and the frame's GPU textures.
struct MoviePlayer::Decoder {
  // The codec and the format go before the I/O context, because the format still refers to it
  // through `pb`. With custom I/O, avformat_close_input leaves that context to its owner. Its
  // buffer is freed through io->buffer because FFmpeg may have replaced the one first allocated.
  // Members that were never set are null, so a half-built Decoder can be destroyed too.
  ~Decoder() {
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&codec);
    if (format) avformat_close_input(&format);
    if (io) av_freep(&io->buffer);
    avio_context_free(&io);
  }
  MovieMemoryFile file;
  AVIOContext* io = nullptr;
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  int stream = -1;
  gpu::Texture lumaTexture;
  gpu::Texture chromaTexture;
};

MoviePlayer::MoviePlayer(std::vector<Mesh*> targets) : targets_(std::move(targets)) {}

MoviePlayer::~MoviePlayer() { Close(); }

// Stops playback as well as logging. Code 0 marks a failure without an FFmpeg code and is stored
// in lastError_ as it is, so failure has to be read from playing_ and not from a nonzero
// lastError_.
void MoviePlayer::ReportError(int32_t code, const char* text) {
  std::string line = "MoviePlayer: (" + name_ + "): " + text;
  if (code != 0) line += " (" + ErrorText(code) + ")";
  LogMessage("%s", line.c_str());
  playing_ = false;
  lastError_ = code;
}

bool MoviePlayer::Open(std::string_view path) {
  Close();
  name_ = std::string(path);
  auto decoder = std::make_unique<Decoder>();
  if (!ReadDataFile(path, &decoder->file.bytes)) {
    ReportError(-1, "Error reading file");
    return false;
  }
  // Set early so that ReportError can clear it on any later failure, and because DecodeFrame at
  // the end of Open does nothing unless it is set.
  playing_ = true;
  auto* buffer = static_cast<uint8_t*>(av_malloc(kProbeBytes));
  decoder->io = buffer ? avio_alloc_context(buffer, kProbeBytes, 0, &decoder->file, ReadPacket,
                                            nullptr, SeekPacket)
                       : nullptr;
  decoder->format = avformat_alloc_context();
  if (!decoder->io || !decoder->format) {
    // Without an I/O context nothing else owns the buffer; otherwise the Decoder's destructor
    // frees it.
    if (!decoder->io) av_free(buffer);
    ReportError(AVERROR(ENOMEM), "");
    return false;
  }
  decoder->format->pb = decoder->io;
  decoder->format->flags |= AVFMT_FLAG_CUSTOM_IO;
  // Probe the container from the file's first bytes, then read from its start.
  AVProbeData probe{};
  probe.filename = "";
  std::vector<uint8_t> head(
      decoder->file.bytes.begin(),
      decoder->file.bytes.begin() + std::min<size_t>(decoder->file.bytes.size(), kProbeBytes));
  // FFmpeg's probing may read beyond buf_size, so it needs AVPROBE_PADDING_SIZE zero bytes after
  // the data. buf_size leaves that padding out.
  head.resize(head.size() + AVPROBE_PADDING_SIZE, 0);
  probe.buf = head.data();
  probe.buf_size = static_cast<int>(head.size() - AVPROBE_PADDING_SIZE);
  const AVInputFormat* input = av_probe_input_format(&probe, 1);
  decoder->file.position = 0;
  // avformat_open_input frees the context on failure.
  if (int code = avformat_open_input(&decoder->format, "", input, nullptr); code < 0) {
    ReportError(code, "");
    return false;
  }
  if (int code = avformat_find_stream_info(decoder->format, nullptr); code < 0) {
    ReportError(code, "");
    return false;
  }
  const AVCodec* codec = nullptr;
  decoder->stream = av_find_best_stream(decoder->format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
  if (decoder->stream < 0 || !codec) {
    ReportError(decoder->stream < 0 ? decoder->stream : AVERROR_DECODER_NOT_FOUND, "");
    return false;
  }
  // The demuxer's name is a comma-separated list of formats, so "mp4" is searched for within it,
  // not compared with the whole.
  if (!decoder->format->iformat || !std::strstr(decoder->format->iformat->name, "mp4")) {
    ReportError(0, "Invalid mp4 file");
    return false;
  }
  decoder->codec = avcodec_alloc_context3(codec);
  if (!decoder->codec) {
    ReportError(AVERROR(ENOMEM), "");
    return false;
  }
  const AVStream* stream = decoder->format->streams[decoder->stream];
  if (int code = avcodec_parameters_to_context(decoder->codec, stream->codecpar); code < 0) {
    ReportError(code, "");
    return false;
  }
  // No hardware decoder is shared with the renderer here: frames are decoded in software
  // and uploaded.
  LogMessage("MoviePlayer: Hardware acceleration not available (%s)",
             ErrorText(AVERROR(ENOSYS)).c_str());
  LogMessage("MoviePlayer: Using software decoder");
  if (int code = avcodec_open2(decoder->codec, codec, nullptr); code < 0) {
    ReportError(code, "");
    return false;
  }
  decoder->frame = av_frame_alloc();
  decoder->packet = av_packet_alloc();
  if (!decoder->frame || !decoder->packet) {
    ReportError(AVERROR(ENOMEM), "");
    return false;
  }
  // Chroma is kept at half size: an odd edge pixel is dropped.
  width_ = std::max(decoder->codec->width & ~1, 2);
  height_ = std::max(decoder->codec->height & ~1, 2);
  aspect_ = static_cast<float>(width_) / static_cast<float>(height_);
  const AVRational rate =
      av_guess_frame_rate(decoder->format, const_cast<AVStream*>(stream), nullptr);
  // The interval is the inverse of the frame rate: 30000/1001 gives about 0.0334 seconds. An
  // unknown rate falls back to 25 frames a second.
  frameInterval_ = rate.num > 0 && rate.den > 0 ? av_q2d(av_inv_q(rate)) : 1.0 / 25.0;
  // Moved before CreateTextures, which stores its textures in decoder_. Only the pointer moves, so
  // the address of `file` given to the I/O callbacks stays valid. Until here, an early return
  // destroys the local Decoder with all it holds.
  decoder_ = std::move(decoder);
  if (!CreateTextures()) return false;
  DecodeFrame(true);
  // Still false if decoding the first frame reported an error.
  return playing_;
}

bool MoviePlayer::CreateTextures() {
  RenderDevice* device = Device();
  // Without the render device the frames are still decoded (validation, tests); nothing is
  // shown.
  if (!device || !device->IsCreated()) return true;
  const auto make = [&](gpu::Format format, uint32_t w, uint32_t h, gpu::Texture& texture,
                        ResRef<Texture>& wrapped, const char* what) {
    gpu::TextureDesc desc;
    desc.format = format;
    desc.width = w;
    desc.height = h;
    desc.bindings = gpu::kBindShaderResource;
    desc.zeroFill = true;
    texture = gpu::CreateTexture(desc);
    if (!texture) {
      ReportError(0, "Create texture");
      return false;
    }
    auto view = std::make_shared<gpu::View>(
        gpu::View::Create(texture, gpu::ViewKind::kShaderResource, format));
    wrapped.Set(*view ? CreateViewTexture(view, w, h, kTexLinear | kTexDynamic) : nullptr);
    if (!wrapped) {
      ReportError(0, what);
      return false;
    }
    return true;
  };
  const auto w = static_cast<uint32_t>(width_), h = static_cast<uint32_t>(height_);
  // NV12-style layout: one byte per pixel for luma, and a U and V byte pair for each 2 x 2 block
  // of pixels.
  if (!make(gpu::Format::kR8Unorm, w, h, decoder_->lumaTexture, luma_, "Create SRV Y") ||
      !make(gpu::Format::kR8G8Unorm, w / 2, h / 2, decoder_->chromaTexture, chroma_,
            "Create SRV UV"))
    return false;
  return true;
}

void MoviePlayer::DecodeFrame(bool force) {
  if (!playing_ || !decoder_) return;
  // A playing video changes the picture with time: the view keeps drawing.
  if (RenderDevice* device = Device()) device->pictureAnimated = true;
  const UiHost* host = GetUiHost();
  const float now = GetRenderInputs().animationClock;
  if (force) {
    // A pause does not hold back the first picture, so a video opened while paused still has
    // something to show.
    if (host && host->AnimationPauseCount() > 0 && framesDecoded_ > 0) return;
  } else {
    // With an interval of 0.04 and the last frame at 2.00, a call at 2.03 returns and one at 2.05
    // decodes. The next is then due from 2.09, as the time of the call is stored, not the ideal
    // time. Late calls do not skip frames to catch up.
    if (now - lastFrameTime_ < frameInterval_ && framesDecoded_ > 0) return;
  }
  lastFrameTime_ = now;
  Decoder& d = *decoder_;
  while (true) {
    // Asks for a finished picture first and feeds a packet only when the decoder answers EAGAIN.
    // One picture can need several packets, hence the loop.
    int code = avcodec_receive_frame(d.codec, d.frame);
    if (code == 0) break;
    if (code == AVERROR(EAGAIN)) {
      code = av_read_frame(d.format, d.packet);
      if (code == 0) {
        // Packets of other streams, such as sound, are dropped; `code` is still 0 then, so the
        // loop reads on.
        if (d.packet->stream_index == d.stream) code = avcodec_send_packet(d.codec, d.packet);
        av_packet_unref(d.packet);
        if (code == 0 || code == AVERROR(EAGAIN)) continue;
      } else if (code == AVERROR_EOF) {
        // Drain the frames the decoder still holds before looping.
        code = avcodec_send_packet(d.codec, nullptr);
        if (code == 0 || code == AVERROR_EOF) continue;
      }
    }
    if (code == AVERROR_EOF) {
      // The end: back to the first frame; the last frame shows once more at the seam.
      av_seek_frame(d.format, d.stream, 0, AVSEEK_FLAG_BACKWARD);
      // A drained decoder keeps reporting the end of the stream and takes no new packets until it
      // is flushed.
      avcodec_flush_buffers(d.codec);
      return;
    }
    ReportError(code, "");
    return;
  }
  // A picture that CopyFrame rejects is not an error: playback goes on with the previous one.
  CopyFrame();
  av_frame_unref(d.frame);
}

bool MoviePlayer::CopyFrame() {
  const AVFrame& f = *decoder_->frame;
  // The copy reads width_ x height_ pixels, so a smaller frame would be read past its planes. A
  // larger one is cropped to its top left part.
  if (f.width < width_ || f.height < height_) return false;
  const size_t lumaSize = static_cast<size_t>(width_) * height_;
  // For 1920 x 1080 this is 960 x 540 x 2 = 1036800 bytes, after 2073600 bytes of luma.
  const size_t chromaSize = static_cast<size_t>(width_ / 2) * (height_ / 2) * 2;
  frame_.resize(lumaSize + chromaSize);
  uint8_t* luma = frame_.data();
  uint8_t* chroma = luma + lumaSize;
  const int cw = width_ / 2, ch = height_ / 2;
  if (f.format == AV_PIX_FMT_YUV420P || f.format == AV_PIX_FMT_YUVJ420P) {
    // Copied row by row because FFmpeg's rows may carry padding: linesize can be larger than the
    // width, while frame_ is packed tightly.
    for (int y = 0; y < height_; ++y)
      std::memcpy(luma + static_cast<size_t>(y) * width_, f.data[0] + y * f.linesize[0],
                  static_cast<size_t>(width_));
    for (int y = 0; y < ch; ++y) {
      const uint8_t* u = f.data[1] + y * f.linesize[1];
      const uint8_t* v = f.data[2] + y * f.linesize[2];
      uint8_t* row = chroma + static_cast<size_t>(y) * cw * 2;
      for (int x = 0; x < cw; ++x) {
        // The planar format keeps U and V apart; they are interleaved here to match the
        // two-channel chroma texture and the layout of NV12.
        row[2 * x] = u[x];
        row[2 * x + 1] = v[x];
      }
    }
  } else if (f.format == AV_PIX_FMT_NV12) {
    for (int y = 0; y < height_; ++y)
      std::memcpy(luma + static_cast<size_t>(y) * width_, f.data[0] + y * f.linesize[0],
                  static_cast<size_t>(width_));
    for (int y = 0; y < ch; ++y)
      std::memcpy(chroma + static_cast<size_t>(y) * cw * 2, f.data[1] + y * f.linesize[1],
                  static_cast<size_t>(cw) * 2);
  } else {
    // Other layouts leave the last picture.
    return false;
  }
  // Counted without textures too, so decoding without a render device follows the same throttling.
  ++framesDecoded_;
  if (decoder_->lumaTexture && decoder_->chromaTexture) {
    const auto bytes = std::as_bytes(std::span(frame_));
    gpu::WritePixels(decoder_->lumaTexture, 0, 0, static_cast<uint32_t>(width_),
                     static_cast<uint32_t>(height_), bytes.first(lumaSize));
    gpu::WritePixels(decoder_->chromaTexture, 0, 0, static_cast<uint32_t>(cw),
                     static_cast<uint32_t>(ch), bytes.subspan(lumaSize));
  }
  return true;
}

void MoviePlayer::ShowOnTargets() {
  if (!playing_ || !luma_ || !chroma_) return;
  // saved_ runs parallel to targets_, with a null entry for a mesh that had no material. A second
  // call before RestoreMaterials would save the movie materials in place of the meshes' own.
  saved_.clear();
  for (Mesh* mesh : targets_) {
    saved_.push_back(mesh->GetMaterial());
    // The movie textures go into a copy, so other meshes that share the original material keep
    // their look.
    auto shown = mesh->GetMaterial() ? std::make_shared<Material>(*mesh->GetMaterial())
                                     : std::make_shared<Material>();
    shown->SetColorTexture(luma_.get());
    shown->SetBumpTexture(chroma_.get());
    shown->shader = kMovieShader;
    shown->key = 0;
    mesh->SetMaterial(std::move(shown));
  }
}

// Empties saved_, so calling it again, or without a preceding ShowOnTargets, changes nothing. The
// target meshes must still exist when materials are waiting to be restored.
void MoviePlayer::RestoreMaterials() {
  for (size_t i = 0; i < saved_.size() && i < targets_.size(); ++i)
    targets_[i]->SetMaterial(std::move(saved_[i]));
  saved_.clear();
}

void MoviePlayer::Close() {
  // Comes first, so that the meshes no longer use materials with the movie's textures when those
  // are released.
  RestoreMaterials();
  decoder_.reset();
  luma_.Reset();
  chroma_.Reset();
  frame_.clear();
  playing_ = false;
  width_ = height_ = 0;
  aspect_ = 1.0f;
  // A count of 0 lets the next video's first frame through regardless of the interval or a pause.
  // lastError_ is left alone and can still be read after closing.
  framesDecoded_ = 0;
  lastFrameTime_ = 0.0f;
}

// Goes through the whole of Open, including decoding the first frame, so a failure is logged as in
// normal playback. The temporary player closes itself on return.
bool MoviePlayer::ValidateFile(std::string_view path) {
  MoviePlayer player({});
  return player.Open(path);
}

}  // namespace caldrix
