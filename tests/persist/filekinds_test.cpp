/*
 * Checks, from one table, which kind number GetFileKind gives a path, with -1 for none.
 */
#include "persist/filekinds.h"

#include <gtest/gtest.h>

namespace caldrix {
namespace {

// Text after a "*" behind the extension is ignored, so "bench.cxm*0.5|2" is still 2. A path
// starting "*0*C" counts as 0 without any extension, in either case, but "*1*C" does not.
TEST(FileKinds, ByExtensionWithoutCase) {
  struct Case {
    const char* path;
    int32_t kind;
  } cases[] = {
      {"", -1},
      {"data\\a\\STONE.JPG", 0},
      {"x.dds", 0},
      {"x.pdf", 0},
      {"data\\m\\bench.cxm*0.5|2", 2},
      {"design.OYP", 3},
      {"a.inf", 4},
      {"a.txt", 5},
      {"a.wav", 6},
      {"a.cxa", 7},
      {"a.sty", 8},
      {"a.3ds", 10},
      {"a.FBX", 10},
      {"a.shp", 11},
      {"a.sym", 12},
      {"a.fav", 13},
      {"a.hdt", 14},
      {"a.ies", 15},
      {"a.mp4", 16},
      {"a.jpeg", -1},
      {"noextension", -1},
      {"*0*C0.5,0.5,0.5", 0},
      {"*0*c1,0,0", 0},
      {"*1*C1,0,0", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(GetFileKind(c.path), c.kind) << c.path;
}

}  // namespace
}  // namespace caldrix
