/*
 * Works the plant search and plant selection dialogs through their controls and checks what
 * reaches the caller's PlantSearchFilter. Each test queues a callback, and DoModal runs it while
 * the dialog is open; the callback ends the dialog by sending OK or Cancel. The filter is shared
 * with the dialog by reference, so some changes stay in it even after Cancel. What finally passes
 * is decided by the filter's flags for all zones and all kinds together with its single boxes.
 */
#include "plants/plantsearchdlg.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "panels/editplantzonesdlg.h"
#include "panels/panelsfixture.h"
#include "platform/editbox.h"
#include "platform/testing/testkit.h"
#include "ui/checkbox.h"

namespace caldrix {
namespace {

namespace kit = platform::testkit;

class PlantSearchDlgTest : public test::PanelTest {
 protected:
  // Runs `dialog`; `drive` works it while it is open. The end code.
  int Run(PlantSearchDlg& dialog, const std::function<void(platform::Dialog&)>& drive) {
    // Queued first, because DoModal does not return until the dialog has closed.
    kit::OnNextModal(drive);
    return dialog.DoModal();
  }
  static void Type(platform::Dialog& d, int id, const std::string& text) {
    d.Item<platform::EditBox>(id)->SetText(text);
  }
  static void Click(platform::Dialog& d, int id) {
    d.SendCommand(id);
    // Pending messages are handled here, so that the next check sees the effect of the click.
    kit::Pump();
  }
};

TEST_F(PlantSearchDlgTest, OkTrimsTheNamesAndStoresTheFlags) {
  PlantSearchFilter filter;
  PlantSearchDlg dialog(filter);
  const int result = Run(dialog, [](platform::Dialog& d) {
    Type(d, PlantSearchDlg::kCommonEditId, "  rose \t");
    Type(d, PlantSearchDlg::kBotanicalEditId, " Rosa ");
    // The index counts from 0, so box 0 stands for zone 1. The same index names the profile value,
    // here PlantSearch_Z0.
    d.Item<Checkbox>(kPlantZoneCheckIds[0])->SetChecked(false);
    d.Item<Checkbox>(PlantSearchDlg::kKindCheckIds[6])->SetChecked(false);
    d.SendCommand(platform::kIdOk);
  });
  EXPECT_EQ(result, platform::kIdOk);
  EXPECT_EQ(filter.name, "rose");
  EXPECT_EQ(filter.botanicalName, "Rosa");
  EXPECT_FALSE(filter.zones[0]);
  EXPECT_FALSE(filter.allZones);
  EXPECT_FALSE(filter.allKinds);
  // The default of -1 tells a stored 0 from a value that was never written.
  EXPECT_EQ(profile().GetInt("Settings", "PlantSearch_Z0", -1), 0);
  EXPECT_EQ(profile().GetInt("Settings", "PlantSearch_T6", -1), 0);
  // "rose" is found inside "Climbing Rose" without regard to case. The next two lines change only
  // the zone or only the kind, so each refusal has a single cause.
  EXPECT_TRUE(filter.Matches("Climbing Rose", "Rosa canina", "2", "Stromy"));
  EXPECT_FALSE(filter.Matches("Climbing Rose", "Rosa canina", "1", "Stromy")) << "zone 1 unchecked";
  EXPECT_FALSE(filter.Matches("Climbing Rose", "Rosa canina", "2", "Kaktusy")) << "kind unchecked";
}

TEST_F(PlantSearchDlgTest, NoneThenOkPassesNothingAndNoneThenCancelPassesEverything) {
  PlantSearchFilter filter;
  PlantSearchDlg ok(filter);
  Run(ok, [](platform::Dialog& d) {
    Click(d, PlantSearchDlg::kNoneId);
    EXPECT_FALSE(d.Item<Checkbox>(PlantSearchDlg::kKindCheckIds[0])->IsChecked());
    EXPECT_FALSE(d.Item<Checkbox>(kPlantZoneCheckIds[10])->IsChecked());
    d.SendCommand(platform::kIdOk);
  });
  EXPECT_FALSE(filter.allKinds);
  // Empty names restrict nothing, so the cleared boxes alone refuse this plant.
  EXPECT_FALSE(filter.Matches("", "", "1,2,3", "Stromy"));

  PlantSearchFilter cancelled;
  PlantSearchDlg cancel(cancelled);
  const int result = Run(cancel, [](platform::Dialog& d) {
    Click(d, PlantSearchDlg::kNoneId);
    d.SendCommand(platform::kIdCancel);
  });
  EXPECT_EQ(result, platform::kIdCancel);
  // Clearing the boxes reaches the filter at once, but allKinds and allZones change only with OK.
  // Matches goes by those two flags, so after Cancel even an unknown kind passes.
  EXPECT_FALSE(cancelled.kinds[0]) << "the boxes stay cleared";
  EXPECT_TRUE(cancelled.allKinds);
  EXPECT_TRUE(cancelled.allZones);
  EXPECT_TRUE(cancelled.Matches("", "", "", "cokoli"));
}

// In the search dialog the All button first takes the typed names into the filter and then shows
// them again. The selection dialog does not take them in, so refreshing the boxes replaces "buk"
// with the stored "tis".
TEST_F(PlantSearchDlgTest, AllKeepsTypedNamesInTheSearchButNotInTheSelection) {
  PlantSearchFilter filter;
  filter.name = "tis";
  std::string shownAfterAll;
  PlantSearchDlg search(filter);
  Run(search, [&](platform::Dialog& d) {
    Type(d, PlantSearchDlg::kCommonEditId, "buk");
    Click(d, PlantSearchDlg::kAllId);
    shownAfterAll = d.Item<platform::EditBox>(PlantSearchDlg::kCommonEditId)->Text();
    d.SendCommand(platform::kIdCancel);
  });
  EXPECT_EQ(shownAfterAll, "buk");
  EXPECT_EQ(filter.name, "buk") << "taken in by the button, kept after cancel";

  filter.name = "tis";
  PlantSelectDlg select(filter);
  Run(select, [&](platform::Dialog& d) {
    EXPECT_EQ(d.dialogTemplate().caption, "Vybrat rostliny");
    Type(d, PlantSearchDlg::kCommonEditId, "buk");
    Click(d, PlantSearchDlg::kAllId);
    shownAfterAll = d.Item<platform::EditBox>(PlantSearchDlg::kCommonEditId)->Text();
    d.SendCommand(platform::kIdCancel);
  });
  EXPECT_EQ(shownAfterAll, "tis") << "the stored name comes back";
}

TEST_F(PlantSearchDlgTest, TheMapButtonOpensTheZoneMap) {
  int opened = 0;
  // The runner stands in for the real map dialog, which would otherwise open inside this one.
  SetPlantZoneMapRunner([&](platform::Wnd*) { ++opened; });
  PlantSearchFilter filter;
  PlantSearchDlg dialog(filter);
  Run(dialog, [](platform::Dialog& d) {
    Click(d, kPlantZoneMapButtonId);
    d.SendCommand(platform::kIdCancel);
  });
  // The runner refers to the local `opened`, so it must be removed before the test returns.
  SetPlantZoneMapRunner(nullptr);
  EXPECT_EQ(opened, 1);
}

}  // namespace
}  // namespace caldrix
