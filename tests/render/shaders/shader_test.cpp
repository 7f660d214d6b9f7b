/*
 * Exercises the base shader classes with small stubs: items travelling from a pool through a
 * parent's queue and back, program reload after an edit, selection glow ids, and the exit on a
 * failed compile at start-up. The pool tests need no device because nothing is compiled there. The
 * reload and glow tests run on a device and steer process-wide state (test mode, activation time,
 * glow inputs and the applied render pass), which has to be put back so that later tests start
 * from the defaults. The fatal case makes its own device inside a death-test child process.
 */
#include "render/shaders/shader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "foundation/log.h"
#include "persist/nativepath.h"
#include "render/device/renderpass.h"
#include "render/rendertest.h"
#include "render/testobject.h"
#include "support/tempdir.h"

namespace caldrix {
namespace {

class CountingItem : public ShaderItem {
 public:
  void Reset() override { ++resets; }
  int resets = 0;
};

class TestShader : public Shader {
 public:
  TestShader(int kind, std::string source = {}) : Shader(std::move(source)), kind_(kind) {}
  void Draw() override {}
  int GetKind() const override { return kind_; }
  ShaderItem* NewItem() override { return new CountingItem(); }

 private:
  int kind_;
};

class TestChild : public ChildShader {
 public:
  explicit TestChild(int kind) : ChildShader(""), kind_(kind) {}
  void Draw() override {}
  int GetKind() const override { return kind_; }
  ShaderItem* NewItem() override { return new CountingItem(); }

 private:
  int kind_;
};

class TestParent : public TestShader {
 public:
  TestParent() : TestShader(0, "[TestParent]") {}
  // Slots are counted from this kind: a child of kind 10 gets slot 0 and one of kind 11 gets slot
  // 1.
  int GetFirstChild() const override { return 10; }
};

// Items drawn by a parent go back to the pool of the child that made them; the pool is last
// in, first out, and a reused item starts from the base values.
TEST(ShaderFrameworkTest, ChildItemsReturnToTheChildPool) {
  TestParent parent;
  TestChild first(10), second(11);
  // Both directions are linked by hand, in kind order, so that a child's place in the children
  // list equals its slot.
  for (TestChild* child : {&first, &second}) {
    child->parent = &parent;
    parent.children.push_back(child);
  }
  ShaderItem* a = first.TakeItem();
  ShaderItem* b = second.TakeItem();
  ShaderItem* own = parent.TakeItem();
  a->sortDepth = 5.0f;
  first.Append(a);
  second.Append(b);
  parent.Append(own);
  EXPECT_EQ(a->childSlot, 0);
  EXPECT_EQ(b->childSlot, 1);
  EXPECT_EQ(parent.Queue().Count(), 3u);
  EXPECT_TRUE(first.Queue().Empty());

  parent.EndFrame();
  EXPECT_TRUE(parent.Queue().Empty());
  EXPECT_EQ(parent.Pool().Count(), 1u);
  EXPECT_EQ(parent.Pool().Head(), own);
  EXPECT_EQ(first.Pool().Head(), a);
  EXPECT_EQ(second.Pool().Head(), b);
  EXPECT_EQ(static_cast<CountingItem*>(a)->resets, 2) << "reset by the parent and the child";

  // After EndFrame the child's pool holds a, so taking an item must give that one back instead of
  // making another.
  ShaderItem* reused = first.TakeItem();
  EXPECT_EQ(reused, a);
  EXPECT_EQ(reused->childSlot, -1);
  EXPECT_EQ(reused->sortDepth, 0.0f);
  EXPECT_EQ(reused->depthMode, 1);
  EXPECT_EQ(reused->blendMode, 0);
  first.ReturnItem(reused);
}

TEST(ShaderFrameworkTest, BracketedOrEmptySourcesCompileNothingAndLogNothing) {
  LogCapture capture;
  TestShader bracketed(0, "[PlanParent]");
  TestShader empty(1);
  // Having nothing to compile counts as success, so Load returns true while the program handle
  // stays empty.
  EXPECT_TRUE(bracketed.Load());
  EXPECT_TRUE(empty.Load());
  EXPECT_FALSE(bracketed.program);
  EXPECT_FALSE(capture.Contains("Loading"));
}

class ShaderReloadTest : public test::DeviceTest {
 protected:
  void TearDown() override {
    SetShaderTestMode(false);
    SetShaderActivationTime(0.0);
  }
  // Adds one more second to the stamp on each call, so a test's first three writes get offsets of
  // 1, 2 and 3 seconds. Writes that fall within one clock tick still differ, and reload can see
  // the change.
  void WriteProgram(const std::string& body) {
    const std::filesystem::path file = dir_.Write("reload.glsl", body);
    // A later stamp than the one read at load, whatever the file system's resolution.
    std::filesystem::last_write_time(
        file, std::filesystem::last_write_time(file) + std::chrono::seconds(++bumps_));
  }
  std::string Source() const { return PortableFromNative(dir_.path() / "reload.glsl"); }

  static constexpr char kGood[] =
      "#version 450 core\n#ifdef STAGE_VS\nvoid main() { gl_Position = vec4(0.0); }\n#endif\n"
      "#ifdef STAGE_PS\nlayout(location = 0) out vec4 c;\nvoid main() { c = vec4(1.0); }\n"
      "#endif\n";
  test::TempDir dir_;
  int bumps_ = 0;
};

// While reloading, a compile error is logged and the program in use stays; a good edit then
// replaces it. Outside test mode, or without a new activation, nothing is examined.
TEST_F(ShaderReloadTest, ReloadKeepsTheOldProgramOnACompileError) {
  WriteProgram(kGood);
  TestShader shader(3, Source());
  ASSERT_TRUE(shader.Load());
  const uint32_t original = shader.program.Name();
  ASSERT_NE(original, 0u);

  WriteProgram("#version 450 core\nvoid main() { broken }\n");
  shader.CheckReload();  // test mode off
  EXPECT_EQ(shader.program.Name(), original);

  SetShaderTestMode(true);
  {
    LogCapture capture;
    SetShaderActivationTime(1.0);
    shader.CheckReload();
    EXPECT_TRUE(capture.Contains("Error compiling shader")) << capture.Count();
    EXPECT_TRUE(capture.Contains("reload.glsl"));
    EXPECT_EQ(shader.program.Name(), original);
  }
  {
    LogCapture capture;
    WriteProgram(std::string(kGood) + "// edited\n");
    shader.CheckReload();  // same activation: not examined again
    EXPECT_FALSE(capture.Contains("Loading"));
    SetShaderActivationTime(2.0);
    shader.CheckReload();
    EXPECT_TRUE(capture.Contains("Loading"));
    // Only presence is checked. A driver may hand out a freed program name again, so comparing
    // with the original name would prove nothing.
    EXPECT_TRUE(shader.program);
    EXPECT_FALSE(capture.Contains("Error"));
  }
  {
    LogCapture capture;
    SetShaderActivationTime(3.0);
    shader.CheckReload();  // nothing changed
    EXPECT_FALSE(capture.Contains("Loading"));
  }
}

class SelectionGlowTest : public test::DeviceTest {
 protected:
  void TearDown() override { GetSelectionGlowInputs() = SelectionGlowInputs(); }
  static std::unique_ptr<test::RenderTestObject> Make(uint32_t extraFlags) {
    auto object = std::make_unique<test::RenderTestObject>(test::MakeBox3(0, 0, 0, 1, 1, 1));
    object->flags |= extraFlags;
    return object;
  }
};

// Ids count from 1 within a frame, restart each frame and wrap from 255 to 1; selected
// objects get a positive id and 0x80, highlighted ones a negative id and 0x40.
TEST_F(SelectionGlowTest, IdsPerFrame) {
  ASSERT_EQ(CurrentPass()->mask, kRenderInteractive);
  GetSelectionGlowInputs().frame = 1;
  auto selected = Make(Object::kSelected);
  auto highlighted = Make(Object::kHighlighted);
  auto plain = Make(0);
  uint8_t flags = 0;
  EXPECT_EQ(SelectionGlowId(selected.get(), &flags), 1);
  EXPECT_EQ(flags, 0x80);
  flags = 0;
  // One counter serves both kinds of object: the selected one took 1, so the highlighted one takes
  // 2 and carries it with a minus sign.
  EXPECT_EQ(SelectionGlowId(highlighted.get(), &flags), -2);
  EXPECT_EQ(flags, 0x40);
  flags = 0;
  EXPECT_EQ(SelectionGlowId(plain.get(), &flags), 0);
  EXPECT_EQ(flags, 0);
  EXPECT_EQ(SelectionGlowId(nullptr, &flags), 0);
  EXPECT_EQ(SelectionGlowId(selected.get(), &flags), 1) << "same object, same id";

  GetSelectionGlowInputs().frame = 2;
  EXPECT_EQ(SelectionGlowId(highlighted.get(), &flags), -1) << "restarts each frame";
  std::vector<std::unique_ptr<test::RenderTestObject>> many;
  // The highlighted object already holds 1 in this frame, so 254 more take 2 to 255 and the last
  // lands on the limit. The next newcomer gets 1, not 0, since 0 stands for no glow.
  for (int i = 0; i < 254; ++i) many.push_back(Make(Object::kSelected));
  for (auto& object : many) SelectionGlowId(object.get(), &flags);
  EXPECT_EQ(SelectionGlowId(many.back().get(), &flags), 255);
  EXPECT_EQ(SelectionGlowId(selected.get(), &flags), 1) << "wraps from 255 to 1";

  struct Case {
    const char* what;
    bool walkthrough, enabled;
  };
  for (const Case& c : {Case{"walkthrough", true, true}, Case{"glow off", false, false}}) {
    GetSelectionGlowInputs().walkthrough = c.walkthrough;
    GetSelectionGlowInputs().glowEnabled = c.enabled;
    flags = 0;
    EXPECT_EQ(SelectionGlowId(selected.get(), &flags), 0) << c.what;
    EXPECT_EQ(flags, 0) << c.what;
  }
  // Default inputs come back first, so the pass mask is the only thing left that can make the id
  // 0.
  GetSelectionGlowInputs() = SelectionGlowInputs();
  RenderPass output;
  RenderPassParams params;
  params.mask = kRenderFinal;
  output.Setup(params);
  RenderPass::Apply(&output);
  EXPECT_EQ(SelectionGlowId(selected.get(), &flags), 0) << "only in the main pass";
  RenderPass::Apply(&device().DefaultPass());
}

// At start-up a program that does not compile ends the program with the file and the log.
TEST(ShaderStartUpDeathTest, CompileErrorAtStartUpIsFatal) {
  // The threadsafe style starts the test program afresh for the child, which runs this test from
  // its beginning and so writes its own bad.glsl, rather than forking a process that may already
  // hold threads and a device.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  test::TempDir dir;
  dir.Write("bad.glsl", "#version 450 core\nvoid main() { undefinedThing; }\n");
  const std::string source = PortableFromNative(dir.path() / "bad.glsl");
  // The device is created inside the statement so that only the child has it. The pattern asks for
  // the message, the file name and the offending identifier, in that order, on standard error.
  EXPECT_EXIT(
      {
        RenderDevice device;
        device.Create(nullptr, 8, 8);
        TestShader shader(0, source);
        shader.Load();
      },
      ::testing::ExitedWithCode(EXIT_FAILURE), "Error compiling shader .*bad.glsl.*undefinedThing");
}

}  // namespace
}  // namespace caldrix
