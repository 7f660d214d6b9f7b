#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/math/triangles.h"
#include "outline/shape.h"
#include "persist/dynmemstream.h"
#include "persist/persiststream.h"

// Helpers of the outline tests: a shape's saved form as in-memory text lines (for tests that
// read or damage it), and what a curve's points and winding are.

namespace caldrix::test {

inline std::vector<std::string> SaveShapeText(const Shape& shape, int32_t classId = 0,
                                              bool selectedOnly = false) {
  DynMemStream text;
  PersistStream out(&text, PersistStream::kWrite);
  EXPECT_TRUE(shape.Save(out, classId, selectedOnly));
  text.Seek(0);
  std::vector<std::string> lines;
  std::string line;
  while (text.Tell() < text.Size()) {
    text.ReadLine(line, PersistStream::kLineCapacity);
    lines.push_back(line);
  }
  return lines;
}

inline bool LoadShapeText(Shape& shape, const std::vector<std::string>& lines, int32_t* classId) {
  DynMemStream text;
  for (const std::string& line : lines) text.WriteLine(line);
  text.Seek(0);
  PersistStream in(&text, PersistStream::kRead);
  return shape.Load(in, classId);
}

inline bool LoadShapeCurvesText(Shape& shape, const std::vector<std::string>& lines) {
  DynMemStream text;
  for (const std::string& line : lines) text.WriteLine(line);
  text.Seek(0);
  PersistStream in(&text, PersistStream::kRead);
  return shape.LoadCurves(in);
}

inline bool FacesUp(const Curve& curve) {
  std::vector<Point3> samples;
  curve.Tessellate(samples);
  return IsPolygonNormalUp(samples);
}

inline std::vector<Point3> Positions(const Curve& curve) {
  std::vector<Point3> out;
  for (const CurvePoint& p : curve.points) out.push_back(p.position);
  return out;
}

inline std::vector<int32_t> Ids(const Curve& curve) {
  std::vector<int32_t> ids;
  for (const CurvePoint& p : curve.points) ids.push_back(p.id);
  return ids;
}

// FNV-1a over raw bytes: fingerprints that change with any bit of what they cover.
struct Fnv {
  uint64_t value = 14695981039346656037ull;
  void Add(const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) value = (value ^ bytes[i]) * 1099511628211ull;
  }
};

// A fingerprint (FNV-1a) of everything the outline build gives: every outline point's bits,
// their vertex records, the closed flag, and the curves' own points (heights, tangents).
inline uint64_t BuildFingerprint(const Shape& shape) {
  Fnv hash;
  auto add = [&hash](const void* data, size_t size) { hash.Add(data, size); };
  const size_t count = shape.outline.points.size();
  add(&count, sizeof count);
  add(shape.outline.points.data(), count * sizeof(Point3));
  add(shape.outline.vertexInfo.data(),
      shape.outline.vertexInfo.size() * sizeof(PolylineVertexInfo));
  add(&shape.outline.closed, sizeof shape.outline.closed);
  for (const Curve* curve : shape.curves.curves) {
    add(curve->points.data(), curve->points.size() * sizeof(CurvePoint));
  }
  return hash.value;
}

// Numbers in [-1, 1) from a fixed sequence, the same on every platform.
struct Sequence {
  uint32_t state;
  float Next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) * (2.0f / 16777216.0f) - 1.0f;
  }
  int Below(int n) { return static_cast<int>((Next() + 1.0f) * 0.5f * static_cast<float>(n)); }
};

// Appends a curve of `count` points of mixed types (types[] chosen in turn, or by the sequence
// when empty) spread over `scale`, with the degenerate neighbours outlines meet: repeated
// points, points a hair apart, collinear runs and points without a source.
inline Curve* MixedCurve(Sequence& random, int count, float scale, std::vector<int32_t> types,
                         bool closed) {
  auto* curve = new Curve();
  Point3 last{random.Next() * scale, 0.0f, random.Next() * scale};
  for (int i = 0; i < count; ++i) {
    CurvePoint p;
    const int kind = random.Below(10);
    if (kind == 0 && i > 0) {
      p.position = last;
    } else if (kind == 1 && i > 0) {
      p.position = last + Point3{scale * 1e-7f, 0.0f, 0.0f};
    } else if (kind == 2 && i > 1) {
      p.position = last + (last - curve->points[static_cast<size_t>(i) - 2].position);
    } else {
      p.position =
          last + Point3{random.Next(), random.Next() * 0.1f, random.Next()} * (scale * 0.3f);
    }
    last = p.position;
    p.type = types.empty() ? random.Below(5) : types[static_cast<size_t>(i) % types.size()];
    p.handleIn = p.position + Point3{random.Next(), 0.0f, random.Next()} * (scale * 0.1f);
    p.handleOut = kind == 3
                      ? p.position - (p.handleIn - p.position)
                      : p.position + Point3{random.Next(), 0.0f, random.Next()} * (scale * 0.1f);
    p.id = random.Below(12) == 0 ? -1 : i;
    p.data[1] = random.Next() * 5.0f;
    p.data[2] = random.Next();
    p.data[3] = random.Next();
    curve->points.push_back(p);
  }
  curve->closed = closed;
  return curve;
}

}  // namespace caldrix::test
