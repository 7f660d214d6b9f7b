/*
 * Turns argv into a StartupOptions record. ParseStartupOptions puts a parser over a local record,
 * ParseCommandLine decides for each argument whether it is a switch and strips its prefix, and
 * ParseParam files the text. ArgMode carries state from one argument to the next: some switches
 * set it, and it decides what the following plain arguments mean, so they must arrive in
 * command-line order.
 */
#include "app/cmdline.h"

#include <cstdint>
#include <string>

#include "foundation/text/numbertext.h"
#include "foundation/text/textutils.h"
#include "platform/text.h"

namespace caldrix {

namespace {

constexpr std::string_view kAuthor = "author=";
constexpr int32_t kMinimumAuthorSize = 100;

bool IsAuthorSwitch(std::string_view text) {
  // A bare "author=" counts as the switch, while the folder switch below needs at least one
  // character after its "=".
  return text.size() >= kAuthor.size() &&
         platform::EqualsNoCase(text.substr(0, kAuthor.size()), kAuthor);
}

constexpr std::string_view kExportSamplesFolder = "exportsamples=";

bool IsExportFolderSwitch(std::string_view text) {
  return text.size() > kExportSamplesFolder.size() &&
         platform::EqualsNoCase(text.substr(0, kExportSamplesFolder.size()), kExportSamplesFolder);
}

// Has to accept every name ParseParam handles: one left out here would still work after "-", but
// after "/" it would be taken for a path.
bool IsKnownSwitch(std::string_view text) {
  for (std::string_view name : {"exportsamples", "testmenu", "autotest", "editdesign",
                                "importdesign", "devicerecovery", "fps"})
    if (platform::EqualsNoCase(text, name)) return true;
  return IsAuthorSwitch(text) || IsExportFolderSwitch(text);
}

// Clamps where a plain cast would wrap: 4294967396 would become 100 and pass the minimum size.
int32_t ToInt32(int64_t value) {
  return static_cast<int32_t>(value < INT32_MIN   ? INT32_MIN
                              : value > INT32_MAX ? INT32_MAX
                                                  : value);
}

// A plain argument that names a document the program opens: a design, or a plant of the
// library ("data\plant\...\x.cxm"; "/" separates folders on this system too).
bool NamesDocument(std::string_view text) {
  constexpr auto npos = std::string_view::npos;
  if (FindSubstringNoCase(text, ".oyp") != npos) return true;
  const bool inPlants = FindSubstringNoCase(text, "data\\plant") != npos ||
                        FindSubstringNoCase(text, "data/plant") != npos;
  return inPlants && FindSubstringNoCase(text, ".cxm") != npos;
}

}  // namespace

void CmdLine::ParseAuthorSize(std::string_view size) {
  options_.AuthorMode = true;
  options_.AuthorWidth = ToInt32(ParseCInteger(size));
  // The height follows the width's digits and one separator character, whatever it is.
  size_t digits = 0;
  while (digits < size.size() && size[digits] >= '0' && size[digits] <= '9') ++digits;
  // For "1024x768" the count stops at 4 and moves to 5, so the height is read from "768". For
  // "1024" it stays 4 and the height text is empty.
  if (digits < size.size()) ++digits;
  options_.AuthorHeight = ToInt32(ParseCInteger(size.substr(digits)));
  if (options_.AuthorWidth < kMinimumAuthorSize || options_.AuthorHeight < kMinimumAuthorSize)
    options_.AuthorMode = false;
}

void CmdLine::ParseParam(std::string_view text, bool isSwitch, bool /*isLast*/) {
  if (isSwitch) {
    auto is = [&](std::string_view name) { return platform::EqualsNoCase(text, name); };
    if (is("exportsamples")) {
      options_.ExportSamplesMode = true;
    } else if (IsExportFolderSwitch(text)) {
      options_.ExportSamplesMode = true;
      options_.ExportSamplesFolder = std::string(text.substr(kExportSamplesFolder.size()));
    } else if (is("testmenu")) {
      options_.ShowTestMenu = true;
      options_.DeveloperMode = true;
    } else if (is("autotest")) {
      options_.AutoTestMode = true;
    } else if (is("editdesign")) {
      ArgMode = 1;
    } else if (is("importdesign")) {
      ArgMode = 1;
      options_.ImportDesignMode = true;
    } else if (is("devicerecovery")) {
      options_.DeviceRecoveryMode = true;
      ArgMode = 4;
    } else if (IsAuthorSwitch(text)) {
      ParseAuthorSize(text.substr(kAuthor.size()));
    } else if (is("fps")) {
      options_.ShowFps = true;
    }
    // Other switches leave ArgMode alone, so "-editdesign -fps a b c" still takes "a" as the
    // temporary file.
    return;
  }
  // After "-editdesign", three plain arguments move the mode from 1 to 2 to 3. Modes 3 and 4 do
  // not advance, so a further plain argument overwrites the last one.
  switch (ArgMode) {
    case 0:
      if (NamesDocument(text)) options_.StartupFile = std::string(text);
      break;
    case 1:
      options_.EditTempFile = std::string(text);
      ArgMode = 2;
      break;
    case 2:
      options_.EditCallerName = std::string(text);
      ArgMode = 3;
      break;
    case 3:
      options_.EditDesignFile = std::string(text);
      options_.StartupFile = std::string(text);
      break;
    case 4:
      options_.RecoveryFile = std::string(text);
      break;
    default:
      break;
  }
}

void CmdLine::ParseCommandLine(int argc, const char* const* argv) {
  for (int i = 1; i < argc; ++i) {
    // A null entry becomes an empty plain argument, which still uses up a position in an edit
    // request.
    const std::string_view argument = argv[i] ? argv[i] : "";
    const bool isSwitch =
        !argument.empty() &&
        (argument.front() == '-' || (argument.front() == '/' && IsKnownSwitch(argument.substr(1))));
    ParseParam(isSwitch ? argument.substr(1) : argument, isSwitch, i == argc - 1);
  }
}

StartupOptions ParseStartupOptions(int argc, const char* const* argv) {
  StartupOptions options;
  CmdLine(options).ParseCommandLine(argc, argv);
  return options;
}

}  // namespace caldrix
