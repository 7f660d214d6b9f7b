/*
 * Assembles old binary mesh blobs byte by byte and checks what LegacyMeshReader makes of them,
 * where it leaves the stream, and which headers, counts and lengths it refuses.
 */
#include "models/legacymeshreader.h"

#include <gtest/gtest.h>

#include "models/modeltest.h"

namespace caldrix {
namespace {

class LegacyMeshReaderTest : public test::ModelLibrary {
 protected:
  // A blob of one quad at offset (10, 0, 0), with the given header and trailing count.
  static std::string Blob(uint32_t magic, uint32_t version, uint32_t color, uint32_t trailing) {
    test::Bytes b;
    b.Put(magic).Put(version).Zeros(8).Put(uint32_t{2}).Put(color).Zeros(12);
    // The offset ends the 48-byte header; the quad's data comes next.
    b.Put(10.0f).Put(0.0f).Put(0.0f);
    b.LegacyQuad("old");
    b.Put(trailing).Zeros(4 * 4 + 12 * 2);
    b.Put(uint32_t{0xABCD});  // what follows the blob
    return b.data;
  }
  static std::unique_ptr<Mesh> Read(const std::string& bytes, uint64_t* position = nullptr) {
    MemStream stream;
    stream.Attach(static_cast<const void*>(bytes.data()), bytes.size(), TextMode::kUtf16);
    auto mesh = LegacyMeshReader(stream);
    // The position is taken even when no mesh came back, so refusals can be checked too.
    if (position) *position = stream.Tell();
    return mesh;
  }
};

TEST_F(LegacyMeshReaderTest, BlobsArePlacedAndColoured) {
  const std::string bytes = Blob(0x15891223, 101, 0x80FF0000, 4);
  uint64_t position = 0;
  auto mesh = Read(bytes, &position);
  ASSERT_NE(mesh, nullptr);
  // The reader must stop just before the 4-byte marker that follows the blob.
  EXPECT_EQ(position, bytes.size() - 4);
  EXPECT_FLOAT_EQ(mesh->Bounds().minX, 10.0f);
  const Material& material = *mesh->GetMaterial();
  // The lowest colour byte becomes x, the third z and the highest w: 0x80 is 128 / 255, about
  // 0.502.
  EXPECT_FLOAT_EQ(material.color.x, 0.0f);
  EXPECT_FLOAT_EQ(material.color.z, 1.0f);
  EXPECT_NEAR(material.color.w, 0.502f, 1e-3f);
  EXPECT_EQ(material.type, 5);
  EXPECT_EQ(material.shader, 102);
}

TEST_F(LegacyMeshReaderTest, WrongHeadersAndCountsAreRefused) {
  uint64_t position = 0;
  EXPECT_EQ(Read(Blob(0x15891223, 102, 0, 4), &position), nullptr);
  // A wrong version is refused only after the whole header has been consumed.
  EXPECT_EQ(position, 48u);
  EXPECT_EQ(Read(Blob(0x15891224, 101, 0, 4)), nullptr);
  EXPECT_EQ(Read(Blob(0x15891223, 101, 0, 5)), nullptr);
  // Sixty bytes keep the valid header but end 12 bytes after it.
  EXPECT_EQ(Read(Blob(0x15891223, 101, 0, 4).substr(0, 60)), nullptr);
}

}  // namespace
}  // namespace caldrix
