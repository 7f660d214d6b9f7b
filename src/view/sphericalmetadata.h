#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace caldrix {

// The 'uuid' box that tells video players an MP4 movie is a 360-degree equirectangular
// panorama (the Spherical Video V1 description): `mode` 1 is a mono picture, any other a
// top-bottom stereo pair.
std::string SphericalVideoBox(int mode);

// Copies an MP4 file box by box and puts `box` at the end of its first track: the movie box
// and that track grow by the box's size, and every chunk offset ('stco', 'co64') that points
// behind the insertion (media data after the movie box) is moved with it. Leaf boxes are
// copied in chunks; only the chunk-offset tables are held in memory. Box headers keep their
// width (a 64-bit size stays 64-bit). UI thread; one file per object.
class SphericalMetadataInjector {
 public:
  // `input` (of `inputSize` bytes) read from its start, `output` written; neither is closed.
  SphericalMetadataInjector(std::FILE* input, uint64_t inputSize, std::FILE* output,
                            std::string box);

  // Copies one box header or leaf box, or writes the inserted box when its place is reached.
  // False at the end of the input, on a short read or write, or on a box that cannot be
  // (a size of 0, below its header, past the end of the file or out of 32 bits once grown).
  bool CopyNextBox();
  // Whether the copy ended at the input's end after whole boxes, with the box in place.
  bool CopiedWhole() const { return ended_ && (inserted_ || insertAt_ == 0); }

  // Adds `insertSize` to every entry of a chunk-offset payload (version and flags, a 32-bit
  // count, then `width`-byte big-endian offsets) that is at least `insertAt`; a payload
  // whose length does not match its count, or with a count of 0 or above 2^31, is left.
  static void PatchChunkOffsets(std::string& payload, int width, uint64_t insertAt,
                                uint32_t insertSize);

 private:
  bool Read(void* bytes, size_t count);
  bool Write(const void* bytes, size_t count);
  bool WriteHeader(uint64_t size, const char* type, bool wide);
  bool CopyPayload(uint64_t count);

  std::FILE* input_;
  uint64_t inputSize_;
  std::FILE* output_;
  std::string box_;
  uint64_t position_ = 0;
  bool trakSeen_ = false;
  uint64_t insertAt_ = 0;
  bool inserted_ = false;
  bool ended_ = false;
};

// `input` copied to `output` with the spherical box of `mode`; false (the output removed)
// when the copy did not take the whole input.
bool InjectSphericalMetadata(const std::filesystem::path& input,
                             const std::filesystem::path& output, int mode);

}  // namespace caldrix
