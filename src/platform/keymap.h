#pragma once

// Translation between the toolkit's key codes and the program's Vk values. Qt types: for the
// platform layer's sources only.

#include <QString>
#include <Qt>

namespace caldrix::platform {

// The Vk value of a key the toolkit reports; 0 for keys without one. The scan code (the X11
// key code, 0 when unknown) decides for the digit row and punctuation when the keyboard
// layout gives them other characters, as Windows key codes follow the key's place there.
int VkFromQtKey(int qtKey, Qt::KeyboardModifiers modifiers, quint32 scanCode);

// For playing keys back: the toolkit's key for a Vk value (with the keypad modifier for
// the number pad), and the text a US keyboard types with it. 0 / empty when none.
struct QtKeyStroke {
  int key = 0;
  Qt::KeyboardModifiers extraModifiers;
};
QtKeyStroke QtKeyFromVk(int vk);
QString TextOfVk(int vk, bool shift, bool control);

}  // namespace caldrix::platform
