#include "platform/tessellator.h"

#include <GL/glu.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

namespace caldrix::platform {

namespace {

// State shared by the callbacks of one run. GLU hands every vertex back through the opaque
// pointer given with it; that pointer carries the vertex index plus one, so that GLU's null
// (an unused combine slot) stays distinguishable from vertex 0.
//
// Boundary contours are gathered in one list of indices and split into the result's contours
// after the run: growing a list per contour would allocate thousands of times while GLU's own
// many small blocks fill the heap.
struct RunState {
  TessResult* result = nullptr;
  bool triangles = false;
  std::vector<uint32_t> boundary;     // every contour's indices, one after another
  std::vector<size_t> contourStarts;  // where each contour begins in `boundary`
};

void* IndexToData(uint32_t index) {
  return reinterpret_cast<void*>(static_cast<uintptr_t>(index) + 1);
}

uint32_t DataToIndex(void* data) {
  if (data == nullptr) return kTessNoSource;
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(data) - 1);
}

void RecordError(RunState* state, GLenum code) {
  // Only the first error is kept: later ones are usually consequences of it.
  if (state->result->errorCode == 0) state->result->errorCode = code;
}

void GLAPIENTRY OnBegin(GLenum /*type*/, void* polygonData) {
  auto* state = static_cast<RunState*>(polygonData);
  if (state->triangles) return;
  try {
    state->contourStarts.push_back(state->boundary.size());
  } catch (const std::bad_alloc&) {
    RecordError(state, GLU_OUT_OF_MEMORY);
  }
}

void GLAPIENTRY OnVertex(void* vertexData, void* polygonData) {
  auto* state = static_cast<RunState*>(polygonData);
  uint32_t index = DataToIndex(vertexData);
  try {
    if (state->triangles) {
      state->result->triangles.push_back(index);
    } else if (!state->contourStarts.empty()) {
      state->boundary.push_back(index);
    }
  } catch (const std::bad_alloc&) {
    RecordError(state, GLU_OUT_OF_MEMORY);
  }
}

void GLAPIENTRY OnEnd(void* /*polygonData*/) {}

// Registering an edge-flag callback is what makes GLU emit plain triangles only; the flags
// themselves are not needed.
void GLAPIENTRY OnEdgeFlag(GLboolean /*flag*/, void* /*polygonData*/) {}

void GLAPIENTRY OnCombine(GLdouble coords[3], void* vertexData[4], GLfloat weights[4],
                          void** outData, void* polygonData) {
  auto* state = static_cast<RunState*>(polygonData);
  TessResult& result = *state->result;
  try {
    TessMix mix;
    for (int i = 0; i < 4; ++i) {
      mix.sources[i] = DataToIndex(vertexData[i]);
      mix.weights[i] = mix.sources[i] == kTessNoSource ? 0.0f : weights[i];
    }
    uint32_t index = static_cast<uint32_t>(result.vertices.size());
    result.vertices.push_back({coords[0], coords[1], coords[2]});
    result.created.push_back(mix);
    *outData = IndexToData(index);
  } catch (const std::bad_alloc&) {
    RecordError(state, GLU_OUT_OF_MEMORY);
    // GLU needs some vertex to go on with; the run is reported as failed anyway.
    *outData = vertexData[0];
  }
}

void GLAPIENTRY OnError(GLenum code, void* polygonData) {
  RecordError(static_cast<RunState*>(polygonData), code);
}

GLenum WindingRuleValue(TessWindingRule rule) {
  switch (rule) {
    case TessWindingRule::kOdd:
      return GLU_TESS_WINDING_ODD;
    case TessWindingRule::kNonZero:
      return GLU_TESS_WINDING_NONZERO;
    case TessWindingRule::kPositive:
      return GLU_TESS_WINDING_POSITIVE;
    case TessWindingRule::kNegative:
      return GLU_TESS_WINDING_NEGATIVE;
    case TessWindingRule::kAbsGeqTwo:
      return GLU_TESS_WINDING_ABS_GEQ_TWO;
  }
  return GLU_TESS_WINDING_ODD;
}

template <typename F>
_GLUfuncptr AsGluCallback(F* function) {
  return reinterpret_cast<_GLUfuncptr>(function);
}

TessStatus Fail(TessResult& result, uint32_t code) {
  result.errorCode = code;
  result.errorText = TessErrorText(code);
  return TessStatus::kError;
}

}  // namespace

std::string TessErrorText(uint32_t errorCode) {
  const GLubyte* text = gluErrorString(static_cast<GLenum>(errorCode));
  if (text == nullptr) return {};
  return reinterpret_cast<const char*>(text);
}

TessStatus Tessellate(std::vector<TessPoint> points, const std::vector<size_t>& contourSizes,
                      const TessOptions& options, TessResult& result) {
  result = TessResult{};

  size_t total = 0;
  for (size_t size : contourSizes) total += size;
  // Indices travel as 32-bit values, with the top one kept for "no source".
  if (total != points.size() || points.size() >= kTessNoSource / 2) {
    return Fail(result, GLU_INVALID_VALUE);
  }
  for (const TessPoint& p : points) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
      return Fail(result, GLU_INVALID_VALUE);
    }
  }

  GLUtesselator* tess = gluNewTess();
  if (tess == nullptr) return TessStatus::kNoTessellator;

  // The input points are the result's leading vertices. GLU keeps its own copy of each
  // location, and calls back with created vertices only once every input vertex is in, so the
  // list can feed GLU and then grow.
  result.vertices = std::move(points);
  const std::vector<TessPoint>& input = result.vertices;

  RunState state;
  state.result = &result;
  state.triangles = options.output == TessOutput::kTriangles;
  // Room for the usual output before GLU starts: a list grown during the run asks the heap for
  // ever larger blocks while GLU's many small ones come and go, which costs far more than
  // the copying. A simple outline of n points gives n - 2 triangles or a boundary of n points;
  // more only grows the list.
  try {
    if (state.triangles) {
      result.triangles.reserve(3 * input.size());
    } else {
      state.boundary.reserve(input.size());
      state.contourStarts.reserve(contourSizes.size());
    }
  } catch (const std::bad_alloc&) {
    // Only a head start: the lists grow as needed.
  }

  gluTessCallback(tess, GLU_TESS_BEGIN_DATA, AsGluCallback(OnBegin));
  gluTessCallback(tess, GLU_TESS_VERTEX_DATA, AsGluCallback(OnVertex));
  gluTessCallback(tess, GLU_TESS_END_DATA, AsGluCallback(OnEnd));
  gluTessCallback(tess, GLU_TESS_COMBINE_DATA, AsGluCallback(OnCombine));
  gluTessCallback(tess, GLU_TESS_ERROR_DATA, AsGluCallback(OnError));
  if (state.triangles) gluTessCallback(tess, GLU_TESS_EDGE_FLAG_DATA, AsGluCallback(OnEdgeFlag));

  gluTessProperty(tess, GLU_TESS_WINDING_RULE, WindingRuleValue(options.windingRule));
  gluTessProperty(tess, GLU_TESS_BOUNDARY_ONLY, state.triangles ? GL_FALSE : GL_TRUE);
  gluTessNormal(tess, options.normal.x, options.normal.y, options.normal.z);

  gluTessBeginPolygon(tess, &state);
  size_t first = 0;
  for (size_t size : contourSizes) {
    if (size == 0) continue;
    gluTessBeginContour(tess);
    for (size_t i = first; i < first + size; ++i) {
      GLdouble location[3] = {input[i].x, input[i].y, input[i].z};
      gluTessVertex(tess, location, IndexToData(static_cast<uint32_t>(i)));
    }
    gluTessEndContour(tess);
    first += size;
  }
  gluTessEndPolygon(tess);
  gluDeleteTess(tess);

  try {
    result.contours.resize(state.contourStarts.size());
    for (size_t c = 0; c < state.contourStarts.size(); ++c) {
      const size_t end =
          c + 1 < state.contourStarts.size() ? state.contourStarts[c + 1] : state.boundary.size();
      result.contours[c].assign(
          state.boundary.begin() + static_cast<std::ptrdiff_t>(state.contourStarts[c]),
          state.boundary.begin() + static_cast<std::ptrdiff_t>(end));
    }
  } catch (const std::bad_alloc&) {
    RecordError(&state, GLU_OUT_OF_MEMORY);
  }

  if (result.errorCode != 0) {
    result.errorText = TessErrorText(result.errorCode);
    return TessStatus::kError;
  }
  return TessStatus::kOk;
}

}  // namespace caldrix::platform
