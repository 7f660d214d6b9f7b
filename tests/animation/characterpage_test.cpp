/*
 * Checks which rows of the characters' property page are enabled or shown for different pairs of
 * selected characters. The fixture writes small clips to the program folder, then installs the
 * file manager, clip services, model hooks and set library that characters draw on. The test makes
 * two characters for each case, builds a page over them and reads the state of its controls. Those
 * services are shared beyond the fixture, so they must be in place before a character is made and
 * stay until the last is gone.
 */
#include "animation/characterpage.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "animation/anim.h"
#include "animation/animservices.h"
#include "animation/animsetlibrary.h"
#include "animation/character.h"
#include "animation/characterkit.h"
#include "models/model.h"
#include "models/modelcache.h"
#include "models/modelpart.h"
#include "panels/panelsfixture.h"
#include "panels/uicontrol.h"
#include "persist/superfilemgr.h"

namespace caldrix::test {
namespace {

// The characters' page over figures whose clips lie in the panel fixture's program folder:
// A stands and walks, B only stands, P (posed) has no clips.
class CharacterPageTest : public PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    // A travel of zero keeps the root bone in place, so these clips stand; the 40 inches given to
    // A_Walk below make it a walking clip.
    for (const char* title : {"A_Standing0", "B_Standing0"})
      Put(std::string("data/character/anim/") + title + ".cxa", CharacterClipBytes(0.0f));
    Put("data/character/anim/A_Walk.cxa", CharacterClipBytes(40.0f));
    Put("data/default/default.cxa", CharacterClipBytes(0.0f, 1.0f, false));
    files_ = std::make_unique<SuperFileMgr>();
    SetSuperFileMgr(files_.get());
    SetAnimServices(clipCache_.Services([] { return 0.0f; }));
    ModelCacheHooks hooks;
    hooks.getModelInstance = &MakeTestFigure;
    SetModelCacheHooks(hooks);
    library_ = std::make_unique<AnimSetLibrary>();
    SetAnimSetLibrary(library_.get());
  }
  void TearDown() override {
    // Characters go first, while the library, hooks and services they were built with are still
    // installed. The library is then unhooked before it is freed, so the global pointer never
    // dangles.
    characters_.clear();
    SetAnimSetLibrary(nullptr);
    library_.reset();
    SetModelCacheHooks({});
    SetAnimServices({});
    PanelTest::TearDown();
  }
  Character& Make(const char* title, const char* anim) {
    // The id is taken from the size before the push, so the first character is 1 and the second 2,
    // starting over after a clear. The returned reference survives growth of the vector because
    // each character has its own allocation.
    characters_.push_back(std::make_unique<Character>(
        ObjectRef{static_cast<int32_t>(characters_.size() + 1), 1}));
    Character& c = *characters_.back();
    c.path.SetFromPoints(Matrix::Identity, {{0, 0, 0}, {0, 0, -120}}, {0, 0}, false);
    c.animName = anim;
    c.SetModel(std::string("data\\character\\") + title + ".cxm");
    c.Update();
    return c;
  }
  // A row without a control counts as disabled, and in Shown as not shown.
  static bool Enabled(PropDlg& page, int32_t id) {
    UIControl* control = page.FindControl(id);
    return control && control->IsEnabled();
  }
  static bool Shown(PropDlg& page, int32_t id) {
    UIControl* control = page.FindControl(id);
    return control && !control->hidden;
  }

  std::unique_ptr<SuperFileMgr> files_;
  std::unique_ptr<AnimSetLibrary> library_;
  TestClipCache clipCache_;
  std::vector<std::unique_ptr<Character>> characters_;
};

// The rows that cannot apply to the whole selection are disabled; the mirror row shows only
// when no character has clips.
TEST_F(CharacterPageTest, RowsFollowTheSelection) {
  const struct {
    const char* name;
    const char* title[2];
    const char* anim[2];
    // The delay column also stands for the preview row, and path for the loop, closed and snap
    // rows together.
    bool animList, delay, path, flipShown;
  } cases[] = {
      {"two walking A", {"A", "A"}, {"Walk", "Walk"}, true, true, true, false},
      {"walking and standing A", {"A", "A"}, {"Walk", "Standing"}, true, true, false, false},
      {"A and B offer other lists", {"A", "B"}, {"Standing", "Standing"}, false, true, false,
       false},
      {"posed and animated", {"P", "A"}, {"Standing", "Standing"}, false, false, false, false},
      {"two posed", {"P", "P"}, {"Standing", "Standing"}, false, false, false, true},
  };
  for (const auto& c : cases) {
    characters_.clear();
    std::vector<Object*> selection = {&Make(c.title[0], c.anim[0]), &Make(c.title[1], c.anim[1])};
    auto page = std::make_unique<CharacterPropDlg>(selection);
    page->Create(frame_.get(), {0, 0, 300, 600});
    EXPECT_EQ(Enabled(*page, Character::kAnimRow), c.animList) << c.name;
    EXPECT_EQ(Enabled(*page, Character::kDelayRow), c.delay) << c.name;
    EXPECT_EQ(Enabled(*page, Character::kPreviewRow), c.delay) << c.name;
    for (int32_t id : {Character::kLoopRow, Character::kClosedRow, Character::kSnapRow})
      EXPECT_EQ(Enabled(*page, id), c.path) << c.name << " row " << id;
    EXPECT_EQ(Shown(*page, Character::kFlipRow), c.flipShown) << c.name;
    EXPECT_EQ(page->GetHelpTopic(), CharacterPropDlg::kObjectHelpTopic);
    // The page is destroyed before the next round clears the characters it was built over.
    page.reset();
  }
}

}  // namespace
}  // namespace caldrix::test
