#include "decks/hostedpreviewtool.h"

#include "objects/object.h"

namespace caldrix {

void AddHostedPreviewTool::SetCursor() {
  SetCursorEntry(ReadyToPlace() ? kAttachedCursor : kDetachedCursor);
}

void AddHostedPreviewTool::UpdatePreview() {
  if (!armed()) return;
  if (!preview_) {
    Object* made = NewPreviewObject(preview_, GetObjectTypeId());
    if (!made) return;
    ShowPreview(*made);
  }
  ApplySettings(*preview_);
  PlaceAtCursor();
  SetCursor();
}

void AddHostedPreviewTool::OnTick() {
  CreateTool::OnTick();
  if (ReadyToPlace()) preview_->Update();
}

void AddHostedPreviewTool::Render() {
  if (ReadyToPlace()) preview_->Draw();
  CreateTool::Render();
}

}  // namespace caldrix
