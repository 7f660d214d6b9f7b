/*
 * Turns the renderer's stencil, blend and topology enums into OpenGL state and draws, saves and
 * reloads linked programs as driver binaries, and counts samples with queries. State set here is
 * context state that stays in force for later draws until it is set again. Both draw functions
 * report to NoteWrite, issue the call, then add to one shared set of counters. A program's format
 * and bytes from GetProgramBinary are what CreateProgramFromBinary takes back, once the format is
 * found in the driver's current list.
 */
#include "platform/gpupipeline.h"

#include <GL/glcorearb.h>

#include "platform/glenums.h"

#include <algorithm>

namespace caldrix::platform::gpu {

using detail::GlCompare;
using detail::GlTopology;

namespace {

// Returns a reference to one function-local object, so the draws, the getter and the reset all
// work on the same counts. The increments are unsynchronised and rely on the UI thread rule.
DrawCounters& Counters() {
  static DrawCounters counters;
  return counters;
}

// GL_INCR and GL_DECR clamp instead of wrapping: in an 8-bit stencil buffer 255 stays 255 and 0
// stays 0.
GLenum GlStencilOp(StencilOp op) {
  switch (op) {
    case StencilOp::kKeep:
      return GL_KEEP;
    case StencilOp::kZero:
      return GL_ZERO;
    case StencilOp::kReplace:
      return GL_REPLACE;
    case StencilOp::kIncrement:
      return GL_INCR;
    case StencilOp::kDecrement:
      return GL_DECR;
  }
  return GL_KEEP;
}

GLenum GlFactor(BlendFactor factor) {
  switch (factor) {
    case BlendFactor::kZero:
      return GL_ZERO;
    case BlendFactor::kOne:
      return GL_ONE;
    case BlendFactor::kSrcColour:
      return GL_SRC_COLOR;
    case BlendFactor::kInvSrcColour:
      return GL_ONE_MINUS_SRC_COLOR;
    case BlendFactor::kSrcAlpha:
      return GL_SRC_ALPHA;
    case BlendFactor::kInvSrcAlpha:
      return GL_ONE_MINUS_SRC_ALPHA;
    case BlendFactor::kDestColour:
      return GL_DST_COLOR;
    case BlendFactor::kInvDestColour:
      return GL_ONE_MINUS_DST_COLOR;
    case BlendFactor::kDestAlpha:
      return GL_DST_ALPHA;
    case BlendFactor::kInvDestAlpha:
      return GL_ONE_MINUS_DST_ALPHA;
  }
  return GL_ONE;
}

GLenum GlBlendOp(BlendOp op) {
  switch (op) {
    case BlendOp::kAdd:
      return GL_FUNC_ADD;
    case BlendOp::kSubtract:
      return GL_FUNC_SUBTRACT;
    case BlendOp::kReverseSubtract:
      return GL_FUNC_REVERSE_SUBTRACT;
    case BlendOp::kMin:
      return GL_MIN;
    case BlendOp::kMax:
      return GL_MAX;
  }
  return GL_FUNC_ADD;
}

// Asks for the count first because the driver fills the array without knowing its size. With no
// formats the second query is skipped and the list is empty.
std::vector<GLint> BinaryFormats() {
  GLint count = 0;
  glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &count);
  std::vector<GLint> formats(static_cast<size_t>(std::max(count, 0)));
  if (count > 0) glGetIntegerv(GL_PROGRAM_BINARY_FORMATS, formats.data());
  return formats;
}

}  // namespace

bool ProgramBinariesSupported() { return !BinaryFormats().empty(); }

ProgramBinary GetProgramBinary(const Program& program) {
  ProgramBinary binary;
  // ProgramName makes a first-use program now if it has not been made yet, so this call can cost a
  // whole build.
  const GLuint name = ProgramName(program);
  if (!name) return binary;
  GLint length = 0;
  glGetProgramiv(name, GL_PROGRAM_BINARY_LENGTH, &length);
  if (length <= 0) return binary;
  binary.bytes.resize(static_cast<size_t>(length));
  GLsizei written = 0;
  GLenum format = 0;
  glGetProgramBinary(name, length, &written, &format, binary.bytes.data());
  // The buffer was sized from the reported length; trimming to what was written keeps stray zero
  // bytes out, and leaves it empty when nothing was written.
  binary.bytes.resize(static_cast<size_t>(std::max(written, 0)));
  binary.format = format;
  return binary;
}

Program CreateProgramFromBinary(uint32_t format, std::span<const std::byte> bytes) {
  // An unknown format would raise an error through the debug callback; a format the driver
  // knows with bytes it rejects only fails the link, which is what a stale cache looks like.
  const std::vector<GLint> formats = BinaryFormats();
  if (bytes.empty() ||
      std::find(formats.begin(), formats.end(), static_cast<GLint>(format)) == formats.end())
    return Program();
  const GLuint program = glCreateProgram();
  glProgramBinary(program, format, bytes.data(), static_cast<GLsizei>(bytes.size()));
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    glDeleteProgram(program);
    return Program();
  }
  return Program(program);
}

// Disabling only turns the test off; the function, operations and write mask keep their last
// values. The read mask is applied to both the reference and the stored value before they are
// compared: with mask 0x0F, reference 0x12 matches a stored 0x32.
void SetStencilState(const StencilState& state, uint32_t reference) {
  if (!state.enabled) {
    glDisable(GL_STENCIL_TEST);
    return;
  }
  glEnable(GL_STENCIL_TEST);
  glStencilFunc(GlCompare(state.compare), static_cast<GLint>(reference), state.readMask);
  detail::SetStencilWriteMask(state.writeMask);
  glStencilOp(GlStencilOp(state.failOp), GlStencilOp(state.depthFailOp), GlStencilOp(state.passOp));
}

BlendState OpaqueBlend() { return BlendState{}; }

void SetBlendState(const BlendState& state) {
  if (state.alphaToCoverage) {
    glEnable(GL_SAMPLE_ALPHA_TO_COVERAGE);
  } else {
    glDisable(GL_SAMPLE_ALPHA_TO_COVERAGE);
  }
  for (GLuint i = 0; i < 8; ++i) {
    const TargetBlend& target = state.targets[i];
    if (target.enabled) {
      glEnablei(GL_BLEND, i);
      glBlendFuncSeparatei(i, GlFactor(target.srcColour), GlFactor(target.destColour),
                           GlFactor(target.srcAlpha), GlFactor(target.destAlpha));
      glBlendEquationSeparatei(i, GlBlendOp(target.colourOp), GlBlendOp(target.alphaOp));
    } else {
      glDisablei(GL_BLEND, i);
    }
    // Set for disabled targets too, since the write mask applies whether or not blending is on.
    detail::SetColourWriteMask(i, target.writeMask);
  }
}

// With a divisor of 2, instances 0 and 1 read element 0 and instances 2 and 3 read element 1.
void SetVertexSlotDivisor(const VertexLayout& layout, uint32_t slot, uint32_t divisor) {
  glVertexArrayBindingDivisor(layout.Name(), slot, divisor);
}

void DrawInstanced(Topology topology, uint32_t vertexCount, uint32_t instanceCount) {
  NoteWrite();
  glDrawArraysInstanced(GlTopology(topology), 0, static_cast<GLsizei>(vertexCount),
                        static_cast<GLsizei>(instanceCount));
  ++Counters().drawCalls;
  Counters().instances += instanceCount;
}

void DrawIndexedInstanced(Topology topology, uint32_t indexCount, uint32_t instanceCount,
                          uint32_t firstIndex, int32_t baseVertex) {
  NoteWrite();
  // The index offset is passed in bytes, 4 for each 32-bit index, so firstIndex 6 becomes 24.
  // Widening before the multiply keeps large offsets from wrapping at 32 bits.
  glDrawElementsInstancedBaseVertex(
      GlTopology(topology), static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT,
      reinterpret_cast<const void*>(static_cast<uintptr_t>(firstIndex) * 4),
      static_cast<GLsizei>(instanceCount), baseVertex);
  // An instanced draw is one call however many copies it makes: two draws of 100 instances add 2
  // and 200.
  ++Counters().drawCalls;
  Counters().instances += instanceCount;
}

DrawCounters GetDrawCounters() { return Counters(); }
void ResetDrawCounters() { Counters() = DrawCounters(); }

OcclusionQuery::~OcclusionQuery() {
  if (name_) glDeleteQueries(1, &name_);
}

// The source gives up its name, so one object deletes the query, and its ran flag, so it reports
// no result.
OcclusionQuery::OcclusionQuery(OcclusionQuery&& other) noexcept
    : name_(other.name_), ran_(other.ran_) {
  other.name_ = 0;
  other.ran_ = false;
}

OcclusionQuery& OcclusionQuery::operator=(OcclusionQuery&& other) noexcept {
  if (this != &other) {
    if (name_) glDeleteQueries(1, &name_);
    name_ = other.name_;
    ran_ = other.ran_;
    other.name_ = 0;
    other.ran_ = false;
  }
  return *this;
}

// The query object is reused by later runs, each replacing the earlier count. OpenGL allows one
// active query per target, so a Begin needs its End before another query begins.
void OcclusionQuery::Begin() {
  if (!name_) glCreateQueries(GL_SAMPLES_PASSED, 1, &name_);
  glBeginQuery(GL_SAMPLES_PASSED, name_);
}

void OcclusionQuery::End() {
  glEndQuery(GL_SAMPLES_PASSED);
  ran_ = true;
}

// Availability is asked first because reading the result directly would block. On false, `samples`
// is left untouched.
bool OcclusionQuery::TryGetResult(uint64_t* samples) const {
  if (!ran_) return false;
  GLuint available = 0;
  glGetQueryObjectuiv(name_, GL_QUERY_RESULT_AVAILABLE, &available);
  if (!available) return false;
  GLuint64 count = 0;
  glGetQueryObjectui64v(name_, GL_QUERY_RESULT, &count);
  *samples = count;
  return true;
}

uint64_t OcclusionQuery::WaitResult() const {
  if (!ran_) return 0;
  GLuint64 count = 0;
  // Without the availability check, this read blocks until the GPU has the count.
  glGetQueryObjectui64v(name_, GL_QUERY_RESULT, &count);
  return count;
}

}  // namespace caldrix::platform::gpu
