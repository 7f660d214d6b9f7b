/*
 * Tests the reading of dialog and menu resource scripts, first on text written in the tests, then
 * on the scripts the program ships. ParseResourceFile fills a ResourceFile, whose kind tells
 * whether its dialog or its menu holds the result, or it fails with an error that begins with a
 * line number. The inline tests fix how ids, styles and strings are translated and which text is
 * refused. The test of the shipped folder builds on that: it checks names, ids, bounds and string
 * references against the string table and the ids in kIdsUsed.
 */
#include "ui/resourcefile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "foundation/text/stringtable.h"
#include "platform/dialogtemplate.h"

namespace caldrix {
namespace {

using Kind = platform::DialogItem::Kind;
using platform::DialogItem;
using platform::MenuItemTemplate;

const std::filesystem::path kResources =
    std::filesystem::path(CALDRIX_SOURCE_DIR) / "data" / "ui" / "resources";

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

TEST(ResourceFileTest, ParsesADialogWithEveryControlKind) {
  const char* text = R"(// a comment
    /* and a block
       comment */
    500 DIALOGEX 0, 0, 200, 120
    STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_THICKFRAME
    CAPTION "Test ""quoted"""
    FONT 9, "Segoe UI", 400, 0, 0x1
    BEGIN
      LTEXT "Label", IDC_STATIC, 5, 5, 40, 8, SS_ENDELLIPSIS
      RTEXT "Right", 10, 50, 5, 40, 8
      GROUPBOX "Group", 11, 2, 20, 190, 60
      AUTORADIOBUTTON "A", 12, 8, 30, 40, 10, WS_GROUP | WS_TABSTOP
      AUTORADIOBUTTON "B", 13, 8, 42, 40, 10
      AUTOCHECKBOX "Check", 14, 60, 30, 60, 10
      EDITTEXT 15, 60, 42, 60, 12, ES_AUTOHSCROLL | ES_READONLY
      EDITTEXT 16, 125, 42, 60, 30, ES_MULTILINE | NOT WS_TABSTOP
      COMBOBOX 17, 8, 84, 80, 100, CBS_DROPDOWNLIST | WS_VSCROLL
      CONTROL "", 18, "msctls_progress32", WS_BORDER, 95, 84, 90, 10
      CONTROL "", 19, "Placeholder", 0, 95, 96, 90, 10
      CONTROL "x", 20, "Button", BS_AUTOCHECKBOX | WS_TABSTOP, 8, 100, 40, 10
      CONTROL "", 21, "ColorSwatch", WS_TABSTOP, 50, 100, 10, 10
      DEFPUSHBUTTON "OK", IDOK, 100, 104, 40, 14, WS_DISABLED
      PUSHBUTTON "#6168", IDCANCEL, 150, 104, 40, 14, NOT WS_VISIBLE
    END
  )";
  ResourceFile resource;
  std::string error;
  ASSERT_TRUE(ParseResourceFile(text, resource, error)) << error;
  EXPECT_EQ(resource.kind, ResourceFile::Kind::kDialog);
  const platform::DialogTemplate& d = resource.dialog;
  EXPECT_EQ(d.id, 500);
  // A doubled quote inside a script string stands for one quote character.
  EXPECT_EQ(d.caption, "Test \"quoted\"");
  EXPECT_EQ(d.font.face, "Segoe UI");
  EXPECT_EQ(d.font.points, 9);
  EXPECT_EQ(d.w, 200);
  EXPECT_EQ(d.h, 120);
  // The flags are compared whole: WS_THICKFRAME becomes kResizable, while DS_MODALFRAME, WS_POPUP
  // and WS_CAPTION must leave no bit behind.
  EXPECT_EQ(d.flags, platform::DialogTemplate::kResizable);
  struct Expected {
    int id;
    Kind kind;
    unsigned style;  // the dialog's bits and the control's own
  };
  // Each row gives the whole style, so an extra bit fails as well as a missing one. Edit 15 has
  // its tab stop without asking for it, and NOT WS_TABSTOP takes it from edit 16; radio 13 gets
  // none by default. The low bits are the control's own, such as 0x80 | 0x800 for ES_AUTOHSCROLL |
  // ES_READONLY. WS_VSCROLL and WS_BORDER leave nothing, and NOT WS_VISIBLE turns into kHidden.
  const Expected expected[] = {
      {-1, Kind::kStatic, 0x4000},
      {10, Kind::kStatic, 0x2},
      {11, Kind::kGroupBox, 0},
      {12, Kind::kRadio, DialogItem::kGroup | DialogItem::kTabStop},
      {13, Kind::kRadio, 0},
      {14, Kind::kCheck, DialogItem::kTabStop},
      {15, Kind::kEdit, DialogItem::kTabStop | 0x80 | 0x800},
      {16, Kind::kEditMulti, 0x4},
      {17, Kind::kDropList, DialogItem::kTabStop | 0x3},
      {18, Kind::kProgress, 0},
      {19, Kind::kPlaceholder, 0},
      {20, Kind::kCheck, DialogItem::kTabStop | 0x3},
      {21, Kind::kCustom, DialogItem::kTabStop},
      {1, Kind::kDefPush, DialogItem::kTabStop | DialogItem::kDisabled},
      {2, Kind::kPush, DialogItem::kTabStop | DialogItem::kHidden},
  };
  // Fatal on purpose: the loop below indexes both lists with the same i and would run past the
  // shorter one.
  ASSERT_EQ(d.items.size(), std::size(expected));
  for (size_t i = 0; i < d.items.size(); ++i) {
    EXPECT_EQ(d.items[i].id, expected[i].id) << i;
    EXPECT_EQ(d.items[i].kind, expected[i].kind) << i;
    EXPECT_EQ(d.items[i].style, expected[i].style) << i;
  }
  EXPECT_EQ(d.items[3].text, "A");
  EXPECT_EQ(d.items[14].text, "#6168");  // resolved only on load
  // The drop list keeps the height from the script although 84 + 100 = 184 lies below the dialog's
  // 120.
  EXPECT_EQ(d.items[8].h, 100);
}

TEST(ResourceFileTest, ParsesAMenuWithPopupsAndOptions) {
  const char* text = R"(5001 MENU
    BEGIN
      POPUP "&Soubor"
      BEGIN
        MENUITEM "&Nový\tCtrl+N", 57600
        MENUITEM SEPARATOR
        POPUP "Nedávné"
        BEGIN
          MENUITEM "Nic", 57616, GRAYED
        END
        MENUITEM "Mřížka", 1200, CHECKED
      END
    END)";
  ResourceFile resource;
  std::string error;
  ASSERT_TRUE(ParseResourceFile(text, resource, error)) << error;
  EXPECT_EQ(resource.kind, ResourceFile::Kind::kMenu);
  EXPECT_EQ(resource.id, 5001);
  ASSERT_EQ(resource.menu.size(), 1u);
  const MenuItemTemplate& file = resource.menu[0];
  EXPECT_EQ(file.kind, MenuItemTemplate::Kind::kPopup);
  EXPECT_EQ(file.text, "&Soubor");
  // The inner END closes only the nested popup, so the checked item after it must come back as the
  // fourth entry of the outer one.
  ASSERT_EQ(file.items.size(), 4u);
  // In the raw string above, \t is a backslash and a letter; here it is a real tab. The parser has
  // to do the conversion.
  EXPECT_EQ(file.items[0].text, "&Nový\tCtrl+N");
  EXPECT_EQ(file.items[0].id, 57600);
  EXPECT_EQ(file.items[1].kind, MenuItemTemplate::Kind::kSeparator);
  EXPECT_EQ(file.items[2].items.at(0).flags, unsigned(MenuItemTemplate::kGrayed));
  EXPECT_EQ(file.items[3].flags, unsigned(MenuItemTemplate::kChecked));
}

TEST(ResourceFileTest, RefusesTextOutsideTheSubsetAndNamesTheLine) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"", "line 1: expected resource id"},
      {"5 ACCELERATORS\nBEGIN\nEND", "line 1: expected DIALOGEX or MENU"},
      {"5 DIALOGEX 0, 0, 10\nBEGIN\nEND", "line 2: expected ','"},
      {"5 DIALOGEX 0, 0, 10, 10\nBEGIN\n  LISTBOX 3, 0, 0, 5, 5\nEND",
       "line 3: unknown control LISTBOX"},
      {"5 DIALOGEX 0, 0, 10, 10\nBEGIN\n  LTEXT \"a, 3, 0, 0, 5, 5\nEND",
       "line 3: unterminated string"},
      {"5 DIALOGEX 0, 0, 10, 10\nBEGIN\n  LTEXT \"a\", 3, 0, 0, 5, 5, SS_WHATEVER\nEND",
       "line 3: unknown style SS_WHATEVER"},
      {"5 DIALOGEX 0, 0, 10, 10\nBEGIN\n  LTEXT \"a\", 3, 0, 0, 5, 5\n", "line 4: missing END"},
      {"5 DIALOGEX 0, 0, 10, 10\nBEGIN\nEND\n6 MENU\nBEGIN\nEND",
       "line 4: text after the resource (one resource per file)"},
      {"5 DIALOGEX 0, 0, 10, 10 /* open", "line 1: unterminated comment"},
      {"5 MENU\nBEGIN\n  MENUITEM \"a\", 3, BOLD\nEND", "line 3: unknown menu option"},
      {"5 DIALOGEX 0, 0, 10, 10\nBEGIN\n  LTEXT \"a\", 99999999999, 0, 0, 5, 5\nEND",
       "line 3: bad number '99999999999,'"},
  };
  for (const auto& c : cases) {
    ResourceFile resource;
    std::string error;
    EXPECT_FALSE(ParseResourceFile(c.text, resource, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
    // A refused text must leave no half-read result that looks usable. This holds even for the
    // case where a complete dialog is followed by a second resource.
    EXPECT_EQ(resource.kind, ResourceFile::Kind::kNone);
  }
}

// The ids each class of the program asks its dialog resources for.
const std::map<int, std::set<int>> kIdsUsed = {
    {4057, {4371, 3221, 2}},             // ProgressDlg
    {4058, {4371, 3221, 2}},             // ProgressDlg, tall
    {4067, {3345, 3346, 3347, 2, 9}},    // WizardDialog
    {4080, {1, 2, 9, 902, 3117, 3118}},  // FovDlg (view)
    {4433, {1, 2, 9, 7132, 7133}},       // SmoothnessDlg
};

// A menu item's command text gives the help bar its line while the item is highlighted. The
// items of the move-to-layer range (12000 on) stand for layers and are named by them.
void ExpectEveryCommandHasAText(const std::vector<platform::MenuItemTemplate>& items,
                                const StringTable& strings) {
  for (const platform::MenuItemTemplate& item : items) {
    // A popup needs no text of its own here; only the items inside it are checked, to whatever
    // depth they nest.
    if (item.kind == platform::MenuItemTemplate::Kind::kPopup)
      ExpectEveryCommandHasAText(item.items, strings);
    if (item.kind != platform::MenuItemTemplate::Kind::kItem || item.id >= 12000) continue;
    const std::string* text = strings.Find(static_cast<uint32_t>(item.id));
    EXPECT_TRUE(text && !text->empty()) << "menu item " << item.id << " " << item.text;
  }
}

TEST(ResourceFileTest, EveryShippedFileParsesAndHoldsWhatItsClassUses) {
  StringTable strings;
  // Fatal, because without the strings each later lookup would fail and bury the real cause.
  ASSERT_TRUE(strings.LoadFolder(std::filesystem::path(CALDRIX_SOURCE_DIR) / "data" / "strings"));
  std::set<int> dialogs;
  for (const auto& entry : std::filesystem::directory_iterator(kResources)) {
    const std::string name = entry.path().filename().string();
    if (entry.path().extension() != ".rc") continue;
    SCOPED_TRACE(name);
    ResourceFile resource;
    std::string error;
    ASSERT_TRUE(ParseResourceFile(ReadFile(entry.path()), resource, error)) << error;
    const std::string prefix = resource.kind == ResourceFile::Kind::kMenu ? "menu_" : "dialog_";
    // The id inside the file must agree with its name, since a dialog is looked up by number: the
    // death test below shows id 9999 leading to dialog_9999.rc.
    EXPECT_EQ(name, prefix + std::to_string(resource.id) + ".rc");
    if (resource.kind == ResourceFile::Kind::kMenu) {
      ExpectEveryCommandHasAText(resource.menu, strings);
      continue;
    }
    const platform::DialogTemplate& d = resource.dialog;
    dialogs.insert(d.id);
    // Unique ids and every item inside the dialog (what the toolkit checks), said here item
    // by item.
    EXPECT_TRUE(platform::CheckDialogTemplate(d));
    std::set<int> ids;
    for (const DialogItem& item : d.items) {
      // Labels that share IDC_STATIC (-1) may repeat, so only positive ids have to be unique;
      // insert reports a duplicate through second.
      if (item.id > 0) {
        EXPECT_TRUE(ids.insert(item.id).second) << "id " << item.id;
      }
      EXPECT_GE(item.x, 0) << item.id;
      EXPECT_GE(item.y, 0) << item.id;
      EXPECT_LE(item.x + item.w, d.w) << item.id;
      // A drop list's height in a script includes its opened list, which may hang below the
      // dialog, so its bottom edge is not checked.
      if (item.kind != Kind::kDropList) {
        EXPECT_LE(item.y + item.h, d.h) << item.id;
      }
      // A text such as "#6168" refers to string 6168. The size test lets a lone "#" pass as plain
      // text; anything else that is not a number after the "#" makes stoul throw, which fails the
      // test.
      if (item.text.size() > 1 && item.text[0] == '#') {
        const std::string* text = strings.Find(std::stoul(item.text.substr(1)));
        EXPECT_TRUE(text && !text->empty()) << item.text;
      }
    }
    // A dialog without an entry in kIdsUsed is accepted here after the general checks.
    if (const auto used = kIdsUsed.find(d.id); used != kIdsUsed.end()) {
      for (int id : used->second)
        EXPECT_TRUE(ids.count(id)) << "dialog " << d.id << " lacks " << id;
    }
  }
  // The loop above sees only files that exist, so a dialog listed in kIdsUsed whose file is gone
  // is caught here.
  for (const auto& [id, used] : kIdsUsed) EXPECT_TRUE(dialogs.count(id)) << "no file for " << id;
}

TEST(ResourceFileDeathTest, AMissingDialogResourceIsFatal) {
  // The call runs in a child process, as it ends the program. The expected message is a regular
  // expression: its dots match any character, so either kind of path separator fits.
  EXPECT_EXIT(LoadDialogResource(9999), ::testing::ExitedWithCode(EXIT_FAILURE),
              "Error creating dialog 9999: cannot read data.ui.resources.dialog_9999.rc");
}

}  // namespace
}  // namespace caldrix
