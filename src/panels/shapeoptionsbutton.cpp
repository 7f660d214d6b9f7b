#include "panels/shapeoptionsbutton.h"

#include "foundation/log.h"
#include "foundation/stringtable.h"
#include "ui/toggle.h"

namespace caldrix {

namespace {
constexpr uint32_t kShapeOptionsCaptionId = 8325;
}

ShapeOptionsButton::ShapeOptionsButton() = default;

ShapeOptionsButton::~ShapeOptionsButton() {
  toggle_.reset();
  Destroy();
}

void ShapeOptionsButton::Create(platform::Wnd* parent, const platform::Rect& rect, int id) {
  if (!platform::Wnd::Create(parent, rect, 0, id))
    ReportFatalError("Error creating ShapeOptionsButton window");
  toggle_ = std::make_unique<Toggle>(false, true);
  toggle_->Create(this, {}, kToggleId, GetResString(kShapeOptionsCaptionId));
  toggle_->SetToolTipById(static_cast<int>(kShapeOptionsCaptionId));
  Show(true);
}

void ShapeOptionsButton::EnableButton(bool enable) {
  Enable(enable);
  toggle_->Enable(enable);
}

void ShapeOptionsButton::OnSize(int width, int height) {
  if (width > 0 && height > 0) toggle_->Move({0, 0, width, height});
}

void ShapeOptionsButton::OnCommand(const platform::CommandEvent& event) {
  if (event.id != kToggleId) return platform::Wnd::OnCommand(event);
  if (platform::Wnd* parent = Parent()) parent->PostCommand(id(), 0, this);
}

}  // namespace caldrix
