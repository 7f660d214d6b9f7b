#include "buildings/downspout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "buildings/building.h"
#include "buildings/registertypes.h"
#include "materials/familyfixture.h"
#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "persist/dynmemstream.h"
#include "persist/persiststream.h"

namespace caldrix::test {
namespace {

class DownspoutTest : public FamilyTest<RegisterBuildings> {
 protected:
  Building* Square() {
    auto* house = dynamic_cast<Building*>(table.CreateObject(Building::TypeId));
    EXPECT_NE(house, nullptr);
    if (!house) return nullptr;
    house->SetFromPoints({{0, 0, 0}, {240, 0, 0}, {240, 0, 240}, {0, 0, 240}});
    house->Update();
    return house;
  }
  Downspout* OnWall(Building& house, const Point3& point) {
    auto* pipe = dynamic_cast<Downspout*>(table.CreateObject(Downspout::TypeId));
    EXPECT_NE(pipe, nullptr);
    if (!pipe) return nullptr;
    BuildingAttachment where;
    where.building = house.handle;
    pipe->Attach(where);
    EXPECT_TRUE(pipe->PlaceNear(point));
    return pipe;
  }
  static std::string Saved(Object& object) {
    DynMemStream stream;
    {
      PersistStream persist(&stream, PersistStream::kWrite);
      object.Save(persist);
    }
    return std::string(stream.bytes().begin(), stream.bytes().end());
  }
  // The saved keys without the stream's separators.
  static std::string Keys(const std::string& saved) {
    std::string text;
    for (const char byte : saved)
      if (byte != 0) text.push_back(byte);
    return text;
  }
  static void Load(Object& object, const std::string& text) {
    DynMemStream stream;
    stream.Write(text.data(), text.size());
    stream.Seek(0);
    PersistStream persist(&stream, PersistStream::kRead);
    object.Load(persist);
  }
};

TEST_F(DownspoutTest, KeysRoundTripAndTheTwoOffsetsAreReadInOrder) {
  Building* house = Square();
  ASSERT_NE(house, nullptr);
  Downspout* pipe = OnWall(*house, {100, 0, -10});
  ASSERT_NE(pipe, nullptr);
  pipe->offset = 5.0f;
  pipe->attachment.offset = {3.0f, 4.0f};
  pipe->elbowAngle = 1;
  pipe->bottomElbow = 3;
  pipe->autoHeight = false;
  pipe->adjacent = true;
  pipe->Update();
  const std::string first = Saved(*pipe);
  const std::string keys = Keys(first);
  const size_t gap = keys.find("Offset=5");
  const size_t held = keys.find("Offset=3,4");
  ASSERT_NE(gap, std::string::npos);
  ASSERT_NE(held, std::string::npos);
  EXPECT_LT(gap, keys.find("MaxHeight="));
  EXPECT_LT(keys.find("BottomElbow=3"), held);
  auto* copy = dynamic_cast<Downspout*>(table.CreateObject(Downspout::TypeId));
  ASSERT_NE(copy, nullptr);
  Load(*copy, first);
  EXPECT_FLOAT_EQ(copy->offset, 5.0f);
  EXPECT_FLOAT_EQ(copy->attachment.offset[0], 3.0f);
  EXPECT_FLOAT_EQ(copy->attachment.offset[1], 4.0f);
  EXPECT_EQ(copy->elbowAngle, 1);
  EXPECT_FALSE(copy->autoHeight);
  EXPECT_TRUE(copy->adjacent);
  EXPECT_EQ(Saved(*copy), first);
}

TEST_F(DownspoutTest, TheGapIsLimitedToTheOverhangAndLeavesOutTheOffsetPair) {
  Building* house = Square();
  ASSERT_NE(house, nullptr);
  house->roofOverhang = 12.0f;
  EXPECT_FLOAT_EQ(Downspout::GetGutterOutlet(*house, 60.0f).along, 12.0f);
  EXPECT_FLOAT_EQ(Downspout::GetGutterOutlet(*house, -3.0f).along, 0.0f);
  Downspout* pipe = OnWall(*house, {120, 0, -10});
  ASSERT_NE(pipe, nullptr);
  pipe->bottomElbow = 0;
  pipe->drop = 30.0f;
  pipe->Update();
  const float withPair = pipe->totalLength;
  // At the overhang the run stands under the outlet: one straight pipe, the drop unused.
  pipe->offset = 12.0f;
  pipe->Update();
  const GutterOutlet outlet = Downspout::GetGutterOutlet(*house, 12.0f);
  EXPECT_NEAR(pipe->totalLength, outlet.height, 1e-3f);
  EXPECT_GT(withPair, pipe->totalLength);
}

TEST_F(DownspoutTest, WithoutAutoHeightThePipeEndsMaxHeightBelowTheOutlet) {
  Building* house = Square();
  ASSERT_NE(house, nullptr);
  Downspout* pipe = OnWall(*house, {120, 0, -10});
  ASSERT_NE(pipe, nullptr);
  pipe->bottomElbow = 0;
  pipe->Update();
  EXPECT_NEAR(pipe->bounds.minY, house->baseHeight, 1e-3f);
  pipe->autoHeight = false;
  pipe->maxHeight = 40.0f;
  pipe->Update();
  const float outlet = Downspout::GetGutterOutlet(*house, 0.0f).height;
  EXPECT_NEAR(pipe->bounds.minY, house->baseHeight + outlet - 40.0f, 1e-3f);
  // The pipe hangs on the front wall (z = 0), standing out of it.
  EXPECT_LT(pipe->bounds.maxZ, 1e-3f);
  EXPECT_LT(pipe->bounds.minZ, -Downspout::kPipeSize + 1e-3f);
  EXPECT_GT(pipe->totalLength, 40.0f);
}

TEST_F(DownspoutTest, RowsParseFormatAndClamp) {
  Downspout::BuildPropTemplate();
  const std::vector<Prop>& settings = GetPropTemplate(Downspout::TypeId);
  ASSERT_FALSE(settings.empty());
  EXPECT_EQ(settings.front().id, Downspout::kTitleRow);
  EXPECT_LT(FindPropIndex(settings, Downspout::kTotalLengthRow), 0);
  auto* pipe = dynamic_cast<Downspout*>(table.CreateObject(Downspout::TypeId));
  ASSERT_NE(pipe, nullptr);
  EXPECT_FLOAT_EQ(pipe->drop, 1.0f);
  pipe->ApplyValues(settings);
  EXPECT_FLOAT_EQ(pipe->drop, 0.0f);
  EXPECT_EQ(pipe->elbowAngle, 2);
  EXPECT_TRUE(pipe->autoHeight);
  struct Case {
    int32_t id;
    const char* typed;
    const char* shown;
  };
  for (const Case& c : {Case{Downspout::kElbowAngleRow, "7", "3"}, Case{Downspout::kBottomElbowRow, "2", "2"},
                        Case{Downspout::kDropRow, "500", "240.000000"},
                        Case{Downspout::kMaxHeightRow, "1", "4.000000"},
                        Case{Downspout::kOffsetRow, "nan", "0.000000"},
                        Case{Downspout::kAutoHeightRow, "0", "0"}, Case{Downspout::kAdjacentRow, "2", "1"}}) {
    pipe->SetProp(c.id, c.typed, nullptr);
    std::string value;
    pipe->GetProp(c.id, value, nullptr);
    EXPECT_EQ(value, c.shown) << c.id;
  }
  std::vector<Prop> props;
  pipe->GetProps(props);
  EXPECT_GE(FindPropIndex(props, Downspout::kTotalLengthRow), 0);
}

TEST_F(DownspoutTest, WithoutItsHouseItShowsNothing) {
  auto* pipe = dynamic_cast<Downspout*>(table.CreateObject(Downspout::TypeId));
  ASSERT_NE(pipe, nullptr);
  EXPECT_FALSE(pipe->PlaceNear({0, 0, 0}));
  pipe->Update();
  EXPECT_FLOAT_EQ(pipe->totalLength, 0.0f);
  Building* house = Square();
  ASSERT_NE(house, nullptr);
  Downspout* hung = OnWall(*house, {250, 0, 100});
  ASSERT_NE(hung, nullptr);
  EXPECT_EQ(hung->GetHost(), house);
  hung->attachment.id = 9999;
  EXPECT_FALSE(hung->Build(*house));
  EXPECT_FLOAT_EQ(hung->totalLength, 0.0f);
}

}  // namespace
}  // namespace caldrix::test
