/*
 * Makes photo masks and photo regions through the object table, gives each an outline of corner
 * points, and checks what they report and what survives a save. A round trip saves the object to
 * an in-memory stream as text lines, loads those lines into a second object and saves that one
 * again; the two sets of lines must match. The tests call Update after setting an outline, a
 * transform or loaded values, and only then look at boxes and fills.
 */
#include "photo/photomask.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "objects/objectsfixture.h"
#include "objects/proptemplates.h"
#include "persist/dynmemstream.h"
#include "persist/persiststream.h"
#include "photo/photomasktool.h"
#include "photo/photoregion.h"
#include "photo/registertypes.h"

namespace caldrix {
namespace {

using test::LinesOf;
using test::StreamOf;

class PhotoMaskTest : public test::ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    // The photo kinds have to be registered before a test asks the table to create one by type id.
    RegisterPhoto(registry);
  }

  // A failure is recorded with EXPECT and a null return because the ASSERT macros need a function
  // returning void. Callers therefore check the result for null before using it.
  PhotoMask* MakeMask(const std::vector<Point3>& points) {
    auto* mask = dynamic_cast<PhotoMask*>(table.CreateObject(kPhotoMaskTypeId));
    EXPECT_NE(mask, nullptr);
    if (!mask) return nullptr;
    // The second list needs one entry per point, so its length follows the outline: three points
    // give {0, 0, 0}, an empty outline an empty list.
    mask->InitFromOutline(points, std::vector<int32_t>(points.size(), 0));
    mask->Update();
    return mask;
  }

  // The stream works on the raw pointer, so the buffer is declared first and is destroyed last.
  static std::vector<std::string> SavedLines(Object& object) {
    auto out = std::make_unique<DynMemStream>();
    PersistStream stream(out.get(), PersistStream::kWrite);
    object.Save(stream);
    return LinesOf(*out);
  }
};

TEST_F(PhotoMaskTest, TheKindsAreRegisteredWithTheirNames) {
  EXPECT_EQ(table.CreateObject(kPhotoObjectTypeId), nullptr);  // abstract bases
  EXPECT_EQ(table.CreateObject(kPhotoShapeTypeId), nullptr);
  PhotoMask* mask = MakeMask({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}});
  ASSERT_NE(mask, nullptr);
  EXPECT_STREQ(mask->GetTypeName(), "PhotoMask");
  EXPECT_TRUE(mask->IsKindOf(kPhotoShapeTypeId));
  EXPECT_TRUE(mask->IsKindOf(kPhotoObjectTypeId));
  EXPECT_EQ(AddPhotoMaskTool().GetObjectTypeId(), kPhotoMaskTypeId);
}

TEST_F(PhotoMaskTest, EachPhotoTemplateIsEnteredOnceWithItsBaseFirst) {
  BuildPropTemplates(registry);
  // The second build must add nothing: each id is expected once in the table, not twice.
  BuildPropTemplates(registry);
  std::vector<int32_t> order;
  for (const PropTemplateRecord& record : GetPropTemplateTable()) {
    if (record.typeId == kPhotoObjectTypeId || record.typeId == kPhotoShapeTypeId ||
        record.typeId == kPhotoMaskTypeId)
      order.push_back(record.typeId);
    EXPECT_FALSE(record.props->empty()) << record.typeId;
  }
  // Comparing whole vectors checks count and order together, so a repeated entry or a derived kind
  // placed ahead of its base fails here.
  EXPECT_EQ(order, (std::vector<int32_t>{kPhotoObjectTypeId, kPhotoShapeTypeId, kPhotoMaskTypeId}));
}

TEST_F(PhotoMaskTest, SavedMaskReadsBackKeyForKey) {
  PhotoMask* saved = MakeMask({{10, 0, 20}, {60, 0, 20}, {60, 0, 90}, {10, 0, 90}});
  ASSERT_NE(saved, nullptr);
  saved->renderPriority = 0x7E000005u;
  const std::vector<std::string> lines = SavedLines(*saved);

  auto* loaded = dynamic_cast<PhotoMask*>(table.CreateObject(kPhotoMaskTypeId));
  ASSERT_NE(loaded, nullptr);
  std::unique_ptr<DynMemStream> in = StreamOf(lines);
  PersistStream reader(in.get(), PersistStream::kRead);
  loaded->Load(reader);
  loaded->Update();
  EXPECT_EQ(SavedLines(*loaded), lines);
  // Checked apart from the lines: a field that Save left out would be absent from both saves, and
  // they would still match.
  EXPECT_EQ(loaded->renderPriority, 0x7E000005u);
  ASSERT_EQ(loaded->shape.outline.points.size(), 4u);
  // The outline may run either way round; its corners are the saved ones.
  const std::vector<Point3>& points = loaded->shape.outline.points;
  EXPECT_TRUE(std::any_of(points.begin(), points.end(),
                          [](const Point3& p) { return p.x == 60.0f && p.z == 90.0f; }));
  EXPECT_TRUE(loaded->HasValidOutline());
}

TEST_F(PhotoMaskTest, AMovedMaskMovesItsOutlineAndKeepsTheMoveWhenSaved) {
  PhotoMask* mask = MakeMask({{10, 0, 20}, {60, 0, 20}, {60, 0, 90}});
  ASSERT_NE(mask, nullptr);
  Matrix moved = mask->GetXform();
  // The outline spans x 10 to 60 and z 20 to 90, so the box should start at x 10 + 100 = 110 and
  // end at z 90 + 5 = 95.
  moved.Translate({100, 0, 5});
  mask->SetXform(moved);
  mask->Update();
  EXPECT_FLOAT_EQ(mask->GetBox3().minX, 110.0f);
  EXPECT_FLOAT_EQ(mask->GetBox3().maxZ, 95.0f);

  auto* loaded = dynamic_cast<PhotoMask*>(table.CreateObject(kPhotoMaskTypeId));
  ASSERT_NE(loaded, nullptr);
  std::unique_ptr<DynMemStream> in = StreamOf(SavedLines(*mask));
  PersistStream reader(in.get(), PersistStream::kRead);
  loaded->Load(reader);
  loaded->Update();
  // The move must be applied exactly once after loading: a lost move would give 10 and 90, a
  // doubled one 210 and 100.
  EXPECT_FLOAT_EQ(loaded->GetBox3().minX, 110.0f);
  EXPECT_FLOAT_EQ(loaded->GetBox3().maxZ, 95.0f);
}

TEST_F(PhotoMaskTest, SavedAreaReadsBackKeyForKeyFollowedByTheNextObject) {
  auto* saved = dynamic_cast<PhotoRegion*>(table.CreateObject(kPhotoRegionTypeId));
  ASSERT_NE(saved, nullptr);
  saved->InitFromOutline({{10, 0, 20}, {60, 0, 20}, {60, 0, 90}}, {0, 0, 0});
  saved->surface.size = 20.0f;
  saved->surface.angle = 30.0f;
  saved->Update();
  std::vector<std::string> lines = SavedLines(*saved);
  // Stands for the head of a following object, which Load must leave unread.
  lines.push_back("[Class]=Next");

  auto* loaded = dynamic_cast<PhotoRegion*>(table.CreateObject(kPhotoRegionTypeId));
  ASSERT_NE(loaded, nullptr);
  std::unique_ptr<DynMemStream> in = StreamOf(lines);
  PersistStream reader(in.get(), PersistStream::kRead);
  loaded->Load(reader);
  loaded->Update();
  // The extra head is not part of the region's own save, so it comes off before the comparison.
  lines.pop_back();
  EXPECT_EQ(SavedLines(*loaded), lines);
  EXPECT_FLOAT_EQ(loaded->surface.size, 20.0f);
  EXPECT_FLOAT_EQ(loaded->surface.angle, 30.0f);
  EXPECT_FALSE(loaded->PlanFill().IsEmpty());
  // The reading stops at the next object's head.
  std::string next;
  EXPECT_TRUE(reader.ReadString("[Class]", next));
  EXPECT_EQ(next, "Next");
}

TEST_F(PhotoMaskTest, AnOutlineOfFewerThanThreePointsShowsNothing) {
  const std::vector<std::vector<Point3>> outlines = {
      {},
      {{5, 0, 5}},
      {{5, 0, 5}, {50, 0, 5}},
  };
  for (const std::vector<Point3>& outline : outlines) {
    PhotoMask* mask = MakeMask(outline);
    ASSERT_NE(mask, nullptr);
    EXPECT_FALSE(mask->HasValidOutline()) << outline.size();
    EXPECT_TRUE(mask->PlanFill().IsEmpty()) << outline.size();
    // Only the outline without points is required to have an empty box; with one or two points the
    // second half is already true.
    EXPECT_TRUE(mask->GetBox3().IsEmpty() || outline.size() > 0) << outline.size();
  }
}

}  // namespace
}  // namespace caldrix
