/*
 * Tests the checks on stored values: floats that are not finite are replaced, and whole-number
 * keys are read as flags.
 */
#include "objects/storedvalues.h"

#include <gtest/gtest.h>

#include <cmath>

#include "persist/dynmemstream.h"
#include "persist/persiststream.h"

namespace caldrix {
namespace {

TEST(StoredValues, FiniteOrReplacesNaNAndInfinitiesOnly) {
  EXPECT_EQ(FiniteOr(2.5f, 7.0f), 2.5f);
  EXPECT_EQ(FiniteOr(-0.0f, 7.0f), -0.0f);
  EXPECT_EQ(FiniteOr(NAN, 7.0f), 7.0f);
  EXPECT_EQ(FiniteOr(INFINITY, 7.0f), 7.0f);
  EXPECT_EQ(FiniteOr(-INFINITY, 7.0f), 7.0f);
}

TEST(StoredValues, KeyFlagIsOnForAWholeNumberAboveZero) {
  DynMemStream bytes;
  {
    PersistStream out(&bytes, PersistStream::kWrite);
    out.WriteInt("On", 1);
    out.WriteInt("Two", 2);
    out.WriteInt("Off", 0);
    out.WriteInt("Minus", -1);
  }
  // The writer's scope has closed by now; the reader needs the position back at the start of the
  // same bytes.
  bytes.Seek(0);
  PersistStream in(&bytes, PersistStream::kRead);
  EXPECT_TRUE(ReadKeyFlag(in, "On"));
  EXPECT_TRUE(ReadKeyFlag(in, "Two"));
  EXPECT_FALSE(ReadKeyFlag(in, "Off"));
  EXPECT_FALSE(ReadKeyFlag(in, "Minus"));
  // A key that was never written counts as off.
  EXPECT_FALSE(ReadKeyFlag(in, "Missing"));
}

}  // namespace
}  // namespace caldrix
