// One video file as an accessory's screen opens it (and as the video import checks it): the
// container probed and opened from memory by FFmpeg, its video stream found and its first
// frame decoded by the software decoder, without a render device. Whatever the bytes are, the
// open ends, and a video that plays has a size and frame interval that can be drawn.

extern "C" {
#include <libavutil/log.h>
}

#include <cstddef>
#include <cstdint>

#include "fuzzsupport.h"
#include "materials/movieplayer.h"
#include "persist/nativepath.h"
#include "persist/superfilemgr.h"

using namespace caldrix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    fuzz::SetUpOnce();
    fuzz::PrivateFolder();
    // FFmpeg's own lines about each damaged file would drown the fuzzer's.
    av_log_set_level(AV_LOG_QUIET);
    static SuperFileMgr files;
    SetSuperFileMgr(&files);
    return true;
  }();
  (void)ready;
  const std::string path = PortableFromNative(fuzz::PutFile("movie.mp4", data, size));
  MoviePlayer player({});
  if (!player.Open(path)) return 0;
  fuzz::Require(player.width() >= 2 && player.height() >= 2, "a video of a drawable size");
  fuzz::Require(player.frameInterval() > 0.0, "a frame interval");
  const size_t frame = static_cast<size_t>(player.width()) * player.height() * 3 / 2;
  fuzz::Require(player.frameBytes().empty() || player.frameBytes().size() == frame,
                "a frame of luma and half-size chroma");
  return 0;
}
