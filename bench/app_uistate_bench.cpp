// The main window's interface refresh with many objects selected: reading the program's
// state (the selection's kinds, groups and flags, the settings, the undo list) and working
// out every title, button and menu state, without the windows it is then shown on.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "app/programsession.h"
#include "app/uistate.h"
#include "objects/group.h"
#include "objects/object.h"
#include "objects/objecttable.h"
#include "persist/settings.h"
#include "platform/folders.h"
#include "privatehome.h"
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

int main(int argc, char** argv) { return caldrix::bench::RunInPrivateHome(argc, argv); }
