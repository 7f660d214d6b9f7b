// The object table and the object block: creating objects through the factories, resolving
// their handles (the test every group walk and command makes), and reading a block of saved
// objects back, at growing object counts.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "benchmain.h"
#include "objects/controlcreator.h"
#include "objects/creatorregistry.h"
#include "objects/object.h"
#include "objects/objectblock.h"
#include "objects/objecttable.h"
#include "objects/typeids.h"
#include "persist/dynmemstream.h"
#include "persist/persiststream.h"

namespace caldrix {
namespace {

// Times an object table in two ways, with BenchObject as a bare object that BenchCreator makes for
// kPlantTypeId. One benchmark creates, deletes and resolves objects in a new table per iteration;
// the other writes one block to memory up front and reads it into a new table each time. Both get
// their factories from the single registry that Registry() sets up.
class BenchObject : public Object {
 public:
  using Object::Object;
  int32_t GetTypeId() const override { return kPlantTypeId; }
  void Update() override {}
  int32_t GetSurfaceDepth() override { return 3; }
  void GetDisplayName(std::string&, int32_t& textId, int32_t) override { textId = 0; }
  Box3 GetBox3() override { return {}; }
  Matrix GetXform() override { return {}; }
};

class BenchCreator : public ControlCreator {
 public:
  Control* Create(const ObjectRef& handle) override { return new BenchObject(handle); }
  int32_t GetTypeId() const override { return kPlantTypeId; }
  const char* GetTypeName() const override { return "Plant"; }
  void BuildPropTemplate() override {}
};

// The statics are set up once, on the first call. The types are registered before the factory is
// attached, and a failure of either aborts, since no benchmark could create objects. The creator
// is static because the registry is given its address.
CreatorRegistry& Registry() {
  static CreatorRegistry registry;
  static BenchCreator creator;
  static const bool ready =
      RegisterObjectTypes(registry) && registry.AttachFactory(kPlantTypeId, &creator);
  if (!ready) std::abort();
  return registry;
}

// Creates `count` objects, deletes every third and resolves every old handle.
void BM_CreateDeleteResolve(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    ObjectTable table(Registry());
    std::vector<ObjectRef> handles;
    handles.reserve(count);
    for (int i = 0; i < count; ++i) handles.push_back(table.CreateObject(kPlantTypeId)->handle);
    // Handles 0, 3, 6 and so on are queued, which is (count + 2) / 3 of them; FlushDeletes must
    // run before the refill and the resolving below.
    for (int i = 0; i < count; i += 3) table.QueueDelete(table.At(handles[i].Index));
    table.FlushDeletes();
    // New objects arrive after the deletes, so if one takes a freed slot, the old handle to that
    // slot must still fail to resolve. With count 100, 34 are deleted, 33 added and 66 old handles
    // must be live.
    for (int i = 0; i < count / 3; ++i) table.CreateObject(kPlantTypeId);
    int live = 0;
    for (const ObjectRef& ref : handles) live += table.ResolveObject(ref) != nullptr;
    if (live != count - (count + 2) / 3) state.SkipWithError("dead handles resolved");
    benchmark::DoNotOptimize(live);
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_CreateDeleteResolve)->RangeMultiplier(10)->Range(100, 100000);

// Reads back a block of `count` saved objects, half of them members of groups.
void BM_ReadObjectBlock(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  ObjectTable source(Registry());
  std::vector<Object*> objects;
  for (int i = 0; i < count; ++i)
    objects.push_back(static_cast<Object*>(source.CreateObject(kPlantTypeId)));
  // Each odd object joins the group of the even one before it: 1 refers to 0, 3 to 2.
  for (int i = 1; i < count; i += 2) objects[i]->group = objects[i - 1]->handle;
  DynMemStream stream;
  {
    // The inner scope destroys the writer before anything reads the stream.
    PersistStream writer(&stream, PersistStream::kWrite);
    WriteObjectBlock(writer, objects);
  }
  for (auto _ : state) {
    ObjectTable table(Registry());
    // The write, and then each read, leaves the stream past the block, so every iteration rewinds
    // it first.
    stream.Seek(0);
    PersistStream reader(&stream, PersistStream::kRead);
    std::vector<Object*> loaded = ReadObjectBlock(reader, table);
    if (static_cast<int>(loaded.size()) != count) state.SkipWithError("objects lost");
    benchmark::DoNotOptimize(loaded.data());
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ReadObjectBlock)->RangeMultiplier(10)->Range(100, 10000);

}  // namespace
}  // namespace caldrix

int main(int argc, char** argv) { return caldrix::bench::Main(argc, argv); }
