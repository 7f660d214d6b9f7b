/*
 * Runs the gpu layer against the real OpenGL driver on a headless context and compares the bytes
 * read back with values worked out in the tests. One context serves the whole suite, so bound
 * programs, targets, masks, limits and clips outlast a test unless it puts them back. Before each
 * test the error handler is pointed at a list, which the tests then expect to be empty or to hold
 * a given number of errors. Calls that hand back a status, a bool or a text generally leave that
 * list alone; SetRenderTargets with incomplete targets both returns the failure and reports it.
 */
#include "platform/gpu.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/glcontext.h"
#include "platform/gpupipeline.h"

namespace caldrix::platform::gpu {
namespace {

// One headless context for the suite; every driver error is collected instead of ending the
// program.
class GpuTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    // Released into a raw pointer, so that the context ends at a fixed point in TearDownTestSuite,
    // after Shutdown, and not during static destruction.
    context_ = GlContext::CreateHeadless(&error).release();
    ASSERT_TRUE(context_) << error;
    ASSERT_TRUE(context_->MakeCurrent());
    ASSERT_TRUE(Initialize(&error)) << error;
  }
  static void TearDownTestSuite() {
    Shutdown();
    delete context_;
    context_ = nullptr;
  }
  void SetUp() override {
    errors_.clear();
    // The handler captures this test object, and gtest makes a new one for each test, so TearDown
    // has to remove the handler before the object dies.
    SetErrorHandler([this](Status status, std::string_view) { errors_.push_back(status); });
  }
  void TearDown() override { SetErrorHandler(nullptr); }

  std::vector<Status> errors_;

 private:
  static inline GlContext* context_ = nullptr;
};

TEST_F(GpuTest, UnhandledDriverErrorsReachTheHandler) {
  // Immutable storage gets its contents at creation. The later update therefore fails in the
  // driver, and as UpdateBuffer returns nothing, the handler is the only way to hear of it.
  Buffer immutable = CreateBuffer(16, BufferUsage::kImmutable, std::array<char, 16>{}.data());
  const int value = 1;
  UpdateBuffer(immutable, 0, &value, sizeof(value));
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_EQ(errors_[0], Status::kInvalidOperation);

  errors_.clear();
  WriteBuffer(immutable, 0, &value, sizeof(value));  // not a dynamic buffer
  EXPECT_EQ(errors_.size(), 1u);
  // Reporting an error has to use it up as well; one left pending in the context would be blamed
  // on a later call.
  EXPECT_EQ(CheckContext(), Status::kOk);
}

TEST_F(GpuTest, CallsThatReturnTheirResultDoNotReport) {
  Status status = Status::kOk;
  // A width of 0 gives kInvalidValue and an empty handle. As the caller asked for the status, the
  // failure must not reach the handler too.
  Texture texture = CreateTexture({Format::kR8G8B8A8Unorm, 0, 4, kBindShaderResource}, &status);
  EXPECT_EQ(status, Status::kInvalidValue);
  EXPECT_FALSE(texture);
  Buffer empty = CreateBuffer(0, BufferUsage::kDefault, nullptr, &status);
  EXPECT_EQ(status, Status::kInvalidValue);

  // A view in a format its storage cannot take.
  texture = CreateTexture({Format::kR8G8B8A8Unorm, 4, 4, kBindShaderResource});
  // The storage holds four bytes a texel and this format needs eight; OpenGL lets a view change
  // the format only among those of one size class.
  View view = View::Create(texture, ViewKind::kShaderResource, Format::kR16G16B16A16Float, &status);
  EXPECT_NE(status, Status::kOk);
  EXPECT_FALSE(view);
  // Storage with a colour format cannot serve as a depth-stencil view, not even at the same four
  // bytes a texel.
  view = View::Create(texture, ViewKind::kDepthStencil, Format::kD32Float, &status);
  EXPECT_EQ(status, Status::kInvalidValue);
  EXPECT_TRUE(errors_.empty());
}

TEST_F(GpuTest, ColourViewsOfOneStorageReadTheSameTexels) {
  Texture texture = CreateTexture({Format::kR8G8B8A8Unorm, 2, 1, kBindShaderResource});
  const std::array<uint8_t, 8> texels = {10, 20, 30, 40, 50, 60, 70, 80};
  ASSERT_TRUE(WritePixels(texture, 0, 0, 2, 1, std::as_bytes(std::span(texels))));
  View unorm = View::Create(texture, ViewKind::kShaderResource, Format::kR8G8B8A8Unorm);
  View srgb = View::Create(texture, ViewKind::kShaderResource, Format::kR8G8B8A8UnormSrgb);
  // Each texel's four bytes are taken as one float here, so the first float is made of 10, 20, 30,
  // 40. The read-back has to return those bits untouched, just as the sRGB view must not decode
  // its values on the way out.
  View asFloat = View::Create(texture, ViewKind::kShaderResource, Format::kR32Float);
  ASSERT_TRUE(unorm && srgb && asFloat);
  std::array<std::byte, 8> a{}, b{}, c{};
  ASSERT_TRUE(ReadPixels(unorm, 0, 0, 2, 1, a));
  ASSERT_TRUE(ReadPixels(srgb, 0, 0, 2, 1, b));
  ASSERT_TRUE(ReadPixels(asFloat, 0, 0, 2, 1, c));
  EXPECT_EQ(std::memcmp(a.data(), texels.data(), 8), 0);
  EXPECT_EQ(std::memcmp(b.data(), texels.data(), 8), 0);
  EXPECT_EQ(std::memcmp(c.data(), texels.data(), 8), 0);
  // Two texels starting at x = 1 would reach x = 3 in a picture 2 wide.
  EXPECT_FALSE(ReadPixels(unorm, 1, 0, 2, 1, a));  // outside
  EXPECT_TRUE(errors_.empty());
}

TEST_F(GpuTest, CompressedPicturesReadBackWholeAsBytes) {
  // Two 4 x 4 blocks side by side: the first all of its first colour (pure red in 5:6:5), the
  // second all of its second (pure blue).
  Texture texture = CreateTexture({Format::kBC1Unorm, 8, 4, kBindShaderResource});
  // BC1 stores a block in eight bytes, so the 8 x 4 picture takes one row of two blocks, 16 bytes
  // in all.
  const std::array<uint8_t, 16> blocks = {0x00, 0xF8, 0x1F, 0x00, 0, 0, 0, 0,
                                          0x00, 0xF8, 0x1F, 0x00, 0x55, 0x55, 0x55, 0x55};
  ASSERT_TRUE(WriteLevel(texture, 0, 0, std::as_bytes(std::span(blocks))));
  View view = View::Create(texture, ViewKind::kShaderResource, Format::kBC1Unorm);
  ASSERT_TRUE(view);
  // The read-back is uncompressed, four bytes a texel: 8 * 4 * 4 = 128 bytes from the 16 stored.
  std::array<uint8_t, 8 * 4 * 4> texels{};
  ASSERT_TRUE(ReadPixels(view, 0, 0, 8, 4, std::as_writable_bytes(std::span(texels))));
  for (uint32_t y = 0; y < 4; ++y) {
    for (uint32_t x = 0; x < 8; ++x) {
      const uint8_t* t = &texels[(y * 8 + x) * 4];
      const std::array<uint8_t, 4> expected =
          x < 4 ? std::array<uint8_t, 4>{255, 0, 0, 255} : std::array<uint8_t, 4>{0, 0, 255, 255};
      EXPECT_EQ(std::memcmp(t, expected.data(), 4), 0) << x << ", " << y;
    }
  }
  // A part of a compressed picture, or too little room, is refused.
  EXPECT_FALSE(ReadPixels(view, 0, 0, 4, 4, std::as_writable_bytes(std::span(texels))));
  // The region is whole this time, but 64 bytes are only half of the 128 it needs.
  EXPECT_FALSE(
      ReadPixels(view, 0, 0, 8, 4, std::as_writable_bytes(std::span(texels).first(64))));
  EXPECT_TRUE(errors_.empty());
}

// Every face of the copied levels, nothing of the others; textures that differ are refused.
TEST_F(GpuTest, CubeCopiesTakeEveryFaceOfTheLevelsAsked) {
  TextureDesc desc{Format::kR8G8B8A8Unorm, 4, 4, kBindShaderResource};
  // Three levels take a 4 x 4 face down to 1 x 1, with edges of 4, 2 and 1.
  desc.mipLevels = 3;
  desc.arraySize = 6;
  desc.cube = true;
  Texture source = CreateTexture(desc);
  Texture dest = CreateTexture(desc);
  ASSERT_TRUE(source && dest);
  // Fills one face of one level with a single byte value. The data has to match the level's size
  // exactly: level 1 has an edge of 4 >> 1 = 2 and takes 16 bytes.
  auto fill = [&](const Texture& texture, uint32_t level, uint32_t face, uint8_t value) {
    const uint32_t edge = 4u >> level;
    const std::vector<uint8_t> texels(edge * edge * 4, value);
    return WriteLevel(texture, level, face, std::as_bytes(std::span(texels)));
  };
  // Views exactly one level and one face, so that texel (0, 0) of the view is the first texel of
  // that face. The result is an int because gtest would print a uint8_t as a character.
  auto first = [&](const Texture& texture, uint32_t level, uint32_t face) {
    const View view = View::CreateRange(texture, ViewKind::kShaderResource, desc.format, level, 1,
                                        face, 1);
    std::array<uint8_t, 4> texel{};
    EXPECT_TRUE(ReadPixels(view, 0, 0, 1, 1, std::as_writable_bytes(std::span(texel))));
    return static_cast<int>(texel[0]);
  };
  for (uint32_t level = 0; level < 3; ++level) {
    for (uint32_t face = 0; face < 6; ++face) {
      // Each level and face of the source gets a value of its own: 1 to 6 in level 0, 11 to 16 in
      // level 1, 21 to 26 in level 2. The 200 in the destination is none of these, so a mixed-up
      // face and an untouched one both show.
      ASSERT_TRUE(fill(source, level, face, static_cast<uint8_t>(10 * level + face + 1)));
      ASSERT_TRUE(fill(dest, level, face, 200));
    }
  }
  // Only one level is asked for, so level 1 of the destination has to keep its 200.
  ASSERT_TRUE(CopyTextureLevels(dest, source, 1));
  for (uint32_t face = 0; face < 6; ++face) {
    EXPECT_EQ(first(dest, 0, face), static_cast<int>(face) + 1) << "face " << face;
    EXPECT_EQ(first(dest, 1, face), 200) << "face " << face;
  }
  // Without a count the copy takes the whole chain; the last level is looked at, as a copy that
  // stopped early would leave it at 200.
  ASSERT_TRUE(CopyTextureLevels(dest, source));
  for (uint32_t face = 0; face < 6; ++face)
    EXPECT_EQ(first(dest, 2, face), 21 + static_cast<int>(face));
  // Two levels against the source's three: refused even though the one level asked for exists in
  // both.
  desc.mipLevels = 2;
  EXPECT_FALSE(CopyTextureLevels(CreateTexture(desc), source, 1));
  EXPECT_TRUE(errors_.empty());
}

TEST_F(GpuTest, SrgbTargetsEncodeWhatIsWritten) {
  Texture texture = CreateTexture({Format::kR8G8B8A8UnormSrgb, 1, 1, kBindRenderTarget});
  View target = View::Create(texture, ViewKind::kRenderTarget, Format::kR8G8B8A8UnormSrgb);
  const float half[4] = {0.5f, 0.5f, 0.5f, 1.0f};
  ClearRenderTarget(target, half);
  std::array<std::byte, 4> pixel{};
  ASSERT_TRUE(ReadPixels(target, 0, 0, 1, 1, pixel));
  // 1.055 * 0.5^(1 / 2.4) - 0.055 is about 0.735, times 255 about 187.5. A clear that skipped the
  // encoding would give about 128.
  EXPECT_NEAR(std::to_integer<int>(pixel[0]), 188, 1);  // linear 0.5 encoded
}

TEST_F(GpuTest, IncompatibleTargetsAreIncomplete) {
  Texture colour = CreateTexture({Format::kR8G8B8A8Unorm, 4, 4, kBindRenderTarget});
  Texture depth = CreateTexture({Format::kR24G8Typeless, 4, 4, kBindShaderResource});
  View colourView = View::Create(colour, ViewKind::kRenderTarget, Format::kR8G8B8A8Unorm);
  // A valid view for reading the depth part, but its format cannot be drawn into as a colour
  // target, which is what makes the second list incomplete.
  View depthAsColour = View::Create(depth, ViewKind::kShaderResource, Format::kR24UnormX8Typeless);
  ASSERT_TRUE(colourView && depthAsColour);
  const View* good[] = {&colourView};
  const View* bad[] = {&colourView, &depthAsColour};
  EXPECT_EQ(CheckRenderTargets(good, nullptr), Status::kOk);
  EXPECT_EQ(CheckRenderTargets(bad, nullptr), Status::kIncomplete);
  EXPECT_EQ(SetRenderTargets(bad, nullptr), Status::kIncomplete);
  // The one error comes from SetRenderTargets; CheckRenderTargets was given the same list and only
  // returned its answer.
  EXPECT_EQ(errors_.size(), 1u);  // binding what cannot be drawn into is a device error
  EXPECT_EQ(SetRenderTargets({}, nullptr), Status::kOk);
}

TEST_F(GpuTest, FencesPassOnceTheGpuIsDone) {
  Fence fence = Fence::Insert();
  ASSERT_TRUE(fence);
  // Waits until the GPU has done all work so far, so the fence must have passed at the first look,
  // without polling.
  Finish();
  EXPECT_TRUE(fence.Passed());
  Fence moved = std::move(fence);
  // The move leaves the source empty, while the new owner still knows that the fence has passed.
  EXPECT_FALSE(fence);
  EXPECT_TRUE(moved.Passed());
}

TEST_F(GpuTest, ProgramErrorsComeBackAsText) {
  std::string log;
  // The vertex shader calls a function that does not exist. The log has to name the stage, so that
  // a reader knows which of the two sources failed.
  Program program = CreateProgram("#version 450 core\nvoid main() { undefined(); }\n",
                                  "#version 450 core\nvoid main() {}\n", &log);
  EXPECT_FALSE(program);
  EXPECT_NE(log.find("vertex"), std::string::npos);
  EXPECT_TRUE(errors_.empty());

  program = CreateProgram("#version 450 core\nvoid main() { gl_Position = vec4(0.0); }\n",
                          "#version 450 core\nout vec4 c;\nvoid main() { c = vec4(1.0); }\n", &log);
  ASSERT_TRUE(program);
  // A block name the program does not have is answered with a size of -1.
  EXPECT_EQ(QueryBlockLayout(program, "Missing").size, -1);
}

TEST_F(GpuTest, DynamicBuffersTakeCpuWrites) {
  Buffer buffer = CreateBuffer(64, BufferUsage::kDynamic, nullptr);
  ASSERT_TRUE(buffer);
  const std::array<uint32_t, 2> values = {0xDEADBEEF, 42};
  WriteBuffer(buffer, 16, values.data(), sizeof(values));
  std::array<std::byte, 8> back{};
  ASSERT_TRUE(ReadBuffer(buffer, 16, back));
  EXPECT_EQ(std::memcmp(back.data(), values.data(), 8), 0);
  // The offset lies inside the buffer, but 60 + 8 is 68 and the buffer ends at 64.
  WriteBuffer(buffer, 60, values.data(), sizeof(values));  // past the end
  EXPECT_EQ(errors_.size(), 1u);
  // The same range fails for reading too, and here the return value tells it.
  EXPECT_FALSE(ReadBuffer(buffer, 60, back));
}

// Clears ignore the write masks and the scissor that the last draw left, as Direct3D's do,
// and leave them in force for the next draw.
TEST_F(GpuTest, ClearsIgnoreWriteMasksAndTheScissor) {
  // Builds the corners (-1, -1), (3, -1) and (-1, 3) from the vertex number, so no vertex buffer
  // is needed; the one triangle is large enough to cover the whole view.
  const char* triangle =
      "#version 450 core\n"
      "void main() {\n"
      "  gl_Position = vec4(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0, 0.0,"
      " 1.0);\n"
      "}\n";
  std::string log;
  Program green = CreateProgram(
      triangle, "#version 450 core\nout vec4 c;\nvoid main() { c = vec4(0, 1, 0, 1); }\n", &log);
  Program magenta = CreateProgram(
      triangle, "#version 450 core\nout vec4 c;\nvoid main() { c = vec4(1, 0, 1, 1); }\n", &log);
  ASSERT_TRUE(green && magenta) << log;
  Texture colourTexture = CreateTexture({Format::kR8G8B8A8Unorm, 2, 2, kBindRenderTarget});
  // Typeless storage, seen through the view below as depth with stencil.
  Texture depthTexture =
      CreateTexture({Format::kR24G8Typeless, 2, 2, kBindDepthStencil | kBindShaderResource});
  View colour = View::Create(colourTexture, ViewKind::kRenderTarget, Format::kR8G8B8A8Unorm);
  View depth = View::Create(depthTexture, ViewKind::kDepthStencil, Format::kD24UnormS8Uint);
  ASSERT_TRUE(colour && depth);
  const View* colours[] = {&colour};
  ASSERT_EQ(SetRenderTargets(colours, &depth), Status::kOk);
  SetViewport(0, 0, 2, 2, 0, 1);

  RasterState bothFaces;
  bothFaces.cull = CullMode::kNone;
  // Lets a draw reach every pixel and write colour and depth: no stencil test, no scissor and a
  // depth test that passes regardless of what is stored.
  auto fullMasks = [&] {
    SetBlendState(OpaqueBlend());
    SetStencilState(StencilState{}, 0);
    SetDepthState({true, true, Compare::kAlways});
    SetRasterState(bothFaces);
  };
  auto readColour = [&] {
    // One uint32_t for each pixel, with red in the lowest byte on a little-endian machine, so
    // opaque green reads as 0xFF00FF00.
    std::array<uint32_t, 4> pixels{};
    EXPECT_TRUE(ReadPixels(colour, 0, 0, 2, 2, std::as_writable_bytes(std::span(pixels))));
    return pixels;
  };
  // Which pixels hold `reference` in the stencil.
  auto stencilIs = [&](uint8_t reference) {
    fullMasks();
    const float black[4] = {0, 0, 0, 1};
    // The stencil is not read directly. The colour target goes black and a magenta triangle is
    // drawn that passes only where the stencil equals `reference`, so magenta marks the matches.
    // This overwrites colour and depth, so both must have been read before.
    ClearRenderTarget(colour, black);
    StencilState equal;
    equal.enabled = true;
    // The probe must not alter what it measures, as it runs four times for each case.
    equal.writeMask = 0;
    equal.compare = Compare::kEqual;
    SetStencilState(equal, reference);
    UseProgram(magenta);
    Draw(Topology::kTriangleList, 3, 0);
    std::array<bool, 4> matches{};
    const std::array<uint32_t, 4> pixels = readColour();
    for (size_t i = 0; i < 4; ++i) matches[i] = pixels[i] == 0xFFFF00FF;
    return matches;
  };

  struct Case {
    const char* what;
    uint8_t colourMask;
    uint8_t stencilMask;
    bool depthWrite;
    bool scissor;
  };
  const Case cases[] = {
      {"colour writes off", 0, 0xFF, true, false},
      {"red only", kWriteRed, 0xFF, true, false},
      {"stencil writes off", kWriteAll, 0x00, true, false},
      {"low stencil bits", kWriteAll, 0x0F, true, false},
      {"depth writes off", kWriteAll, 0xFF, false, false},
      {"scissor on the first pixel", kWriteAll, 0xFF, true, true},
      {"everything at once", 0, 0x00, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The previous frame.
    fullMasks();
    const float blue[4] = {0, 0, 1, 1};
    ClearRenderTarget(colour, blue);
    // Differs from the later clear (1.0 and 0x33) and from the later draw (0.0 and 0x99), so a
    // pixel that the clear missed can be told from both.
    ClearDepthStencil(depth, 0.5f, 0x77);

    // From here on the states are those the clears have to ignore and the draw has to obey, so
    // they are set before the clears.
    BlendState blend;
    blend.targets[0].writeMask = c.colourMask;
    SetBlendState(blend);
    StencilState stencil;
    stencil.enabled = true;
    stencil.writeMask = c.stencilMask;
    stencil.passOp = StencilOp::kReplace;
    SetStencilState(stencil, 0x99);
    SetDepthState({true, c.depthWrite, Compare::kAlways});
    RasterState raster = bothFaces;
    raster.scissor = c.scissor;
    SetRasterState(raster);
    // Covers only the first pixel of the 2 x 2 target, and counts only in the cases whose raster
    // state turns the scissor on.
    SetScissor(0, 0, 1, 1);

    const float white[4] = {1, 1, 1, 1};
    ClearRenderTarget(colour, white);
    ClearDepthStencil(depth, 1.0f, 0x33);
    UseProgram(green);
    // Drawn without setting any state again: if a clear had opened a mask or the scissor and not
    // closed it, this draw would write too much.
    Draw(Topology::kTriangleList, 3, 0);

    const std::array<uint32_t, 4> pixels = readColour();
    std::array<float, 4> depths{};
    ASSERT_TRUE(ReadPixels(depth, 0, 0, 2, 2, std::as_writable_bytes(std::span(depths))));
    std::array<uint8_t, 4> stencils{};
    for (size_t i = 0; i < 4; ++i) {
      const bool drawn = !c.scissor || i == 0;
      uint32_t expected = 0;
      const uint32_t greenBytes = 0xFF00FF00;
      // Puts the pixel together byte by byte, green where the draw may write and the clear's white
      // elsewhere. With only the lowest channel open, green's 0x00 replaces that one byte, giving
      // 0xFFFFFF00.
      for (uint32_t channel = 0; channel < 4; ++channel) {
        const uint32_t byte = 0xFFu << (8 * channel);
        expected |= (drawn && (c.colourMask >> channel & 1) ? greenBytes : 0xFFFFFFFF) & byte;
      }
      EXPECT_EQ(pixels[i], expected) << "colour of pixel " << i;
      // The triangle's z of 0 lands at depth 0.0, which needs clip space to run from 0 to 1; with
      // OpenGL's default of -1 to 1 it would be 0.5.
      EXPECT_EQ(depths[i], drawn && c.depthWrite ? 0.0f : 1.0f) << "depth of pixel " << i;
      // The draw replaces only the bits in the mask. With 0x0F, 0x99 gives 0x09 and the clear's
      // 0x33 keeps 0x30, together 0x39; with 0x00 the 0x33 stays whole.
      stencils[i] =
          drawn ? static_cast<uint8_t>((0x99 & c.stencilMask) | (0x33 & ~c.stencilMask)) : 0x33;
    }
    // Comes after the colour and depth checks, because each probe draws over both.
    for (size_t i = 0; i < 4; ++i)
      EXPECT_TRUE(stencilIs(stencils[i])[i]) << "stencil of pixel " << i;
  }
  // The context is shared by the suite, so masks, program and targets are put back for the next
  // test.
  fullMasks();
  SetDepthState(DepthState{});
  SetRasterState(RasterState{});
  UseProgram(Program());
  SetRenderTargets({}, nullptr);
  EXPECT_TRUE(errors_.empty());
}

// A program that draws one green triangle over the whole view.
Program GreenTriangleProgram(std::string* log) {
  return CreateProgram(
      "#version 450 core\n"
      "void main() {\n"
      "  gl_Position = vec4(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0, 0.0,"
      " 1.0);\n"
      "}\n",
      "#version 450 core\nout vec4 c;\nvoid main() { c = vec4(0, 1, 0, 1); }\n", log);
}

// A draw limit holds whatever raster state the draws set, clears still cover the whole view,
// and once lifted the raster state's own scissor (and its rectangle) rules again.
TEST_F(GpuTest, ALimitKeepsDrawsInsideItsRectangleUntilLifted) {
  std::string log;
  Program green = GreenTriangleProgram(&log);
  ASSERT_TRUE(green) << log;
  Texture texture = CreateTexture({Format::kR8G8B8A8Unorm, 4, 1, kBindRenderTarget});
  View colour = View::Create(texture, ViewKind::kRenderTarget, Format::kR8G8B8A8Unorm);
  ASSERT_TRUE(colour);
  const View* colours[] = {&colour};
  ASSERT_EQ(SetRenderTargets(colours, nullptr), Status::kOk);
  SetViewport(0, 0, 4, 1, 0, 1);
  SetBlendState(OpaqueBlend());
  SetDepthState({false, false, Compare::kAlways});
  UseProgram(green);
  RasterState plain;
  plain.cull = CullMode::kNone;
  RasterState scissored = plain;
  scissored.scissor = true;
  // Which of the four pixels a clear to white and then a draw (after `setUp`) left green.
  auto drawn = [&](const std::function<void()>& setUp) {
    // The clear runs before `setUp`, under whatever limit and scissor are then in force, so a
    // white pixel outside the limit also shows that the clear went past it.
    const float white[4] = {1, 1, 1, 1};
    ClearRenderTarget(colour, white);
    setUp();
    Draw(Topology::kTriangleList, 3, 0);
    std::array<uint32_t, 4> pixels{};
    EXPECT_TRUE(ReadPixels(colour, 0, 0, 4, 1, std::as_writable_bytes(std::span(pixels))));
    std::string green;
    for (uint32_t pixel : pixels)
      green += pixel == 0xFF00FF00 ? 'G' : (pixel == 0xFFFFFFFF ? '.' : '?');
    return green;
  };
  // This scissor and the limit below have no pixel in common. Seeing .GG. with the scissor on as
  // well as off shows that the limit takes the scissor's place; an intersection of the two would
  // leave nothing drawn.
  SetScissor(0, 0, 1, 1);
  // The edges are left, top, right and bottom, the last two exclusive: 1 to 3 means pixels 1 and
  // 2.
  LimitDraws(std::array<int, 4>{1, 0, 3, 1});
  EXPECT_EQ(drawn([&] { SetRasterState(plain); }), ".GG.");
  EXPECT_EQ(drawn([&] { SetRasterState(scissored); }), ".GG.");
  // A scissor set under the limit waits for the limit to go.
  EXPECT_EQ(drawn([&] { SetScissor(3, 0, 4, 1); }), ".GG.");
  LimitDraws(std::nullopt);
  // Nothing is set between lifting the limit and drawing. The raster state still has its scissor
  // on, so the rectangle stored under the limit, 3 to 4, takes over by itself.
  EXPECT_EQ(drawn([&] {}), "...G");
  EXPECT_EQ(drawn([&] { SetRasterState(plain); }), "GGGG");
  // A limit set and lifted with no draw in between must leave nothing behind for a raster state
  // without a scissor.
  LimitDraws(std::array<int, 4>{0, 0, 1, 1});
  LimitDraws(std::nullopt);
  EXPECT_EQ(drawn([] {}), "GGGG");
  SetRasterState(RasterState{});
  UseProgram(Program());
  SetRenderTargets({}, nullptr);
  EXPECT_TRUE(errors_.empty());
}

// A frame clip keeps draws, clears and copies into targets of its size inside its rectangle,
// within any scissor or draw limit; targets of another size are untouched by it.
TEST_F(GpuTest, AFrameClipKeepsDrawsClearsAndCopiesOfItsSizeInside) {
  std::string log;
  Program green = GreenTriangleProgram(&log);
  ASSERT_TRUE(green) << log;
  Texture texture = CreateTexture({Format::kR8G8B8A8Unorm, 4, 1, kBindRenderTarget});
  // One pixel wider than the clip's 4 x 1, so the clip does not apply to it.
  Texture wide = CreateTexture({Format::kR8G8B8A8Unorm, 5, 1, kBindRenderTarget});
  Texture black = CreateTexture({Format::kR8G8B8A8Unorm, 4, 1, kBindRenderTarget});
  View colour = View::Create(texture, ViewKind::kRenderTarget, Format::kR8G8B8A8Unorm);
  View wideColour = View::Create(wide, ViewKind::kRenderTarget, Format::kR8G8B8A8Unorm);
  View blackColour = View::Create(black, ViewKind::kRenderTarget, Format::kR8G8B8A8Unorm);
  ASSERT_TRUE(colour && wideColour && blackColour);
  const float blackRgba[4] = {0, 0, 0, 1};
  ClearRenderTarget(blackColour, blackRgba);
  SetBlendState(OpaqueBlend());
  SetDepthState({false, false, Compare::kAlways});
  UseProgram(green);
  RasterState plain;
  plain.cull = CullMode::kNone;
  RasterState scissored = plain;
  scissored.scissor = true;
  // The pixels of `view` (`width` wide) after a clear to white and then a draw (after
  // `setUp`): G green, . white, K black.
  auto drawn = [&](const View& view, int width, const std::function<void()>& setUp) {
    const View* colours[] = {&view};
    EXPECT_EQ(SetRenderTargets(colours, nullptr), Status::kOk);
    SetViewport(0, 0, static_cast<float>(width), 1, 0, 1);
    const float white[4] = {1, 1, 1, 1};
    ClearRenderTarget(view, white);
    setUp();
    Draw(Topology::kTriangleList, 3, 0);
    // Room for the widest target; ReadPixels gets just the part that `width` needs.
    std::array<uint32_t, 5> pixels{};
    EXPECT_TRUE(ReadPixels(view, 0, 0, static_cast<uint32_t>(width), 1,
                           std::as_writable_bytes(std::span(pixels).first(width))));
    std::string seen;
    for (int i = 0; i < width; ++i) {
      const uint32_t pixel = pixels[static_cast<size_t>(i)];
      seen += pixel == 0xFF00FF00 ? 'G'
                                  : (pixel == 0xFFFFFFFF ? '.' : (pixel == 0xFF000000 ? 'K' : '?'));
    }
    return seen;
  };
  // Done before the clip is set, so the whole target turns black. From then on a K marks a pixel
  // that neither clear nor draw has reached.
  ClearRenderTarget(colour, blackRgba);
  // The last two numbers are the size of the targets the clip applies to; the rectangle covers
  // pixels 1 and 2.
  ClipFrame(std::array<int, 4>{1, 0, 3, 1}, 4, 1);
  // Outside the clip the black before stays: neither the clear nor the draw reach it.
  EXPECT_EQ(drawn(colour, 4, [&] { SetRasterState(plain); }), "KGGK");
  SetScissor(2, 0, 4, 1);
  // The clip's 1 to 3 and the scissor's 2 to 4 meet in pixel 2 alone. Pixel 1 is inside the clip
  // but outside the scissor, so the clear whitens it and the draw leaves it.
  EXPECT_EQ(drawn(colour, 4, [&] { SetRasterState(scissored); }), "K.GK");
  LimitDraws(std::array<int, 4>{0, 0, 2, 1});
  // The scissor is still on, but the limit of 0 to 2 replaces it and meets the clip in pixel 1.
  // Pixel 2 is cleared only, since a limit does not hold clears back while the clip does.
  EXPECT_EQ(drawn(colour, 4, [] {}), "KG.K");
  LimitDraws(std::nullopt);
  // The clip is still set here; the five pixels turn green because the target's size differs from
  // the clip's.
  EXPECT_EQ(drawn(wideColour, 5, [&] { SetRasterState(plain); }), "GGGGG");
  ClipFrame(std::nullopt, 0, 0);
  EXPECT_EQ(drawn(colour, 4, [] {}), "GGGG");
  // A copy into a texture of the clip's size copies the clip's part.
  ClipFrame(std::array<int, 4>{1, 0, 3, 1}, 4, 1);
  // The last draw left the target all green, so the copy turns pixels 1 and 2 black and the outer
  // two stay green.
  EXPECT_TRUE(CopyTexture(texture, black));
  ClipFrame(std::nullopt, 0, 0);
  std::array<uint32_t, 4> pixels{};
  EXPECT_TRUE(ReadPixels(colour, 0, 0, 4, 1, std::as_writable_bytes(std::span(pixels))));
  EXPECT_EQ(pixels, (std::array<uint32_t, 4>{0xFF00FF00, 0xFF000000, 0xFF000000, 0xFF00FF00}));
  SetRasterState(RasterState{});
  UseProgram(Program());
  SetRenderTargets({}, nullptr);
  EXPECT_TRUE(errors_.empty());
}

// A program that writes through an image, drawn over a target without attachments, leaves its
// texels in the layer it names, where reads after the barrier find them; the other layers keep
// their clear. Only unordered-access views bind as images; depth storage is not cleared as
// colour.
// A moved copy puts each texel where the move takes it: what falls outside is left out, the
// texels nothing lands on keep theirs, and a frame clip of the target's size keeps it inside.
TEST_F(GpuTest, MovedCopiesPutTexelsWhereTheMoveTakesThem) {
  constexpr int kWidth = 4;
  constexpr int kHeight = 3;
  // No source texel has this value; they run from 0xFF000001 to 0xFF00000C, each different, so a
  // texel that lands in the wrong place is seen.
  constexpr uint32_t kHeld = 0xEEEEEEEE;
  std::array<uint32_t, kWidth * kHeight> texels{};
  for (size_t i = 0; i < texels.size(); ++i) texels[i] = 0xFF000000u + static_cast<uint32_t>(i + 1);
  const TextureDesc desc{Format::kR8G8B8A8Unorm, kWidth, kHeight, kBindRenderTarget};
  Texture source = CreateTexture(desc);
  Texture dest = CreateTexture(desc);
  ASSERT_TRUE(WritePixels(source, 0, 0, kWidth, kHeight, std::as_bytes(std::span(texels))));
  const View destView = View::Create(dest, ViewKind::kRenderTarget, Format::kR8G8B8A8Unorm);
  struct Case {
    int dx;
    int dy;
    std::optional<std::array<int, 4>> clip;
  };
  // Between them the moves overlap the target fully, partly and not at all. Moving by 3, -2 leaves
  // a single texel, source (0, 2) at (3, 0); moving by 4, 0 pushes everything out of a target 4
  // wide.
  const std::vector<Case> cases = {{0, 0, std::nullopt},
                                   {1, 0, std::nullopt},
                                   {-2, 1, std::nullopt},
                                   {3, -2, std::nullopt},
                                   {0, -1, std::nullopt},
                                   {4, 0, std::nullopt},
                                   {1, 1, std::array<int, 4>{0, 0, 3, 2}},
                                   {-1, 0, std::array<int, 4>{2, 1, 4, 3}}};
  std::array<uint32_t, kWidth * kHeight> held{};
  held.fill(kHeld);
  for (const Case& c : cases) {
    // Refills the whole target before the clip is set, so nothing of the previous case remains
    // outside the clip.
    ASSERT_TRUE(WritePixels(dest, 0, 0, kWidth, kHeight, std::as_bytes(std::span(held))));
    ClipFrame(c.clip, kWidth, kHeight);
    EXPECT_TRUE(CopyTextureMoved(dest, source, c.dx, c.dy));
    ClipFrame(std::nullopt, 0, 0);
    std::array<uint32_t, kWidth * kHeight> seen{};
    ASSERT_TRUE(
        ReadPixels(destView, 0, 0, kWidth, kHeight, std::as_writable_bytes(std::span(seen))));
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        // Works backwards from the target: the texel at (x, y) comes from (x - dx, y - dy). Moved
        // by 1, 0, column 0 would come from column -1 and so keeps the held value.
        const int fromX = x - c.dx;
        const int fromY = y - c.dy;
        // Right and bottom are exclusive. In the last case, clipped to 2, 1, 4, 3 and moved by -1,
        // 0, target (2, 1) takes source (3, 1), while (3, 1) is in the clip but would need column
        // 4 and is held.
        const bool inClip = !c.clip || (x >= (*c.clip)[0] && y >= (*c.clip)[1] &&
                                        x < (*c.clip)[2] && y < (*c.clip)[3]);
        const bool lands = inClip && fromX >= 0 && fromX < kWidth && fromY >= 0 && fromY < kHeight;
        const uint32_t expected =
            lands ? texels[static_cast<size_t>(fromY * kWidth + fromX)] : kHeld;
        EXPECT_EQ(seen[static_cast<size_t>(y * kWidth + x)], expected)
            << "moved by " << c.dx << ", " << c.dy << (c.clip ? " clipped" : "") << " at " << x
            << ", " << y;
      }
  }
  EXPECT_TRUE(errors_.empty());
}

TEST_F(GpuTest, ImageStoresFromAnEmptyTargetReachTheirLayer) {
  std::string log;
  // The fragment shader has no output; its only effect is the store into layer 2 of the image at
  // binding 1, at the position of the fragment.
  Program program = CreateProgram(
      "#version 450 core\n"
      "void main() {\n"
      "  gl_Position = vec4(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0, 0.0,"
      " 1.0);\n"
      "}\n",
      "#version 450 core\n"
      "layout(binding = 1, rgba8) uniform writeonly image2DArray target;\n"
      "void main() {\n"
      "  ivec2 p = ivec2(gl_FragCoord.xy);\n"
      "  imageStore(target, ivec3(p, 2), vec4(p.x / 4.0, p.y / 2.0, 1.0, 1.0));\n"
      "}\n",
      &log);
  ASSERT_TRUE(program) << log;
  TextureDesc desc{Format::kR8G8B8A8Unorm, 4, 2, kBindShaderResource | kBindUnorderedAccess};
  desc.arraySize = 3;
  Texture texture = CreateTexture(desc);
  View access = View::Create(texture, ViewKind::kUnorderedAccess, Format::kR8G8B8A8Unorm);
  View read = View::Create(texture, ViewKind::kShaderResource, Format::kR8G8B8A8Unorm);
  ASSERT_TRUE(access && read);
  const float grey[4] = {0.5f, 0.5f, 0.5f, 0.5f};
  // Gives the stored texels and the untouched layer a known value to be told apart by.
  ASSERT_TRUE(ClearTexture(texture, grey));
  // The texture allows unordered access, but this view is of the shader-resource kind, and the
  // view's kind decides.
  EXPECT_FALSE(BindImage(1, &read, ImageAccess::kWrite));
  ASSERT_TRUE(BindImage(1, &access, ImageAccess::kWrite));
  // With nothing attached there is no texture to take a size from, so it is given here. It makes 4
  // x 2 fragments, one for each texel of the layer.
  ASSERT_EQ(SetEmptyRenderTarget(4, 2), Status::kOk);
  SetViewport(0, 0, 4, 2, 0, 1);
  SetBlendState(OpaqueBlend());
  SetStencilState(StencilState{}, 0);
  SetDepthState({false, false, Compare::kAlways});
  RasterState bothFaces;
  bothFaces.cull = CullMode::kNone;
  SetRasterState(bothFaces);
  UseProgram(program);
  Draw(Topology::kTriangleList, 3, 0);
  // OpenGL does not order image stores against later reads by itself; without the barrier the
  // read-back could still see the grey.
  ImageStoreBarrier();
  // A null view frees the binding, so the image does not stay bound for later tests.
  EXPECT_TRUE(BindImage(1, nullptr, ImageAccess::kWrite));
  SetRenderTargets({}, nullptr);

  std::array<uint32_t, 8> stored{};
  std::array<uint32_t, 8> kept{};
  // The last argument picks the layer: 2 is where the shader stored, 0 is one it never named.
  ASSERT_TRUE(ReadPixels(read, 0, 0, 4, 2, std::as_writable_bytes(std::span(stored)), 2));
  ASSERT_TRUE(ReadPixels(read, 0, 0, 4, 2, std::as_writable_bytes(std::span(kept)), 0));
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 4; ++x) {
      const uint32_t texel = stored[static_cast<size_t>(y * 4 + x)];
      // The shader's x / 4 gives 0, 0.25, 0.5 and 0.75, in bytes about 0, 64, 128 and 191. For the
      // last, x * 64 says 192, which the tolerance takes in.
      EXPECT_NEAR(static_cast<int>(texel & 0xFF), x * 64, 1) << x << "," << y;
      EXPECT_NEAR(static_cast<int>((texel >> 8) & 0xFF), y * 128, 1) << x << "," << y;
      // Blue and alpha were stored as 1.0 and fill the two upper bytes, where the grey clear would
      // have left 0x8080.
      EXPECT_EQ(texel >> 16, 0xFFFFu) << x << "," << y;
      EXPECT_EQ(kept[static_cast<size_t>(y * 4 + x)], 0x80808080u) << x << "," << y;
    }
  }
  Texture depth = CreateTexture({Format::kR24G8Typeless, 2, 2, kBindDepthStencil});
  EXPECT_FALSE(ClearTexture(depth, grey));
  EXPECT_TRUE(errors_.empty());
}

}  // namespace
}  // namespace caldrix::platform::gpu
