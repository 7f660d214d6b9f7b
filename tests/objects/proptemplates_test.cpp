#include "objects/proptemplates.h"

#include <gtest/gtest.h>

#include <vector>

#include "objects/typeids.h"
#include "objectsfixture.h"

namespace caldrix {
namespace {

using test::ObjectsTest;

class PropTemplatesTest : public ObjectsTest {};

// A kind's template starts once: its title, then the base object's rows; a second start finds
// it built and leaves it as it is.
TEST_F(PropTemplatesTest, AKindTemplateStartsOnceWithItsTitleAndTheObjectRows) {
  std::vector<Prop>* props = StartKindTemplate(kPlantTypeId, MakeTemplateTitle("Rostlina", 11));
  ASSERT_NE(props, nullptr);
  EXPECT_EQ(props, &GetPropTemplate(kPlantTypeId));
  ASSERT_FALSE(props->empty());
  EXPECT_EQ(props->front().id, 11);
  EXPECT_EQ(props->front().type, Prop::kTitle);

  std::vector<Prop> expected{MakeTemplateTitle("Rostlina", 11)};
  AppendObjectTemplate(expected);
  ASSERT_EQ(props->size(), expected.size());
  for (size_t i = 1; i < expected.size(); ++i) EXPECT_EQ((*props)[i].id, expected[i].id) << i;

  props->push_back(Prop::MakeSimple(40, Prop::kString, "own row"));
  EXPECT_EQ(StartKindTemplate(kPlantTypeId, MakeTemplateTitle("Jiná")), nullptr);
  EXPECT_EQ(GetPropTemplate(kPlantTypeId).size(), expected.size() + 1);
}

}  // namespace
}  // namespace caldrix
