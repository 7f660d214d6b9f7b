#include "app/palettepages.h"

#include <algorithm>
#include <initializer_list>

#include "app/commandtable.h"

namespace caldrix {
namespace {

// -1 separates two groups of a page.
constexpr int kGap = -1;

// The commands of pages 1 .. 9, grouped as the frame's command table groups the families.
const std::array<std::vector<int>, MainTools::kPageCount>& PageCommands() {
  static const std::array<std::vector<int>, MainTools::kPageCount> pages = {{
      {},
      // Building: the house and its parts, fences and gates, decks, patios and stairs.
      {1502, 1508, 1540, 1503, 1614, 1615, 1504, kGap, 1510,  1511,
       1598, 1599, 1604, kGap, 1505, 1506, 1522, 1523, 10642, 1529},
      // Swimming pool.
      {1542, 1543, 1545, 1546, 1544, 1547, 1548, 1605},
      // Road.
      {1569, 1571, 1572, 1573, 1570, 1567, 1574, 1568, 1576},
      // Terrain.
      {1533, 1514, 1515, 1606, 1501, 1521, 1566},
      // Landscape: ground areas and edges, plants, accessories, lights and rocks.
      {1528, 1520, 1509, 1609, 1612, 1578, 1577, kGap, 1525, 1564, 1565, 1513, kGap, 1500, 1517,
       1530, 1531, 1524},
      // Water features, sprinklers.
      {1526, 1536, 1539, 1512, 1516, 1610, kGap, 1535, 1534},
      // Utilities: cameras, characters and animation, string and strip lights, annotation.
      {1527, 1602, 1611, 1607, 1608, kGap, 1537, 1518, 1519, 1507, 1613},
      // Plan detail: drawing shapes, then dimensions, texts and labels.
      {1651, 1652, 1653, 1669, 1654, 1655, 1656, 1657, 1658, 1659,
       kGap, 1660, 1661, 1662, 1670, 1663, 1667, 1668, 1665, 1664},
      // Modeling: the plant designers and the modelling shapes.
      {1538, 1601, kGap, 1558, 1559, 1560, 1561, 1562, 1600, 1563},
  }};
  return pages;
}

}  // namespace

int PalettePageOf(int command) {
  const auto found = std::find(kPalettePageCommands.begin(), kPalettePageCommands.end(), command);
  return found == kPalettePageCommands.end()
             ? -1
             : static_cast<int>(found - kPalettePageCommands.begin());
}

std::vector<ToolbarButtonDesc> PalettePageDescs(int page, const CommandTable& table) {
  std::vector<ToolbarButtonDesc> descs;
  if (page < 1 || page >= MainTools::kPageCount) return descs;
  for (int command : PageCommands()[static_cast<size_t>(page)]) {
    if (command == kGap) {
      descs.push_back({-1, -1, false});
      continue;
    }
    const CommandInfo* info = table.FindCommand(command);
    if (!info || info->Icon < 0) continue;
    descs.push_back({command, info->Icon, false});
  }
  return descs;
}

std::vector<std::vector<ToolbarButtonDesc>> FamilyPaletteDescs(const CommandTable& table) {
  std::vector<std::vector<ToolbarButtonDesc>> pages;
  for (int page = 1; page < MainTools::kPageCount; ++page)
    pages.push_back(PalettePageDescs(page, table));
  return pages;
}

}  // namespace caldrix
