/*
 * Runs the location dialog in its modal loop and checks what it shows, what it refuses and what it
 * leaves in the settings. Each test hands a callback to OnNextModal before the dialog opens;
 * DoModal then runs that callback, which types into the controls, sends commands and ends the
 * dialog with OK or Cancel. Message texts gather in `shown`, and the settings are compared once
 * DoModal has returned. Place lookups go through the dialog's replaceable lookUp function, so they
 * reach only a local stub or a fixed result.
 */
#include "environment/locationdlg.h"

#include <gtest/gtest.h>

#include <cmath>

#include "environment/setlocationdlg.h"
#include "panels/settingstestkit.h"
#include "platform/droplist.h"
#include "platform/testing/httpsstub.h"
#include "platform/testing/testkit.h"

namespace caldrix {
namespace {

namespace kit = platform::testkit;
using test::LeaveEdit;

class LocationDlgTest : public test::SettingsDialogTest {
 protected:
  void SetUp() override {
    SettingsDialogTest::SetUp();
    // A reference, so the dialogs opened later start from these values. Reset must come first, or
    // it would undo the fields set below; latitude and longitude are not set here, and the tests
    // count on both being 0 after it.
    Location& where = settings().Location;
    where.Reset();
    where.date = 45737.25;  // 2025-03-21, 6:00
    where.tzOffset = 0.0f;
    where.tzName = "GMT Standard Time";  // another system's zone name
    where.dst = false;
    where.placeName = "Null Island";
  }
  // A missing control reads as an empty string, so only a comparison with non-empty text also
  // proves that the control exists.
  std::string Text(platform::Dialog& d, int id) {
    platform::Wnd* item = d.ItemWnd(id);
    return item ? item->Text() : std::string();
  }
};

// At 0°, 0° on the equinox the sun times are shown and OK stores them with the place; a
// zone name from another system stays as it was.
TEST_F(LocationDlgTest, EquatorAtTheEquinox) {
  LocationDlg dialog;
  kit::OnNextModal([&](platform::Dialog& d) {
    EXPECT_EQ(Text(d, LocationDlg::kPlaceId), "Null Island");
    EXPECT_EQ(Text(d, LocationDlg::kLatitudeId), "0.000000");
    EXPECT_EQ(Text(d, LocationDlg::kDateId), "2025-03-21");
    EXPECT_FALSE(Text(d, LocationDlg::kSunTimesId).empty());
    d.SendCommand(platform::kIdOk);
  });
  EXPECT_EQ(dialog.DoModal(), platform::kIdOk);
  const Location& where = settings().Location;
  // Times are in hours: 6.0754 is about 6:04:31 and 18.1865 about 18:11:11, and the tolerance is
  // under four seconds.
  EXPECT_NEAR(where.sunrise, 6.0754f, 1e-3f);
  EXPECT_NEAR(where.sunset, 18.1865f, 1e-3f);
  EXPECT_EQ(where.tzName, "GMT Standard Time");
  EXPECT_EQ(where.tzOffset, 0.0f);
  EXPECT_EQ(where.placeName, "Null Island");
  // The dialog shows only the day, yet the quarter day (6:00) in the stored date must survive OK.
  EXPECT_DOUBLE_EQ(where.date, 45737.25);
  settings().Location.enabled = true;
  EXPECT_TRUE(settings().Location.IsValid());
}

// Typed coordinates are clamped and clear the place name; a polar day has no sun times, and
// OK is refused until the place is usable again; Cancel then changes nothing.
TEST_F(LocationDlgTest, TypedValuesAndPolarDay) {
  // A copy, not a reference, so it still holds the old values when Cancel is checked.
  const Location before = settings().Location;
  LocationDlg dialog;
  kit::OnNextModal([&](platform::Dialog& d) {
    EXPECT_EQ(LeaveEdit(d, LocationDlg::kLatitudeId, "95"), "90.000000");
    EXPECT_EQ(Text(d, LocationDlg::kPlaceId), "");
    EXPECT_EQ(LeaveEdit(d, LocationDlg::kLongitudeId, "-200"), "-180.000000");
    // At 70° north the sun does not set on 21 June, which sets up the polar day for the date typed
    // next.
    EXPECT_EQ(LeaveEdit(d, LocationDlg::kLatitudeId, "70"), "70.000000");
    EXPECT_EQ(LeaveEdit(d, LocationDlg::kDateId, "2025-06-21"), "2025-06-21");
    EXPECT_TRUE(std::isnan(dialog.sunrise));
    EXPECT_EQ(Text(d, LocationDlg::kSunTimesId), "");
    // Neither a day missing from the calendar nor plain text is taken: the field goes back to the
    // last accepted date.
    EXPECT_EQ(LeaveEdit(d, LocationDlg::kDateId, "2025-02-30"), "2025-06-21");
    EXPECT_EQ(LeaveEdit(d, LocationDlg::kDateId, "junk"), "2025-06-21");
    // The refused OK shows one message and leaves the window open, so Cancel is still needed to
    // end DoModal.
    d.SendCommand(platform::kIdOk);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "Prosím zadejte platnou časovou zónu pro vaši polohu.");
    EXPECT_TRUE(d.IsWindow());
    d.SendCommand(platform::kIdCancel);
  });
  EXPECT_EQ(dialog.DoModal(), platform::kIdCancel);
  EXPECT_EQ(settings().Location, before);
}

// Choosing a zone from the list replaces the design's zone.
TEST_F(LocationDlgTest, ChosenZoneReplacesTheDesigns) {
  LocationDlg dialog;
  kit::OnNextModal([&](platform::Dialog& d) {
    auto* zones = d.Item<platform::DropList>(LocationDlg::kZoneId);
    ASSERT_NE(zones, nullptr);
    ASSERT_GT(zones->Count(), 1);
    const int last = zones->Count() - 1;
    // The selection is made before the change command is sent, because the dialog reads the chosen
    // row while handling that command.
    zones->SetCurSel(last);
    d.SendCommand(LocationDlg::kZoneId, platform::DropList::kSelChange);
    EXPECT_EQ(dialog.tzName, dialog.zones.back().displayName);
    d.SendCommand(platform::kIdCancel);
  });
  dialog.DoModal();
  // The dialog had already taken the new zone into its own tzName; after Cancel the settings still
  // hold the old one.
  EXPECT_EQ(settings().Location.tzName, "GMT Standard Time");
}

// The place name is looked up at a local HTTPS service: a found place fills the coordinates
// and the name; a reply without coordinates says so and asks for another name.
TEST_F(LocationDlgTest, LookUpByName) {
  platform::testkit::HttpsStub found(platform::testkit::HttpsStub::Reply(
      "200 OK", R"([{"lat":"50.0875","lon":"14.4214","display_name":"Praha, Česko"}])"));
  platform::testkit::HttpsStub nothing(platform::testkit::HttpsStub::Reply("200 OK", "[]"));
  platform::testkit::HttpsStub* server = &nothing;
  LocationDlg dialog;
  // `server` is captured by reference and read at each call, so pointing it at the other stub
  // redirects the next lookup. The address and certificate are taken from the same stub, as they
  // belong together.
  dialog.lookUp = [&](const std::string& query, PlaceFound& place) {
    PlaceLookUpSetup setup;
    setup.server = server->url();
    setup.trustedCertificatePem = server->certificatePem();
    setup.timeoutSeconds = 5;
    return LookUpPlace(query, setup, place);
  };
  kit::OnNextModal([&](platform::Dialog& d) {
    kit::OnNextModal([&](platform::Dialog& name) {
      EXPECT_EQ(Text(name, SetLocationDlg::kNameId), "Null Island");
      name.Item<platform::EditBox>(SetLocationDlg::kNameId)->SetText("  Nowhere & #1 ");
      // Queued before OK is sent, because the failed lookup opens the name dialog again while that
      // command is still running.
      kit::OnNextModal([&](platform::Dialog& again) {
        EXPECT_EQ(Text(again, SetLocationDlg::kNameId), "Nowhere & #1");
        server = &found;
        again.Item<platform::EditBox>(SetLocationDlg::kNameId)->SetText("Praha");
        again.SendCommand(platform::kIdOk);
      });
      name.SendCommand(platform::kIdOk);
    });
    d.SendCommand(LocationDlg::kSetLocationId);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], "Poloha nebyla nalezena. Prosím zadejte jiné jméno polohy a zkuste znovu.");
    EXPECT_NE(shown[1].find("Praha, Česko"), std::string::npos) << shown[1];
    EXPECT_NE(shown[1].find("50.087500"), std::string::npos) << shown[1];
    EXPECT_EQ(Text(d, LocationDlg::kPlaceId), "Praha, Česko");
    EXPECT_EQ(Text(d, LocationDlg::kLatitudeId), "50.087500");
    EXPECT_EQ(Text(d, LocationDlg::kLongitudeId), "14.421400");
    // The space after the name is the one before the HTTP version in the request line, so it
    // proves that the query ends there. In the other request the outer spaces typed by the user
    // are gone.
    EXPECT_NE(found.LastRequest().find("q=Praha "), std::string::npos);
    EXPECT_NE(nothing.LastRequest().find("q=Nowhere%20%26%20%231 "), std::string::npos);
    d.SendCommand(platform::kIdOk);
  });
  EXPECT_EQ(dialog.DoModal(), platform::kIdOk);
  EXPECT_EQ(settings().Location.placeName, "Praha, Česko");
  // Prague lies 14.42° east, and at 15° an hour its sun rises about 0.96 h before the 6.08 of
  // longitude 0, so near 5.1.
  EXPECT_DOUBLE_EQ(settings().Location.latitude, 50.0875);
  // The zone stayed UTC: Prague sees the equinox sun rise at about 5:05 UTC.
  EXPECT_NEAR(settings().Location.sunrise, 5.09f, 0.05f);
}

// No connection: a warning, and nothing changes.
TEST_F(LocationDlgTest, NoConnection) {
  LocationDlg dialog;
  dialog.lookUp = [](const std::string&, PlaceFound&) { return PlaceLookUp::kNoConnection; };
  kit::OnNextModal([&](platform::Dialog& d) {
    // Only one name dialog is prepared: unlike an unknown place, a lost connection is not expected
    // to ask for another name.
    kit::OnNextModal([&](platform::Dialog& name) { name.SendCommand(platform::kIdOk); });
    d.SendCommand(LocationDlg::kSetLocationId);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("Nelze se spojit"), std::string::npos);
    EXPECT_EQ(Text(d, LocationDlg::kPlaceId), "Null Island");
    d.SendCommand(platform::kIdCancel);
  });
  dialog.DoModal();
}

// Dates count days from 1899-12-30 with the time as a fraction, so 45737.75 is 18:00 and still
// gives 2025-03-21. Impossible dates are refused rather than rolled over: 29 February 2025 does
// not become 1 March.
TEST(LocationTextTest, DatesAndCoordinates) {
  EXPECT_EQ(DateText(45737.75), "2025-03-21");
  EXPECT_EQ(DateText(0.0), "1899-12-30");
  EXPECT_EQ(CoordinateText(-33.8), "-33.800000");
  double ole = 0.0;
  EXPECT_TRUE(OleDateOf(CivilDate{2024, 2, 29}, ole));
  EXPECT_EQ(ole, 45351.0);
  EXPECT_EQ(CivilDateOf(45351.5), (CivilDate{2024, 2, 29}));
  EXPECT_FALSE(OleDateOf(CivilDate{2025, 2, 29}, ole));
  EXPECT_FALSE(OleDateOf(CivilDate{2025, 13, 1}, ole));
}

}  // namespace
}  // namespace caldrix
