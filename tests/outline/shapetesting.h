#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/triangles.h"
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

}  // namespace caldrix::test
