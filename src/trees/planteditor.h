#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/math/box3.h"
#include "foundation/math/point3.h"
#include "objects/object.h"
#include "trees/designerobject.h"
#include "trees/foliageinfo.h"
#include "trees/treegenerator.h"

namespace caldrix {

class ControlCreator;
class HDTreeSeed;
class Model;
struct HDTreeStyle;

// The plant designer: a design object that turns a two-style tree seed (a young and a mature
// style) into a whole plant. Its bark, twig seasons and list of foliage entries make the
// seed's eight styles (two ages by four seasons); it shows one of them grown, or all eight in
// a grid on the ground, and publishes the plant with its data files. Lengths inches, ages
// years, Angle radians. UI thread only.
class PlantEditor : public DesignerObject {
 public:
  static constexpr int32_t TypeId = kPlantEditorTypeId;
  static constexpr int32_t kVersion = 102;
  // The library's seeds made for the plant designer: one young and one mature style each.
  static constexpr std::string_view kDesignerSeedFolder = "data\\plantdesigner\\";
  // CurAgeSeason of the grid of all ages and seasons.
  static constexpr int32_t kAllAgesAndSeasons = 8;
  static constexpr int32_t kMaxSlots = 16;

  // The panel rows.
  enum Row : int32_t {
    kTitleRow = 11,
    kPlantGroupRow = 12,
    kSeedRow = 13,
    kComNameRow = 14,
    kBotNameRow = 15,
    kZonesRow = 16,
    kAge1Row = 17,
    kAge2Row = 18,
    kHeight1Row = 19,
    kHeight2Row = 20,
    kTwigSeasonsRow = 21,
    kShowStatsRow = 22,
    kPublishButton = 23,
    kExtractSeedButton = 24,
    kBarkGroupRow = 25,
    kBarkRow = 26,
    kBarkSizeRow = 27,
    kBarkAngleRow = 28,
    kBarkOffsetXRow = 29,
    kBarkOffsetYRow = 30,
    kPreviewGroupRow = 32,
    kAgeSeasonRow = 33,
    kPreviewGrowthButton = 34,
    kFoliageGroupRow = 35,
    kFoliageListRow = 36,
    kFoliageTextureRow = 37,
    kFoliageTypeRow = 38,
    kFoliageAgesRow = 39,
    kFoliageSeasonsRow = 40,
    kFoliageSizeRow = 41,
    kFallInWindRow = 42,
    kAddFoliageButton = 43,
    kDeleteFoliageButton = 44,
    kCopyFoliageButton = 45,
    kPasteFoliageButton = 46,
    kMoveUpButton = 47,
    kMoveDownButton = 48,
    kShowAdvancedRow = 49,
    kAdvancedFirstRow = 50,
    kStartDistRow = 51,
    kEndDistRow = 52,
    kSpacingRow = 53,
    kYawRow = 54,
    kPitchRow = 55,
    kRollRow = 56,
    kSunAngleRow = 57,
    kSunAngleStrengthRow = 58,
    kGravityRow = 59,
    kProbabilityRow = 60,
    kAttachRow = 61,
    kCurlRow = 63,
    kCurlAngleRow = 64,
    kYawSymmetryRow = 65,
    kStatsGroupRow = 66,
    kBarkTrianglesRow = 69,
    kFoliageTrianglesRow = 71,
    kTotalTrianglesRow = 72,
  };

  explicit PlantEditor(const ObjectRef& handle);
  ~PlantEditor() override;

  // The creation template: the designers' common rows under the title.
  static void BuildPropTemplate();

  // Reads the seed of data path `path`; with exactly two styles they become the young and
  // mature styles (and an age of 0 is taken from them). Otherwise the user is told and the
  // styles stay as they were.
  void SetSeed(std::string_view path);
  // Replaces the seed's styles by the eight made from the two styles, bark and foliage.
  void BuildSeedStyles();
  // Stands the built models on the ground in their grid and recomputes Bounds.
  void LayoutModels();

  void InsertFoliage(const FoliageInfo& entry, int32_t index);
  void DeleteFoliage(int32_t index);
  void ReplaceFoliage(const FoliageInfo& entry, int32_t index);
  // Swaps entries a and b (both must exist); the caller sets CurFoliage.
  void SwapFoliage(int32_t a, int32_t b);
  int32_t FoliageCount() const { return static_cast<int32_t>(Foliage.size()); }
  // The entry at CurFoliage, or DefaultFoliage while CurFoliage is outside the list.
  FoliageInfo& CurrentEntry();

  void GetFoliageListTexts(std::vector<std::string>& texts) const;
  void GetAgeSeasonListTexts(std::vector<std::string>& texts) const;
  void FormatHeightLabels(std::string& first, std::string& second) const;
  // Writes the triangle rows into the open property panel showing this designer.
  void RefreshStatsLabels();
  // Drops one leaf of generated style `style` (0..7) from a random point in the middle of
  // `box`, from a foliage slot of that style that falls in the wind; nothing when none does.
  void SpawnFallingLeaf(int32_t style, const Box3& box);

  // "Publish Plant...": saves a copy of the design under a chosen name and copies the plant's
  // data files beside it. True when everything was written.
  bool PublishPlant();
  // Adds the full data paths of the seed, the bark and the foliage pictures.
  void CollectDataFiles(std::set<std::string>& files) const;
  // "Extract Seed": adds a seed designer loaded from the plant's seed file beside the plant.
  void ExtractSeed();
  // "Preview Growth": grows the shown season's plant for every year from the young to the
  // mature age under a progress window (which can cancel it) and shows the pictures in the
  // growth preview dialog; everything it made is let go when the dialog closes. Nothing
  // while all ages and seasons are shown or before the eight styles are built.
  void PreviewGrowth();

  // The seed file's path (without any resource suffix).
  std::string SeedPath() const;
  HDTreeSeed& seed() const { return *seed_; }
  // The young (0) and the mature (1) style.
  HDTreeStyle& Style(int index) const { return *styles_[index == 0 ? 0 : 1]; }
  const std::vector<std::unique_ptr<Model>>& models() const { return models_; }
  const TreeTriangleCounts& triangleCounts() const { return counts_; }

  // ---- Object ------------------------------------------------------------------------
  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "PlantEditor"; }
  void Load(PersistStream& stream) override;
  void Save(PersistStream& stream) override;
  void GetProps(std::vector<Prop>& props) override;
  void SetProp(int32_t id, const std::string& value, PropExtra* extra) override;
  void GetProp(int32_t id, std::string& value, PropExtra* extra) override;
  PropDlg* CreatePropDlg(const std::vector<Object*>& selection) override;
  // Rebuilds the eight styles and grows the shown ones.
  void Update() override;
  // Autumn plants shown drop a leaf every 0.5 to 2 seconds of the animation clock.
  void PostUpdate() override;
  bool UsesFrameHooks() override { return true; }
  void GetDisplayName(std::string& name, int32_t& textId, int32_t argument) override;
  void SetSourcePath(const std::string& path) override { SetSeed(path); }
  Box3 GetBox3() override { return Bounds; }
  Matrix GetXform() override;
  void Draw() override;

  std::string ComName;
  float Age1 = 5;
  float Age2 = 30;
  float Height1 = 60;
  float Height2 = 240;
  int32_t CurAgeSeason = 6;
  bool ShowAdvanced = false;
  Box3 Bounds;
  float NextLeafTime = 0;  // animation clock, seconds
  std::string PlantPath;
  int32_t CurFoliage = -1;
  std::vector<FoliageInfo> Foliage;
  FoliageInfo DefaultFoliage;
  std::string Bark = "data\\hdplant\\bark\\bark1.jpg";
  float BarkSize = 36;
  float BarkAngle = 0;
  float BarkOffset[2] = {0, 0};
  uint32_t TwigSeasons = 15;  // season bits

 protected:
  std::span<const std::unique_ptr<Model>> ShownModels() const override;
  void PlacementChanged() override { LayoutModels(); }

 private:
  // The bark fields as the shared bark rows read and set them.
  DesignerBark BarkRows() { return {Bark, BarkSize, BarkAngle, BarkOffset}; }
  std::unique_ptr<HDTreeSeed> seed_;
  std::array<std::unique_ptr<HDTreeStyle>, 2> styles_;
  std::vector<std::unique_ptr<Model>> models_;
  TreeTriangleCounts counts_;
};

// Saves a copy of the open design to a path (the document keeps its own path and modified
// state): installed by the application, used by "Publish Plant...". Without one, publishing
// fails with its message.
using DesignCopyWriter = std::function<bool(const std::string& path)>;
void SetDesignCopyWriter(DesignCopyWriter writer);

// The factory of PlantEditor, for the family's registration.
ControlCreator& GetCreatorPlantEditor();

}  // namespace caldrix
