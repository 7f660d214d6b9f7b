// Rebuilding a deck as the update pass does after a change: a 40 x 20 ft deck three feet up
// (decking, fascia, joists, beams, posts and footing pads, merged and optimised), with the
// triangles and meshes of the finished model printed beside the time.

#include <benchmark/benchmark.h>

#include <vector>

#include "benchmain.h"
#include "decks/deck.h"
#include "decks/deckbuilder.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "persist/objectref.h"

namespace caldrix {
namespace {

void BM_RebuildDeck(benchmark::State& state) {
  const float width = static_cast<float>(state.range(0)) * 12.0f;
  const float depth = static_cast<float>(state.range(1)) * 12.0f;
  Deck deck(ObjectRef{});
  const std::vector<Point3> corners = {{0, 0, 0}, {width, 0, 0}, {width, 0, depth}, {0, 0, depth}};
  deck.outline.SetFromPoints(Matrix::Identity, corners, std::vector<int32_t>(4, 0), true);
  deck.outline.SetPointData(0, 1.0f, true);
  deck.Elevation = 36.0f;
  deck.AddSkirting = true;
  DeckBuilder::Counts counts;
  for (auto _ : state) {
    deck.outline.UpdatePolyline(2, 0.0f);
    DeckBuilder builder;
    builder.Build(deck);
    counts = builder.counts();
    benchmark::DoNotOptimize(deck.model().Root());
  }
  if (counts.joists == 0 || counts.posts == 0) state.SkipWithError("the deck built no frame");
  state.counters["triangles"] = deck.model().Root()->CountTriangles();
  state.counters["meshes"] = deck.model().Root()->CountMeshes();
  state.counters["joists"] = counts.joists;
  state.counters["posts"] = counts.posts;
}

BENCHMARK(BM_RebuildDeck)
    ->ArgNames({"ft_wide", "ft_deep"})
    ->Args({40, 20})
    ->Args({12, 12})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) { return caldrix::bench::Main(argc, argv); }
