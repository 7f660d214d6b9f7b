/*
 * Makes road objects for tests and passes their saved keys around as plain bytes. SavedKeys writes
 * an object into memory and LoadKeys reads such bytes into an object, so a save, load and second
 * save can be compared byte for byte. HasKey and LoadWithoutKey work instead on the text lines
 * that KeyLines extracts from those bytes.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "materials/familyfixture.h"
#include "models/model.h"
#include "persist/dynmemstream.h"
#include "persist/persiststream.h"
#include "roads/curb.h"
#include "roads/curbramp.h"
#include "roads/registertypes.h"
#include "roads/sidewalk.h"
#include "roads/sidewalkpiecemodel.h"
#include "roads/sidewalkpieces.h"

namespace caldrix::test {

// The road kinds over the starter pieces: the shared piece table is filled from the model the
// library ships (made in memory), and emptied again afterwards.
class RoadsTest : public FamilyTest<RegisterRoads> {
 protected:
  // A fatal failure here makes googletest skip the test body, so no test runs on a half-filled
  // piece table.
  void SetUp() override {
    FamilyTest::SetUp();
    Model pieces("Sidewalk");
    BuildSidewalkPieceModel(pieces);
    ASSERT_EQ(GetSidewalkPieceTable().LoadFromModel(pieces), 0);
  }
  void TearDown() override {
    GetSidewalkPieceTable().Clear();
    FamilyTest::TearDown();
  }

  // A failed creation is recorded and gives null, so callers assert on the result. The template is
  // built before GetPropTemplate reads it.
  template <typename Kind>
  Kind* NewLine(const std::vector<Point3>& points, bool closed = false) {
    auto* made = dynamic_cast<Kind*>(table.CreateObject(Kind::TypeId));
    EXPECT_NE(made, nullptr);
    if (!made) return nullptr;
    Kind::BuildPropTemplate();
    made->SetupFromPoints(points, std::vector<int32_t>(points.size(), 0), closed,
                          GetPropTemplate(Kind::TypeId));
    made->Update();
    return made;
  }

  static std::string SavedKeys(Object& object) {
    // The inner scope ends the PersistStream before the bytes are copied.
    DynMemStream stream;
    {
      PersistStream persist(&stream, PersistStream::kWrite);
      object.Save(persist);
    }
    return std::string(stream.bytes().begin(), stream.bytes().end());
  }
  static void LoadKeys(Object& object, const std::string& bytes) {
    DynMemStream stream;
    stream.Write(bytes.data(), bytes.size());
    // Writing leaves the position at the end; reading has to start at the first byte.
    stream.Seek(0);
    PersistStream persist(&stream, PersistStream::kRead);
    object.Load(persist);
  }
  // The saved keys as text lines (they are written as UTF-16).
  static std::vector<std::string> KeyLines(const std::string& bytes) {
    // Dropping the zero bytes and the byte order mark turns UTF-16 into plain text only for ASCII
    // characters.
    std::string text;
    for (char c : bytes)
      if (c != '\0' && c != '\r' && c != '\xFF' && c != '\xFE') text += c;
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
      size_t end = text.find('\n', at);
      if (end == std::string::npos) end = text.size();
      if (end > at) lines.push_back(text.substr(at, end - at));
      at = end + 1;
    }
    return lines;
  }
  static bool HasKey(const std::string& bytes, const std::string& line) {
    const std::vector<std::string> lines = KeyLines(bytes);
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  // Loads the saved keys less the lines of `key`.
  static void LoadWithoutKey(Object& object, const std::string& bytes, const std::string& key) {
    DynMemStream stream;
    // The match is anchored at the line start and includes "=", so "Width" leaves a "CurbWidth="
    // line in place.
    for (const std::string& line : KeyLines(bytes))
      if (line.rfind(key + "=", 0) != 0) stream.WriteLine(line);
    stream.Seek(0);
    PersistStream persist(&stream, PersistStream::kRead);
    object.Load(persist);
  }
};

}  // namespace caldrix::test
