/*
 * Edits a tree seed inside the scene: the seed is a list of styles, one of which is shown as panel
 * rows and grown into a model. SetProp turns a row's text into a field through the row tables,
 * RangeOfRow or FlagOfRow, and marks the object dirty where the tree must grow again; Update then
 * grows the current style and refreshes the statistics. GetProps and GetProp read the same fields
 * back, so a row id must mean the same in the tables and the lookups. CurStyle and CurFoliage
 * choose which style and slot the rows refer to.
 */
#include "trees/seededitor.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "foundation/log.h"
#include "foundation/math/clamp.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/unitformat.h"
#include "models/model.h"
#include "objects/controlcreator.h"
#include "objects/kindcreator.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"
#include "objects/sceneservices.h"
#include "panels/propdlg.h"
#include "panels/uiplantzones.h"
#include "persist/appservices.h"
#include "persist/datapaths.h"
#include "persist/filedialogs.h"
#include "persist/filestream.h"
#include "persist/persiststream.h"
#include "persist/settings.h"
#include "persist/superfilemgr.h"
#include "platform/text.h"
#include "render/device/renderpass.h"
#include "render/shaders/lines/lineshaders.h"
#include "render/textures/texture.h"
#include "scene/scene.h"
#include "trees/editorrows.h"
#include "trees/hdtreeseed.h"
#include "trees/leafformlibrary.h"
#include "trees/seededitorpage.h"
#include "trees/treegenerator.h"
#include "trees/treetextures.h"
#include "ui/dpiscale.h"
#include "view/snap/lengthlabels.h"
#include "view/snap/snappasscanvas.h"

namespace caldrix {

namespace {

constexpr uint32_t kTitleText = 6483;
constexpr uint32_t kMoreOptionsText = 6229;
constexpr uint32_t kPlantTypeText = 9460;
constexpr uint32_t kPlantTypesText = 9461;
constexpr uint32_t kShowDimsText = 9464;
constexpr uint32_t kLoadPlantText = 9469;
constexpr uint32_t kSavePlantText = 9470;
constexpr uint32_t kStyleGroupText = 9471;
constexpr uint32_t kCurrentStyleText = 9472;
constexpr uint32_t kAgeText = 9473;
constexpr uint32_t kRandomSeedText = 7089;
constexpr uint32_t kAddStyleText = 9417;
constexpr uint32_t kDeleteStyleText = 9418;
constexpr uint32_t kCopyStyleText = 9421;
constexpr uint32_t kPasteStyleText = 9416;
constexpr uint32_t kMoveUpText = 9474;
constexpr uint32_t kMoveDownText = 9475;
constexpr uint32_t kTrunkGroupText = 9477;
constexpr uint32_t kNumTrunksText = 9478;
constexpr uint32_t kBoughGroupText = 9479;
constexpr uint32_t kBranchGroupText = 9486;
constexpr uint32_t kTwigGroupText = 9491;
constexpr uint32_t kEnabledText = 7090;
constexpr uint32_t kDisabledText = 7091;
constexpr uint32_t kWidthText = 6373;
constexpr uint32_t kHeightText = 6374;
constexpr uint32_t kDepthText = 6375;
constexpr uint32_t kOpenErrorText = 6138;
constexpr uint32_t kWrongFolderText = 6570;
constexpr uint32_t kSeedFilterText = 9427;
constexpr int kSeedFileKind = 20;
constexpr int kLengthKind = 1;
// The position of a code is the plant type's number: "T" is 3, "TR" is 5. Design files store the
// code but the list box row stores the number, so the order matters to both. A new code also needs
// the upper limit 6 raised in kEditorRows and in GetProps.
constexpr std::array<std::string_view, 7> kPlantTypeCodes = {"AN", "AP", "WG", "T", "S", "TR", "C"};

// Where a range row keeps its value and how it shows it.
struct RangeRow {
  // The key that ties a row to its data: RangeOfRow turns it into a field, so a row whose id has
  // no case there is left out by PutRanges.
  int32_t id;
  uint32_t caption;
  int unitKind;
  int decimals;
  // The limits travel with the panel row that PutRanges makes; RangeOfRow knows nothing of them.
  float minimum;
  float maximum;
};

// The range rows in panel order, each group's rows after its heading.
constexpr RangeRow kTrunkRanges[] = {
    {46, 6310, 1, 0, 1, 840},    {47, 9530, 1, 2, 0.1f, 24},  {43, 7096, 1, 1, 0, 120},
    {44, 9524, 3, 0, -360, 360}, {45, 9525, 3, 0, -89, 89},   {48, 9526, 3, 0, -180, 180},
    {49, 9527, 3, 0, -180, 180}, {50, 9528, 0, 0, -100, 100}, {51, 9529, 0, 0, 0, 100},
};
// The order here is panel order alone; the id decides what a row edits. Ids 60 to 72 become
// offsets 0 to 12 in RangeOfRow, so a row added with another id needs its own case there.
constexpr RangeRow kBoughRanges[] = {
    {60, 9482, 1, 1, 0, 300},    {61, 9483, 1, 1, 0, 300},    {62, 6310, 1, 1, 0.5f, 480},
    {63, 9530, 1, 2, 0.1f, 24},  {64, 7096, 1, 1, 0.5f, 240}, {65, 9524, 3, 0, -360, 360},
    {66, 9525, 3, 0, -89, 89},   {67, 9526, 3, 0, -180, 180}, {68, 9527, 3, 0, -180, 180},
    {69, 9528, 0, 0, -100, 100}, {70, 9529, 0, 0, 0, 100},    {71, 9484, 0, 0, 0, 16},
    {72, 9485, 0, 0, 0, 100},
};
// Id 84 is the length scale, which boughs and twigs lack. It pushes the later branch ids up by one
// against the shared layout, so diameter is 85 here but 63 for boughs and 106 for twigs.
constexpr RangeRow kBranchRanges[] = {
    {81, 9482, 1, 1, 0, 120},    {82, 9483, 1, 1, 0, 120},    {83, 6310, 1, 1, 0.1f, 300},
    {84, 9590, 0, 1, 10, 200},   {85, 9530, 1, 2, 0.1f, 12},  {86, 7096, 1, 1, 0.5f, 120},
    {87, 9524, 3, 0, -360, 360}, {88, 9525, 3, 0, -89, 89},   {89, 9526, 3, 0, -180, 180},
    {90, 9527, 3, 0, -180, 180}, {91, 9528, 0, 0, -100, 100}, {92, 9529, 0, 0, 0, 100},
    {93, 9484, 0, 0, 0, 16},     {94, 9485, 0, 0, 0, 100},
};
constexpr RangeRow kTwigRanges[] = {
    {103, 9482, 1, 1, 0, 72},     {104, 9483, 1, 1, 0, 72},     {105, 6310, 1, 1, 0.1f, 300},
    {106, 9530, 1, 2, 0.1f, 3},   {107, 7096, 1, 1, 0.5f, 36},  {108, 9524, 3, 0, -360, 360},
    {109, 9525, 3, 0, -89, 89},   {110, 9526, 3, 0, -180, 180}, {111, 9527, 3, 0, -180, 180},
    {112, 9528, 0, 0, -100, 100}, {113, 9529, 0, 0, 0, 100},    {114, 9484, 0, 0, 0, 16},
    {115, 9485, 0, 0, 0, 100},
};
// The ids are out of sequence on purpose of display: the two distances, 122 and 123, come before
// the size, 121. RangeOfRow finds each of them by its own case, not by an offset.
constexpr RangeRow kFoliageRanges[] = {
    {122, 9482, 1, 1, 0, 60},     {123, 9483, 1, 1, 0, 60},     {121, 6372, 1, 1, 0.5f, 120},
    {124, 7096, 1, 1, 0.5f, 36},  {125, 9524, 3, 0, -360, 360}, {126, 9525, 3, 0, -89, 89},
    {127, 9526, 3, 0, -180, 180}, {128, 9494, 3, 0, 0, 90},     {129, 9495, 0, 0, 0, 100},
    {130, 9528, 0, 0, -100, 100}, {131, 9485, 0, 0, 0, 100},
};
constexpr RangeRow kCurlAngleRange = {133, 9589, 3, 0, -60, 60};

// The check rows of one stem level: its add flag, then UseEnd, LocalCurl, LocalGravity,
// YawSymmetry, AutoScaleDiam and Highlight.
struct LevelChecks {
  int32_t add;
  int32_t useEnd;
  int32_t localCurl;
  int32_t localGravity;
  int32_t yawSymmetry;
  int32_t autoScale;
  int32_t highlight;
  uint32_t addText;
  uint32_t useEndText;
  uint32_t highlightText;
};
// Entry i serves stem level i + 1. FlagOfRow takes its curl, gravity, diameter and highlight flags
// from that level, and its add, end and symmetry flags from the children placement of level i.
constexpr LevelChecks kLevelChecks[3] = {
    {53, 54, 56, 57, 55, 58, 59, 9480, 9481, 9632},
    {74, 75, 77, 78, 76, 79, 80, 9487, 9488, 9631},
    {96, 97, 99, 100, 98, 101, 102, 9490, 9489, 9633},
};
constexpr uint32_t kLocalCurlText = 9580;
constexpr uint32_t kLocalGravityText = 9581;
constexpr uint32_t kAutoScaleText = 9591;

std::string Text(uint32_t id) { return GetResString(id); }

// The range behind row `id` of `style` and `slot` (null for other rows).
Range* RangeOfRow(HDTreeStyle& style, HDTreeFoliage& slot, int32_t id) {
  HDTreeLevel& trunk = style.levels[kTrunkLevel];
  switch (id) {
    case 46:
      return &trunk.len;
    case 47:
      return &trunk.diam;
    case 43:
      return &style.trunkSpacing;
    case 44:
      return &style.trunkYaw;
    case 45:
      return &style.trunkPitch;
    case 48:
      return &style.trunkRoll;
    case 49:
      return &trunk.curl;
    case 50:
      return &trunk.gravity;
    case 51:
      return &trunk.crookedness;
    case 121:
      return &slot.size;
    case 122:
      return &slot.placement.startDist;
    case 123:
      return &slot.placement.endDist;
    case 124:
      return &slot.placement.spacing;
    case 125:
      return &slot.placement.yaw;
    case 126:
      return &slot.placement.pitch;
    case 127:
      return &slot.placement.roll;
    case 128:
      return &slot.sunAngle;
    case 129:
      return &slot.sunAngleStrength;
    case 130:
      return &slot.gravity;
    case 131:
      return &slot.placement.probability;
    case 133:
      return &slot.curlAngle;
    default:
      break;
  }
  // The three stem levels share one layout, 22 ids apart (branch rows hold one more, the
  // length scale).
  int level = 0;
  // Traced for branch row 87: it is past 84, so the offset is 87 - 82 = 5, the yaw. Row 83 lies
  // before 84 and gives 83 - 81 = 2, the length. The last id of each block, 72, 94 and 115, ends
  // at offset 12.
  int offset = 0;
  if (id >= 60 && id <= 72) {
    level = kBoughLevel;
    offset = id - 60;
  } else if (id >= 81 && id <= 94) {
    level = kBranchLevel;
    if (id == 84) return &style.levels[kBranchLevel].lenScale;
    offset = id < 84 ? id - 81 : id - 82;
  } else if (id >= 103 && id <= 115) {
    level = kTwigLevel;
    offset = id - 103;
  } else {
    return nullptr;
  }
  HDTreeLevel& stems = style.levels[static_cast<size_t>(level)];
  // How stems are spread along their parent is kept in the parent's children placement, one level
  // down, while their own shape is in stems. Editing a twig's spacing therefore changes the branch
  // level's data.
  HDTreePlacement& place = style.levels[static_cast<size_t>(level - 1)].children;
  switch (offset) {
    case 0:
      return &place.startDist;
    case 1:
      return &place.endDist;
    case 2:
      return &stems.len;
    case 3:
      return &stems.diam;
    case 4:
      return &place.spacing;
    case 5:
      return &place.yaw;
    case 6:
      return &place.pitch;
    case 7:
      return &place.roll;
    case 8:
      return &stems.curl;
    case 9:
      return &stems.gravity;
    case 10:
      return &stems.crookedness;
    case 11:
      return &place.clusters;
    case 12:
      return &place.probability;
    default:
      return nullptr;
  }
}

// The flag behind check row `id` (null for other rows).
bool* FlagOfRow(HDTreeStyle& style, HDTreeFoliage& slot, int32_t id) {
  // This flag belongs to the foliage slot; the flags found in the loop belong to the style's
  // levels and ignore the slot.
  if (id == SeedEditor::kFoliageYawSymmetryRow) return &slot.placement.yawSymmetry;
  for (int i = 0; i < 3; ++i) {
    const LevelChecks& c = kLevelChecks[i];
    HDTreeLevel& stems = style.levels[static_cast<size_t>(i + 1)];
    HDTreePlacement& place = style.levels[static_cast<size_t>(i)].children;
    if (id == c.add) return &place.add;
    if (id == c.useEnd) return &place.useEnd;
    if (id == c.localCurl) return &stems.localCurl;
    if (id == c.localGravity) return &stems.localGravity;
    if (id == c.yawSymmetry) return &place.yawSymmetry;
    if (id == c.autoScale) return &stems.autoScaleDiam;
    if (id == c.highlight) return &stems.highlight;
  }
  return nullptr;
}

// A whole-number row kept in `Owners` (an on/off row runs from 0 to 1): its range, whether a
// change grows the tree again, and how it is read and written.
template <typename... Owners>
struct SeedNumberRow {
  int32_t id;
  int32_t low;
  int32_t high;
  // SetProp reads this for style rows, where false saves growing a tree that would come out the
  // same. Editor rows all hold false and return before it would be looked at.
  bool regrows;
  // Plain function pointers, which lambdas without captures convert to; that lets the row tables
  // below be constexpr.
  int64_t (*read)(const Owners&...);
  void (*write)(Owners&..., int32_t);
};

using EditorRow = SeedNumberRow<SeedEditor>;
using StyleRow = SeedNumberRow<HDTreeStyle, HDTreeFoliage>;

// These values belong to the designer and not to a style, so SetProp and GetProp look here before
// they ask for a current style. The rows keep working while the seed has no styles.
constexpr std::array kEditorRows{
    EditorRow{SeedEditor::kPlantTypeRow, 0, 6, false,
              [](const SeedEditor& e) -> int64_t { return e.PlantType; },
              [](SeedEditor& e, int32_t v) { e.PlantType = v; }},
    EditorRow{SeedEditor::kShowDimsRow, 0, 1, false,
              [](const SeedEditor& e) -> int64_t { return e.ShowDims ? 1 : 0; },
              [](SeedEditor& e, int32_t v) { e.ShowDims = v > 0; }},
    EditorRow{SeedEditor::kFoliageListRow, 0, kFoliageSlotCount - 1, false,
              [](const SeedEditor& e) -> int64_t { return e.CurFoliage; },
              [](SeedEditor& e, int32_t v) { e.CurFoliage = v; }},
};

// Seasons and falling leaves do not change the grown tree: the designer grows its one style
// whatever seasons that style serves.
constexpr std::array kStyleRows{
    StyleRow{
        SeedEditor::kSeasonsRow, 0, static_cast<int32_t>(kAllSeasons), false,
        [](const HDTreeStyle& s, const HDTreeFoliage&) -> int64_t { return s.seasons; },
        [](HDTreeStyle& s, HDTreeFoliage&, int32_t v) { s.seasons = static_cast<uint32_t>(v); }},
    StyleRow{
        SeedEditor::kFallInWindRow, 0, 1, false,
        [](const HDTreeStyle&, const HDTreeFoliage& f) -> int64_t { return f.fallInWind ? 1 : 0; },
        [](HDTreeStyle&, HDTreeFoliage& f, int32_t v) { f.fallInWind = v > 0; }},
    StyleRow{SeedEditor::kSeedRow, 0, 32767, true,
             [](const HDTreeStyle& s, const HDTreeFoliage&) -> int64_t { return s.seed; },
             [](HDTreeStyle& s, HDTreeFoliage&, int32_t v) { s.seed = static_cast<uint32_t>(v); }},
    StyleRow{SeedEditor::kNumTrunksRow, 1, kMaxTrunks, true,
             [](const HDTreeStyle& s, const HDTreeFoliage&) -> int64_t { return s.numTrunks; },
             [](HDTreeStyle& s, HDTreeFoliage&, int32_t v) { s.numTrunks = v; }},
    StyleRow{
        SeedEditor::kFoliageEnabledRow, 0, 1, true,
        [](const HDTreeStyle&, const HDTreeFoliage& f) -> int64_t { return f.enabled ? 1 : 0; },
        [](HDTreeStyle&, HDTreeFoliage& f, int32_t v) { f.enabled = v > 0; }},
    StyleRow{SeedEditor::kCurlRow, 0, 3, true,
             [](const HDTreeStyle&, const HDTreeFoliage& f) -> int64_t { return f.curl; },
             [](HDTreeStyle&, HDTreeFoliage& f, int32_t v) { f.curl = v; }},
    StyleRow{SeedEditor::kAttachRow, 0, 4, true,
             [](const HDTreeStyle&, const HDTreeFoliage& f) -> int64_t { return f.attach; },
             [](HDTreeStyle&, HDTreeFoliage& f, int32_t v) {
               // The two fields are kept in step: attach 0 clears useEnd, and 1 to 4 set it.
               // Writing attach elsewhere without useEnd would part them.
               f.attach = v;
               f.placement.useEnd = v > 0;
             }},
};

template <typename Row, size_t N>
const Row* FindNumberRow(const std::array<Row, N>& rows, int32_t id) {
  // Null means the id is not in this table, and the caller goes on to its next lookup.
  for (const Row& row : rows) {
    if (row.id == id) return &row;
  }
  return nullptr;
}

DesignerBark BarkOf(HDTreeStyle& style) {
  return {style.barkPath, style.barkSize, style.barkAngle, style.barkOffset};
}

void PutRanges(std::vector<Prop>& props, HDTreeStyle& style, HDTreeFoliage& slot,
               const RangeRow* rows, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const RangeRow& row = rows[i];
    Range* range = RangeOfRow(style, slot, row.id);
    if (!range) continue;
    // The value goes in as the text of Range::ToString, the same text GetProp returns for the row.
    PutProp(props, Prop::MakeRange(row.id, range->ToString(), row.unitKind, row.decimals,
                                   row.minimum, row.maximum, Text(row.caption)));
  }
}

void PutLevelChecks(std::vector<Prop>& props, HDTreeStyle& style, HDTreeFoliage& slot, int i) {
  const LevelChecks& c = kLevelChecks[i];
  // FlagOfRow may be dereferenced without a test in this method because the ids come from
  // kLevelChecks, the table it searches. An id from elsewhere could give null.
  PutProp(props, EditorCheckRow(c.add, *FlagOfRow(style, slot, c.add), c.addText));
  PutProp(props, EditorCheckRow(c.useEnd, *FlagOfRow(style, slot, c.useEnd), c.useEndText));
  PutProp(props, EditorCheckRow(c.localCurl, *FlagOfRow(style, slot, c.localCurl), kLocalCurlText));
  PutProp(props, EditorCheckRow(c.localGravity, *FlagOfRow(style, slot, c.localGravity),
                                kLocalGravityText));
  PutProp(props, EditorYawSymmetryRow(c.yawSymmetry, *FlagOfRow(style, slot, c.yawSymmetry)));
  PutProp(props, EditorCheckRow(c.autoScale, *FlagOfRow(style, slot, c.autoScale), kAutoScaleText));
  PutProp(props,
          EditorCheckRow(c.highlight, *FlagOfRow(style, slot, c.highlight), c.highlightText));
}

std::string TextureName(Texture* texture) { return texture ? texture->name() : std::string(); }

}  // namespace

std::string_view PlantTypeCode(int32_t type) {
  // A type outside the table is written as "T", the code PlantTypeFromCode also falls back to, so
  // a stray number turns into type 3 after saving and loading.
  if (type < 0 || type >= static_cast<int32_t>(kPlantTypeCodes.size())) return "T";
  return kPlantTypeCodes[static_cast<size_t>(type)];
}

int32_t PlantTypeFromCode(std::string_view code) {
  for (size_t i = 0; i < kPlantTypeCodes.size(); ++i) {
    if (platform::EqualsNoCase(code, kPlantTypeCodes[i])) return static_cast<int32_t>(i);
  }
  // Index 3 is "T". Text that matches no code, the empty text of a missing key included, ends
  // here; case is ignored, so "tr" still gives 5.
  return 3;
}

SeedEditor::SeedEditor(const ObjectRef& handle)
    : DesignerObject(handle, {kBotNameRow, kZonesRow, kShowStatsRow}) {
  // seed_ and model_ are both set from here on, and the other methods use them without null tests.
  // Code that replaces either must put a new object in its place at once.
  ResetSeed();
  model_ = std::make_unique<Model>("SeedEditor");
  model_->Clear();
}

// Defined where Model and HDTreeSeed are complete types, which the unique_ptr members need in
// order to delete them.
SeedEditor::~SeedEditor() = default;

// The old seed dies here with its styles, so pointers got earlier from CurrentStyle or CurrentSlot
// must not be used afterwards.
void SeedEditor::ResetSeed() { seed_ = std::make_unique<HDTreeSeed>(""); }

int32_t SeedEditor::StyleCount() const { return static_cast<int32_t>(seed_->styles.size()); }

HDTreeStyle* SeedEditor::CurrentStyle() const {
  // CurStyle can point beyond the list, since Load takes it from the design as it stands; callers
  // must expect null. The pointer returned belongs to the seed and ends when that style is
  // replaced or deleted.
  if (CurStyle < 0 || CurStyle >= StyleCount()) return nullptr;
  return seed_->styles[static_cast<size_t>(CurStyle)].get();
}

HDTreeFoliage* SeedEditor::CurrentSlot() const {
  HDTreeStyle* style = CurrentStyle();
  if (!style) return nullptr;
  // The slot number is clamped, so null comes back only when there is no current style.
  return &style->foliage[static_cast<size_t>(std::clamp(CurFoliage, 0, kFoliageSlotCount - 1))];
}

// ---- Seed files ------------------------------------------------------------------------

bool SeedEditor::LoadSeedFile(std::string_view path) {
  // The old seed goes before the file is opened, so a failed load leaves an empty seed and not the
  // previous one.
  ResetSeed();
  // The file itself, else the data library's copy (a seed inside a package).
  std::unique_ptr<DataStream> in;
  if (!path.empty()) {
    auto file = std::make_unique<FileStream>();
    if (file->Open(path, FileStream::kRead, TextMode::kDetect)) {
      in = std::move(file);
    } else if (SuperFileMgr* files = GetSuperFileMgr()) {
      in = files->Open(path, TextMode::kDetect);
    }
  }
  // With no styles left, CurrentStyle is null and the next Update clears the model. LastFile keeps
  // its earlier path, because it is set only once a file is open.
  if (!in || !in->IsOpen()) {
    ShowErrorById(kOpenErrorText, path);
    CurStyle = 0;
    MarkDirty(kDirtyFull);
    return false;
  }
  LastFile = std::string(path);
  {
    PersistStream stream(in.get(), PersistStream::kRead);
    seed_->Read(stream);
  }
  // The last style becomes current: with three styles that is index 2. For a seed without styles
  // StyleCount() - 1 is -1, which is raised to 0.
  CurStyle = std::max(StyleCount() - 1, 0);
  MarkDirty(kDirtyFull);
  return true;
}

bool SeedEditor::IsInSeedFolder(std::string_view path) {
  const std::string folder = GetFullFolderOfPath(kSeedFolder);
  const std::string full = GetFullDataPath(path);
  // The length test comes first because a path shorter than the folder cannot lie in it. The rest
  // compares the start of the full path, ignoring case, so files in deeper folders pass too.
  return full.size() >= folder.size() &&
         platform::EqualsNoCase(std::string_view(full).substr(0, folder.size()), folder);
}

bool SeedEditor::WriteSeedFile(std::string_view path) {
  if (!path.empty()) CreateFolderPath(GetFullFolderOfPath(path));
  FileStream file;
  // An empty path is refused before the file is touched and reported the same way as a failed
  // open.
  if (path.empty() || !file.OpenReplacement(path, TextMode::kDetect).ok()) {
    ShowErrorById(kOpenErrorText, path);
    return false;
  }
  {
    // The stream ends with this block, before Commit, so it can write nothing more to the file
    // after that.
    PersistStream stream(&file, PersistStream::kWrite);
    seed_->Save(stream);
  }
  if (!file.Commit().ok()) {
    ShowErrorById(kOpenErrorText, path);
    return false;
  }
  // Reached only after a successful Commit: a failed write changes neither LastFile nor the tree
  // cache, and the written handler is not called.
  LastFile = std::string(path);
  NoteSeedFileWritten(LastFile);
  return true;
}

void SeedEditor::SaveSeedAs() {
  const std::string folder = GetFullFolderOfPath(kSeedFolder);
  CreateFolderPath(folder);
  std::string path = LastFile;
  // The dialog comes back until the user cancels or picks a path in the seed folder. A failed
  // write also ends the loop, after WriteSeedFile has shown its error.
  while (
      ShowSaveFileDialog(".hdt", Text(kSeedFilterText), kSeedFileKind, path, folder, {}, 0, true)) {
    if (IsInSeedFolder(path)) {
      if (!WriteSeedFile(path)) return;
      if (auto* scene = dynamic_cast<Scene*>(&GetSceneServices())) {
        // Plant designers in the scene are pointed at the seed just saved. This comes after the
        // write, so the file they are given exists by then.
        for (Object* object : scene->Objects().UpdateOrder()) {
          if (object && object->GetTypeId() == kPlantEditorTypeId) object->SetSourcePath(path);
        }
      }
      return;
    }
    ShowMessageById(kWrongFolderText, MessageKind::kWarning, folder);
    // The refused path is dropped, so the next dialog does not offer it again.
    path.clear();
  }
}

// ---- Style list ------------------------------------------------------------------------

void SeedEditor::ReplaceStyle(const HDTreeStyle& style, int32_t index) {
  if (index < 0 || index >= StyleCount()) return;
  // The style is copied into a new object, so the caller keeps its own and pointers to the old one
  // become invalid.
  seed_->styles[static_cast<size_t>(index)] = std::make_unique<HDTreeStyle>(style);
  CurStyle = index;
  MarkDirty(kDirtyFull);
}

void SeedEditor::InsertStyle(const HDTreeStyle& style, int32_t index) {
  if (StyleCount() >= HDTreeSeed::kMaxStyles) return;
  // An index equal to the count is allowed and appends: with three styles, 9 becomes 3 and the new
  // style goes last. The limit on styles was tested above, so a full seed is left unchanged.
  index = std::clamp(index, 0, StyleCount());
  seed_->styles.insert(seed_->styles.begin() + index, std::make_unique<HDTreeStyle>(style));
  CurStyle = index;
  MarkDirty(kDirtyFull);
}

void SeedEditor::DeleteStyle(int32_t index) {
  if (index < 0 || index >= StyleCount()) return;
  seed_->styles.erase(seed_->styles.begin() + index);
  // The style before the deleted one becomes current. Of three styles, deleting index 2 gives
  // min(1, 1) = 1 and deleting index 0 gives min(0, 1) = 0. Deleting the last one left also gives
  // 0, with nothing in the list, so CurrentStyle is null.
  CurStyle = std::min(std::max(index - 1, 0), std::max(StyleCount() - 1, 0));
  MarkDirty(kDirtyFull);
}

// CurStyle is not moved, so after a swap it names the other style; a caller that wants the
// selection to follow must set it.
void SeedEditor::SwapStyles(int32_t a, int32_t b) {
  if (a < 0 || b < 0 || a >= StyleCount() || b >= StyleCount()) return;
  std::swap(seed_->styles[static_cast<size_t>(a)], seed_->styles[static_cast<size_t>(b)]);
  MarkDirty(kDirtyFull);
}

void SeedEditor::GetFoliageListTexts(std::vector<std::string>& texts) const {
  texts.clear();
  const HDTreeStyle* style = CurrentStyle();
  for (int i = 0; i < kFoliageSlotCount; ++i) {
    // Without a current style each slot counts as disabled, so the list has the same length in
    // both cases. Numbers are shown from 1: slot 2 reads as 3.
    const bool enabled = style && style->foliage[static_cast<size_t>(i)].enabled;
    texts.push_back(enabled ? std::to_string(i + 1)
                            : std::to_string(i + 1) + " " + Text(kDisabledText));
  }
}

// ---- Design file -----------------------------------------------------------------------

void SeedEditor::Save(PersistStream& stream) {
  Object::Save(stream);
  stream.WriteInt("Version", kVersion);
  stream.WriteString("Pos", FormatFloatShort(Pos.x) + "," + FormatFloatShort(Pos.y) + "," +
                                FormatFloatShort(Pos.z));
  stream.WriteFloat("Angle", Angle);
  // Animate is written as a fixed 0, as are PreviewSeason, MatAge and MatHeight further down. Load
  // reads these keys at the same places and drops the values.
  stream.WriteInt("Animate", 0);
  stream.WriteInt("ShowStats", ShowStats ? 1 : 0);
  stream.WriteInt("ShowDims", ShowDims ? 1 : 0);
  stream.WriteInt("CurStyle", CurStyle);
  stream.WritePath("Seed", seed_->name());
  stream.WriteUInt("PreviewSeason", 0);
  stream.WriteString("Zones", OneLineEntry(Zones));
  stream.WriteString("PlantType", PlantTypeCode(PlantType));
  stream.WriteString("BotName", OneLineEntry(BotName));
  stream.WriteInt("MatAge", 0);
  stream.WriteInt("MatHeight", 0);
  // The whole seed follows the designer's own keys. Load rebuilds the styles from it, so they do
  // not depend on the seed file named above.
  seed_->Save(stream);
}

void SeedEditor::Load(PersistStream& stream) {
  Object::Load(stream);
  int32_t ignored = 0;
  stream.ReadInt("Version", ignored);
  std::string text;
  Pos = {0, 0, 0};
  if (stream.ReadString("Pos", text)) {
    const std::vector<float> v = ScanDesignerFloats(text, 3);
    // Three values are asked for and three are indexed, so the count passed to ScanDesignerFloats
    // must not be lowered without changing this line.
    Pos = {v[0], v[1], v[2]};
  }
  Angle = 0;
  // An angle that is infinite or not a number is turned into 0 here, before Update can rotate the
  // model by it.
  if (stream.ReadFloat("Angle", Angle) && !std::isfinite(Angle)) Angle = 0;
  stream.ReadInt("Animate", ignored);
  int32_t value = 0;
  // A missing key switches the statistics off, whereas a missing ShowDims or Zones key leaves the
  // current value in place.
  ShowStats = stream.ReadInt("ShowStats", value) && value > 0;
  if (stream.ReadInt("ShowDims", value)) ShowDims = value > 0;
  CurStyle = 0;
  // Not clamped, because the styles it refers to are read further down; CurrentStyle checks it on
  // each use.
  stream.ReadInt("CurStyle", CurStyle);
  std::string seedName;
  stream.ReadString("Seed", seedName);
  if (!seedName.empty()) stream.MountCustomData(seedName);
  uint32_t season = 0;
  stream.ReadUInt("PreviewSeason", season);
  if (stream.ReadString("Zones", text)) Zones = OneLineEntry(text);
  // Without this, a missing PlantType key would leave the zones text in place and it would be
  // looked up as a code.
  text.clear();
  stream.ReadString("PlantType", text);
  PlantType = PlantTypeFromCode(text);
  BotName.clear();
  if (stream.ReadString("BotName", text)) BotName = OneLineEntry(text);
  stream.ReadInt("MatAge", ignored);
  stream.ReadInt("MatHeight", ignored);
  ResetSeed();
  seed_->Read(stream);
  MarkDirty(kDirtyFull);
}

// ---- Properties ------------------------------------------------------------------------

void SeedEditor::GetProps(std::vector<Prop>& props) {
  // The title goes only into an empty list; a list that already has rows is added to through
  // PutProp.
  if (props.empty()) props.emplace_back(kTitleRow, Text(kTitleText), Prop::kTitle);
  PutProp(props, EditorGroupRow(kOptionsGroupRow, kMoreOptionsText, false, "SeedEditor"));
  PutProp(props, EditorBotNameRow(kBotNameRow, BotName));
  PutProp(props, Prop::MakeInt(kPlantTypeRow, std::clamp(PlantType, 0, 6), Prop::kListBox,
                               Text(kPlantTypeText) + "," + Text(kPlantTypesText)));
  PutProp(props, Prop(kZonesRow, Zones, UIPlantZones::kType));
  PutProp(props, EditorCheckRow(kShowDimsRow, ShowDims, kShowDimsText));
  PutProp(props, EditorShowStatsRow(kShowStatsRow, ShowStats));
  PutProp(props, EditorButtonRow(kLoadButton, Text(kLoadPlantText), true));
  PutProp(props, EditorButtonRow(kSaveButton, Text(kSavePlantText), false));
  PutProp(props, EditorGroupRow(kStyleGroupRow, kStyleGroupText, true, "SeedEditor"));
  PutProp(props,
          Prop::MakeInt(kStyleListRow, CurStyle, Prop::kListBox,
                        EditorListLimits(Text(kCurrentStyleText), seed_->GetStyleListTexts())));
  HDTreeStyle* style = CurrentStyle();
  HDTreeStyle empty;
  // With no current style the rows are filled from a default one, so the panel keeps the same
  // rows. Nothing can be edited through it: SetProp returns for style rows when there is no style.
  HDTreeStyle& s = style ? *style : empty;
  HDTreeFoliage& slot = s.foliage[static_cast<size_t>(std::clamp(CurFoliage, 0, 15))];
  // The age is kept in months and shown in years: 36 months reads 3, and 30 months is 2.5, which
  // lround takes to 3.
  PutProp(props, Prop::MakeIntRange(kAgeRow, static_cast<int32_t>(std::lround(s.age / 12.0f)), 1,
                                    30, Text(kAgeText)));
  // The mask keeps the low 15 bits so the number fits the row's range: a seed of 40000 is shown as
  // 7232.
  PutProp(props, Prop::MakeIntRange(kSeedRow, static_cast<int32_t>(s.seed & 0x7FFF), 0, 32767,
                                    Text(kRandomSeedText)));
  PutProp(props, EditorSeasonsRow(kSeasonsRow, s.seasons, kEditorSeasonsText));
  PutProp(props, EditorButtonRow(kAddStyleButton, Text(kAddStyleText), true));
  PutProp(props, EditorButtonRow(kDeleteStyleButton, Text(kDeleteStyleText), false));
  PutProp(props, EditorButtonRow(kCopyStyleButton, Text(kCopyStyleText), true));
  PutProp(props, EditorButtonRow(kPasteStyleButton, Text(kPasteStyleText), false));
  PutProp(props, EditorButtonRow(kMoveUpButton, Text(kMoveUpText), true));
  PutProp(props, EditorButtonRow(kMoveDownButton, Text(kMoveDownText), false));

  PutDesignerBarkRows(props, kBarkGroupRow, BarkOf(s), TypeId, "SeedEditor");

  PutProp(props, EditorGroupRow(kTrunkGroupRow, kTrunkGroupText, false, "SeedEditor"));
  PutProp(props,
          Prop::MakeIntRange(kNumTrunksRow, s.numTrunks, 1, kMaxTrunks, Text(kNumTrunksText)));
  PutRanges(props, s, slot, kTrunkRanges, std::size(kTrunkRanges));

  PutProp(props, EditorGroupRow(kBoughGroupRow, kBoughGroupText, false, "SeedEditor"));
  // The last argument indexes kLevelChecks: 0 for boughs, 1 for branches and 2 for twigs. It must
  // match the range table put on the next line.
  PutLevelChecks(props, s, slot, 0);
  PutRanges(props, s, slot, kBoughRanges, std::size(kBoughRanges));
  PutProp(props, EditorGroupRow(kBranchGroupRow, kBranchGroupText, false, "SeedEditor"));
  PutLevelChecks(props, s, slot, 1);
  PutRanges(props, s, slot, kBranchRanges, std::size(kBranchRanges));
  PutProp(props, EditorGroupRow(kTwigGroupRow, kTwigGroupText, false, "SeedEditor"));
  PutLevelChecks(props, s, slot, 2);
  PutRanges(props, s, slot, kTwigRanges, std::size(kTwigRanges));

  PutProp(props, EditorGroupRow(kFoliageGroupRow, kEditorFoliageGroupText, false, "SeedEditor"));
  std::vector<std::string> slots;
  GetFoliageListTexts(slots);
  PutProp(props, Prop::MakeInt(kFoliageListRow, std::clamp(CurFoliage, 0, 15), Prop::kListBox,
                               EditorListLimits(Text(kEditorCurrentFoliageText), slots)));
  PutProp(props, EditorCheckRow(kFoliageEnabledRow, slot.enabled, kEnabledText));
  // A disabled slot shows no picture, and its texture is not asked for.
  PutProp(props,
          EditorFoliagePictureRow(
              kFoliageTextureRow,
              slot.enabled ? TextureName(slot.GetTextureOrDefault()) : std::string(), TypeId, 1));
  PutProp(props, EditorLeafFormRow(kFoliageFormRow, slot.formIndex));
  PutRanges(props, s, slot, kFoliageRanges, std::size(kFoliageRanges));
  PutRanges(props, s, slot, &kCurlAngleRange, 1);
  PutProp(props, EditorCurlRow(kCurlRow, std::clamp(slot.curl, 0, 3)));
  PutProp(props, EditorAttachRow(kAttachRow, std::clamp(slot.attach, 0, 4)));
  PutProp(props, EditorYawSymmetryRow(kFoliageYawSymmetryRow, slot.placement.yawSymmetry));
  PutProp(props, EditorFallInWindRow(kFallInWindRow, slot.fallInWind));
  PutFoliageCopyPasteRows(props, kCopyFoliageButton, kPasteFoliageButton);

  PutProp(props, EditorGroupRow(kStatsGroupRow, kEditorStatsGroupText, false, "SeedEditor"));
  Box3 box = model_->GetBounds();
  // An empty box has no meaningful edges to subtract, so it is replaced by zeros and the three
  // sizes read as 0.
  if (box.IsEmpty()) box = Box3{0, 0, 0, 0, 0, 0};
  PutProp(props, Prop(kWidthRow, FormatUnitValue(kLengthKind, box.maxX - box.minX, 0),
                      Prop::kStatic, Text(kWidthText)));
  PutProp(props, Prop(kHeightRow, FormatUnitValue(kLengthKind, box.maxY - box.minY, 0),
                      Prop::kStatic, Text(kHeightText)));
  PutProp(props, Prop(kDepthRow, FormatUnitValue(kLengthKind, box.maxZ - box.minZ, 0),
                      Prop::kStatic, Text(kDepthText)));
  PutEditorTriangleRows(props, {kBarkTrianglesRow, kFoliageTrianglesRow, kTotalTrianglesRow},
                        &counts_);
}

void SeedEditor::SetProp(int32_t id, const std::string& value, PropExtra* extra) {
  // The lookups run from the widest owner to the narrowest: rows of the base designer, of this
  // designer, the style list, then the style and its slot. The first one that knows the id ends
  // the call.
  if (SetNameRow(id, value)) return;
  const int64_t v = ParseCInteger(value);
  const double x = ParseCDouble(value);
  const bool flag = v > 0;
  if (const EditorRow* row = FindNumberRow(kEditorRows, id)) {
    row->write(*this, ClampDesignerInt(v, row->low, row->high));
    return;
  }
  if (id == kStyleListRow) {
    // The empty list is handled apart because a clamp from 0 to -1 would have its bounds the wrong
    // way round. Choosing a style marks the design dirty, since Update grows only the current one.
    CurStyle = StyleCount() == 0 ? 0 : ClampDesignerInt(v, 0, StyleCount() - 1);
    MarkDirty(kDirtyFull);
    return;
  }
  HDTreeStyle* style = CurrentStyle();
  HDTreeFoliage* slot = CurrentSlot();
  if (!style || !slot) return;
  if (const StyleRow* row = FindNumberRow(kStyleRows, id)) {
    row->write(*style, *slot, ClampDesignerInt(v, row->low, row->high));
    if (row->regrows) MarkDirty(kDirtyFull);
    return;
  }
  switch (id) {
    // The row holds years and the field months: 5 is stored as 60, and 40 is first held to 30 and
    // stored as 360.
    case kAgeRow:
      // Like the seasons, the age does not change the grown tree.
      style->age =
          static_cast<float>(ClampDesignerInt(static_cast<int64_t>(std::lround(x)), 1, 30)) * 12;
      return;
    case kBarkTextureRow: {
      // A finite size sent along with the texture wins. Otherwise a new file name takes the width
      // from the texture's material, if it has one, and picking the same file name again leaves
      // the size as it was. Both sources are held between 1 and 360.
      if (extra && extra->GetFloat(0) && std::isfinite(*extra->GetFloat(0))) {
        style->barkSize = std::clamp(*extra->GetFloat(0), 1.0f, 360.0f);
      } else if (!platform::EqualsNoCase(GetFileNameOfPath(value),
                                         GetFileNameOfPath(style->barkPath))) {
        if (Texture* texture = GetTreeTexture(value)) {
          if (const MaterialInfo* info = texture->GetMaterialInfo())
            style->barkSize = std::clamp(info->sizeX, 1.0f, 360.0f);
        }
      }
      // Set last, because the test above compares the new file name with the old path.
      style->barkPath = value;
      break;
    }
    case kFoliageTextureRow:
      slot->texturePath = value;
      break;
    case kFoliageFormRow:
      // The upper bound is the last form's index, so the library must hold at least one form for
      // the clamp to be valid.
      slot->SetFoliageType(static_cast<int32_t>(
          std::clamp<int64_t>(v, 0, static_cast<int64_t>(LeafFormNames().size()) - 1)));
      break;
    default:
      // Ids without a case are tried as bark rows, then ranges, then flags. One that fits none
      // returns without marking the design dirty, so an unknown row never causes a new tree.
      if (SetDesignerBarkRow(id, kBarkGroupRow, BarkOf(*style), x)) break;
      if (Range* range = RangeOfRow(*style, *slot, id)) {
        SetDesignerRangeText(*range, value);
      } else if (bool* target = FlagOfRow(*style, *slot, id)) {
        *target = flag;
      } else {
        return;
      }
      break;
  }
  MarkDirty(kDirtyFull);
}

void SeedEditor::GetProp(int32_t id, std::string& value, PropExtra* extra) {
  if (GetNameRow(id, value)) return;
  if (const EditorRow* row = FindNumberRow(kEditorRows, id)) {
    value = std::to_string(row->read(*this));
    return;
  }
  if (id == kStyleListRow) {
    value = std::to_string(CurStyle);
    return;
  }
  HDTreeStyle* style = CurrentStyle();
  HDTreeFoliage* slot = CurrentSlot();
  // value is left as the caller passed it here, and also when no lookup further down knows the id.
  if (!style || !slot) return;
  if (const StyleRow* row = FindNumberRow(kStyleRows, id)) {
    value = std::to_string(row->read(*style, *slot));
    return;
  }
  switch (id) {
    case kAgeRow:
      value = std::to_string(std::lround(style->age / 12.0f));
      return;
    case kBarkTextureRow:
      value = style->barkPath;
      // The size goes into slot 0 of extra, where SetProp looks for it, so a bark texture read
      // from one design and set on another keeps its size.
      if (extra) extra->SetFloat(style->barkSize, 0);
      return;
    case kFoliageTextureRow:
      // A slot without a path of its own gives the name of its default texture, so the row shows
      // what is really drawn.
      value =
          slot->texturePath.empty() ? TextureName(slot->GetTextureOrDefault()) : slot->texturePath;
      return;
    case kFoliageFormRow:
      value = std::to_string(slot->formIndex);
      return;
    default:
      break;
  }
  if (GetDesignerBarkRow(id, kBarkGroupRow, BarkOf(*style), value)) return;
  if (const Range* range = RangeOfRow(*style, *slot, id)) {
    value = range->ToString();
  } else if (const bool* flag = FlagOfRow(*style, *slot, id)) {
    value = *flag ? "1" : "0";
  }
}

PropDlg* SeedEditor::CreatePropDlg(const std::vector<Object*>& selection) {
  return new SeedEditorPropDlg(selection);
}

// ---- Update and drawing ----------------------------------------------------------------

void SeedEditor::Update() {
  // Cleared first, so a design with no style reports zero triangles and not those of the last
  // tree.
  counts_ = {};
  HDTreeStyle* style = CurrentStyle();
  if (!style) {
    // Nothing to grow (a failed load, or a current style beyond the list): an empty model.
    model_->Clear();
    RefreshStats();
    return;
  }
  {
    // The designer passes 0 where BuildPlantTreeModel passes a plant's own seed. The age also goes
    // in without TreeAgeKey's rounding: a style of 36 months is grown at 36, while a plant of that
    // age uses key 48.
    TreeGenerator generator(seed_.get(), *style, 0);
    generator.GetModel(*model_, static_cast<int32_t>(std::lround(style->age)), false, true);
    counts_ = generator.CountTriangles();
  }
  Matrix m;
  m.RotateY(-Angle);
  // The height comes from the ground below the position; Pos.y is saved and loaded but has no part
  // here. The turn is set before the move so that the tree turns about its own foot.
  const Point3 at{Pos.x, GroundHeightBelow(Pos.x, Pos.z), Pos.z};
  if (!(at.x == 0 && at.y == 0 && at.z == 0)) m.Translate(at);
  if (ModelPart* root = model_->Root()) root->SetLocalTransform(m);
  model_->MarkDirty();
  // Last, because the size rows are read from the bounds of the model that was just grown and
  // placed.
  RefreshStats();
}

void SeedEditor::RefreshStats() {
  // Growing can happen with no panel open or with other objects selected, and then there is no row
  // to update.
  if (!IsSelected()) return;
  SeedEditorPropDlg* panel = SeedEditorPropDlg::OpenPanel();
  if (!panel || panel->selection().empty()) return;
  const Box3 box = model_->GetBounds();
  const std::pair<int32_t, std::string> rows[] = {
      {kWidthRow, FormatUnitValue(kLengthKind, box.IsEmpty() ? 0 : box.maxX - box.minX, 0)},
      {kHeightRow, FormatUnitValue(kLengthKind, box.IsEmpty() ? 0 : box.maxY - box.minY, 0)},
      {kDepthRow, FormatUnitValue(kLengthKind, box.IsEmpty() ? 0 : box.maxZ - box.minZ, 0)},
      {kBarkTrianglesRow, std::to_string(counts_.bark)},
      {kFoliageTrianglesRow, std::to_string(counts_.foliage)},
      {kTotalTrianglesRow, std::to_string(counts_.bark + counts_.foliage)},
  };
  for (const auto& [id, text] : rows) {
    UIControl* control = panel->FindControl(id);
    // A row that is absent or shows empty text is left as it is; only rows already showing a
    // figure get the new one.
    if (control && !control->GetText().empty()) panel->SetControlText(id, text);
  }
}

void SeedEditor::GetDisplayName(std::string& name, int32_t& textId, int32_t /*argument*/) {
  name = LastFile;
  textId = static_cast<int32_t>(kTitleText);
}

Box3 SeedEditor::GetBox3() { return model_->GetBounds(); }

// This is the transform Update gave the root, or the identity while the model has no root.
Matrix SeedEditor::GetXform() { return model_->Root() ? model_->Root()->local : Matrix::Identity; }

void SeedEditor::Draw() {
  model_->Draw(this);
  const RenderPass* pass = CurrentPass();
  // The dimensions are a working aid: they appear for a selected designer in the interactive pass
  // and are left out of other passes and of walkthroughs.
  if (!ShowDims || !IsSelected() || !pass || pass->mask != kRenderInteractive ||
      GetSceneServices().IsWalkthrough())
    return;
  const Box3 box = model_->GetBounds();
  if (box.IsEmpty()) return;
  // The tree's height beside it and its width over it, in opaque black.
  struct LineVertex {
    float x, y, z;
    uint32_t colour;
  };
  constexpr uint32_t kBlack = 0xFF000000u;
  const float zc = (box.minZ + box.maxZ) * 0.5f;
  // Vertices come in pairs, one pair to a line, which the label loop below relies on when it steps
  // by two. The height stands 6 units beyond the box's right side and the width runs 8 units above
  // its top, both at the middle of its depth.
  const LineVertex lines[] = {
      {box.maxX + 6, box.minY, zc, kBlack},
      {box.maxX + 6, box.maxY, zc, kBlack},
      {box.minX, box.maxY + 8, zc, kBlack},
      {box.maxX, box.maxY + 8, zc, kBlack},
  };
  QueueLineList(lines, std::size(lines), sizeof(LineVertex));
  // Their lengths, in the label colour of the view.
  const Settings* settings = Settings::Global();
  // Without settings the lines are already queued and still show; just the labels are left out.
  if (!settings) return;
  SnapPassCanvas canvas;
  for (size_t i = 0; i < std::size(lines); i += 2) {
    const std::vector<Point3> line = {{lines[i].x, lines[i].y, lines[i].z},
                                      {lines[i + 1].x, lines[i + 1].y, lines[i + 1].z}};
    DrawSegmentLengths(canvas, *settings, line, false, kLabelSettingsColour, 1.0f, nullptr, 0.0f,
                       false);
  }
}

// A view of the model_ member itself as a list of one. It does not own the model, so it must not
// outlive the designer.
std::span<const std::unique_ptr<Model>> SeedEditor::ShownModels() const { return {&model_, 1}; }

namespace {

SeedFileWrittenHandler& WrittenHandler() {
  // Created on first use, so a handler can be set at any point of start-up, whatever order other
  // globals are built in.
  static SeedFileWrittenHandler handler;
  return handler;
}

}  // namespace

void SetSeedFileWrittenHandler(SeedFileWrittenHandler handler) {
  // One handler is held at a time: setting another replaces it, and setting an empty one turns the
  // notice off.
  WrittenHandler() = std::move(handler);
}

void NoteSeedFileWritten(const std::string& path) {
  // Cached trees of the seed are dropped before the handler runs, so a handler that grows plants
  // again does not pick up trees of the old file.
  ForgetTreeCache(path);
  if (WrittenHandler()) WrittenHandler()(path);
}

void SeedEditor::BuildPropTemplate() { BuildDesignerTemplate(TypeId, kTitleRow, kTitleText); }

ControlCreator& GetCreatorSeedEditor() {
  // One creator serves the whole program and is built on the first call; RegisterTrees hands its
  // address to the registry.
  static KindCreator<SeedEditor> creator("SeedEditor");
  return creator;
}

}  // namespace caldrix
