#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/math/matrix.h"
#include "foundation/math/point3.h"
#include "foundation/polylines/linestyle.h"
#include "foundation/polylines/polyline.h"
#include "plan/cadobject.h"
#include "plants/plantlegend.h"

namespace caldrix {

class CadSymbol;
class ControlCreator;
struct LegendExportTable;

// What a column of a plant legend shows.
enum PlantLegendColumnId : int32_t {
  kLegendSymbolColumn = 0,
  kLegendQuantityColumn = 1,
  kLegendKeyColumn = 2,
  kLegendCommonColumn = 3,
  kLegendBotanicalColumn = 4,
  kLegendSizeColumn = 5,
};

// One column slot of a plant legend. Colours are 0xAARRGGBB as the colour control gives them.
struct PlantLegendColumn {
  int32_t ID = kLegendCommonColumn;
  bool Enabled = false;
  std::string DefaultName;  // the column's name in the page's list; rebuilt from ID
  std::string Label;        // header text
  float Width = 0.0f;       // worked out by each table build; not saved
  bool UseBodyStyle = true;
  int32_t Font = 0;
  std::string Style = "0000";
  int32_t Align = 1;
  uint32_t Color = 0xFF000000u;
};

// The table of the design's plants on the plan: one row per distinct plant with up to six
// columns in a chosen order, an optional title band over a header row, the rows split into
// NumColumns side-by-side blocks. The table itself is a CadSymbol of plan shapes, texts and
// plant symbols that the legend owns (never in the design) and rebuilds: on every change of
// its settings, and 2 s after the last change of the design's plants, plant rows or fills
// (at once before output). While the legend is in a live change (a slider, the creation
// tool's preview) it rebuilds only an empty table. Plan passes only. UI thread only.
class CadPlantLegend : public CadObject {
 public:
  static constexpr int32_t TypeId = kCadPlantLegendTypeId;
  static constexpr int32_t kFileVersion = 102;
  static constexpr uint32_t kNameText = 1930;
  static constexpr uint32_t kDefaultTitleText = 1916;
  static constexpr int kColumnCount = 6;
  // The scene's codes: objects were rebuilt; the plan is about to be printed or exported.
  static constexpr uint32_t kObjectsRebuiltCode = 7;
  static constexpr uint32_t kBeforeOutputCode = 8;
  static constexpr float kRebuildDelay = 2.0f;

  // Property rows.
  static constexpr int32_t kTitleProp = 11;
  static constexpr int32_t kColumnsGroupProp = 12;
  static constexpr int32_t kCurColumnProp = 13;
  static constexpr int32_t kEnabledProp = 14;
  static constexpr int32_t kUseBodyStyleProp = 15;
  static constexpr int32_t kLabelProp = 16;
  static constexpr int32_t kFontProp = 17;
  static constexpr int32_t kStyleProp = 18;
  static constexpr int32_t kAlignProp = 19;
  static constexpr int32_t kColorProp = 20;
  static constexpr int32_t kMoveUpProp = 21;
  static constexpr int32_t kMoveDownProp = 22;
  static constexpr int32_t kOptionsGroupProp = 23;
  static constexpr int32_t kAngleProp = 24;
  static constexpr int32_t kSymbolScaleProp = 25;
  static constexpr int32_t kNumColumnsProp = 26;
  static constexpr int32_t kSortByProp = 27;
  static constexpr int32_t kHiddenLayersProp = 28;
  static constexpr int32_t kLineStyleProp = 29;
  static constexpr int32_t kExportProp = 30;
  static constexpr int32_t kTitleGroupProp = 31;
  static constexpr int32_t kAddTitleProp = 32;
  static constexpr int32_t kTitleTextProp = 33;
  static constexpr int32_t kTitleFontProp = 34;
  static constexpr int32_t kHeaderGroupProp = 39;
  static constexpr int32_t kHeaderFontProp = 40;
  static constexpr int32_t kBodyGroupProp = 45;
  static constexpr int32_t kBodyFontProp = 46;
  static constexpr int32_t kLastProp = 50;

  // Layout of the table (inches): text heights, margins.
  static constexpr float kTextHeight = 24.0f;
  static constexpr float kTitleHeight = 30.0f;
  static constexpr float kMarginX = 0.4f * 24.0f;
  static constexpr float kMarginY = 0.2f * 24.0f;
  static constexpr float kSymbolUnit = 60.0f;

  // A text band's look: title, header or body.
  struct TextLook {
    int32_t font = 0;
    std::string style = "0000";
    int32_t align = 1;
    uint32_t color = 0xFF000000u;
    uint32_t backColor = 0xFFFFFFFFu;
  };

  explicit CadPlantLegend(const ObjectRef& handle);
  ~CadPlantLegend() override;

  // The class template: the creation tool's current defaults (once).
  static void BuildPropTemplate();
  // A new legend from the tool's defaults, placed at `point` at scale 1 and angle 0.
  void ApplyToolSettings(const Point3& point);
  // Swaps slots `from` and `to` and makes `current` the current one; nothing unless all
  // three lie in 0..5.
  void MoveColumn(int from, int to, int current);
  // Each slot's name in slot order, "(disabled)" added to the slots that are off.
  std::array<std::string, kColumnCount> GetColumnNames() const;
  // The first slot showing `id` (0 when none does).
  int FindColumn(int32_t id) const;

  // The design's rows as the legend lists them (sorted, merged, disabled columns empty).
  std::vector<std::unique_ptr<PlantLegendRow>> CollectRows() const;
  // Rebuilds the table from the design's plants; FillTableFrom from given rows.
  void FillTable();
  void FillTableFrom(const std::vector<std::unique_ptr<PlantLegendRow>>& rows);
  // The legend as cells on a grid for the workbook export, in its own layout and order.
  void BuildExportTable(LegendExportTable& table);
  void BuildExportTableFrom(const std::vector<std::unique_ptr<PlantLegendRow>>& rows,
                            LegendExportTable& table);

  // Rows per block and blocks for `rows` rows in `asked` blocks (raised to 1).
  static void SplitBlocks(int rows, int asked, int& rowsPerBlock, int& blocks);
  // The symbol cell size (0 when the symbol column is off) and the body row height.
  float SymbolCellSize() const;
  float BodyRowHeight() const;

  // After an update pass: schedules a rebuild 2 s from `now` when plants changed since the
  // legend's last rebuild (plant rows and fills also in that very frame), pushing a pending
  // one back. Before output: a pending rebuild happens at once. After every pass: a due one
  // happens. Each answers whether the legend was marked for its rebuild.
  void ScheduleRebuild(int32_t plantFrame, int32_t rowFrame, int32_t fillFrame, float now);
  bool RebuildBeforeOutput();
  bool RebuildWhenDue(float now);

  CadSymbol* tableSymbol() const { return table_; }
  float rebuildDueTime() const { return RebuildDueTime; }

  // ---- Object -----------------------------------------------------------------------------
  int32_t GetTypeId() const override { return TypeId; }
  const char* GetTypeName() const override { return "CadPlantLegend"; }
  void Load(PersistStream& stream) override;
  void Save(PersistStream& stream) override;
  void SetProp(int32_t id, const std::string& value, PropExtra* extra) override;
  void GetProp(int32_t id, std::string& value, PropExtra* extra) override;
  void GetProps(std::vector<Prop>& props) override;
  PropDlg* CreatePropDlg(const std::vector<Object*>& selection) override;
  void OnNotify(uint32_t code) override;
  bool UsesFrameHooks() override { return true; }
  void PostUpdate() override;
  void Update() override;
  void Draw() override;
  void QueuePlanShadows(PlanShadows& shadows) override;
  int32_t GetSurfaceDepth() override { return 0; }
  Box2 GetPlanBounds(RenderPass& pass) override;
  void GetDisplayName(std::string& name, int32_t& textId, int32_t argument) override;
  Matrix GetXform() override;
  void SetXform(const Matrix& xform) override;
  Point3 GetPivot() override;
  Point3 GetRotatePivot() override { return GetPivot(); }
  Point3 GetScalePivot() override { return GetPivot(); }
  Point3 GetScale() override;
  float GetAngle() override;
  void TranslateFrom(const Matrix& start, const Point3& startPosition, const Point3& delta,
                     bool flag, bool snap) override;
  void RotateAbout(const Matrix& start, const Point3& center, const Point3& startPoint,
                   float baseAngle, float deltaAngle) override;
  void ScaleAbout(const Matrix& start, const Point3& center, const Point3& startPoint,
                  const Point3& startSize, const Point3& delta) override;
  // Moves and turns the table with the matrix (pasting, mirroring the design); never
  // stretches or mirrors it.
  void TransformShape(const Matrix& matrix) override;
  bool AcceptsPick(PickRecord& pick) override;
  void Pick(PickRecord& pick) override;

  // ---- Fields -----------------------------------------------------------------------------
  float RebuildDueTime = 0.0f;
  std::array<PlantLegendColumn, kColumnCount> Columns;
  int32_t CurColumn = 3;
  bool HiddenLayers = true;
  float SymbolScale = 100.0f;
  LineStyle lineStyle{1, 0.1f, 1, 0, 0xFF000000u};
  int32_t NumColumns = 1;
  int32_t SortBy = 0;
  bool AddTitle = true;
  std::string Title;
  TextLook title{0, "0000", 1, 0xFFFFFFFFu, 0xFFC86400u};
  TextLook header{0, "0000", 1, 0xFF000000u, 0xFFFFEAD5u};
  TextLook body{0, "0000", 1, 0xFF000000u, 0xFFFFFFFFu};

 private:
  // The columns the row collection fills.
  PlantLegendColumns EnabledColumns() const;
  // When no slot is on, the common-name slot is turned on for one build: its index, or -1.
  int EnableFallbackColumn();
  void SaveLook(PersistStream& stream, const char* name, const TextLook& look) const;
  void LoadLook(PersistStream& stream, const char* name, TextLook& look, int32_t version);
  void SaveColumn(PersistStream& stream, const PlantLegendColumn& column) const;
  void LoadColumn(PersistStream& stream, PlantLegendColumn& column);
  Polyline PlanOutline() const;
  void MarkChanged() { MarkDirty(kDirtyFull); }

  CadSymbol* table_ = nullptr;
};

// The name of a column id (that of the common-name column for ids outside 0..5).
std::string PlantLegendColumnName(int32_t id);

ControlCreator& GetCreatorCadPlantLegend();

}  // namespace caldrix
