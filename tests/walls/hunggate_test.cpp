/*
 * Runs the same checks on two kinds of gate that hang in a fence line, driven by one table of
 * cases. The first test reads a new gate's name and property page and then the kind's static
 * template. The second sends a gate through the step after a load, in which a saved fence handle
 * is resolved, and then detaches it. Gate and fence refer to each other by handle, the gate
 * through its attachment and the fence through its gate list, so the load test checks both ends of
 * the link.
 */
#include "walls/hunggate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "materials/familyfixture.h"
#include "objects/objecttable.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"
#include "walls/fence.h"
#include "walls/fencegate.h"
#include "walls/panelfence.h"
#include "walls/panelfencegate.h"
#include "walls/panelmodels.h"
#include "walls/registertypes.h"

namespace caldrix::test {
namespace {

// What each gate kind shows and which fence kind it hangs in.
struct HungGateCase {
  int32_t gateTypeId;
  int32_t fenceTypeId;
  // A fence kind the gate has to refuse; the two rows of the table swap their fence kinds here.
  int32_t otherFenceTypeId;
  int32_t nameText;
  // Expected in int2 of the page's model row; 0 stands for a kind without the button.
  int32_t materialsButton;
  const char* typeName;
};

const std::vector<HungGateCase>& HungGateCases() {
  static const std::vector<HungGateCase> cases{
      {FenceGate::TypeId, Fence::TypeId, PanelFence::TypeId, 6448, 0, "FenceGate"},
      {PanelFenceGate::TypeId, PanelFence::TypeId, Fence::TypeId, PanelFenceGate::kNameText,
       PanelFenceGate::kMaterialsCommand, "PanelFenceGate"},
  };
  return cases;
}

class HungGateTest : public FamilyTest<RegisterWalls> {
 protected:
  // The box parts are added under the default model's path before a test creates a panel fence, so
  // the fence finds them when it asks for that path.
  void SetUp() override {
    FamilyTest::SetUp();
    BoxModelCache::Add(PanelFence::kDefaultModel, PanelParts());
  }
  // InitFromPoints is called on the concrete fence kinds, so the casts pick the one that matches
  // and the other is skipped. An object that is no FenceLine gives null, which the callers assert
  // on.
  FenceLine* NewFenceOf(int32_t typeId, const std::vector<Point3>& points) {
    auto* made = dynamic_cast<Object*>(table.CreateObject(typeId));
    if (auto* fence = dynamic_cast<Fence*>(made)) fence->InitFromPoints(points);
    if (auto* fence = dynamic_cast<PanelFence*>(made)) fence->InitFromPoints(points);
    auto* line = dynamic_cast<FenceLine*>(made);
    if (line) line->Update();
    return line;
  }
  HungGate* NewGateOf(int32_t typeId) {
    return dynamic_cast<HungGate*>(table.CreateObject(typeId));
  }
  // The result points into `props`, so it holds only while that vector lives and does not grow.
  // With duplicate ids the first row wins, and null means there is no such row.
  static const Prop* RowOf(const std::vector<Prop>& props, int32_t id) {
    for (const Prop& prop : props)
      if (prop.id == id) return &prop;
    return nullptr;
  }

  BoxModelCache cache;
};

TEST_F(HungGateTest, EachKindNamesItselfOnItsPageAndInItsTemplate) {
  // Both templates are built before the loop, which reads them back by type id through
  // GetPropTemplate.
  FenceGate::BuildPropTemplate();
  PanelFenceGate::BuildPropTemplate();
  for (const HungGateCase& c : HungGateCases()) {
    SCOPED_TRACE(c.typeName);
    HungGate* gate = NewGateOf(c.gateTypeId);
    ASSERT_NE(gate, nullptr);
    std::string name;
    int32_t textId = 0;
    gate->GetDisplayName(name, textId, 0);
    EXPECT_EQ(textId, c.nameText);

    std::vector<Prop> props;
    gate->GetProps(props);
    ASSERT_FALSE(props.empty());
    EXPECT_EQ(props.front().id, HungGate::kTitleRow);
    const Prop* group = RowOf(props, HungGate::kOptionsGroupRow);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->unit, c.typeName);
    const Prop* model = RowOf(props, HungGate::kModelRow);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->int1, c.gateTypeId);
    EXPECT_EQ(model->int2, c.materialsButton);

    // The template has no materials button: there is no model to edit yet.
    const std::vector<Prop>& templ = GetPropTemplate(c.gateTypeId);
    const Prop* templModel = RowOf(templ, HungGate::kModelRow);
    ASSERT_NE(templModel, nullptr);
    EXPECT_EQ(templModel->int2, 0);
    EXPECT_NE(RowOf(templ, HungGate::kSwitchHingeRow), nullptr);
  }
}

TEST_F(HungGateTest, AfterALoadAGateTakesOnlyAFenceOfItsOwnKind) {
  for (const HungGateCase& c : HungGateCases()) {
    SCOPED_TRACE(c.typeName);
    FenceLine* own = NewFenceOf(c.fenceTypeId, {{0, 0, 0}, {240, 0, 0}});
    FenceLine* other = NewFenceOf(c.otherFenceTypeId, {{0, 0, 500}, {240, 0, 500}});
    HungGate* gate = NewGateOf(c.gateTypeId);
    ASSERT_NE(own, nullptr);
    ASSERT_NE(other, nullptr);
    ASSERT_NE(gate, nullptr);

    // The loaded reference names a fence of the other kind: it is not taken.
    gate->attachment.fence = other->handle;
    // The map does resolve this handle, so the refusal comes from the fence's kind and not from a
    // failed look-up.
    gate->RemapRefsAfterLoad(LoadedHandleMap{{other->handle, other}});
    EXPECT_TRUE(other->gates.empty());
    EXPECT_NE(gate->attachment.fence, other->handle);

    // A fence of its own kind is taken and lists the gate.
    gate->attachment.fence = own->handle;
    // The attachment names a point of the fence by id, so it is taken from the fence's own
    // outline.
    gate->attachment.id = own->outline.curves[0]->points[0].id;
    gate->attachment.dist = 0.5f;
    gate->RemapRefsAfterLoad(LoadedHandleMap{{own->handle, own}});
    EXPECT_EQ(gate->attachment.fence, own->handle);
    ASSERT_EQ(own->gates.size(), 1u);
    EXPECT_EQ(own->gates.front(), gate->handle);

    // Detaching has to clear both ends, or one of them would keep a handle to an object it no
    // longer belongs to.
    gate->Detach();
    EXPECT_TRUE(own->gates.empty());
    EXPECT_EQ(gate->attachment.fence, ObjectRef{});
  }
}

}  // namespace
}  // namespace caldrix::test
