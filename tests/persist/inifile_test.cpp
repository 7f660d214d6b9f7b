/*
 * Checks that IniFile returns values by section and key as the Windows profile functions do, and
 * that it understands the same text in several encodings. Text is parsed from memory and queried
 * through Get, which tells an absent key (no value) from a key with nothing after the equals sign
 * (empty text).
 */
#include "persist/inifile.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "streamtestutil.h"

namespace caldrix {
namespace {

TEST(IniFileTest, ValuesAsTheProfileFunctionsReadThem) {
  IniFile file;
  // Blanks around names and values are dropped, but quotes protect the ones inside them. Only the
  // first equals sign splits a line, so "Formula=a=b" gives "a=b", and a line without one is
  // passed over.
  file.Parse(
      "; Installation constants\r\n"
      "[Default]\r\n"
      "Company = Garden Works \r\n"
      "DocumentsDirectory=D:\\Docs\\temp\r\n"
      "Quoted=\"  spaced  \"\r\n"
      "Empty=\r\n"
      "company=second\r\n"
      "no equals sign\r\n"
      "Formula=a=b\n"
      "[ Options ]\n"
      "MaxWalkthruSpeed=250.5\n");
  const struct {
    const char* section;
    const char* key;
    std::optional<std::string> value;
  } cases[] = {
      {"Default", "Company", "Garden Works"},
      {"DEFAULT", "COMPANY", "Garden Works"},  // names without case; the first entry wins
      {"Default", "DocumentsDirectory", "D:\\Docs\\temp"},  // no escapes
      {"Default", "Quoted", "  spaced  "},
      {"Default", "Empty", ""},
      {"Default", "Formula", "a=b"},
      {"Default", "Missing", std::nullopt},
      {"Options", "MaxWalkthruSpeed", "250.5"},
      {"Options", "Company", std::nullopt},
      {"Other", "Company", std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(file.Get(c.section, c.key), c.value) << c.section << "/" << c.key;
}

TEST(IniFileTest, TextForms) {
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"utf-8", "[Default]\nPhotoAppFull=Zahrádka\n"},
      {"utf-8 mark", "\xEF\xBB\xBF[Default]\nPhotoAppFull=Zahrádka\n"},
      {"utf-16", test::WideTextFile("[Default]\r\nPhotoAppFull=Zahrádka\r\n")},
      {"ansi",
       "[Default]\nPhotoAppFull=Zahr\xE1"
       "dka\n"},
  };
  for (const auto& c : cases) {
    // A new object for each case, so no value can come from the case before.
    IniFile file;
    file.Parse(c.bytes);
    EXPECT_EQ(file.Get("Default", "PhotoAppFull"), "Zahrádka") << c.name;
  }
  IniFile missing;
  // A failed Read leaves an object that can still be queried and simply holds nothing.
  EXPECT_FALSE(missing.Read("/nonexistent/default.ini"));
  EXPECT_EQ(missing.Get("Default", "Company"), std::nullopt);
}

}  // namespace
}  // namespace caldrix
