/*
 * Checks that a column keeps the accessory's settings apart from the terrain alignment row, and
 * that a saved column loads into an equal one. NewColumn builds the property template before
 * InitFromTool reads it, and the first test relies on that when it inspects the template itself.
 * The round trip compares two saved byte strings, so it also covers saved keys that no line checks
 * by name.
 */
#include "buildings/column.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "buildings/registertypes.h"
#include "materials/familyfixture.h"
#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "persist/dynmemstream.h"
#include "persist/persiststream.h"

namespace caldrix::test {
namespace {

class ColumnTest : public FamilyTest<RegisterBuildings> {
 protected:
  Column* NewColumn() {
    auto* column = dynamic_cast<Column*>(table.CreateObject(Column::TypeId));
    EXPECT_NE(column, nullptr);
    Column::BuildPropTemplate();
    if (column) column->InitFromTool({100, 0, 50}, GetPropTemplate(Column::TypeId));
    return column;
  }
  static std::string ColumnSaved(Object& object) {
    DynMemStream stream;
    {
      // The inner scope ends the writer before the bytes are copied out, so nothing it writes on
      // closing is missed.
      PersistStream persist(&stream, PersistStream::kWrite);
      object.Save(persist);
    }
    return std::string(stream.bytes().begin(), stream.bytes().end());
  }
};

TEST_F(ColumnTest, AColumnIsNeverAlignedToTheTerrain) {
  Column* column = NewColumn();
  ASSERT_NE(column, nullptr);
  EXPECT_FALSE(column->alignToTerrain);
  EXPECT_FALSE(column->snapToSurf);
  EXPECT_FLOAT_EQ(column->sliderMaxSize, 360.0f);
  const std::vector<Prop>& settings = GetPropTemplate(Column::TypeId);
  EXPECT_EQ(settings.front().id, Column::kTitleRow);
  // A negative index means the row is absent.
  EXPECT_LT(FindPropIndex(settings, Accessory::kAlignPropId), 0);
  const int model = FindPropIndex(settings, Accessory::kModelPropId);
  ASSERT_GE(model, 0);
  EXPECT_EQ(settings[static_cast<size_t>(model)].value, Column::kDefaultModel);
  std::vector<Prop> props;
  column->GetProps(props);
  EXPECT_EQ(props.front().id, Column::kTitleRow);
  EXPECT_LT(FindPropIndex(props, Accessory::kAlignPropId), 0);
  ASSERT_GE(FindPropIndex(props, Accessory::kModelPropId), 0);
}

TEST_F(ColumnTest, KeysAreTheAccessorysAndRoundTrip) {
  Column* column = NewColumn();
  ASSERT_NE(column, nullptr);
  column->elevation = 6.0f;
  const std::string first = ColumnSaved(*column);
  // This column skips InitFromTool, so what it holds after Load comes from its constructor or the
  // stream.
  auto* copy = dynamic_cast<Column*>(table.CreateObject(Column::TypeId));
  ASSERT_NE(copy, nullptr);
  DynMemStream stream;
  stream.Write(first.data(), first.size());
  stream.Seek(0);
  {
    PersistStream persist(&stream, PersistStream::kRead);
    copy->Load(persist);
  }
  EXPECT_FLOAT_EQ(copy->elevation, 6.0f);
  EXPECT_EQ(ColumnSaved(*copy), first);
}

}  // namespace
}  // namespace caldrix::test
