#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "panels/textureoptionsbutton.h"
#include "ui/basedialog.h"
#include "ui/slider.h"

namespace caldrix {

class Settings;
class Terrain;
class TextureWindow;

// Runs the page set-up over `parent`, which applies what it changes itself: the application
// installs it (the page set-up lives there). Null removes it; the terrain dialog's button is
// then disabled.
void SetTerrainPageSetupRunner(std::function<void(platform::Wnd*)> runner);

// What the terrain settings dialog edits.
struct TerrainDlgValues {
  int resolutionIndex = 0;  // "TerrainResIndex"
  std::string textureName;  // the ground material
  bool nearDetail = true;   // "AddTerrainNearDetail"
  bool farDetail = true;    // "AddTerrainFarDetail"
  int materialSize = 72;    // "TerrainMaterialSize", 6..360
  int materialAngle = 0;    // "TerrainMaterialAngle", 0..359

  // The values of the design's settings and its terrain's material.
  static TerrainDlgValues From(const Settings& settings, const Terrain* terrain);
};

// A typed material size as a length, rounded and clamped to 6..360 (text that does not parse
// gives 6).
int ParseTerrainMaterialSize(std::string_view text);
// A typed rotation as an angle, rounded and clamped to 0..359 (text that does not parse gives
// 0).
int ParseTerrainMaterialAngle(std::string_view text);
// The texture kind of a material name: the integer after its first '*' (0 solid colour, 1
// gradient), 2 for a picture file and for anything else.
int TerrainTextureKind(std::string_view textureName);

// Writes the values into the settings and gives the terrain its material again (mappings and
// details from the new settings). True when the resolution changed: the caller then rebuilds
// the terrain for the lot.
bool ApplyTerrainDlgValues(const TerrainDlgValues& values, Settings& settings, Terrain* terrain);

// "Nastavení terénu" (the Settings menu's terrain command): the ground material with its size,
// rotation and details, and the resolution of the height grid. Nothing reaches the design
// before "Použít". UI thread only.
class TerrainDlg : public BaseDialog, public TextureOptionsOwner {
 public:
  static constexpr int kTemplateId = 4066;
  static constexpr int kCommandId = 1038;
  static constexpr int kPictureId = 3218;
  static constexpr int kSizeSliderId = 3292;
  static constexpr int kSizeEditId = 4400;
  static constexpr int kAngleSliderId = 3057;
  static constexpr int kAngleEditId = 3055;
  static constexpr int kNearDetailId = 7208;
  static constexpr int kFarDetailId = 7209;
  static constexpr int kResolutionId = 10599;
  static constexpr int kPageSetupId = 903;
  static constexpr int kHelpId = 9;
  static constexpr int kHelpTopic = 322;

  explicit TerrainDlg(TerrainDlgValues values);
  ~TerrainDlg() override;

  const TerrainDlgValues& values() const { return values_; }

  // TextureOptionsOwner.
  std::string GetTextureText(bool forCopy) override;
  void SetTextureText(const std::string& text, bool final) override;

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(bool save) override;
  void OnCommand(const platform::CommandEvent& event) override;
  void OnScroll(const platform::ScrollEvent& event) override;

 private:
  void UpdateControls();

  TerrainDlgValues values_;
  std::unique_ptr<TextureWindow> picture_;
  std::unique_ptr<TextureOptionsButton> options_;
  Slider sizeSlider_;
  Slider angleSlider_;
};

// Runs the dialog for the design's settings and terrain; on "Použít" applies it. Returns
// 0 for Cancel, 1 for OK, 2 for OK with a new resolution (the terrain is to be rebuilt).
int RunTerrainDlg(Settings& settings, Terrain* terrain);

}  // namespace caldrix
