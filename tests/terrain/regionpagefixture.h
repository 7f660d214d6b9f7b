#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "objects/proptemplates.h"
#include "objects/typeids.h"
#include "panels/panelhost.h"
#include "scene/commandfixture.h"
#include "terrain/regionpage.h"
#include "terrain/registertypes.h"

namespace caldrix::test {

// The command fixture's design with real kinds in place of its stand-ins: the ground areas,
// and whatever `Register` attaches over them (kinds listed in `replaced` lose their stand-in).
template <void (*Register)(CreatorRegistry&) = RegisterTerrain>
class RegionDesign : public CommandTest {
 public:
  explicit RegionDesign(std::initializer_list<int32_t> replaced = {kRegionTypeId}) {
    const std::vector<int32_t> ids(replaced);
    std::erase_if(creators, [&ids](const ThingCreator<Thing>& c) {
      return std::find(ids.begin(), ids.end(), c.GetTypeId()) != ids.end();
    });
  }
  void Start() {
    SetUp();
    Register(registry);
    BuildPropTemplates(registry);
  }
  void Stop() { TearDown(); }
  using CommandTest::scene;
  using CommandTest::table;

 private:
  void TestBody() override {}
};

// The design and the current tool as the property controls see them.
class RegionPanelHost : public PanelHost {
 public:
  Scene* GetScene() const override { return scene; }
  int32_t CurrentToolIndex() const override { return tool; }
  Scene* scene = nullptr;
  int32_t tool = RegionPropDlg::kSelectTool;
};

}  // namespace caldrix::test
