/*
 * Turns the page's rows into undoable commands on the selected height painters. Clear-all and the
 * brush shape are handled here when the page shows real objects; other notifications, and those of
 * a template page, go to ShapePropDlg. Selected objects that are not height painters are skipped.
 */
#include "terrain/heightpainterpage.h"

#include <memory>

#include "panels/setpropcmd.h"
#include "persist/appservices.h"
#include "persist/nativepath.h"
#include "scene/commands/commandenv.h"
#include "terrain/heightpainter.h"
#include "terrain/heightpaintercmd.h"
#include "terrain/heightpaintertool.h"
#include "ui/uihost.h"
#include "view/tools/toolmgr.h"
#include "view/view.h"

namespace caldrix {

namespace {

constexpr int32_t kClearAllName = 10055;
// Brush shapes are outline files: their library folder, file kind and browser title.
constexpr const char* kShapeFolder = "data\\shape\\";
constexpr int32_t kShapeFileKind = 11;
constexpr int32_t kShapesTitle = 5117;
// "Chyba při čtení %s".
constexpr uint32_t kReadErrorText = 7000;

// Leaves a painting tool that is already current alone, so choosing another mode does not set it
// again.
void SelectPaintTool() {
  if (ToolMgr* tools = FindViewToolMgr())
    if (tools->currentIndex() != HeightPainterTool::kToolIndex)
      tools->SetTool(HeightPainterTool::kToolIndex, 0);
}

}  // namespace

HeightPainterPropDlg::HeightPainterPropDlg(const std::vector<Object*>& selection)
    : ShapePropDlg(selection, -1, -1, HeightPainter::kEditPointsRow, -1, -1) {}

HeightPainterPropDlg::HeightPainterPropDlg(std::vector<Prop>* props, int32_t typeId)
    : ShapePropDlg(props, typeId, -1, -1, HeightPainter::kEditPointsRow, -1, -1) {}

void HeightPainterPropDlg::ClearAll() {
  for (Object* object : selection())
    if (auto* painter = dynamic_cast<HeightPainter*>(object)) {
      const int32_t rect[4] = {0, 0, painter->gridWidth, painter->gridHeight};
      // The null blocks are what select clear-all; the command then takes the rectangle from the
      // painter's own grid.
      ExecuteCommand(
          std::make_unique<HeightPainterCmd>(*painter, nullptr, nullptr, rect, kClearAllName));
    }
}

void HeightPainterPropDlg::ChooseBrushShape() {
  const std::string path =
      GetCommandEnv().BrowseLibrary(kShapeFolder, kShapeFileKind, kShapesTitle);
  // An empty path ends here without an error message or a command.
  if (!path.empty()) SetBrushShape(path);
}

void HeightPainterPropDlg::SetBrushShape(const std::string& path) {
  // Checked before any command is built, so an unreadable file leaves no undo step behind.
  if (!HeightPainter::CanReadBrushShape(path)) {
    ShowErrorById(kReadErrorText, NativeDisplayPath(path));
    return;
  }
  std::vector<Object*> painters;
  for (Object* object : selection())
    if (dynamic_cast<HeightPainter*>(object)) painters.push_back(object);
  if (painters.empty()) return;
  // One command carries all the painters, so a single undo gives each its former brush back.
  auto command = std::make_unique<SetPropCmd>(painters, HeightPainter::kBrushShapeValue, path);
  ExecuteCommand(std::move(command));
}

void HeightPainterPropDlg::OnControlNotify(int32_t id) {
  if (!isTemplate && id == HeightPainter::kClearAllRow) {
    ClearAll();
    return;
  }
  if (!isTemplate && id == HeightPainter::kBrushShapeRow) {
    ChooseBrushShape();
    return;
  }
  ShapePropDlg::OnControlNotify(id);
}

void HeightPainterPropDlg::OnControl(int32_t id, const std::string& text, bool final) {
  // The base class goes first so that the new mode is already in the painters when brushMode is
  // read below.
  ShapePropDlg::OnControl(id, text, final);
  if (isTemplate || id != HeightPainter::kBrushModeRow) return;
  for (Object* object : selection())
    if (auto* painter = dynamic_cast<HeightPainter*>(object))
      if (painter->brushMode != HeightPainter::kModeNone) {
        // One painter with a mode set is enough; if all of them are at kModeNone the current tool
        // stays.
        SelectPaintTool();
        return;
      }
}

}  // namespace caldrix
