#include "decks/deckwizard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "decks/deck.h"
#include "decks/decksfixture.h"
#include "decks/deckstairs.h"
#include "decks/railing.h"
#include "foundation/math/box3.h"
#include "library/choosertestdialogs.h"
#include "objects/cmd.h"
#include "objects/objectblock.h"
#include "objects/undolist.h"
#include "persist/appservices.h"
#include "persist/filestream.h"
#include "persist/nativepath.h"
#include "persist/superfilemgr.h"
#include "platform/dialogids.h"
#include "platform/folders.h"
#include "platform/testing/testkit.h"
#include "scene/commands/commandscenehost.h"
#include "scene/commands/scenecmdservices.h"
#include "scene/scene.h"
#include "scene/wizardscenefixture.h"
#include "support/tempdir.h"
#include "ui/wizarddialog.h"

namespace caldrix::test {
namespace {

namespace wizkit = platform::testkit;

constexpr float kSiteWidth = 1200;
constexpr float kSiteLength = 900;

// The decks family under a real scene.
class DeckWizardTest : public WizardSceneTest<DecksTest> {
 protected:
  void RunWizardCmd(const std::string& path) {
    undo.Execute(MakeDeckWizardCmd(*scene, path, kSiteWidth, kSiteLength));
  }
  std::vector<Object*> InScene() const { return scene->Objects().UpdateOrder(); }
  template <typename T>
  std::vector<T*> InSceneOf() const {
    std::vector<T*> out;
    for (Object* object : InScene())
      if (auto* t = dynamic_cast<T*>(object)) out.push_back(t);
    return out;
  }
  // A deck type file in the scratch folder holding `objects` (deleted after writing).
  std::string WriteDeckType(const std::vector<Object*>& objects) {
    const std::string path = PortableFromNative(temp.path() / "type.sty");
    FileStream out;
    EXPECT_TRUE(out.Open(path, FileStream::kCreate, TextMode::kDetect));
    {
      PersistStream stream(&out, PersistStream::kWrite);
      stream.WriteUInt("FileVersion", 416);
      WriteObjectBlock(stream, objects);
    }
    out.Close();
    for (Object* object : objects) table.QueueDelete(object);
    return path;
  }

  TempDir temp;
};

// The starter deck type: a railed deck with stairs, centred on the lot, as one undoable step.
TEST_F(DeckWizardTest, TheStarterDeckTypeLandsInTheMiddleOfTheLotAsOneStep) {
  Railing* before = dynamic_cast<Railing*>(table.CreateObject(Railing::TypeId));
  scene->AddObject(before);
  scene->SelectObjects({before});
  RunWizardCmd(std::string(DeckWizard::kDefaultDeckType));
  EXPECT_TRUE(messages.empty());

  const std::vector<Deck*> decks = InSceneOf<Deck>();
  const std::vector<DeckStairs*> stairs = InSceneOf<DeckStairs>();
  ASSERT_EQ(decks.size(), 1u);
  ASSERT_EQ(stairs.size(), 1u);
  Deck& deck = *decks[0];
  EXPECT_EQ(stairs[0]->ResolveDeck(), &deck);
  EXPECT_FLOAT_EQ(deck.Elevation, 30.0f);
  EXPECT_FLOAT_EQ(stairs[0]->Width, 48.0f);

  // The box of deck and stairs is centred over the lot.
  deck.Update();
  stairs[0]->Update();
  Box3 box;
  for (const Point3& p : deck.outline.outline.points) box.AddPoint(p);
  const Box3 stairsBox = stairs[0]->GetBox3();
  box.AddPoint(stairsBox.Min());
  box.AddPoint(stairsBox.Max());
  EXPECT_NEAR((box.minX + box.maxX) / 2, kSiteWidth / 2, 0.05f);
  EXPECT_NEAR((box.minZ + box.maxZ) / 2, kSiteLength / 2, 0.05f);

  // Railings on three sides of 16 x 12 ft, open at the back and where the stairs come down.
  int railed = 0;
  for (const CurvePoint& point : deck.outline.curves[0]->points) railed += point.data[0] != 0;
  EXPECT_EQ(railed, 3);
  EXPECT_NEAR(deck.railingLength, 192 + 144 + 144 - 48, 0.5f);

  // The new objects are the selection; the undo brings back the old one and nothing else.
  std::vector<Object*> selected;
  scene->GetSelectedObjects(selected, true);
  EXPECT_EQ(selected.size(), 2u);
  EXPECT_EQ(std::count(selected.begin(), selected.end(), before), 0);
  ASSERT_TRUE(undo.Undo());
  EXPECT_EQ(InScene(), std::vector<Object*>{before});
  selected.clear();
  scene->GetSelectedObjects(selected, true);
  EXPECT_EQ(selected, std::vector<Object*>{before});
  ASSERT_TRUE(undo.Redo());
  EXPECT_EQ(InScene().size(), 3u);
}

TEST_F(DeckWizardTest, AMissingOrUnnamedDeckTypeInsertsNothing) {
  const struct {
    const char* name;
    std::string path;
    size_t messages;
  } cases[] = {
      {"missing file", "data\\deck_fence\\deck_type\\NoSuchDeck.sty", 1},
      {"no path", "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    messages.clear();
    RunWizardCmd(c.path);
    EXPECT_TRUE(InScene().empty());
    ASSERT_EQ(messages.size(), c.messages);
    if (c.messages) {
      EXPECT_NE(messages[0].find("NoSuchDeck.sty"), std::string::npos);
    }
  }
}

// Without a deck or stairs there is no box to centre: the objects move by half the lot.
TEST_F(DeckWizardTest, ATypeWithoutDeckOrStairsMovesByHalfTheLot) {
  auto* railing = dynamic_cast<Railing*>(table.CreateObject(Railing::TypeId));
  railing->outline.SetFromPoints(Matrix::Identity, {{10, 0, 20}, {110, 0, 20}}, {0, 0}, false);
  RunWizardCmd(WriteDeckType({railing}));
  const std::vector<Railing*> railings = InSceneOf<Railing>();
  ASSERT_EQ(railings.size(), 1u);
  railings[0]->Update();
  const Box3 box = railings[0]->GetBox3();
  EXPECT_NEAR(box.minX, 10 + kSiteWidth / 2, 6.0f);
  EXPECT_NEAR((box.minZ + box.maxZ) / 2, 20 + kSiteLength / 2, 6.0f);
}

// A deck type drawn against a house brings the house along in its file; only the deck is
// inserted (this build cannot make houses: they come back as kept entries and still go).
TEST_F(DeckWizardTest, HousesAndWallsOfTheTypeAreNotInserted) {
  Deck* deck = MakeDeck({{0, 0, 0}, {96, 0, 0}, {96, 0, 96}, {0, 0, 96}}, 20);
  const std::string path = PortableFromNative(temp.path() / "house.sty");
  {
    FileStream out;
    ASSERT_TRUE(out.Open(path, FileStream::kCreate, TextMode::kDetect));
    PersistStream stream(&out, PersistStream::kWrite);
    stream.WriteUInt("FileVersion", 416);
    stream.WriteInt("[SceneObjects]", 0);
    for (const char* kind : {"Building", "WallObject"}) {
      stream.WriteString("[Class]", kind);
      stream.WriteObjectRef(ObjectRef{});
      stream.WriteInt("Layer", 0);
    }
    stream.WriteString("[Class]", "Deck");
    stream.WriteObjectRef(deck->handle);
    deck->Save(stream);
    stream.WriteString("[Class]", "END_OBJECTS");
    out.Close();
  }
  table.QueueDelete(deck);
  RunWizardCmd(path);
  const std::vector<Object*> inserted = InScene();
  ASSERT_EQ(inserted.size(), 1u);
  EXPECT_NE(dynamic_cast<Deck*>(inserted[0]), nullptr);
}

// The pages as the user walks them: Cancel leaves everything; Finish hands over the path of
// the deck type the picture shows, Deck1 unless another was picked.
TEST_F(DeckWizardTest, CancelFinishesNothingAndFinishHandsOverThePickedType) {
  const struct {
    const char* name;
    bool finish;
    std::string picked;  // answered by the library browser; empty: not opened
    std::string expected;
  } cases[] = {
      {"cancel", false, "", ""},
      {"default", true, "", std::string(DeckWizard::kDefaultDeckType)},
      {"picked", true, "data\\deck_fence\\deck_type\\Deck2.sty", "deck_type\\Deck2.sty"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> finished;
    ChooserDialogs browser;
    browser.chosen = c.picked;
    SetTextureDialogs(&browser);
    wizkit::OnNextModal([&](platform::Dialog& d) {
      EXPECT_EQ(d.Text(), "Průvodce dřevěnou terasou");
      if (!c.finish) {
        wizkit::Click(*d.ItemWnd(platform::kIdCancel), {5, 5});
        wizkit::Pump();
        return;
      }
      for (int i = 0; i < 2; ++i) {
        wizkit::Click(*d.ItemWnd(WizardDialog::kNextId), {5, 5});
        wizkit::Pump();
        auto* wizard = dynamic_cast<WizardDialog*>(&d);
        auto* typePage = wizard ? dynamic_cast<DeckWizPage2*>(wizard->ActivePage()) : nullptr;
        if (i == 0 && typePage) {
          EXPECT_EQ(typePage->path(), DeckWizard::kDefaultDeckType);
          if (!c.picked.empty()) typePage->ChooseDeckType();
        }
      }
      wizkit::Click(*d.ItemWnd(WizardDialog::kFinishId), {5, 5});
      wizkit::Pump();
    });
    const bool done = DeckWizard::Run([&](const std::string& path) { finished.push_back(path); });
    SetTextureDialogs(nullptr);
    EXPECT_EQ(done, c.finish);
    if (!c.picked.empty()) {
      EXPECT_EQ(browser.askedKinds, std::vector<int32_t>{kFileKindStyle});
      EXPECT_EQ(browser.askedFolders, DeckWizard::kDeckTypeFolder);
      EXPECT_EQ(browser.askedCurrent, DeckWizard::kDefaultDeckType);
      EXPECT_EQ(browser.askedContext, Deck::TypeId);
    }
    ASSERT_EQ(finished.size(), c.finish ? 1u : 0u);
    if (c.finish) {
      EXPECT_TRUE(finished[0].ends_with(c.expected)) << finished[0];
    }
    EXPECT_TRUE(InScene().empty());
  }
}

}  // namespace
}  // namespace caldrix::test
