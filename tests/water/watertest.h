/*
 * Fixture for the water tests that makes ponds from outlines and passes an object's saved keys
 * through memory. SavedKeys gives the raw bytes, which LoadKeys reads into an object or KeyLines
 * splits into text; a test can change those lines and load them with LoadLines.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "materials/familyfixture.h"
#include "objects/proptemplates.h"
#include "persist/dynmemstream.h"
#include "persist/persiststream.h"
#include "water/pond.h"
#include "water/registertypes.h"

namespace caldrix::test {

// The water kinds over the stand-in scene (flat ground at height 0).
class WaterTest : public FamilyTest<RegisterWater> {
 protected:
  // A rectangle on the ground, counter-clockwise seen from above.
  static std::vector<Point3> Rectangle(float x, float z, float width, float depth) {
    return {{x, 0, z}, {x + width, 0, z}, {x + width, 0, z + depth}, {x, 0, z + depth}};
  }
  Pond* NewPond(const std::vector<Point3>& outline) {
    auto* pond = dynamic_cast<Pond*>(table.CreateObject(Pond::TypeId));
    EXPECT_NE(pond, nullptr);
    if (!pond) return nullptr;
    // Built first, because GetPropTemplate is asked for it in the next call.
    Pond::BuildPropTemplate();
    pond->InitFromOutline(outline, std::vector<int32_t>(outline.size(), 0),
                          GetPropTemplate(Pond::TypeId));
    pond->Update();
    return pond;
  }

  static std::string SavedKeys(Object& object) {
    DynMemStream stream;
    {
      // The inner scope destroys the PersistStream before the bytes are copied, so anything it
      // writes on closing is included.
      PersistStream persist(&stream, PersistStream::kWrite);
      object.Save(persist);
    }
    return std::string(stream.bytes().begin(), stream.bytes().end());
  }
  static void LoadKeys(Object& object, const std::string& bytes) {
    DynMemStream stream;
    stream.Write(bytes.data(), bytes.size());
    // Writing leaves the position at the end, and loading has to start at the first byte.
    stream.Seek(0);
    PersistStream persist(&stream, PersistStream::kRead);
    object.Load(persist);
  }
  // The saved keys as text lines (they are written as UTF-16).
  static std::vector<std::string> KeyLines(const std::string& bytes) {
    std::string text;
    // An ASCII letter in UTF-16 is its own byte and a zero byte, so dropping the zeros leaves
    // plain text; 0xFF and 0xFE form the byte order mark. This works for ASCII keys only.
    for (char c : bytes)
      if (c != '\0' && c != '\r' && c != '\xFF' && c != '\xFE') text += c;
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
      size_t end = text.find('\n', at);
      if (end == std::string::npos) end = text.size();
      // Empty lines are left out, and a last line without a line break still counts.
      if (end > at) lines.push_back(text.substr(at, end - at));
      at = end + 1;
    }
    return lines;
  }
  static void LoadLines(Object& object, const std::vector<std::string>& lines) {
    DynMemStream stream;
    for (const std::string& line : lines) stream.WriteLine(line);
    stream.Seek(0);
    PersistStream persist(&stream, PersistStream::kRead);
    object.Load(persist);
  }
};

}  // namespace caldrix::test
