#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/geometry.h"
#include "platform/nativecontrol.h"

namespace caldrix::platform {

// The character format a rich edit box keeps per character, as far as the program reads it:
// a face, four effects and an opaque colour (red in the low byte). Sizes are the box's own.
struct RichCharFormat {
  std::string face;  // UTF-8
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  uint32_t rgb = 0;

  bool operator==(const RichCharFormat&) const = default;
};

// The format of a selection and which of its parts hold over the whole selection.
struct RichSelectionFormat {
  RichCharFormat format;  // of the selection's first character
  bool sameFace = true;
  bool sameBold = true;
  bool sameItalic = true;
  bool sameUnderline = true;
  bool sameStrikeOut = true;
  bool sameColor = true;
};

// The system's rich edit box: text of several paragraphs with a format per character and an
// alignment per paragraph. Positions count UTF-16 code units, a paragraph break as one. It
// tells its parent through OnCommand: kChanged (the user changed the text or its format;
// SetContent does not say so), kSelectionChanged and kContextMenu (the user asked for the
// edit menu at ContextMenuPoint; the parent shows its own). Ctrl+B, Ctrl+I and Ctrl+U flip bold,
// italic and underline of the selection; Tab types a tab.
class RichEdit : public NativeControl {
 public:
  enum Notification : int { kChanged = 0x300, kSelectionChanged = 0x702, kContextMenu = 0x7B };
  // The parts of a format ApplyFormat sets.
  enum FormatPart : unsigned {
    kFace = 1,
    kBold = 2,
    kItalic = 4,
    kUnderline = 8,
    kStrikeOut = 16,
    kColor = 32,
  };

  RichEdit();
  ~RichEdit() override;

  // Makes the box, hidden. False as for Wnd::Create.
  bool Create(Wnd* parent, const Rect& rect, unsigned flags = kTabStop, int id = 0);

  // Replaces the whole content, not undoably: `text` with line feeds as paragraph breaks and
  // one format per code unit (the last one repeats when there are fewer).
  void SetContent(std::u16string_view text, const std::vector<RichCharFormat>& formats);
  // The text with a line feed for each paragraph break.
  std::u16string Text16() const;
  int Length() const;
  // The format of the character at `position`.
  RichCharFormat FormatAt(int position) const;

  // The selection from `start` to `end` (-1 for the end of the text).
  void SetSelection(int start, int end);
  std::pair<int, int> Selection() const;
  // The selection's format; an empty selection answers the format typing would take.
  RichSelectionFormat SelectionFormat() const;
  // Sets the `parts` of `format` on the selection (undoably), or on what will be typed when
  // nothing is selected.
  void ApplyFormat(const RichCharFormat& format, unsigned parts);
  // Flips one effect (kBold, kItalic, kUnderline or kStrikeOut) of the selection: on unless
  // it is on over the whole selection.
  void ToggleEffect(unsigned part);
  // Replaces the selection with `text`, undoably.
  void ReplaceSelection(std::u16string_view text);

  // The clipboard and undo, as the edit menu offers them.
  bool CanUndo() const;
  // Forgets what undo could take back (after the program filled the box).
  void ClearUndo();
  bool CanPaste() const;
  bool HasSelection() const;
  void Undo();
  void Copy();
  void Cut();
  void Paste();
  // Where the last kContextMenu asked for the menu (screen pixels).
  Point ContextMenuPoint() const;

  // Every paragraph: 0 left, 1 centre, 2 right (any other value left).
  void SetAlignment(int alignment);
  // The alignment of the paragraph that holds the end of the selection.
  int Alignment() const;

  // The size every character is shown at, in points (not part of the formats above).
  void SetDisplayPointSize(double points);
  void SetBackground(Color color);

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace caldrix::platform
