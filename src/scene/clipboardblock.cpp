/*
 * Fetches one block from the clipboard and drops it when it exceeds the scene's size limit.
 */
#include "scene/clipboardblock.h"

#include "platform/clipboard.h"
#include "scene/scene.h"

namespace caldrix {

std::vector<uint8_t> ReadClipboardBlock(std::string_view format, size_t* tooLarge) {
  std::vector<uint8_t> bytes;
  if (!platform::Clipboard::Get(format, &bytes)) return {};
  if (bytes.size() > Scene::kMaxClipboardBytes) {
    // Nothing else writes `tooLarge`, so the caller presets it to tell "too large" from "none
    // there".
    if (tooLarge) *tooLarge = bytes.size();
    return {};
  }
  return bytes;
}

}  // namespace caldrix
