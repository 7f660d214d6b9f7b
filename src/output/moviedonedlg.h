#pragma once

#include <cstdint>
#include <string>

#include "ui/basedialog.h"

namespace caldrix {

class CreateMovie;

// The size of a movie file as the finished-movie dialog shows it: kilobytes up to 1 MB,
// whole megabytes above.
std::string MovieFileSizeText(uint64_t bytes);

// "Film je hotový": the movie just written (name, size, length, frames, size in pixels,
// bitrate, frame rate, the time its making took), played, shown in its folder or its path
// copied. Reads everything from the writer, which outlives it. UI thread.
class MovieDoneDlg : public BaseDialog {
 public:
  static constexpr int kTemplateId = 4008;
  static constexpr int kNameId = 3116;
  static constexpr int kSizeId = 8421;
  static constexpr int kLengthId = 3156;
  static constexpr int kFramesId = 7199;
  static constexpr int kResolutionId = 7200;
  static constexpr int kBitrateId = 8574;
  static constexpr int kFpsId = 7194;
  static constexpr int kTimeId = 7198;
  static constexpr int kPlayId = 3217;
  static constexpr int kFolderId = 7201;
  static constexpr int kCopyId = 7202;

  explicit MovieDoneDlg(CreateMovie& movie);

 protected:
  bool OnInitDialog() override;
  void OnCommand(const platform::CommandEvent& event) override;
  bool OnHelp() override;

  virtual void Play();
  virtual void CopyPath();
  virtual void OpenFolder();

 private:
  CreateMovie& movie_;
};

}  // namespace caldrix
