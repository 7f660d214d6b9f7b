/*
 * Lets the batch export of the samples drive the running program: the requests of the export's
 * host interface are passed on to the session, the program-wide view and the message functions.
 * Prepare() empties the picture caches and puts a set of settings at fixed values, so that the
 * output depends less on what the user had chosen. The pictures, the walkthrough and the materials
 * list then come from the design the session has open. A design that cannot be opened or a plan
 * picture that is not written is logged, not returned to the caller.
 */
#include "app/sampleexporthost.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "app/app.h"
#include "app/printplantofile.h"
#include "foundation/log.h"
#include "materials/matlistdlg.h"
#include "panels/settingspage.h"
#include "persist/appservices.h"
#include "persist/defaultfolders.h"
#include "persist/nativepath.h"
#include "persist/settings.h"
#include "render/globalillumination.h"
#include "scene/designfile.h"
#include "scene/materialslist.h"
#include "scene/scene.h"
#include "scene/walkthrough.h"
#include "view/view.h"

namespace caldrix {

namespace {

// The plant picture caches under the user's "Custom Data" folder: a sample's pictures are
// made from its plants, not from pictures an earlier run left.
constexpr const char* kPictureCaches[] = {
    "hdplant\\cache\\",       "symbol\\cache\\hdplant\\", "symbol\\cache\\plant\\",
    "symbol\\cache\\plant2\\", "symbol\\cache\\plant3\\",  "symbol\\cache\\shrub\\",
    "symbol\\cache\\tree\\"};

// Removes the files directly in `folder`, a portable path; subfolders and what they hold stay. A
// path without a native form, or a folder that cannot be opened, leaves nothing to do.
void DeleteFolderFiles(const std::string& folder) {
  const std::optional<std::filesystem::path> native = NativeFromPortable(folder);
  if (!native) return;
  std::error_code error;
  for (std::filesystem::directory_iterator entries(*native, error), end; !error && entries != end;
       entries.increment(error)) {
    // Each entry has an error code of its own: a file that cannot be removed must not set `error`,
    // which would end the loop with the remaining files still there.
    std::error_code fileError;
    if (entries->is_regular_file(fileError)) std::filesystem::remove(entries->path(), fileError);
  }
}

}  // namespace

std::string SampleExportFolder(const std::string& named) {
  std::string folder = named.empty() ? GetUserDataFolder() + "ExportSamples\\" : named;
  // back() needs a non-empty string, which both branches above give. "d:\out" becomes "d:\out\",
  // while "d:/out/" stays as it is.
  if (folder.back() != '\\' && folder.back() != '/') folder += '\\';
  return folder;
}

bool AppSampleExportHost::Ask(const std::string& text) {
  return ShowMessageText(MessageKind::kQuestionYesNo, text) == kAnswerYes;
}

void AppSampleExportHost::Tell(const std::string& text) {
  ShowMessageText(MessageKind::kInformation, text);
}

void AppSampleExportHost::Fatal(const std::string& text) { ReportFatalError("%s", text.c_str()); }

void AppSampleExportHost::Close() { app_.RequestClose(); }

void AppSampleExportHost::Prepare() {
  for (const char* cache : kPictureCaches) DeleteFolderFiles(GetCustomDataFolder() + cache);
  // The session's own settings object and not a copy: DesignSettings() hands out the same one.
  Settings& settings = app_.session().settings();
  settings.SaveAutoExposure(false, 0, 0);
  StoreProgramValue(settings, &Settings::Metric, false, "Metric");
  StoreProgramValue(settings, &Settings::PlantMassBlend, 3, "PlantMassBlend");
  StoreProgramValue(settings, &Settings::GIQual, 1, "GIQual");
  StoreProgramValue(settings, &Settings::Vsync, false, "Vsync");
  StoreProgramValue(settings, &Settings::AA, true, "AA");
  StoreProgramValue(settings, &Settings::ShadowQual, 1, "ShadowQual");
  StoreProgramValue(settings, &Settings::Highlighting, false, "Highlighting");
  StoreProgramValue(settings, &Settings::ReverseZoom, false, "ReverseZoom");
  StoreProgramValue(settings, &Settings::ShowPrintMargins, true, "ShowPrintMargins");
  StoreProgramValue(settings, &Settings::ShowMoveTool, true, "ShowMoveTool");
  StoreProgramValue(settings, &Settings::FishFood, true, "FishFood");
  // Comes last, when the settings above already hold their new values.
  RestartGlobalIllumination();
}

void AppSampleExportHost::OpenDesign(const std::string& path) {
  if (!app_.session().design().OpenDesign(path, false, false))
    LogMessage("Export Samples: %s could not be opened", path.c_str());
}

Settings& AppSampleExportHost::DesignSettings() { return app_.session().settings(); }

void AppSampleExportHost::SetViewKind(int kind) {
  // Without a program-wide view the request is dropped, with no log line.
  if (View* view = View::Global()) view->SetViewKind(kind, true);
}

void AppSampleExportHost::SavePlanPicture(const std::string& path, int width, int height) {
  if (!PrintPlanToFile(app_.session().settings(), &app_.session().scene(), path, width, height))
    LogMessage("Export Samples: the plan picture %s was not written", path.c_str());
}

void AppSampleExportHost::SaveViewImage(const std::string& path, int width, int height) {
  if (View* view = View::Global()) view->SaveViewImage(path, width, height);
}

void AppSampleExportHost::StartWalkthrough() {
  app_.session().walkthrough().StartWalkthrough(false);
}

void AppSampleExportHost::StopWalkthrough() { app_.session().walkthrough().StopWalkthrough(); }

void AppSampleExportHost::WriteMaterialList(const std::string& path) {
  ProgramSession& session = app_.session();
  MaterialList list;
  // The list is compiled afresh from the scene at each call, with the material options of the
  // settings and the price list of the open design, and then written as text.
  CompileMaterialsList(session.scene(), session.settings().ML_Options, session.design().priceList,
                       list);
  WriteMaterialListText(path, list);
}

}  // namespace caldrix
