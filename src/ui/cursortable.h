#pragma once

#include <array>

#include "platform/cursor.h"

namespace caldrix {

struct IconStrips;

// The program's mouse cursors by index, asked for by the tools: three system cursors, the
// program's own cursor files ("data\ui\cursors\<id>.png" with their hot spots in
// "hotspots.txt" there) and cursors built from icons of the strips, most of them the arrow
// with the icon of what the tool creates beside it. Built once, after the strips; icon
// cursors keep the look of the theme of that time.
class CursorTable {
 public:
  static constexpr int kCount = 107;

  // Fills every entry. A cursor file that cannot be read logs "Error loading cursor %d" and
  // leaves its entry null (shown as the arrow). Needs the window toolkit's application.
  void Load(const IconStrips& strips);

  // Null outside the table.
  const platform::Cursor& Get(int index) const;

 private:
  std::array<platform::Cursor, kCount> cursors_;
};

// One of the program's own cursor files by its id, with its hot spot (the splitter's 3394);
// null, after "Error loading cursor %d", when it cannot be read.
platform::Cursor LoadProgramCursor(int id);

// The program's table; null until it is built.
CursorTable* GetCursorTable();
void SetCursorTable(CursorTable* table);

}  // namespace caldrix
