// Wall time to build, lay out and refresh a property panel of 60 rows (a title, three
// collapsible groups and number, text and note rows, as a large object page has), and to
// refresh and lay out an existing one, as every edit of a value does.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "benchmain.h"
#include "objects/prop.h"
#include "panels/propdlg.h"
#include "platform/application.h"
#include "platform/wnd.h"

namespace caldrix {
namespace {

platform::Application& App() {
  static platform::Application* app = [] {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    return new platform::Application();
  }();
  return *app;
}

std::vector<Prop> SixtyRows() {
  std::vector<Prop> props = {Prop::MakeSimple(1, Prop::kTitle, "Záhon")};
  int32_t id = 2;
  for (int group = 0; group < 3; ++group) {
    props.push_back(Prop(id++, "Skupina " + std::to_string(group), Prop::kGroup, "1"));
    while (id < 2 + (group + 1) * 20 - 1) {
      switch (id % 4) {
        case 0:
          props.push_back(Prop(id, "text", Prop::kString, "Jméno"));
          break;
        case 1:
          props.push_back(Prop(id, "poznámka", Prop::kStatic, "Poznámka"));
          break;
        default:
          props.push_back(Prop::MakeFloat(id, 1, 12.0f * id, 2, 0, 1200, "Výška"));
      }
      ++id;
    }
  }
  return props;
}

void BM_BuildLayoutRefresh(benchmark::State& state) {
  App();
  platform::Wnd frame;
  frame.Create(nullptr, {0, 0, 320, 700});
  std::vector<Prop> props = SixtyRows();
  if (props.size() != 60) state.SkipWithError("the panel must have 60 rows");
  for (auto _ : state) {
    PropDlg panel;
    panel.ConstructForProps(&props, 7);
    panel.Create(&frame, {0, 0, 300, 700});
    benchmark::DoNotOptimize(panel.controls().data());
  }
}
BENCHMARK(BM_BuildLayoutRefresh)->Unit(benchmark::kMillisecond);

void BM_RefreshAndLayout(benchmark::State& state) {
  App();
  platform::Wnd frame;
  frame.Create(nullptr, {0, 0, 320, 700});
  std::vector<Prop> props = SixtyRows();
  PropDlg panel;
  panel.ConstructForProps(&props, 7);
  panel.Create(&frame, {0, 0, 300, 700});
  if (panel.controls().size() != 60) state.SkipWithError("not every row has a control");
  for (auto _ : state) {
    panel.RefreshControls();
    panel.Layout();
  }
}
BENCHMARK(BM_RefreshAndLayout)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) { return caldrix::bench::Main(argc, argv); }
