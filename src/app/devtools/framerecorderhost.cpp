/*
 * Gives the UI-test recorder its access to the running program. Dialog answers come back through
 * reference parameters, design changes go through the session, and recorded input passes to and
 * from the toolkit's application object. The palette command and the playback timer belong to the
 * main frame. A missing toolkit or file manager is tolerated.
 */
#include "app/devtools/framerecorderhost.h"

#include <chrono>
#include <thread>
#include <utility>

#include "app/app.h"
#include "app/appwin.h"
#include "app/devtools/playtestuidlg.h"
#include "app/devtools/recordtestuidlg.h"
#include "app/filecommands.h"
#include "persist/defaultfolders.h"
#include "persist/superfilemgr.h"
#include "platform/application.h"
#include "platform/dialog.h"
#include "platform/inputrecord.h"
#include "scene/designfile.h"
#include "scene/scene.h"

namespace caldrix {

namespace {

// Every recording and playback starts on the palette's first page.
constexpr int kRecorderPaletteCommand = 5002;
// Playback with the new-file option starts from this design of the sample-designs folder, the
// garden sample that start-up installs there.
constexpr const char* kPlaybackSampleDesign = "zahrada.oyp";

}  // namespace

bool FrameRecorderHost::AskRecordOptions(bool& newFile) {
  RecordTestUIDlg dialog;
  // On cancel `newFile` keeps the caller's value.
  if (dialog.DoModal() != platform::kIdOk) return false;
  newFile = dialog.newFile;
  return true;
}

bool FrameRecorderHost::AskPlayOptions(bool& loop, bool& randomDelay, bool& newFile) {
  PlayTestUIDlg dialog;
  // The three options are written together after OK, so a cancelled dialog changes none of them.
  if (dialog.DoModal() != platform::kIdOk) return false;
  loop = dialog.loop;
  randomDelay = dialog.randomDelay;
  newFile = dialog.newFile;
  return true;
}

bool FrameRecorderHost::StartNewDesign() { return NewDesignCommand(GetApp()->session().design()); }

void FrameRecorderHost::OpenSampleDesign() {
  ProgramSession& session = GetApp()->session();
  // The design the last loop left is dropped without a question.
  session.scene().modified = false;
  // If no new design is started, the sample is not opened over the current one.
  if (!NewDesignCommand(session.design())) return;
  // Folder and file name are joined as they stand, so the folder must end with a separator.
  session.design().OpenDesign(GetDefaultFolder(kFolderSampleScene) + kPlaybackSampleDesign, true,
                              true);
}

bool FrameRecorderHost::IsWritable(const std::string& path) {
  SuperFileMgr* files = GetSuperFileMgr();
  // Without a file manager the path counts as writable.
  return !files || files->IsWritable(path);
}

void FrameRecorderHost::ResetUiState() { frame_.DispatchCommand(kRecorderPaletteCommand); }

// The observer is moved into the toolkit; without a toolkit it is dropped and nothing is watched.
void FrameRecorderHost::WatchInput(std::function<void(const platform::InputRecord&)> observer) {
  if (platform::Application* toolkit = platform::Application::Instance())
    toolkit->SetInputRecordObserver(std::move(observer));
}

bool FrameRecorderHost::InjectInput(const platform::InputRecord& record) {
  platform::Application* toolkit = platform::Application::Instance();
  // False tells the recorder that the input was not delivered, also when no toolkit exists.
  return toolkit && toolkit->InjectInput(record);
}

void FrameRecorderHost::StartPlaybackTimer() { frame_.SetPlaybackTimer(true); }

void FrameRecorderHost::KillPlaybackTimer() { frame_.SetPlaybackTimer(false); }

// Blocks the calling thread for the whole time; zero or a negative value returns at once.
void FrameRecorderHost::Sleep(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace caldrix
