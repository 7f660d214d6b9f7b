/*
 * Finds the command for a key press by trying the entries in order and stopping at the first
 * match.
 */
#include "platform/acceleratortable.h"

#include <utility>

namespace caldrix::platform {

namespace {

constexpr unsigned kModifierMask = kShiftDown | kControlDown | kAltDown;

}  // namespace

AcceleratorTable::AcceleratorTable(std::vector<Accelerator> entries)
    : entries_(std::move(entries)) {}

std::optional<int> AcceleratorTable::Translate(const KeyEvent& key) const {
  for (const Accelerator& entry : entries_) {
    // A nonzero `vk` makes a key entry, whose modifiers must be equal: Ctrl+S does not answer
    // Ctrl+Shift+S, while bits outside kModifierMask are ignored. An entry with neither `vk` nor
    // `character` matches nothing.
    const bool matches =
        entry.vk != 0 ? entry.vk == key.vk && entry.modifiers == (key.modifiers & kModifierMask)
                      : entry.character != 0 && entry.character == key.character &&
                            !(key.modifiers & kAltDown);
    if (matches) return entry.command;
  }
  return std::nullopt;
}

}  // namespace caldrix::platform
