/*
 * Builds one tool object for each used slot of a fixed table and switches between them. Factories
 * are attached to slots first, and the manager's constructor then calls them once, so a factory
 * attached later has no effect on an existing manager. SetTool turns a request into a final slot
 * through the tool, the selection and the sub-object mode, then deactivates the old tool and
 * activates the new one. Ticks, drawing, input and notifications go to the current tool. The
 * factory list is shared by the whole program, while the tools belong to the manager.
 */
#include "view/tools/toolmgr.h"

#include <vector>

#include "foundation/log.h"
#include "objects/controlcreator.h"
#include "objects/object.h"
#include "render/device/renderpass.h"
#include "scene/scene.h"
#include "view/tools/copingtool.h"
#include "view/tools/fillettool.h"
#include "view/tools/mirrortool.h"
#include "view/tools/movetool.h"
#include "view/tools/movietool.h"
#include "view/tools/offsettool.h"
#include "view/tools/orbittool.h"
#include "view/tools/pantool.h"
#include "view/tools/rotatetool.h"
#include "view/tools/scaletool.h"
#include "view/tools/setrulerorigintool.h"
#include "view/tools/submovetool.h"
#include "view/tools/subrotatetool.h"
#include "view/tools/subscaletool.h"
#include "view/tools/editviewtool.h"
#include "view/tools/tervalotool.h"
#include "view/tools/zoomrecttool.h"
#include "view/tools/zoomtool.h"
#include "view/view.h"
#include "view/viewhost.h"

namespace caldrix {

namespace {

// The tool table: one slot per tool id, in index order.
constexpr std::array<ToolSlot, ToolMgr::kToolCount> kToolSlots{{
    {"MovieTool", 0},                 // 0
    {"PanTool", 1703},                // 1
    {"ZoomTool", 1712},               // 2
    {"ZoomRectTool", 1713},           // 3
    {"OrbitTool", 1702},              // 4
    {"MoveTool", 1701},               // 5
    {"RotateTool", 1704},             // 6
    {"ScaleTool", 1705},              // 7
    {"SubMoveTool", 1706},            // 8
    {"SubRotateTool", 1707},          // 9
    {"SubScaleTool", 1708},           // 10
    {"FilletTool", 1710},             // 11
    {"FilletTool", 1711},             // 12
    {"OffsetTool", 1714},             // 13
    {"MirrorTool", 1715},             // 14
    {"MoveAccessoryTool", 1701},      // 15
    {"MoveBuildingChildTool", 1701},  // 16
    {"TervaloTool", 0},               // 17
    {"AddBuildingTool", 1502},        // 18
    {"AddDoorTool", 1508},            // 19
    {"AddWindowTool", 1540},          // 20
    {"AddBuildingLightTool", 1503},   // 21
    {"AddBuildingDetailTool", 1614},  // 22
    {"AddDownspoutTool", 1615},       // 23
    {"AddColumnTool", 1504},          // 24
    {"AddFenceTool", 1510},           // 25
    {"AddFenceGateTool", 1511},       // 26
    {"AddPanelFenceTool", 1598},      // 27
    {"AddPanelFenceGateTool", 1599},  // 28
    {"AddRailingTool", 1604},         // 29
    {"AddPatioTool", 1522},           // 30
    {"AddPatioStairsTool", 1523},     // 31
    {"AddPathStairsTool", 10642},     // 32
    {"AddDeckTool", 1505},            // 33
    {"AddDeckStairsTool", 1506},      // 34
    {"AddRetWallTool", 1529},         // 35
    {"AddAccentStripTool", 1577},     // 36
    {"AddAccentShapeTool", 1578},     // 37
    {"AddRegionTool", 1528},          // 38
    {"AddPathTool", 1520},            // 39
    {"AddEdgingTool", 1509},          // 40
    {"AddStoneEdgingTool", 1609},     // 41
    {"AddStonePathTool", 1612},       // 42
    {"AddHedgeTool", 1513},           // 43
    {"AddRockTool", 1530},            // 44
    {"AddAccessoryTool", 1500},       // 45
    {"AddRockBorderTool", 1531},      // 46
    {"AddPictureTool", 1524},         // 47
    {"AddPlantTool", 1525},           // 48
    {"AddPlantFillTool", 1564},       // 49
    {"AddPlantRowTool", 1565},        // 50
    {"AddLightTool", 1517},           // 51
    {"AddPoolTool", 1542},            // 52
    {"AddPoolSeatTool", 1546},        // 53
    {"AddPoolStairsTool", 1545},      // 54
    {"AddPoolDeckingTool", 1543},     // 55
    {"AddPoolWallTool", 1544},        // 56
    {"AddPoolWaterTool", 1605},       // 57
    {"AddPoolLightTool", 1547},       // 58
    {"AddPoolAccessoryTool", 1548},   // 59
    {"AddPondTool", 1526},            // 60
    {"AddStreamTool", 1536},          // 61
    {"AddWaterfallTool", 1539},       // 62
    {"AddFountainTool", 1512},        // 63
    {"AddJumpingJetTool", 1516},      // 64
    {"AddSprinklerLineTool", 1535},   // 65
    {"AddSprinklerHeadTool", 1534},   // 66
    {"AddSlopeTool", 1533},           // 67
    {"AddHeightGridTool", 1514},      // 68
    {"AddHeightMapTool", 1515},       // 69
    {"AddHeightPainterTool", 1606},   // 70
    {"AddAreaGraderTool", 1501},      // 71
    {"AddPathGraderTool", 1521},      // 72
    {"AddContourTool", 1566},         // 73
    {"CopingTool", 1800},             // 74
    {"PoolCopingTool", 1800},         // 75
    {"PoolNegEdgeTool", 1812},        // 76
    {"RegionBorderTool", 9222},       // 77
    {"RockBorderTool", 1803},         // 78
    {"RoofTypeTool", 1801},           // 79
    {"SidingTool", 10733},            // 80
    {"TrimTool", 10735},              // 81
    {"GutterTool", 10737},            // 82
    {"VeneerTool", 10739},            // 83
    {"HeightPainterTool", 0},         // 84
    {"DeckRailingTool", 1802},        // 85
    {"RetWallCutTool", 9930},         // 86
    {"ResizeOverlayTool", 1813},      // 87
    {"EditViewTool", 10296},          // 88
    {"SetRulerOriginTool", 1804},     // 89
    {"AddRoadTool", 1569},            // 90
    {"AddSidewalkTool", 1567},        // 91
    {"AddCurbRampTool", 1568},        // 92
    {"AddCurbTool", 1574},            // 93
    {"SidewalkTool", 1810},           // 94
    {"AddRoadStripeTool", 1570},      // 95
    {"AddRoadAccessoryTool", 1572},   // 96
    {"AddStreetLightTool", 1571},     // 97
    {"AddGuardrailTool", 1576},       // 98
    {"AddRoadDecalTool", 1573},       // 99
    {"AddOverlayTool", 1519},         // 100
    {"AddTextTool", 1537},            // 101
    {"AddDimensionTool", 1507},       // 102
    {"AddVertDimTool", 1613},         // 103
    {"AddCharacterTool", 1602},       // 104
    {"AddStringLightTool", 1607},     // 105
    {"AddStripLightTool", 1608},      // 106
    {nullptr, 0},                     // 107: empty
    {"AddLotBoundaryTool", 1518},     // 108
    {"AddTervaloCamTool", 1527},      // 109
    {"AddAnimObjTool", 1611},         // 110
    {"AddWaterCurtainTool", 1610},    // 111
    {"AddSeedEditorTool", 1538},      // 112
    {"AddPlantEditorTool", 1601},     // 113
    {"AddCadShapeTool", 1658},        // 114
    {"AddCadCloudTool", 1670},        // 115
    {"AddCadLineTool", 1651},         // 116
    {"AddCadCurveTool", 1652},        // 117
    {"AddCadArcTool", 1653},          // 118
    {"AddCadEllipseTool", 1654},      // 119
    {"AddCadCircleTool", 1669},       // 120
    {"AddCadPieTool", 1657},          // 121
    {"AddCadRectTool", 1655},         // 122
    {"AddCadRoundRectTool", 1656},    // 123
    {"AddCadDimTool", 1660},          // 124
    {"AddCadRadialDimTool", 1661},    // 125
    {"AddCadTextTool", 1662},         // 126
    {"AddCadLabelTool", 1663},        // 127
    {"AddCadPlantLegendTool", 1665},  // 128
    {"AddCadPlantLabelTool", 1668},   // 129
    {"AddCadSymbolTool", 1659},       // 130
    {"AddCad3DLabelTool", 1667},      // 131
    {"AddCadOleTool", 1664},          // 132
    {"AddBoxTool", 1558},             // 133
    {"AddCylinderTool", 1560},        // 134
    {"AddExtrusionTool", 1561},       // 135
    {"AddRampTool", 1559},            // 136
    {"AddLatheTool", 1562},           // 137
    {"AddLoftTool", 1600},            // 138
    {"AddPartTool", 1563},            // 139
    {"AddPhotoTextTool", 1554},       // 140
    {"AddPhotoPictureTool", 1556},    // 141
    {"AddPhotoPlantTool", 1551},      // 142
    {"AddPhotoAccessoryTool", 1500},  // 143
    {"AddPhotoLightTool", 1517},      // 144
    {"AddPhotoMaskTool", 1553},       // 145
    {"AddPhotoRegionTool", 1549},     // 146
    {"AddPhotoEdgingTool", 1555},     // 147
    {"AddPhotoRetWallTool", 1557},    // 148
}};

// Held in a function so that the list exists, with every entry null, at the first call, even one
// made while other static objects are still being built. A null entry means that no library
// attached a tool for the slot.
std::array<ToolFactory, ToolMgr::kToolCount>& Factories() {
  static std::array<ToolFactory, ToolMgr::kToolCount> factories{};
  return factories;
}

// The notification of a changed view kind.
constexpr uint32_t kNotifyViewKind = 1;

// Stands in a slot whose tool this build does not make: it refuses to become current.
class UnbuiltTool : public Tool {
 public:
  explicit UnbuiltTool(int toolIndex) : Tool(toolIndex) {}
  bool Activate() override {
    LogWarning("Tool %d (%s) is not available", toolIndex_, GetToolSlot(toolIndex_).className);
    return false;
  }
  int GetCommandId() override { return GetToolSlot(toolIndex_).commandId; }
};

template <typename T>
std::unique_ptr<Tool> Make(int /*toolIndex*/) {
  return std::make_unique<T>();
}

// For a class that serves several slots: it is told which.
template <typename T>
std::unique_ptr<Tool> MakeForSlot(int toolIndex) {
  return std::make_unique<T>(toolIndex);
}

// Every index that passes has a tool once the constructor has run, since slots without a factory
// get a placeholder. SetTool relies on this when it uses an entry of tools_ without a null test,
// so the empty slot must fail here.
bool IsToolIndex(int index) {
  return index >= 0 && index < ToolMgr::kToolCount && index != ToolMgr::kEmptySlot;
}

Scene* CurrentScene() {
  View* view = View::Global();
  return view ? view->host().GetScene() : nullptr;
}

class CreatorToolMgr : public ControlCreator {
 public:
  Control* Create(const ObjectRef& handle) override { return new ToolMgr(handle); }
  int32_t GetTypeId() const override { return ToolMgr::TypeId; }
  const char* GetTypeName() const override { return "ToolMgr"; }
  void BuildPropTemplate() override {}
};

}  // namespace

// An index outside the table gets a static empty entry, so the reference stays valid for the whole
// run. That entry and slot 107 have a null className, which a caller must test before using it as
// text.
const ToolSlot& GetToolSlot(int index) {
  static constexpr ToolSlot kNone{nullptr, 0};
  return index >= 0 && index < ToolMgr::kToolCount ? kToolSlots[index] : kNone;
}

// A second factory for the same slot replaces the first without notice. Only the pointer is stored
// here; the tool itself is made when a manager is constructed.
bool AttachToolFactory(int index, ToolFactory factory) {
  if (!IsToolIndex(index)) return false;
  Factories()[index] = factory;
  return true;
}

bool HasToolFactory(int index) { return IsToolIndex(index) && Factories()[index] != nullptr; }

void ResetToolFactories() { Factories().fill(nullptr); }

// Apart from slots 15 and 16, each slot named here is overwritten even when another library
// attached a factory to it earlier, so a replacement for one of them must be attached after this
// call.
void AttachViewTools() {
  AttachToolFactory(0, &Make<MovieTool>);
  AttachToolFactory(1, &Make<PanTool>);
  AttachToolFactory(2, &Make<ZoomTool>);
  AttachToolFactory(3, &Make<ZoomRectTool>);
  AttachToolFactory(4, &Make<OrbitTool>);
  AttachToolFactory(MoveTool::kToolIndex, &Make<MoveTool>);
  // The accessory and wall-child moves are plain moves where their families attached none of
  // their own (families register before the view tools); either way a request for them
  // resolves to tool 5.
  for (int index : {ToolMgr::kMoveAccessoryTool, ToolMgr::kMoveBuildingChildTool})
    if (!HasToolFactory(index)) AttachToolFactory(index, &MakeForSlot<MoveTool>);
  AttachToolFactory(RotateTool::kToolIndex, &Make<RotateTool>);
  AttachToolFactory(ScaleTool::kToolIndex, &Make<ScaleTool>);
  AttachToolFactory(SubMoveTool::kToolIndex, &Make<SubMoveTool>);
  AttachToolFactory(SubRotateTool::kToolIndex, &Make<SubRotateTool>);
  AttachToolFactory(SubScaleTool::kToolIndex, &Make<SubScaleTool>);
  AttachToolFactory(FilletTool::kRoundIndex, &MakeForSlot<FilletTool>);
  AttachToolFactory(FilletTool::kBevelIndex, &MakeForSlot<FilletTool>);
  AttachToolFactory(SetRulerOriginTool::kToolIndex, &Make<SetRulerOriginTool>);
  AttachToolFactory(OffsetTool::kToolIndex, &Make<OffsetTool>);
  AttachToolFactory(MirrorTool::kToolIndex, &Make<MirrorTool>);
  AttachToolFactory(CopingTool::kToolIndex, &Make<CopingTool>);
  AttachToolFactory(TervaloTool::kToolIndex, &Make<TervaloTool>);
  AttachToolFactory(EditViewTool::kToolIndex, &Make<EditViewTool>);
}

ToolMgr* FindToolMgr(ViewHost& host) {
  for (size_t i = 0; i < host.ControlCount(); ++i) {
    Control* control = host.ControlAt(i);
    if (control && control->GetTypeId() == ToolMgr::TypeId) return static_cast<ToolMgr*>(control);
  }
  return nullptr;
}

ToolMgr* FindViewToolMgr() {
  View* view = View::Global();
  return view ? FindToolMgr(view->host()) : nullptr;
}

void SetViewTool(int index, int arg) {
  if (ToolMgr* tools = FindViewToolMgr()) tools->SetTool(index, arg);
}

ControlCreator& GetCreatorToolMgr() {
  static CreatorToolMgr creator;
  return creator;
}

// The result runs 0 to 50, 52 to 66, 111, 67 to 78, 51, 79 to 106, 108 to 110 and 112 to 148: 148
// entries, which is the reserved size.
std::vector<int> ToolCreationOrder() {
  // Two tools come out of index order: the water curtain right after the sprinkler head, the
  // garden light right after the rock border tool.
  constexpr int kMovedAfter[][2] = {{111, 66}, {51, 78}};
  std::vector<int> order;
  order.reserve(ToolMgr::kToolCount - 1);
  for (int i = 0; i < ToolMgr::kToolCount; ++i) {
    if (i == ToolMgr::kEmptySlot) continue;
    bool moved = false;
    // A moved tool is held back at its own index and added when the loop reaches the slot it
    // follows. That slot must not be the empty one, which is skipped above, or the moved tool
    // would never be made.
    for (const auto& pair : kMovedAfter) moved = moved || pair[0] == i;
    if (!moved) order.push_back(i);
    for (const auto& pair : kMovedAfter)
      if (pair[1] == i) order.push_back(pair[0]);
  }
  return order;
}

// Makes the tools in creation order but stores each by its slot index, so the order matters only
// for what the factories and constructors do.
ToolMgr::ToolMgr(const ObjectRef& handle) : Control(handle) {
  for (int i : ToolCreationOrder()) {
    ToolFactory factory = Factories()[i];
    tools_[i] = factory ? factory(i) : nullptr;
    if (!tools_[i]) tools_[i] = std::make_unique<UnbuiltTool>(i);
    tools_[i]->SetManager(this);
  }
}

ToolMgr::~ToolMgr() = default;

Tool* ToolMgr::tool(int index) const { return IsToolIndex(index) ? tools_[index].get() : nullptr; }

// Settles the final tool in steps: the requested tool may name another slot, then the selection
// may redirect it, then sub-object mode may shift it, and only that result is compared with the
// current tool. For a request of 5 with arg 1 in sub-object mode and no redirect, the result is 8.
void ToolMgr::SetTool(int index, int arg) {
  struct Nesting {
    int& depth;
    explicit Nesting(int& d) : depth(d) { ++depth; }
    ~Nesting() { --depth; }
  } nesting(nesting_);
  if (index == -1) return;
  // A call made from inside another, for instance from a tool's Activate or Deactivate, is
  // dropped: it would change currentIndex_ and currentTool_ while the outer call is still using
  // them. The request is not queued, so it has no later effect.
  if (nesting_ > 1) {
    LogMessage("Preventing recursion in SetTool");
    return;
  }
  if (!IsToolIndex(index)) {
    LogWarning("SetTool: no tool %d", index);
    return;
  }
  int id = tools_[index]->ResolveToolId(index, arg);
  Scene* scene = CurrentScene();
  if (scene) {
    std::vector<Object*> selected;
    scene->GetSelectedObjects(selected, true);
    if (!selected.empty()) {
      const int count = static_cast<int>(selected.size());
      // The selection redirects only when all its objects agree. If move is asked for and every
      // selected object answers 15, tool 15 is taken; if one answers 15 and another 5, id stays as
      // it was.
      const int first = selected.front()->GetToolOverride(id, count);
      bool same = true;
      for (Object* object : selected) same = same && object->GetToolOverride(id, count) == first;
      if (same) id = first;
    }
    // The point tools sit three slots above their object tools: 5 becomes 8, 6 becomes 9 and 7
    // becomes 10. Since this comes after the redirect, a selection that led to 15 or 16 is not
    // shifted.
    if (scene->SubObjectMode() && arg == 1 && id >= 5 && id <= 7) id += 3;
  }
  // Tested again because ResolveToolId and GetToolOverride may return any number; one without a
  // tool leaves everything unchanged.
  if (!IsToolIndex(id)) return;
  // Choosing the current tool again does not restart it: it is neither deactivated nor activated,
  // and only its cursor is set anew.
  if (id == currentIndex_ && currentTool_) {
    currentTool_->SetCursor();
    return;
  }
  // The mode is set before the old tool's Deactivate, so both that call and the new tool's
  // Activate already find the mode of the new tool.
  if (scene) scene->SetSubObjectMode(tools_[id]->IsSubObjectTool());
  const int previous = currentIndex_;
  if (currentTool_) currentTool_->Deactivate();
  // Both members are set before Activate, so a tool that asks the manager during its activation
  // already finds itself current.
  currentIndex_ = id;
  currentTool_ = tools_[id].get();
  if (!currentTool_->Activate()) {
    // The very first selection has no previous tool: select and move stands in.
    const int fallback = previous >= 0 ? previous : kDefaultTool;
    currentIndex_ = fallback;
    currentTool_ = tools_[fallback].get();
    // The previous tool was deactivated above, so going back to it needs an Activate of its own.
    // If that is refused too, the previous tool stays current all the same, while with no previous
    // tool the manager ends with none. When the very first request is tool 5 itself, fallback
    // equals id and it is not asked twice.
    if (fallback == id || !currentTool_->Activate()) {
      if (previous < 0) {
        currentIndex_ = -1;
        currentTool_ = nullptr;
      }
    }
  }
  // A tool that shows the selection gets the selection marked as changed; for other tools, or with
  // no tool at all, the view's host is told to update its interface directly.
  if (currentTool_ && currentTool_->ShowsSelection()) {
    if (scene) scene->MarkSelectionChanged();
  } else if (View* view = View::Global()) {
    view->host().UpdateUI();
  }
}

void ToolMgr::Tick() {
  if (currentTool_) currentTool_->OnTick();
}

void ToolMgr::Draw() {
  RenderPass* pass = CurrentPass();
  if (currentTool_ && pass && pass->mask == kRenderInteractive) currentTool_->Render();
}

// This and the handlers below return whether the current tool used the event. With no current tool
// they return false, so the event counts as not used.
bool ToolMgr::OnLButtonDown(WindowPoint point) {
  return currentTool_ && currentTool_->OnLButtonDown(point);
}
bool ToolMgr::OnLButtonUp(WindowPoint point) {
  return currentTool_ && currentTool_->OnLButtonUp(point);
}
bool ToolMgr::OnMButtonDown(WindowPoint point) {
  return currentTool_ && currentTool_->OnMButtonDown(point);
}
bool ToolMgr::OnMButtonUp(WindowPoint point) {
  return currentTool_ && currentTool_->OnMButtonUp(point);
}
bool ToolMgr::OnRButtonDown(WindowPoint point) {
  return currentTool_ && currentTool_->OnRButtonDown(point);
}
bool ToolMgr::OnRButtonUp(WindowPoint point) {
  return currentTool_ && currentTool_->OnRButtonUp(point);
}
bool ToolMgr::OnMouseWheel(WindowPoint point, int8_t direction) {
  return currentTool_ && currentTool_->OnMouseWheel(point, direction);
}
bool ToolMgr::OnMouseMove(WindowPoint point) {
  return currentTool_ && currentTool_->OnMouseMove(point);
}
bool ToolMgr::OnKeyDown(uint32_t virtualKey) {
  return currentTool_ && currentTool_->OnKeyDown(static_cast<int>(virtualKey));
}
bool ToolMgr::OnKeyUp(uint32_t virtualKey) {
  return currentTool_ && currentTool_->OnKeyUp(static_cast<int>(virtualKey));
}

// The tool hears of the change before it is asked whether it supports the new view. The switch
// goes through SetTool like any request, so the selection can still redirect it, and it is dropped
// when the notice arrives while another SetTool is running.
void ToolMgr::OnNotify(uint32_t code) {
  if (!currentTool_) return;
  currentTool_->OnNotify(static_cast<int>(code), 0, 0);
  View* view = View::Global();
  if (code == kNotifyViewKind && view && !currentTool_->SupportsView(view->ViewKind())) {
    SetTool(kDefaultTool, 0);
  }
}

}  // namespace caldrix
