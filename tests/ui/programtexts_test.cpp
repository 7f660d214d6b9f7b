// The texts a user reads are Czech and name no product but the program's own: every text of
// the string table, every dialog and menu template and the folders the program makes for the
// user. A text that slips back into English or into a name no user knows fails here with its
// number or file.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/text/stringtable.h"
#include "persist/defaultfolders.h"
#include "platform/dialogtemplate.h"
#include "platform/menu.h"
#include "support/programtext.h"
#include "ui/resourcefile.h"

namespace caldrix {
namespace {

namespace fs = std::filesystem;

const fs::path kSourceDir(CALDRIX_SOURCE_DIR);

// The largest text number the table may hold, with room to spare.
constexpr uint32_t kLastTextNumber = 70000;

std::string Faults(std::string_view text) { return test::ProgramTextFaults(text); }

TEST(ProgramTextsTest, FaultsFindsForeignNamesAndEnglishWordsOnly) {
  const struct {
    const char* text;
    bool faulty;
  } cases[] = {
      {"Densivo Seed Revuvuvo®", true},
      {"Průchod Tervalo", true},
      {"Deck Wizard", true},
      {"Add Hedge $BAR $LCLICK to draw hedge", true},
      {"Cesta", false},
      {"Plot", false},
      {"Doplnit živý plot $BAR $LCLICK kreslit živý plot $BAR $F1", false},
      {"Upravit okraj<#4>", false},
      {"Výška 1", false},
      {"ze složky plant_picture2 v řadách", false},
      {"<a msg=\"HELP\">Klepněte pro další nápovědu.</a>", false},
      {"post_https://katalog.example/orvek/pdfform_p.asp", false},
  };
  for (const auto& c : cases) EXPECT_EQ(!Faults(c.text).empty(), c.faulty) << c.text;
}

TEST(ProgramTextsTest, StringTableIsCzechWithoutForeignNames) {
  StringTable table;
  ASSERT_TRUE(table.LoadFolder(kSourceDir / "data" / "strings"));
  size_t seen = 0;
  for (uint32_t id = 1; id <= kLastTextNumber; ++id) {
    const std::string* text = table.Find(id);
    if (!text) continue;
    ++seen;
    const std::string faults = Faults(*text);
    EXPECT_TRUE(faults.empty()) << id << " \"" << *text << "\":" << faults;
  }
  EXPECT_EQ(seen, table.Size()) << "a text numbered above " << kLastTextNumber;
}

void CheckMenu(const std::vector<platform::MenuItemTemplate>& items, const std::string& file) {
  for (const platform::MenuItemTemplate& item : items) {
    const std::string faults = Faults(item.text);
    EXPECT_TRUE(faults.empty()) << file << " \"" << item.text << "\":" << faults;
    CheckMenu(item.items, file);
  }
}

TEST(ProgramTextsTest, DialogAndMenuTemplatesAreCzechWithoutForeignNames) {
  ASSERT_TRUE(LoadStringTable(kSourceDir));
  size_t files = 0;
  for (const fs::directory_entry& entry :
       fs::directory_iterator(kSourceDir / "data" / "ui" / "resources")) {
    if (entry.path().extension() != ".rc") continue;
    ++files;
    const std::string file = entry.path().filename().string();
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    ResourceFile resource;
    std::string error;
    ASSERT_TRUE(ParseResourceFile(bytes.str(), resource, error)) << file << ": " << error;
    ResolveResourceTexts(resource);
    const std::string captionFaults = Faults(resource.dialog.caption);
    EXPECT_TRUE(captionFaults.empty()) << file << " caption:" << captionFaults;
    for (const platform::DialogItem& item : resource.dialog.items) {
      const std::string faults = Faults(item.text);
      EXPECT_TRUE(faults.empty()) << file << " item " << item.id << " \"" << item.text
                                  << "\":" << faults;
    }
    CheckMenu(resource.menu, file);
  }
  EXPECT_GT(files, 0u);
}

TEST(ProgramTextsTest, TheUsersFoldersHaveCzechNames) {
  InitDefaultFolders("", "Caldrix");
  for (int kind = 0; kind < kFolderKindCount; ++kind) {
    // "Custom Data" is a data path that designs name: it keeps its name.
    if (kind == kFolderCustomData) continue;
    const std::string folder = GetDefaultFolder(kind);
    const std::string faults = Faults(folder);
    EXPECT_TRUE(faults.empty()) << kind << " " << folder << ":" << faults;
  }
  InitDefaultFolders("", "");
}

TEST(ProgramTextsTest, InstallationNamesOnlyTheProgram) {
  std::ifstream in(kSourceDir / "default.ini");
  ASSERT_TRUE(in);
  std::string line;
  while (std::getline(in, line)) {
    // Section and key names are the file's format; the values are what the program shows.
    const size_t equals = line.find('=');
    if (line.empty() || line[0] == ';' || equals == std::string::npos) continue;
    const std::string_view value = std::string_view(line).substr(equals + 1);
    // A data path ("data\help\") names a folder of the program's own library, not a word.
    if (value.find('\\') != std::string_view::npos) continue;
    const std::string faults = Faults(value);
    EXPECT_TRUE(faults.empty()) << line << ":" << faults;
  }
}

}  // namespace
}  // namespace caldrix
