#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/math/point3.h"
#include "objects/object.h"
#include "trees/designerobject.h"
#include "trees/treegenerator.h"

namespace caldrix {

class ControlCreator;
class HDTreeSeed;
class Model;
struct HDTreeFoliage;
struct HDTreeStyle;

// The seed designer: a design object holding a whole tree seed of its own, which shows its
// current style grown into a tree standing on the ground. Every parameter of the current style
// and of its current foliage slot is a panel row, so a seed is edited with undo like any
// object; the seed travels inside the design and is written to and read from ".hdt" files of
// the plant library. Lengths inches, ages months, Angle radians. UI thread only.
class SeedEditor : public DesignerObject {
 public:
  static constexpr int32_t TypeId = kSeedEditorTypeId;
  static constexpr int32_t kVersion = 101;
  // The folder of the library's tree seeds: "Save Plant..." writes only below it.
  static constexpr std::string_view kSeedFolder = "data\\hdplant\\form\\";

  // The panel rows.
  enum Row : int32_t {
    kTitleRow = 11,
    kOptionsGroupRow = 12,
    kBotNameRow = 13,
    kPlantTypeRow = 14,
    kZonesRow = 15,
    kShowStatsRow = 19,
    kShowDimsRow = 20,
    kLoadButton = 22,
    kSaveButton = 23,
    kStyleGroupRow = 24,
    kStyleListRow = 25,
    kAgeRow = 26,
    kSeedRow = 27,
    kSeasonsRow = 28,
    kAddStyleButton = 29,
    kDeleteStyleButton = 30,
    kCopyStyleButton = 31,
    kPasteStyleButton = 32,
    kMoveUpButton = 33,
    kMoveDownButton = 34,
    kBarkGroupRow = 35,
    kBarkTextureRow = 36,
    kBarkSizeRow = 37,
    kBarkAngleRow = 38,
    kBarkOffsetXRow = 39,
    kBarkOffsetYRow = 40,
    kTrunkGroupRow = 41,
    kNumTrunksRow = 42,
    kBoughGroupRow = 52,
    kAddBoughsRow = 53,
    kBoughLastRow = 72,
    kBranchGroupRow = 73,
    kAddBranchesRow = 74,
    kBranchFirstRow = 75,
    kBranchLastRow = 94,
    kTwigGroupRow = 95,
    kAddTwigsRow = 96,
    kTwigFirstRow = 97,
    kTwigLastRow = 115,
    kFoliageGroupRow = 116,
    kFoliageListRow = 117,
    kFoliageEnabledRow = 118,
    kFoliageTextureRow = 119,
    kFoliageFormRow = 120,
    kCurlRow = 132,
    kAttachRow = 134,
    kFoliageYawSymmetryRow = 135,
    kFallInWindRow = 136,
    kCopyFoliageButton = 137,
    kPasteFoliageButton = 138,
    kStatsGroupRow = 139,
    kWidthRow = 140,
    kHeightRow = 141,
    kDepthRow = 142,
    kBarkTrianglesRow = 143,
    kFoliageTrianglesRow = 144,
    kTotalTrianglesRow = 145,
  };

  explicit SeedEditor(const ObjectRef& handle);
  ~SeedEditor() override;

  // The creation template: the designers' common rows under the title.
  static void BuildPropTemplate();

  // Replaces the seed by the one in the ".hdt" file at data path `path`. A file that cannot be
  // opened leaves an empty seed and shows message 6138 with the path; false then.
  bool LoadSeedFile(std::string_view path);
  // "Save Plant...": asks for a file below kSeedFolder (again while the user picks one
  // elsewhere), writes the seed and gives it to the plant designers of the design.
  void SaveSeedAs();
  // Writes the seed as a ".hdt" file (UTF-16 with its mark) that replaces `path` only once
  // written whole. False, after message 6138 with the path, when it cannot be written; the
  // old file is then unchanged. LastFile becomes `path` on success.
  bool WriteSeedFile(std::string_view path);
  // Whether data path `path` lies below kSeedFolder (compared without case).
  static bool IsInSeedFolder(std::string_view path);

  // The style list edits of the panel's commands; each makes the edited index current.
  void ReplaceStyle(const HDTreeStyle& style, int32_t index);
  void InsertStyle(const HDTreeStyle& style, int32_t index);
  void DeleteStyle(int32_t index);
  // Swaps styles a and b (both must exist); the caller sets CurStyle.
  void SwapStyles(int32_t a, int32_t b);
  // The sixteen texts of the foliage list: the slot number, "(disabled)" after a slot that is
  // off.
  void GetFoliageListTexts(std::vector<std::string>& texts) const;
  // Writes the size and triangle rows into the open property panel showing this designer.
  void RefreshStats();

  // The current style (null while the seed has none), and its current foliage slot.
  HDTreeStyle* CurrentStyle() const;
  HDTreeFoliage* CurrentSlot() const;
  int32_t StyleCount() const;
  HDTreeSeed& seed() const { return *seed_; }
  Model* model() const { return model_.get(); }
  const TreeTriangleCounts& triangleCounts() const { return counts_; }

  // ---- Object ------------------------------------------------------------------------
  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "SeedEditor"; }
  void Load(PersistStream& stream) override;
  void Save(PersistStream& stream) override;
  // Its leaf forms' names come from the leaf-form library, read on first use.
  bool SavesBesideOthers() const override { return false; }
  void GetProps(std::vector<Prop>& props) override;
  void SetProp(int32_t id, const std::string& value, PropExtra* extra) override;
  void GetProp(int32_t id, std::string& value, PropExtra* extra) override;
  PropDlg* CreatePropDlg(const std::vector<Object*>& selection) override;
  // Grows the current style into the model and stands it on the ground at Pos.
  void Update() override;
  void GetDisplayName(std::string& name, int32_t& textId, int32_t argument) override;
  Box3 GetBox3() override;
  Matrix GetXform() override;
  void Draw() override;

  bool ShowDims = true;
  int32_t CurFoliage = 0;
  int32_t CurStyle = 0;
  std::string LastFile;
  // 0..6: annual, perennial, water plant, tree, shrub, tropical, cactus.
  int32_t PlantType = 3;

 protected:
  std::span<const std::unique_ptr<Model>> ShownModels() const override;
  void PlacementChanged() override { MarkDirty(kDirtyFull); }

 private:
  // A new private seed without styles.
  void ResetSeed();

  std::unique_ptr<HDTreeSeed> seed_;
  std::unique_ptr<Model> model_;
  TreeTriangleCounts counts_;
};

// The file code of a plant type (0..6) and back; anything unknown reads as a tree (3).
std::string_view PlantTypeCode(int32_t type);
int32_t PlantTypeFromCode(std::string_view code);

// Told the data path of a seed file just written (anew or over an older one): installed by
// the application, which lets go of what it kept of the older file (the loaded seed, the
// plants grown from it) so that placed plants show the new tree.
using SeedFileWrittenHandler = std::function<void(const std::string& path)>;
void SetSeedFileWrittenHandler(SeedFileWrittenHandler handler);
// After a seed file has been written at data path `path`: the cached trees of its title go
// and the installed handler is told.
void NoteSeedFileWritten(const std::string& path);

// The factory of SeedEditor, for the family's registration.
ControlCreator& GetCreatorSeedEditor();

}  // namespace caldrix
