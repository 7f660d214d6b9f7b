// The frame's movie commands: a camera tour recorded into a movie, and the video import.
#include <memory>
#include <string>

#include "accessories/moviewizard.h"
#include "animation/tervalocam.h"
#include "app/app.h"
#include "app/appwin.h"
#include "app/appwinids.h"
#include "app/programsession.h"
#include "objects/objecttable.h"
#include "output/createmovie.h"
#include "output/createmoviedlg.h"
#include "output/moviedonedlg.h"
#include "persist/appservices.h"
#include "persist/settings.h"
#include "scene/scene.h"
#include "scene/walkthrough.h"
#include "view/view.h"

namespace caldrix {

namespace {

constexpr uint32_t kStrMovieFailed = 10292;

}  // namespace

void AppWin::BuildMovieHandlers() {
  handlers_[kCreateMovieCommand] = [this] { CreateMovie(nullptr); };
  availability_.Provide(kCreateMovieCommand);
  handlers_[kVideoImportCommand] = [this] {
    std::string ignored;
    RunVideoImportWizard(this, ignored);
  };
  availability_.Provide(kVideoImportCommand);
}

// Runs the whole recording before it returns: the dialog supplies the choices, Begin prepares the
// writer, the loop records, and the clean-up at the end runs whether or not Begin succeeded. It
// does nothing without a view, without a running session or while the scene already has a
// walkthrough.
void AppWin::CreateMovie(platform::Wnd* parent) {
  ProgramSession& session = app_.session();
  if (!HasView() || !session.IsRunning() || session.scene().walkthrough) return;
  Settings& settings = session.settings();
  platform::Wnd* owner = parent ? parent : this;
  ObjectRef chosen{-1, 0};
  std::string output;
  {
    CreateMovieDlg dialog(settings);
    if (dialog.DoModal(owner) != platform::kIdOk) return;
    if (dialog.selected >= 0 && static_cast<size_t>(dialog.selected) < dialog.tours.size())
      chosen = dialog.tours[static_cast<size_t>(dialog.selected)];
    output = dialog.outputPath;
  }
  ObjectTable* table = GetObjectTable();
  // The cast leaves tour null when the reference resolves to an object that is no TervaloCam, so
  // later uses must allow for null.
  TervaloCam* tour = table ? dynamic_cast<TervaloCam*>(table->ResolveObject(chosen)) : nullptr;
  auto movie = std::make_unique<CreateMf>(settings, &view());
  bool failed = !movie->Begin(owner, tour, output, settings.MovieFormat, settings.MovieType,
                              settings.MovieBitrate, settings.MovieRes[0], settings.MovieRes[1],
                              settings.MovieFps);
  if (!failed && !movie->error) {
    // At 25 frames a second the step is 0.04 s, so the tour advances by film time however long a
    // frame takes to draw.
    const float step = 1.0f / movie->fps;
    app_.SetMovieFrameStep(step);
    session.walkthrough().StartWalkthrough(true);
    for (movie->frameIndex = 0; movie->frameIndex < movie->frameCount; ++movie->frameIndex) {
      // Recording comes before stepping, so frame 0 holds the state before the first step. An
      // error leaves the loop but still reaches StopWalkthrough and Finish.
      movie->RecordFrame();
      if (movie->error) break;
      app_.StepMovieFrame(step);
    }
    session.walkthrough().StopWalkthrough();
    movie->Finish();
  }
  movie->CloseProgress();
  // An error that comes from cancelling is not counted as a failure, while a Begin that returned
  // false counts as one in any case.
  failed = failed || (movie->error && !movie->cancelled);
  if (!movie->error) {
    MovieDoneDlg done(*movie);
    done.DoModal(this);
  }
  // The writer puts the tour's playback rate back to 30.
  movie.reset();
  if (tour) tour->playing = false;
  if (failed) ShowMessageById(kStrMovieFailed, MessageKind::kError);
  view().SetViewKind(view().ViewKind(), false);
  UpdateUI();
}

bool AppWin::RunVideoImportWizard(platform::Wnd* parent, std::string& dataPath) {
  return RunMovieImportWizard(parent ? parent : this, dataPath);
}

}  // namespace caldrix
