#pragma once

#include <string>
#include <string_view>

#include "platform/editbox.h"

namespace caldrix {

// The program's single-line edit box. A paste never brings line breaks in (they are
// removed, not replaced by blanks); in file-name mode the characters that file names cannot
// hold are removed from a paste and refused when typed, with a balloon tip saying which.
class Edit : public platform::EditBox {
 public:
  Edit();

  bool fileNameMode = false;

  // Makes the edit box, shown, with its text. A rectangle without width becomes 50
  // quarter-characters wide, one without height one pixel high. False when it cannot be
  // made.
  bool Create(platform::Wnd* parent, const platform::Rect& rect, int id, std::string_view text,
              unsigned flags = kTabStop);
  // Sets up the filters on an edit box made elsewhere (a dialog's); Create runs it.
  void Attach();

  // What a paste inserts for the clipboard text `pasted`.
  std::string FilterPaste(std::string_view pasted) const;
};

// The balloon tip's text for characters refused in file names.
std::string RefusedFileNameCharsText();

}  // namespace caldrix
