/*
 * Keeps one preview character at the cursor: the first successful pick creates it, later picks
 * move it, and a failed pick leaves it where it was.
 */
#include "animation/charactertool.h"

#include "animation/character.h"
#include "objects/controlcreator.h"
#include "objects/proptemplates.h"

namespace caldrix {

std::vector<Prop>& CharacterToolDefaults() {
  // The template is built before it is fetched, so the returned list is ready for use.
  GetCreatorCharacter().BuildPropTemplate();
  return GetPropTemplate(Character::TypeId);
}

AddCharacterTool::~AddCharacterTool() = default;

int32_t AddCharacterTool::GetObjectTypeId() { return Character::TypeId; }

std::vector<Prop>& AddCharacterTool::GetDefaultProps() { return CharacterToolDefaults(); }

void AddCharacterTool::FollowCursor() {
  Point3 point;
  if (!PickCursorPoint(point, kPickMask, kPickMode)) return;
  if (preview_) {
    if (auto* character = dynamic_cast<Character*>(preview_)) character->PlaceAt(point);
    return;
  }
  Object* object = NewPreviewObject(preview_, GetObjectTypeId());
  auto* character = dynamic_cast<Character*>(object);
  if (!character) return;
  preview_ = object;
  // Placed before it is shown, so it first appears at the cursor.
  character->PlaceAt(point);
  ShowPreview(*object);
}

}  // namespace caldrix
