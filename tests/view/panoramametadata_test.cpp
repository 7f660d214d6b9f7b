/*
 * Checks that a GPano XMP packet is inserted into PNG and JPEG bytes in memory, and then through a
 * file on disk. Small test pictures are encoded on the spot, given a packet, and searched as plain
 * text for its tags, so no XMP parser is needed. The in-memory tests pass container and packet
 * explicitly, while the file test gives only a path and container. Refused input shows as an empty
 * string in memory and as false, with the file's bytes unchanged, on disk.
 */
#include "view/panoramametadata.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "persist/nativepath.h"
#include "platform/image.h"
#include "support/tempdir.h"

namespace caldrix::test {
namespace {

// Red follows the column, so a shifted or damaged picture shows up in a few sampled pixels. The
// cast wraps modulo 256: column 23 gives 207, but column 29 gives 261, stored as 5.
std::string Encoded(const char* format, int width, int height) {
  platform::Image image(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      image.SetPixel(x, y, {static_cast<uint8_t>(x * 9), 40, 200, 255});
  const std::vector<uint8_t> bytes = image.Encode(format);
  return {bytes.begin(), bytes.end()};
}

// The search resumes one character after each hit, so overlapping matches would count separately.
size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(PanoramaMetadataTest, ContainersFollowTheExtension) {
  // The dot must belong to the last path component: "dir.png\\pano" has one only in its folder,
  // and "jpg" has none. Letter case is ignored.
  const struct {
    const char* path;
    PanoramaContainer container;
  } cases[] = {
      {"pano.JPG", PanoramaContainer::kJpeg}, {"a.b\\pano.jpeg", PanoramaContainer::kJpeg},
      {"pano.png", PanoramaContainer::kPng},  {"pano.Tiff", PanoramaContainer::kTiff},
      {"pano.dib", PanoramaContainer::kBmp},  {"pano.tga", PanoramaContainer::kNone},
      {"jpg", PanoramaContainer::kNone},      {"dir.png\\pano", PanoramaContainer::kNone},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PanoramaContainerForExtension(c.path), c.container) << c.path;
}

// The packet goes into PNG and JPEG files, which still decode to the same pixels; a second
// packet replaces the first; broken files and containers without XMP give nothing.
TEST(PanoramaMetadataTest, ThePacketGoesIntoPngAndJpegAndReplacesAnOldOne) {
  const std::string packet = PanoramaXmpPacket(4096, 2048);
  EXPECT_NE(packet.find("<GPano:FullPanoWidthPixels>4096</GPano:FullPanoWidthPixels>"),
            std::string::npos);
  EXPECT_NE(packet.find("<GPano:CroppedAreaImageHeightPixels>2048<"), std::string::npos);
  EXPECT_NE(packet.find("<GPano:UsePanoramaViewer>True<"), std::string::npos);
  for (const auto& [format, container] :
       {std::pair{"png", PanoramaContainer::kPng}, std::pair{"jpg", PanoramaContainer::kJpeg}}) {
    SCOPED_TRACE(format);
    const std::string plain = Encoded(format, 24, 12);
    const std::string tagged = InsertXmpPacket(plain, container, packet);
    ASSERT_FALSE(tagged.empty());
    EXPECT_EQ(Count(tagged, "GPano:ProjectionType>"), 2u);  // opening and closing tag
    // The second packet carries another size, so finding width 8 together with a single opening
    // tag proves that the old packet is gone and not merely joined by a new one.
    const std::string again = InsertXmpPacket(tagged, container, PanoramaXmpPacket(8, 4));
    EXPECT_EQ(Count(again, "<GPano:ProjectionType>"), 1u);
    EXPECT_NE(again.find("<GPano:FullPanoWidthPixels>8<"), std::string::npos);
    // The reference is the decoded plain file rather than the source pixels, because JPEG is lossy
    // and would already differ from what was drawn.
    const platform::Image before = platform::Image::Decode(plain.data(), plain.size());
    const platform::Image after = platform::Image::Decode(again.data(), again.size());
    ASSERT_EQ(after.width(), 24);
    ASSERT_EQ(after.height(), 12);
    for (int x : {0, 11, 23}) {
      EXPECT_EQ(after.Pixel(x, 5).r, before.Pixel(x, 5).r);
      EXPECT_EQ(after.Pixel(x, 5).b, before.Pixel(x, 5).b);
    }
    // For JPEG the second operand is true, so half a file has to be refused only as PNG.
    EXPECT_TRUE(InsertXmpPacket(plain.substr(0, plain.size() / 2), container, packet).empty() ||
                container == PanoramaContainer::kJpeg);
    EXPECT_TRUE(InsertXmpPacket("not a picture", container, packet).empty());
  }
  // A PNG cut inside a chunk is refused (a JPEG's data has no lengths to check).
  const std::string png = Encoded("png", 24, 12);
  // The PNG signature takes 8 bytes and the IHDR chunk 25, so 40 bytes end 7 bytes into the next
  // chunk, before its 8-byte length and type are complete.
  EXPECT_TRUE(InsertXmpPacket(png.substr(0, 40), PanoramaContainer::kPng, packet).empty());
  EXPECT_TRUE(InsertXmpPacket(Encoded("bmp", 4, 4), PanoramaContainer::kBmp, packet).empty());
}

// The file is replaced whole: its size is read from it; a file that is missing, not a picture
// or of a container without XMP stays as it was.
TEST(PanoramaMetadataTest, TheFileGetsThePacketOrStaysAsItWas) {
  TempDir dir;
  // The stream is a temporary that closes at the end of its statement, so the bytes are on disk
  // before the path is handed on. Binary mode keeps newline bytes unchanged.
  auto write = [&](const char* name, const std::string& bytes) {
    std::ofstream(dir.path() / name, std::ios::binary) << bytes;
    return PortableFromNative(dir.path() / name);
  };
  auto read = [&](const char* name) {
    std::ifstream in(dir.path() / name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  const std::string jpg = Encoded("jpg", 40, 20);
  // No size is passed here, so the 40 and 20 found below must come from the picture itself.
  ASSERT_TRUE(WritePanoramaMetadata(write("pano.jpg", jpg), PanoramaContainer::kJpeg));
  EXPECT_NE(read("pano.jpg").find("<GPano:FullPanoWidthPixels>40<"), std::string::npos);
  EXPECT_NE(read("pano.jpg").find("<GPano:CroppedAreaImageHeightPixels>20<"), std::string::npos);

  const std::string bmp = Encoded("bmp", 4, 4);
  EXPECT_FALSE(WritePanoramaMetadata(write("pano.bmp", bmp), PanoramaContainer::kBmp));
  EXPECT_EQ(read("pano.bmp"), bmp);
  EXPECT_FALSE(WritePanoramaMetadata(write("fake.png", "not a png"), PanoramaContainer::kPng));
  EXPECT_EQ(read("fake.png"), "not a png");
  // A failed call must not leave a new file behind either.
  EXPECT_FALSE(WritePanoramaMetadata(PortableFromNative(dir.path() / "missing.jpg"),
                                     PanoramaContainer::kJpeg));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "missing.jpg"));
}

}  // namespace
}  // namespace caldrix::test
