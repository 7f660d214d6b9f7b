#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "objects/geometryservices.h"
#include "objects/objectblock.h"
#include "outline/outlinegeometryservices.h"
#include "persist/appservices.h"
#include "persist/dynmemstream.h"
#include "persist/persiststream.h"
#include "persist/settings.h"
#include "platform/testing/testkit.h"
#include "scene/commandfixture.h"
#include "scene/commands/commandenv.h"

namespace caldrix::test {

// An object that moves: its box follows the translation of its transform, which it saves, and
// it names a library item.
class Block : public Thing {
 public:
  using Thing::Thing;

  Box3 GetBox3() override {
    Box3 b = box;
    b.minX += xform.m[3][0];
    b.maxX += xform.m[3][0];
    b.minY += xform.m[3][1];
    b.maxY += xform.m[3][1];
    b.minZ += xform.m[3][2];
    b.maxZ += xform.m[3][2];
    return b;
  }
  std::string GetSourcePath() override { return source; }
  void OnNotify(uint32_t code) override { notes.push_back(code); }
  void Save(PersistStream& stream) override {
    Thing::Save(stream);
    stream.WriteXform(xform);
    stream.WriteString("Source", source);
  }
  void Load(PersistStream& stream) override {
    Thing::Load(stream);
    stream.ReadXform(xform);
    stream.ReadString("Source", source);
  }

  std::string source;
  std::vector<uint32_t> notes;
};

// The views' and dialogs' answers the edit commands ask for, scripted by the tests.
class EditCommandEnv : public TestCommandEnv {
 public:
  Point3 KeepPointInView(const Point3& point, float margin) override {
    keepMargins.push_back(margin);
    return inView ? point : viewCentre;
  }
  bool CurrentToolAcceptsOutline() override { return toolAcceptsOutline; }
  void CreateFromOutline(const Shape& shape, int32_t classId) override {
    createdFromOutline.push_back({static_cast<int32_t>(shape.curves.size()), classId});
  }
  std::string BrowseLibrary(std::string_view, int32_t, int32_t) override { return libraryChoice; }
  bool ShowPlantSearchDialog() override { return plantDialogOk; }
  bool PlantMatchesFilter(Object& plant, const PlantSearchFilter& filter) override {
    std::string name;
    int32_t textId = 0;
    plant.GetDisplayName(name, textId, 0);
    return name.find(filter.name) != std::string::npos;
  }

  bool inView = true;
  Point3 viewCentre;
  std::vector<float> keepMargins;
  bool toolAcceptsOutline = false;
  std::vector<std::pair<int32_t, int32_t>> createdFromOutline;
  std::string libraryChoice;
  bool plantDialogOk = true;
};

// The command fixture with movable blocks of two kinds, a program settings object (the
// global one the commands read), scripted message answers and the clipboard.
class EditCommandTest : public CommandTest {
 protected:
  void SetUp() override {
    platform::testkit::App();
    CommandTest::SetUp();
    for (auto& creator : blockCreators) {
      ASSERT_TRUE(registry.AttachFactory(creator.GetTypeId(), &creator));
    }
    SetCommandEnv(&editEnv);
    SetGeometryServices(&geometry);
    SetMessagePresenter([this](MessageKind kind, const std::string& text) {
      messages.push_back(text);
      if (kind == MessageKind::kQuestionYesNo || kind == MessageKind::kQuestionYesNoCancel)
        return answer;
      return static_cast<int>(kAnswerOk);
    });
  }
  void TearDown() override {
    SetMessagePresenter({});
    SetGeometryServices(nullptr);
    CommandTest::TearDown();
  }

  // A block over x0..x1, z0..z1 in the scene.
  Block* AddBlock(const std::string& tag, float x0, float z0, float x1, float z1,
                  int32_t typeId = kDeckTypeId) {
    Block* block = static_cast<Block*>(table.CreateObject(typeId));
    block->tag = tag;
    block->box = GroundBox(x0, z0, x1, z1);
    scene->AddObject(block);
    return block;
  }

  // The design's objects and layers as the design file writes them: what undo must restore
  // to the byte.
  std::string DesignBytes() {
    DynMemStream out;
    PersistStream stream(&out, PersistStream::kWrite);
    scene->layers.Save(stream);
    std::vector<Object*> order = scene->Objects().UpdateOrder();
    std::sort(order.begin(), order.end(),
              [](Object* a, Object* b) { return a->handle.Index < b->handle.Index; });
    WriteObjectBlock(stream, order);
    for (Object* object : order) out.Write(object->IsSelected() ? "S" : "-", 1);
    return std::string(out.bytes().begin(), out.bytes().end());
  }

  // Runs `command`, which must file one undo step; undo gives the bytes before, redo those
  // after.
  void CheckUndoesToTheByte(const std::function<void()>& command) {
    const std::string before = DesignBytes();
    const int32_t count = undo.currentIndex();
    command();
    ASSERT_EQ(undo.currentIndex(), count + 1) << "no command was filed";
    const std::string after = DesignBytes();
    ASSERT_TRUE(undo.Undo());
    EXPECT_EQ(DesignBytes(), before);
    ASSERT_TRUE(undo.Redo());
    EXPECT_EQ(DesignBytes(), after);
  }

  std::vector<ThingCreator<Block>> blockCreators{ThingCreator<Block>(kDeckTypeId),
                                                 ThingCreator<Block>(kPondTypeId)};
  EditCommandEnv editEnv;
  OutlineGeometryServices geometry;
  Settings settings;
  int answer = kAnswerYes;
  std::vector<std::string> messages;
};

}  // namespace caldrix::test
