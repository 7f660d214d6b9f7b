#pragma once

#include <optional>
#include <vector>

#include "platform/input.h"

namespace caldrix::platform {

// One entry of an accelerator table: a key with exactly these modifiers, or a typed
// character, and the command it gives.
struct Accelerator {
  int vk = 0;              // a Vk key; 0 for a character entry
  unsigned modifiers = 0;  // Modifier bits held with the key, exactly (not for characters)
  char32_t character = 0;  // a character entry: the character typed (not with Alt)
  int command = 0;
};

// The keys that give commands without a menu. The first matching entry counts.
class AcceleratorTable {
 public:
  AcceleratorTable() = default;
  explicit AcceleratorTable(std::vector<Accelerator> entries);

  // The command of a key press (the key pre-translator's), or nothing.
  std::optional<int> Translate(const KeyEvent& key) const;

 private:
  std::vector<Accelerator> entries_;
};

}  // namespace caldrix::platform
