#pragma once

#include <array>
#include <vector>

#include "ui/maintools.h"
#include "ui/toolbar.h"

namespace caldrix {

class CommandTable;

// The tool palette's ten pages, each chosen by a command that is also its tab (5002 "Main",
// 5003 "Building", 5009 "Swimming Pool", 7240 "Road", 5006 "Terrain", 5005 "Landscape",
// 5008 "Water Features", 5007 "Utilities", 5004 "Plan Detail", 5010 "Modeling"). Page 0 is
// the photo row that the palette builds itself; pages 1 to 9 hold the creation commands of
// the object families, each with its icon from the frame's command table.
inline constexpr std::array<int, MainTools::kPageCount> kPalettePageCommands = {
    5002, 5003, 5009, 7240, 5006, 5005, 5008, 5007, 5004, 5010};

// The page index of a page command; -1 for any other command.
int PalettePageOf(int command);

// The buttons of page 1 .. 9, separators between related groups; empty for other pages.
// A command the table does not hold is left out.
std::vector<ToolbarButtonDesc> PalettePageDescs(int page, const CommandTable& table);

// Pages 1 .. 9 in page order (index 0 of the result is page 1).
std::vector<std::vector<ToolbarButtonDesc>> FamilyPaletteDescs(const CommandTable& table);

}  // namespace caldrix
