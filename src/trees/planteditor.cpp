/*
 * Lets the user design a plant at two ages and in four seasons, shows the resulting trees and
 * saves or publishes the design. SetProp and Load change the same fields and mark the object
 * dirty. Update turns two base styles and the foliage list into eight styles, generates a model
 * for each one shown, and LayoutModels places them on the ground. One index, age times four plus
 * season, links styles, list texts, falling leaves and labels, so its order must stay the same in
 * all of them. PreviewGrowth needs the eight styles that Update leaves in the seed.
 */
#include "trees/planteditor.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "environment/leaf.h"
#include "foundation/log.h"
#include "foundation/math/clamp.h"
#include "foundation/math/float4.h"
#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "models/model.h"
#include "objects/controlcreator.h"
#include "objects/kindcreator.h"
#include "objects/objecttable.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"
#include "objects/resourceregistries.h"
#include "objects/sceneservices.h"
#include "panels/propdlg.h"
#include "panels/uipath.h"
#include "panels/uiplantzones.h"
#include "persist/appservices.h"
#include "persist/datapaths.h"
#include "persist/filedialogs.h"
#include "persist/filekinds.h"
#include "persist/filestream.h"
#include "persist/persiststream.h"
#include "persist/settings.h"
#include "persist/superfilemgr.h"
#include "platform/progressbar.h"
#include "platform/text.h"
#include "render/device/renderpass.h"
#include "render/renderinputs.h"
#include "scene/scene.h"
#include "trees/editorrows.h"
#include "trees/growthpreview.h"
#include "trees/hdtreepreview.h"
#include "trees/hdtreeseed.h"
#include "trees/leafformlibrary.h"
#include "trees/planteditorpage.h"
#include "trees/seededitor.h"
#include "ui/progressdlg.h"
#include "ui/renderprogressdlg.h"
#include "view/snap/lengthlabels.h"
#include "view/snap/snappasscanvas.h"

namespace caldrix {

namespace {

// Ids that Text looks up among the program's strings. The texts for years and height are patterns
// in which FillNumberPlaceholder puts a number.
constexpr uint32_t kTitleText = 9559;
constexpr uint32_t kPlantGroupText = 6231;
constexpr uint32_t kSeedText = 9573;
constexpr uint32_t kComNameText = 6267;
constexpr uint32_t kAge1Text = 9577;
constexpr uint32_t kAge2Text = 9578;
constexpr uint32_t kHeightText = 9560;
constexpr uint32_t kTwigSeasonsText = 9804;
constexpr uint32_t kInvalidSeedText = 19760;
constexpr uint32_t kPublishText = 9615;
constexpr uint32_t kExtractSeedText = 41030;
constexpr uint32_t kPreviewGroupText = 9566;
constexpr uint32_t kAgeSeasonText = 9565;
constexpr uint32_t kPreviewGrowthText = 9502;
constexpr uint32_t kGrowthProgressText = 9518;
constexpr uint32_t kGrowthTitleText = 9521;
constexpr uint32_t kAgeText = 9567;
constexpr uint32_t kYearsText = 9568;
constexpr uint32_t kLeafSizeText = 6372;
constexpr uint32_t kAddFoliageText = 9570;
constexpr uint32_t kDeleteFoliageText = 9571;
constexpr uint32_t kMoveUpText = 9574;
constexpr uint32_t kMoveDownText = 9575;
constexpr uint32_t kShowAdvancedText = 8359;
constexpr uint32_t kAllAgesText = 9576;
constexpr uint32_t kAllSeasonsText = 9511;
constexpr uint32_t kAutumnMetricText = 9512;
constexpr uint32_t kFallText = 9513;
constexpr uint32_t kWinText = 9514;
constexpr uint32_t kSprText = 9515;
constexpr uint32_t kSumText = 9516;
constexpr uint32_t kDisabledText = 9517;
constexpr uint32_t kPublishCanceledText = 9616;
constexpr uint32_t kPublishedText = 9617;
constexpr uint32_t kWriteErrorText = 7032;
constexpr uint32_t kReadOnlyText = 7033;
constexpr uint32_t kOpenErrorText = 6138;
// The generated styles whose leaves fall: young and mature autumn.
constexpr int32_t kYoungAutumnStyle = 3;
// Follows from the order in BuildSeedStyles: autumn is bit 1 << 3, so it is style 3 at the first
// age and 4 + 3 = 7 at the second.
constexpr int32_t kMatureAutumnStyle = 7;

// The function-local static exists from its first use, whoever calls first. Until a writer is set
// it is empty, and PublishPlant then reports the publishing as cancelled.
DesignCopyWriter& CopyWriter() {
  static DesignCopyWriter writer;
  return writer;
}

std::string Text(uint32_t id) { return GetResString(id); }

// lround has no defined result for infinity or NaN, so these show as 0. Halves round away from
// zero: 2.5 becomes 3.
long WholeYears(float years) { return std::isfinite(years) ? std::lround(years) : 0; }

std::string YearsText(float years) {
  return FillNumberPlaceholder(Text(kYearsText), WholeYears(years));
}

// The name of one season bit, from the season names list.
std::string SeasonName(uint32_t bit) {
  // Bit 4 gives index 2. The search stops at 3, so a value that is no single season bit gets the
  // fourth name. A names list that is too short gives an empty text.
  const std::vector<std::string> names = Prop::ParseList(EditorSeasonNames());
  size_t index = 0;
  while (index < 3 && (1u << index) != bit) ++index;
  return index < names.size() ? names[index] : std::string();
}

// Ties a panel row to the FoliageInfo member it edits. GetProps builds rows from these entries and
// RangeOfRow finds the member again by id, so a new range needs one table line and no case in
// SetProp or GetProp.
struct RangeRow {
  int32_t id;
  Range FoliageInfo::*field;
  uint32_t caption;
  int unitKind;
  int decimals;
  float minimum;
  float maximum;
};

constexpr RangeRow kSizeRange = {
    PlantEditor::kFoliageSizeRow, &FoliageInfo::Size, kLeafSizeText, 1, 1, 0.5f, 120};
// The curl angle has to stay last: GetProps skips it in its loop and then takes the final element
// by position.
constexpr RangeRow kAdvancedRanges[] = {
    {PlantEditor::kStartDistRow, &FoliageInfo::StartDist, 9482, 1, 1, 0, 60},
    {PlantEditor::kEndDistRow, &FoliageInfo::EndDist, 9483, 1, 1, 0, 60},
    {PlantEditor::kSpacingRow, &FoliageInfo::Spacing, 7096, 1, 1, 0.5f, 36},
    {PlantEditor::kYawRow, &FoliageInfo::Yaw, 9524, 3, 0, -360, 360},
    {PlantEditor::kPitchRow, &FoliageInfo::Pitch, 9525, 3, 0, -89, 89},
    {PlantEditor::kRollRow, &FoliageInfo::Roll, 9526, 3, 0, -180, 180},
    {PlantEditor::kSunAngleRow, &FoliageInfo::SunAngle, 9494, 3, 0, 0, 90},
    {PlantEditor::kSunAngleStrengthRow, &FoliageInfo::SunAngleStrength, 9495, 0, 0, 0, 100},
    {PlantEditor::kGravityRow, &FoliageInfo::Gravity, 9528, 0, 0, -100, 100},
    {PlantEditor::kProbabilityRow, &FoliageInfo::Probability, 9485, 0, 0, 0, 100},
    {PlantEditor::kCurlAngleRow, &FoliageInfo::CurlAngle, 9589, 3, 0, -60, 60},
};

// The pointer leads into `entry` and lives no longer than it does. Null means that the id is no
// range row, which SetProp uses to ignore unknown ids.
Range* RangeOfRow(FoliageInfo& entry, int32_t id) {
  if (id == kSizeRange.id) return &(entry.*kSizeRange.field);
  for (const RangeRow& row : kAdvancedRanges)
    if (row.id == id) return &(entry.*row.field);
  return nullptr;
}

Prop RangeProp(const RangeRow& row, const FoliageInfo& entry) {
  return Prop::MakeRange(row.id, (entry.*row.field).ToString(), row.unitKind, row.decimals,
                         row.minimum, row.maximum, Text(row.caption));
}

Prop FloatRow(int32_t id, float value, std::string caption, int unit, int decimals, float minimum,
              float maximum, float sliderMin = Prop::kNoSelection,
              float sliderMax = Prop::kNoValue) {
  return Prop::MakeFloat(id, unit, value, decimals, minimum, maximum, std::move(caption), sliderMin,
                         sliderMax);
}

}  // namespace

void SetDesignCopyWriter(DesignCopyWriter writer) { CopyWriter() = std::move(writer); }

// The seed and both base styles exist from the start, so the other methods can use them without
// null tests. The three row ids given to the base have no case in SetProp and GetProp, where
// SetNameRow and GetNameRow see each id first.
PlantEditor::PlantEditor(const ObjectRef& handle)
    : DesignerObject(handle, {kBotNameRow, kZonesRow, kShowStatsRow}),
      seed_(std::make_unique<HDTreeSeed>("")),
      styles_{std::make_unique<HDTreeStyle>(), std::make_unique<HDTreeStyle>()} {}

PlantEditor::~PlantEditor() = default;

// ---- Seed --------------------------------------------------------------------------------

std::string PlantEditor::SeedPath() const { return SplitResourcePath(seed_->name()); }

void PlantEditor::SetSeed(std::string_view path) {
  // A private copy: the styles this designer makes never reach the library's plants that
  // grow from the same seed file.
  // The seed keeps the data path of its file (relative below the program folder).
  auto seed =
      std::make_unique<HDTreeSeed>(path.empty() ? std::string() : MakeRelativeDataPath(path));
  if (!path.empty()) {
    // The chosen file itself, else the data library's (a seed inside a package, or the
    // fallback seed for a missing one).
    FileStream file;
    if (file.Open(path, FileStream::kRead, TextMode::kDetect)) {
      PersistStream stream(&file, PersistStream::kRead);
      seed->Read(stream);
    } else {
      seed->LoadFile();
    }
  }
  // The new seed is taken over before its styles are counted. With a count other than 2, SeedPath
  // already names the new file while both base styles stay as they were.
  seed_ = std::move(seed);
  const size_t count = seed_->styles.size();
  if (count != 2) {
    LogMessage("Ignoring invalid seed: %zu styles present; 2 expected.", count);
    ShowMessageText(MessageKind::kError,
                    FormatMessageById(kInvalidSeedText, std::to_string(count)));
    return;
  }
  // These must be copies, because BuildSeedStyles empties the seed's own list and refills it with
  // eight styles. Building again and again therefore always starts from the same two.
  Style(0) = *seed_->styles[0];
  Style(1) = *seed_->styles[1];
  // Only an age of 0 is filled in from the seed, so ages read from a design or set in the panel
  // survive a change of seed. Styles count in months: 60 becomes 5 years.
  if (Age1 == 0) Age1 = Style(0).age / 12.0f;
  if (Age2 == 0) Age2 = Style(1).age / 12.0f;
  MarkDirty(kDirtyFull);
}

// Refills the seed with the four seasons of the first age, then those of the second, so style a *
// 4 + s belongs to age a and season bit 1 << s. From here on the seed holds eight styles instead
// of the two it was read with.
void PlantEditor::BuildSeedStyles() {
  seed_->styles.clear();
  for (int a = 0; a < 2; ++a) {
    for (int s = 0; s < 4; ++s) {
      const uint32_t bit = 1u << s;
      auto style = std::make_unique<HDTreeStyle>(Style(a));
      // With TwigSeasons at 6, spring and summer, the winter and autumn styles leave their twigs
      // out.
      style->excludeTwigs = (TwigSeasons & bit) == 0;
      style->barkPath = Bark;
      style->barkSize = BarkSize;
      style->barkAngle = BarkAngle;
      style->barkOffset[0] = BarkOffset[0];
      style->barkOffset[1] = BarkOffset[1];
      style->age = (a == 0 ? Age1 : Age2) * 12.0f;
      style->seasons = bit;
      // Each entry starts from the first foliage slot of the seed style, so whatever ApplyTo does
      // not set comes from there.
      const HDTreeFoliage base = Style(a).foliage[0];
      size_t n = 0;
      // Slots fill in list order and end at 16. Further matching entries are not grown, which
      // makes the order of the list matter.
      for (size_t e = 0; e < Foliage.size() && n < kFoliageSlotCount; ++e) {
        const FoliageInfo& entry = Foliage[e];
        if (entry.Ages != a || (entry.Seasons & bit) == 0) continue;
        HDTreeFoliage& slot = style->foliage[n];
        slot = base;
        entry.ApplyTo(slot);
        // Skipped entries make slot and list positions differ. If only entries 0 and 2 match,
        // slots 0 and 1 get source indices 0 and 2.
        slot.sourceIndex = static_cast<int32_t>(e);
        ++n;
      }
      // The style was copied whole, so the slots left over still hold the foliage of the seed.
      // Without this it would grow beside the user's entries.
      for (; n < kFoliageSlotCount; ++n) {
        style->foliage[n].enabled = false;
        style->foliage[n].texturePath.clear();
      }
      seed_->styles.push_back(std::move(style));
    }
  }
}

// ---- Update and layout -------------------------------------------------------------------

void PlantEditor::Update() {
  // The leaves in the air fell from the plant as it was.
  RemoveOwnEffects();
  // Styles come before models, since each generator reads the seed and one of its new styles. The
  // layout comes after all models exist, as it needs their sizes.
  counts_ = {};
  BuildSeedStyles();
  models_.clear();
  for (int i = 0; i < 8; ++i) {
    // Leaves one model when a single age and season is chosen, else eight. The styles are built in
    // either case, so their indices do not depend on the view.
    if (CurAgeSeason != kAllAgesAndSeasons && CurAgeSeason != i) continue;
    const HDTreeStyle& style = *seed_->styles[static_cast<size_t>(i)];
    auto model = std::make_unique<Model>("PlantEditor");
    model->Clear();
    TreeGenerator generator(seed_.get(), style, 0);
    generator.GetModel(*model, static_cast<int32_t>(std::lround(style.age)), false, true);
    // Each model overwrites the counts of the one before. The figures are shown only while there
    // is exactly one model, where they are right.
    counts_ = generator.CountTriangles();
    models_.push_back(std::move(model));
  }
  LayoutModels();
  RefreshStatsLabels();
}

// Works in two passes: the first measures each model with its old placement taken out, the second
// places them in cells as wide and deep as the largest. With cells of 100 by 80, models 0 to 3
// stand at x offsets 0, 100, 200 and 300, and model 4 starts a second row 80 further along z.
void PlantEditor::LayoutModels() {
  float width = 0;
  float depth = 0;
  for (const auto& model : models_) {
    if (ModelPart* root = model->Root()) root->SetLocalTransform(Matrix::Identity);
    model->MarkDirty();
    const Box3& box = model->GetBounds();
    if (box.IsEmpty()) continue;
    width = std::max(width, box.maxX - box.minX);
    depth = std::max(depth, box.maxZ - box.minZ);
  }
  Bounds = Box3{};
  float x = Pos.x;
  float z = Pos.z;
  for (size_t j = 0; j < models_.size(); ++j) {
    // Each model gets the ground height at its own spot, so on a slope the row follows the
    // terrain; Pos.y plays no part here.
    const float y = GroundHeightBelow(x, z);
    Matrix m;
    if (Angle != 0) m.RotateY(-Angle);
    m.Translate(Point3{x, y, z});
    Model& model = *models_[j];
    if (ModelPart* root = model.Root()) root->SetLocalTransform(m);
    model.MarkDirty();
    const Box3& box = model.GetBounds();
    if (!box.IsEmpty()) {
      Bounds.AddPoint(box.Min());
      Bounds.AddPoint(box.Max());
    }
    // The first row ends after the four seasons of the first age. A single model never gets here
    // and simply stands at Pos.
    if (j == 3) {
      x = Pos.x;
      z += depth;
    } else {
      x += width;
    }
  }
  MarkDirty(kDirtyFull);
}

// ---- Falling leaves ----------------------------------------------------------------------

void PlantEditor::PostUpdate() {
  // Does nothing until the next drop is due. The time is then moved on even if no autumn model is
  // shown, so the loop below does not run at every call.
  const float now = GetRenderInputs().animationClock;
  if (now < NextLeafTime) return;
  const bool all = CurAgeSeason == kAllAgesAndSeasons;
  for (int32_t style : {kYoungAutumnStyle, kMatureAutumnStyle}) {
    if (!all && CurAgeSeason != style) continue;
    // In the full view a model's index equals its style's; otherwise the only model is at 0. The
    // size test below covers the time before the first Update, when there are no models.
    const size_t index = all ? static_cast<size_t>(style) : 0;
    if (index < models_.size()) SpawnFallingLeaf(style, models_[index]->GetBounds());
  }
  NextLeafTime = NextLeafDropTime(now);
}

void PlantEditor::SpawnFallingLeaf(int32_t style, const Box3& box) {
  // The style count has to be tested because the seed holds eight styles only after
  // BuildSeedStyles. An empty box offers no place for a leaf to start from.
  if (style < 0 || static_cast<size_t>(style) >= seed_->styles.size() || box.IsEmpty()) return;
  DropRandomLeaf(*this, seed_->styles[static_cast<size_t>(style)]->GetFallingLeafModels(), box,
                 false);
}

// ---- Foliage list ------------------------------------------------------------------------

FoliageInfo& PlantEditor::CurrentEntry() {
  // With no entry chosen the panel edits DefaultFoliage, so its rows have values to show and store
  // even when the list is empty. The reference into the list is valid only until entries are added
  // or removed.
  if (CurFoliage < 0 || CurFoliage >= FoliageCount()) return DefaultFoliage;
  return Foliage[static_cast<size_t>(CurFoliage)];
}

void PlantEditor::InsertFoliage(const FoliageInfo& entry, int32_t index) {
  // An index equal to the count appends, and one out of range is moved to the nearer end. The new
  // entry becomes the current one.
  index = std::clamp(index, 0, FoliageCount());
  Foliage.insert(Foliage.begin() + index, entry);
  CurFoliage = index;
  MarkDirty(kDirtyFull);
}

void PlantEditor::DeleteFoliage(int32_t index) {
  if (index < 0 || index >= FoliageCount()) return;
  Foliage.erase(Foliage.begin() + index);
  // Selects the entry before the deleted one. Of three entries, deleting 2 selects 1 and deleting
  // 0 selects the new 0. Deleting the only entry gives min(0, -1) = -1, which stands for no
  // selection.
  CurFoliage = std::min(std::max(index - 1, 0), FoliageCount() - 1);
  MarkDirty(kDirtyFull);
}

void PlantEditor::ReplaceFoliage(const FoliageInfo& entry, int32_t index) {
  if (index < 0 || index >= FoliageCount()) return;
  Foliage[static_cast<size_t>(index)] = entry;
  MarkDirty(kDirtyFull);
}

// Unlike the other list edits this neither marks the plant dirty nor moves CurFoliage. Both are up
// to the caller, for instance to keep the moved entry selected.
void PlantEditor::SwapFoliage(int32_t a, int32_t b) {
  if (a < 0 || b < 0 || a >= FoliageCount() || b >= FoliageCount()) return;
  std::swap(Foliage[static_cast<size_t>(a)], Foliage[static_cast<size_t>(b)]);
}

// ---- Panel texts -------------------------------------------------------------------------

void PlantEditor::GetFoliageListTexts(std::vector<std::string>& texts) const {
  texts.clear();
  const Settings* settings = Settings::Global();
  const bool metric = settings && settings->Metric;
  for (const FoliageInfo& entry : Foliage) {
    std::string text;
    if (entry.Ages == 0) text = YearsText(Age1);
    if (entry.Ages == 1) text = YearsText(Age2);
    text += " - ";
    if (entry.Seasons == kAllSeasons) {
      text += Text(kAllSeasonsText);
    } else if (entry.Seasons == 0) {
      text += "(" + Text(kDisabledText) + ")";
    } else {
      // Autumn comes first although it has the highest bit, so an entry for winter and autumn
      // reads autumn, then winter, with a slash between. The metric setting only picks which of
      // two autumn texts is used.
      const std::pair<uint32_t, uint32_t> parts[] = {
          {kAutumn, metric ? kAutumnMetricText : kFallText},
          {kWinter, kWinText},
          {kSpring, kSprText},
          {kSummer, kSumText}};
      std::string seasons;
      for (const auto& [bit, id] : parts) {
        if ((entry.Seasons & bit) == 0) continue;
        if (!seasons.empty()) seasons += "/";
        seasons += Text(id);
      }
      text += seasons;
    }
    texts.push_back(std::move(text));
  }
}

void PlantEditor::GetAgeSeasonListTexts(std::vector<std::string>& texts) const {
  texts.clear();
  // The order has to match BuildSeedStyles, because the position in this list is stored as
  // CurAgeSeason and Draw uses it to label models. The text for all ages follows as the ninth.
  for (float age : {Age1, Age2}) {
    for (uint32_t bit : {kWinter, kSpring, kSummer, kAutumn})
      texts.push_back(YearsText(age) + " - " + SeasonName(bit));
  }
  texts.push_back(Text(kAllAgesText));
}

void PlantEditor::FormatHeightLabels(std::string& first, std::string& second) const {
  first = FillNumberPlaceholder(Text(kHeightText), WholeYears(Age1));
  second = FillNumberPlaceholder(Text(kHeightText), WholeYears(Age2));
}

void PlantEditor::RefreshStatsLabels() {
  // Writes to the open panel only if it shows this one object and is no template, else the figures
  // would land in a panel about something else. With several models on show the three rows are
  // blanked.
  if (!IsSelected()) return;
  PlantEditorPropDlg* panel = PlantEditorPropDlg::OpenPanel();
  if (!panel || panel->isTemplate || panel->selection().size() != 1) return;
  panel->RefreshControls();
  const bool one = models_.size() == 1;
  panel->SetControlText(kBarkTrianglesRow, one ? std::to_string(counts_.bark) : std::string());
  panel->SetControlText(kFoliageTrianglesRow,
                        one ? std::to_string(counts_.foliage) : std::string());
  panel->SetControlText(kTotalTrianglesRow,
                        one ? std::to_string(counts_.bark + counts_.foliage) : std::string());
}

// ---- Publish and extract -----------------------------------------------------------------

void PlantEditor::CollectDataFiles(std::set<std::string>& files) const {
  // Full paths in a set make a picture used by several entries count once. Empty paths are left
  // out.
  auto add = [&files](std::string_view path) {
    const std::string file = SplitResourcePath(path);
    if (!file.empty()) files.insert(GetFullDataPath(file));
  };
  for (const FoliageInfo& entry : Foliage) add(entry.Texture);
  add(Bark);
  add(SeedPath());
}

// Writes the design itself first, then copies the files it uses into the same folder. A file that
// fails is reported and the others are still tried, but the result is then false. Closing the save
// dialog also returns false, without a message.
bool PlantEditor::PublishPlant() {
  std::string path;
  if (!ShowSaveDesignDialog(path)) return false;
  const DesignCopyWriter& writer = CopyWriter();
  if (!writer || !writer(path)) {
    ShowMessageById(kPublishCanceledText, MessageKind::kWarning);
    return false;
  }
  std::set<std::string> files;
  CollectDataFiles(files);
  const std::string folder = GetFullFolderOfPath(path);
  SuperFileMgr* manager = GetSuperFileMgr();
  bool all = true;
  for (const std::string& file : files) {
    // Folders are dropped: every file lands directly beside the design. One that already lies
    // there is its own target and must not be copied onto itself.
    const std::string target = folder + GetFileNameOfPath(file);
    if (platform::EqualsNoCase(GetFullDataPath(target), file)) continue;
    if (!manager || !manager->Exists(file)) {
      ShowErrorById(kOpenErrorText, file);
      all = false;
      continue;
    }
    // Each file is written beside the design whole or not at all; a file the user keeps
    // read-only there is not replaced.
    const bool readOnly = manager->IsReadOnly(target);
    FileStream out;
    bool masked = false;
    // The order of the tests matters: a read-only target is never opened, and Commit is reached
    // only after the whole copy succeeded, so a failed copy does not replace an existing file.
    const bool copied = !readOnly && out.OpenReplacement(target, TextMode::kAnsi).ok() &&
                        manager->CopyData(out, file, masked) && out.Commit().ok();
    if (!copied) {
      ShowErrorById(readOnly ? kReadOnlyText : kWriteErrorText, target);
      all = false;
    } else if (GetFileKind(target) == kFileKindTree) {
      NoteSeedFileWritten(target);
    }
  }
  if (!all) {
    ShowMessageById(kPublishCanceledText, MessageKind::kWarning);
    return false;
  }
  ShowMessageById(kPublishedText, MessageKind::kInformation);
  return true;
}

// Puts a new seed editor for this plant's seed into the scene and selects it. It is given the path
// of the seed, not the eight styles held here, so the foliage list of this plant is not passed on.
void PlantEditor::ExtractSeed() {
  auto* scene = dynamic_cast<Scene*>(&GetSceneServices());
  ObjectTable* table = GetObjectTable();
  if (!scene || !table) return;
  auto* editor = dynamic_cast<SeedEditor*>(table->CreateObject(SeedEditor::TypeId));
  if (!editor) return;
  const std::string path = SeedPath();
  if (!path.empty()) editor->LoadSeedFile(path);
  // Before anything is built the bounds are empty, so a box without size at Pos stands in and the
  // editor lands on the plant's own position.
  const Box3 box = Bounds.IsEmpty() ? Box3{Pos.x, 0, Pos.z, Pos.x, 0, Pos.z} : Bounds;
  // Leaves a gap to the left that grows with the plant: for bounds from x = 100 to 300 the editor
  // stands at 100 - 1.2 * 200 = -140, halfway along z.
  editor->Pos = {box.minX - 1.2f * (box.maxX - box.minX), 0, (box.minZ + box.maxZ) / 2};
  editor->MarkDirty(kDirtyFull);
  editor->Update();
  scene->AddObject(editor);
  scene->ClearSelection();
  scene->SelectObjects({editor});
  scene->MarkSelectionChanged();
}

// ---- Growth preview ----------------------------------------------------------------------

void PlantEditor::PreviewGrowth() {
  // The pictures are made for one chosen age and season, so the view of all has nothing to
  // preview. Eight styles are present once BuildSeedStyles has run.
  if (CurAgeSeason == kAllAgesAndSeasons || seed_->styles.size() != 8) return;
  GrowthPictures pictures;
  bool made = false;
  {
    // The flag is declared before the dialog and the report because both keep its address and are
    // destroyed first. The block ends the progress display before the preview opens.
    bool cancelled = false;
    const int32_t steps = 2 * GrowthYearCount(Age1, Age2);
    ProgressDlg progress;
    progress.rangeEnd = steps;
    progress.Open(Text(kGrowthProgressText), &cancelled);
    if (platform::ProgressBar* bar = progress.progress()) bar->SetRange(0, steps);
    RenderProgressDlg report(progress, &cancelled);
    made = MakeGrowthPictures(*seed_, CurAgeSeason, Age1, Age2, report, pictures);
    if (progress.IsWindow()) progress.Destroy();
  }
  if (made) {
    HDTreePreview dialog(Text(kGrowthTitleText), pictures.years, pictures.caption,
                         pictures.firstYear);
    dialog.DoModal();
  }
  // The pictures are released before PurgeAll, so nothing here still holds on to them when the
  // registries are cleared.
  pictures = GrowthPictures{};
  if (ResourceRegistries* registries = GetResourceRegistries()) registries->PurgeAll();
}

// ---- Design file -------------------------------------------------------------------------

void PlantEditor::Save(PersistStream& stream) {
  Object::Save(stream);
  stream.WriteInt("Version", kVersion);
  stream.WritePath("Seed", SeedPath());
  stream.WriteString("Pos", FormatFloatShort(Pos.x) + "," + FormatFloatShort(Pos.y) + "," +
                                FormatFloatShort(Pos.z));
  stream.WriteFloat("Angle", Angle);
  stream.WriteString("ComName", OneLineEntry(ComName));
  stream.WriteString("BotName", OneLineEntry(BotName));
  stream.WriteString("Zones", OneLineEntry(Zones));
  stream.WriteFloat("Age1", Age1);
  stream.WriteFloat("Age2", Age2);
  stream.WriteFloat("Height1", Height1);
  stream.WriteFloat("Height2", Height2);
  stream.WriteInt("CurAgeSeason", CurAgeSeason);
  stream.WriteString("PlantPath", OneLineEntry(PlantPath));
  stream.WriteInt("CurFoliage", CurFoliage);
  stream.WritePath("Bark", Bark);
  stream.WriteFloat("BarkSize", BarkSize);
  stream.WriteFloat("BarkAngle", BarkAngle);
  stream.WriteString("BarkOffset",
                     FormatFloatShort(BarkOffset[0]) + "," + FormatFloatShort(BarkOffset[1]));
  stream.WriteInt("BarkShininess", 0);
  stream.WriteInt("NumFoliage", FoliageCount());
  stream.WriteInt("Animate", 0);
  stream.WriteInt("ShowStats", ShowStats ? 1 : 0);
  stream.WriteUInt("TwigSeasons", TwigSeasons);
  stream.WriteInt("ShadowIntensity", 0);
  for (const FoliageInfo& entry : Foliage) entry.Save(stream);
}

void PlantEditor::Load(PersistStream& stream) {
  Object::Load(stream);
  int32_t version = 0;
  stream.ReadInt("Version", version);
  std::string seedPath;
  // Custom data is mounted before anything opens the path; the seed itself is read at the end, in
  // SetSeed.
  if (stream.ReadString("Seed", seedPath) && !seedPath.empty()) stream.MountCustomData(seedPath);
  std::string text;
  Pos = {0, 0, 0};
  if (stream.ReadString("Pos", text)) {
    const std::vector<float> v = ScanDesignerFloats(text, 3);
    Pos = {v[0], v[1], v[2]};
  }
  // A missing or non-finite number gives 0 whatever the minimum is, while one outside the limits
  // is clamped. For the ages 0 has a use: SetSeed replaces it with the age of the seed's style.
  auto readFloat = [&stream](std::string_view key, float minimum, float maximum) {
    float value = 0;
    if (!stream.ReadFloat(key, value) || !std::isfinite(value)) return 0.0f;
    return std::clamp(value, minimum, maximum);
  };
  Angle = readFloat("Angle", -1e6f, 1e6f);
  auto readText = [&stream](std::string_view key) {
    std::string value;
    return stream.ReadString(key, value) ? OneLineEntry(value) : std::string();
  };
  ComName = readText("ComName");
  BotName = readText("BotName");
  Zones = readText("Zones");
  Age1 = readFloat("Age1", 0, 30);
  Age2 = readFloat("Age2", 0, 30);
  Height1 = readFloat("Height1", 0, 1200);
  Height2 = readFloat("Height2", 0, 1200);
  int32_t current = 0;
  stream.ReadInt("CurAgeSeason", current);
  PlantPath = readText("PlantPath");
  // Kept as read for now, since its limit depends on the number of entries, which follows further
  // down.
  CurFoliage = 0;
  stream.ReadInt("CurFoliage", CurFoliage);
  Bark.clear();
  if (stream.ReadString("Bark", Bark) && !Bark.empty()) stream.MountCustomData(Bark);
  BarkSize = readFloat("BarkSize", 0, 360);
  BarkAngle = readFloat("BarkAngle", 0, 360);
  BarkOffset[0] = BarkOffset[1] = 0;
  if (stream.ReadString("BarkOffset", text)) {
    const std::vector<float> v = ScanDesignerFloats(text, 2);
    BarkOffset[0] = std::clamp(v[0], 0.0f, 100.0f);
    BarkOffset[1] = std::clamp(v[1], 0.0f, 100.0f);
  }
  int32_t ignored = 0;
  stream.ReadInt("BarkShininess", ignored);
  int32_t count = 0;
  stream.ReadInt("NumFoliage", count);
  stream.ReadInt("Animate", ignored);
  int32_t value = 0;
  // A file without this key shows the statistics; a stored 0 hides them.
  ShowStats = !stream.ReadInt("ShowStats", value) || value > 0;
  TwigSeasons = kAllSeasons;
  stream.ReadUInt("TwigSeasons", TwigSeasons);
  // Drops bits that are no season.
  TwigSeasons &= kAllSeasons;
  stream.ReadInt("ShadowIntensity", ignored);
  CurAgeSeason = std::clamp(current, 0, kAllAgesAndSeasons);
  Foliage.clear();
  // A damaged count cannot make the list larger than the entries a file can hold.
  count = std::clamp(count, 0, 4096);
  for (int32_t i = 0; i < count; ++i) {
    FoliageInfo entry;
    // Entries get the version of the design, read from the head of the file.
    entry.Load(stream, version);
    Foliage.push_back(std::move(entry));
  }
  // With an empty list both limits are -1, so nothing is selected.
  CurFoliage = std::clamp(CurFoliage, -1, FoliageCount() - 1);
  // Has to come after the ages are read, otherwise SetSeed would not know which of them the file
  // left at 0.
  SetSeed(seedPath);
  MarkDirty(kDirtyFull);
}

// ---- Properties --------------------------------------------------------------------------

void PlantEditor::GetProps(std::vector<Prop>& props) {
  // The title is added only to an empty list, so a caller that passes a filled one gets no second
  // title.
  if (props.empty()) props.emplace_back(kTitleRow, Text(kTitleText), Prop::kTitle);
  PutProp(props, EditorGroupRow(kPlantGroupRow, kPlantGroupText, false, "PlantEditor"));
  PutProp(props, Prop(kSeedRow, SeedPath(), UIPath::kType, Text(kSeedText)));
  PutProp(props, Prop(kComNameRow, ComName, Prop::kString, Text(kComNameText)));
  PutProp(props, EditorBotNameRow(kBotNameRow, BotName));
  PutProp(props, Prop(kZonesRow, Zones, UIPlantZones::kType));
  // The limits of the age and height rows are repeated as clamps in SetProp; change them together.
  // Load also accepts 0.
  PutProp(props, FloatRow(kAge1Row, Age1, Text(kAge1Text), 0, 0, 1, 30));
  PutProp(props, FloatRow(kAge2Row, Age2, Text(kAge2Text), 0, 0, 1, 30));
  std::string height1;
  std::string height2;
  FormatHeightLabels(height1, height2);
  PutProp(props, FloatRow(kHeight1Row, Height1, height1, 1, 0, 1, 1200));
  PutProp(props, FloatRow(kHeight2Row, Height2, height2, 1, 0, 1, 1200));
  PutProp(props, EditorSeasonsRow(kTwigSeasonsRow, TwigSeasons, kTwigSeasonsText));
  PutProp(props, EditorShowStatsRow(kShowStatsRow, ShowStats));
  PutProp(props, EditorButtonRow(kPublishButton, Text(kPublishText), true));
  PutProp(props, EditorButtonRow(kExtractSeedButton, Text(kExtractSeedText), false));

  PutDesignerBarkRows(props, kBarkGroupRow, BarkRows(), TypeId, "PlantEditor");

  PutProp(props, EditorGroupRow(kPreviewGroupRow, kPreviewGroupText, true, "PlantEditor"));
  std::vector<std::string> items;
  GetAgeSeasonListTexts(items);
  PutProp(props, Prop::MakeInt(kAgeSeasonRow, CurAgeSeason, Prop::kListBox,
                               EditorListLimits(Text(kAgeSeasonText), items)));
  PutProp(props, EditorButtonRow(kPreviewGrowthButton, Text(kPreviewGrowthText), true));

  PutProp(props, EditorGroupRow(kFoliageGroupRow, kEditorFoliageGroupText, true, "PlantEditor"));
  GetFoliageListTexts(items);
  PutProp(props, Prop::MakeInt(kFoliageListRow, CurFoliage, Prop::kListBox,
                               EditorListLimits(Text(kEditorCurrentFoliageText), items)));
  // These rows are made even when nothing is selected; they then show DefaultFoliage.
  FoliageInfo& entry = CurrentEntry();
  PutProp(props, EditorFoliagePictureRow(kFoliageTextureRow, entry.Texture, TypeId, 6));
  PutProp(props, EditorLeafFormRow(kFoliageTypeRow, entry.TypeIndex));
  PutProp(props,
          Prop::MakeInt(kFoliageAgesRow, entry.Ages, Prop::kListBox,
                        EditorListLimits(Text(kAgeText), {YearsText(Age1), YearsText(Age2)})));
  PutProp(props, EditorSeasonsRow(kFoliageSeasonsRow, entry.Seasons, kEditorSeasonsText));
  PutProp(props, RangeProp(kSizeRange, entry));
  PutProp(props, EditorFallInWindRow(kFallInWindRow, entry.FallInWind));
  PutProp(props, EditorButtonRow(kAddFoliageButton, Text(kAddFoliageText), true));
  PutProp(props, EditorButtonRow(kDeleteFoliageButton, Text(kDeleteFoliageText), false));
  PutFoliageCopyPasteRows(props, kCopyFoliageButton, kPasteFoliageButton);
  PutProp(props, EditorButtonRow(kMoveUpButton, Text(kMoveUpText), true));
  PutProp(props, EditorButtonRow(kMoveDownButton, Text(kMoveDownText), false));
  PutProp(props, EditorCheckRow(kShowAdvancedRow, ShowAdvanced, kShowAdvancedText));
  PutProp(props, Prop(kAdvancedFirstRow, std::string(), Prop::kDivider));
  for (const RangeRow& row : kAdvancedRanges) {
    // Held back so that the curl angle stands directly above the curl row.
    if (row.id == kCurlAngleRow) continue;
    PutProp(props, RangeProp(row, entry));
  }
  PutProp(props, RangeProp(kAdvancedRanges[std::size(kAdvancedRanges) - 1], entry));
  PutProp(props, EditorCurlRow(kCurlRow, entry.Curl));
  PutProp(props, EditorAttachRow(kAttachRow, entry.Attach));
  PutProp(props, EditorYawSymmetryRow(kYawSymmetryRow, entry.YawSymmetry));

  PutProp(props, EditorGroupRow(kStatsGroupRow, kEditorStatsGroupText, false, "PlantEditor"));
  PutEditorTriangleRows(props, {kBarkTrianglesRow, kFoliageTrianglesRow, kTotalTrianglesRow},
                        models_.size() == 1 ? &counts_ : nullptr);
}

// A case that ends in break marks the plant dirty, one that returns does not. Names, the advanced
// switch and the choice of list entry return, as they leave the trees unchanged. A new row must
// pick the right one of the two.
void PlantEditor::SetProp(int32_t id, const std::string& value, PropExtra* /*extra*/) {
  if (SetNameRow(id, value)) return;
  // The text is read both as an integer and as a floating-point number up front, and each case
  // takes the one it needs. A flag is set by any integer above 0.
  const int64_t v = ParseCInteger(value);
  const double x = ParseCDouble(value);
  const bool flag = v > 0;
  FoliageInfo& entry = CurrentEntry();
  switch (id) {
    case kComNameRow:
      ComName = OneLineEntry(value);
      return;
    case kShowAdvancedRow:
      ShowAdvanced = flag;
      return;
    case kFoliageListRow:
      // An empty list needs its own answer, as the limits 0 and -1 would be the wrong way round.
      CurFoliage = FoliageCount() == 0 ? -1 : ClampDesignerInt(v, 0, FoliageCount() - 1);
      return;
    case kSeedRow:
      SetSeed(value);
      break;
    case kAge1Row:
      Age1 = ClampFiniteToFloat(x, 1, 30);
      break;
    case kAge2Row:
      Age2 = ClampFiniteToFloat(x, 1, 30);
      break;
    case kHeight1Row:
      Height1 = ClampFiniteToFloat(x, 1, 1200);
      break;
    case kHeight2Row:
      Height2 = ClampFiniteToFloat(x, 1, 1200);
      break;
    case kTwigSeasonsRow:
      TwigSeasons =
          static_cast<uint32_t>(ClampDesignerInt(v, 0, static_cast<int32_t>(kAllSeasons)));
      break;
    case kBarkRow:
      Bark = value;
      break;
    case kAgeSeasonRow:
      CurAgeSeason = ClampDesignerInt(v, 0, kAllAgesAndSeasons);
      break;
    case kFoliageTextureRow:
      entry.Texture = value;
      break;
    case kFoliageTypeRow: {
      const std::vector<std::string>& names = LeafFormNames();
      entry.TypeIndex = ClampDesignerInt(v, 0, static_cast<int32_t>(names.size()) - 1);
      // The name is stored beside the index, because an index is only a position in the present
      // list of forms and can mean another form once that list changes.
      entry.Type =
          names.empty() ? std::string("Default") : names[static_cast<size_t>(entry.TypeIndex)];
      break;
    }
    case kFoliageAgesRow:
      entry.Ages = ClampDesignerInt(v, 0, 1);
      break;
    case kFoliageSeasonsRow:
      entry.Seasons =
          static_cast<uint32_t>(ClampDesignerInt(v, 0, static_cast<int32_t>(kAllSeasons)));
      break;
    case kFallInWindRow:
      entry.FallInWind = flag;
      break;
    case kAttachRow:
      entry.Attach = ClampDesignerInt(v, 0, 3);
      break;
    case kCurlRow:
      entry.Curl = ClampDesignerInt(v, 0, 3);
      break;
    case kYawSymmetryRow:
      entry.YawSymmetry = flag;
      break;
    default:
      // Bark rows are tried first, then the range tables. An id known to neither returns without
      // marking anything dirty.
      if (SetDesignerBarkRow(id, kBarkGroupRow, BarkRows(), x)) break;
      if (Range* range = RangeOfRow(entry, id)) {
        SetDesignerRangeText(*range, value);
        break;
      }
      return;
  }
  MarkDirty(kDirtyFull);
}

void PlantEditor::GetProp(int32_t id, std::string& value, PropExtra* /*extra*/) {
  if (GetNameRow(id, value)) return;
  // Reads from the same entry that SetProp writes, DefaultFoliage included. An id that no case or
  // helper knows leaves `value` as it was.
  FoliageInfo& entry = CurrentEntry();
  switch (id) {
    case kSeedRow:
      value = SeedPath();
      return;
    case kComNameRow:
      value = ComName;
      return;
    case kAge1Row:
      value = FormatFixed(Age1, 6);
      return;
    case kAge2Row:
      value = FormatFixed(Age2, 6);
      return;
    case kHeight1Row:
      value = FormatFixed(Height1, 6);
      return;
    case kHeight2Row:
      value = FormatFixed(Height2, 6);
      return;
    case kTwigSeasonsRow:
      value = std::to_string(TwigSeasons);
      return;
    case kShowAdvancedRow:
      value = ShowAdvanced ? "1" : "0";
      return;
    case kBarkRow:
      value = Bark;
      return;
    case kAgeSeasonRow:
      value = std::to_string(CurAgeSeason);
      return;
    case kFoliageListRow:
      value = std::to_string(CurFoliage);
      return;
    case kFoliageTextureRow:
      value = entry.Texture;
      return;
    case kFoliageTypeRow:
      value = std::to_string(entry.TypeIndex);
      return;
    case kFoliageAgesRow:
      value = std::to_string(entry.Ages);
      return;
    case kFoliageSeasonsRow:
      value = std::to_string(entry.Seasons);
      return;
    case kFallInWindRow:
      value = entry.FallInWind ? "1" : "0";
      return;
    case kAttachRow:
      value = std::to_string(entry.Attach);
      return;
    case kCurlRow:
      value = std::to_string(entry.Curl);
      return;
    case kYawSymmetryRow:
      value = entry.YawSymmetry ? "1" : "0";
      return;
    default:
      if (GetDesignerBarkRow(id, kBarkGroupRow, BarkRows(), value)) return;
      if (const Range* range = RangeOfRow(entry, id)) value = range->ToString();
      return;
  }
}

PropDlg* PlantEditor::CreatePropDlg(const std::vector<Object*>& selection) {
  return new PlantEditorPropDlg(selection);
}

// ---- Transforms and drawing --------------------------------------------------------------

void PlantEditor::GetDisplayName(std::string& name, int32_t& textId, int32_t /*argument*/) {
  name.clear();
  textId = 0;
}

Matrix PlantEditor::GetXform() {
  // Before the first build the plant stands at its position.
  if (models_.empty() || !models_.front()->Root()) {
    Matrix m;
    m.Translate(Pos);
    return m;
  }
  // Includes the angle that LayoutModels applied. With all models on show this is the transform of
  // the first one.
  return models_.front()->Root()->local;
}

void PlantEditor::Draw() {
  for (const auto& model : models_) model->Draw(this);
  // In the top-down view the selected editor names each model's age and season under it.
  const RenderPass* pass = CurrentPass();
  const Settings* settings = Settings::Global();
  if (!pass || pass->kind != kPassTopDown || !IsSelected() || !settings) return;
  std::vector<std::string> texts;
  GetAgeSeasonListTexts(texts);
  SnapPassCanvas canvas;
  for (size_t i = 0; i < models_.size(); ++i) {
    // Maps a model to its text: the only model of a single view has index 0, but its text is found
    // at CurAgeSeason.
    const size_t entry = CurAgeSeason == kAllAgesAndSeasons ? i : static_cast<size_t>(CurAgeSeason);
    const Box3 box = models_[i]->GetBounds();
    if (box.IsEmpty() || entry >= texts.size()) continue;
    // The label hangs from the middle of the underside of the model's bounds, so models without
    // geometry get none.
    const Point3 foot{(box.minX + box.maxX) * 0.5f, box.minY, (box.minZ + box.maxZ) * 0.5f};
    DrawScreenLabel(canvas, *settings, foot, texts[entry], kLabelShadowed, {0.0f, 0.0f});
  }
}

// The span looks straight into models_, so it must not be kept across an Update, which replaces
// the models.
std::span<const std::unique_ptr<Model>> PlantEditor::ShownModels() const { return models_; }

void PlantEditor::BuildPropTemplate() { BuildDesignerTemplate(TypeId, kTitleRow, kTitleText); }

ControlCreator& GetCreatorPlantEditor() {
  static KindCreator<PlantEditor> creator("PlantEditor");
  return creator;
}

}  // namespace caldrix
