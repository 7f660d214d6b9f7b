/*
 * Keeps a plant table on the plan as an owned symbol whose placement outlives each refill of its
 * contents. Changes mark the legend dirty; Update then refills the symbol, restores its position,
 * angle and stretch, and takes the bounds from it. Scene notices compare the frames of plant
 * changes with the legend's last update and set a due time, which PostUpdate or a coming output
 * turns into a dirty mark. Drawing and placement are forwarded to the symbol, with a fallback when
 * there is none. Save and Load walk the fields in the same order and must stay matched.
 */
#include "annotation/cadplantlegend.h"

#include <algorithm>
#include <cmath>

#include "annotation/cadplantlegendpage.h"
#include "drawing/cadsymbol.h"
#include "foundation/math/angles.h"
#include "foundation/math/colorbytes.h"
#include "foundation/math/pickrecord.h"
#include "foundation/math/point2.h"
#include "foundation/polylines/polylinemeasure.h"
#include "foundation/text/fontlist.h"
#include "foundation/text/stringtable.h"
#include "objects/kindcreator.h"
#include "objects/objecttable.h"
#include "objects/sceneservices.h"
#include "persist/persiststream.h"
#include "plan/richtext.h"
#include "render/device/renderpass.h"
#include "render/shaders/lines/planlinedrawing.h"
#include "scene/scene.h"
#include "view/view.h"

namespace caldrix {

namespace {

constexpr uint32_t kPLDisabledText = 7091;
constexpr uint32_t kPLColumnNameTexts[CadPlantLegend::kColumnCount] = {5116, 5114, 5113,
                                                                     5111, 5112, 5115};
constexpr float kPLPi = 3.14159265358979323846f;
// The object flags a legend clears besides the plan object's.
constexpr uint32_t kPLLegendClearedFlags = 0x20006;
constexpr float kPLTableMaxSize = 36000.0f;

// Style texts travel in files as their bits; files before version 101 numbered them apart.
uint32_t LegendEarlyStyleBits(uint32_t saved) {
  // Values 1 and 2 trade places, 3 stays as it is, and anything else loses its style: a saved 1 is
  // read as bits 2.
  switch (saved) {
    case 1: return 2;
    case 2: return 1;
    case 3: return 3;
    default: return 0;
  }
}

uint32_t LegendStyleBits(const std::string& style) {
  // A style text has four characters; one of any other length is saved as 0 instead of being
  // parsed.
  return style.size() == 4 ? static_cast<uint32_t>(StyleMaskFromText(style)) : 0u;
}

std::string LegendFontName(int32_t font) { return GetFontList().GetFontName(font); }

int32_t LegendFontIndex(const std::string& name) {
  // A blank name is looked up as Arial, so a column or band still gets a font index.
  return GetFontList().FindFontWithFallback(name.empty() ? "Arial" : name);
}

// Null when the scene services are not a Scene; the callers then list no rows and schedule
// nothing.
Scene* LegendDesignScene() { return dynamic_cast<Scene*>(&GetSceneServices()); }

}  // namespace

std::string PlantLegendColumnName(int32_t id) {
  if (id < 0 || id >= CadPlantLegend::kColumnCount) id = kLegendCommonColumn;
  return GetResString(kPLColumnNameTexts[id]);
}

CadPlantLegend::CadPlantLegend(const ObjectRef& handle) : CadObject(handle) {
  flags &= ~kPLLegendClearedFlags;
  const int32_t arial = GetFontList().FindFontWithFallback("Arial");
  title.font = header.font = body.font = arial;
  Title = GetResString(kDefaultTitleText);
  // The table stays null when there is no object table or the created object is not a CadSymbol,
  // which is why the methods below test table_ before using it.
  if (ObjectTable* objects = GetObjectTable())
    table_ = dynamic_cast<CadSymbol*>(objects->CreateObject(CadSymbol::TypeId));
  if (table_) {
    table_->MinSize = 1.0f;
    table_->MaxSize = kPLTableMaxSize;
  }
  // Indexed by column id: symbol, quantity, common and botanical name start on, key and size start
  // off. Slot i begins with id i, so the ids and slots agree until a column is moved or a file is
  // loaded.
  constexpr bool kOn[kColumnCount] = {true, true, false, true, true, false};
  for (int i = 0; i < kColumnCount; ++i) {
    PlantLegendColumn& column = Columns[static_cast<size_t>(i)];
    column.ID = i;
    column.Enabled = kOn[i];
    column.DefaultName = PlantLegendColumnName(i);
    column.Label = column.DefaultName;
    // Copied by value from the body look, whose font index must therefore be set before this loop.
    column.Font = body.font;
    column.Style = body.style;
    column.Align = body.align;
    column.Color = body.color;
  }
}

CadPlantLegend::~CadPlantLegend() {
  if (!table_) return;
  // The symbol goes to the object table's delete queue and is not deleted here.
  if (ObjectTable* objects = GetObjectTable()) objects->QueueDelete(table_);
  table_ = nullptr;
}

// ---- Columns ------------------------------------------------------------------------------

void CadPlantLegend::MoveColumn(int from, int to, int current) {
  auto inside = [](int i) { return i >= 0 && i < kColumnCount; };
  // All three are tested before anything changes, so a bad `current` also prevents the swap.
  if (!inside(from) || !inside(to) || !inside(current)) return;
  // Whole slots trade places, so label, look and enabled state travel with their id.
  std::swap(Columns[static_cast<size_t>(from)], Columns[static_cast<size_t>(to)]);
  CurColumn = current;
  MarkChanged();
}

std::array<std::string, CadPlantLegend::kColumnCount> CadPlantLegend::GetColumnNames() const {
  std::array<std::string, kColumnCount> names;
  for (size_t i = 0; i < names.size(); ++i) {
    // Uses DefaultName, not Label, so the list keeps naming a column by its content when its
    // header text has been edited.
    names[i] = Columns[i].DefaultName;
    if (!Columns[i].Enabled) names[i] += " " + GetResString(kPLDisabledText);
  }
  return names;
}

int CadPlantLegend::FindColumn(int32_t id) const {
  for (int i = 0; i < kColumnCount; ++i)
    if (Columns[static_cast<size_t>(i)].ID == id) return i;
  // An id that no slot holds, as a loaded file may leave it, is answered with slot 0, so the
  // result can index Columns without a check.
  return 0;
}

PlantLegendColumns CadPlantLegend::EnabledColumns() const {
  // Looks each column up by id because the slots can be reordered; the answer does not depend on
  // their order.
  auto on = [this](int32_t id) { return Columns[static_cast<size_t>(FindColumn(id))].Enabled; };
  PlantLegendColumns columns;
  columns.key = on(kLegendKeyColumn);
  columns.common = on(kLegendCommonColumn);
  columns.botanical = on(kLegendBotanicalColumn);
  columns.quantity = on(kLegendQuantityColumn);
  columns.size = on(kLegendSizeColumn);
  columns.symbol = on(kLegendSymbolColumn);
  return columns;
}

int CadPlantLegend::EnableFallbackColumn() {
  for (const PlantLegendColumn& column : Columns)
    if (column.Enabled) return -1;
  const int slot = FindColumn(kLegendCommonColumn);
  // This switches on the live setting, so the returned slot is what lets a caller switch it off
  // again; -1 means nothing was changed.
  Columns[static_cast<size_t>(slot)].Enabled = true;
  return slot;
}

std::vector<std::unique_ptr<PlantLegendRow>> CadPlantLegend::CollectRows() const {
  Scene* scene = LegendDesignScene();
  if (!scene) return {};
  return CollectLegendRows(*scene, SortBy, EnabledColumns(), true, HiddenLayers);
}

void CadPlantLegend::SplitBlocks(int rows, int asked, int& rowsPerBlock, int& blocks) {
  asked = std::max(1, asked);
  // Starts from the rounded-down share and grows until the asked blocks can hold all rows. With 10
  // rows in 4 blocks it goes from 2 to 3, since 4 * 2 is too few.
  rowsPerBlock = std::max(1, rows / asked);
  while (asked * rowsPerBlock < rows) ++rowsPerBlock;
  // Rounds up, and can give fewer blocks than asked: 5 rows in 4 blocks take 2 rows each and fill
  // only 3 blocks. No rows still give one block of one row.
  blocks = std::max(1, (rows + rowsPerBlock - 1) / rowsPerBlock);
}

float CadPlantLegend::SymbolCellSize() const {
  // SymbolScale is a percentage of the 60 inch unit: 100 gives a cell of 60, 50 gives 30.
  return Columns[static_cast<size_t>(FindColumn(kLegendSymbolColumn))].Enabled
             ? SymbolScale / 100.0f * kSymbolUnit
             : 0.0f;
}

float CadPlantLegend::BodyRowHeight() const {
  const float s = SymbolCellSize();
  // The taller of text and symbol sets the row, plus a margin above and below: at scale 100 that
  // is 9.6 + 60 = 69.6, and with the symbol column off 9.6 + 24 = 33.6.
  return 2.0f * kMarginY + std::max(kTextHeight, s);
}

// ---- Persistence --------------------------------------------------------------------------

void CadPlantLegend::SaveLook(PersistStream& stream, const char* name, const TextLook& look) const {
  // The prefix keeps the three bands apart in the file: "Title" yields "TitleFont", "TitleStyle"
  // and so on.
  const std::string key(name);
  stream.WriteString(key + "Font", LegendFontName(look.font));
  stream.WriteUInt(key + "Style", LegendStyleBits(look.style));
  stream.WriteUInt(key + "Align", static_cast<uint32_t>(look.align));
  // Files hold colours with red and blue exchanged: 0xFFC86400 goes out as 0xFF0064C8, and
  // LoadLook swaps it back.
  stream.WriteUInt(key + "Color", SwapRedBlue(look.color));
  stream.WriteUInt(key + "BackColor", SwapRedBlue(look.backColor));
}

void CadPlantLegend::SaveColumn(PersistStream& stream, const PlantLegendColumn& column) const {
  // The keys carry no slot number. All columns are written under the same names, so only their
  // order in the stream tells the slots apart.
  stream.WriteInt("ID", column.ID);
  stream.WriteInt("Enabled", column.Enabled ? 1 : 0);
  stream.WriteString("Label", column.Label);
  stream.WriteInt("UseBodyStyle", column.UseBodyStyle ? 1 : 0);
  stream.WriteString("Font", LegendFontName(column.Font));
  stream.WriteUInt("Style", LegendStyleBits(column.Style));
  stream.WriteUInt("Align", static_cast<uint32_t>(column.Align));
  stream.WriteUInt("Color", SwapRedBlue(column.Color));
}

void CadPlantLegend::Save(PersistStream& stream) {
  CadObject::Save(stream);
  stream.WriteInt("Version", kFileVersion);
  // Writes an identity matrix when there is no table, so that the field is present for Load in
  // either case.
  stream.WriteXform(table_ ? table_->GetXform() : Matrix::Identity);
  stream.WriteInt("NumColumns", NumColumns);
  stream.WriteInt("SortBy", SortBy);
  stream.WriteFloat("SymbolScale", SymbolScale);
  stream.WriteString("LineStyle", LineStyleToText(lineStyle));
  stream.WriteText("Title", Title);
  stream.WriteInt("AddTitle", AddTitle ? 1 : 0);
  SaveLook(stream, "Title", title);
  SaveLook(stream, "Header", header);
  SaveLook(stream, "Body", body);
  stream.WriteInt("CurColumn", CurColumn);
  stream.WriteInt("HiddenLayers", HiddenLayers ? 1 : 0);
  for (const PlantLegendColumn& column : Columns) SaveColumn(stream, column);
}

void CadPlantLegend::LoadLook(PersistStream& stream, const char* name, TextLook& look,
                              int32_t version) {
  const std::string key(name);
  std::string font;
  stream.ReadString(key + "Font", font, "Arial");
  look.font = LegendFontIndex(font);
  uint32_t bits = 0;
  stream.ReadUInt(key + "Style", bits);
  // The old numbering has to be translated before the bits are turned into a style text.
  if (version < 101) bits = LegendEarlyStyleBits(bits);
  look.style = RichText::GetStyleText(static_cast<int32_t>(bits & 0xF));
  uint32_t align = static_cast<uint32_t>(look.align);
  stream.ReadUInt(key + "Align", align);
  look.align = static_cast<int32_t>(align);
  // The current colour goes in as the default in file order, so the one swap after the read suits
  // both a value from the file and a kept default.
  uint32_t color = SwapRedBlue(look.color);
  stream.ReadUInt(key + "Color", color);
  look.color = SwapRedBlue(color);
  uint32_t back = SwapRedBlue(look.backColor);
  stream.ReadUInt(key + "BackColor", back);
  look.backColor = SwapRedBlue(back);
}

void CadPlantLegend::LoadColumn(PersistStream& stream, PlantLegendColumn& column) {
  // Most fields are reset before reading, so a key the file lacks gives a fixed default and not
  // what the slot held before. Alignment and colour instead start from the slot's current values.
  column.ID = 0;
  stream.ReadInt("ID", column.ID);
  int32_t flag = 0;
  stream.ReadInt("Enabled", flag);
  column.Enabled = flag > 0;
  column.Label.clear();
  stream.ReadString("Label", column.Label);
  flag = 1;
  stream.ReadInt("UseBodyStyle", flag);
  column.UseBodyStyle = flag > 0;
  std::string font;
  stream.ReadString("Font", font, "Arial");
  column.Font = LegendFontIndex(font);
  uint32_t bits = 0;
  stream.ReadUInt("Style", bits);
  column.Style = RichText::GetStyleText(static_cast<int32_t>(bits & 0xF));
  uint32_t align = static_cast<uint32_t>(column.Align);
  stream.ReadUInt("Align", align);
  column.Align = static_cast<int32_t>(align);
  uint32_t color = SwapRedBlue(column.Color);
  stream.ReadUInt("Color", color);
  column.Color = SwapRedBlue(color);
  // Follows the ID read, since the name is not in the file and is derived from the id.
  column.DefaultName = PlantLegendColumnName(column.ID);
}

void CadPlantLegend::Load(PersistStream& stream) {
  CadObject::Load(stream);
  // A file without a version counts as 0 and takes the paths for files before 101.
  int32_t version = 0;
  stream.ReadInt("Version", version);
  Matrix xform;
  stream.ReadXform(xform);
  NumColumns = 1;
  stream.ReadInt("NumColumns", NumColumns);
  SortBy = 0;
  stream.ReadInt("SortBy", SortBy);
  stream.ReadFloat("SymbolScale", SymbolScale);
  std::string style = LineStyleToText(lineStyle);
  stream.ReadString("LineStyle", style);
  stream.ReadText("Title", Title, Title);
  int32_t flag = AddTitle ? 1 : 0;
  stream.ReadInt("AddTitle", flag);
  AddTitle = flag > 0;
  LoadLook(stream, "Title", title, version);
  LoadLook(stream, "Header", header, version);
  LoadLook(stream, "Body", body, version);
  CurColumn = 0;
  stream.ReadInt("CurColumn", CurColumn);
  // CurColumn is a slot index, so a value from outside the range is pulled to the nearest end: 9
  // becomes 5 and -1 becomes 0.
  CurColumn = std::clamp(CurColumn, 0, kColumnCount - 1);
  flag = 1;
  stream.ReadInt("HiddenLayers", flag);
  HiddenLayers = flag > 0;
  for (PlantLegendColumn& column : Columns) LoadColumn(stream, column);
  if (version < 101) {
    // Early files get their own look and alignment 0 in slots 3 and 4, whichever ids these hold.
    // This must come after the column loop, which would overwrite both fields.
    for (size_t slot : {size_t{3}, size_t{4}}) {
      Columns[slot].UseBodyStyle = false;
      Columns[slot].Align = 0;
    }
  }
  LineStyleFromText(lineStyle, style);
  // Only the placement is applied here. The contents follow in the next Update, which carries this
  // placement over the refill.
  if (table_) table_->SetXform(xform);
  MarkChanged();
}

// ---- Rebuilds -----------------------------------------------------------------------------

void CadPlantLegend::ScheduleRebuild(int32_t plantFrame, int32_t rowFrame, int32_t fillFrame,
                                     float now) {
  const auto frame = static_cast<int32_t>(lastUpdateFrame);
  // With the last update in frame 50, plants changed in frame 50 schedule nothing, but rows or
  // fills changed in frame 50 do. A change seen at 10.0 is due at 12.0; another at 11.5 moves that
  // to 13.5.
  if (plantFrame > frame || rowFrame >= frame || fillFrame >= frame)
    RebuildDueTime = now + kRebuildDelay;
}

bool CadPlantLegend::RebuildBeforeOutput() {
  // A due time of 0 means that nothing is pending.
  if (RebuildDueTime <= 0.0f) return false;
  MarkChanged();
  // Cleared at once so that PostUpdate does not mark the legend a second time for the same change.
  RebuildDueTime = 0.0f;
  return true;
}

bool CadPlantLegend::RebuildWhenDue(float now) {
  if (RebuildDueTime <= 0.0f || RebuildDueTime > now) return false;
  MarkChanged();
  RebuildDueTime = 0.0f;
  return true;
}

void CadPlantLegend::OnNotify(uint32_t code) {
  if (code == kObjectsRebuiltCode) {
    if (Scene* scene = LegendDesignScene()) {
      // The due time is set on the host's frame clock, the same clock PostUpdate compares it with.
      ScheduleRebuild(scene->TypeChangeFrame(kPlantTypeId), scene->TypeChangeFrame(kPlantRowTypeId),
                      scene->TypeChangeFrame(kPlantFillTypeId), scene->Host().FrameClock());
    }
  } else if (code == kBeforeOutputCode) {
    RebuildBeforeOutput();
  }
}

void CadPlantLegend::PostUpdate() {
  if (Scene* scene = LegendDesignScene(); scene && RebuildDueTime > 0.0f)
    RebuildWhenDue(scene->Host().FrameClock());
}

void CadPlantLegend::Update() {
  if (!table_) return;
  // Existing parts are brought up to date before the table's sizes are read below.
  if (!table_->Parts().empty()) table_->Update();
  const Point3 position = table_->Pos;
  const float angle = table_->Angle;
  // The stretch is kept as a ratio because a refill can change the native size. A table 200 wide
  // at native 100 has ratio 2; if the new contents are 120 wide, it becomes 240.
  const float ratioX = table_->Width / table_->NativeWidth;
  const float ratioZ = table_->Depth / table_->NativeDepth;
  // During a live change a filled table keeps its contents, but the placement and bounds below are
  // still renewed.
  if (!IsInChange() || table_->Parts().empty()) FillTable();
  table_->Pos = position;
  table_->Angle = angle;
  table_->Width = ratioX * table_->NativeWidth;
  table_->Depth = ratioZ * table_->NativeDepth;
  table_->FitSize();
  table_->Update();
  // The legend has just updated the table itself, so the marks left by the assignments above are
  // dropped.
  table_->ClearDirtyBits(~0u);
  Bounds = table_->GetBox3();
  // Drops a pending rebuild, so PostUpdate does not mark the legend again for it.
  RebuildDueTime = 0.0f;
}

void CadPlantLegend::Draw() {
  RenderPass* pass = CurrentPass();
  if (!pass || pass->kind != kPassPlan || !table_) return;
  table_->Draw();
  // Drawn after the table so that the frame lies over it.
  if (ShowsSelectionFrame()) DrawSelectionRect(GetPlanBounds(*pass), (flags & kHighlighted) != 0);
}

void CadPlantLegend::QueuePlanShadows(PlanShadows& shadows) {
  if (table_) table_->QueuePlanShadows(shadows);
}

Box2 CadPlantLegend::GetPlanBounds(RenderPass& pass) {
  return table_ ? table_->GetPlanBounds(pass) : Box2{};
}

void CadPlantLegend::GetDisplayName(std::string& name, int32_t& textId, int32_t /*argument*/) {
  // The empty name goes with a text id, which leaves the wording to the string table.
  name.clear();
  textId = static_cast<int32_t>(kNameText);
}

PropDlg* CadPlantLegend::CreatePropDlg(const std::vector<Object*>& selection) {
  return new CadPlantLegendPropDlg(selection);
}

// ---- Placement ----------------------------------------------------------------------------

Matrix CadPlantLegend::GetXform() { return table_ ? table_->GetXform() : Matrix::Identity; }

void CadPlantLegend::SetXform(const Matrix& xform) {
  if (table_) table_->SetXform(xform);
  MarkChanged();
}

Point3 CadPlantLegend::GetPivot() { return table_ ? table_->GetPivot() : Point3{}; }

// Without a table the placement queries answer neutral values: identity, origin, scale 1 and angle
// 0.
Point3 CadPlantLegend::GetScale() { return table_ ? table_->GetScale() : Point3{1, 1, 1}; }

float CadPlantLegend::GetAngle() { return table_ ? table_->GetAngle() : 0.0f; }

void CadPlantLegend::TranslateFrom(const Matrix& start, const Point3& startPosition,
                                   const Point3& delta, bool flag, bool snap) {
  // The symbol does the arithmetic; the legend marks itself so that Update takes the new bounds
  // from it.
  if (table_) table_->TranslateFrom(start, startPosition, delta, flag, snap);
  MarkChanged();
}

void CadPlantLegend::RotateAbout(const Matrix& start, const Point3& center,
                                 const Point3& startPoint, float baseAngle, float deltaAngle) {
  if (table_) table_->RotateAbout(start, center, startPoint, baseAngle, deltaAngle);
  MarkChanged();
}

void CadPlantLegend::ScaleAbout(const Matrix& start, const Point3& center,
                                const Point3& startPoint, const Point3& startSize,
                                const Point3& delta) {
  if (table_) table_->ScaleAbout(start, center, startPoint, startSize, delta);
  MarkChanged();
}

void CadPlantLegend::TransformShape(const Matrix& matrix) {
  if (!table_) return;
  Matrix placed;
  // The pose is rebuilt from angle and position alone, leaving out the stretch, so the matrix acts
  // only on place and direction.
  placed.RotateY(kPLPi / 180.0f * -table_->Angle);
  const Point3 at = table_->Pos;
  if (at.x != 0.0f || at.y != 0.0f || at.z != 0.0f) placed.Translate(at);
  placed.Multiply(matrix);
  // The height is dropped, keeping the table on the plan at y = 0, where Pick looks for it.
  Point3 position{placed.m[3][0], 0.0f, placed.m[3][2]};
  // Row 2 is where the z axis ends up. Normalizing removes any scale, and because the x axis is
  // not read, a mirroring matrix cannot flip the table.
  Point3 axis{placed.m[2][0], placed.m[2][1], placed.m[2][2]};
  axis.Normalize();
  // The loops below bring the degrees into -180 up to but not including 180: 270 becomes -90 and
  // 180 becomes -180.
  float heading = (GetHeadingXZ(axis) + kPLPi / 2.0f) * 180.0f / kPLPi;
  while (heading >= 180.0f) heading -= 360.0f;
  while (heading < -180.0f) heading += 360.0f;
  table_->Pos = position;
  // Negated because the angle also entered the rotation above with its sign turned.
  table_->Angle = -heading;
  table_->FitSize();
  MarkChanged();
}

// ---- Picking ------------------------------------------------------------------------------

Polyline CadPlantLegend::PlanOutline() const {
  Polyline outline;
  // The outline stays open here, which Pick takes as nothing to hit.
  if (!table_) return outline;
  const float w = table_->NativeWidth / 2.0f;
  const float d = table_->NativeDepth / 2.0f;
  // The corners run around the rectangle in the table's own space, centred on its origin; the
  // table's transform then puts them on the plan.
  outline.points = {{-w, 0, d}, {w, 0, d}, {w, 0, -d}, {-w, 0, -d}};
  table_->GetXform().TransformPoints(outline.points.data(), 4);
  outline.closed = true;
  return outline;
}

bool CadPlantLegend::AcceptsPick(PickRecord& /*pick*/) {
  const View* view = View::Global();
  // With no view at all the pick is accepted too.
  return !view || view->ViewKind() == View::kPlan;
}

void CadPlantLegend::Pick(PickRecord& pick) {
  const float d = pick.end.y - pick.start.y;
  // A level pick segment has no single crossing with the plan, and the division below would fail.
  if (d == 0.0f) return;
  // The fraction of the way at which the segment meets y = 0: from y 100 to y -100 it is -100 /
  // -200 = 0.5. Outside 0 to 1 the crossing lies beyond the segment's ends.
  const float t = -pick.start.y / d;
  if (t < 0.0f || t > 1.0f) return;
  const Point3 hit = pick.start + (pick.end - pick.start) * t;
  const Polyline outline = PlanOutline();
  if (!outline.closed || !IsPointInPolygonXZ(outline, Point2{hit.x, hit.z})) return;
  const Point3 gap = hit - pick.start;
  // The plan faces up, so the normal is fixed; the distance is measured from the start of the
  // segment.
  pick.AddHit(this, hit, {0.0f, 1.0f, 0.0f},
              std::sqrt(gap.x * gap.x + gap.y * gap.y + gap.z * gap.z), -1, -1);
}

ControlCreator& GetCreatorCadPlantLegend() {
  // One creator for the whole program, made on the first call.
  static KindCreator<CadPlantLegend> creator("CadPlantLegend");
  return creator;
}

}  // namespace caldrix
