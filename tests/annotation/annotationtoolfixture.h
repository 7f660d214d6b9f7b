#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "annotation/arrowshapes.h"
#include "annotation/registertypes.h"
#include "objects/proptemplates.h"
#include "panels/creationpages.h"
#include "view/tools/createfixture.h"

namespace caldrix::test {

// The creation-tool design with the annotations attached and their tools in the tool manager.
class AnnotationToolTest : public CreationToolTest {
 protected:
  void SetUp() override {
    CreationToolTest::SetUp();
    ArrowShapes::Release();
    RegisterAnnotation(registry);
    StartToolsOfKinds();
  }
  void TearDown() override {
    ResetCreationPages();
    CreationToolTest::TearDown();
    ArrowShapes::Release();
  }
  // Makes the tool of `Tool`'s index current and answers it.
  template <typename Tool>
  Tool* Use(int toolIndex = Tool::kToolIndex) {
    manager->SetTool(toolIndex, 0);
    EXPECT_EQ(manager->currentIndex(), toolIndex);
    return dynamic_cast<Tool*>(manager->currentTool());
  }
};

}  // namespace caldrix::test
