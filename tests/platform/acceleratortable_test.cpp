/*
 * Checks that an accelerator table turns a key event into a command number, or into nothing when
 * no entry fits. One small table serves both tests: the first calls Translate directly with
 * hand-made events, the second asks it from the application's key pre-translator while the test
 * kit types, so that the events come through the application.
 */
#include "platform/acceleratortable.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/application.h"
#include "platform/testing/testkit.h"
#include "platform/wnd.h"

namespace caldrix::platform {
namespace {

namespace kit = testkit;

// Part of the main window's table: Ctrl+Z undo, Ctrl+Shift+Z redo, Z zoom, Delete, and the
// typed character "x" for the program settings.
AcceleratorTable FrameTable() {
  // An entry holds a virtual key, its modifiers, a typed character and the command. The last one
  // has key 0 and is found by its character instead.
  return AcceleratorTable({
      {'Z', kControlDown, 0, 57643},
      {'Z', kControlDown | kShiftDown, 0, 57644},
      {'Z', 0, 0, 1904},
      {Vk::kDelete, 0, 0, 1004},
      {0, 0, U'x', 1031},
  });
}

TEST(AcceleratorTableTest, KeysAndTypedCharactersGiveTheirCommands) {
  struct Case {
    const char* name;
    KeyEvent key;
    std::optional<int> command;
  };
  // Modifiers must fit exactly: Ctrl+Shift+Z gives 57644, not the 57643 of Ctrl+Z. Typed
  // characters are compared with their case, so 'x' gives 1031 and 'X' nothing.
  const Case cases[] = {
      {"Ctrl+Z", {'Z', false, kControlDown, 0x1A}, 57643},
      {"Ctrl+Shift+Z", {'Z', false, kControlDown | kShiftDown, 0x1A}, 57644},
      {"Z", {'Z', false, 0, U'z'}, 1904},
      {"Shift+Z: no entry has exactly these modifiers", {'Z', false, kShiftDown, U'Z'}, {}},
      {"Alt+Z", {'Z', false, kAltDown, U'z'}, {}},
      {"Delete, repeated", {Vk::kDelete, true, 0, 0}, 1004},
      {"typed x", {'X', false, 0, U'x'}, 1031},
      {"typed X", {'X', false, kShiftDown, U'X'}, {}},
      {"Alt+x", {'X', false, kAltDown, U'x'}, {}},
      {"F9", {Vk::kF1 + 8, false, 0, 0}, {}},
  };
  const AcceleratorTable table = FrameTable();
  for (const Case& c : cases) EXPECT_EQ(table.Translate(c.key), c.command) << c.name;
  EXPECT_EQ(AcceleratorTable().Translate({'Z', false, kControlDown, 0x1A}), std::nullopt);
}

TEST(AcceleratorTableTest, ThePreTranslatorSeesTheTypedCharacter) {
  Application& app = kit::App();
  Wnd frame;
  ASSERT_TRUE(frame.Create(nullptr, Rect::FromSize(20, 20, 200, 100), Wnd::kTabStop));
  ASSERT_TRUE(kit::ShowActive(frame));
  frame.SetFocus();
  const AcceleratorTable table = FrameTable();
  std::vector<int> commands;
  app.SetKeyPreTranslator([&](Wnd*, const KeyEvent& key) {
    if (std::optional<int> command = table.Translate(key)) {
      commands.push_back(*command);
      return true;
    }
    return false;
  });
  kit::Type("x");
  kit::Key('Z', kControlDown);
  kit::Key(Vk::kF1 + 8);
  kit::Type("X");
  // The callback refers to locals of this test, so it is taken out before they go out of scope.
  app.SetKeyPreTranslator({});
  EXPECT_EQ(commands, (std::vector<int>{1031, 57643}));
}

}  // namespace
}  // namespace caldrix::platform
