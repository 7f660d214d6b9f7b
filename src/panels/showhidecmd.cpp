/*
 * Do and Undo share one path: Set assigns a whole stored filter to the scene, invalidates the
 * ground maps and then asks for a redraw.
 */
#include "panels/showhidecmd.h"

#include "scene/commands/commandhelpers.h"
#include "scene/scene.h"

namespace caldrix {

// before_ is read from the scene here, so construct the command before the filter changes.
ShowHideCmd::ShowHideCmd(Scene& scene, std::vector<uint32_t> filter)
    : Cmd(kStringId, kMergeNone),
      scene_(scene),
      before_(scene.Objects().typeFilter),
      after_(std::move(filter)) {}

void ShowHideCmd::Set(const std::vector<uint32_t>& filter) {
  scene_.Objects().typeFilter = filter;
  // Hidden kinds leave the ground maps and the picture.
  detail::InvalidateGroundMaps(scene_);
  scene_.RequestRedraw();
}

void ShowHideCmd::Do() {
  NoteDo();
  Set(after_);
}

void ShowHideCmd::Undo() {
  NoteUndo();
  Set(before_);
}

}  // namespace caldrix
