#include "solids/geomobj.h"

#include <gtest/gtest.h>

#include <string>

#include "solids/boxobj.h"
#include "solids/cylinder.h"
#include "solids/extrusion.h"
#include "solids/lathe.h"
#include "solids/loft.h"
#include "solids/solidsfixture.h"

namespace caldrix::test {
namespace {

class GeomObjTest : public SolidsTest {};

// Every solid kind answers the type and the label it gave the shared base; the display name
// names the kind by that label.
TEST_F(GeomObjTest, EachKindAnswersItsTypeAndLabel) {
  const struct {
    int32_t typeId;
    int32_t labelText;
  } kSolidCases[] = {
      {BoxObj::TypeId, BoxObj::kLabelText},       {Cylinder::TypeId, Cylinder::kLabelText},
      {Extrusion::TypeId, Extrusion::kLabelText}, {Lathe::TypeId, Lathe::kLabelText},
      {Loft::TypeId, Loft::kLabelText},
  };
  for (const auto& c : kSolidCases) {
    auto* solid = dynamic_cast<GeomObj*>(table.CreateObject(c.typeId));
    ASSERT_NE(solid, nullptr) << c.typeId;
    EXPECT_EQ(solid->GetTypeId(), c.typeId);
    EXPECT_EQ(solid->GetTypeLabel(), c.labelText);
    std::string name;
    int32_t textId = -1;
    solid->GetDisplayName(name, textId, 0);
    EXPECT_EQ(textId, c.labelText) << c.typeId;
  }
}

}  // namespace
}  // namespace caldrix::test
