#pragma once

#include <gtest/gtest.h>

#include "foundation/programstrings.h"
#include "objects/creatorregistry.h"
#include "objects/objecttable.h"
#include "objects/proptemplates.h"
#include "objects/sceneservices.h"
#include "panels/creationpages.h"
#include "view/tools/toolmgr.h"

namespace caldrix::test {

// What an object family's tests stand on: a registry of the program's base types with the
// family that `RegisterFamily` attaches (its kinds, pages and tools), an object table over it
// and the stand-in scene services (no design: the ground is at height 0 everywhere). `Base` is
// the fixture below it (a plain test, or one with a renderer).
template <void (*RegisterFamily)(CreatorRegistry&), typename Base = ::testing::Test>
class FamilyTest : public Base {
 protected:
  void SetUp() override {
    Base::SetUp();
    ASSERT_TRUE(stringsLoaded_);
    ClearPropTemplates();
    ASSERT_TRUE(RegisterObjectTypes(registry));
    RegisterFamily(registry);
    BuildPropTemplates(registry);
    SetObjectTable(&table);
    SetSceneServices(&services);
  }
  void TearDown() override {
    SetObjectTable(nullptr);
    SetSceneServices(nullptr);
    ResetToolFactories();
    ResetCreationPages();
    ClearPropTemplates();
    Base::TearDown();
  }

  bool stringsLoaded_ = UseProgramStrings();
  CreatorRegistry registry;
  ObjectTable table{registry};
  BasicSceneServices services;
};

}  // namespace caldrix::test
