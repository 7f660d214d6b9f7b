// The photo-sphere description of a 360-degree picture: an XMP packet of the GPano namespace,
// put into a PNG or JPEG file the program has just written, the file replaced in one piece.
#include "view/panoramametadata.h"

#include <filesystem>
#include <optional>
#include <utility>

#include "foundation/log.h"
#include "persist/datapaths.h"
#include "persist/nativepath.h"
#include "platform/files.h"
#include "platform/text.h"
#include "render/textures/pngwrite.h"

namespace caldrix {

namespace {

// The literal holds no zero byte, so the view spans all 8 bytes that the comparisons cut from the
// file.
constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";
constexpr std::string_view kPngXmpKeyword = "XML:com.adobe.xmp";
// An XMP APP1 segment starts with this namespace and its terminating zero.
constexpr std::string_view kJpegXmpNamespace{"http://ns.adobe.com/xap/1.0/\0", 29};
// The length field of a JPEG segment has two bytes, so this is the largest value it can hold.
constexpr size_t kJpegSegmentMax = 65535;

// The caller must have checked that four bytes exist at `at`. The cast to uint8_t matters where
// char is signed: a byte of 0xff would otherwise widen to all ones and overwrite the higher bytes.
uint32_t ReadBig32(std::string_view bytes, size_t at) {
  uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<uint8_t>(bytes[at + i]);
  return value;
}

uint32_t ReadBig16(std::string_view bytes, size_t at) {
  return (static_cast<uint32_t>(static_cast<uint8_t>(bytes[at])) << 8) |
         static_cast<uint8_t>(bytes[at + 1]);
}

// The cast keeps the low 8 bits of each shift, so 0x01020304 is written as 01 02 03 04.
void AppendBig32(std::string& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(value >> shift));
}

// Bits above the low 16 are dropped, so InsertIntoJpeg checks its length against kJpegSegmentMax
// first.
void AppendBig16(std::string& out, uint32_t value) {
  out.push_back(static_cast<char>(value >> 8));
  out.push_back(static_cast<char>(value));
}

// The picture's size from its header; none for a file that is not a well-formed picture.
std::optional<std::pair<int, int>> PictureSize(std::string_view file, PanoramaContainer container) {
  if (container == PanoramaContainer::kPng) {
    // 33 bytes are the signature (8) and a whole IHDR chunk: length 4, type 4, data 13, CRC 4.
    // That puts the type at 12, the width at 16 and the height at 20.
    if (file.size() < 33 || file.substr(0, 8) != kPngSignature || file.substr(12, 4) != "IHDR")
      return std::nullopt;
    return std::pair<int, int>{static_cast<int>(ReadBig32(file, 16)),
                               static_cast<int>(ReadBig32(file, 20))};
  }
  if (container != PanoramaContainer::kJpeg) return std::nullopt;
  // The walk starts behind the two-byte start marker.
  size_t at = 2;
  while (at + 4 <= file.size() && static_cast<uint8_t>(file[at]) == 0xff) {
    const uint8_t marker = static_cast<uint8_t>(file[at + 1]);
    const size_t length = ReadBig16(file, at + 2);
    // The start-of-frame markers fill 0xc0 to 0xcf except for three: 0xc4 (Huffman tables), 0xc8
    // (reserved) and 0xcc (arithmetic coding), which carry no picture size.
    const bool frame =
        marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
    // Behind marker and length come one precision byte, the height at +5 and the width at +7,
    // hence the 9 bytes needed and the swapped order of the two reads.
    if (frame && length >= 7 && at + 9 <= file.size())
      return std::pair<int, int>{static_cast<int>(ReadBig16(file, at + 7)),
                                 static_cast<int>(ReadBig16(file, at + 5))};
    // After the start of scan comes compressed data without length fields, so the walk cannot go
    // on; a length below 2 does not even cover its own field.
    if (marker == 0xda || length < 2) break;
    // The length counts its own two bytes but not the marker: a segment at 2 with length 16 is
    // followed by one at 20.
    at += 2 + length;
  }
  return std::nullopt;
}

// Copies the file chunk by chunk, leaving out old XMP chunks and adding the new one behind the
// header. An empty result means failure.
std::string InsertIntoPng(std::string_view file, std::string_view packet) {
  if (file.size() < 8 || file.substr(0, 8) != kPngSignature) return {};
  std::string out(file.substr(0, 8));
  size_t at = 8;
  bool inserted = false;
  while (at + 12 <= file.size()) {
    const size_t length = ReadBig32(file, at);
    // Twelve bytes are the length, type and CRC around the data. The loop condition keeps this
    // subtraction from wrapping, and comparing the rest avoids a sum that could overflow.
    if (length > file.size() - at - 12) return {};
    const std::string_view type = file.substr(at + 4, 4);
    const std::string_view data = file.substr(at + 8, length);
    // The zero after the keyword is required, so a longer keyword with the same beginning is kept;
    // the size test makes that index valid.
    const bool oldXmp = type == "iTXt" && data.size() > kPngXmpKeyword.size() &&
                        data.substr(0, kPngXmpKeyword.size()) == kPngXmpKeyword &&
                        data[kPngXmpKeyword.size()] == '\0';
    if (!oldXmp) out.append(file.substr(at, length + 12));
    at += length + 12;
    // IHDR must stay the first chunk, so the packet goes right after it, and `inserted` limits it
    // to one.
    if (type == "IHDR" && !inserted) {
      // iTXt: keyword, zero, no compression (flag and method), empty language and translated
      // keyword, each ended by a zero, then the text.
      std::string chunk = "iTXt";
      chunk.append(kPngXmpKeyword);
      // The length is given because a plain literal would end at its first zero.
      chunk.append(std::string_view("\0\0\0\0\0", 5));
      chunk.append(packet);
      // The length field counts the data without the 4 type bytes: a packet of 1000 bytes gives 17
      // + 5 + 1000 = 1022.
      AppendBig32(out, static_cast<uint32_t>(chunk.size() - 4));
      out.append(chunk);
      // A PNG chunk's CRC covers type and data but not the length, which is why `chunk` starts
      // with the type.
      AppendBig32(out, PngChunkCrc(chunk));
      inserted = true;
    }
    if (type == "IEND") break;
  }
  // Bytes left over, be it a cut-off chunk or data after IEND, make the result empty, as does a
  // missing IHDR.
  return inserted && at == file.size() ? out : std::string();
}

std::string InsertIntoJpeg(std::string_view file, std::string_view packet) {
  if (file.size() < 4 || static_cast<uint8_t>(file[0]) != 0xff ||
      static_cast<uint8_t>(file[1]) != 0xd8)
    return {};
  // The length includes its own 2 bytes and the 29 of the namespace, so a packet may have at most
  // 65504 bytes.
  const size_t segmentLength = 2 + kJpegXmpNamespace.size() + packet.size();
  if (segmentLength > kJpegSegmentMax) return {};
  std::string out(file.substr(0, 2));
  size_t at = 2;
  // The leading application segments (JFIF, Exif) stay first; an old XMP segment goes.
  while (at + 4 <= file.size() && static_cast<uint8_t>(file[at]) == 0xff) {
    const uint8_t marker = static_cast<uint8_t>(file[at + 1]);
    // The first marker outside APP0 to APP15 is where the new segment goes.
    if (marker < 0xe0 || marker > 0xef) break;
    const size_t length = ReadBig16(file, at + 2);
    if (length < 2 || at + 2 + length > file.size()) return {};
    const std::string_view segment = file.substr(at, 2 + length);
    // APP1 also carries Exif, so the namespace decides. The length check above leaves at least 4
    // bytes in `segment`, which keeps substr in range; a short segment just compares unequal.
    const bool oldXmp =
        marker == 0xe1 && segment.substr(4, kJpegXmpNamespace.size()) == kJpegXmpNamespace;
    if (!oldXmp) out.append(segment);
    at += 2 + length;
  }
  // A file that ends with its application segments has no picture data to follow the packet.
  if (at >= file.size()) return {};
  out.push_back(static_cast<char>(0xff));
  out.push_back(static_cast<char>(0xe1));
  AppendBig16(out, static_cast<uint32_t>(segmentLength));
  out.append(kJpegXmpNamespace);
  out.append(packet);
  // The rest is copied byte for byte, so the picture is not encoded again.
  out.append(file.substr(at));
  return out;
}

}  // namespace

PanoramaContainer PanoramaContainerForExtension(std::string_view path) {
  const size_t dot = path.find_last_of('.');
  const size_t slash = path.find_last_of("\\/");
  // A dot before the last separator belongs to a folder name: "a.b/c" has its dot at 1 and its
  // slash at 3, and gives kNone.
  if (dot == std::string_view::npos || (slash != std::string_view::npos && slash > dot))
    return PanoramaContainer::kNone;
  const std::string extension = platform::ToLowerCase(path.substr(dot));
  if (extension == ".bmp" || extension == ".dib") return PanoramaContainer::kBmp;
  if (extension == ".png") return PanoramaContainer::kPng;
  if (extension == ".jpg" || extension == ".jpeg") return PanoramaContainer::kJpeg;
  if (extension == ".tif" || extension == ".tiff") return PanoramaContainer::kTiff;
  return PanoramaContainer::kNone;
}

std::string PanoramaXmpPacket(int width, int height) {
  const std::string w = std::to_string(width);
  const std::string h = std::to_string(height);
  // The cropped area equals the full panorama and starts at 0, 0, which declares that nothing is
  // missing from the sphere.
  const std::pair<const char*, std::string> properties[] = {
      {"UsePanoramaViewer", "True"},      {"ProjectionType", "equirectangular"},
      {"CroppedAreaLeftPixels", "0"},     {"CroppedAreaTopPixels", "0"},
      {"CroppedAreaImageWidthPixels", w}, {"CroppedAreaImageHeightPixels", h},
      {"FullPanoWidthPixels", w},         {"FullPanoHeightPixels", h},
  };
  std::string packet =
      "<?xpacket begin=\"\xef\xbb\xbf\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
      "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
      " <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
      "  <rdf:Description rdf:about=\"\"\n"
      "    xmlns:GPano=\"http://ns.google.com/photos/1.0/panorama/\">\n";
  // The values go in without XML escaping, which holds as long as they are plain words and
  // numbers.
  for (const auto& [name, value] : properties)
    packet += "   <GPano:" + std::string(name) + ">" + value + "</GPano:" + name + ">\n";
  packet +=
      "  </rdf:Description>\n"
      " </rdf:RDF>\n"
      "</x:xmpmeta>\n"
      "<?xpacket end=\"w\"?>";
  return packet;
}

std::string InsertXmpPacket(std::string_view file, PanoramaContainer container,
                            std::string_view packet) {
  switch (container) {
    case PanoramaContainer::kPng:
      return InsertIntoPng(file, packet);
    case PanoramaContainer::kJpeg:
      return InsertIntoJpeg(file, packet);
    default:
      return {};
  }
}

// Everything is prepared in memory and the disk is written only in the last step, so each earlier
// return leaves the file untouched.
bool WritePanoramaMetadata(const std::string& path, PanoramaContainer container) {
  const char* file = path.c_str();
  if (container != PanoramaContainer::kPng && container != PanoramaContainer::kJpeg) {
    LogMessage("Error %s: %s", "the format takes no XMP description", "create meta writer");
    return false;
  }
  const std::optional<std::filesystem::path> native = NativeFromPortable(GetFullDataPath(path));
  if (!native) {
    LogMessage("Error %s: %s", file, "create decoder");
    return false;
  }
  std::string bytes;
  if (const platform::FileStatus read = platform::ReadWholeFile(*native, bytes); !read.ok()) {
    LogMessage("Error %s: %s", read.message.c_str(), "create decoder");
    return false;
  }
  const std::optional<std::pair<int, int>> size = PictureSize(bytes, container);
  if (!size) {
    LogMessage("Error %s: %s", file, "get size");
    return false;
  }
  const std::string tagged =
      InsertXmpPacket(bytes, container, PanoramaXmpPacket(size->first, size->second));
  if (tagged.empty()) {
    LogMessage("Error %s: %s", file, "write src");
    return false;
  }
  if (const platform::FileStatus written = platform::WriteFileAtomic(*native, tagged);
      !written.ok()) {
    LogMessage("Error copying %s to %s", written.message.c_str(), file);
    return false;
  }
  return true;
}

}  // namespace caldrix
