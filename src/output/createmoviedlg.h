#pragma once

#include <string>
#include <vector>

#include "persist/objectref.h"
#include "ui/basedialog.h"

namespace caldrix {

class Settings;

// One movie size preset: its text, kind (1 a 360-degree panorama), size and label string.
struct MovieResPreset {
  int kind;
  int width;
  int height;
  uint32_t label;
};
inline constexpr MovieResPreset kMovieResPresets[] = {{0, 640, 480, 10280},
                                                      {0, 1280, 720, 10281},
                                                      {0, 1920, 1080, 10282},
                                                      {0, 3840, 2160, 10283},
                                                      {1, 4096, 2048, 10286}};

// A typed frame rate kept within 10 .. 60 and a sound fade within 0 .. 60 seconds, as the
// dialog writes them back.
std::string CorrectMovieFps(const std::string& typed);
std::string CorrectMovieFade(const std::string& typed);
// A typed bitrate in megabits per second kept within 5 .. 300.
std::string CorrectMovieBitrate(const std::string& typed);

// "Vytvořit film": the camera tour, the movie file, its format, size, bitrate, frame rate and
// sound fade. It asks for the file at once; without a tour it offers to make one and closes.
// OK stores the choices in the design's settings; the file is `outputPath`. UI thread.
class CreateMovieDlg : public BaseDialog {
 public:
  static constexpr int kTemplateId = 4007;
  static constexpr int kTourId = 3091;
  static constexpr int kFileId = 3116;
  static constexpr int kBrowseId = 3077;
  static constexpr int kFormatId = 4384;
  static constexpr int kResolutionId = 4383;
  static constexpr int kBitrateId = 8572;
  static constexpr int kFpsId = 7194;
  static constexpr int kFadeId = 10795;
  static constexpr int kEnvironmentId = 9681;
  static constexpr int kGraphicsId = 10372;
  static constexpr int kGiNoticeId = 10511;
  static constexpr int kHelpId = 9;
  static constexpr int kHelpTopic = 140;

  explicit CreateMovieDlg(Settings& settings);

  int kind = 0;
  int width = 1920;
  int height = 1080;
  int bitrate = 50000;
  std::string outputPath;
  std::vector<ObjectRef> tours;
  int selected = -1;
  int codec = 0;
  std::string fpsText;
  std::string fadeText;
  std::string customResText;
  std::string customBitrateText;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCommand(const platform::CommandEvent& event) override;
  bool OnHelp() override;

 private:
  void SelectResolution();
  void SelectBitrate();
  void OnResolutionChosen();
  void OnBitrateChosen();
  void OnFormatChosen();
  bool ChooseFile();
  void ShowGiNotice();

  Settings& settings_;
};

// "Vlastní datový tok videa": a bitrate as megabits per second, kept within 5 .. 300.
class CustomBitrateDlg : public BaseDialog {
 public:
  static constexpr int kTemplateId = 8575;
  static constexpr int kEditId = 8574;

  explicit CustomBitrateDlg(int kbps);
  std::string text;

 protected:
  void DoDataExchange(bool save) override;
  void OnCommand(const platform::CommandEvent& event) override;
};

// "Uživatelské rozlišení": the kind and size of a movie, sides within 240 .. 4096; a panorama
// is half as high as wide.
class CustomMovieResDlg : public BaseDialog {
 public:
  static constexpr int kTemplateId = 10293;
  static constexpr int kKindId = 3323;
  static constexpr int kWidthId = 3330;
  static constexpr int kHeightId = 3138;

  CustomMovieResDlg(int kind, int width, int height);
  int kind;
  std::string widthText;
  std::string heightText;

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(bool save) override;
  void OnCommand(const platform::CommandEvent& event) override;
  bool OnHelp() override;
};

}  // namespace caldrix
