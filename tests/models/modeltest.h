#pragma once

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "materials/material.h"
#include "materials/materiallibrary.h"
#include "materials/registertypes.h"
#include "mesh/mesh.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "persist/memstream.h"

namespace caldrix::test {

// A program folder with the material services registered, for reading and writing models.
class ModelLibrary : public MaterialLibrary {
 protected:
  void SetUp() override {
    MaterialLibrary::SetUp();
    std::filesystem::create_directories(programNative() / "data" / "accessory");
    Start();
    RegisterMaterials();
  }
  void TearDown() override {
    UnregisterMaterials();
    MaterialLibrary::TearDown();
  }

  static MaterialRef NamedMaterial(const std::string& name, float red = 1.0f) {
    auto material = std::make_shared<Material>();
    material->name = name;
    material->color = {red, 0.5f, 0.25f, 1.0f};
    return material;
  }
  // A unit quad (two triangles) at height `y`.
  static std::unique_ptr<Mesh> Quad(MaterialRef material, float y = 0.0f) {
    const std::vector<MeshVertex> vertices = {{{0, y, 0}, {0, 1, 0}, 0, 0},
                                              {{1, y, 0}, {0, 1, 0}, 1, 0},
                                              {{1, y, 1}, {0, 1, 0}, 1, 1},
                                              {{0, y, 1}, {0, 1, 0}, 0, 1}};
    return Mesh::Create(std::move(material), {0, 1, 2, 0, 2, 3}, vertices);
  }
  static std::unique_ptr<ModelPart> Part(const std::string& name, Model* owner) {
    return std::make_unique<ModelPart>(name, owner);
  }
  // Reads bytes as a model file; the model's name is "test.cxm".
  static bool ReadModelBytes(Model& model, const std::string& bytes) {
    MemStream stream;
    stream.Attach(static_cast<const void*>(bytes.data()), bytes.size(), TextMode::kUtf16);
    return model.ReadStream(stream, nullptr);
  }
};

// Appends little-endian values: the files of older versions are built by hand.
class Bytes {
 public:
  template <class T>
  Bytes& Put(const T& value) {
    const char* p = reinterpret_cast<const char*>(&value);
    data.append(p, sizeof(T));
    return *this;
  }
  Bytes& Zeros(size_t count) {
    data.append(count, '\0');
    return *this;
  }
  Bytes& Text(const std::string& text, size_t width) {
    std::string field = text;
    field.resize(width, '\0');
    data += field;
    return *this;
  }
  Bytes& Header(uint32_t version) {
    Put(kModelMagic).Put(version);
    if (version >= 103) Put(uint32_t{0});
    return *this;
  }
  // A part record of `version` (flags only from 104) with an identity or given matrix.
  Bytes& PartRecord(int version, const std::string& name, uint32_t meshes, uint32_t children,
                    uint32_t flags = 0, uint32_t boneText = 0, const Matrix& local = Matrix{}) {
    Put(uint32_t{0x22222222}).Text(name, 256);
    data.append(reinterpret_cast<const char*>(local.m), 64);
    Put(boneText).Put(meshes).Put(children);
    if (version >= 104) Put(flags);
    return *this;
  }
  // A legacy mesh record (versions 102 to 104): one quad, a named 532-byte material.
  Bytes& LegacyQuad(const std::string& material, float y = 0.0f, float badValue = 0.0f) {
    Put(uint32_t{0x44444444}).Put(uint32_t{4}).Put(uint32_t{2}).Put(uint32_t{0});
    Put(uint32_t{0x33333333}).Text(material, 256).Zeros(256);
    const float color[4] = {1, 1, 1, 1};
    for (float c : color) Put(c);
    const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const auto& c : corners) {
      const float v[8] = {c[0] + badValue, y, c[1], 0, 1, 0, c[0], c[1]};
      for (float f : v) Put(f);
    }
    for (uint16_t i : {0, 1, 2, 0, 2, 3}) Put(i);
    return *this;
  }

  std::string data;
};

}  // namespace caldrix::test
