// The summary shown after a movie was written.
#include "output/moviedonedlg.h"

#include <optional>

#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "foundation/text/timetext.h"
#include "foundation/text/unitformat.h"
#include "output/createmovie.h"
#include "output/createmoviedlg.h"
#include "persist/datapaths.h"
#include "persist/nativepath.h"
#include "platform/clipboard.h"
#include "platform/desktop.h"
#include "ui/uihost.h"

namespace caldrix {

namespace {

constexpr uint32_t kStrMegabytes = 10307;  // "%u MB"
constexpr uint32_t kStrKilobytes = 10308;  // "%u KB"
constexpr uint32_t kStrMbpsText = 10290;
constexpr uint32_t kStrSize = 10310;
constexpr uint64_t kMegabyte = 1048576;
constexpr size_t kLongestCopiedPath = 259;

}  // namespace

// Divides without rounding: 500 bytes show as 0 KB, exactly 1048576 bytes as 1024 KB, and 3000000
// bytes as 2 MB. A resource text without "%u" comes back as it is.
std::string MovieFileSizeText(uint64_t bytes) {
  const bool small = bytes <= kMegabyte;
  std::string text = GetResString(small ? kStrKilobytes : kStrMegabytes);
  const std::string count = std::to_string(small ? bytes / 1024 : bytes / kMegabyte);
  if (const size_t at = text.find("%u"); at != std::string::npos) text.replace(at, 2, count);
  return text;
}

MovieDoneDlg::MovieDoneDlg(CreateMovie& movie) : BaseDialog(kTemplateId), movie_(movie) {}

bool MovieDoneDlg::OnInitDialog() {
  const CreateMovie& m = movie_;
  // The size text takes the width first and the height second; its text placeholder is then filled
  // with nothing so that it does not show.
  std::string size = FillNumberPlaceholder(GetResString(kStrSize), m.width);
  size = FillTextPlaceholder(FillNumberPlaceholder(size, m.height), "");
  // The length is the frame count divided by the frame rate, so 750 frames at 25 give 30 seconds;
  // a rate of 0 shows a zero length instead of dividing by zero. The bitrate is divided by 1000
  // for its text.
  const std::pair<int, std::string> texts[] = {
      {kNameId, GetFileNameOfPath(m.outputPath)},
      {kSizeId, MovieFileSizeText(m.GetOutputFileSize())},
      {kLengthId, FormatDuration(m.fps > 0.0f ? m.frameCount / m.fps : 0.0f)},
      {kFramesId, std::to_string(m.frameCount)},
      {kResolutionId, size},
      {kBitrateId, FillTextPlaceholder(GetResString(kStrMbpsText),
                                       FormatNumber(static_cast<float>(m.bitrate) / 1000.0f, 1))},
      {kFpsId, FormatNumber(m.fps, 2)},
      {kTimeId, FormatDuration(m.elapsed)},
  };
  for (const auto& [id, text] : texts)
    if (platform::Wnd* item = ItemWnd(id)) item->SetText(text);
  return BaseDialog::OnInitDialog();
}

// Does nothing when the movie's portable path has no native form; OpenFolder treats its folder the
// same way.
void MovieDoneDlg::Play() {
  if (std::optional<std::filesystem::path> file = NativeFromPortable(movie_.outputPath))
    platform::OpenFileWithDesktop(*file);
}

void MovieDoneDlg::OpenFolder() {
  if (std::optional<std::filesystem::path> folder =
          NativeFromPortable(GetFullFolderOfPath(movie_.outputPath)))
    platform::OpenFolderWithDesktop(*folder);
}

void MovieDoneDlg::CopyPath() {
  std::string path = movie_.outputPath;
  // Without a native form the portable path is copied instead, so the button does not fail
  // silently as the other two can.
  if (std::optional<std::filesystem::path> native = NativeFromPortable(path))
    path = native->string();
  platform::Clipboard::SetText(path.substr(0, kLongestCopiedPath));
}

// Takes the three buttons on event code 0 only; other codes and ids go to the base class.
void MovieDoneDlg::OnCommand(const platform::CommandEvent& event) {
  if (event.code == 0) {
    switch (event.id) {
      case kPlayId:
        Play();
        return;
      case kFolderId:
        OpenFolder();
        return;
      case kCopyId:
        CopyPath();
        return;
      default:
        break;
    }
  }
  BaseDialog::OnCommand(event);
}

bool MovieDoneDlg::OnHelp() {
  OpenHelpLink(CreateMovieDlg::kHelpTopic);
  return true;
}

}  // namespace caldrix
