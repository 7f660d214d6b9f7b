/*
 * Checks the behaviour that edgings, rock borders and guardrails share through ModelLine: the name
 * text of a new object and whether its line counts as closed. Objects come from the fixture's
 * table by type id and are cast down only where a kind's own InitFromPoints is needed.
 */
#include "walls/modelline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "materials/familyfixture.h"
#include "objects/objecttable.h"
#include "walls/edging.h"
#include "walls/guardrail.h"
#include "walls/kindnames.h"
#include "walls/registertypes.h"
#include "walls/rockborder.h"

namespace caldrix::test {
namespace {

class ModelLineTest : public FamilyTest<RegisterWalls> {
 protected:
  ModelLine* NewLineOf(int32_t typeId) {
    return dynamic_cast<ModelLine*>(table.CreateObject(typeId));
  }
};

TEST_F(ModelLineTest, EachKindGivesItsOwnName) {
  ExpectKindNames(table, {{Edging::TypeId, Edging::kNameText},
                          {RockBorder::TypeId, RockBorder::kNameText},
                          {Guardrail::TypeId, Guardrail::kNameText}});
}

TEST_F(ModelLineTest, ClosedOnlyWhenItsFirstCurveIs) {
  const std::vector<Point3> points{{0, 0, 0}, {100, 0, 0}, {100, 0, 100}};
  // One type per point, all 0, so the two vectors passed to InitFromPoints have the same length.
  const std::vector<int32_t> types(points.size(), 0);
  // The points are the same in both passes and do not repeat the first one, so the flag alone
  // decides the answer.
  for (const bool closed : {false, true}) {
    SCOPED_TRACE(closed);
    auto* edging = dynamic_cast<Edging*>(NewLineOf(Edging::TypeId));
    auto* border = dynamic_cast<RockBorder*>(NewLineOf(RockBorder::TypeId));
    ASSERT_NE(edging, nullptr);
    ASSERT_NE(border, nullptr);
    edging->InitFromPoints(points, types, closed);
    border->InitFromPoints(points, types, closed);
    EXPECT_EQ(edging->IsClosed(), closed);
    EXPECT_EQ(border->IsClosed(), closed);
  }
  // Without a line it is open.
  ModelLine* empty = NewLineOf(Guardrail::TypeId);
  ASSERT_NE(empty, nullptr);
  // The curves are cleared explicitly, so the check does not depend on what a new guardrail starts
  // with. IsClosed must cope with having no first curve to ask.
  empty->outline.curves.Clear();
  EXPECT_FALSE(empty->IsClosed());
}

}  // namespace
}  // namespace caldrix::test
