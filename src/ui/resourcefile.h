#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/dialogtemplate.h"
#include "platform/menu.h"

// The program's dialog layouts and menus live as resource files under "data\ui\resources\",
// one resource per file, written in a subset of the Windows resource-script language (UTF-8):
//
//   4057 DIALOGEX 0, 0, 244, 65          (a dialog: id, x, y, width, height in dialog units)
//   STYLE DS_MODALFRAME | WS_CAPTION     (WS_CHILD or DS_CONTROL: a page; WS_THICKFRAME: sizable)
//   CAPTION "Zpracování"
//   FONT 9, "Segoe UI"
//   BEGIN
//     LTEXT "Zpracování...", 4371, 9, 8, 224, 8
//     CONTROL "", 3221, "msctls_progress32", WS_BORDER, 8, 22, 228, 12
//     PUSHBUTTON "Zrušit", IDCANCEL, 88, 43, 67, 14
//   END
//
//   5001 MENU
//   BEGIN
//     POPUP "&Soubor"
//     BEGIN
//       MENUITEM "&Nový\tCtrl+N", 57600
//       MENUITEM SEPARATOR
//     END
//   END
//
// Controls: LTEXT, RTEXT, CTEXT, GROUPBOX, PUSHBUTTON, DEFPUSHBUTTON, CHECKBOX,
// AUTOCHECKBOX, RADIOBUTTON, AUTORADIOBUTTON ("text", id, x, y, w, h [, style]); EDITTEXT,
// COMBOBOX (id, x, y, w, h [, style]); CONTROL ("text", id, "class", style, x, y, w, h) with
// the classes "Static", "Button", "Edit", "ComboBox", "msctls_progress32", "SysListView32",
// "Placeholder" (no window: it lends its rectangle to a control made later) and any other
// name for a control the dialog makes itself. Styles are names or numbers joined by "|", and
// "NOT name" removes one. A text "#n" is text n of the string table. Comments are "//" to
// the end of the line and "/* ... */".

namespace caldrix {

struct ResourceFile {
  enum class Kind { kNone, kDialog, kMenu };
  Kind kind = Kind::kNone;
  int id = 0;
  platform::DialogTemplate dialog;               // kDialog
  std::vector<platform::MenuItemTemplate> menu;  // kMenu
};

// Parses one resource file's text. False, with `error` saying what and on which line, for
// text outside the subset, a missing part or a second resource in the file. The texts stay
// as written ("#n" included).
bool ParseResourceFile(std::string_view text, ResourceFile& resource, std::string& error);

// Replaces every text "#n" of the resource by text n of the program's string table.
void ResolveResourceTexts(ResourceFile& resource);

// The data paths of a dialog's and a menu's resource file.
std::string DialogResourcePath(int id);
std::string MenuResourcePath(int id);

// Reads, parses, checks and resolves a resource file through the data-file manager. False,
// with `error`, when the file is missing or malformed, holds another kind or id than its name
// says, or (for a dialog) fails the template check.
bool LoadResourceFile(std::string_view path, ResourceFile::Kind kind, int id,
                      ResourceFile& resource, std::string& error);

// The dialog template or menu of resource `id`. A missing or malformed file is a fatal error
// ("Error creating dialog 4057: ..."): the program cannot show its windows without them.
platform::DialogTemplate LoadDialogResource(int id);
std::vector<platform::MenuItemTemplate> LoadMenuResource(int id);

}  // namespace caldrix
