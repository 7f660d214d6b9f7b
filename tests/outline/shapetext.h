/*
 * Carries a Shape through a DynMemStream, so a test can hold its saved text line by line, change
 * it and load it again through a fresh stream.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "outline/shape.h"
#include "persist/dynmemstream.h"
#include "persist/persiststream.h"

// A shape's saved form as in-memory text lines, for tests that read or damage it.

namespace caldrix::test {

inline std::vector<std::string> SaveShapeText(const Shape& shape, int32_t classId = 0,
                                              bool selectedOnly = false) {
  DynMemStream text;
  PersistStream out(&text, PersistStream::kWrite);
  // EXPECT, since gtest's ASSERT macros need a void function; after a failed save the lines
  // already written are still returned.
  EXPECT_TRUE(shape.Save(out, classId, selectedOnly));
  // Reading starts at the stream's position, so without the rewind the loop would find nothing
  // left.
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

}  // namespace caldrix::test
