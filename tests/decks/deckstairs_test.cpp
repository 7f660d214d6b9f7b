/*
 * Builds decks with stairs through the object table and compares the resulting numbers, plan
 * lines, meshes and pictures with known values. The usual path is to build the deck, ask it for
 * the edge nearest a point, attach the stairs to that edge reference and update them. The stairs
 * then hold their step count, step lines and model for the test to read. When a deck changes, it
 * is updated before its stairs, because they take their place from its edge. Saving, reopening,
 * losing the deck and tracing a picture are covered as well.
 */
#include "decks/deckstairs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "decks/curveddeckstairsbuilder.h"
#include "decks/deck.h"
#include "decks/decksfixture.h"
#include "decks/railing.h"
#include "decks/registertypes.h"
#include "foundation/log.h"
#include "materials/material.h"
#include "materials/objectpictures.h"
#include "mesh/mesh.h"
#include "models/model.h"
#include "models/modelpart.h"
#include "objects/objectblock.h"
#include "objects/proptemplates.h"

namespace caldrix::test {
namespace {

// The corners run from (x0, z0) along x first, so the first edge lies at z0 with the deck on its
// +z side. A probe point at lower z, such as z = -10 for z0 = 0, therefore finds that edge.
std::vector<Point3> StairsDeckOutline(float x0, float z0, float width, float depth) {
  return {{x0, 0, z0}, {x0 + width, 0, z0}, {x0 + width, 0, z0 + depth}, {x0, 0, z0 + depth}};
}

class DeckStairsTest : public DecksTest {
 protected:
  // A 240 x 120 deck whose top is `height` above the ground, built.
  Deck* BuiltDeck(float height) {
    Deck* deck = MakeDeck(StairsDeckOutline(0, 0, 240, 120), height);
    deck->Update();
    return deck;
  }
  // Stairs with the given sizes hung on the deck's edge nearest `near`, built.
  DeckStairs* StairsOn(Deck& deck, const Point3& near, float rise, float height, bool curved) {
    auto* stairs = dynamic_cast<DeckStairs*>(table.CreateObject(DeckStairs::TypeId));
    stairs->Width = 36;
    stairs->Rise = rise;
    stairs->Run = 11;
    stairs->Height = height;
    // With automatic height off, the flight is built to the height passed in, whatever the deck's
    // elevation is.
    stairs->AutoHeight = false;
    stairs->AddCurved = curved;
    DeckEdgeRef ref;
    deck.FindNearestEdge(near, &ref, nullptr);
    // The sizes are set before this point, so the one Update below builds with them and with the
    // edge together.
    stairs->AttachTo(ref);
    stairs->Update();
    return stairs;
  }
  // The box of the meshes of `kind` in the stairs model.
  static Box3 KindBox(DeckStairs& stairs, int32_t kind) {
    std::vector<Mesh*> meshes;
    stairs.model().Root()->CollectMeshes(meshes, true, PartFilter::kAll);
    Box3 box;
    // Meshes without a material are skipped, as they have no kind to compare. If nothing matches,
    // the box comes back as it was constructed, with no points added.
    for (const Mesh* mesh : meshes)
      if (mesh->GetMaterial() && mesh->GetMaterial()->type == kind)
        for (const MeshVertex& v : mesh->Geometry().vertices) box.AddPoint(v.position);
    return box;
  }
  static int KindCount(DeckStairs& stairs, int32_t kind) {
    std::vector<Mesh*> meshes;
    stairs.model().Root()->CollectMeshes(meshes, true, PartFilter::kAll);
    // This counts meshes, not pieces: a flight of three treads gives 1 for the tread kind, because
    // its treads share a mesh.
    int count = 0;
    for (const Mesh* mesh : meshes)
      if (mesh->GetMaterial() && mesh->GetMaterial()->type == kind) ++count;
    return count;
  }
};

// The step counts of both builders: the flight has one riser more than treads.
TEST_F(DeckStairsTest, StepCountsFollowRiseAndHeight) {
  struct Case {
    float rise;
    float height;
    bool curved;
    int treads;
    float actualRise;
  };
  // The rise is an upper aim, and the height is split evenly. For 36 at 7, 36 / 7 = 5.14 gives 6
  // risers of 6.0 and 5 treads. A height of 7.005 is so close to 7 that it stays one rise of
  // 7.005, and still gets one tread.
  const Case cases[] = {
      {7.5f, 30.0f, false, 3, 7.5f},   {7.5f, 30.0f, true, 3, 7.5f},
      {7.0f, 36.0f, false, 5, 6.0f},   {7.0f, 7.005f, false, 1, 7.005f},
      {7.0f, 7.005f, true, 1, 7.005f}, {7.0f, 13.0f, true, 1, 6.5f},  // two risers, one tread
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "rise " << c.rise << " height " << c.height
                                    << (c.curved ? " curved" : " straight"));
    Deck* deck = BuiltDeck(c.height);
    DeckStairs* stairs = StairsOn(*deck, {120, 0, -10}, c.rise, c.height, c.curved);
    ASSERT_NE(stairs->ResolveDeck(), nullptr);
    EXPECT_EQ(stairs->StepCount, c.treads);
    EXPECT_NEAR(stairs->ActualRise, c.actualRise, 1e-4f);
    EXPECT_NEAR(stairs->UsedHeight, c.height, 1e-4f);
    // One step line is drawn for each tread, so the plan has to agree with the count above.
    EXPECT_EQ(static_cast<int>(stairs->StepLines.size()), c.treads);
  }
}

TEST_F(DeckStairsTest, StraightFlightStepsDownAndOutwardFromItsEdge) {
  Deck* deck = BuiltDeck(30);
  DeckStairs* stairs = StairsOn(*deck, {120, 0, -10}, 7.5f, 30, false);
  ASSERT_EQ(stairs->StepLines.size(), 3u);
  // The edge z = 0 faces -z: every step line lies one more run out, one rise lower.
  for (size_t i = 0; i < 3; ++i) {
    for (const Point3& p : stairs->StepLines[i].points) {
      EXPECT_NEAR(p.z, -11.0f * static_cast<float>(i + 1), 1e-3f);
      EXPECT_NEAR(p.y, 30.0f - 7.5f * static_cast<float>(i + 1), 1e-3f);
    }
  }
  // The highest tread is one rise below the deck, 30 - 7.5 = 22.5. The 36 inch width is centred on
  // x = 120, which gives 102 to 138.
  const Box3 treads = KindBox(*stairs, DeckStairs::kKindTread);
  EXPECT_NEAR(treads.maxY, 22.5f, 1e-3f);
  EXPECT_NEAR(treads.minX, 102.0f, 1e-3f);
  EXPECT_NEAR(treads.maxX, 138.0f, 1e-3f);
  EXPECT_EQ(KindCount(*stairs, DeckStairs::kKindStringer), 1);
  EXPECT_EQ(KindCount(*stairs, DeckStairs::kKindRiser), 1);
}

// A curved flight of 3 treads on the walk line at 60 inches from the centre: its layout, its
// plan lines and the meshes it makes.
TEST_F(DeckStairsTest, CurvedFlightGoldenCounts) {
  Deck* deck = BuiltDeck(30);
  DeckStairs* stairs = StairsOn(*deck, {120, 0, -10}, 7.5f, 30, true);
  EXPECT_EQ(stairs->StepCount, 3);
  EXPECT_EQ(stairs->StepLines.size(), 3u);
  EXPECT_EQ(stairs->WalkLineGuide.points.size(), 23u);
  EXPECT_EQ(stairs->RadiusGuide.points.size(), 3u);
  EXPECT_EQ(KindCount(*stairs, DeckStairs::kKindTread), 1);
  EXPECT_EQ(KindCount(*stairs, DeckStairs::kKindRiser), 1);
  EXPECT_EQ(KindCount(*stairs, DeckStairs::kKindStringer), 1);
  EXPECT_EQ(KindCount(*stairs, DeckStairs::kKindFascia), 1);
  EXPECT_EQ(KindCount(*stairs, DeckStairs::kKindSkirting), 0);
  // Tread tops at 7.5, 15 and 22.5 below the deck edge; the flight lies outside the deck.
  const Box3 treads = KindBox(*stairs, DeckStairs::kKindTread);
  EXPECT_NEAR(treads.maxY, 22.5f, 1e-3f);
  // The lowest tread top is at 30 - 22.5 = 7.5, and the tread is 1 inch thick, so its underside is
  // at 6.5.
  EXPECT_NEAR(treads.minY, 30.0f - 22.5f - 1.0f, 1e-3f);
  EXPECT_LT(treads.maxZ, 0.01f);
  EXPECT_LT(treads.minZ, -20.0f);

  DeckStairs* copy = StairsOn(*deck, {120, 0, -10}, 7.5f, 30, true);
  // Running the builder by hand on a second flight of the same sizes lets the test read its inner
  // layout figures, not just the finished stairs.
  CurvedDeckStairsBuilder builder(*copy, *deck);
  builder.Build();
  EXPECT_EQ(builder.treadCount(), 3);
  // 30 / 7.5 = 4 risers, one more than the treads, since the last step up lands on the deck
  // itself.
  EXPECT_EQ(builder.riserCount(), 4);
  // A run of 11 inches along the walk line, at radius 60, spans 11 / 60 = 0.183 radians.
  EXPECT_NEAR(builder.stepAngle(), 11.0f / 60.0f, 1e-5f);
  // The samples are 2 inches apart on the outer side, whose radius is 48 + 36 = 84. One step angle
  // holds 0.1833 / 0.0238 = 7.7 of them, and 7 whole segments are expected below.
  EXPECT_NEAR(builder.sampleAngle(), 2.0f / 84.0f, 1e-6f);
  EXPECT_EQ(builder.stringerSegments(), 7);
}

TEST_F(DeckStairsTest, ReversedCurveTurnsTheOtherWay) {
  Deck* deck = BuiltDeck(30);
  DeckStairs* plain = StairsOn(*deck, {120, 0, -10}, 7.5f, 30, true);
  // Set up by hand because the direction has to be chosen before the first Update, and StairsOn
  // has no parameter for it.
  auto* reversed = dynamic_cast<DeckStairs*>(table.CreateObject(DeckStairs::TypeId));
  reversed->Width = 36;
  reversed->Rise = 7.5f;
  reversed->Run = 11;
  reversed->Height = 30;
  reversed->AddCurved = true;
  reversed->ReverseCurveDir = true;
  DeckEdgeRef ref;
  deck->FindNearestEdge({120, 0, -10}, &ref, nullptr);
  reversed->AttachTo(ref);
  reversed->Update();
  const Box3 a = KindBox(*plain, DeckStairs::kKindTread);
  const Box3 b = KindBox(*reversed, DeckStairs::kKindTread);
  // Mirror images about the stairs' middle (x = 120).
  EXPECT_NEAR(a.minX + b.maxX, 240.0f, 0.05f);
  EXPECT_NEAR(a.maxX + b.minX, 240.0f, 0.05f);
  EXPECT_LT(b.maxZ, 0.01f);
}

TEST_F(DeckStairsTest, SavedKeysReadBackAndSaveTheSame) {
  Deck* deck = BuiltDeck(30);
  DeckStairs* stairs = StairsOn(*deck, {60, 0, -10}, 6.5f, 30, true);
  // The fields are changed after the build and saved without another Update. A key that Load
  // ignored would leave the copy with its initial value, which the second save shows wherever that
  // value differs from the one set here.
  stairs->LeftRailing = true;
  stairs->ReverseCurveDir = true;
  stairs->CurveRadius = 60;
  stairs->WalkLine = 18;
  stairs->TreadUseDeck = false;
  stairs->HideGapLines = true;
  stairs->SolidStringers = true;
  stairs->AddRisers = false;
  stairs->RoundNosing = false;
  const std::string written = Written([stairs](PersistStream& s) { stairs->Save(s); });
  auto* copy = dynamic_cast<DeckStairs*>(table.CreateObject(DeckStairs::TypeId));
  ReadFrom(written, [copy](PersistStream& s) { copy->Load(s); });
  EXPECT_EQ(Written([copy](PersistStream& s) { copy->Save(s); }), written);
  // The text comparison can't notice a field that Save leaves out, since both texts would lack it.
  // These direct checks can.
  EXPECT_EQ(copy->Rise, 6.5f);
  EXPECT_TRUE(copy->ReverseCurveDir);
  EXPECT_FALSE(copy->AddRisers);
  EXPECT_EQ(copy->attachment.ID, stairs->attachment.ID);
}

// A design's deck and stairs read back as new objects: the stairs hang on the new deck.
// Stairs whose deck was not saved go to the nearest deck there is (none here: they stay
// detached).
TEST_F(DeckStairsTest, ReopenedStairsHangOnTheReopenedDeck) {
  Deck* deck = BuiltDeck(30);
  DeckStairs* stairs = StairsOn(*deck, {120, 0, -10}, 7.5f, 30, true);
  // The original deck stays in the table during reading, so the new stairs could wrongly find it.
  // The checks below prove that the reference moved to the new deck, and that the new deck lists
  // the stairs in return.
  const std::string block = Written([&](PersistStream& s) { WriteObjectBlock(s, {deck, stairs}); });
  std::vector<Object*> read;
  ReadFrom(block, [&](PersistStream& s) { read = ReadObjectBlock(s, table); });
  ASSERT_EQ(read.size(), 2u);
  auto* newDeck = dynamic_cast<Deck*>(read[0]);
  auto* newStairs = dynamic_cast<DeckStairs*>(read[1]);
  ASSERT_TRUE(newDeck && newStairs);
  EXPECT_NE(newDeck, deck);
  EXPECT_EQ(newStairs->ResolveDeck(), newDeck);
  EXPECT_EQ(newDeck->StairsList.size(), 1u);
  newDeck->Update();
  newStairs->Update();
  EXPECT_EQ(newStairs->StepCount, 3);
  EXPECT_NEAR(newStairs->attachment.Pos.x, stairs->attachment.Pos.x, 1e-3f);

  std::vector<Object*> alone;
  const std::string stairsOnly = Written([&](PersistStream& s) { WriteObjectBlock(s, {stairs}); });
  // Both decks have to go before the stairs are read alone, or the stairs would attach to
  // whichever one was nearest. The block was written beforehand, while the stairs still had their
  // deck.
  table.DiscardNow(deck);
  table.DiscardNow(newDeck);
  ReadFrom(stairsOnly, [&](PersistStream& s) { alone = ReadObjectBlock(s, table); });
  ASSERT_EQ(alone.size(), 1u);
  auto* orphan = dynamic_cast<DeckStairs*>(alone[0]);
  ASSERT_NE(orphan, nullptr);
  EXPECT_EQ(orphan->attachment.deck, ObjectRef{});
  // An update without a deck has to pass quietly and must not invent an attachment.
  orphan->Update();
  EXPECT_EQ(orphan->ResolveDeck(), nullptr);
}

// Rise and run of 0 or less (and other numbers outside their rows) are brought into range
// when loaded and when set, so the builders never divide by nothing.
TEST_F(DeckStairsTest, StepSizesOutsideTheirRowsAreClamped) {
  auto* stairs = dynamic_cast<DeckStairs*>(table.CreateObject(DeckStairs::TypeId));
  // The value nan fails each ordinary range comparison, so it needs its own care in the loader.
  // The test expects it to end at the minimum height.
  ReadLines({"Version=201", "Width=0", "Rise=0", "Run=-3", "Height=nan", "CurveRadius=1"},
            [stairs](PersistStream& s) { stairs->Load(s); });
  EXPECT_EQ(stairs->Rise, DeckStairs::kMinStep);
  EXPECT_EQ(stairs->Run, DeckStairs::kMinStep);
  EXPECT_EQ(stairs->Width, DeckStairs::kMinWidth);
  EXPECT_EQ(stairs->Height, DeckStairs::kMinHeight);
  EXPECT_EQ(stairs->CurveRadius, DeckStairs::kMinRadius);
  // The same limits apply on the second way in, where a property row hands over its value as text.
  stairs->SetProp(DeckStairs::kRiseRow, "0", nullptr);
  stairs->SetProp(DeckStairs::kRunRow, "-1", nullptr);
  EXPECT_EQ(stairs->Rise, DeckStairs::kMinStep);
  EXPECT_EQ(stairs->Run, DeckStairs::kMinStep);

  Deck* deck = BuiltDeck(120);
  for (bool curved : {false, true}) {
    // StairsOn writes the 0 straight into the field and builds once with it. SetProp then brings
    // it into range for the build that is checked: 29 treads mean 30 risers, so 120 / 30 = 4
    // inches each.
    DeckStairs* flight = StairsOn(*deck, {120, 0, -10}, 0.0f, 120, curved);
    flight->SetProp(DeckStairs::kRiseRow, "0", nullptr);
    flight->Update();
    EXPECT_EQ(flight->StepCount, 29);
  }
}

TEST_F(DeckStairsTest, StairsKeepTheirLastBuildWhenTheDeckIsGone) {
  Deck* deck = BuiltDeck(30);
  DeckStairs* stairs = StairsOn(*deck, {120, 0, -10}, 7.5f, 30, false);
  // Taken while the deck still exists, since the deck pointer must not be used after DiscardNow.
  const Box3 before = stairs->GetBox3();
  EXPECT_EQ(deck->StairsList.size(), 1u);
  table.DiscardNow(deck);
  // Capturing starts after the deck is discarded, so the count covers just the two updates. One
  // entry shows that the missing deck is reported once and not on each update.
  LogCapture log;
  stairs->MarkDirty(Object::kDirtyFull);
  stairs->Update();
  stairs->Update();
  EXPECT_EQ(stairs->ResolveDeck(), nullptr);
  EXPECT_EQ(stairs->StepCount, 3);
  EXPECT_EQ(stairs->GetBox3().maxY, before.maxY);
  EXPECT_EQ(log.Count(), 1u);
}

TEST_F(DeckStairsTest, StairsFollowTheirEdgeWhenTheDeckMoves) {
  Deck* deck = BuiltDeck(30);
  DeckStairs* stairs = StairsOn(*deck, {120, 0, -10}, 7.5f, 30, false);
  // The distance is kept relative to the edge, so moving the deck changes the attachment's
  // position but not this value.
  const float dist = stairs->attachment.Dist;
  Matrix moved;
  moved.TranslateXYZ(100, 0, 50);
  deck->SetXform(moved);
  deck->Update();
  stairs->Update();
  // The attachment point moves with the deck: 120 + 100 = 220 in x, and the front edge goes from z
  // = 0 to 50.
  EXPECT_NEAR(stairs->attachment.Pos.x, 220.0f, 1e-3f);
  EXPECT_NEAR(stairs->attachment.Pos.z, 50.0f, 1e-3f);
  EXPECT_NEAR(stairs->attachment.Dist, dist, 1e-5f);
  ASSERT_FALSE(stairs->StepLines.empty());
  EXPECT_NEAR(stairs->StepLines[0].points[0].z, 50.0f - 11.0f, 1e-3f);
}

TEST_F(DeckStairsTest, StairsWithoutAnEdgeIdReattachByPosition) {
  Deck* deck = BuiltDeck(30);
  DeckStairs* stairs = StairsOn(*deck, {200, 0, 130}, 7.5f, 30, false);
  // A copy, not a reference, because the reset below overwrites the edge id in the stairs' own
  // attachment.
  const DeckEdgeRef before = stairs->attachment;
  deck->ResetStairsEdgeIds();
  // An id of -1 marks the edge as unknown. The stored position is then all that leads the next
  // updates back to the back edge at z = 120.
  EXPECT_EQ(stairs->attachment.ID, -1);
  deck->Update();
  stairs->Update();
  EXPECT_EQ(stairs->attachment.ID, before.ID);
  EXPECT_NEAR(stairs->attachment.Pos.x, 200.0f, 1e-3f);
  EXPECT_NEAR(stairs->attachment.Pos.z, 120.0f, 1e-3f);
  // The back edge faces +z.
  ASSERT_FALSE(stairs->StepLines.empty());
  EXPECT_NEAR(stairs->StepLines[0].points[0].z, 131.0f, 1e-3f);
}

// Stairs across the inside corner of an L-shaped deck: their sides meet 14 inches out, so the
// flight stops after one run instead of running into itself.
TEST_F(DeckStairsTest, ConvergingSidesShortenTheFlight) {
  Deck* deck = MakeDeck(
      {{0, 0, 0}, {360, 0, 0}, {360, 0, 240}, {180, 0, 240}, {180, 0, 360}, {0, 0, 360}}, 60);
  deck->Update();
  // The probe lies 10 inches from both edges at the inside corner (180, 240). Half of the 48 inch
  // width is 24, of which 10 reach the corner and 14 go round it.
  DeckStairs* stairs = StairsOn(*deck, {190, 0, 250}, 7.5f, 60, false);
  stairs->Width = 48;
  stairs->Update();
  // Two ends and the corner between them make at least three points.
  ASSERT_GE(stairs->TopEdge.points.size(), 3u);
  // One run of 11 fits within the 14 inches and a second, at 22, doesn't. The rise stays at 7.5
  // below, so the 60 inch height isn't spread over the shortened flight.
  EXPECT_EQ(stairs->StepCount, 1);
  EXPECT_EQ(stairs->StepLines.size(), 1u);
  EXPECT_NEAR(stairs->ActualRise, 7.5f, 1e-4f);
}

TEST_F(DeckStairsTest, StairsWiderThanTheOutlineRunAllRound) {
  Deck* deck = BuiltDeck(30);
  auto* stairs = dynamic_cast<DeckStairs*>(table.CreateObject(DeckStairs::TypeId));
  // The outline is 2 * (240 + 120) = 720 inches round, so 800 takes in the whole of it.
  stairs->Width = 800;
  stairs->Rise = 7.5f;
  stairs->Run = 11;
  stairs->Height = 30;
  DeckEdgeRef ref;
  deck->FindNearestEdge({120, 0, -10}, &ref, nullptr);
  stairs->AttachTo(ref);
  stairs->Update();
  EXPECT_TRUE(stairs->TopEdge.closed);
  // A closed flight has no left or right end, so there is nothing for stringers or side railings
  // to stand on.
  EXPECT_EQ(KindCount(*stairs, DeckStairs::kKindStringer), 0);
  EXPECT_EQ(stairs->RailingLength, 0.0f);
  ASSERT_EQ(stairs->StepLines.size(), 3u);
  EXPECT_TRUE(stairs->StepLines[0].closed);
}

TEST_F(DeckStairsTest, NewStairsTakeTheTemplate) {
  std::vector<Prop>& props = GetPropTemplate(DeckStairs::TypeId);
  ASSERT_FALSE(props.empty());
  auto* stairs = dynamic_cast<DeckStairs*>(table.CreateObject(DeckStairs::TypeId));
  // Creating the object and giving it the template's values are separate steps, so the values
  // below are checked only after this call.
  stairs->ApplyTemplateValues();
  EXPECT_EQ(stairs->Width, 36.0f);
  EXPECT_EQ(stairs->Rise, 7.0f);
  EXPECT_EQ(stairs->Run, 11.0f);
  EXPECT_TRUE(stairs->AutoHeight);
  EXPECT_TRUE(stairs->LeftRailing);
  EXPECT_TRUE(stairs->RightRailing);
  EXPECT_TRUE(stairs->AddRisers);
  EXPECT_TRUE(stairs->AddSkirting);
  EXPECT_FALSE(stairs->AddCurved);
  EXPECT_EQ(stairs->CurveRadius, 48.0f);
  EXPECT_EQ(stairs->WalkLine, 12.0f);
}

}  // namespace
}  // namespace caldrix::test

namespace caldrix {
namespace {

using DeckStairsPictureTest = test::ObjectPictureTest<RegisterDecks>;

// A deck at 30 inches with a straight flight and a curved one on its front edge, both with
// railings, as a user sees them.
TEST_F(DeckStairsPictureTest, TwoFlightsInPlanAndPerspective) {
  auto* deck = dynamic_cast<Deck*>(table.CreateObject(Deck::TypeId));
  ASSERT_NE(deck, nullptr);
  const std::vector<Point3> points = {{0, 0, 0}, {240, 0, 0}, {240, 0, 120}, {0, 0, 120}};
  deck->outline.SetFromPoints(Matrix::Identity, points, std::vector<int32_t>(points.size(), 0),
                              true);
  deck->Elevation = 30;
  deck->Update();
  std::vector<Object*> drawn = {deck};
  for (bool curved : {false, true}) {
    auto* stairs = dynamic_cast<DeckStairs*>(table.CreateObject(DeckStairs::TypeId));
    stairs->ApplyTemplateValues();
    // This has to follow ApplyTemplateValues, which switches automatic height on and would undo
    // it.
    stairs->AutoHeight = false;
    stairs->Height = 30;
    stairs->AddCurved = curved;
    DeckEdgeRef ref;
    // The flights are 36 inches wide, so along the edge they take 32 to 68 and 162 to 198 and stay
    // clear of each other.
    deck->FindNearestEdge({curved ? 180.0f : 50.0f, 0, -10}, &ref, nullptr);
    stairs->AttachTo(ref);
    stairs->Update();
    drawn.push_back(stairs);
  }
  // The picture check draws what is in objects, so the list is filled before the call.
  objects = drawn;
  ExpectPictures(std::filesystem::path(CALDRIX_TEST_DATA_DIR) / "goldens", "deckstairs",
                 {120, 0, 0}, 200, {-120, 200, -320}, {120, 10, 20});
}

// A path-traced picture shows the deck's boards, a railing beside it and its flight of stairs;
// the flight of a deck that was deleted (kept for its undo) is gone with the deck.
TEST_F(DeckStairsPictureTest, PathTracedPictureShowsDeckRailingAndStairs) {
  auto* deck = dynamic_cast<Deck*>(table.CreateObject(Deck::TypeId));
  ASSERT_NE(deck, nullptr);
  const std::vector<Point3> points = {{0, 0, 0}, {240, 0, 0}, {240, 0, 120}, {0, 0, 120}};
  deck->outline.SetFromPoints(Matrix::Identity, points, std::vector<int32_t>(points.size(), 0),
                              true);
  deck->Elevation = 30;
  deck->Update();
  auto* stairs = dynamic_cast<DeckStairs*>(table.CreateObject(DeckStairs::TypeId));
  stairs->ApplyTemplateValues();
  stairs->AutoHeight = false;
  stairs->Height = 30;
  DeckEdgeRef ref;
  deck->FindNearestEdge({120, 0, -10}, &ref, nullptr);
  stairs->AttachTo(ref);
  stairs->Update();
  auto* railing = dynamic_cast<Railing*>(table.CreateObject(Railing::TypeId));
  ASSERT_NE(railing, nullptr);
  const std::vector<Point3> run = {{-200, 0, 200}, {0, 0, 260}};
  // The last argument leaves the outline open, so the two points make a single run outside the
  // deck.
  railing->outline.SetFromPoints(Matrix::Identity, run, std::vector<int32_t>(run.size(), 0), false);
  railing->Update();
  objects = {deck, stairs, railing};
  SetCamera({120, 500, -400}, {60, 0, 80}, test::SunOptions(10.0f));
  std::vector<int> seen = TracedPixelsOfEach();
  ASSERT_EQ(seen.size(), objects.size());
  // Counts come in the order of objects. More than 20 pixels each shows that an object is really
  // visible and not just a stray hit.
  for (size_t i = 0; i < objects.size(); ++i) EXPECT_GT(seen[i], 20) << objects[i]->GetTypeName();

  // Only the deck is flagged, and the stairs' own flags stay as they are. A count of 0 therefore
  // shows that the tracer leaves out stairs because of their deck's state.
  deck->flags |= Object::kRemovedFromScene;
  objects = {stairs};
  seen = TracedPixelsOfEach();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], 0);
  // Clears that one bit again and leaves the deck's other flags untouched.
  deck->flags &= ~Object::kRemovedFromScene;
}

}  // namespace
}  // namespace caldrix
