#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/geometry.h"

namespace caldrix::platform {
class Wnd;
struct MouseEvent;
}  // namespace caldrix::platform

namespace caldrix {

class TipWindow;

// One text of the program's tool-tip table: the tip of a command or control.
struct ToolTipText {
  int id = 0;
  int helpTopic = 0;  // 0: no help footer
  std::string title;
  std::string body;  // may hold <b> ... </b>
};

// The program's tool-tip texts by command or control id, built on first use from the string
// table. Null for an id it does not hold.
const ToolTipText* FindToolTipText(int id);
// The title and body of one entry: the command's name, then the body string's text; a
// leading "(...)" of the body (the shortcut) moves to the end of the title after a blank.
ToolTipText MakeToolTipText(int id, int titleId, int bodyStringId, int helpTopic);

// What a tip hands to its owner.
class ToolTipOwner {
 public:
  virtual ~ToolTipOwner() = default;
  // The footer link of a tip was clicked: `message` is the link's message ("HELP"), `toolId`
  // the id the tool was added with (for AddToolById, its help topic). Owners open that help
  // topic.
  virtual void OnHelpLink(std::string_view message, int toolId) = 0;
};

// Rich tool tips for the tools of one owner window: a bold title, a body that may set words
// in <b>, and for tools with an id a footer with the help mark and the link "Click for more
// help." A tip shows when the pointer rests on its tool, beside the tool (right of it on a
// vertical bar, below it otherwise), kept inside the screen's work area; it never takes the
// activation, the focus or the mouse capture, so the owner keeps its clicks.
class ToolTip {
 public:
  // How long the pointer rests on a tool before its tip shows.
  static constexpr int kShowDelayMs = 500;

  // `handler` (may be null) receives the footer clicks. Without a tip window (one log line,
  // "Error creating tooltip.") the owner works on without tips.
  ToolTip(platform::Wnd& owner, ToolTipOwner* handler);
  ~ToolTip();
  ToolTip(const ToolTip&) = delete;
  ToolTip& operator=(const ToolTip&) = delete;

  // A tool: the part `rect` (client coordinates; empty: all) of `toolWindow` (null: the
  // owner). `anchorRight`: the tool lies in a vertical bar. `key` is the owner's name for
  // the tool, handed to the note source.
  void AddTool(int toolId, std::string title, std::string body, platform::Wnd* toolWindow,
               bool anchorRight, const platform::Rect& rect = {}, int key = 0);
  // The tool of the table's entry `id`, added with the entry's help topic as its tool id and
  // `id` as its key. An id without a text logs "ToolTip text is missing for %d" and adds
  // nothing.
  bool AddToolById(int id, platform::Wnd* toolWindow, bool anchorRight,
                   const platform::Rect& rect = {});
  // A tool of the owner that has no tip of its own: its tip (the title alone, and the note)
  // shows only while the note source has something to say about it.
  void AddNoteOnlyTool(int key, std::string title, bool anchorRight, const platform::Rect& rect);
  // Asked for a note on the tool with `key` whenever its tip is about to show (such as why a
  // button is grayed); an empty text adds nothing. The note follows the body.
  using NoteSource = std::function<std::string(int key)>;
  void SetNoteSource(NoteSource source);
  void RemoveTools();

  // The owner passes its mouse input on before handling it: resting starts the tip's clock,
  // a press or leaving the tool hides it.
  void RelayEvent(platform::Wnd& from, const platform::MouseEvent& event);

  // Shows the tip of the tool under the screen point at once; false when no tool with a
  // text is there.
  bool ShowAt(platform::Point screenPoint);
  void Hide();
  bool IsShown() const;
  // Where the tip is on the screen, and its footer link (screen coordinates; empty without
  // a footer).
  platform::Rect TipRect() const;
  platform::Rect FooterLinkRect() const;
  // The tip's window (null when it could not be made).
  platform::Wnd* window() const;
  // The texts of the tip shown last.
  const std::string& shownTitle() const;
  const std::string& shownBody() const;
  const std::string& shownNote() const;

 private:
  friend class TipWindow;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace caldrix
