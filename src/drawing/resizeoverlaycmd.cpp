/*
 * Works out the old and new sizes and switches once, when the command is built, so that Do and
 * Undo only hand stored values to the overlays. The lists run in step: entry i of each belongs to
 * the same overlay. Undo uses the remembered sizes instead of dividing by the factor, which would
 * bring in rounding.
 */
#include "drawing/resizeoverlaycmd.h"

#include "drawing/overlay.h"

namespace caldrix {

namespace {

constexpr float kSmallestDistance = 1e-5f;

}  // namespace

ResizeOverlayCmd::ResizeOverlayCmd(const std::vector<Object*>& targets, float typed, float measured)
    : Cmd(kNameText, kMergeNone) {
  // A typed 120 over a measured 60 gives 2, so a stored size of 100 by 50 becomes 200 by 100.
  factor_ = typed / (measured < kSmallestDistance ? 1.0f : measured);
  for (Object* object : targets) {
    auto* overlay = dynamic_cast<Overlay*>(object);
    if (!overlay || !overlay->IsKindOf(Overlay::TypeId)) continue;
    targets_.push_back(overlay);
    oldSizes_.push_back({overlay->Width, overlay->Length});
    newSizes_.push_back({overlay->Width * factor_, overlay->Length * factor_});
    oldSwitches_.push_back(overlay->UseDrawingSize);
    newSwitches_.push_back(false);
  }
}

void ResizeOverlayCmd::Do() {
  NoteDo();
  Apply(newSizes_, newSwitches_);
}

void ResizeOverlayCmd::Undo() {
  NoteUndo();
  Apply(oldSizes_, oldSwitches_);
}

void ResizeOverlayCmd::Apply(const std::vector<Size>& sizes, const std::vector<bool>& switches) {
  for (size_t i = 0; i < targets_.size(); ++i) {
    Overlay& overlay = *targets_[i];
    overlay.UseDrawingSize = switches[i];
    overlay.ApplySize(sizes[i].width, sizes[i].length);
  }
}

}  // namespace caldrix
