/*
 * Cuts and pastes whole objects through the clipboard, leaving deletion to an undoable command and
 * insertion to the scene.
 */
#include "scene/commands/clipboardcommands.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/log.h"
#include "foundation/text/numbertext.h"
#include "objects/object.h"
#include "persist/appservices.h"
#include "persist/memstream.h"
#include "scene/clipboardblock.h"
#include "scene/commands/commandenv.h"
#include "scene/commands/deleteobjectscmd.h"
#include "scene/scene.h"

namespace caldrix {

namespace {

constexpr uint32_t kStrClipboardTooLarge = 13041;

}  // namespace

void CutSelection(Scene& scene) {
  // A failed copy ends the cut here, so objects are not deleted without being on the clipboard.
  if (!scene.CopySelection()) return;
  std::unique_ptr<DeleteObjectsCmd> command =
      DeleteObjectsCmd::FromSelection(scene, DeleteObjectsCmd::kCutStringId);
  if (command) scene.Host().ExecuteCommand(std::move(command));
}

void PasteObjects(Scene& scene, bool moveIntoView) {
  CommandWaitCursor wait;
  if (scene.SubObjectMode()) return;
  const std::string format = Scene::ClipboardFormat(Scene::kObjectsClipboardKind);
  size_t tooLarge = 0;
  const std::vector<uint8_t> bytes = ReadClipboardBlock(format, &tooLarge);
  // An oversized block is reported through tooLarge and tested before the empty check, so the user
  // gets a message; an empty clipboard ends silently.
  if (tooLarge > 0) {
    LogWarning("Paste refused: %s of clipboard data", FormatByteSize(tooLarge).c_str());
    ShowErrorById(kStrClipboardTooLarge, FormatByteSize(tooLarge));
    return;
  }
  if (bytes.empty()) return;
  MemStream block;
  // The buffer is declared before the stream, so it outlives the stream attached to it.
  block.Attach(static_cast<const void*>(bytes.data()), bytes.size(), TextMode::kDetect);
  scene.InsertObjects(block, format, moveIntoView, nullptr);
}

}  // namespace caldrix
