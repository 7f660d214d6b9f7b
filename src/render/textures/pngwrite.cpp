#include "render/textures/pngwrite.h"

#include <tbb/parallel_for.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string_view>

namespace caldrix {

namespace {

constexpr size_t kChannels = 4;
// Deflate's window: what a band can refer back to in the rows before it.
constexpr size_t kWindow = 32768;
// A band holds about this many bytes of pixels by default.
constexpr size_t kBandBytes = size_t{1} << 20;
constexpr int kLevel = 6;

void PutU32(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back(static_cast<uint8_t>(value >> 24));
  out.push_back(static_cast<uint8_t>(value >> 16));
  out.push_back(static_cast<uint8_t>(value >> 8));
  out.push_back(static_cast<uint8_t>(value));
}

// One chunk: length, type, data, and the CRC of type and data.
void PutChunk(std::vector<uint8_t>& out, std::string_view type, const uint8_t* data, size_t size) {
  PutU32(out, static_cast<uint32_t>(size));
  const size_t typeAt = out.size();
  out.insert(out.end(), type.begin(), type.end());
  if (size > 0) out.insert(out.end(), data, data + size);
  PutU32(out, PngChunkCrc({reinterpret_cast<const char*>(out.data() + typeAt), 4 + size}));
}

int Paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a);
  const int pb = std::abs(p - b);
  const int pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

// The picture's rows as the file stores them: RGBA, each filtered row led by its filter type.
class RowFilter {
 public:
  RowFilter(const uint8_t* pixels, uint32_t width, size_t rowBytes, bool bgra)
      : pixels_(pixels),
        length_(static_cast<size_t>(width) * kChannels),
        rowBytes_(rowBytes),
        bgra_(bgra),
        previous_(length_),
        current_(length_) {
    for (std::vector<uint8_t>& candidate : candidates_) candidate.resize(length_ + 1);
  }
  size_t FilteredLength() const { return length_ + 1; }

  // Makes row `y` current; the row before it (zeros above the first) is what it is filtered
  // against.
  void Start(uint32_t y) {
    if (y == 0) {
      std::fill(previous_.begin(), previous_.end(), uint8_t{0});
    } else {
      Raw(y - 1, previous_);
    }
    next_ = y;
  }
  // The next row, filtered; valid until the next call.
  const uint8_t* Next() {
    Raw(next_, current_);
    ++next_;
    const uint8_t* r = current_.data();
    const uint8_t* p = previous_.data();
    size_t best = 0;
    uint64_t bestSum = UINT64_MAX;
    for (size_t type = 0; type < candidates_.size(); ++type) {
      uint8_t* out = candidates_[type].data();
      out[0] = static_cast<uint8_t>(type);
      uint64_t sum = 0;
      for (size_t i = 0; i < length_; ++i) {
        const int a = i >= kChannels ? r[i - kChannels] : 0;
        const int b = p[i];
        const int c = i >= kChannels ? p[i - kChannels] : 0;
        int predicted = 0;
        switch (type) {
          case 1:
            predicted = a;
            break;
          case 2:
            predicted = b;
            break;
          case 3:
            predicted = (a + b) / 2;
            break;
          case 4:
            predicted = Paeth(a, b, c);
            break;
          default:
            break;
        }
        const auto value = static_cast<uint8_t>(r[i] - predicted);
        out[i + 1] = value;
        sum += value < 128 ? value : 256 - value;
      }
      if (sum < bestSum) {
        bestSum = sum;
        best = type;
      }
    }
    std::swap(previous_, current_);
    return candidates_[best].data();
  }

 private:
  void Raw(uint32_t y, std::vector<uint8_t>& row) const {
    const uint8_t* in = pixels_ + static_cast<size_t>(y) * rowBytes_;
    if (!bgra_) {
      std::memcpy(row.data(), in, length_);
      return;
    }
    for (size_t i = 0; i < length_; i += kChannels) {
      row[i] = in[i + 2];
      row[i + 1] = in[i + 1];
      row[i + 2] = in[i];
      row[i + 3] = in[i + 3];
    }
  }

  const uint8_t* pixels_;
  size_t length_;
  size_t rowBytes_;
  bool bgra_;
  std::vector<uint8_t> previous_;
  std::vector<uint8_t> current_;
  std::array<std::vector<uint8_t>, 5> candidates_;
  uint32_t next_ = 0;
};

// One band's rows compressed as raw deflate blocks: ends on a byte boundary (a sync flush), or
// ends the stream when it is the last band.
struct Band {
  std::vector<uint8_t> bytes;
  uLong adler = 1;
  size_t length = 0;
  bool ok = false;
};

void Deflate(z_stream& stream, std::vector<uint8_t>& out, int flush) {
  do {
    std::array<uint8_t, 65536> buffer;
    stream.next_out = buffer.data();
    stream.avail_out = static_cast<uInt>(buffer.size());
    deflate(&stream, flush);
    out.insert(out.end(), buffer.data(), buffer.data() + (buffer.size() - stream.avail_out));
  } while (stream.avail_out == 0);
}

Band CompressBand(const uint8_t* pixels, uint32_t width, size_t rowBytes, bool bgra, uint32_t y0,
                  uint32_t y1, bool last) {
  Band band;
  RowFilter filter(pixels, width, rowBytes, bgra);
  const size_t filtered = filter.FilteredLength();
  z_stream stream{};
  if (deflateInit2(&stream, kLevel, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return band;
  if (y0 > 0) {
    // The rows before the band, filtered as the band before compressed them: the window a
    // single stream would have here.
    const auto rows =
        static_cast<uint32_t>(std::min<size_t>(y0, (kWindow + filtered - 1) / filtered));
    std::vector<uint8_t> dictionary;
    dictionary.reserve(rows * filtered);
    filter.Start(y0 - rows);
    for (uint32_t y = y0 - rows; y < y0; ++y) {
      const uint8_t* row = filter.Next();
      dictionary.insert(dictionary.end(), row, row + filtered);
    }
    const size_t keep = std::min(dictionary.size(), kWindow);
    deflateSetDictionary(&stream, dictionary.data() + dictionary.size() - keep,
                         static_cast<uInt>(keep));
  }
  filter.Start(y0);
  band.adler = adler32(0L, Z_NULL, 0);
  for (uint32_t y = y0; y < y1; ++y) {
    const uint8_t* row = filter.Next();
    band.adler = adler32(band.adler, row, static_cast<uInt>(filtered));
    stream.next_in = const_cast<Bytef*>(row);
    stream.avail_in = static_cast<uInt>(filtered);
    Deflate(stream, band.bytes, Z_NO_FLUSH);
  }
  band.length = filtered * (y1 - y0);
  Deflate(stream, band.bytes, last ? Z_FINISH : Z_SYNC_FLUSH);
  deflateEnd(&stream);
  band.ok = true;
  return band;
}

}  // namespace

std::vector<uint8_t> EncodePng(const uint8_t* pixels, uint32_t width, uint32_t height,
                               size_t rowBytes, bool bgra, uint32_t bandRows) {
  if (!pixels || width == 0 || height == 0) return {};
  const size_t length = static_cast<size_t>(width) * kChannels;
  if (bandRows == 0) bandRows = static_cast<uint32_t>(std::max<size_t>(8, kBandBytes / length));
  const uint32_t bands = (height + bandRows - 1) / bandRows;
  std::vector<Band> compressed(bands);
  tbb::parallel_for(uint32_t{0}, bands, [&](uint32_t b) {
    const uint32_t y0 = b * bandRows;
    const uint32_t y1 = std::min(height, y0 + bandRows);
    compressed[b] = CompressBand(pixels, width, rowBytes, bgra, y0, y1, b + 1 == bands);
  });
  uLong adler = adler32(0L, Z_NULL, 0);
  size_t total = 0;
  for (const Band& band : compressed) {
    if (!band.ok) return {};
    adler = adler32_combine(adler, band.adler, static_cast<z_off_t>(band.length));
    total += band.bytes.size();
  }

  std::vector<uint8_t> out;
  out.reserve(total + 128);
  static constexpr uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  out.insert(out.end(), std::begin(kSignature), std::end(kSignature));
  std::vector<uint8_t> header;
  PutU32(header, width);
  PutU32(header, height);
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, filters, no interlace
  PutChunk(out, "IHDR", header.data(), header.size());
  // One data chunk a band: the zlib header (32K window, default level) before the first, the
  // checksum after the last; the chunks' data together is one zlib stream.
  for (uint32_t b = 0; b < bands; ++b) {
    const std::vector<uint8_t>& bytes = compressed[b].bytes;
    const size_t size = bytes.size() + (b == 0 ? 2 : 0) + (b + 1 == bands ? 4 : 0);
    PutU32(out, static_cast<uint32_t>(size));
    const size_t typeAt = out.size();
    out.insert(out.end(), {'I', 'D', 'A', 'T'});
    if (b == 0) out.insert(out.end(), {0x78, 0x9c});
    out.insert(out.end(), bytes.begin(), bytes.end());
    if (b + 1 == bands) PutU32(out, static_cast<uint32_t>(adler));
    PutU32(out, PngChunkCrc({reinterpret_cast<const char*>(out.data() + typeAt), 4 + size}));
  }
  PutChunk(out, "IEND", nullptr, 0);
  return out;
}

uint32_t PngChunkCrc(std::string_view typeAndData) {
  return static_cast<uint32_t>(crc32(0L, reinterpret_cast<const Bytef*>(typeAndData.data()),
                                     static_cast<uInt>(typeAndData.size())));
}

}  // namespace caldrix
