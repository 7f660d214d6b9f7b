#pragma once

#include "foundation/text/stringtable.h"

namespace caldrix::test {

// Loads the program's own string table from the source tree once per test process, so tests
// check the texts the program really shows.
inline bool UseProgramStrings() {
  static const bool loaded = LoadStringTable(CALDRIX_SOURCE_DIR);
  return loaded;
}

}  // namespace caldrix::test
