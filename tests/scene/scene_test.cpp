/*
 * Tests that drive a scene one pass at a time and check which objects it rebuilds, in what order,
 * and what state it leaves behind. A test sets boxes, flags, priorities and dependency depths,
 * marks objects dirty, then advances the host's frame and ticks the scene; rebuilds show up as
 * update counters or as entries in a shared event list. The selection tests use the same scene but
 * read their results from the steps, deletions and panel calls recorded by the host. Two
 * randomized tests cover the interplay of the rules: one runs the same edits with and without a
 * forced re-sort, the other compares the scene with a small model of the dirty rectangles. In
 * both, a fixed seed and the order of the random draws are part of the test.
 */
#include "scene/scene.h"

#include <gtest/gtest.h>

#include <random>

#include "foundation/curves/curve.h"
#include "foundation/log.h"
#include "foundation/polylines/polylinemeasure.h"
#include "foundation/surfaceheight.h"
#include "foundation/text/stringtable.h"
#include "persist/settings.h"

#include "scenefixture.h"

namespace caldrix::test {
namespace {

class ScenePassTest : public TerrainSceneTest {
 protected:
  // Runs one pass in a new frame and returns the objects rebuilt in it.
  std::vector<SceneTestObject*> Pass(const std::vector<SceneTestObject*>& watched) {
    // Rebuilds are found by comparing update counters, because dirty bits can't tell: a normal
    // rebuild clears them and an object that removes itself keeps them. The result follows the
    // order of `watched`, not the order of the rebuilds, so expectations must list objects in the
    // order they were passed in. Two rebuilds in one pass would still give one entry.
    std::vector<int> before;
    for (SceneTestObject* o : watched) before.push_back(o->updates);
    // The frame moves on before the tick because a change is reported only in a later frame than
    // the one it happened in. A bare Tick, as some tests use, stays in the same frame.
    ++host.frame;
    scene->Tick();
    std::vector<SceneTestObject*> rebuilt;
    for (size_t i = 0; i < watched.size(); ++i) {
      if (watched[i]->updates != before[i]) rebuilt.push_back(watched[i]);
    }
    return rebuilt;
  }
};

using Rebuilt = std::vector<SceneTestObject*>;

TEST_F(ScenePassTest, NewObjectIsRebuiltAloneAndFiled) {
  // The two boxes overlap, so the old object would be rebuilt as well if a new object disturbed
  // its surroundings merely by lying there.
  SceneTestObject* old = AddClean(MakeBox(110, 0, 110, 120, 10, 120));
  SceneTestObject* plant = Make();
  plant->box = MakeBox(100, 0, 100, 130, 20, 130);
  scene->AddObject(plant);
  EXPECT_TRUE(plant->flags & Object::kInScene);
  EXPECT_EQ(Pass({old, plant}), (Rebuilt{plant}));
  EXPECT_EQ(plant->GetDirtyBits(), 0u);
  EXPECT_FALSE(plant->flags & Object::kQueuedForUpdate);
  EXPECT_EQ(plant->lastUpdateFrame, host.frame);
  EXPECT_EQ(plant->postUpdates, 1);
  // The pass has filed the object in the grid: a box that starts at x 100 lands in column 1, while
  // an object that was never filed still has 0x7FFFFFFF here.
  EXPECT_EQ(plant->gridMinX, 1);
  EXPECT_EQ(Pass({old, plant}), Rebuilt{});
}

TEST_F(ScenePassTest, AnObjectIsListedOnce) {
  SceneTestObject* plant = Make();
  LogCapture log;
  scene->AddObject(plant);
  scene->AddObject(plant);
  {
    // List changes made while the batch is open are queued and take effect when it goes out of
    // scope, so the checks must come after the closing brace.
    ObjectListBatch batch(scene->Objects());
    SceneTestObject* queued = Make();
    scene->AddObject(queued);
    scene->AddObject(queued);
    // Removed and added again inside a batch: back once.
    scene->RemoveObject(plant);
    scene->AddObject(plant);
  }
  // One message for the second add of the plant outside the batch and one for the second add of
  // the queued object inside it. Removing the plant and adding it back logs nothing.
  EXPECT_EQ(log.Count(), 2u);
  const std::vector<Object*>& order = scene->Objects().UpdateOrder();
  // The terrain, the plant and the queued object: the terrain has a place in the update order too.
  EXPECT_EQ(order.size(), 3u);
  EXPECT_EQ(std::count(order.begin(), order.end(), plant), 1);
  EXPECT_TRUE(plant->flags & Object::kInScene);
  EXPECT_FALSE(plant->flags & Object::kRemovedFromScene);
}

TEST_F(ScenePassTest, TerrainChangeRebuildsWhatStandsOnIt) {
  SceneTestObject* grader = AddClean(MakeBox(100, 0, 100, 300, 10, 300));
  // The top byte, 0x04, puts the grader in the low priority range whose objects can change the
  // terrain. It therefore comes early in the order, and the objects standing on its new ground are
  // still ahead when it moves.
  grader->updatePriority = 0x04000001;
  grader->affectsTerrain = true;
  grader->dependency = 1;
  SceneTestObject* under = AddClean(MakeBox(250, 0, 250, 260, 5, 260));
  SceneTestObject* ignoring = AddClean(MakeBox(250, 0, 250, 260, 5, 260));
  ignoring->advFlags |= Object::kAdvAbsoluteHeight;
  SceneTestObject* away = AddClean(MakeBox(700, 0, 700, 710, 5, 710));
  SceneTestObject* movedTo = AddClean(MakeBox(500, 0, 500, 510, 5, 510));
  const Rebuilt all{grader, under, ignoring, away, movedTo};

  // The grader moves: what lay under its old and its new box follows.
  grader->nextBox = MakeBox(400, 0, 400, 600, 10, 600);
  grader->hasNextBox = true;
  grader->MarkDirty(1);
  // The old box, 100 to 300, covers `under` at 250, and the new one, 400 to 600, covers `movedTo`
  // at 500. `ignoring` has the same box as `under` and differs only in its absolute height flag,
  // so that flag alone keeps it out.
  EXPECT_EQ(Pass(all), (Rebuilt{grader, under, movedTo}));
  // The terrain comes first in the update order, before the grader takes its new box, so its last
  // region is the old box only. Box2 holds the z range in its y members.
  EXPECT_EQ(terrain->regions.back(), (Box2{100, 100, 300, 300}));
  // The ground bits tell how far the ground changed.
  EXPECT_EQ(ignoring->GetDirtyBits(), 0u);

  // On flat ground the grader changes nothing around it.
  scene->terrainResIndex = 1;
  // The grader now lies at 400 to 600, on top of `movedTo`, which would be rebuilt here if the
  // grader still marked the ground.
  grader->MarkDirty(1);
  EXPECT_EQ(Pass(all), (Rebuilt{grader}));
}

TEST_F(ScenePassTest, StructuresAndCarriersReachDependantsByDepth) {
  SceneTestObject* deck = AddClean(MakeBox(100, 0, 100, 200, 30, 200));
  deck->flags |= Object::kGround;
  SceneTestObject* table = AddClean(MakeBox(150, 30, 150, 160, 40, 160));  // depth 3
  SceneTestObject* fence = AddClean(MakeBox(190, 0, 150, 210, 40, 160));
  fence->dependency = 2;
  SceneTestObject* path = AddClean(MakeBox(120, 0, 120, 130, 1, 130));
  path->dependency = 1;
  const Rebuilt all{deck, table, fence, path};
  deck->MarkDirty(1);
  // A ground object reaches dependency 2 and 3 but not 1: the path lies within the deck's box and
  // yet only follows terrain changes. The fence overlaps just the deck's edge, from 190 to 200,
  // which is enough.
  EXPECT_EQ(Pass(all), (Rebuilt{deck, table, fence}));

  deck->flags &= ~Object::kGround;
  // The flags must change before MarkDirty, since marking adds the object's box to the dirty
  // rectangles according to the flags it has at that moment.
  deck->flags |= Object::kSurface;  // carries objects, supports no structures
  deck->MarkDirty(1);
  EXPECT_EQ(Pass(all), (Rebuilt{deck, table}));
}

TEST_F(ScenePassTest, AccentsFollowTheirHostsOnly) {
  SceneTestObject* host = AddClean(MakeBox(100, 0, 100, 200, 30, 200));
  host->flags |= Object::kAccentHost;
  host->dependency = 0;
  SceneTestObject* accent = AddClean(MakeBox(150, 30, 150, 160, 31, 160));
  accent->updatePriority = SceneObjectList::kAccentPriority;
  // With dependency 0 neither this object nor the lookalike can follow structures or carriers, so
  // the accent rule is the only way the host can reach them. That rule compares the whole priority
  // value: one more than kAccentPriority no longer matches.
  accent->dependency = 0;
  SceneTestObject* lookalike = AddClean(MakeBox(150, 30, 150, 160, 31, 160));
  lookalike->updatePriority = SceneObjectList::kAccentPriority + 1;
  lookalike->dependency = 0;
  host->MarkDirty(1);
  EXPECT_EQ(Pass({host, accent, lookalike}), (Rebuilt{host, accent}));
}

TEST_F(ScenePassTest, LiveChangeRebuildsOnlyTheDraggedObject) {
  SceneTestObject* deck = AddClean(MakeBox(100, 0, 100, 200, 30, 200));
  deck->flags |= Object::kGround;
  SceneTestObject* table = AddClean(MakeBox(150, 30, 150, 160, 40, 160));
  SceneTestObject* other = Make();
  other->box = MakeBox(800, 0, 800, 810, 5, 810);
  scene->AddObject(other);  // waits while the drag goes on
  deck->BeginChange();
  // The deck is rebuilt in each frame though nobody marks it dirty: being in a change is enough.
  // The table standing on it is held back, as is the first rebuild of `other`.
  for (int frame = 0; frame < 3; ++frame) {
    EXPECT_EQ(Pass({deck, table, other}), (Rebuilt{deck}));
    EXPECT_TRUE(scene->LiveChange());
  }
  deck->EndChange();
  // The end of the change releases what was held back: the table follows the deck, and the object
  // added during the drag gets its first rebuild.
  EXPECT_EQ(Pass({deck, table, other}), (Rebuilt{deck, table, other}));
}

TEST_F(ScenePassTest, APreviewInAChangeWhenAddedIsALiveChange) {
  SceneTestObject* plant = AddClean(MakeBox(100, 0, 100, 110, 10, 110));
  SceneTestObject* preview = Make();
  preview->box = MakeBox(300, 0, 300, 310, 10, 310);
  // The change begins before the object is in the scene, so AddObject has to pick up the state; no
  // BeginChange will arrive later to announce it.
  preview->BeginChange();
  scene->AddObject(preview);
  plant->MarkDirty(1);
  EXPECT_EQ(Pass({plant, preview}), (Rebuilt{preview}));
  EXPECT_TRUE(scene->LiveChange());
  // Taken out while still changing: the design is no longer in a live change.
  scene->RemoveObject(preview);
  // The object still counts as changing, so removal itself must detach it from the pending
  // updates. Otherwise the live change would never end and the plant's rebuild, held back in the
  // pass before, would go on waiting.
  EXPECT_FALSE(scene->PendingUpdates().IsAttached(*preview));
  EXPECT_EQ(Pass({plant, preview}), (Rebuilt{plant}));
  EXPECT_FALSE(scene->LiveChange());
  preview->EndChange();
  table.QueueDelete(preview);
}

TEST_F(ScenePassTest, FrameHooksRunInUpdateOrderOnObjectsInTheDesign) {
  std::vector<Object*> log;
  auto add = [&](uint32_t priority) {
    SceneTestObject* o = Make();
    o->updatePriority = priority;
    o->postUpdateLog = &log;
    scene->AddObject(o);
    return o;
  };
  SceneTestObject* late = add(0x19000000);
  SceneTestObject* early = add(0x0B000000);
  Pass({});
  EXPECT_EQ(log, (std::vector<Object*>{early, late}));
  log.clear();
  SceneTestObject* middle = add(0x17000000);
  Pass({});
  // Only the middle object is new, yet the hook ran on the other two as well: it belongs to the
  // pass and not to the rebuild.
  EXPECT_EQ(log, (std::vector<Object*>{early, middle, late}));
  log.clear();
  scene->RemoveObject(early);
  Pass({});
  EXPECT_EQ(log, (std::vector<Object*>{middle, late}));
  log.clear();
  // A priority change takes effect with the re-sort the change commands ask for.
  late->updatePriority = 0x04000001;
  scene->RequestUpdateResort();
  Pass({});
  EXPECT_EQ(log, (std::vector<Object*>{late, middle}));
  table.QueueDelete(early);
}

// A pass over a few changed objects visits them in update order and links the pools where a
// step through every object would: after the first rebuild past the pools.
TEST_F(ScenePassTest, RebuildsAndPoolLinkingKeepTheirPlaceInTheOrder) {
  std::vector<std::string> events;
  auto add = [&](const char* name, uint32_t priority) {
    SceneTestObject* o = name[0] == 'p' ? MakePool() : Make();
    o->name = name;
    o->updatePriority = priority;
    o->box = Box3{};  // empty: sets no dirty rectangle
    o->events = &events;
    scene->AddObject(o);
    return o;
  };
  SceneTestObject* early = add("early", 0x04000005);
  add("pool", SceneObjectList::kPoolClass);
  SceneTestObject* plant = add("plant", 0x17000000);
  SceneTestObject* accent = add("accent", 0x19000000);
  SceneTestObject* last = add("last", 0x1A000000);
  // Three passes to reach a quiet state: the first rebuilds the new objects, the second reports
  // the change and the third has nothing left to do. Clearing the events earlier would leave
  // traces of the setup in the expectations.
  Pass({});
  Pass({});  // the change is reported
  Pass({});
  events.clear();

  // The plant's rebuild asks for the accent (ahead: this pass) and the early object (behind:
  // the next pass).
  plant->onUpdate = [&](SceneTestObject&) {
    accent->MarkDirty(1);
    early->MarkDirty(1);
  };
  plant->MarkDirty(1);
  last->MarkDirty(1);
  Pass({});
  EXPECT_EQ(events, (std::vector<std::string>{"update plant", "link pool", "update accent",
                                              "update last"}));
  events.clear();
  plant->onUpdate = nullptr;
  Pass({});
  // The early object was marked when the pass had already gone by its place, so it waited for this
  // one. It is the only rebuild now, and the pools are linked after it.
  EXPECT_EQ(events, (std::vector<std::string>{"update early", "link pool"}));
}

// A pass visits only the listed objects while the update order is numbered from an earlier
// pass. Forcing a re-sort before every pass (distinct priorities: the same order) makes every
// pass step through all objects; the same random edits must then give the same rebuilds, live
// rebuilds and pool links in the same order: rebuilds that mark objects ahead of them and
// behind, set a dirty rectangle half-way, list too many objects, open and close live changes,
// or take their object out of the design.
TEST_F(ScenePassTest, ListedPassesMatchPassesOverEveryObject) {
  auto run = [&](bool resortEachPass) {
    std::vector<std::string> events;
    // The rebuild callbacks draw from this generator too. Both runs see the same numbers only as
    // long as their rebuilds happen in the same order, so a single difference shifts all later
    // draws and spreads through the rest of the event list.
    std::mt19937 random(31);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    const uint32_t classes[] = {0x04000000, 0x0B000000, 0x17000000, 0x19000000};
    std::vector<SceneTestObject*> objects;
    for (uint32_t i = 0; i < 400; ++i) {
      SceneTestObject* o = i % 40 == 3 ? MakePool() : Make();
      if (i % 40 != 3) o->updatePriority = classes[pick(4)];
      // Adding the index makes every priority distinct without leaving its class: object 7 in
      // class 0x17000000 gets 0x17000007. With ties, the forced re-sort might give another order
      // and the two runs could not be compared.
      o->updatePriority += i;
      o->name = std::to_string(i);
      o->events = &events;
      o->dependency = pick(4);
      o->box = Box3{};
      if (pick(12) == 0) {
        const float x = static_cast<float>(pick(900));
        o->box = MakeBox(x, 0, x, x + 40, 10, x + 40);
        o->flags |= Object::kGround;
      }
      // Pools are linked in the order of their water levels: one each, so that no tie is
      // broken by where an object lies in memory.
      if (i % 40 == 3) {
        o->box = MakeBox(0, 0, 0, 1, static_cast<float>(i), 1);
        o->flags &= ~Object::kGround;
      }
      objects.push_back(o);
    }
    std::vector<SceneTestObject*> changing;
    for (size_t i = 0; i < objects.size(); ++i) {
      SceneTestObject* other = objects[static_cast<size_t>(pick(400))];
      switch (pick(16)) {
        case 0:
        case 1:
        case 2:
          objects[i]->onUpdate = [&, other](SceneTestObject&) {
            // One target is fixed for the whole run and one is drawn at each rebuild. Depending on
            // its place in the order, a target is rebuilt later in the same pass or in the next
            // one.
            other->MarkDirty(1);
            objects[static_cast<size_t>(pick(400))]->MarkDirty(2);
          };
          break;
        case 3:
          objects[i]->onUpdate = [&](SceneTestObject&) {
            // Rare on purpose: one rebuild in sixty marks 300 objects at once, enough to fill the
            // list of changed objects while a pass is using it.
            if (pick(60) != 0) return;
            for (int k = 0; k < 300; ++k) objects[static_cast<size_t>(pick(400))]->MarkDirty(4);
          };
          break;
        case 4:
          objects[i]->onUpdate = [&, other](SceneTestObject&) {
            // An object already in a change, or out of the scene, is left alone. This keeps each
            // object in `changing` at most once, so that every BeginChange gets exactly one
            // EndChange.
            if (other->IsInChange() || !(other->flags & Object::kInScene)) return;
            other->BeginChange();
            changing.push_back(other);
          };
          break;
        case 5:
          objects[i]->onUpdate = [&](SceneTestObject& self) {
            if (pick(4) == 0 && !self.IsInChange()) scene->RemoveObject(&self);
          };
          break;
        default:
          break;
      }
    }
    for (SceneTestObject* o : objects) scene->AddObject(o);
    for (int step = 0; step < 120; ++step) {
      // Changes opened before or during the last pass end here, before new ones are drawn, so a
      // live change spans no more than one pass.
      for (SceneTestObject* o : changing) o->EndChange();
      changing.clear();
      for (int c = 1 + pick(3); c > 0; --c) {
        SceneTestObject* o = objects[static_cast<size_t>(pick(400))];
        // Every seventh step (6, 13, 20 and so on) opens live changes instead of marking objects.
        // An object that can't enter a change is marked dirty instead, and so may be one that has
        // left the scene.
        if (step % 7 == 6 && !o->IsInChange() && (o->flags & Object::kInScene)) {
          o->BeginChange();
          changing.push_back(o);
        } else {
          o->MarkDirty(8);
        }
      }
      if (resortEachPass) scene->RequestUpdateResort();
      // The marker separates the passes in the event list. Without it, a rebuild that slipped from
      // the end of one pass to the start of the next would go unnoticed.
      events.push_back("pass");
      Pass({});
    }
    for (SceneTestObject* o : changing) o->EndChange();
    for (SceneTestObject* o : objects) {
      // The callbacks and the event pointer refer to locals of this lambda and must be cut before
      // it returns. They also have to be gone before the closing passes, which would otherwise go
      // on marking and removing objects.
      o->onUpdate = nullptr;
      o->events = nullptr;
      if (o->flags & Object::kInScene) scene->RemoveObject(o);
    }
    Pass({});
    Pass({});
    for (SceneTestObject* o : objects) table.QueueDelete(o);
    return events;
  };
  const std::vector<std::string> listed = run(false);
  const std::vector<std::string> full = run(true);
  // Guards against an empty comparison: the pass markers account for only 120 events, so the rest
  // must be rebuilds and pool links.
  EXPECT_GT(listed.size(), 2000u);
  ASSERT_EQ(listed.size(), full.size());
  for (size_t i = 0; i < listed.size(); ++i) ASSERT_EQ(listed[i], full[i]) << "event " << i;
}

TEST_F(ScenePassTest, AViewKindChangeReachesThePropertyPanelWithTheNewKind) {
  host.viewKind = 2;
  // The scene asks the host for the view kind when the notification arrives, so the host's value
  // has to be set first.
  scene->OnNotify(1);
  EXPECT_EQ(host.panelViewKinds, std::vector<int32_t>{2});
  scene->OnNotify(7);  // other notifications are the objects' business
  EXPECT_EQ(host.panelViewKinds.size(), 1u);
}

TEST_F(ScenePassTest, ChangeIsReportedInALaterFrame) {
  scene->Tick();  // the panel follows the first selection state
  host.panelRefreshes = 0;
  SceneTestObject* plant = Make();
  scene->AddObject(plant);
  scene->Tick();  // same frame as the change
  EXPECT_EQ(host.panelRefreshes, 0);
  EXPECT_TRUE(plant->notifications.empty());
  // A nonzero frame means that a change is waiting to be reported. The report sets it back to 0,
  // as checked after the next frame's tick.
  EXPECT_NE(scene->LastChangeFrame(), 0u);
  ++host.frame;
  scene->Tick();
  EXPECT_EQ(host.panelRefreshes, 1);
  EXPECT_EQ(plant->notifications, std::vector<uint32_t>{7});
  EXPECT_EQ(scene->LastChangeFrame(), 0u);
  EXPECT_TRUE(scene->Extents().IsEmpty());
}

TEST_F(ScenePassTest, ObjectRemovingItselfIsSkippedAndStaysDirty) {
  SceneTestObject* quitter = Make();
  quitter->box = MakeBox(100, 0, 100, 110, 10, 110);
  SceneTestObject* spawned = nullptr;
  quitter->onUpdate = [&](SceneTestObject& self) {
    scene->RemoveObject(&self);
    // Inserted inside the pass: queued until the batch closes, rebuilt next pass.
    spawned = Make();
    spawned->box = MakeBox(500, 0, 500, 510, 10, 510);
    scene->AddObject(spawned);
  };
  scene->AddObject(quitter);
  scene->Tick();
  ASSERT_NE(spawned, nullptr);
  EXPECT_EQ(quitter->updates, 1);
  // Leaving during the rebuild skips what normally follows it: the hook is not called, the dirty
  // bits stay set and the object gets no grid cell. Keeping the bits means that it still counts as
  // needing a rebuild if it is added again.
  EXPECT_EQ(quitter->postUpdates, 0);
  EXPECT_NE(quitter->GetDirtyBits(), 0u);
  EXPECT_EQ(quitter->gridMinX, 0x7FFFFFFF);
  EXPECT_EQ(spawned->updates, 0);
  const std::vector<Object*>& order = scene->Objects().UpdateOrder();
  EXPECT_EQ(std::count(order.begin(), order.end(), quitter), 0);
  EXPECT_EQ(std::count(order.begin(), order.end(), spawned), 1);
  EXPECT_EQ(Pass({spawned}), (Rebuilt{spawned}));
  table.QueueDelete(quitter);
}

TEST_F(ScenePassTest, EmptyAndNotFiniteBoxesRebuildButMarkNothing) {
  SceneTestObject* neighbour = AddClean(MakeBox(100, 0, 100, 110, 10, 110));
  SceneTestObject* empty = Make();
  empty->box = Box3{};
  empty->flags |= Object::kGround;
  SceneTestObject* broken = Make();
  // Comparisons with NaN are false, so an overlap test of the form "not entirely to one side"
  // would find that this box meets everything in its z range, the neighbour included. Such boxes
  // have to be sorted out before they reach a dirty rectangle.
  broken->box = MakeBox(NAN, 0, 100, NAN, 10, 110);
  broken->flags |= Object::kGround;
  scene->AddObject(empty);
  scene->AddObject(broken);
  EXPECT_EQ(Pass({neighbour, empty, broken}), (Rebuilt{empty, broken}));
  EXPECT_EQ(empty->gridMaxX, 1);  // the overflow cell
  EXPECT_EQ(broken->gridMaxX, 1);
  EXPECT_TRUE(scene->DirtyRect(1).IsEmpty());
}

TEST_F(ScenePassTest, PoolsAreLinkedHigherFirst) {
  FakePool* low = MakePool();
  low->box = MakeBox(100, -50, 100, 200, 0, 200);
  FakePool* high = MakePool();
  high->box = MakeBox(200, -20, 100, 300, 30, 200);
  FakePool* shortHigh = MakePool();
  shortHigh->box = MakeBox(400, -20, 100, 500, 30.01f, 200);
  shortHigh->outlineLength = 50.0f;
  scene->AddObject(low);
  scene->AddObject(high);
  scene->AddObject(shortHigh);
  scene->Tick();
  // The water level is the top of the box: 30.01, then 30, then 0. Each pool is linked with the
  // whole sorted list, itself included, which is why the lowest pool is used to check it.
  const std::vector<Object*> expected{shortHigh, high, low};
  EXPECT_EQ(scene->Pools(), expected);
  EXPECT_EQ(low->linkedOrder, expected);
  EXPECT_EQ(high->links, 1);
  EXPECT_EQ(high->waterRefreshes, 1);
  // Linked again in the pass that reports the change, then not while nothing changes.
  ++host.frame;
  scene->Tick();
  const int links = high->links;
  ++host.frame;
  scene->Tick();
  EXPECT_EQ(high->links, links);
  scene->RemoveObject(high);
  // The removed pool leaves the list at once, without waiting for a pass.
  EXPECT_EQ(scene->Pools(), (std::vector<Object*>{shortHigh, low}));
  table.QueueDelete(high);
}

TEST_F(ScenePassTest, WaterHidesGroundBeyondItsSurface) {
  FakePool* pool = MakePool();
  pool->box = MakeBox(100, -50, 100, 200, 0, 200);
  scene->AddObject(pool);
  scene->Tick();
  SceneTestObject* bottom = AddClean(MakeBox(120, -50, 120, 180, -40, 180));
  bottom->flags |= Object::kGround;
  SceneTestObject* fish = AddClean(MakeBox(140, -30, 140, 150, -20, 150));
  // A ground object under water is hidden by the surface (at distance 100).
  PickRecord ground({130, 100, 130}, {130, -100, 130}, 0xC0000);
  scene->RayTest(ground);
  EXPECT_FALSE(ground.hit);
  EXPECT_FLOAT_EQ(ground.waterLimit, 100.0f);
  // An ordinary object under water still counts.
  PickRecord object({145, 100, 145}, {145, -100, 145}, 0xC0000);
  scene->RayTest(object);
  // At x 145 the ray meets the fish at y -20, 120 away. That is also beyond the surface, but the
  // limit applies to ground objects only.
  EXPECT_EQ(object.hitObject, fish);
  // A ground hit the caller found before, beyond the surface, is dropped.
  PickRecord earlier({130, 100, 130}, {130, -100, 130}, 0x40000);
  earlier.AddHit(bottom, {130, -40, 130}, {0, 1, 0}, 140.0f);
  scene->RayTest(earlier);
  EXPECT_FALSE(earlier.hit);
  EXPECT_EQ(earlier.hitObject, nullptr);
}

// The scene answers the geometry's vertical picks: the height modes pick the terrain (1),
// also ground objects (2) or any object (4) below a point; a miss is height 0.
TEST_F(ScenePassTest, VerticalPicksFindTheSurfaceBelowAPoint) {
  SceneTestObject* deck = AddClean(MakeBox(100, 0, 100, 200, 30, 200));
  deck->flags |= Object::kGround;
  AddClean(MakeBox(300, 0, 300, 310, 50, 310));  // a plant
  const struct {
    float x, z;
    int mode;
    float height;
  } cases[] = {
      {150, 150, 1, 0}, {150, 150, 2, 30}, {150, 150, 4, 30}, {150, 150, 5, 0},
      {305, 305, 2, 0}, {305, 305, 4, 50}, {500, 500, 2, 0},  {5000, 5000, 2, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SurfaceHeightAt(scene.get(), c.mode, c.x, c.z, 0), c.height)
        << c.x << ", " << c.z << " mode " << c.mode;
  }
  float height = -1;
  // The return value tells a miss from ground that really is at height 0. SurfaceHeightAt gives 0
  // for both.
  EXPECT_FALSE(scene->PickSurfaceHeight(5000, 5000, 0x30000, &height));  // beyond the terrain
  EXPECT_TRUE(scene->PickSurfaceHeight(500, 500, 0x30000, &height));
  EXPECT_EQ(height, 0.0f);

  // Installed, it is what the geometry picks through unless told otherwise.
  SetSurfaceHeightSource(scene.get());
  // The source is global and would outlive the scene it points to. The destructor resets it even
  // when the ASSERT below returns from the test early.
  struct Uninstall {
    ~Uninstall() { SetSurfaceHeightSource(nullptr); }
  } uninstall;
  const Point3 onDeck[] = {{120, 99, 120}, {180, 99, 180}};
  // The height comes from the pick, 30 on the deck, and not from the points' own y of 99.
  EXPECT_EQ(GetLowestSceneHeight(onDeck, 2), 30.0f);
  const Point3 deckAndPlant[] = {{120, 0, 120}, {305, 0, 305}};
  // The second point is over the plant, which is not a ground object, so the pick goes through to
  // the terrain at 0.
  EXPECT_EQ(GetLowestSceneHeight(deckAndPlant, 2), 0.0f);
  Curve curve;
  ASSERT_TRUE(curve.SetFromPolyline({{120, 0, 120}, {305, 0, 305}}));
  curve.ApplyHeights(Matrix(), 4, 0, -1, false, 9999999, 0);
  // Mode 4 picks any object, so here the curve's second point does land on the plant, at 50.
  EXPECT_EQ(curve.points[0].position.y, 30.0f);
  EXPECT_EQ(curve.points[1].position.y, 50.0f);
  SetSurfaceHeightSource(nullptr);
  EXPECT_EQ(GetLowestSceneHeight(onDeck, 2), 0.0f);
}

// Selection -------------------------------------------------------------------------------

TEST_F(ScenePassTest, SelectionChangeIsOneUndoStepThatLeavesTheDesignUnmodified) {
  SceneTestObject* a = AddClean(MakeBox(100, 0, 100, 110, 10, 110));
  SceneTestObject* b = AddClean(MakeBox(200, 0, 200, 210, 10, 210));
  scene->SelectObjects({a});
  std::vector<Object*> previous;
  scene->GetSelectedObjects(previous, true);
  // The select tool changes the selection directly, then records it.
  a->SetSelected(false);
  b->SetSelected(true);
  EXPECT_TRUE(scene->RecordSelectionChange(previous));
  ASSERT_EQ(host.steps.size(), 1u);
  EXPECT_EQ(host.steps[0].before, std::vector<Object*>{a});
  EXPECT_EQ(host.steps[0].after, std::vector<Object*>{b});
  EXPECT_TRUE(b->IsSelected());
  EXPECT_FALSE(a->IsSelected());
  scene->ApplySelectionStep(host.steps[0], false);  // undo
  EXPECT_TRUE(a->IsSelected());
  EXPECT_FALSE(b->IsSelected());
  scene->ApplySelectionStep(host.steps[0], true);  // redo
  EXPECT_TRUE(b->IsSelected());
  EXPECT_FALSE(scene->modified);
  // No change, no step.
  scene->GetSelectedObjects(previous, true);
  EXPECT_FALSE(scene->RecordSelectionChange(previous));
  EXPECT_EQ(host.steps.size(), 1u);
}

TEST_F(ScenePassTest, SubSelectionChangeIsOneUndoStep) {
  SceneTestObject* a = AddClean(MakeBox(100, 0, 100, 110, 10, 110));
  a->subCount = 4;
  a->SetSelected(true);
  a->selectedSubs = {2};
  std::vector<SubObjectEntry> previous;
  scene->GetSelectedSubObjects(previous);
  a->selectedSubs = {3, 4};
  EXPECT_TRUE(scene->RecordSubSelectionChange(previous));
  ASSERT_EQ(host.subSteps.size(), 1u);
  EXPECT_EQ(host.subSteps[0].after.size(), 2u);
  EXPECT_EQ(a->selectedSubs, (std::vector<int32_t>{3, 4}));
  scene->ApplySubSelectionStep(host.subSteps[0], false);
  EXPECT_EQ(a->selectedSubs, std::vector<int32_t>{2});
  scene->GetSelectedSubObjects(previous);
  // The undo was applied directly to the object, and the list was read again afterwards, so there
  // is no difference left to record.
  EXPECT_FALSE(scene->RecordSubSelectionChange(previous));
  // Null entries are skipped.
  scene->AddSubSelection({{nullptr, 3}});
  scene->ClearSubSelection(nullptr);
  EXPECT_TRUE(a->selectedSubs.empty());
}

TEST_F(ScenePassTest, DeleteTakesPointsInSubObjectModeElseObjectsWithDependants) {
  SceneTestObject* a = AddClean(MakeBox(100, 0, 100, 110, 10, 110));
  SceneTestObject* child = AddClean(MakeBox(100, 10, 100, 110, 20, 110));
  SceneTestObject* b = AddClean(MakeBox(200, 0, 200, 210, 10, 210));
  a->subCount = 3;
  a->attached = {child, b};  // b is selected too: it is listed once
  a->SetSelected(true);
  b->SetSelected(true);
  a->selectedSubs = {1};
  scene->SetSubObjectMode(true);
  scene->DeleteSelection();
  ASSERT_EQ(host.subDeletions.size(), 1u);
  EXPECT_TRUE(host.deletions.empty());
  a->selectedSubs.clear();
  // Still in sub-object mode, but with no points selected, the same command now deletes whole
  // objects and leaves the mode.
  scene->DeleteSelection();
  EXPECT_FALSE(scene->SubObjectMode());
  ASSERT_EQ(host.deletions.size(), 1u);
  // In update order (the newer of equals first), then the dependants.
  EXPECT_EQ(host.deletions[0], (std::vector<Object*>{b, a, child}));
  for (Object* o : host.deletions[0]) {
    EXPECT_TRUE(o->flags & Object::kRemovedFromScene);
    EXPECT_FALSE(o->flags & Object::kInScene);
  }
  EXPECT_EQ(scene->Objects().Size(), 1u);  // the terrain
  // Undo puts them back at their priority places; the next pass re-files them.
  scene->AddObjects(host.deletions[0]);
  EXPECT_EQ(scene->Objects().Size(), 4u);
  // The objects were clean when deleted, but their cells were given up, so coming back has to make
  // them dirty again. The size of 4 above is these three and the terrain.
  EXPECT_EQ(Pass({a, b, child}), (Rebuilt{a, b, child}));
  EXPECT_EQ(scene->Grid().ObjectsInCell(2, 2), std::vector<Object*>{b});
  // Emptied so that the last check can only see a deletion made by the call with nothing selected.
  host.deletions.clear();
  scene->ClearSelection();
  scene->DeleteSelection();
  EXPECT_TRUE(host.deletions.empty());
}

TEST_F(ScenePassTest, HighlightGoesToTheOutermostGroup) {
  SceneTestObject* member = AddClean(MakeBox(100, 0, 100, 110, 10, 110));
  Group* group = MakeGroup();
  scene->AddObject(group);
  member->SetGroup(group);
  scene->highlighting = false;
  scene->HighlightObjects({member});
  EXPECT_FALSE(group->flags & Object::kHighlighted);
  EXPECT_FALSE(scene->HasHighlightOrSelection());
  scene->highlighting = true;
  scene->HighlightObjects({member});
  EXPECT_TRUE(group->flags & Object::kHighlighted);
  // The flag goes to the group in place of the member, not to both.
  EXPECT_FALSE(member->flags & Object::kHighlighted);
  EXPECT_TRUE(scene->HasHighlightOrSelection());
  scene->SetSubObjectMode(true);  // clears highlights
  EXPECT_FALSE(group->flags & Object::kHighlighted);
}

TEST_F(ScenePassTest, MixedSelectionEmptiesThePanelAndLeavesSubObjectMode) {
  host.drivesPanel = true;
  SceneTestObject* plant = AddClean(MakeBox(100, 0, 100, 110, 10, 110));
  FakePool* pool = MakePool();
  scene->AddObject(pool);
  scene->SetSubObjectMode(true);
  scene->SelectObjects({plant, pool});
  // SelectObjects only notes that the selection changed; the tick acts on it. A plant and a pool
  // have no common page, so the panel is reset, while the plant alone is shown after the second
  // tick.
  scene->Tick();
  EXPECT_FALSE(scene->SubObjectMode());
  EXPECT_EQ(host.panelResets, 1);
  EXPECT_FALSE(scene->SelectionChanged());
  scene->SelectObjects({plant});
  scene->Tick();
  EXPECT_EQ(host.shown, std::vector<Object*>{plant});
}

TEST_F(ScenePassTest, EditPointsAndContextHelp) {
  scene->EditPoints();
  EXPECT_TRUE(host.pressed.empty());  // nothing selected
  SceneTestObject* a = AddClean(MakeBox(100, 0, 100, 110, 10, 110));
  a->SetSelected(true);
  scene->EditPoints();
  EXPECT_EQ(host.pressed, std::vector<std::string>{GetResString(6286)});
  host.panelHelp = 40;
  scene->ShowContextHelp();
  // The tool's topic goes before the panel's, which is still 40. In the walkthrough neither is
  // shown, so the list ends with two entries.
  host.toolHelp = 12;
  scene->ShowContextHelp();
  scene->walkthrough = true;
  scene->ShowContextHelp();
  EXPECT_EQ(host.helpTopics, (std::vector<int32_t>{40, 12}));
}

TEST_F(ScenePassTest, SelectionBoundsFallBackToTheTerrain) {
  EXPECT_EQ(scene->GetSelectionBounds(), terrain->GetBox3());
  SceneTestObject* a = AddClean(MakeBox(100, 0, 100, 110, 10, 110));
  SceneTestObject* b = AddClean(MakeBox(300, 5, 300, 310, 20, 310));
  // Selected along with the others to show that an empty box does not stretch or reset the bounds.
  SceneTestObject* empty = AddClean(Box3{});
  for (Object* o : {static_cast<Object*>(a), static_cast<Object*>(b), static_cast<Object*>(empty)})
    o->SetSelected(true);
  EXPECT_EQ(scene->GetSelectionBounds(), MakeBox(100, 0, 100, 310, 20, 310));
}

// The randomized check: after every change the objects the pass rebuilt, and the dirty bits
// it left, equal a direct application of the rules to a model of the design.
struct ModelObject {
  SceneTestObject* object = nullptr;
  // The box the object had after its last modelled rebuild. It lags behind the object's nextBox
  // until the pass takes that over, so the old ground can still be marked.
  Box3 box;
  uint32_t dirty = 0;
  bool removed = false;
};

// States the update rules in their plainest form, as one loop over every object without grid or
// lists, so that the scene's faster way can be checked against it. Call Accumulate when an object
// first becomes dirty, then Pass once for each pass of the scene.
class UpdateRulesModel {
 public:
  // Ground changed since the last pass, by who follows it: 0 the terrain, 1 structures, 2 carriers
  // of objects, 3 accent hosts. Each is a single rectangle around everything added, so two distant
  // changes also cover the ground between them.
  Box2 rect[4];
  int32_t terrainResIndex = 0;

  static Box2 Ground(const Box3& b) {
    // Only x and z matter. The bounds are compared with > and not >=, so a box of zero width still
    // counts as ground; an inverted or non-finite one gives the empty rectangle.
    if (!(std::isfinite(b.minX) && std::isfinite(b.maxX) && std::isfinite(b.minZ) &&
          std::isfinite(b.maxZ)) ||
        b.minX > b.maxX || b.minZ > b.maxZ) {
      return {};
    }
    return {b.minX, b.minZ, b.maxX, b.maxZ};
  }
  static void Add(Box2& to, const Box2& r) {
    if (r.IsEmpty()) return;
    // There is no special case for an empty target: this relies on a default Box2 having bounds
    // that lose every comparison, so that the first rectangle added is taken whole.
    to.minX = std::min(to.minX, r.minX);
    to.minY = std::min(to.minY, r.minY);
    to.maxX = std::max(to.maxX, r.maxX);
    to.maxY = std::max(to.maxY, r.maxY);
  }
  static bool Meets(const Box2& a, const Box2& b) {
    if (a.IsEmpty() || b.IsEmpty()) return false;
    // Edges count: 100 to 200 and 200 to 210 meet.
    return !(a.maxX < b.minX || b.maxX < a.minX || a.maxY < b.minY || b.maxY < a.minY);
  }
  void Accumulate(SceneTestObject& o, const Box3& box) {
    const Box2 r = Ground(box);
    // The top byte is the priority class: 0x04000001 gives 0x04 and is low, 0x0B000000 gives 0x0B
    // and is not. Low objects can mark the terrain but never count as structures or carriers,
    // whatever their flags.
    const bool low = (o.updatePriority >> 24) < 0x08;
    if (low && o.affectsTerrain && terrainResIndex != 1) {
      Add(rect[0], r);
      Add(rect[1], r);
      Add(rect[2], r);
    }
    if (!low && (o.flags & Object::kGround)) {
      Add(rect[1], r);
      Add(rect[2], r);
    }
    if (!low && !(o.flags & Object::kGround) && (o.flags & Object::kSurface)) Add(rect[2], r);
    if (o.flags & Object::kAccentHost) Add(rect[3], r);
  }
  // One pass over `order` (the update order when the pass starts, terrain first).
  std::vector<SceneTestObject*> Pass(const std::vector<Object*>& order,
                                     std::map<Object*, ModelObject>& model) {
    // The order of these three lines carries a change all the way down: terrain into structures,
    // those into carriers and those into accents. It happens once, at the start. Ground marked
    // during the pass reaches rect[3] only through an accent host, since Accumulate adds terrain
    // and structures no further than rect[2].
    Add(rect[1], rect[0]);
    Add(rect[2], rect[1]);
    Add(rect[3], rect[2]);
    std::vector<SceneTestObject*> rebuilt;
    for (size_t i = 1; i < order.size(); ++i) {
      ModelObject& m = model.at(order[i]);
      if (m.removed) continue;
      SceneTestObject& o = *m.object;
      const Box2 r = Ground(m.box);
      if (!(o.advFlags & Object::kAdvAbsoluteHeight)) {
        // The first rectangle met decides, and each further one sets fewer bits: 0x70000, 0x60000,
        // 0x40000. Meeting the terrain's needs no dependency depth, while the others need 2 and 3.
        if (Meets(r, rect[0])) {
          m.dirty |= 0x70000;
        } else if (Meets(r, rect[1])) {
          if (o.dependency >= 2) m.dirty |= 0x60000;
        } else if (Meets(r, rect[2])) {
          if (o.dependency == 3) m.dirty |= 0x40000;
        }
      }
      if (o.updatePriority == 0x18000000 && Meets(r, rect[3])) m.dirty |= 1;
      if (m.dirty == 0) continue;
      rebuilt.push_back(&o);
      // The ground is added before and after the move, so objects later in the order react to both
      // the place left and the place taken.
      Accumulate(o, m.box);
      if (o.hasNextBox) m.box = o.nextBox;
      if (o.onUpdate) {  // this model's self-removers
        Accumulate(o, m.box);
        // Removal comes after the box has moved, so the new ground is still marked. Skipping the
        // reset below leaves the dirty bits set, as the scene does for an object that removes
        // itself.
        m.removed = true;
        continue;
      }
      m.dirty = 0;
      Accumulate(o, m.box);
    }
    // Nothing carries over: an object that comes earlier in the order than a mover does not react
    // to the new box, not even in the next pass.
    for (Box2& r : rect) r = Box2{};
    return rebuilt;
  }
};

TEST_F(ScenePassTest, RebuiltSetsEqualTheRulesOnRandomChanges) {
  std::mt19937 random(8);
  auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  auto uniform = [&](float lo, float hi) {
    return std::uniform_real_distribution<float>(lo, hi)(random);
  };
  auto randomBox = [&]() {
    // Of forty boxes, on average one is empty, one has zero width, two may be up to 300 wide and
    // the rest stay within 40.
    const int kind = pick(40);
    if (kind == 0) return Box3{};
    const float x = uniform(-20, 1000);
    const float z = uniform(-20, 1000);
    const float w = kind == 1 ? 0.0f : uniform(1, kind < 4 ? 300 : 40);
    return MakeBox(x, 0, z, x + w, uniform(1, 50), z + uniform(0, 40));
  };
  // A thousand objects share these few values, so ties are common; the model therefore takes the
  // order from the scene and does not sort for itself. 0x18000000 is the accent priority, and
  // 0x18000001 is there because it must not be treated as one.
  const uint32_t priorities[] = {0x04000001, 0x04000002, 0x0B000000, 0x17000000,
                                 0x17000000, 0x18000000, 0x18000001, 0x19000000};
  std::map<Object*, ModelObject> model;
  std::vector<SceneTestObject*> objects;
  for (int i = 0; i < 1000; ++i) {
    SceneTestObject* o = Make();
    o->box = randomBox();
    o->updatePriority = priorities[pick(8)];
    o->dependency = pick(4);
    o->affectsTerrain = (o->updatePriority >> 24) < 0x08 && pick(2) == 0;
    const uint32_t flagChoices[] = {0,
                                    0,
                                    Object::kGround,
                                    Object::kSurface,
                                    Object::kAccentHost,
                                    Object::kGround | Object::kAccentHost};
    o->flags |= flagChoices[pick(6)];
    if (pick(10) == 0) o->advFlags |= Object::kAdvAbsoluteHeight;
    scene->AddObject(o);
    objects.push_back(o);
    model[o] = {o, o->box, 0, false};
  }
  scene->Tick();  // every new object rebuilds once
  for (SceneTestObject* o : objects) ASSERT_EQ(o->updates, 1);
  // From now on each rebuild is logged, so that the order of the rebuilds is checked too.
  std::vector<std::string> events;
  for (size_t i = 0; i < objects.size(); ++i) {
    objects[i]->name = std::to_string(i);
    objects[i]->events = &events;
  }
  model[terrain] = {terrain, terrain->GetBox3(), 0, false};

  UpdateRulesModel rules;
  int totalRebuilt = 0;
  for (int step = 0; step < 300; ++step) {
    // Steps 24, 49, 74 and so on run on flat ground, where graders mark nothing. The model must
    // get the same value before any change is accumulated.
    rules.terrainResIndex = scene->terrainResIndex = step % 25 == 24 ? 1 : 0;
    const int changes = 1 + pick(4);
    for (int c = 0; c < changes; ++c) {
      SceneTestObject* o = objects[static_cast<size_t>(pick(static_cast<int>(objects.size())))];
      ModelObject& m = model.at(o);
      if (m.removed) continue;
      if (pick(2) == 0) {
        o->nextBox = randomBox();
        o->hasNextBox = true;
      }
      // At most six objects leave this way, at steps 49, 99 and so on up to 299. The callback also
      // tells the model that the object will go.
      if (step % 50 == 49 && c == 0) {
        // This change removes the object from inside its own rebuild.
        o->onUpdate = [this](SceneTestObject& self) { scene->RemoveObject(&self); };
      }
      // Only the first mark adds the ground, and it uses the old box, since the new one is not
      // taken over before the rebuild. An object drawn twice in one step adds nothing the second
      // time.
      if (m.dirty == 0) rules.Accumulate(*o, m.box);
      m.dirty |= 1;
      o->MarkDirty(1);
    }
    // A copy and not a reference, because the pass may remove an object from the list. The model
    // also has to run before the scene, as it reads the pending boxes and callbacks that the
    // scene's pass is about to act on.
    const std::vector<Object*> order = scene->Objects().UpdateOrder();
    std::vector<SceneTestObject*> expected = rules.Pass(order, model);
    events.clear();
    std::vector<SceneTestObject*> actual = Pass(objects);
    std::vector<std::string> expectedEvents;
    for (SceneTestObject* o : expected) expectedEvents.push_back("update " + o->name);
    ASSERT_EQ(events, expectedEvents) << "step " << step;
    // The order has already been checked through the events. Pass returns objects in the order of
    // `objects` and the model in update order, so both are sorted before they are compared as
    // sets.
    std::sort(expected.begin(), expected.end());
    std::sort(actual.begin(), actual.end());
    ASSERT_EQ(actual, expected) << "step " << step;
    for (SceneTestObject* o : objects) {
      // The bits are 0 after a normal rebuild. For removed objects they must equal those gathered
      // up to the removal, which shows that the reasons agree and not just the fact of a rebuild.
      ASSERT_EQ(o->GetDirtyBits(), model.at(o).dirty) << "step " << step;
    }
    totalRebuilt += static_cast<int>(actual.size());
  }
  // The changes reached dependants, not only the changed objects.
  EXPECT_GT(totalRebuilt, 2000);
}

// Moving with snapping switched on or off (a translate applied or reverted) and the snap engine
// read one switch: the program setting.
TEST_F(ScenePassTest, TheSnappingSwitchIsTheProgramSetting) {
  Settings settings;
  settings.SnapEnabled = false;
  // Checked in both directions: a change made through the scene shows in the settings, and one
  // made in the settings shows through the scene. A copy kept in the scene would fail the second
  // check.
  scene->SetSnapEnabled(true);
  EXPECT_TRUE(settings.SnapEnabled);
  settings.SnapEnabled = false;
  EXPECT_FALSE(scene->GetSnapEnabled());
}

}  // namespace
}  // namespace caldrix::test
