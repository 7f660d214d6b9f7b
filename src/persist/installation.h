#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The installation's constants ("default.ini" in the program folder, section [Default]), the
// expert switches of "options.ini" beside it (section [Options]) and the folder of cached
// high-detail plant files.

namespace caldrix {

struct InstallationConstants {
  std::string DocumentsDirectory;  // the documents root; empty: the user's documents folder
  std::string Company;             // the company level of the profile and user-data folders
  std::string CompanyWebsite;
  std::string DesignerAppFull;     // the product folder under the documents root
  std::string DesignerAppPartial;  // the companion designer program; empty: none
  std::string PhotoAppFull;        // the program name, caption of every message box
  std::string PhotoAppPartial;     // the short program name
  std::string PicEdAppPartial;     // the companion picture editor; empty: none
  std::string SupportExe;
  std::string UpdateServer;
  std::string LocationServer;  // the place-name look-up's service, "https://host"; empty: none
  std::string UpdateWebsite;
  std::string TutorialsWebsite;
  std::string ACProduct;     // the product code; its first four characters pick productIndex
  std::string DesignerIcon;  // the designer commands' icon (its number + 121); empty: none
  std::string PhotoHelpFile;
  std::string PhotoHelpWebsite;
  int32_t EnablePlantCatalog = 1;
  int32_t PropDlgMinWidth = 180;  // the property panel's minimum width in pixels
  // The position of ACProduct's code in the table of product codes; -1 when none matches.
  int32_t productIndex = -1;

  // The property panel's default width: its minimum and 10.
  int32_t PropDlgDefaultWidth() const { return PropDlgMinWidth + 10; }
  // The profile's name below the company: "<DesignerAppFull>\Photo", or PhotoAppFull when
  // DesignerAppFull is empty.
  std::string ProfileName() const;
};

// The product codes are "C000" to "C100" (101 codes): the position of the first four
// characters of `code`, compared ignoring case; -1 for a shorter code or no match.
int32_t FindProductIndex(std::string_view code);

// Reads "default.ini" of the program folder (never of the current folder). A missing file
// or key leaves a text empty (at most 2047 characters are kept) and a number at its default,
// as does a number that is not one.
InstallationConstants ReadDefaultIni();

// True when the program runs inside its own source tree (the program folder holds
// "src\app\main.cpp"): a developer's installation, in developer mode like "-testmenu".
bool RunsInSourceTree();

// The run's constants: all empty until start-up sets them.
const InstallationConstants& GetInstallation();
void SetInstallation(const InstallationConstants& constants);

// Values of "options.ini" in the program folder, section [Options], read at each call; a
// missing file, key or a value that is not a number gives the default. Texts keep at most
// 1023 characters. Keys the program reads: "MaxWalkthruSpeed" (float, 100),
// "OculusTurnDelta" (float, 30), "ShowOculusPerf" (0), "MaxCustomModelTris" (1000000),
// "EnforceModelWizDir" (1), "SprinklerAreaColor" (text), "PromptText" (1), "D2DHWAccel" (1),
// "LogoBottomOnly" (0), "DensivoCacheDir" (text).
int32_t GetOptionInt(std::string_view key, int32_t defaultValue);
std::string GetOptionString(std::string_view key, std::string_view defaultValue);
float GetOptionFloat(std::string_view key, float defaultValue);
// The largest selection, in triangles, that the model creation wizard and the conversion to
// a custom model take ("MaxCustomModelTris").
int MaxCustomModelTriangles();

// The folder of the cached high-detail plant files, ending with "\": the "DensivoCacheDir"
// option when it can be created and written to (logged as "Densivo plant cache: <folder>"),
// else, after the line "Error accessing <test file>. Using default.", the Custom Data
// folder's "hdplant\cache\". Decided at the first call; later calls return the same folder.
std::string GetDensivoCacheFolder();
// Forgets the decision (tests).
void ResetDensivoCacheFolder();

}  // namespace caldrix
