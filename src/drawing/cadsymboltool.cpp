/*
 * Keeps the tool's preview symbol in step with the stored property template. ApplySettings reads
 * the template, sets the preview up from it and writes back sizes that the symbol decides, while
 * lastPath_ remembers which file the preview last took so that a new choice can be told from a
 * mere move.
 */
#include "drawing/cadsymboltool.h"

#include <cmath>

#include "drawing/cadsymbol.h"
#include "foundation/text/numbertext.h"
#include "objects/proptemplates.h"
#include "platform/text.h"

namespace caldrix {

AddCadSymbolTool::~AddCadSymbolTool() = default;

int32_t AddCadSymbolTool::GetObjectTypeId() { return CadSymbol::TypeId; }

std::vector<Prop>& AddCadSymbolTool::GetDefaultProps() { return KindTemplate<CadSymbol>(); }

void AddCadSymbolTool::ApplySettings(const Point3& point) {
  auto* symbol = dynamic_cast<CadSymbol*>(preview_.get());
  if (!symbol) return;
  std::vector<Prop>& values = GetDefaultProps();
  const std::string path = GetPropValueText(values, CadSymbol::kPathProp);
  float width = GetPropValueFloat(values, CadSymbol::kWidthProp, 0.0f);
  float depth = GetPropValueFloat(values, CadSymbol::kDepthProp, 0.0f);
  const bool lock = ParseCInteger(GetPropValueText(values, CadSymbol::kLockAspectProp)) > 0;
  const bool reload = !platform::EqualsNoCase(path, lastPath_);
  if (reload) {
    // Another symbol comes at its own size.
    lastPath_ = path;
    width = 0.0f;
    depth = 0.0f;
  }
  // Width and depth of 0 make Setup take the native size, which is read back from the symbol
  // below.
  symbol->Setup(path, point, width, depth, GetPropValueFloat(values, CadSymbol::kAngleProp, 0.0f),
                GetPropValueFloat(values, CadSymbol::kTransparencyProp, 0.0f), lock, reload);
  bool changed = false;
  if (reload) {
    SetPropValueFloat(values, CadSymbol::kWidthProp, symbol->NativeWidth);
    SetPropValueFloat(values, CadSymbol::kDepthProp, symbol->NativeDepth);
    changed = true;
  } else if (lock) {
    // Depth follows width at the native ratio: a 200 by 100 symbol set to width 300 gets depth
    // 150. The tolerance keeps rounding differences from rebuilding the page on each call.
    const float follow = width * symbol->NativeDepth / symbol->NativeWidth;
    changed = std::fabs(follow - depth) > 1e-3f;
    if (changed) SetPropValueFloat(values, CadSymbol::kDepthProp, follow);
  }
  // The page shows the size the symbol took.
  if (changed) CreatePropDlg();
  symbol->Update();
}

void AddCadSymbolTool::RestoreSelection() {
  ClickPlaceTool::RestoreSelection();
  // With no remembered path, the next ApplySettings treats a chosen symbol as new and returns it
  // to its native size.
  lastPath_.clear();
}

void AddCadSymbolTool::Place(Object& placed) {
  auto* made = dynamic_cast<CadSymbol*>(&placed);
  if (!made) return;
  made->AssignRenderPriority();
  Commit(made, GetCommandId());
}

}  // namespace caldrix
