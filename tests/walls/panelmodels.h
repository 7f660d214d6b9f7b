#pragma once

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/math/box3.h"
#include "materials/material.h"
#include "materials/materialeditlist.h"
#include "mesh/meshbuilder.h"
#include "models/model.h"
#include "models/modelcache.h"
#include "models/modelpart.h"
#include "objects/object.h"
#include "persist/datapaths.h"
#include "persist/dynmemstream.h"
#include "persist/persiststream.h"

namespace caldrix::test {

// A box part of a test model: its name, corners and material name.
struct NamedBox {
  std::string name;
  Point3 low;
  Point3 high;
  std::string material;
};

// A model of named box parts, each with a material of its own name and colour.
inline std::unique_ptr<Model> MakeBoxModel(std::string_view name,
                                           const std::vector<NamedBox>& parts) {
  auto model = std::make_unique<Model>(name);
  auto root = std::make_unique<ModelPart>("", model.get());
  float shade = 1.0f;
  for (const NamedBox& p : parts) {
    shade -= 0.1f;
    auto part = std::make_unique<ModelPart>(p.name, model.get());
    Box3 box;
    box.AddPoint(p.low);
    box.AddPoint(p.high);
    MeshBuilder builder(true);
    builder.AddBox(box, Matrix::Identity, 1.0f / 12.0f, true, 0.0f, false);
    auto material = std::make_shared<Material>(
        Material::FromColor({shade, shade, shade, 1.0f}, nullptr, 0, -1, false));
    material->name = p.material;
    MeshList meshes;
    builder.EmitMesh(meshes, material, true);
    for (auto& mesh : meshes) part->AddMesh(std::move(mesh));
    root->AddChild(std::move(part));
  }
  model->SetRootPart(std::move(root));
  return model;
}

// A panel 72 between the centres of its 3.5-wide posts, 48 high (posts 50), 3.5 deep.
inline std::vector<NamedBox> PanelParts(float width = 72.0f) {
  return {{"post_a", {-1.75f, 0, -1.75f}, {1.75f, 50, 1.75f}, "post a"},
          {"Post_B", {width - 1.75f, 0, -1.75f}, {width + 1.75f, 50, 1.75f}, "post b"},
          {"boards", {1.75f, 1, -0.5f}, {width - 1.75f, 48, 0.5f}, "boards"}};
}

// A model cache of box models made in memory, as the application's cache hands out instances;
// a path it was not given holds one 12-inch box (the default model's stand-in).
class BoxModelCache {
 public:
  BoxModelCache() {
    Store().instances.clear();
    Store().sources.clear();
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
  ~BoxModelCache() { SetModelCacheHooks({}); }

  static void Add(std::string_view path, const std::vector<NamedBox>& parts) {
    const std::string key = MakeRelativeDataPath(path);
    Store().sources[key] = MakeBoxModel(key, parts);
  }

 private:
  struct Data {
    std::map<std::string, std::unique_ptr<Model>> sources;
    std::vector<std::unique_ptr<Model>> instances;
  };
  static Data& Store() {
    static Data data;
    return data;
  }
  static Model* Source(std::string_view path) {
    const std::string key = MakeRelativeDataPath(path);
    auto& slot = Store().sources[key];
    if (!slot) slot = MakeBoxModel(key, {{"", {0, 0, 0}, {12, 12, 12}, "default"}});
    return slot.get();
  }
};

// What `object` saves, and `object` loaded from such bytes.
inline std::string SavedBytes(Object& object) {
  DynMemStream stream;
  {
    PersistStream persist(&stream, PersistStream::kWrite);
    object.Save(persist);
  }
  return std::string(stream.bytes().begin(), stream.bytes().end());
}
inline void LoadBytes(Object& object, const std::string& bytes) {
  DynMemStream stream;
  stream.Write(bytes.data(), bytes.size());
  stream.Seek(0);
  PersistStream persist(&stream, PersistStream::kRead);
  object.Load(persist);
}

// The keys of saved bytes (UTF-16LE lines of ASCII) in order.
inline std::vector<std::string> SavedKeys(const std::string& bytes) {
  std::string text;
  for (const char byte : bytes)
    if (byte != 0) text.push_back(byte);
  std::vector<std::string> keys;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    if (const size_t eq = line.find('='); eq != std::string::npos)
      keys.push_back(line.substr(0, eq));
    start = end + 1;
  }
  return keys;
}

// `ascii` as saved bytes spell it (UTF-16LE).
inline std::string SavedText(const std::string& ascii) {
  std::string wide;
  for (const char c : ascii) wide += std::string{c, '\0'};
  return wide;
}

// Whether `expected` appear in `keys` one after the other.
inline bool KeysInOrder(const std::vector<std::string>& keys,
                        const std::vector<std::string>& expected) {
  auto at = std::find(keys.begin(), keys.end(), expected.front());
  return static_cast<size_t>(keys.end() - at) >= expected.size() &&
         std::equal(expected.begin(), expected.end(), at);
}

// Gives the object's first listed model material another colour, as the material editor does.
inline bool RecolourFirstMaterial(Object& object, const Float4& color) {
  std::unique_ptr<MaterialEditList> edits(object.GetCustomMaterialEdits());
  if (!edits || edits->entries.empty()) return false;
  edits->entries[0]->replacement.color = color;
  object.SetCustomMaterials(*edits);
  return true;
}

}  // namespace caldrix::test
