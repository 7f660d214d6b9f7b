#include "lights/timedlight.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objects/prop.h"
#include "persist/dynmemstream.h"
#include "persist/persiststream.h"

namespace caldrix {
namespace {

constexpr TimedLightRowIds kTimedIds{40, 41, 42, 43, 44, 45, 46, 47};
const TimedLightLook kStrictLook{kTimedIds, "", "Owner", 0, 0, 0, false, true};
const TimedLightLook kLooseLook{kTimedIds, "Owner", "", 6, 18, 5, true, false};

TimedLightFields FieldsOf(TimedLight& light) { return TimedLightFieldsOf(light, light.onTime); }

const Prop& RowOf(const std::vector<Prop>& props, int32_t id) {
  return props[static_cast<size_t>(FindPropIndex(props, id))];
}

// The rows follow the look: units, the group row's texts and the colour's byte order; the
// texts they show read back through GetTimedLightProp.
TEST(TimedLightTest, RowsFollowTheKindsLook) {
  TimedLight light;
  light.color = 0x00112233u;
  std::vector<Prop> strict;
  std::vector<Prop> loose;
  PutTimedLightRows(strict, kStrictLook, light);
  PutTimedLightRows(loose, kLooseLook, light);
  ASSERT_EQ(strict.size(), 8u);
  ASSERT_EQ(loose.size(), 8u);
  EXPECT_EQ(strict[0].id, kTimedIds.group);
  EXPECT_EQ(strict[0].extra, "Owner");
  EXPECT_EQ(loose[0].unit, "Owner");
  EXPECT_EQ(RowOf(strict, kTimedIds.color).value, std::to_string(0x00112233u));
  EXPECT_EQ(RowOf(loose, kTimedIds.color).value, std::to_string(0x00332211u));
  EXPECT_EQ(RowOf(strict, kTimedIds.temperature).limits.rfind("0,0,", 0), 0u);
  EXPECT_EQ(RowOf(loose, kTimedIds.temperature).limits.rfind("18,0,", 0), 0u);
  EXPECT_EQ(RowOf(loose, kTimedIds.effectOffset).limits.rfind("5,2,", 0), 0u);
  std::string value;
  ASSERT_TRUE(GetTimedLightProp(kLooseLook, light, kTimedIds.color, value));
  EXPECT_EQ(value, RowOf(loose, kTimedIds.color).value);
  EXPECT_FALSE(GetTimedLightProp(kLooseLook, light, kTimedIds.group, value));
}

// Typed values: numbers held to their rows, a text that is no number keeps the value; list
// choices held to their items only by a strict look.
TEST(TimedLightTest, TypedValuesKeepToTheRows) {
  struct Case {
    const TimedLightLook* look;
    int32_t id;
    const char* typed;
    int32_t onTime;
    float brightness;
  };
  const Case cases[] = {
      {&kStrictLook, kTimedIds.onTime, "7", 3, 100.0f},
      {&kLooseLook, kTimedIds.onTime, "7", 7, 100.0f},
      {&kStrictLook, kTimedIds.onTime, "-2", 0, 100.0f},
      {&kLooseLook, kTimedIds.brightness, "250", 0, 100.0f},
      {&kLooseLook, kTimedIds.brightness, "0", 0, 1.0f},
      {&kStrictLook, kTimedIds.brightness, "nan", 0, 100.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "row " << c.id << " typed " << c.typed);
    TimedLight light;
    EXPECT_TRUE(SetTimedLightProp(*c.look, FieldsOf(light), c.id, c.typed));
    EXPECT_EQ(light.onTime, c.onTime);
    EXPECT_FLOAT_EQ(light.brightness, c.brightness);
  }
  TimedLight light;
  EXPECT_FALSE(SetTimedLightProp(kLooseLook, FieldsOf(light), kTimedIds.group, "1"));
  ASSERT_TRUE(SetTimedLightProp(kLooseLook, FieldsOf(light), kTimedIds.color, "1"));
  EXPECT_EQ(light.color, 0x00010000u);
}

// A template's values: as they stand for a loose look, held to the rows for a strict one;
// missing rows give the defaults.
TEST(TimedLightTest, TemplatesGiveTheirValuesOrTheDefaults) {
  std::vector<Prop> props;
  props.push_back(Prop::MakeFloat(kTimedIds.brightness, 0, 400.0f, 0, 0, 1000, "b"));
  props.push_back(Prop::MakeInt(kTimedIds.effect, 9, Prop::kListBox));
  TimedLight loose;
  loose.temperature = 1.0f;
  TakeTimedLightTemplate(props, kLooseLook, FieldsOf(loose));
  EXPECT_FLOAT_EQ(loose.brightness, 400.0f);
  EXPECT_EQ(loose.effect, 9);
  EXPECT_FLOAT_EQ(loose.temperature, 6500.0f);
  EXPECT_EQ(loose.color, 0xFFFFFFFFu);
  TimedLight strict;
  TakeTimedLightTemplate(props, kStrictLook, FieldsOf(strict));
  EXPECT_FLOAT_EQ(strict.brightness, 100.0f);
  EXPECT_EQ(strict.effect, 4);
}

// The keys go out under the kind's hours key and come back; a missing key keeps its field.
TEST(TimedLightTest, KeysSaveAndLoadUnderTheKindsHoursKey) {
  TimedLight light{2, 0u, 55.0f, 2700.0f, 3, 250.0f, 1.5f};
  DynMemStream memory;
  {
    PersistStream out(&memory, PersistStream::kWrite);
    SaveTimedLight(out, "LightOnTime", light);
  }
  memory.Seek(0);
  TimedLight back;
  back.color = 7u;
  {
    PersistStream in(&memory, PersistStream::kRead);
    LoadTimedLight(in, "LightOnTime", FieldsOf(back));
  }
  EXPECT_EQ(back.onTime, 2);
  EXPECT_FLOAT_EQ(back.brightness, 55.0f);
  EXPECT_FLOAT_EQ(back.temperature, 2700.0f);
  EXPECT_EQ(back.effect, 3);
  EXPECT_FLOAT_EQ(back.effectSpeed, 250.0f);
  EXPECT_FLOAT_EQ(back.effectOffset, 1.5f);
  EXPECT_EQ(back.color, 7u);
}

}  // namespace
}  // namespace caldrix
