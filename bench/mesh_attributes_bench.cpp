// Smooth normals and packed tangents of a height-field mesh, from ten thousand to a million
// triangles.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "benchmain.h"
#include "foundation/geometry/meshvertex.h"
#include "mesh/meshattributes.h"

namespace caldrix {
namespace {

struct Field {
  std::vector<MeshVertex> vertices;
  std::vector<uint32_t> indices;
};

// A rolling surface of about `triangles` triangles over a square grid, u along x and v along z.
Field RollingField(int64_t triangles) {
  const int side = static_cast<int>(std::ceil(std::sqrt(double(triangles) / 2.0))) + 1;
  Field field;
  field.vertices.reserve(size_t(side) * side);
  for (int r = 0; r < side; ++r) {
    for (int c = 0; c < side; ++c) {
      const float x = c * 12.0f;
      const float z = r * 12.0f;
      const float y = 30.0f * std::sin(x * 0.01f) * std::cos(z * 0.013f);
      field.vertices.push_back({{x, y, z}, {0, 0, 0}, c / 8.0f, r / 8.0f});
    }
  }
  field.indices.resize(size_t(6) * (side - 1) * (side - 1));
  BuildGridIndices(field.indices.data(), side, side);
  return field;
}

// Every normal is a unit vector facing up, and every tangent points along +x.
bool Plausible(const Field& field, const std::vector<uint32_t>& tangents) {
  for (size_t i = 0; i < field.vertices.size(); i += 1 + field.vertices.size() / 1000) {
    const Point3& n = field.vertices[i].normal;
    if (std::fabs(Dot(n, n) - 1.0f) > 1e-4f || n.y <= 0.0f) return false;
    if ((tangents[i] & 0xFF) < 128) return false;
  }
  return true;
}

void NormalsAndTangents(benchmark::State& state) {
  Field field = RollingField(state.range(0));
  const int vertexCount = static_cast<int>(field.vertices.size());
  const int indexCount = static_cast<int>(field.indices.size());
  std::vector<uint32_t> tangents(field.vertices.size());
  auto compute = [&] {
    ComputeVertexNormals(&field.vertices[0].position, &field.vertices[0].normal, sizeof(MeshVertex),
                         vertexCount, field.indices.data(), indexCount);
    ComputeTangents(tangents.data(), field.vertices.data(), field.indices.data(), vertexCount,
                    indexCount, kIdentityUvRows);
  };
  compute();
  if (!Plausible(field, tangents)) {
    state.SkipWithError("a normal or tangent is wrong");
    return;
  }
  for (auto _ : state) {
    compute();
    benchmark::DoNotOptimize(tangents.data());
  }
  state.counters["triangles"] = double(indexCount / 3);
  state.SetItemsProcessed(state.iterations() * (indexCount / 3));
}

BENCHMARK(NormalsAndTangents)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) { return caldrix::bench::Main(argc, argv); }
