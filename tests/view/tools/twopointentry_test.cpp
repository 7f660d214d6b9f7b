#include "view/tools/twopointentry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/text/stringtable.h"
#include "view/snap/snapfixture.h"
#include "view/tools/createfixture.h"

namespace caldrix::test {
namespace {

class TwoPointEntryTest : public CreationToolTest {
 protected:
  // The entry drawn on a recording canvas over the view's camera.
  RecordingSnapCanvas Drawn(const TwoPointEntry& entry) {
    RecordingSnapCanvas canvas;
    canvas.view.viewRect = {0.0f, 0.0f, 800.0f, 600.0f};
    canvas.view.viewProjection = view.camera().viewProjection;
    entry.Render(canvas);
    return canvas;
  }
  // The first engine reads the tip names.
  bool tipsLoaded = LoadStringTable(CALDRIX_SOURCE_DIR);
  SnapEngine snap;
};

// Nothing shows before the cursor is tracked, then its marker; after the first click both
// markers and the band from the first point to the cursor: a line, or the rectangle the two
// span, closed, at the first point's height.
TEST_F(TwoPointEntryTest, TheBandRunsFromTheFirstPointToTheCursor) {
  for (const auto band : {TwoPointEntry::Band::kLine, TwoPointEntry::Band::kRectangle}) {
    const bool rectangle = band == TwoPointEntry::Band::kRectangle;
    SCOPED_TRACE(rectangle ? "rectangle" : "line");
    TwoPointEntry entry(band);
    EXPECT_TRUE(Drawn(entry).calls.empty());
    EXPECT_FALSE(entry.Click(ScreenOf({100, 0, 100}), snap, 0));
    ASSERT_TRUE(entry.hasFirst());
    EXPECT_NEAR(entry.first().x, 100, 1.0f);
    entry.Track(ScreenOf({400, 0, 300}), snap, 0);
    const RecordingSnapCanvas canvas = Drawn(entry);
    const std::vector<std::string> expected = {"sprite", "sprite",
                                               rectangle ? "wide closed" : "wide"};
    ASSERT_EQ(canvas.Kinds(), expected);
    // Width, then (x, y, z) per point.
    const std::vector<float>& band = canvas.calls[2].values;
    ASSERT_EQ(band.size(), rectangle ? 13u : 7u);
    EXPECT_NEAR(band[1], 100, 1.0f);
    EXPECT_NEAR(band[4], 400, 1.0f);
    if (rectangle) {
      EXPECT_NEAR(band[6], 100, 1.0f);   // the second corner shares the first one's z
      EXPECT_NEAR(band[9], 300, 1.0f);   // the third is the cursor's
      EXPECT_NEAR(band[10], 100, 1.0f);  // the fourth shares the first one's x
    }
    EXPECT_TRUE(entry.Click(ScreenOf({400, 0, 300}), snap, 0));
    entry.Reset();
    EXPECT_FALSE(entry.hasFirst());
    EXPECT_TRUE(Drawn(entry).calls.empty());
  }
}

}  // namespace
}  // namespace caldrix::test
