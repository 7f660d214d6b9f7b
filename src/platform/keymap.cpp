#include "platform/keymap.h"

#include <array>
#include <utility>

#include "platform/input.h"

namespace caldrix::platform {

namespace {

struct KeyPair {
  int qt;
  int vk;
};

// Keys whose meaning does not depend on the layout.
constexpr std::array kFixedKeys = {
    KeyPair{Qt::Key_Backspace, Vk::kBack},    KeyPair{Qt::Key_Tab, Vk::kTab},
    KeyPair{Qt::Key_Backtab, Vk::kTab},       KeyPair{Qt::Key_Clear, Vk::kClear},
    KeyPair{Qt::Key_Return, Vk::kReturn},     KeyPair{Qt::Key_Enter, Vk::kReturn},
    KeyPair{Qt::Key_Shift, Vk::kShift},       KeyPair{Qt::Key_Control, Vk::kControl},
    KeyPair{Qt::Key_Alt, Vk::kMenu},          KeyPair{Qt::Key_AltGr, Vk::kMenu},
    KeyPair{Qt::Key_Pause, Vk::kPause},       KeyPair{Qt::Key_CapsLock, Vk::kCapital},
    KeyPair{Qt::Key_Escape, Vk::kEscape},     KeyPair{Qt::Key_Space, Vk::kSpace},
    KeyPair{Qt::Key_PageUp, Vk::kPrior},      KeyPair{Qt::Key_PageDown, Vk::kNext},
    KeyPair{Qt::Key_End, Vk::kEnd},           KeyPair{Qt::Key_Home, Vk::kHome},
    KeyPair{Qt::Key_Left, Vk::kLeft},         KeyPair{Qt::Key_Up, Vk::kUp},
    KeyPair{Qt::Key_Right, Vk::kRight},       KeyPair{Qt::Key_Down, Vk::kDown},
    KeyPair{Qt::Key_Print, Vk::kSnapshot},    KeyPair{Qt::Key_Insert, Vk::kInsert},
    KeyPair{Qt::Key_Delete, Vk::kDelete},     KeyPair{Qt::Key_Meta, Vk::kLWin},
    KeyPair{Qt::Key_Super_L, Vk::kLWin},      KeyPair{Qt::Key_Super_R, Vk::kRWin},
    KeyPair{Qt::Key_Menu, Vk::kApps},         KeyPair{Qt::Key_NumLock, Vk::kNumLock},
    KeyPair{Qt::Key_ScrollLock, Vk::kScroll},
};

// The number pad's own keys (with the keypad modifier).
constexpr std::array kKeypadKeys = {
    KeyPair{Qt::Key_Asterisk, Vk::kMultiply}, KeyPair{Qt::Key_Plus, Vk::kAdd},
    KeyPair{Qt::Key_Minus, Vk::kSubtract},    KeyPair{Qt::Key_Period, Vk::kDecimal},
    KeyPair{Qt::Key_Comma, Vk::kDecimal},     KeyPair{Qt::Key_Slash, Vk::kDivide},
};

// Punctuation keys of a US keyboard, by either character they type.
constexpr std::array kUsPunctuation = {
    KeyPair{Qt::Key_Semicolon, Vk::kOem1},
    KeyPair{Qt::Key_Colon, Vk::kOem1},
    KeyPair{Qt::Key_Equal, Vk::kOemPlus},
    KeyPair{Qt::Key_Plus, Vk::kOemPlus},
    KeyPair{Qt::Key_Comma, Vk::kOemComma},
    KeyPair{Qt::Key_Less, Vk::kOemComma},
    KeyPair{Qt::Key_Minus, Vk::kOemMinus},
    KeyPair{Qt::Key_Underscore, Vk::kOemMinus},
    KeyPair{Qt::Key_Period, Vk::kOemPeriod},
    KeyPair{Qt::Key_Greater, Vk::kOemPeriod},
    KeyPair{Qt::Key_Slash, Vk::kOem2},
    KeyPair{Qt::Key_Question, Vk::kOem2},
    KeyPair{Qt::Key_QuoteLeft, Vk::kOem3},
    KeyPair{Qt::Key_AsciiTilde, Vk::kOem3},
    KeyPair{Qt::Key_BracketLeft, Vk::kOem4},
    KeyPair{Qt::Key_BraceLeft, Vk::kOem4},
    KeyPair{Qt::Key_Backslash, Vk::kOem5},
    KeyPair{Qt::Key_Bar, Vk::kOem5},
    KeyPair{Qt::Key_BracketRight, Vk::kOem6},
    KeyPair{Qt::Key_BraceRight, Vk::kOem6},
    KeyPair{Qt::Key_Apostrophe, Vk::kOem7},
    KeyPair{Qt::Key_QuoteDbl, Vk::kOem7},
    // Shifted digits.
    KeyPair{Qt::Key_Exclam, '1'},
    KeyPair{Qt::Key_At, '2'},
    KeyPair{Qt::Key_NumberSign, '3'},
    KeyPair{Qt::Key_Dollar, '4'},
    KeyPair{Qt::Key_Percent, '5'},
    KeyPair{Qt::Key_AsciiCircum, '6'},
    KeyPair{Qt::Key_Ampersand, '7'},
    KeyPair{Qt::Key_ParenLeft, '9'},
    KeyPair{Qt::Key_ParenRight, '0'},
};

// X11 key codes (evdev code + 8) of the digit row and the punctuation keys.
constexpr std::array kScanCodes = {
    KeyPair{10, '1'},           KeyPair{11, '2'},
    KeyPair{12, '3'},           KeyPair{13, '4'},
    KeyPair{14, '5'},           KeyPair{15, '6'},
    KeyPair{16, '7'},           KeyPair{17, '8'},
    KeyPair{18, '9'},           KeyPair{19, '0'},
    KeyPair{20, Vk::kOemMinus}, KeyPair{21, Vk::kOemPlus},
    KeyPair{34, Vk::kOem4},     KeyPair{35, Vk::kOem6},
    KeyPair{47, Vk::kOem1},     KeyPair{48, Vk::kOem7},
    KeyPair{49, Vk::kOem3},     KeyPair{51, Vk::kOem5},
    KeyPair{59, Vk::kOemComma}, KeyPair{60, Vk::kOemPeriod},
    KeyPair{61, Vk::kOem2},
};

template <size_t N>
int Lookup(const std::array<KeyPair, N>& table, int qt) {
  for (const KeyPair& pair : table)
    if (pair.qt == qt) return pair.vk;
  return 0;
}

// What a US keyboard types on the Vk keys that are not letters: unshifted, shifted.
struct TypedPair {
  int vk;
  char plain;
  char shifted;
};
constexpr std::array kTyped = {
    TypedPair{'1', '1', '!'},
    TypedPair{'2', '2', '@'},
    TypedPair{'3', '3', '#'},
    TypedPair{'4', '4', '$'},
    TypedPair{'5', '5', '%'},
    TypedPair{'6', '6', '^'},
    TypedPair{'7', '7', '&'},
    TypedPair{'8', '8', '*'},
    TypedPair{'9', '9', '('},
    TypedPair{'0', '0', ')'},
    TypedPair{Vk::kOem1, ';', ':'},
    TypedPair{Vk::kOemPlus, '=', '+'},
    TypedPair{Vk::kOemComma, ',', '<'},
    TypedPair{Vk::kOemMinus, '-', '_'},
    TypedPair{Vk::kOemPeriod, '.', '>'},
    TypedPair{Vk::kOem2, '/', '?'},
    TypedPair{Vk::kOem3, '`', '~'},
    TypedPair{Vk::kOem4, '[', '{'},
    TypedPair{Vk::kOem5, '\\', '|'},
    TypedPair{Vk::kOem6, ']', '}'},
    TypedPair{Vk::kOem7, '\'', '"'},
    TypedPair{Vk::kSpace, ' ', ' '},
    TypedPair{Vk::kReturn, '\r', '\r'},
    TypedPair{Vk::kTab, '\t', '\t'},
    TypedPair{Vk::kBack, '\b', '\b'},
    TypedPair{Vk::kEscape, '\x1b', '\x1b'},
    TypedPair{Vk::kMultiply, '*', '*'},
    TypedPair{Vk::kAdd, '+', '+'},
    TypedPair{Vk::kSubtract, '-', '-'},
    TypedPair{Vk::kDecimal, '.', '.'},
    TypedPair{Vk::kDivide, '/', '/'},
};

}  // namespace

int VkFromQtKey(int qtKey, Qt::KeyboardModifiers modifiers, quint32 scanCode) {
  if (modifiers & Qt::KeypadModifier) {
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return Vk::kNumpad0 + (qtKey - Qt::Key_0);
    if (int vk = Lookup(kKeypadKeys, qtKey)) return vk;
  }
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return Vk::kF1 + (qtKey - Qt::Key_F1);
  if (int vk = Lookup(kFixedKeys, qtKey)) return vk;
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return qtKey;  // the same codes
  if (scanCode != 0)
    if (int vk = Lookup(kScanCodes, static_cast<int>(scanCode))) return vk;
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return qtKey;
  // '*' is both the shifted 8 and a punctuation key elsewhere; on a US keyboard it is the 8.
  if (qtKey == Qt::Key_Asterisk) return '8';
  return Lookup(kUsPunctuation, qtKey);
}

QtKeyStroke QtKeyFromVk(int vk) {
  if (vk >= Vk::kNumpad0 && vk <= Vk::kNumpad0 + 9)
    return {Qt::Key_0 + (vk - Vk::kNumpad0), Qt::KeypadModifier};
  for (const KeyPair& pair : kKeypadKeys)
    if (pair.vk == vk) return {pair.qt, Qt::KeypadModifier};
  if (vk >= Vk::kF1 && vk <= Vk::kF1 + 23) return {Qt::Key_F1 + (vk - Vk::kF1), {}};
  if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) return {vk, {}};
  for (const KeyPair& pair : kFixedKeys)
    if (pair.vk == vk) return {pair.qt, {}};
  for (const KeyPair& pair : kUsPunctuation)  // the unshifted character comes first
    if (pair.vk == vk) return {pair.qt, {}};
  return {};
}

QString TextOfVk(int vk, bool shift, bool control) {
  if (vk >= 'A' && vk <= 'Z') {
    if (control) return QString(QChar(vk - 'A' + 1));
    return QString(QChar(shift ? vk : vk - 'A' + 'a'));
  }
  if (control) return {};
  if (vk >= Vk::kNumpad0 && vk <= Vk::kNumpad0 + 9) return QString(QChar('0' + vk - Vk::kNumpad0));
  for (const TypedPair& typed : kTyped)
    if (typed.vk == vk) return QString(QChar(shift ? typed.shifted : typed.plain));
  return {};
}

}  // namespace caldrix::platform
