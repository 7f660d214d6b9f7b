/*
 * Fits the property rows of a character selection to what its members have in common.
 * UpdateControls folds the selected characters into a few flags in one pass, then enables, fills
 * or shows rows by those flags. AllWalk makes the stricter test for the path rows, and
 * GetEditPointsState uses the same test, so the point-edit button and those rows agree.
 */
#include "animation/characterpage.h"

#include <string>
#include <vector>

#include "animation/character.h"
#include "foundation/text/textutils.h"
#include "panels/uilistboxstring.h"
#include "scene/scene.h"

namespace caldrix {

CharacterPropDlg::CharacterPropDlg(const std::vector<Object*>& selection)
    : ShapePropDlg(selection, -1, -1, Character::kEditPointsRow, Character::kPointTypeRow, -1) {}

CharacterPropDlg::CharacterPropDlg(std::vector<Prop>* props, int32_t typeId)
    : ShapePropDlg(props, typeId, -1, -1, Character::kEditPointsRow, Character::kPointTypeRow,
                   -1) {}

std::vector<Character*> CharacterPropDlg::Characters() const {
  std::vector<Character*> characters;
  for (Object* object : selection())
    if (auto* character = dynamic_cast<Character*>(object)) characters.push_back(character);
  return characters;
}

bool CharacterPropDlg::AllWalk(bool& keepPointEditing) {
  const std::vector<Character*> characters = Characters();
  // An empty selection counts as not walking, so it never enables point editing.
  bool all = !characters.empty() && characters[0]->walks && characters[0]->HasClip();
  for (const Character* character : characters)
    if (!character->walks || !character->HasClip()) all = false;
  Scene* scene = DesignScene();
  keepPointEditing = all && scene && scene->GetSubObjectMode();
  return all;
}

bool CharacterPropDlg::GetEditPointsState(bool& allowed) {
  const bool editing = ShapePropDlg::GetEditPointsState(allowed);
  bool keep = false;
  // For a real selection the base class's answer is replaced; a template keeps it.
  if (!isTemplate) allowed = AllWalk(keep);
  return editing;
}

void CharacterPropDlg::UpdateControls() {
  ShapePropDlg::UpdateControls();
  const std::vector<Character*> characters = Characters();
  if (characters.empty()) return;
  bool allHaveClip = true;
  bool anyClip = false;
  bool sameList = true;
  bool heightsEditable = true;
  for (Character* character : characters) {
    allHaveClip = allHaveClip && character->HasClip();
    anyClip = anyClip || character->HasClip();
    sameList = sameList && character->nameList == characters[0]->nameList;
    heightsEditable = heightsEditable && character->HasPointHeights();
  }
  sameList = sameList && allHaveClip;
  if (auto* list = dynamic_cast<UIListBoxString*>(FindControl(Character::kAnimRow))) {
    std::vector<std::string> items;
    // The first entry is the caption, not an animation: "Animation,Standing,Walk" leaves Standing
    // and Walk as choices.
    SplitString(characters[0]->nameList, items, ',');
    if (!items.empty()) items.erase(items.begin());
    list->SetItems(items);
  }
  EnableControls(sameList, Character::kAnimRow, Character::kAnimRow);
  EnableControls(allHaveClip, Character::kDelayRow, Character::kPreviewRow);
  bool keepPointEditing = false;
  const bool allWalk = AllWalk(keepPointEditing);
  // This range spans rows 20 to 25; the height row, 26, follows its own flag because a figure that
  // walks on the ground has no point heights.
  EnableControls(allWalk, Character::kLoopRow, Character::kPointTypeRow);
  EnableControls(heightsEditable, Character::kHeightRow, Character::kHeightRow);
  ShowControls(!anyClip, Character::kFlipRow, Character::kFlipRow);
  Scene* scene = DesignScene();
  // Point-edit mode may still be on from an earlier selection, so it is ended when a character
  // here cannot edit its path.
  if (scene && scene->GetSubObjectMode() && !allWalk) scene->SetSubObjectMode(false);
  if (layoutRequested) Layout();
}

}  // namespace caldrix
