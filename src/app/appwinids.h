#pragma once

#include <cstdint>
#include <string_view>

#include "ui/layercommands.h"
#include "view/editviewsdlg.h"

// The command ids, texts and sizes that the main frame's parts (its construction, layout,
// commands and refresh, in the appwin*.cpp files) share.

namespace caldrix::detail::appwin {

// The commands of the design's objects that the session runs (edit, arrange, outline, copy
// and paste); those whose operation is not in this build are refused there and logged here.
inline constexpr int kSceneCommands[] = {
    57634, 57635, 57637, 1072, 1004, 1005, 1012, 1052, 1056, 1006, 1007, 1064, 1065, 1239, 1240,
    1241,  9544,  9545,  9546, 9547, 1074, 1075, 1076, 1077, 1078, 1079, 1080, 1081, 1003, 1008,
    1060,  1061,  1010,  1011, 9967, 1082, 1083, 1084, 1085, 1087, 1088, 1040, 1041, 1062, 1073};

// Commands that are accepted and do nothing.
inline constexpr int kEmptyCommands[] = {1053, 1255, 1907, 9620, 9948, 10125, 10595};

// The generic transforms pass 1: in point editing they become the point tools.
inline constexpr int kTransformCommands[] = {1701, 1704, 1705};
inline constexpr int kOrbitCommand = 1702;
inline constexpr int kRecordUiTestCommand = 1257;
inline constexpr int kPlayUiTestCommand = 1258;
inline constexpr int kPlaybackTimerId = 1;
inline constexpr int kZoomRectCommand = 1713;
inline constexpr int kOrbitTool = 4;
inline constexpr int kSelectMoveTool = 5;
inline constexpr int kRulerOriginCommand = 1804;
inline constexpr int kRulerOriginTool = 89;

inline constexpr int kHelpCommand = 1018;
inline constexpr int kProgramSettingsCommand = 1031;
inline constexpr int kGraphicsSettingsCommand = 10371;
inline constexpr int kShowHideCommand = 1036;
inline constexpr int kFieldOfViewCommand = 4082;
inline constexpr int kSavedViewsCommand = EditViewsDlg::kCommandId;
inline constexpr int kViewImageCommand = 1049;
inline constexpr int kRenderViewToFileCommand = 1050;
inline constexpr int kPrintViewCommand = 1046;
inline constexpr int kPrintSetupCommand = 57606;
inline constexpr int kPrintPhotoCommand = 1048;
inline constexpr int kPrintPlanCommand = 1043;
inline constexpr int kPrintPlanAgainCommand = 1045;  // the same print as 1043
inline constexpr int kPlanToFileCommand = 1044;
inline constexpr int kPlanToFileAgainCommand = 1051;  // the same export as 1044
inline constexpr int kPrintPictureFileCommand = 1047;
inline constexpr int kPageSetupCommand = 57605;
// "Chyba při záznamu %s. ..." for a picture file that could not be written.
inline constexpr uint32_t kFileWriteErrorString = 6208;
inline constexpr int kScreenshotFolder = 2;
inline constexpr int kExitCommand = 57665;
inline constexpr int kHelpbarCommand = 907;
inline constexpr int kCheckUpdatesCommand = 1022;
// What the welcome screen's choices run.
inline constexpr int kOpenCommand = 57601;
inline constexpr int kOpenSampleCommand = 1014;
inline constexpr int kPictureWizardCommand = 1910;
inline constexpr int kZoomToSelectionCommand = 1904;
inline constexpr int kTestMenuPosition = 6;
inline constexpr int kEditMenuPosition = 1;
inline constexpr int kEditMenuTitle = 9160;
inline constexpr int kExitAndReturnText = 8596;
inline constexpr int kPlantCatalogCommand = 9977;
inline constexpr int kPlantListExportCommand = 1196;
inline constexpr int kFirstMoveToLayer = layercmd::kFirstMoveToLayer;
// File commands.
inline constexpr int kNewCommand = 57600;
inline constexpr int kSaveCommand = 57603;
inline constexpr int kSaveAsCommand = 57604;
inline constexpr int kArchiveCommand = 950;
// Display toggles and the navigation wheel's positions 0 .. 8.
inline constexpr int kAngleSnapCommand = 1000;
inline constexpr int kAutoDimCommand = 1001;
inline constexpr int kSnapCommand = 1016;
inline constexpr int kGridCommand = 1042;
inline constexpr int kRulersCommand = 1242;
inline constexpr int kToolLabelsCommand = 8351;
inline constexpr int kFirstNavWheelCommand = 10266;
inline constexpr int kNavWheelPositions = 9;
inline constexpr int kPauseCommand = 10435;
inline constexpr int kWalkthroughCommand = 5103;
inline constexpr int kNightCommand = 1999;
// The picture import: this edition imports the background photo.
inline constexpr int kPhotoImportCommand = 1910;
inline constexpr int kCreateMovieCommand = 1002;
inline constexpr int kVideoImportCommand = 10791;
// Help and information.
inline constexpr int kSupportCommand = 1020;
inline constexpr int kTutorialsCommand = 1021;
inline constexpr int kCompanyPageCommand = 1023;
inline constexpr int kAboutCommand = 57664;
inline constexpr int kNotSupportedCommand = 9801;
inline constexpr uint32_t kSupportContactText = 6207;
inline constexpr uint32_t kNoSupportPageText = 19101;
inline constexpr uint32_t kNoTutorialsPageText = 19102;
inline constexpr uint32_t kNotInThisBuildText = 19104;

inline constexpr std::string_view kProfileSection = "Settings";
inline constexpr std::string_view kLogoPath = "data\\logo\\orvek_photo_toolbar_logo.png";

// The toolbar skins' state rows in 96-dpi pixels when the theme gives no toolbar skin of its
// own: labelled palette buttons are taller.
inline constexpr int kLabelledSkinRow = 44;
inline constexpr int kPlainSkinRow = 40;

}  // namespace caldrix::detail::appwin
