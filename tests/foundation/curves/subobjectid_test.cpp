/*
 * Checks how a point, curve, shape and part are packed into one 32-bit id, taken apart again and
 * limited in range. The point takes the low 16 bits, the curve the next 11, the shape 2 and the
 * part the top 3.
 */
#include "foundation/curves/subobjectid.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace caldrix {
namespace {

struct PackCase {
  int point, curve, shape, part;
  uint32_t bits;
};

TEST(SubObjectIdTest, PacksAndSplitsEveryField) {
  const PackCase cases[] = {
      {0, 0, 0, 0, 0x00000000u},
      {3, 0, 0, 0, 0x00000003u},
      {65535, 0, 0, 0, 0x0000FFFFu},
      {0, 1, 0, 0, 0x00010000u},
      {7, 2047, 0, 0, 0x07FF0007u},
      {0, 0, 3, 0, 0x18000000u},
      {5, 1, 2, SubObjectId::kPartHandleOut, 0x90010005u},
      {5, 1, 2, SubObjectId::kPartHandleIn, 0xD0010005u},
  };
  for (const PackCase& c : cases) {
    SCOPED_TRACE(c.bits);
    const int32_t id = SubObjectId::Make(c.point, c.curve, c.shape, c.part);
    // Ids are signed and a handle sets the top bit, so the bits are compared as unsigned.
    EXPECT_EQ(static_cast<uint32_t>(id), c.bits);
    int point = -1;
    EXPECT_EQ(SubObjectId::Split(id, &point), c.curve);
    EXPECT_EQ(point, c.point);
    EXPECT_EQ(SubObjectId::ShapeIndex(id), c.shape);
    EXPECT_EQ(SubObjectId::Part(id), c.part);
  }
}

TEST(SubObjectIdTest, HandlePartsAndNone) {
  const int32_t point = SubObjectId::Make(4, 1, 1);
  EXPECT_FALSE(SubObjectId::IsHandle(point));
  const int32_t out = SubObjectId::WithPart(point, SubObjectId::kPartHandleOut);
  const int32_t in = SubObjectId::WithPart(point, SubObjectId::kPartHandleIn);
  EXPECT_EQ(static_cast<uint32_t>(out) & 0xE0000000u, 0x80000000u);
  EXPECT_EQ(static_cast<uint32_t>(in) & 0xE0000000u, 0xC0000000u);
  EXPECT_TRUE(SubObjectId::IsHandleOut(out));
  EXPECT_TRUE(SubObjectId::IsHandleIn(in));
  // WithPart replaces the old part bits instead of adding to them.
  EXPECT_EQ(SubObjectId::WithPart(in, SubObjectId::kPartPoint), point);
  // Other part values name the point itself.
  EXPECT_FALSE(SubObjectId::IsHandle(SubObjectId::WithPart(point, 2)));
  // "None" has every bit set and is no handle.
  EXPECT_EQ(static_cast<uint32_t>(SubObjectId::kNone), 0xFFFFFFFFu);
  // Its top bits are 111, so testing the highest bit alone would wrongly report a handle.
  EXPECT_FALSE(SubObjectId::IsHandle(SubObjectId::kNone));
}

TEST(SubObjectIdTest, FitsOnlyWhatTheBitsCanName) {
  EXPECT_TRUE(SubObjectId::Fits(0, 0));
  EXPECT_TRUE(SubObjectId::Fits(65535, 2047));
  // Point 65536 would spill into the curve bits and read as point 0 of curve 1.
  EXPECT_FALSE(SubObjectId::Fits(65536, 0));
  EXPECT_FALSE(SubObjectId::Fits(0, 2048));
  EXPECT_FALSE(SubObjectId::Fits(-1, 0));
  EXPECT_FALSE(SubObjectId::Fits(0, -1));
}

}  // namespace
}  // namespace caldrix
