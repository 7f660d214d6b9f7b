#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/math/box3.h"
#include "foundation/math/matrix.h"
#include "foundation/programstrings.h"
#include "foundation/text/stringtable.h"
#include "objects/controlcreator.h"
#include "objects/creatorregistry.h"
#include "objects/object.h"
#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "objects/sceneservices.h"
#include "objects/typetable.h"
#include "persist/dynmemstream.h"
#include "persist/persiststream.h"

namespace caldrix::test {

// A plain concrete design object of any kind of the table: a unit box placed by `xform`,
// one key of its own ("Size").
class TestObject : public Object {
 public:
  TestObject(const ObjectRef& handle, int32_t typeId) : Object(handle), typeId_(typeId) {}

  int32_t GetTypeId() const override { return typeId_; }
  void Update() override {}
  int32_t GetSurfaceDepth() override { return 3; }
  void GetDisplayName(std::string&, int32_t& textId, int32_t) override { textId = 0; }
  Box3 GetBox3() override {
    Box3 box;
    box.AddPoint({-1, 0, -1});
    box.AddPoint({1, 2, 1});
    box.Transform(xform);
    return box;
  }
  Matrix GetXform() override { return xform; }
  void SetXform(const Matrix& matrix) override { xform = matrix; }
  void Save(PersistStream& stream) override {
    Object::Save(stream);
    stream.WriteFloat("Size", size);
  }
  void Load(PersistStream& stream) override {
    Object::Load(stream);
    stream.ReadFloat("Size", size);
  }
  bool IsValidAfterLoad() override { return size >= 0; }

  Matrix xform;
  float size = 1.0f;

 private:
  int32_t typeId_;
};

// A factory making TestObjects for one kind of the table.
class TestCreator : public ControlCreator {
 public:
  explicit TestCreator(int32_t typeId) : typeId_(typeId) {}
  Control* Create(const ObjectRef& handle) override { return new TestObject(handle, typeId_); }
  int32_t GetTypeId() const override { return typeId_; }
  const char* GetTypeName() const override { return FindTypeInfo(typeId_)->name; }
  void BuildPropTemplate() override {}

 private:
  int32_t typeId_;
};

// A registry filled from the type table, an object table over it and the stand-in scene
// services, installed for the test; test factories for Group and Plant.
class ObjectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(stringsLoaded_);
    ClearPropTemplates();
    ASSERT_TRUE(RegisterObjectTypes(registry));
    ASSERT_TRUE(registry.AttachFactory(kGroupTypeId, &groupCreator));
    ASSERT_TRUE(registry.AttachFactory(kPlantTypeId, &plantCreator));
    SetObjectTable(&table);
    SetSceneServices(&scene);
  }
  void TearDown() override {
    SetObjectTable(nullptr);
    SetSceneServices(nullptr);
    ClearPropTemplates();
  }

  TestObject* Make(int32_t typeId = kPlantTypeId) {
    return static_cast<TestObject*>(table.CreateObject(typeId));
  }

  // First, so that the members below see the program's texts ("Vrstva 1").
  bool stringsLoaded_ = UseProgramStrings();
  CreatorRegistry registry;
  ObjectTable table{registry};
  BasicSceneServices scene;
  TestCreator groupCreator{kGroupTypeId};
  TestCreator plantCreator{kPlantTypeId};
};

// A readable stream holding `lines`.
inline std::unique_ptr<DynMemStream> StreamOf(const std::vector<std::string>& lines) {
  auto stream = std::make_unique<DynMemStream>();
  for (const std::string& line : lines) stream->WriteLine(line);
  stream->Seek(0);
  return stream;
}

// Every line of the stream, from its start.
inline std::vector<std::string> LinesOf(DynMemStream& stream) {
  const uint64_t position = stream.Tell();
  stream.Seek(0);
  std::vector<std::string> lines;
  std::string line;
  while (stream.Tell() < stream.Size()) {
    stream.ReadLine(line, PersistStream::kLineCapacity);
    lines.push_back(line);
  }
  stream.Seek(position);
  return lines;
}

}  // namespace caldrix::test
