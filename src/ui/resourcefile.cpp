/*
 * Reads dialog and menu layouts in a subset of the Windows resource script language and turns them
 * into the toolkit's templates. Lexer cuts the text into tokens and Parser, one token ahead, fills
 * a ResourceFile, stopping at the first error with its line. LoadResourceFile adds the steps
 * around it: open, parse, compare kind and id with those asked for, check a dialog's layout, and
 * last replace "#n" texts from the string table. The two loaders at the end report a failure as
 * fatal instead of returning it.
 */
#include "ui/resourcefile.h"

#include <charconv>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <utility>

#include "foundation/log.h"
#include "foundation/text/stringtable.h"
#include "persist/datastream.h"
#include "persist/superfilemgr.h"
#include "platform/listview.h"
#include "platform/text.h"

namespace caldrix {
namespace {

using platform::DialogItem;
using platform::MenuItemTemplate;
using Kind = DialogItem::Kind;

// Window styles of the resource language that the dialog carries out or the parser reads.
constexpr uint32_t kWsTabStop = 0x00010000;
// The same bit is WS_MINIMIZEBOX in the table below, as the tab stop bit is WS_MAXIMIZEBOX. It
// means a group only on a control; a dialog's own STYLE does not act on it.
constexpr uint32_t kWsGroup = 0x00020000;
constexpr uint32_t kWsThickFrame = 0x00040000;
constexpr uint32_t kWsDisabled = 0x08000000;
constexpr uint32_t kWsVisible = 0x10000000;
constexpr uint32_t kWsChild = 0x40000000;
constexpr uint32_t kDsControl = 0x00000400;
constexpr uint32_t kWsPopup = 0x80000000;
// WS_CAPTION (WS_BORDER and WS_DLGFRAME), WS_THICKFRAME and DS_MODALFRAME.
constexpr uint32_t kFrameStyles = 0x00C00000 | kWsThickFrame | 0x80;
// The low bits mean different things for different controls: 0x4 is also BS_RADIOBUTTON. Test this
// one only once the control is known to be an edit field.
constexpr uint32_t kEsMultiLine = 0x0004;
constexpr uint32_t kSsRight = 0x0002;

struct StyleName {
  std::string_view name;
  uint32_t value;
};

// Every style name the files may use. Only the bits above are acted on; the rest are
// accepted so that layouts read as the usual resource scripts do.
constexpr StyleName kStyleNames[] = {
    {"WS_OVERLAPPED", 0},
    {"WS_POPUP", kWsPopup},
    {"WS_CHILD", kWsChild},
    {"WS_VISIBLE", kWsVisible},
    {"WS_DISABLED", kWsDisabled},
    {"WS_CLIPSIBLINGS", 0x04000000},
    {"WS_CLIPCHILDREN", 0x02000000},
    {"WS_CAPTION", 0x00C00000},
    {"WS_BORDER", 0x00800000},
    {"WS_DLGFRAME", 0x00400000},
    {"WS_VSCROLL", 0x00200000},
    {"WS_HSCROLL", 0x00100000},
    {"WS_SYSMENU", 0x00080000},
    {"WS_THICKFRAME", kWsThickFrame},
    {"WS_GROUP", kWsGroup},
    {"WS_TABSTOP", kWsTabStop},
    {"WS_MINIMIZEBOX", 0x00020000},
    {"WS_MAXIMIZEBOX", 0x00010000},
    {"WS_EX_CONTROLPARENT", 0x00010000},
    {"WS_EX_STATICEDGE", 0x00020000},
    {"WS_EX_CLIENTEDGE", 0x00000200},
    {"DS_SETFONT", 0x40},
    {"DS_MODALFRAME", 0x80},
    {"DS_FIXEDSYS", 0x08},
    {"DS_3DLOOK", 0x04},
    {"DS_CONTROL", kDsControl},
    {"DS_CENTER", 0x0800},
    {"DS_SHELLFONT", 0x48},
    {"SS_LEFT", 0x0},
    {"SS_CENTER", 0x1},
    {"SS_RIGHT", kSsRight},
    {"SS_LEFTNOWORDWRAP", 0xC},
    {"SS_OWNERDRAW", 0xD},
    {"SS_NOTIFY", 0x100},
    {"SS_SUNKEN", 0x1000},
    {"SS_ENDELLIPSIS", 0x4000},
    {"SS_PATHELLIPSIS", 0x8000},
    {"SS_WORDELLIPSIS", 0xC000},
    {"BS_PUSHBUTTON", 0x0},
    {"BS_DEFPUSHBUTTON", 0x1},
    {"BS_CHECKBOX", 0x2},
    {"BS_AUTOCHECKBOX", 0x3},
    {"BS_RADIOBUTTON", 0x4},
    {"BS_3STATE", 0x5},
    {"BS_AUTO3STATE", 0x6},
    {"BS_GROUPBOX", 0x7},
    {"BS_AUTORADIOBUTTON", 0x9},
    {"BS_OWNERDRAW", 0xB},
    {"BS_MULTILINE", 0x2000},
    {"ES_LEFT", 0x0},
    {"ES_MULTILINE", kEsMultiLine},
    {"ES_AUTOVSCROLL", 0x40},
    {"ES_AUTOHSCROLL", 0x80},
    {"ES_READONLY", 0x800},
    {"ES_WANTRETURN", 0x1000},
    {"ES_NUMBER", 0x2000},
    {"CBS_DROPDOWN", 0x2},
    {"CBS_DROPDOWNLIST", 0x3},
    {"CBS_OWNERDRAWFIXED", 0x10},
    {"CBS_SORT", 0x100},
    {"CBS_HASSTRINGS", 0x200},
    {"LVS_REPORT", 0x1},
    {"LVS_SINGLESEL", 0x4},
    {"LVS_SHOWSELALWAYS", 0x8},
    {"LVS_NOCOLUMNHEADER", platform::ListView::kNoHeader},
    {"PBS_SMOOTH", 0x1},
};

// IDC_STATIC is handled in Parser::Int instead, since it stands for -1 and these values are
// unsigned.
constexpr StyleName kIdNames[] = {
    {"IDOK", 1}, {"IDCANCEL", 2}, {"IDYES", 6}, {"IDNO", 7}, {"IDHELP", 9},
};

// Names must match exactly, case included. The result is optional because 0 is a valid value, as
// for WS_OVERLAPPED or SS_LEFT.
std::optional<uint32_t> FindName(std::string_view name, std::span<const StyleName> names) {
  for (const StyleName& entry : names)
    if (entry.name == name) return entry.value;
  return std::nullopt;
}

// One piece of the text with the line it starts on. `text` is filled for words and strings,
// `number` for numbers. kEnd is the end of the text, while kBegin and kEnd2 open and close a
// block.
struct Token {
  enum class Type { kEnd, kWord, kNumber, kString, kComma, kBar, kBegin, kEnd2 };
  Type type = Type::kEnd;
  std::string text;
  int64_t number = 0;
  int line = 1;
};

// Cuts the text into tokens in a single forward pass. It keeps only a view, so the text must
// outlive it.
class Lexer {
 public:
  explicit Lexer(std::string_view text) : text_(text) {}

  // False, with `error`, for a character outside the language or an open string or comment.
  bool Next(Token& token, std::string& error) {
    SkipSpace();
    token = {};
    token.line = line_;
    // SkipSpace cannot return an error itself; it leaves an unclosed comment in `failed_`, which
    // is reported here.
    if (failed_) {
      error = failure_;
      return false;
    }
    // The cleared token already has type kEnd, so calls at the end of the text keep giving the end
    // token.
    if (pos_ >= text_.size()) return true;
    const char c = text_[pos_];
    if (c == ',') {
      ++pos_;
      token.type = Token::Type::kComma;
      return true;
    }
    if (c == '|') {
      ++pos_;
      token.type = Token::Type::kBar;
      return true;
    }
    if (c == '{' || c == '}') {
      ++pos_;
      token.type = c == '{' ? Token::Type::kBegin : Token::Type::kEnd2;
      return true;
    }
    if (c == '"') return String(token, error);
    // Tested before words, so a word cannot start with a digit: 3D gives the number 3 and then the
    // word D.
    if (c == '-' || (c >= '0' && c <= '9')) return Number(token, error);
    if (IsWordChar(c)) {
      const size_t start = pos_;
      while (pos_ < text_.size() && IsWordChar(text_[pos_])) ++pos_;
      token.text = std::string(text_.substr(start, pos_ - start));
      // BEGIN and END become the same tokens as the braces, so the parser knows a single form of
      // block.
      if (token.text == "BEGIN")
        token.type = Token::Type::kBegin;
      else if (token.text == "END")
        token.type = Token::Type::kEnd2;
      else
        token.type = Token::Type::kWord;
      return true;
    }
    error = "unexpected character '" + std::string(1, c) + "'";
    return false;
  }

 private:
  static bool IsWordChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
  }

  void SkipSpace() {
    while (pos_ < text_.size()) {
      const char c = text_[pos_];
      if (c == '\n') {
        ++line_;
        ++pos_;
      } else if (c == ' ' || c == '\t' || c == '\r') {
        ++pos_;
      } else if (text_.substr(pos_, 2) == "//") {
        while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
      } else if (text_.substr(pos_, 2) == "/*") {
        const size_t end = text_.find("*/", pos_ + 2);
        if (end == std::string_view::npos) {
          // The line breaks inside the open comment are not counted, so the error names the line
          // where the comment starts.
          failed_ = true;
          failure_ = "unterminated comment";
          pos_ = text_.size();
          return;
        }
        // A block comment may span lines; without this count the errors after it would name lines
        // too far up.
        for (size_t i = pos_; i < end; ++i)
          if (text_[i] == '\n') ++line_;
        pos_ = end + 2;
      } else {
        return;
      }
    }
  }

  // Reads an optional minus, an optional 0x and the digits. The sign and the prefix are taken by
  // hand because from_chars accepts neither for an unsigned value. For -0x10 it reads 16 and gives
  // -16.
  bool Number(Token& token, std::string& error) {
    const size_t start = pos_;
    bool negative = false;
    if (text_[pos_] == '-') {
      negative = true;
      ++pos_;
    }
    int base = 10;
    if (text_.substr(pos_, 2) == "0x" || text_.substr(pos_, 2) == "0X") {
      base = 16;
      pos_ += 2;
    }
    const char* first = text_.data() + pos_;
    const char* last = text_.data() + text_.size();
    uint64_t value = 0;
    const auto [end, ec] = std::from_chars(first, last, value, base);
    // The error code covers missing digits and more than 64 bits; the second test keeps values to
    // 32 bits, so 0xFFFFFFFF passes and 0x100000000 does not.
    if (ec != std::errc() || value > 0xFFFFFFFFull) {
      error = "bad number '" +
              std::string(text_.substr(start, std::min<size_t>(12, text_.size() - start))) + "'";
      return false;
    }
    pos_ = static_cast<size_t>(end - text_.data());
    // A trailing L (long) as the resource compiler allows.
    if (pos_ < text_.size() && (text_[pos_] == 'L' || text_[pos_] == 'l')) ++pos_;
    token.type = Token::Type::kNumber;
    token.number = negative ? -static_cast<int64_t>(value) : static_cast<int64_t>(value);
    return true;
  }

  // "" is a quote; \n, \t, \\ and \" are the usual escapes.
  bool String(Token& token, std::string& error) {
    ++pos_;
    std::string out;
    while (true) {
      // A string must close on its own line. The check stops a forgotten quote from swallowing the
      // lines after it.
      if (pos_ >= text_.size() || text_[pos_] == '\n') {
        error = "unterminated string";
        return false;
      }
      const char c = text_[pos_++];
      if (c == '"') {
        // A doubled quote stands for one quote and the string goes on: "a ""b"" c" reads as a "b"
        // c.
        if (pos_ < text_.size() && text_[pos_] == '"') {
          out += '"';
          ++pos_;
          continue;
        }
        break;
      }
      if (c == '\\' && pos_ < text_.size()) {
        const char e = text_[pos_++];
        if (e == 'n')
          out += '\n';
        else if (e == 't')
          out += '\t';
        else if (e == '\\' || e == '"')
          out += e;
        else {
          // Other escapes are refused rather than kept, so a backslash in a text has to be
          // doubled.
          error = std::string("unknown escape \\") + e;
          return false;
        }
        continue;
      }
      out += c;
    }
    token.type = Token::Type::kString;
    token.text = std::move(out);
    return true;
  }

  std::string_view text_;
  size_t pos_ = 0;
  int line_ = 1;
  bool failed_ = false;
  std::string failure_;
};

// A recursive descent parser with one method per rule. A rule starts with `token_` on its first
// token and, on success, leaves it on the first token after the rule. On failure it returns false
// with `problem_` set, and the callers pass that straight up.
class Parser {
 public:
  explicit Parser(std::string_view text) : lexer_(text) {}

  // The form is an id, a keyword and a body, as in 12 MENU BEGIN ... END. On failure `resource`
  // may be partly filled; ParseResourceFile empties it.
  bool Parse(ResourceFile& resource, std::string& error) {
    if (!Advance()) return Fail(error);
    int id = 0;
    if (!Int(id, "resource id")) return Fail(error);
    if (IsWord("DIALOGEX") || IsWord("DIALOG")) {
      resource.kind = ResourceFile::Kind::kDialog;
      if (!Advance() || !Dialog(resource.dialog)) return Fail(error);
      resource.dialog.id = id;
    } else if (IsWord("MENU") || IsWord("MENUEX")) {
      resource.kind = ResourceFile::Kind::kMenu;
      if (!Advance() || !MenuBlock(resource.menu)) return Fail(error);
    } else {
      problem_ = "expected DIALOGEX or MENU";
      return Fail(error);
    }
    resource.id = id;
    if (token_.type != Token::Type::kEnd) {
      problem_ = "text after the resource (one resource per file)";
      return Fail(error);
    }
    return true;
  }

 private:
  // The line is that of the current token, the one that did not fit, so call this before advancing
  // any further.
  bool Fail(std::string& error) const {
    error = "line " + std::to_string(token_.line) + ": " + problem_;
    return false;
  }

  bool Advance() {
    std::string error;
    if (lexer_.Next(token_, error)) return true;
    problem_ = error;
    return false;
  }
  bool IsWord(std::string_view word) const {
    return token_.type == Token::Type::kWord && token_.text == word;
  }
  bool Expect(Token::Type type, std::string_view what) {
    if (token_.type != type) {
      problem_ = "expected " + std::string(what);
      return false;
    }
    return Advance();
  }
  bool Comma() { return Expect(Token::Type::kComma, "','"); }

  bool Int(int& value, std::string_view what) {
    if (token_.type == Token::Type::kNumber) {
      // Numbers above 0x7FFFFFFF wrap to negative here: 0xFFFFFFFF gives -1, the same as
      // IDC_STATIC.
      value = static_cast<int>(token_.number);
      return Advance();
    }
    if (token_.type == Token::Type::kWord) {
      if (token_.text == "IDC_STATIC") {
        value = -1;
        return Advance();
      }
      if (const auto named = FindName(token_.text, kIdNames)) {
        value = static_cast<int>(*named);
        return Advance();
      }
    }
    problem_ = "expected " + std::string(what);
    return false;
  }
  bool Text(std::string& text) {
    if (token_.type != Token::Type::kString) {
      problem_ = "expected a text in quotes";
      return false;
    }
    text = token_.text;
    return Advance();
  }

  // name | number | NOT name ...; `set` collects the bits given, `cleared` those removed.
  bool Style(uint32_t& set, uint32_t& cleared) {
    // The two sets are kept apart because a NOT must also clear bits the caller brings as
    // defaults, such as the tab stop of an EDITTEXT.
    set = 0;
    cleared = 0;
    while (true) {
      bool negate = false;
      if (IsWord("NOT")) {
        negate = true;
        if (!Advance()) return false;
      }
      uint32_t value = 0;
      if (token_.type == Token::Type::kNumber) {
        value = static_cast<uint32_t>(token_.number);
      } else if (token_.type == Token::Type::kWord) {
        const auto named = FindName(token_.text, kStyleNames);
        if (!named) {
          problem_ = "unknown style " + token_.text;
          return false;
        }
        value = *named;
      } else {
        problem_ = "expected a style";
        return false;
      }
      (negate ? cleared : set) |= value;
      if (!Advance()) return false;
      // A bar is the only thing that continues a style. A comma or the next keyword ends it and is
      // left for the caller.
      if (token_.type != Token::Type::kBar) return true;
      if (!Advance()) return false;
    }
  }

  bool Rect(DialogItem& item) {
    return Int(item.x, "x") && Comma() && Int(item.y, "y") && Comma() && Int(item.w, "width") &&
           Comma() && Int(item.h, "height");
  }

  bool Dialog(platform::DialogTemplate& dialog) {
    // The position must be written but is not kept; only the width and height reach the template.
    int x = 0;
    int y = 0;
    if (!Int(x, "x") || !Comma() || !Int(y, "y") || !Comma() || !Int(dialog.w, "width") ||
        !Comma() || !Int(dialog.h, "height"))
      return false;
    // Options up to BEGIN.
    while (token_.type == Token::Type::kWord) {
      if (IsWord("STYLE") || IsWord("EXSTYLE")) {
        // EXSTYLE goes through the same parsing, so its names must be known, but its bits are then
        // dropped.
        const bool window = IsWord("STYLE");
        uint32_t set = 0;
        uint32_t cleared = 0;
        if (!Advance() || !Style(set, cleared)) return false;
        if (window) {
          if (set & (kWsChild | kDsControl)) dialog.flags |= platform::DialogTemplate::kChild;
          if (set & kWsThickFrame) dialog.flags |= platform::DialogTemplate::kResizable;
          // A pop-up without caption or frame of any kind is drawn whole by the dialog.
          if ((set & kWsPopup) && !(set & (kWsChild | kDsControl | kFrameStyles)))
            dialog.flags |= platform::DialogTemplate::kBorderless;
        }
      } else if (IsWord("CAPTION")) {
        if (!Advance() || !Text(dialog.caption)) return false;
      } else if (IsWord("FONT")) {
        if (!Advance() || !Int(dialog.font.points, "point size") || !Comma() ||
            !Text(dialog.font.face))
          return false;
        // Weight, italic and character set may follow; the dialog font ignores them.
        while (token_.type == Token::Type::kComma) {
          int ignored = 0;
          if (!Advance() || !Int(ignored, "font option")) return false;
        }
      } else {
        problem_ = "unknown dialog option " + token_.text;
        return false;
      }
    }
    if (!Expect(Token::Type::kBegin, "BEGIN")) return false;
    while (token_.type != Token::Type::kEnd2) {
      // Without this test a file that breaks off early would be reported as "expected a control",
      // hiding the missing END.
      if (token_.type == Token::Type::kEnd) {
        problem_ = "missing END";
        return false;
      }
      DialogItem item;
      if (!Control(item)) return false;
      dialog.items.push_back(std::move(item));
    }
    return Advance();
  }

  // The kind a "Button" control's style gives.
  static Kind ButtonKind(uint32_t style) {
    // The button type sits in the low four bits; the mask drops flags above them. BS_AUTOCHECKBOX
    // | BS_MULTILINE is 0x2003, which masks to 0x3 and gives a check box. Types not listed,
    // BS_OWNERDRAW among them, become push buttons.
    switch (style & 0xF) {
      case 0x1:
        return Kind::kDefPush;
      case 0x2:
      case 0x3:
      case 0x5:
      case 0x6:
        return Kind::kCheck;
      case 0x4:
      case 0x9:
        return Kind::kRadio;
      case 0x7:
        return Kind::kGroupBox;
      default:
        return Kind::kPush;
    }
  }

  bool Control(DialogItem& item) {
    if (token_.type != Token::Type::kWord) {
      problem_ = "expected a control";
      return false;
    }
    // Copied, because Advance overwrites the token.
    const std::string keyword = token_.text;
    if (!Advance()) return false;
    // Controls start out visible; NOT WS_VISIBLE is what hides one.
    uint32_t style = kWsVisible;
    uint32_t set = 0;
    uint32_t cleared = 0;
    // A keyword that fixes the kind and default style of its control. `text` tells whether a
    // caption comes before the id, which is not so for EDITTEXT and COMBOBOX.
    struct Simple {
      std::string_view keyword;
      Kind kind;
      uint32_t style;
      bool text;
    };
    static constexpr Simple kSimple[] = {
        {"LTEXT", Kind::kStatic, 0, true},
        {"RTEXT", Kind::kStatic, kSsRight, true},
        {"CTEXT", Kind::kStatic, 0x1, true},
        {"GROUPBOX", Kind::kGroupBox, 0, true},
        {"PUSHBUTTON", Kind::kPush, kWsTabStop, true},
        {"DEFPUSHBUTTON", Kind::kDefPush, kWsTabStop, true},
        {"CHECKBOX", Kind::kCheck, kWsTabStop, true},
        {"AUTOCHECKBOX", Kind::kCheck, kWsTabStop, true},
        {"RADIOBUTTON", Kind::kRadio, 0, true},
        {"AUTORADIOBUTTON", Kind::kRadio, 0, true},
        {"EDITTEXT", Kind::kEdit, kWsTabStop, false},
        {"COMBOBOX", Kind::kDropList, kWsTabStop, false},
    };
    bool found = false;
    for (const Simple& simple : kSimple) {
      if (keyword != simple.keyword) continue;
      found = true;
      item.kind = simple.kind;
      style |= simple.style;
      if (simple.text && (!Text(item.text) || !Comma())) return false;
      if (!Int(item.id, "control id") || !Comma() || !Rect(item)) return false;
      // Style and extended style are both optional but fixed in order: after the rectangle, the
      // first comma brings the style and the second the extended one, whose bits are dropped.
      if (token_.type == Token::Type::kComma) {
        if (!Advance() || !Style(set, cleared)) return false;
      }
      if (token_.type == Token::Type::kComma) {  // extended style
        uint32_t ignoredSet = 0;
        uint32_t ignoredCleared = 0;
        if (!Advance() || !Style(ignoredSet, ignoredCleared)) return false;
      }
      break;
    }
    // The general form gives the class and the style before the rectangle, and here the style is
    // required. It brings no default tab stop, so WS_TABSTOP has to be written out.
    if (!found && keyword == "CONTROL") {
      found = true;
      std::string className;
      if (!Text(item.text) || !Comma() || !Int(item.id, "control id") || !Comma() ||
          !Text(className) || !Comma() || !Style(set, cleared) || !Comma() || !Rect(item))
        return false;
      if (token_.type == Token::Type::kComma) {
        uint32_t ignoredSet = 0;
        uint32_t ignoredCleared = 0;
        if (!Advance() || !Style(ignoredSet, ignoredCleared)) return false;
      }
      // Class names match whatever their case, so "SysListView32" is found. A class outside this
      // list becomes kCustom.
      const std::string lower = platform::ToLowerCase(className);
      if (lower == "static")
        item.kind = Kind::kStatic;
      else if (lower == "button")
        item.kind = ButtonKind(set);
      else if (lower == "edit")
        item.kind = Kind::kEdit;
      else if (lower == "combobox")
        item.kind = Kind::kDropList;
      else if (lower == "msctls_progress32")
        item.kind = Kind::kProgress;
      else if (lower == "syslistview32")
        item.kind = Kind::kListView;
      else if (lower == "placeholder")
        item.kind = Kind::kPlaceholder;
      else
        item.kind = Kind::kCustom;
    }
    if (!found) {
      problem_ = "unknown control " + keyword;
      return false;
    }
    // Defaults and given bits are joined first and the cleared ones removed last, so NOT wins
    // wherever it stands. EDITTEXT with ES_MULTILINE | NOT WS_TABSTOP starts at 0x10010000 and
    // ends at 0x10000004: a multi-line field, visible, without a tab stop.
    style = (style | set) & ~cleared;
    if (item.kind == Kind::kEdit && (style & kEsMultiLine)) item.kind = Kind::kEditMulti;
    // The low 16 bits, the control's own style, are kept as they are. The window bits above them
    // are turned into the item's flags one by one, visibility in reverse, as kHidden.
    item.style = style & 0xFFFF;
    if (style & kWsTabStop) item.style |= DialogItem::kTabStop;
    if (style & kWsGroup) item.style |= DialogItem::kGroup;
    if (style & kWsDisabled) item.style |= DialogItem::kDisabled;
    if (!(style & kWsVisible)) item.style |= DialogItem::kHidden;
    return true;
  }

  // Reads a block from BEGIN to END and calls itself for the block of a POPUP, so menus nest. An
  // empty block is accepted.
  bool MenuBlock(std::vector<MenuItemTemplate>& items) {
    if (!Expect(Token::Type::kBegin, "BEGIN")) return false;
    while (token_.type != Token::Type::kEnd2) {
      MenuItemTemplate item;
      if (IsWord("MENUITEM")) {
        if (!Advance()) return false;
        if (IsWord("SEPARATOR")) {
          item.kind = MenuItemTemplate::Kind::kSeparator;
          if (!Advance()) return false;
        } else {
          if (!Text(item.text) || !Comma() || !Int(item.id, "command id")) return false;
          if (!MenuOptions(item)) return false;
        }
      } else if (IsWord("POPUP")) {
        item.kind = MenuItemTemplate::Kind::kPopup;
        // A popup's options stand between its text and its block, and it has no command id.
        if (!Advance() || !Text(item.text) || !MenuOptions(item) || !MenuBlock(item.items))
          return false;
      } else {
        problem_ = token_.type == Token::Type::kEnd ? "missing END" : "expected MENUITEM or POPUP";
        return false;
      }
      items.push_back(std::move(item));
    }
    return Advance();
  }

  // Takes any number of options, each after a comma. HELP and the two break options are accepted
  // without effect; any other unknown word is an error.
  bool MenuOptions(MenuItemTemplate& item) {
    while (token_.type == Token::Type::kComma) {
      if (!Advance()) return false;
      if (IsWord("GRAYED") || IsWord("INACTIVE")) {
        item.flags |= MenuItemTemplate::kGrayed;
      } else if (IsWord("CHECKED")) {
        item.flags |= MenuItemTemplate::kChecked;
      } else if (!IsWord("HELP") && !IsWord("MENUBARBREAK") && !IsWord("MENUBREAK")) {
        problem_ = "unknown menu option";
        return false;
      }
      if (!Advance()) return false;
    }
    return true;
  }

  Lexer lexer_;
  Token token_;
  std::string problem_;
};

// "#n": the string table's text n.
void ResolveText(std::string& text) {
  // A lone "#" or a text without it stays as written.
  if (text.size() < 2 || text[0] != '#') return;
  uint32_t id = 0;
  const auto [end, ec] = std::from_chars(text.data() + 1, text.data() + text.size(), id);
  // The whole rest must be a number: "#120" is looked up, while "#120a" and "# 1" stay literal.
  if (ec != std::errc() || end != text.data() + text.size()) return;
  text = GetResString(id);
}

// Goes down into the popups; an item without entries of its own ends the descent.
void ResolveMenu(std::vector<MenuItemTemplate>& items) {
  for (MenuItemTemplate& item : items) {
    ResolveText(item.text);
    ResolveMenu(item.items);
  }
}

std::string_view KindName(ResourceFile::Kind kind) {
  return kind == ResourceFile::Kind::kMenu ? "menu" : "dialog";
}

// The kind chooses both the path and what the file must hold.
ResourceFile LoadOrDie(ResourceFile::Kind kind, int id) {
  ResourceFile resource;
  std::string error;
  const std::string path =
      kind == ResourceFile::Kind::kMenu ? MenuResourcePath(id) : DialogResourcePath(id);
  if (!LoadResourceFile(path, kind, id, resource, error)) {
    ReportFatalError("Error creating %s %d: %s", std::string(KindName(kind)).c_str(), id,
                     error.c_str());
  }
  return resource;
}

}  // namespace

// Empties `resource` at the start and again on failure, so the caller is not left with a half-read
// layout or remains of an earlier one.
bool ParseResourceFile(std::string_view text, ResourceFile& resource, std::string& error) {
  resource = {};
  // Drops a UTF-8 byte order mark, which the lexer would refuse as an unexpected character.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  Parser parser(text);
  if (parser.Parse(resource, error)) return true;
  resource = {};
  return false;
}

// Handles both parts without asking for the kind; the part the file did not fill is empty and has
// nothing to resolve.
void ResolveResourceTexts(ResourceFile& resource) {
  ResolveText(resource.dialog.caption);
  for (DialogItem& item : resource.dialog.items) ResolveText(item.text);
  ResolveMenu(resource.menu);
}

std::string DialogResourcePath(int id) {
  return "data\\ui\\resources\\dialog_" + std::to_string(id) + ".rc";
}

std::string MenuResourcePath(int id) {
  return "data\\ui\\resources\\menu_" + std::to_string(id) + ".rc";
}

// On false, `error` starts with the path or names it. `resource` may still hold what was parsed
// when a later check failed, so use it only on true.
bool LoadResourceFile(std::string_view path, ResourceFile::Kind kind, int id,
                      ResourceFile& resource, std::string& error) {
  SuperFileMgr* files = GetSuperFileMgr();
  std::unique_ptr<DataStream> stream = files ? files->Open(path, TextMode::kAnsi) : nullptr;
  if (!stream) {
    error = "cannot read " + std::string(path);
    return false;
  }
  std::string bytes(static_cast<size_t>(stream->Remaining()), '\0');
  // Cuts the buffer to what was really read; leftover zero bytes would be refused by the lexer.
  bytes.resize(stream->Read(bytes.data(), bytes.size()));
  if (!ParseResourceFile(bytes, resource, error)) {
    error = std::string(path) + " " + error;
    return false;
  }
  // The id stands both in the file name and in the text. Comparing them catches a file copied
  // under a new name with its old id left inside.
  if (resource.kind != kind || resource.id != id) {
    error = std::string(path) + " holds " + std::string(KindName(resource.kind)) + " " +
            std::to_string(resource.id);
    return false;
  }
  if (kind == ResourceFile::Kind::kDialog) {
    // The check logs the first fault it finds.
    if (!platform::CheckDialogTemplate(resource.dialog)) {
      error = std::string(path) + ": the layout fails the dialog check";
      return false;
    }
  }
  // Comes last, so the string table is consulted only for a layout that passed the checks.
  ResolveResourceTexts(resource);
  return true;
}

platform::DialogTemplate LoadDialogResource(int id) {
  return LoadOrDie(ResourceFile::Kind::kDialog, id).dialog;
}

std::vector<platform::MenuItemTemplate> LoadMenuResource(int id) {
  return LoadOrDie(ResourceFile::Kind::kMenu, id).menu;
}

}  // namespace caldrix
