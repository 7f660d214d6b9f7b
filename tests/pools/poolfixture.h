#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "materials/familyfixture.h"
#include "objects/objectkeys.h"
#include "objects/objecttable.h"
#include "persist/dynmemstream.h"
#include "persist/persiststream.h"
#include "pools/pool.h"
#include "pools/registertypes.h"
#include "scene/scene.h"
#include "scene/scenefixture.h"

namespace caldrix::test {

// A rectangle on the ground, wound as the tool draws it.
inline std::vector<Point3> PoolRectangle(float x, float z, float width, float depth) {
  return {{x, 0, z}, {x + width, 0, z}, {x + width, 0, z + depth}, {x, 0, z + depth}};
}

// The saved lines of an object as ASCII (the pool writes nothing else).
inline std::vector<std::string> PoolLines(const std::string& bytes) {
  std::string text;
  for (const char c : bytes)
    if (c != 0) text.push_back(c);
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// Loads the key lines of PoolLines into `object`.
inline void LoadPoolLines(Object& object, const std::vector<std::string>& lines) {
  DynMemStream stream;
  for (const std::string& line : lines) stream.WriteLine(line);
  stream.Seek(0);
  PersistStream persist(&stream, PersistStream::kRead);
  object.Load(persist);
}

// The pool family's registry, object table and stand-in scene services (flat ground at 0).
class PoolTest : public FamilyTest<RegisterPools> {
 protected:
  Pool* NewPool(const std::vector<Point3>& points) {
    auto* pool = dynamic_cast<Pool*>(table.CreateObject(Pool::TypeId));
    EXPECT_NE(pool, nullptr);
    if (!pool) return nullptr;
    pool->InitFromPoints(points, std::vector<int32_t>(points.size(), 0), {});
    return pool;
  }
  // Updates each pool and runs the pool pass over them in the given (build) order.
  static void BuildAll(const std::vector<Pool*>& pools) {
    std::vector<Object*> sorted;
    for (Pool* pool : pools) {
      pool->Update();
      sorted.push_back(pool);
    }
    for (Pool* pool : pools) pool->Build(sorted);
  }
  static std::string Saved(Object& object) { return SavedKeys(object); }
  static void LoadFrom(Object& object, const std::string& text) { LoadKeys(object, text); }
};

// Pools and what stands with them in an open design, built by the scene's own update pass.
class PoolSceneTest : public FamilyTest<RegisterPools> {
 protected:
  void SetUp() override {
    FamilyTest<RegisterPools>::SetUp();
    scene = std::make_unique<Scene>(table.AllocHandle(), &host);
    SetSceneServices(scene.get());
  }
  void TearDown() override {
    SetSceneServices(nullptr);
    scene.reset();
    FamilyTest<RegisterPools>::TearDown();
  }
  Pool* AddPool(const std::vector<Point3>& points) {
    auto* pool = dynamic_cast<Pool*>(table.CreateObject(Pool::TypeId));
    if (!pool) return nullptr;
    pool->InitFromPoints(points, std::vector<int32_t>(points.size(), 0), {});
    scene->AddObject(pool);
    return pool;
  }
  RecordingHost host;
  std::unique_ptr<Scene> scene;
};

}  // namespace caldrix::test
