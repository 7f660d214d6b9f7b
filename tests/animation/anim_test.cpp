/*
 * Checks reading and writing of animation clips through a memory stream. One test sends a clip
 * through Write and Read and compares the two; the others build the bytes by hand, so they can
 * produce an older version or damage that Write would not give. Those byte strings are a file
 * header, then for each track a header followed by its keys, in that order.
 */
#include "animation/anim.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/log.h"
#include "persist/dynmemstream.h"

namespace caldrix {
namespace {

// Puts the lowest byte first whatever the machine's byte order: 500 is 0x1F4 and becomes F4 01 00
// 00.
void PutU32(std::string& bytes, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>(value >> (8 * i)));
}

// Copies the bit pattern with memcpy, since a plain conversion to an integer would turn 1.5 into
// 1.
void PutF32(std::string& bytes, float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  PutU32(bytes, bits);
}

// Five 32-bit fields, 20 bytes in all; the fourth is zero in every header made here.
std::string Header(uint32_t version, uint32_t durationMs, uint32_t tracks) {
  std::string bytes;
  PutU32(bytes, Anim::kMagic);
  PutU32(bytes, version);
  PutU32(bytes, durationMs);
  PutU32(bytes, 0);
  PutU32(bytes, tracks);
  return bytes;
}

// The name sits in a field of fixed width filled up with zeros. It must not be longer than
// kPartNameBytes, or the string would grow and push the key count and mirror byte out of place.
std::string TrackHeader(const std::string& name, uint32_t keys, bool mirror) {
  std::string bytes;
  PutU32(bytes, Anim::kTrackMagic);
  std::string field(Anim::kPartNameBytes, '\0');
  field.replace(0, name.size(), name);
  bytes += field;
  PutU32(bytes, keys);
  bytes.push_back(mirror ? 1 : 0);
  return bytes;
}

bool ReadBytes(Anim& anim, const std::string& bytes) {
  DynMemStream stream;
  stream.Write(bytes.data(), bytes.size());
  stream.Seek(0);
  return anim.Read(stream);
}

// The two tracks differ in key count, mirror flag and scale, so a mixed-up field or track shows.
// The rotations are unit quaternions: 0.7071068 is the sine of 45 degrees, a quarter turn about y.
void FillTwoTrackClip(Anim& clip) {
  clip.duration = 1.5f;
  AnimTrack hips{"root_bone", {}, false};
  hips.keys.push_back({0.0f, {0, 40, 0}, {1, 1, 1}, {0, 0, 0, 1}});
  hips.keys.push_back({1.0f, {0, 42, 30}, {1, 1, 1}, {0, 0.7071068f, 0, 0.7071068f}});
  AnimTrack arm{"arm", {}, true};
  arm.keys.push_back({0.25f, {5, 0, 0}, {2, 2, 2}, {0.3826834f, 0, 0, 0.9238795f}});
  clip.tracks = {hips, arm};
}

TEST(AnimFileTest, WrittenClipReadsBackTheSame) {
  Anim written("test.cxa");
  FillTwoTrackClip(written);
  DynMemStream stream;
  ASSERT_TRUE(written.Write(stream));
  stream.Seek(0);
  Anim read("copy.cxa");
  ASSERT_TRUE(read.Read(stream));
  EXPECT_FLOAT_EQ(read.duration, 1.5f);
  ASSERT_EQ(read.tracks.size(), 2u);
  for (size_t t = 0; t < 2; ++t) {
    const AnimTrack& a = written.tracks[t];
    const AnimTrack& b = read.tracks[t];
    EXPECT_EQ(b.partName, a.partName);
    EXPECT_EQ(b.mirror, a.mirror);
    ASSERT_EQ(b.keys.size(), a.keys.size());
    for (size_t k = 0; k < a.keys.size(); ++k) {
      EXPECT_FLOAT_EQ(b.keys[k].time, a.keys[k].time);
      EXPECT_EQ(b.keys[k].position, a.keys[k].position);
      EXPECT_EQ(b.keys[k].scale, a.keys[k].scale);
      EXPECT_TRUE(Float4::IsNear(b.keys[k].rotation, a.keys[k].rotation, 1e-7f));
    }
  }
}

// A version 101 key is a time in milliseconds, a position and a rotation, 32 bytes without a
// scale. The name byte E9 is é in the Western code page and has to come out as UTF-8.
TEST(AnimFileTest, OldKeysHaveUnitScaleAndNamesAreWestern) {
  std::string bytes = Header(101, 2000, 1) + TrackHeader("Kl\xE9t", 1, false);
  PutU32(bytes, 500);
  for (float v : {1.0f, 2.0f, 3.0f, 0.0f, 0.0f, 0.0f, 1.0f}) PutF32(bytes, v);
  Anim anim("old.cxa");
  ASSERT_TRUE(ReadBytes(anim, bytes));
  EXPECT_FLOAT_EQ(anim.duration, 2.0f);
  ASSERT_EQ(anim.tracks.size(), 1u);
  EXPECT_EQ(anim.tracks[0].partName, "Klét");
  ASSERT_EQ(anim.tracks[0].keys.size(), 1u);
  EXPECT_FLOAT_EQ(anim.tracks[0].keys[0].time, 0.5f);
  EXPECT_EQ(anim.tracks[0].keys[0].position, (Point3{1, 2, 3}));
  EXPECT_EQ(anim.tracks[0].keys[0].scale, (Point3{1, 1, 1}));
}

// The counts of a billion stand before only a few bytes of data, and the foreign text is longer
// than a file header, so its length alone does not give it away.
TEST(AnimFileTest, DamagedClipsAreRefusedWithTheirReason) {
  const std::string track = TrackHeader("arm", 1, false);
  const struct {
    const char* what;
    std::string bytes;
    const char* logged;
  } cases[] = {
      {"empty", "", "bad.cxa is not a valid animation"},
      {"foreign", std::string(40, 'x'), "bad.cxa is not a valid animation"},
      {"old version", Header(100, 0, 0), "bad.cxa: old version (expected=102, actual=100)"},
      {"a billion tracks", Header(102, 0, 1000000000u) + track,
       "bad.cxa is not a valid animation"},
      {"a billion keys", Header(102, 0, 1) + TrackHeader("arm", 1000000000u, false),
       "bad.cxa is not a valid animation"},
      {"keys cut short", Header(102, 0, 1) + track + std::string(20, '\0'),
       "bad.cxa is not a valid animation"},
      {"track header cut short", Header(102, 0, 1) + track.substr(0, 100),
       "bad.cxa is not a valid animation"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LogCapture log;
    Anim anim("bad.cxa");
    anim.duration = 7.0f;
    EXPECT_FALSE(ReadBytes(anim, c.bytes));
    EXPECT_TRUE(anim.tracks.empty());
    EXPECT_TRUE(log.Contains(c.logged)) << testing::PrintToString(log.Lines());
  }
}

TEST(AnimFileTest, ZeroDurationClipWithoutTracksIsValid) {
  Anim anim("still.cxa");
  EXPECT_TRUE(ReadBytes(anim, Header(102, 0, 0)));
  EXPECT_EQ(anim.duration, 0.0f);
  EXPECT_TRUE(anim.tracks.empty());
}

}  // namespace
}  // namespace caldrix
