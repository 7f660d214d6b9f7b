#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/math/point3.h"
#include "persist/location.h"
#include "persist/plantsearchfilter.h"
#include "persist/timeofdaypreset.h"

// Every user preference and every per-design setting of the program. The program preferences
// live in the profile section "Settings"; the design settings in the design file's
// "[Settings]" block. Closing a design reloads the program settings, so design settings never
// carry over to the next design.

namespace caldrix {

class Hash64;

class FileMgr;
class PersistStream;

// What the settings need from the application and the file stack. Each is optional; without
// it the settings behave as on a system without that service (no fonts listed, no printer,
// no files, never paused).
struct SettingsServices {
  // The file stack through which data files are found and listed (not owned).
  FileMgr* files = nullptr;
  // Index of a font family in the application's font list, with the application's fallback.
  std::function<int(const std::string& family)> findFontWithFallback;
  // The application's simulation pause (paused while its counter is above 0).
  std::function<bool()> isSimulationPaused;
  std::function<void(bool paused)> setSimulationPaused;
  // Puts portrait (1) or landscape (anything else) into the printer settings.
  std::function<void(int orientation)> setPrinterOrientation;
  // The file opens through the file stack and is a PCM wave file of at least 44100 Hz.
  std::function<bool(const std::string& path)> isPlayableWave;
  // The installation's minimum property panel width ("PropDlgMinWidth" of "default.ini").
  int propDlgMinWidth = 180;
};

// A colour 0xAABBGGRR: red in the low byte, alpha in the top byte.
using Colour = uint32_t;

class Settings {
 public:
  // Builds the ambient sound and movie music lists and loads the program settings. The
  // profile is the application's (GetAppProfile); without one every value is its default.
  explicit Settings(SettingsServices services = {});
  ~Settings();
  Settings(const Settings&) = delete;
  Settings& operator=(const Settings&) = delete;

  // The object the last LoadProgramSettings made global; null before the first one.
  static Settings* Global();

  const SettingsServices& services() const { return services_; }

  // ---- Program settings (profile section "Settings") -----------------------------------

  // Every field back to its default, the profile values on top, then the forced values; makes
  // this the global settings object. Bad profile values give defaults with one log line each.
  void LoadProgramSettings();
  // Writes every profile-stored field under its name in the form LoadProgramSettings reads,
  // so that the settings dialogs and this load agree on one encoding.
  void SaveProgramSettings() const;
  // Writes the one profile-stored field `name` (its profile name, as "AA" or
  // "AutoBackupFreq") in the same form; false for a name that is not a stored field or
  // when the profile refused the write. The settings dialogs write each value they change.
  bool SaveProgramValue(std::string_view name) const;
  // Gives the unit and time texts of the lower layers the current `Metric`, `DecimalSep` and
  // `Hour24`. Every load does this; a dialog that changes them calls it too.
  void PublishUnitSettings() const;

  void SaveCustomColors(const Colour colours[16]);
  // Adds every value the profile or the design block keeps to `key`: two keys differ when a
  // setting the program or the design stores changed between them.
  void AddToKey(Hash64& key) const;
  void SaveAutoExposure(bool on, int32_t decrement, int32_t increment);
  // `AutoBackupDir`, or the application's default backup folder when that is empty.
  std::string GetAutoBackupFolder() const;
  // Stores the folder with a closing "\"; the default backup folder itself is stored as empty.
  void SetAutoBackupFolder(std::string_view path);
  // The remembered folder of a folder kind, else that kind's default folder.
  std::string GetLastFolder(int kind) const;
  // Remembers ".ext" without its dot; other texts are ignored.
  void SaveBitmapExtension(std::string_view extension) const;
  // "." + the remembered extension, else `fallback`.
  std::string GetBitmapExtension(std::string_view fallback) const;
  // "DeviceType": "10" gives 1, "warp" 0, anything else 2.
  int GetDeviceType() const;

  // The render-feature masks a new design starts with ("RP_Design", "RP_Tervalo",
  // "RP_Movie", "RP_Screenshot"), and the graphics settings' reset grid. On the software
  // device the perspective view and the walkthrough leave out the effects that alone cost
  // more than a frame's time there (bloom, fog, sun shadows and sun rays, each a full-screen
  // pass or more, and the environment probes, six renders of the scene and a prefilter per
  // capture); movies and still images keep every effect. The masks of an opened design
  // are its own, and the graphics settings still turn every effect on.
  static std::array<uint32_t, 4> DefaultRenderMasks(bool software);
  // Effects the software device leaves out of the interactive masks by default (the
  // environment probes' capture alone takes seconds there).
  static constexpr uint32_t kSoftwareDeviceEffectsOff = 0x8 | 0x20 | 0x40 | 0x100 | 0x400;
  // Set by the application once it knows its render device is the software one; the next
  // load of the program settings (every new design) starts from that device's masks.
  bool softwareDevice = false;
  // Writes "DeviceType" for a type of GetDeviceType: "warp", "10" or "11". The device is made
  // with it at the next start.
  void SaveDeviceType(int type) const;
  // The current UTC time as an 8-byte file time in "UpdateCheckTime".
  void SaveUpdateCheckTime() const;

  void BuildAmbientSoundList();
  void BuildMovieMusicList();
  // Appends every entry of `AmbientSounds` as a relative data path.
  void GetAmbientSoundNames(std::vector<std::string>& list) const;
  // The file to play as ambient sound; empty for none or a missing file.
  std::string GetAmbientSoundPath(bool usePreset) const;

  // ---- Design settings (the design file's "[Settings]" block) --------------------------

  // Writes the block; the stream's Failed() tells whether it could be written whole.
  void SaveDesignSettings(PersistStream& stream) const;
  // Reads the block from the position (just after the "FileVersion" line). Without a block
  // the settings stay and the stream is back where it was. A key that the reader looks for
  // ahead and does not find leaves the position where the search began, so the rest of the
  // block and the sections after it still read.
  void LoadDesignSettings(PersistStream& stream);

  // ---- Time of day ---------------------------------------------------------------------

  // Fills the 24 presets from "timeofday.txt" (the user's "default\" folder first, then
  // "data\default\"). A file that cannot be read shows message 7000 and changes nothing; a
  // line that is not ten values shows message 7000 and stops there; a line whose numbers do
  // not read keeps that hour as it was, with one log line.
  void LoadTimeOfDayPresets();
  // The hour warped so that a valid location's sunrise and sunset fall on 6 and 18.
  float MapHourToSunTimes(float hour);
  // The lighting of any hour: a blend of the two neighbouring presets (23:xx blends towards
  // midnight's).
  void GetTimeOfDayPreset(float hour, TimeOfDayPreset& out);
  // The sun's angle over the horizon along its daily arc and its heading, radians.
  void GetSunPathHour(float hour, bool useLocation, float& angle, float& heading);

  // ---- Fields --------------------------------------------------------------------------
  // Lengths in inches, angles in radians unless marked degrees.

  std::array<int32_t, 2> MovieRes;
  float MovieFps;
  float MovieSoundFade;
  int32_t MovieBitrate;
  int32_t MovieFormat;
  int32_t MovieType;
  std::array<int32_t, 2> RenderToFileRes;
  int32_t RenderToFileType;
  int32_t RenderToFileStyle;
  int32_t RenderToPdfQuality;
  bool RenderToFilePt;
  int32_t RenderToFilePtSamples;
  bool FullScreenTervalo;
  std::array<float, 2> TWViewFactors;
  bool TWViewInverted;
  float TWViewWalkHeight;
  float TWViewTurnSpeed;
  int32_t TWWalkSpeed;
  int32_t TWRunSpeed;
  std::string TWCameraName;
  bool TWViewAutoLevel;
  bool TWViewStrafe;
  int32_t TWType;
  bool AutoDim;
  int32_t AutoDimMode;
  std::string AutoDimFontName;
  int32_t AutoDimFontIndex;
  int32_t AutoDimFontSize;
  Colour AutoDimColor;
  Colour PlanAutoDimColor;
  bool AngleSnap;
  bool ShowGrid;
  bool PlanarGrid;
  bool DisableGridSnapWhenHidden;
  float GridSize;
  float GridAngle;
  int32_t GridMajorLines;
  int32_t SnapTolerance;
  Colour GridColor;
  Colour GridMajorColor;
  float AngleSnapSize;
  float AngleSnapTolerance;
  bool SnapEnabled;
  uint32_t SnapTypes;
  bool ShowSnapTips;
  bool ShowSnapAids;
  std::string AmbientSound;
  int32_t SoundVolume;
  std::vector<std::string> AmbientSounds;
  std::vector<std::string> MovieMusic;
  bool Metric;
  bool Hour24;  // "24Hour"
  std::array<TimeOfDayPreset, 24> TimeOfDayPresets;
  float HourOfDay;
  std::string SkyStyle;
  uint32_t MoonStyle;
  uint32_t Season;
  int32_t WindAmt;
  int32_t WildlifeAmt;
  bool FireEnabled;
  bool FallingLeavesEnabled;
  bool TWSwapMouseButtons;
  bool AutoBackupEnabled;
  int32_t AutoBackupFreq;
  int32_t AutoBackupNumFiles;
  std::string AutoBackupDir;
  bool ShowIntro;
  int32_t TerrainResIndex;
  bool AddTerrainNearDetail;
  bool AddTerrainFarDetail;
  std::unique_ptr<caldrix::PlantSearchFilter> PlantSearchFilter;
  int32_t PlantZoneMap;
  Point3 CompassPos;
  float CompassSize;
  float CompassAngle;  // degrees
  int32_t PlantGrowth;
  bool Highlighting;
  float PrintScaleWorld;
  float PrintScalePaper;
  std::array<float, 2> DrawingSize;
  int32_t PrinterOutput;
  std::array<int32_t, 2> PrinterOutputFitPages;
  bool PrintGrid;
  bool PrintCropMarks;
  int32_t PrintQuality;
  int32_t Orientation;  // 1 portrait, otherwise landscape
  bool PrintBW;
  std::array<Colour, 16> CustomColors;
  Colour AddShapeColor;
  Colour SelGlowColor;
  Colour SelGlowLitColor;
  bool SelGlowEnabled;
  int32_t SelGlowAlpha;
  Colour PlanBackColor;
  Colour PlanAddShapeColor;
  bool ReverseZoom;
  int32_t MWZoomDelta;
  bool ZoomIntoOrtho;
  bool ZoomIntoPersp;
  bool ShowRulers;
  bool ShowHelpbar;
  bool ShowToolLabels;
  Point3 RulerOrigin;
  float TerrainMaterialSize;
  float TerrainMaterialAngle;
  float PerspFov;  // degrees
  float PrintDimLineWidth;
  float PrintDimTextHeight;
  bool PlanShadowsEnabled;
  float PlanShadowOffset;
  int32_t PlanShadowDarkness;
  bool PlanShadowsUseCustomDir;
  int32_t PlanShadowsCustomDir;  // degrees
  std::string LogoPicture;
  int32_t LogoSize;
  int32_t LogoPosition;
  int32_t LogoTransparency;
  int32_t LogoTargets;
  int32_t NavWheelPos;
  bool DisableInactiveLayers;
  int32_t PropDlgWidth;
  bool SortPlantsByBot;
  bool ShowPrintMargins;
  std::string Skyline;
  bool AddSkyline;
  float SkylineSize;
  float SkylineAngle;
  uint32_t ML_Options;
  bool PasteToCurLayer;
  bool OculusEnabled;
  int32_t CS_Exp;
  int32_t CS_Con;
  int32_t CS_Sat;
  int32_t CS_Blm;
  int32_t CS_Amb;
  int32_t CS_Ton;
  int32_t CS_Cbr;
  int32_t CS_Cbg;
  int32_t CS_Cbb;
  int32_t CS_Wba;
  float NudgeDistance;
  Colour TerrainWallColor;
  int32_t PreviewSize;
  int32_t PlantMassBlend;
  uint32_t RP_Design;
  uint32_t RP_Tervalo;
  uint32_t RP_Movie;
  uint32_t RP_Screenshot;
  uint32_t PreviewRenderOption;
  bool Vig;
  float VigSize;
  Colour VigColor;
  float VigIntens;
  bool Fog;
  float FogStart;
  float FogHeight;
  float FogAmt;
  bool UseCustomFogColor;
  Colour CustomFogColor;
  bool Dof;
  float DofStart;
  float DofRange;
  float DofBlur;
  int32_t ShadowQual;
  int32_t GIQual;
  bool ShowMoveTool;
  bool AutoExp;
  int32_t AutoExpDec;
  int32_t AutoExpInc;
  bool AddSnow;
  int32_t SnowLevel;
  int32_t SnowPatchDensity;
  int32_t SnowPatchSize;
  int32_t Snowfall;
  bool Vsync;
  bool AA;
  Colour PhotoAmbientColor0;
  bool PhotoLights0;
  bool PhotoShadows0;
  std::array<float, 2> PhotoShadowAngles0;
  float PhotoShadowIntensity0;
  Colour PhotoAmbientColor1;
  bool PhotoLights1;
  bool PhotoShadows1;
  std::array<float, 2> PhotoShadowAngles1;
  float PhotoShadowIntensity1;
  int32_t PhotoTimeOfDay;
  // The camera that took the photograph: the eye's height over the ground (inches), the
  // horizon's place in the picture (a share of its height from the top) and the angle the
  // picture spans across (degrees).
  float PhotoEyeHeight;
  float PhotoHorizon;
  float PhotoFieldOfView;
  // A photograph taken standing: the eye a little over 1.6 m up, the horizon in the picture's
  // middle third, an ordinary lens (the camera of a new design and of designs saved before the
  // camera was kept).
  static constexpr float kDefaultPhotoEyeHeight = 63.0f;
  static constexpr float kDefaultPhotoHorizon = 0.4f;
  static constexpr float kDefaultPhotoFieldOfView = 55.0f;
  void ResetPhotoCamera();
  std::string BackPicTex;
  bool FishFood;
  bool UpdateCheckEnabled;
  bool LegacySnap;
  bool PrintPerspDetail;
  int32_t AutoPanSpeed2;
  int32_t AutoPanSpeed3;
  bool ZeroEast;
  int32_t DwgPlantSymbol;
  bool DwgPlanView;
  int32_t DwgPlanFade;
  int32_t GrassQuality;
  caldrix::Location Location;
  int32_t DecimalSep;
  // Developer display switches, never stored; the tools' test-menu hot keys set them. 0x4 and
  // 0x80 draw the boxes of drawn and culled objects; 0x4, 0x80 and 0x800 last one frame;
  // 0x1000, 0x2000 and 0x4000 are display modes of which one at most is on.
  uint32_t DisplayFlags = 0;

 private:
  // The design block's values, for AddToKey.
  void AddDesignValuesToKey(Hash64& key) const;
  void SetDefaults();
  void SetOutputDefaults();
  void SetEditingDefaults();
  void SetRenderingDefaults();
  void ReadProfile();
  void ApplyForcedValues();
  SettingsServices services_;
};

}  // namespace caldrix
