#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/math/box3.h"
#include "foundation/math/matrix.h"
#include "foundation/programstrings.h"
#include "foundation/text/unitformat.h"
#include "objects/cmd.h"
#include "objects/object.h"
#include "objects/prop.h"
#include "objects/undolist.h"
#include "panels/propdlg.h"
#include "platform/testing/testkit.h"
#include "ui/uifont.h"
#include "ui/uihost.h"
#include "ui/uilibrary.h"
#include "ui/uitheme.h"

namespace caldrix::test {

// Property ids of the test object's rows.
enum PanelRow : int32_t {
  kRowTitle = 1,
  kRowGroup = 2,
  kRowNote = 3,
  kRowName = 4,
  kRowHeight = 5,
  kRowTabs = 6,
  kRowDivider = 7,
  kRowCheck = 8,
  kRowSecondGroup = 9,
  kRowWidth = 10,
};

// A design object with rows of the common control kinds. Its values live in a map by id; GetProp
// hands out the old value with an extra slot ("extra <value>") and SetProp writes down what it was
// given.
class PanelTestObject : public Object {
 public:
  PanelTestObject() : Object(ObjectRef{}) {
    values[kRowName] = "Záhon";
    values[kRowHeight] = "12.000000";
    values[kRowCheck] = "1";
    values[kRowWidth] = "24.000000";
  }

  int32_t GetTypeId() const override { return typeId; }
  void Update() override {}
  int32_t GetSurfaceDepth() override { return 0; }
  void GetDisplayName(std::string&, int32_t& textId, int32_t) override { textId = 0; }
  Box3 GetBox3() override { return Box3{}; }
  Matrix GetXform() override { return Matrix(); }

  void GetProps(std::vector<Prop>& props) override {
    props.push_back(Prop::MakeSimple(kRowTitle, Prop::kTitle, "Záhon"));
    props.push_back(Prop(kRowGroup, "Obecné", Prop::kGroup, "1", "Test"));
    props.push_back(Prop(kRowNote, "jen ke čtení", Prop::kStatic, "Poznámka"));
    props.push_back(Prop(kRowName, values[kRowName], Prop::kString, "Jméno"));
    props.push_back(Prop::MakeFloat(kRowHeight, kUnitLength, std::stof(values[kRowHeight]), 2, 0,
                                    120, "Výška"));
    props.push_back(Prop(kRowTabs, "0", Prop::kTabbar, "6460,6683"));
    props.push_back(Prop::MakeSimple(kRowDivider, Prop::kDivider, ""));
    props.push_back(Prop::MakeCheck(kRowCheck, std::stoi(values[kRowCheck]), "Zobrazit"));
    props.push_back(Prop(kRowSecondGroup, "Rozměry", Prop::kGroup, "0", "Test"));
    props.push_back(Prop::MakeFloat(kRowWidth, kUnitLength, std::stof(values[kRowWidth]), 2, 0, 120,
                                    "Šířka", Prop::kNoSelection, Prop::kNoValue, 0));
  }
  void GetProp(int32_t id, std::string& value, PropExtra* extra) override {
    value = values[id];
    if (extra) extra->SetText("extra " + values[id], 0);
  }
  void SetProp(int32_t id, const std::string& value, PropExtra* extra) override {
    values[id] = value;
    sets.push_back(std::to_string(id) + "=" + value + (extra ? " +" + extra->GetText(0) : ""));
  }

  int32_t typeId = 7;
  std::map<int32_t, std::string> values;
  std::vector<std::string> sets;
};

// A host whose undo list keeps what the panel executes and which writes down unused keys.
class PanelUiHost : public UiHost {
 public:
  PanelUiHost() { SetUiHost(this); }
  ~PanelUiHost() override { SetUiHost(nullptr); }
  void ExecuteCommand(std::unique_ptr<Cmd> command) override { undo.Execute(std::move(command)); }
  bool OnUnhandledKey(uint32_t key) override {
    keys.push_back(key);
    return true;
  }
  void ShowContextHelp() override { ++helpRequests; }
  void PostFrameCommand(int id) override { posted.push_back(id); }
  UndoList undo;
  std::vector<uint32_t> keys;
  int helpRequests = 0;
  std::vector<int> posted;  // commands posted to the main window
};

// The toolkit, the interface files with theme 0 loaded, the program's texts, a profile and
// an installed host; panels are made in a top-level window.
class PanelTest : public UiLibrary {
 protected:
  void SetUp() override {
    UiLibrary::SetUp();
    ASSERT_TRUE(UseProgramStrings());
    // The dialogs that controls open.
    CopyData("ui/resources");
    Start();
    SetUITheme(&theme_);
    theme_.Load(0, false);
    ResetUIFont();
    SetUnitSettings(UnitSettings{});
    host_ = std::make_unique<PanelUiHost>();
    frame_ = std::make_unique<platform::Wnd>();
    frame_->Create(nullptr, {100, 100, 420, 700});
    platform::testkit::ShowActive(*frame_);
  }
  void TearDown() override {
    frame_.reset();
    host_.reset();
    SetUITheme(nullptr);
    SetUnitSettings(UnitSettings{});
    UiLibrary::TearDown();
  }

  // A created panel over `objects`, filling the frame.
  std::unique_ptr<PropDlg> MakePanel(const std::vector<Object*>& objects) {
    auto panel = std::make_unique<PropDlg>();
    panel->ConstructForObjects(objects);
    panel->Create(frame_.get(), {0, 0, 300, 600});
    return panel;
  }

  UITheme theme_;
  std::unique_ptr<PanelUiHost> host_;
  std::unique_ptr<platform::Wnd> frame_;
};

}  // namespace caldrix::test
