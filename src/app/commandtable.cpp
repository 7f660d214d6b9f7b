/*
 * Ties command ids to tool slots, object kinds and icons, and answers look-ups by command or by
 * kind. The rows name kinds as text; the constructor turns the names into type ids through the
 * type table, fills commands_, and then builds two maps whose values point into that vector. The
 * select-by-type rows go into a separate list that SelectTypeOf scans. The vector must therefore
 * not grow or move its elements once the maps are filled.
 */
#include "app/commandtable.h"

#include <charconv>

#include "objects/typetable.h"

namespace caldrix {

namespace {

// A row as written in the source, before its kind name is resolved to an id. A name the type table
// does not know raises no error: it resolves to 0, and the command then looks like one that
// creates nothing.
struct CommandRow {
  int command;
  // Tool slot, or -1 when the command selects none. CommandAvailability counts a negative slot as
  // built, so such a command is never grayed for want of a tool.
  int tool;
  const char* type;  // kind name; null when the command creates nothing
  // Cells may be shared: "Plant", "SeedEditor" and "PlantEditor" all use 39.
  int icon;
};

// The rows in construction order: a later row with the same key replaces an earlier one in
// the indexes.
constexpr CommandRow kCommandRows[] = {
    // Buildings
    {1502, 18, "Building", 16},
    {1508, 19, "Door", 17},
    {1540, 20, "Window", 18},
    {1503, 21, "BuildingLight", 45},
    {1614, 22, "BuildingDetail", 153},
    {1615, 23, "Downspout", 154},
    {1504, 24, "Column", 50},
    // Fences, decks, paths
    {1510, 25, "Fence", 20},
    {1511, 26, "FenceGate", 49},
    {1598, 27, "PanelFence", 119},
    {1599, 28, "PanelFenceGate", 120},
    {1505, 33, "Deck", 27},
    {1506, 34, "DeckStairs", 19},
    {1604, 29, "Railing", 135},
    {1522, 30, "Patio", 55},
    {1523, 31, "PatioStairs", 56},
    {10642, 32, "PathStairs", 148},
    {1529, 35, "RetWall", 26},
    // Terrain
    {1533, 67, "Slope", 35},
    {1514, 68, "HeightGrid", 32},
    {1515, 69, "HeightMap", 31},
    {1606, 70, "HeightPainter", 139},
    {1501, 71, "AreaGrader", 47},
    {1521, 72, "PathGrader", 48},
    {1566, 73, "Contour", 97},
    // Ground and edges
    {1528, 38, "Region", 28},
    {1520, 39, "Path", 24},
    {1509, 40, "Edging", 23},
    {1609, 41, "StoneEdging", 140},
    {1612, 42, "StonePath", 149},
    {1578, 37, "AccentShape", 128},
    {1577, 36, "AccentStrip", 127},
    // Plants and accessories
    {1513, 43, "Hedge", 51},
    {1500, 45, "Accessory", 21},
    {1517, 51, "Light", 30},
    {1530, 44, "Rock", 22},
    {1531, 46, "RockBorder", 38},
    {1524, 47, "Picture", 14},
    {1525, 48, "Plant", 39},
    {1564, 49, "PlantFill", 105},
    {1565, 50, "PlantRow", 106},
    // Water
    {1526, 60, "Pond", 29},
    {1536, 61, "Stream", 40},
    {1539, 62, "Waterfall", 41},
    {1512, 63, "Fountain", 42},
    {1516, 64, "JumpingJet", 43},
    {1535, 65, "SprinklerLine", 52},
    {1534, 66, "SprinklerHead", 53},
    {1610, 111, "WaterCurtain", 145},
    // Pools
    {1542, 52, "Pool", 75},
    {1543, 55, "PoolDecking", 77},
    {1545, 54, "PoolStairs", 78},
    {1546, 53, "PoolSeat", 79},
    {1544, 56, "PoolWall", 80},
    {1547, 58, "PoolLight", 83},
    {1548, 59, "PoolAccessory", 84},
    {1605, 57, "PoolWater", 138},
    // Roads
    {1569, 90, "Road", 112},
    {1571, 97, "StreetLight", 116},
    {1572, 96, "RoadAccessory", 117},
    {1573, 99, "RoadDecal", 114},
    {1570, 95, "RoadStripe", 113},
    {1567, 91, "Sidewalk", 100},
    {1574, 93, "Curb", 115},
    {1568, 92, "CurbRamp", 111},
    {1576, 98, "Guardrail", 118},
    // Annotation, lights, animation
    {1527, 109, "TervaloCam", 15},
    {1537, 101, "Text", 44},
    {1518, 108, "LotBoundary", 33},
    {1519, 100, "Overlay", 46},
    {1507, 102, "Dimension", 36},
    {1613, 103, "VertDim", 151},
    {1602, 104, "Character", 134},
    {1607, 105, "StringLight", 142},
    {1608, 106, "StripLight", 141},
    {1611, 110, "AnimObj", 144},
    // Plant designers and modelling
    {1538, 112, "SeedEditor", 39},
    {1601, 113, "PlantEditor", 39},
    {1558, 133, "BoxObj", 99},
    {1559, 136, "Ramp", 103},
    {1560, 134, "Cylinder", 101},
    {1561, 135, "Extrusion", 102},
    {1562, 137, "Lathe", 108},
    {1600, 138, "Loft", 133},
    {1563, 139, "PartObj", 104},
    {1056, -1, "CustomModel", 109},
    // Plan drawing
    {1651, 116, "CadLine", 57},
    {1652, 117, "CadCurve", 58},
    {1653, 118, "CadArc", 59},
    {1669, 120, "CadCircle", 86},
    {1654, 119, "CadEllipse", 60},
    {1655, 122, "CadRect", 61},
    {1656, 123, "CadRoundRect", 62},
    {1657, 121, "CadPie", 63},
    {1658, 114, "CadShape", 64},
    {1659, 130, "CadSymbol", 65},
    {1660, 124, "CadDim", 74},
    {1661, 125, "CadRadialDim", 85},
    {1662, 126, "CadText", 66},
    {1670, 115, "CadCloud", 150},
    {1663, 127, "CadLabel", 67},
    {1667, 131, "Cad3DLabel", 82},
    {1668, 129, "CadPlantLabel", 98},
    {1665, 128, "CadPlantLegend", 76},
    {1664, 132, "CadOle", 81},
    // Night
    {1999, -1, nullptr, 93},
    // Photo mode
    {1554, 140, "PhotoText", 92},
    {1551, 142, "PhotoPlant", 87},
    {1550, 143, "PhotoAccessory", 89},
    {1552, 144, "PhotoLight", 90},
    {1553, 145, "PhotoMask", 91},
    {1556, 141, "PhotoPicture", 14},
    {1549, 146, "PhotoRegion", 88},
    {1555, 147, "PhotoEdging", 23},
    {1557, 148, "PhotoRetWall", 26},
    // Transform and view tools (no type)
    {1701, 5, nullptr, 3},
    {1705, 7, nullptr, 13},
    {1704, 6, nullptr, 4},
    {1710, 11, nullptr, -1},
    {1711, 12, nullptr, -1},
    {1714, 13, nullptr, 107},
    {1715, 14, nullptr, 110},
    {1703, 1, nullptr, 12},
    {1712, 2, nullptr, 10},
    {1713, 3, nullptr, 96},
    {1702, 4, nullptr, 2},
    // Wizards (no tool, no type)
    {1911, -1, nullptr, -1},
    {1913, -1, nullptr, -1},
    {1907, -1, nullptr, -1},
    {1066, -1, nullptr, -1},
    {1053, -1, nullptr, -1},
    {1909, -1, nullptr, -1},
    {1912, -1, nullptr, -1},
    {1910, -1, nullptr, 95},
    {1906, -1, nullptr, -1},
    {1905, -1, nullptr, -1},
    {1914, -1, nullptr, -1},
    {8606, -1, "PhotoDesign", 121},
    {9543, -1, nullptr, -1},
    {9194, -1, nullptr, -1},
    // Edit commands (no tool, no type)
    {57635, -1, nullptr, 5},
    {57634, -1, nullptr, 6},
    {57637, -1, nullptr, 7},
    {1072, -1, nullptr, -1},
    {1004, -1, nullptr, -1},
    {57643, -1, nullptr, 0},
    {57644, -1, nullptr, 1},
    {1005, -1, nullptr, -1},
    {1012, -1, nullptr, -1},
    {1003, -1, nullptr, 8},
    {1008, -1, nullptr, 9},
    {1060, -1, nullptr, -1},
    {1061, -1, nullptr, -1},
    {1010, -1, nullptr, 8},
    {1011, -1, nullptr, 9},
    {1239, -1, nullptr, 71},
    {1240, -1, nullptr, 72},
    {1241, -1, nullptr, 73},
    {9544, -1, nullptr, 129},
    {9545, -1, nullptr, 130},
    {9546, -1, nullptr, 131},
    {9547, -1, nullptr, 132},
    {1040, -1, nullptr, -1},
    {1041, -1, nullptr, -1},
    {1062, -1, nullptr, -1},
    {1073, -1, nullptr, -1},
    {57857, -1, nullptr, -1},
    {1074, -1, nullptr, -1},
    {1075, -1, nullptr, -1},
    {1076, -1, nullptr, -1},
    {1077, -1, nullptr, -1},
    {1078, -1, nullptr, -1},
    {1079, -1, nullptr, -1},
    {1080, -1, nullptr, -1},
    {1081, -1, nullptr, -1},
    {9967, -1, nullptr, -1},
    {1082, -1, nullptr, -1},
    {1083, -1, nullptr, -1},
    {1085, -1, nullptr, -1},
    {1087, -1, nullptr, -1},
    {1088, -1, nullptr, -1},
    // File and settings commands (no tool, no type)
    {57600, -1, nullptr, -1},
    {57601, -1, nullptr, 68},
    {57603, -1, nullptr, 69},
    {57604, -1, nullptr, -1},
    {950, -1, nullptr, -1},
    {57607, -1, nullptr, 70},
    {1042, -1, nullptr, 54},
    {1016, -1, nullptr, 94},
    {1000, -1, nullptr, -1},
    {1037, -1, nullptr, 137},
    {1025, -1, nullptr, -1},
    {1038, -1, "Terrain", 34},
    {1029, -1, nullptr, 34},
};

// A select-all command and its kind. The name must not be null here, because the constructor hands
// it to TypeIdByName without the null check that CommandRow gets.
struct SelectTypeRow {
  int command;
  const char* type;
};

// Grouped by kind and not sorted by id, so a binary search over these rows would fail. Each id
// must lie between kFirstSelectType and kLastSelectType: CommandAvailability::IsAvailable tests
// the kind only inside that range, while Unavailable tests every row, and the two would disagree
// about an id outside it.
constexpr SelectTypeRow kSelectTypeRows[] = {
    {7500, "Building"},      {7501, "Door"},           {7502, "Window"},
    {7503, "BuildingLight"}, {7593, "BuildingDetail"}, {7594, "Downspout"},
    {7504, "Column"},        {7505, "Fence"},          {7506, "FenceGate"},
    {7575, "PanelFence"},    {7576, "PanelFenceGate"}, {7507, "Deck"},
    {7508, "DeckStairs"},    {7582, "Railing"},        {7509, "Patio"},
    {7510, "PatioStairs"},   {7590, "PathStairs"},     {7511, "RetWall"},
    {7512, "Picture"},       {7513, "Slope"},          {7514, "HeightGrid"},
    {7515, "HeightMap"},     {7584, "HeightPainter"},  {7564, "Contour"},
    {7516, "LotBoundary"},   {7517, "AreaGrader"},     {7518, "PathGrader"},
    {7519, "Region"},        {7579, "AccentShape"},    {7578, "AccentStrip"},
    {7520, "Path"},          {7521, "Edging"},         {7585, "StoneEdging"},
    {7591, "StonePath"},     {7522, "Hedge"},          {7523, "Accessory"},
    {7524, "Light"},         {7525, "Rock"},           {7526, "RockBorder"},
    {7554, "Plant"},         {7555, "PlantFill"},      {7556, "PlantRow"},
    {7527, "Pond"},          {7528, "Stream"},         {7529, "Waterfall"},
    {7530, "Fountain"},      {7531, "JumpingJet"},     {7532, "SprinklerLine"},
    {7533, "SprinklerHead"}, {7589, "WaterCurtain"},   {7580, "Character"},
    {7586, "StripLight"},    {7587, "StringLight"},    {7588, "AnimObj"},
    {7534, "TervaloCam"},    {7535, "Text"},           {7536, "Dimension"},
    {7592, "VertDim"},       {7537, "Overlay"},        {7538, "Pool"},
    {7539, "PoolDecking"},   {7540, "PoolWall"},       {7541, "PoolStairs"},
    {7542, "PoolSeat"},      {7543, "PoolLight"},      {7544, "PoolAccessory"},
    {7583, "PoolWater"},     {7567, "Road"},           {7569, "StreetLight"},
    {7570, "RoadAccessory"}, {7571, "RoadDecal"},      {7568, "RoadStripe"},
    {7565, "Sidewalk"},      {7572, "Curb"},           {7566, "CurbRamp"},
    {7574, "Guardrail"},     {7601, "CadShape"},       {7612, "CadCloud"},
    {7602, "CadSymbol"},     {7610, "CadDim"},         {7611, "CadRadialDim"},
    {7603, "CadText"},       {7605, "CadLabel"},       {7607, "Cad3DLabel"},
    {7608, "CadPlantLabel"}, {7604, "CadOle"},         {7609, "CadPlantLegend"},
    {7557, "BoxObj"},        {7558, "Ramp"},           {7559, "Cylinder"},
    {7560, "Extrusion"},     {7561, "Lathe"},          {7595, "Loft"},
    {7562, "PartObj"},       {7563, "CustomModel"},    {7545, "PhotoPlant"},
    {7546, "PhotoRegion"},   {7547, "PhotoPicture"},   {7548, "PhotoAccessory"},
    {7549, "PhotoEdging"},   {7550, "PhotoRetWall"},   {7551, "PhotoLight"},
    {7552, "PhotoMask"},     {7553, "PhotoText"},      {7577, "PhotoDesign"},
};

}  // namespace

// Compares the whole name with case, and the first match in the type table wins. The result 0
// doubles as "no type", so an unknown name keeps a command out of the type index, and a select-all
// command with such a name is not grayed on account of its kind.
int32_t TypeIdByName(std::string_view name) {
  for (const TypeInfo& info : GetTypeTable()) {
    if (name == info.name) return info.id;
  }
  return 0;
}

// Works in three steps whose order matters: copy and resolve the command rows, index the finished
// vector, then resolve the select-by-type rows. Indexing inside the first loop would make the maps
// depend on the vector never reallocating.
CommandTable::CommandTable(std::string_view designerIcon) {
  commands_.reserve(std::size(kCommandRows));
  for (const CommandRow& row : kCommandRows) {
    // A null kind name gives type 0 without a look-up; a string_view must not be made from a null
    // pointer.
    CommandInfo info{row.command, row.tool, row.type ? TypeIdByName(row.type) : 0, row.icon};
    // The icon in this command's row is always replaced, either by a cell counted from
    // kFirstDesignerIcon or by cell 0.
    if (row.command == kDesignerCommand) {
      int n = 0;
      // Reads the number at the start of the text and ignores what follows it. A leading blank or
      // "+", or a number too large for int, is an error.
      const auto [end, error] =
          std::from_chars(designerIcon.data(), designerIcon.data() + designerIcon.size(), n);
      // "3" gives 121 + 3 = 124, and so does "3x". Empty text or text without a leading number
      // gives cell 0, not the -1 that means no icon.
      info.Icon = !designerIcon.empty() && error == std::errc() ? kFirstDesignerIcon + n : 0;
    }
    commands_.push_back(info);
  }
  // The indexes point into the finished vector.
  for (const CommandInfo& info : commands_) {
    // Many rows share type 0, so they stay out of this index; otherwise the last of them would
    // answer for "no type". Command 1701, for example, can be found by its id only.
    if (info.Type != 0) commandsByType_[info.Type] = &info;
    // Assignment, not insert, is what lets a later row replace an earlier one with the same key.
    // The replaced row still remains in commands_, so code that walks the vector sees both.
    if (info.Command != 0) commandsById_[info.Command] = &info;
  }
  // These entries get no map, and nothing points into this vector.
  selectTypeCommands_.reserve(std::size(kSelectTypeRows));
  for (const SelectTypeRow& row : kSelectTypeRows)
    selectTypeCommands_.push_back({row.command, TypeIdByName(row.type)});
}

// The result points into commands_ and is valid as long as the table lives. Select-by-type
// commands are kept in the other list, so an id found only there, such as 7501, gives null here.
const CommandInfo* CommandTable::FindCommand(int command) const {
  const auto found = commandsById_.find(command);
  return found == commandsById_.end() ? nullptr : found->second;
}

// Goes from a kind to the command that creates it: the type id of "Door" leads to the row of
// command 1508. Type 0 is never indexed and gives null, as does a kind without a command row.
const CommandInfo* CommandTable::FindCommandByType(int typeId) const {
  const auto found = commandsByType_.find(typeId);
  return found == commandsByType_.end() ? nullptr : found->second;
}

// The result 0 has two meanings: the command is not a select-by-type command, or its kind name was
// not in the type table. CommandAvailability skips its kind test in both cases.
int CommandTable::SelectTypeOf(int command) const {
  for (const TypeMenuCommand& entry : selectTypeCommands_) {
    // Ids are compared one by one, and the first match wins should an id occur twice.
    if (entry.Command == command) return entry.Type;
  }
  return 0;
}

}  // namespace caldrix
