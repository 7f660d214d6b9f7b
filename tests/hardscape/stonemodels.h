#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/math/box3.h"
#include "materials/material.h"
#include "mesh/meshbuilder.h"
#include "models/model.h"
#include "models/modelcache.h"
#include "models/modelpart.h"
#include "persist/datapaths.h"

namespace caldrix::test {

// A model cache of stones made in memory, as the application's cache hands out instances: a
// library path names a box between the corners given by AddStone (0 to 12 × 6 × 2 unless told).
class StoneModelCache {
 public:
  // The models of the previous test go now: its objects, which held instances, are gone.
  // With `fromFiles` a path without AddStone reads its model file from the data library.
  explicit StoneModelCache(bool fromFiles = false) {
    Store().fromFiles = fromFiles;
    Store().instances.clear();
    Store().sources.clear();
    Store().extents.clear();
    ModelCacheHooks hooks;
    hooks.getModel = &Source;
    hooks.getModelInstance = [](std::string_view path) -> Model* {
      Model* source = Source(path);
      auto instance =
          std::make_unique<Model>(source->name() + "|" + std::to_string(Store().instances.size()));
      instance->CopyFrom(*source);
      Store().instances.push_back(std::move(instance));
      return Store().instances.back().get();
    };
    SetModelCacheHooks(hooks);
  }
  // The instances stay until the next cache: the fixture's objects outlive this member.
  ~StoneModelCache() { SetModelCacheHooks({}); }

  // The box from `low` to `high` under `path`.
  static void AddStone(std::string_view path, const Point3& low, const Point3& high) {
    Store().extents[MakeRelativeDataPath(path)] = {low, high};
  }

 private:
  struct Data {
    std::map<std::string, std::pair<Point3, Point3>> extents;
    std::map<std::string, std::unique_ptr<Model>> sources;
    std::vector<std::unique_ptr<Model>> instances;
    bool fromFiles = false;
  };
  static Data& Store() {
    static Data data;
    return data;
  }
  static Model* Source(std::string_view path) {
    const std::string key = MakeRelativeDataPath(path);
    auto& slot = Store().sources[key];
    if (!slot) {
      slot = std::make_unique<Model>(key);
      auto found = Store().extents.find(key);
      if (found == Store().extents.end() && Store().fromFiles) {
        slot->Load();
        return slot.get();
      }
      auto root = std::make_unique<ModelPart>("", slot.get());
      const auto [low, high] = found == Store().extents.end()
                                   ? std::pair<Point3, Point3>{{0, 0, 0}, {12, 6, 2}}
                                   : found->second;
      Box3 box;
      box.AddPoint(low);
      box.AddPoint(high);
      MeshBuilder builder(true);
      builder.AddBox(box, Matrix::Identity, 1.0f / 12.0f, true, 0.0f, false);
      auto material = std::make_shared<Material>();
      material->name = "stone";
      MeshList meshes;
      builder.EmitMesh(meshes, material, true);
      for (auto& mesh : meshes) root->AddMesh(std::move(mesh));
      slot->SetRootPart(std::move(root));
    }
    return slot.get();
  }
};

}  // namespace caldrix::test
