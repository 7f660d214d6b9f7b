#include "objects/proptemplates.h"

#include <gtest/gtest.h>

#include <vector>

#include "objects/controlcreator.h"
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

// A kind that builds its own template: how often it was asked to.
struct SelfBuildingKind {
  static constexpr int32_t TypeId = kPlantTypeId;
  static inline int builds = 0;
  static void BuildPropTemplate() {
    ++builds;
    if (std::vector<Prop>* props = StartKindTemplate(TypeId, MakeTemplateTitle("Rostlina", 11)))
      RegisterPropTemplate(TypeId, props);
  }
};
// A kind whose template some other code builds.
struct TemplateOnlyKind {
  static constexpr int32_t TypeId = kPlantTypeId;
};

// A tool's kind template is the kind's registered one: the kind is asked to build it each time
// (its own start keeps it built once); a kind that does not build its own gets the table's.
TEST_F(PropTemplatesTest, AToolsKindTemplateIsBuiltByTheKindWhereItCan) {
  SelfBuildingKind::builds = 0;
  std::vector<Prop>& built = KindTemplate<SelfBuildingKind>();
  EXPECT_EQ(SelfBuildingKind::builds, 1);
  EXPECT_EQ(&built, &GetPropTemplate(kPlantTypeId));
  ASSERT_FALSE(built.empty());
  EXPECT_EQ(built.front().id, 11);
  const size_t rows = built.size();
  EXPECT_EQ(&KindTemplate<SelfBuildingKind>(), &built);
  EXPECT_EQ(SelfBuildingKind::builds, 2);
  EXPECT_EQ(built.size(), rows);
  EXPECT_EQ(&KindTemplate<TemplateOnlyKind>(), &built);
}

// A factory that builds its kind's template itself, counting how often it was asked to.
class BuildingCreator : public ControlCreator {
 public:
  Control* Create(const ObjectRef& /*handle*/) override { return nullptr; }
  int32_t GetTypeId() const override { return kPlantTypeId; }
  const char* GetTypeName() const override { return "Plant"; }
  void BuildPropTemplate() override {
    ++builds;
    if (std::vector<Prop>* props =
            StartKindTemplate(kPlantTypeId, MakeTemplateTitle("Rostlina", 11)))
      RegisterPropTemplate(kPlantTypeId, props);
  }
  int builds = 0;
};

// A tool whose kind's template its factory makes gets that template, the factory asked first.
TEST_F(PropTemplatesTest, AToolsTemplateFromTheFactoryIsBuiltByIt) {
  BuildingCreator creator;
  std::vector<Prop>& built = CreatorTemplate(creator);
  EXPECT_EQ(creator.builds, 1);
  EXPECT_EQ(&built, &GetPropTemplate(kPlantTypeId));
  ASSERT_FALSE(built.empty());
  EXPECT_EQ(built.front().id, 11);
  EXPECT_EQ(&CreatorTemplate(creator), &built);
  EXPECT_EQ(creator.builds, 2);
}

}  // namespace
}  // namespace caldrix
