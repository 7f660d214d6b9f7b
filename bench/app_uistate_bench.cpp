// The main window's interface refresh with many objects selected: reading the program's
// state (the selection's kinds, groups and flags, the settings, the undo list) and working
// out every title, button and menu state, without the windows it is then shown on.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/programsession.h"
#include "app/uistate.h"
#include "objects/group.h"
#include "objects/object.h"
#include "objects/objecttable.h"
#include "persist/settings.h"
#include "platform/folders.h"
#include "scene/designfile.h"
#include "scene/scene.h"

namespace caldrix {
namespace {

void BM_UpdateUiState(benchmark::State& state) {
  const auto count = static_cast<size_t>(state.range(0));
  ProgramSession session;
  std::optional<std::filesystem::path> folder = platform::ProgramFolder();
  if (!folder || !session.Start(*folder, false)) {
    state.SkipWithError("the session did not start");
    return;
  }
  Scene& scene = session.scene();
  std::vector<Object*> objects;
  objects.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    auto* object = static_cast<Object*>(session.objects().CreateObject(Group::TypeId));
    scene.AddObject(object);
    objects.push_back(object);
  }
  scene.SelectObjects(objects);
  UiState result = ComputeUiState(
      GatherUiStateInputs(session.design(), session.settings(), session.undo(), 5, 1701, false));
  // Groups alone: one can be ungrouped, none can be ordered.
  if (!result.refreshed || !result.enabled[1004] || !result.enabled[1012] || result.enabled[1003]) {
    state.SkipWithError("the refresh did not see the selection");
    return;
  }
  for (auto _ : state) {
    result = ComputeUiState(
        GatherUiStateInputs(session.design(), session.settings(), session.undo(), 5, 1701, false));
    benchmark::DoNotOptimize(result);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(count));
}
BENCHMARK(BM_UpdateUiState)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) {
  // The session reads and writes settings and user data: a private home keeps the user's
  // own out of reach.
  namespace fs = std::filesystem;
  std::string root = (fs::temp_directory_path() / "caldrix-bench-XXXXXX").string();
  if (!mkdtemp(root.data())) return 2;
  setenv("HOME", root.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (fs::path(root) / "config").c_str(), 1);
  setenv("XDG_DATA_HOME", (fs::path(root) / "data").c_str(), 1);
  setenv("XDG_DOCUMENTS_DIR", (fs::path(root) / "Documents").c_str(), 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code error;
  fs::remove_all(root, error);
  return 0;
}
