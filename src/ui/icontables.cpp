/*
 * Holds the names and measures of the icons in two strips, where callers pick an icon by its
 * position and not by its name. The small table lives in one static array that starts in 96-dpi
 * units, is turned into pixels in place by ScaleUiMetricsForDpi and is handed out as a writable
 * reference; the large table is constant and holds names alone. Scaling has to come before a
 * reader takes sizes as pixels, and a flag shared by the scale and reset functions records which
 * of the two states the table is in.
 */
#include "ui/icontables.h"

#include "ui/dpiscale.h"

namespace caldrix {
namespace {

// Slot by slot; {} is a blank cell. A size of 0 means the default of 18 units.
std::array<SmallIconSlot, kSmallIconCount> MakeSmallTable() {
  // The columns are file, size, width and adjust. Position is the contract: LayerComboBox asks for
  // cells 21 and 22, so a row inserted or removed higher up would put other pictures under its
  // numbers. "Hidden" and "Locked" also stand at 6 and 7, there with the default size instead of
  // 14 and 16, so a name alone does not identify a cell. Width is 0 in every row because it is
  // only known after scaling. Too many rows fail to compile, but missing ones at the end silently
  // become blank cells.
  return {{
      {"line", 16, 0, 0},           // 0
      {"spline", 16, 0, 0},         // 1
      {"bezier", 0, 0, 0},          // 2
      {"corner", 16, 0, 0},         // 3
      {"PickColor", 0, 0, 0},       // 4
      {"DownArrow", 8, 0, 0},       // 5
      {"Hidden", 0, 0, 0},          // 6
      {"Locked", 0, 0, 0},          // 7
      {"RulerOrigin", 15, 0, 0},    // 8
      {"leftmouse", 0, 0, -2},      // 9
      {"rightmouse", 0, 0, -2},     // 10
      {"vertdivider", 0, 0, 0},     // 11
      {},                           // 12
      {},                           // 13
      {},                           // 14
      {},                           // 15
      {"Plus", 10, 0, 3},           // 16
      {},                           // 17
      {},                           // 18
      {"Play", 0, 0, 0},            // 19
      {"Pause", 0, 0, 0},           // 20
      {"Hidden", 14, 0, 0},         // 21
      {"Locked", 16, 0, 0},         // 22
      {"Insert", 0, 0, 0},          // 23
      {"Delete", 0, 0, 0},          // 24
      {"Split", 0, 0, 0},           // 25
      {"Help", 0, 0, 0},            // 26
      {"EditPoints", 0, 0, 0},      // 27
      {"Join", 16, 0, 0},           // 28
      {"Roof", 0, 0, 0},            // 29
      {"RockBorder", 0, 0, 0},      // 30
      {"Coping", 0, 0, 0},          // 31
      {"Depth", 0, 0, 0},           // 32
      {"LineStyle", 14, 0, 0},      // 33
      {"Railing", 0, 0, 0},         // 34
      {"Sidewalk", 0, 0, 0},        // 35
      {"Fillet", 0, 0, 0},          // 36
      {"Chamfer", 0, 0, 0},         // 37
      {"NegEdge", 0, 0, 0},         // 38
      {"YouTube", 0, 0, 0},         // 39
      {"Calculate", 0, 0, 0},       // 40
      {"AccentBorder", 0, 0, 0},    // 41
      {"Miter", 0, 0, 0},           // 42
      {"SquareL", 0, 0, 0},         // 43
      {"SquareR", 0, 0, 0},         // 44
      {"CtrlPoint", 10, 0, 0},      // 45
      {"SelCtrlPoint", 10, 0, 0},   // 46
      {"Winter", 0, 0, 0},          // 47
      {"Spring", 0, 0, 0},          // 48
      {"Summer", 0, 0, 0},          // 49
      {"Fall", 0, 0, 0},            // 50
      {"DwgLayer", 0, 0, 0},        // 51
      {"Visible", 0, 0, 0},         // 52
      {"Unlocked", 0, 0, 0},        // 53
      {"Apply", 0, 0, 0},           // 54
      {"Cancel", 0, 0, 0},          // 55
      {"Print", 0, 0, 0},           // 56
      {"GrOptions", 0, 0, 0},       // 57
      {"Layers", 0, 0, 0},          // 58
      {"WaterFlow", 0, 0, 0},       // 59
      {"RaiseLower", 0, 0, 0},      // 60
      {"Flatten", 0, 0, 0},         // 61
      {"ClampMin", 14, 0, 0},       // 62
      {"ClampMax", 14, 0, 0},       // 63
      {"Smooth", 14, 0, 0},         // 64
      {"Roughen", 14, 0, 0},        // 65
      {"Erase", 0, 0, 0},           // 66
      {"Overhang", 0, 0, 0},        // 67
      {"Bold", 12, 0, 0},           // 68
      {"Italic", 12, 0, 0},         // 69
      {"Underline", 12, 0, 0},      // 70
      {"Strikethrough", 10, 0, 0},  // 71
      {"LeftAlign", 12, 0, 0},      // 72
      {"CenterAlign", 12, 0, 0},    // 73
      {"RightAlign", 12, 0, 0},     // 74
      {"Arc", 14, 0, 0},            // 75
      {"PrevView", 0, 0, 0},        // 76
      {"NextView", 0, 0, 0},        // 77
      {"EditView", 0, 0, 0},        // 78
      {"EnvSettings", 0, 0, 0},     // 79
      {},                           // 80
      {},                           // 81
      {},                           // 82
      {},                           // 83
      {},                           // 84
      {},                           // 85
      {},                           // 86
      {},                           // 87
      {},                           // 88
      {},                           // 89
      {},                           // 90
      {},                           // 91
      {},                           // 92
      {},                           // 93
      {},                           // 94
      {},                           // 95
  }};
}

// As in the small table, the index is what identifies an icon. Several names occur twice, for
// instance "plant" at 39 and 87 or "cadtext" at 66 and 92, so a search by name would stop at the
// first and miss the second. The empty names at 25, 121, 122, 124, 125 and 136 hold their places
// so that the icons after them keep their numbers. The views point at string literals, which live
// as long as the program.
constexpr std::array<std::string_view, kLargeIconCount> kLargeTable = {
    "undo",                  // 0
    "redo",                  // 1
    "orbit",                 // 2
    "select",                // 3
    "rotate",                // 4
    "cut",                   // 5
    "copy",                  // 6
    "paste",                 // 7
    "bringtofront",          // 8
    "sendtoback",            // 9
    "zoom",                  // 10
    "zoomextents",           // 11
    "pan",                   // 12
    "scale",                 // 13
    "picture",               // 14
    "tervalocamera",         // 15
    "building",              // 16
    "door",                  // 17
    "window",                // 18
    "deckstairs",            // 19
    "fence",                 // 20
    "accessory",             // 21
    "rock",                  // 22
    "edging",                // 23
    "path",                  // 24
    "",                      // 25
    "retwall",               // 26
    "deck",                  // 27
    "region",                // 28
    "pond",                  // 29
    "light",                 // 30
    "heightmap",             // 31
    "heightgrid",            // 32
    "lotboundary",           // 33
    "terrain",               // 34
    "slope",                 // 35
    "3ddimension",           // 36
    "3ddimension_dark",      // 37
    "rockborder",            // 38
    "plant",                 // 39
    "stream",                // 40
    "waterfall",             // 41
    "fountain",              // 42
    "jumpingjet",            // 43
    "3dtext",                // 44
    "buildinglight",         // 45
    "overlay",               // 46
    "areagrader",            // 47
    "pathgrader",            // 48
    "fencegate",             // 49
    "column",                // 50
    "hedge",                 // 51
    "sprinklerline",         // 52
    "sprinklerhead",         // 53
    "grid",                  // 54
    "patio",                 // 55
    "patiostairs",           // 56
    "line",                  // 57
    "curve",                 // 58
    "arc",                   // 59
    "ellipse",               // 60
    "rectangle",             // 61
    "roundedrectangle",      // 62
    "pie",                   // 63
    "shape",                 // 64
    "symbol",                // 65
    "cadtext",               // 66
    "label",                 // 67
    "open",                  // 68
    "save",                  // 69
    "printplanview",         // 70
    "addshapes",             // 71
    "subtractshapes",        // 72
    "intersectshapes",       // 73
    "lineardimension",       // 74
    "pool",                  // 75
    "plantlegend",           // 76
    "pooldecking",           // 77
    "poolstairs",            // 78
    "poolseat",              // 79
    "poolwall",              // 80
    "embeddedobject",        // 81
    "3dlabel",               // 82
    "poollight",             // 83
    "poolaccessory",         // 84
    "radialdimension",       // 85
    "circle",                // 86
    "plant",                 // 87
    "region",                // 88
    "accessory",             // 89
    "light",                 // 90
    "photomask",             // 91
    "cadtext",               // 92
    "photonight",            // 93
    "snap",                  // 94
    "photopicwiz",           // 95
    "zoomrect",              // 96
    "contourline",           // 97
    "plantlabel",            // 98
    "box",                   // 99
    "sidewalk",              // 100
    "cylinder",              // 101
    "exclusion",             // 102
    "ramp",                  // 103
    "part",                  // 104
    "plantfill",             // 105
    "plantrow",              // 106
    "offset",                // 107
    "lathe",                 // 108
    "converttocustom",       // 109
    "mirror",                // 110
    "curbramp",              // 111
    "road",                  // 112
    "roadstripe",            // 113
    "roaddecal",             // 114
    "curb",                  // 115
    "streetlight",           // 116
    "roadaccessory",         // 117
    "guardrail",             // 118
    "panelfence",            // 119
    "panelfencegate",        // 120
    "",                      // 121
    "",                      // 122
    "summiticon",            // 123
    "",                      // 124
    "",                      // 125
    "pellumoicon",           // 126
    "accentstrip",           // 127
    "accentshape",           // 128
    "addsolidmodels",        // 129
    "substractsolidmodels",  // 130
    "intersectsolidmodels",  // 131
    "clipmodel",             // 132
    "loft",                  // 133
    "character",             // 134
    "railing",               // 135
    "",                      // 136
    "snapsettings",          // 137
    "poolwater",             // 138
    "heightpainter",         // 139
    "stoneedging",           // 140
    "striplight",            // 141
    "stringlight",           // 142
    "viewheight",            // 143
    "animobj",               // 144
    "watercurtain",          // 145
    "ulegend",               // 146
    "arrows",                // 147
    "pathstairs",            // 148
    "stonepath",             // 149
    "cadcloud",              // 150
    "vertdim",               // 151
    "vertdim_dark",          // 152
    "housedetail",           // 153
    "downspout",             // 154
};

// True while the small table holds pixels, false while it holds units. It has to change together
// with the table: set over unscaled values it would block the scaling, cleared over scaled ones it
// would let them be scaled again.
bool scaled = false;

}  // namespace

// Hands out the one shared table, not a copy, so a size or width written through the reference is
// seen by every later reader. That is how the scaling below reaches the code that draws icons.
std::array<SmallIconSlot, kSmallIconCount>& SmallIconTable() {
  // Built on the first call, so code that runs during static initialisation in another source file
  // still gets a filled table. Later calls skip the builder and keep whatever has been written
  // since.
  static std::array<SmallIconSlot, kSmallIconCount> table = MakeSmallTable();
  return table;
}

const std::array<std::string_view, kLargeIconCount>& LargeIconTable() { return kLargeTable; }

// Rewrites each slot in place. At 192 dpi, twice the base, "Plus" goes from size 10 and adjust 3
// to size 20 and adjust 6, with width 36; "leftmouse" goes from size 0 and adjust -2 to size 36
// and adjust -4.
void ScaleUiMetricsForDpi() {
  // The slots do not record their own unit, so a second pass could not tell pixels from units: at
  // 192 dpi a size of 16 would become 32 and then 64.
  if (scaled) return;
  scaled = true;
  for (SmallIconSlot& slot : SmallIconTable()) {
    // The default is put in before scaling, because 0 scaled would stay 0. Blank cells get a size
    // here as well, so after this call a blank cell is recognised by its empty file name and not
    // by its size.
    slot.size = DpiScale(slot.size == 0 ? kSmallIconDefaultSize : slot.size);
    // The width starts from the default for every slot, whatever its size: at 192 dpi "DownArrow"
    // has size 16 but width 36. It is a starting value until the strip supplies the rendered one.
    slot.width = DpiScale(kSmallIconDefaultSize);
    slot.adjust = DpiScale(slot.adjust);
  }
}

// Undoes both halves of the scaling, the values and the flag. It leaves the table in units, so
// sizes read before the next ScaleUiMetricsForDpi are not pixels.
void ResetUiMetrics() {
  // Assigns into the existing array, so references obtained earlier from SmallIconTable stay valid
  // and see the restored values. Widths stored since the table was built are lost too.
  SmallIconTable() = MakeSmallTable();
  scaled = false;
}

}  // namespace caldrix
