/*
 * Opens the advanced object properties dialog on a small scene and checks what its check boxes
 * show and what OK writes back. A test selects its objects, if any, and calls Run, which queues a
 * callback for the next modal dialog; the callback clicks or types in the dialog and then ends it
 * with OK or Cancel. Afterwards the objects' flags and the undo stack tell whether a command was
 * filed. A checkState of 0 means ticked, 1 clear and 2 mixed.
 */
#include "ui/advobjectprops.h"

#include <gmock/gmock.h>

#include <functional>
#include <string>

#include "foundation/text/unitformat.h"
#include "layerscene.h"
#include "platform/input.h"
#include "ui/checkbox.h"
#include "ui/edit.h"

namespace caldrix {
namespace {

namespace kit = platform::testkit;
using platform::Vk;
using test::Thing;
using Check = AdvObjectPropsCmd::Check;
using Box = AdvObjectPropsCmd::Box;

// Capabilities that put the shadow and view boxes within reach. Blocking snow is left out, which
// is why that box is disabled in the first test.
constexpr uint32_t k3d = Object::kCapPerspective | Object::kCapPlanShadow |
                         Object::kCapCastShadows | Object::kCapReceiveShadows;

class AdvObjectPropsTest : public test::LayerSceneTest {
 protected:
  Thing* Add3d(const std::string& tag) {
    Thing* thing = Add(tag);
    thing->flags |= k3d;
    return thing;
  }
  // Runs the command with `drive` playing into the dialog, which it must end.
  bool Run(const std::function<void(AdvObjectProps&)>& drive) {
    // Queued before Run, because Run does not return until the dialog has ended; for the same
    // reason drive can be captured by reference. The cast relies on the next modal dialog being an
    // AdvObjectProps.
    kit::OnNextModal([&](platform::Dialog& d) { drive(static_cast<AdvObjectProps&>(d)); });
    return AdvObjectProps::Run(*scene);
  }
  // In the tests Box(d, n) calls this function while Box::kName still reaches the alias above,
  // since a name before :: is looked up among types and namespaces only.
  static Checkbox& Box(AdvObjectProps& d, int box) {
    return *d.Item<Checkbox>(AdvObjectProps::kBoxIds[box]);
  }
  static void Click(platform::Wnd& control) {
    const platform::Rect r = control.ClientRect();
    kit::Click(control, {6, r.Height() / 2});
    kit::Pump();
  }
  static void Ok(AdvObjectProps& d) { Click(*d.ItemWnd(platform::kIdOk)); }
};

TEST_F(AdvObjectPropsTest, DifferingObjectsShowMixedAndOkChangesOnlyWhatWasSet) {
  Thing* a = Add3d("a");
  Thing* b = Add3d("b");
  a->advFlags |= Object::kAdvPlanShadow;
  b->advFlags &= ~Object::kAdvPlanShadow;
  a->advFlags |= Object::kAdvCastShadows;
  b->advFlags |= Object::kAdvCastShadows;
  Select({a, b});
  const uint32_t aBefore = a->advFlags;
  const uint32_t bBefore = b->advFlags;

  // Unchanged: nothing is filed.
  EXPECT_TRUE(Run([&](AdvObjectProps& d) {
    EXPECT_EQ(Box(d, Box::kPlanShadow).checkState, 2);  // mixed
    EXPECT_EQ(Box(d, Box::kCastShadows).checkState, 0);
    EXPECT_FALSE(Box(d, Box::kBlockSnow).IsEnabled());  // no object can
    Ok(d);
  }));
  // An index of -1 means the undo stack is still empty.
  EXPECT_EQ(undo.currentIndex(), -1);

  // Casting shadows switched off: one command for both, the mixed box left alone.
  EXPECT_TRUE(Run([&](AdvObjectProps& d) {
    Click(Box(d, Box::kCastShadows));
    EXPECT_EQ(Box(d, Box::kCastShadows).checkState, 1);
    Ok(d);
  }));
  // Index 0 is the first command, so both objects share one, and the single Undo below has to
  // restore both.
  EXPECT_EQ(undo.currentIndex(), 0);
  EXPECT_EQ(a->advFlags, aBefore & ~Object::kAdvCastShadows);
  EXPECT_EQ(b->advFlags, bBefore & ~Object::kAdvCastShadows);
  ASSERT_TRUE(undo.Undo());
  EXPECT_EQ(a->advFlags, aBefore);
  EXPECT_EQ(b->advFlags, bBefore);
}

TEST_F(AdvObjectPropsTest, AnObjectStaysShownInOneKindOfView) {
  Thing* a = Add3d("a");
  Select({a});
  Run([&](AdvObjectProps& d) {
    Click(Box(d, Box::kShowInPlan));
    Click(Box(d, Box::kShowInPerspective));
    // Unticking the second leaves the first ticked again.
    EXPECT_EQ(Box(d, Box::kShowInPlan).checkState, 0);
    // With plan already clear, clearing perspective would leave no view at all, so plan is ticked
    // again; the next click on plan swaps the two once more.
    EXPECT_EQ(Box(d, Box::kShowInPerspective).checkState, 1);
    Click(Box(d, Box::kShowInPlan));
    EXPECT_EQ(Box(d, Box::kShowInPerspective).checkState, 0);
    d.EndDialog(platform::kIdCancel);
  });
  // A flat object cannot be shown in perspective: both boxes are out of reach.
  Thing* flat = Add("flat");
  flat->flags &= ~(Object::kCapPerspective | Object::kCapNoViewOptions);
  Select({flat});
  Run([&](AdvObjectProps& d) {
    EXPECT_FALSE(Box(d, Box::kShowInPlan).IsEnabled());
    EXPECT_FALSE(Box(d, Box::kShowInPerspective).IsEnabled());
    EXPECT_EQ(Box(d, Box::kShowInPlan).checkState, 0);
    d.EndDialog(platform::kIdCancel);
  });
}

TEST_F(AdvObjectPropsTest, TheShadowSizeIsKeptBetweenOneAndTwentyFourInches) {
  Thing* a = Add3d("a");
  a->advFlags |= Object::kAdvPlanShadow | Object::kAdvOwnPlanShadowSize;
  Select({a});
  const struct {
    const char* typed;
    float shown;
  } cases[] = {{"30\"", 24}, {"0.5\"", 1}, {"", 1}, {"abc", 1}, {"12\"", 12}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    Run([&](AdvObjectProps& d) {
      Edit* edit = d.Item<Edit>(AdvObjectProps::kSizeEditId);
      ASSERT_NE(edit, nullptr);
      ASSERT_TRUE(edit->IsEnabled());
      edit->SetFocus();
      edit->SetText(c.typed);
      // Tab takes the focus from the edit, and only then is the typed text expected to be clamped
      // and rewritten.
      kit::Key(Vk::kTab);
      kit::Pump();
      EXPECT_EQ(edit->Text(), FormatUnitValue(1, c.shown, 1));
      // Cancel leaves the object as it was, so the cases do not affect one another and the last
      // Undo can expect the starting size of 6.
      d.EndDialog(platform::kIdCancel);
    });
  }
  // OK takes a typed size: one command, undone exactly.
  Run([&](AdvObjectProps& d) {
    Edit* edit = d.Item<Edit>(AdvObjectProps::kSizeEditId);
    edit->SetFocus();
    edit->SetText("12\"");
    // No Tab comes first here, so OK itself has to pick up the text of the edit that still has the
    // focus.
    Ok(d);
  });
  // As the field shows it: one decimal of the unit system.
  EXPECT_NEAR(a->planShadowOffset, 12.0f, 0.5f);
  ASSERT_TRUE(undo.Undo());
  EXPECT_FLOAT_EQ(a->planShadowOffset, 6.0f);
}

TEST_F(AdvObjectPropsTest, WithoutEligibleObjectsEveryBoxIsClearAndDisabled) {
  Run([&](AdvObjectProps& d) {
    for (int box = 0; box < AdvObjectProps::kBoxCount; ++box) {
      EXPECT_FALSE(Box(d, box).IsEnabled()) << box;
      // Without a selection the boxes read clear (1), not mixed (2).
      EXPECT_EQ(Box(d, box).checkState, 1) << box;
    }
    Ok(d);
  });
  EXPECT_EQ(undo.currentIndex(), -1);
}

}  // namespace
}  // namespace caldrix
