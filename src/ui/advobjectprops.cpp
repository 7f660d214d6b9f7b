#include "ui/advobjectprops.h"

#include <algorithm>
#include <string>

#include "foundation/text/unitformat.h"
#include "foundation/text/unitparse.h"
#include "objects/object.h"
#include "platform/text.h"
#include "scene/scene.h"
#include "ui/checkbox.h"
#include "ui/edit.h"
#include "ui/uihost.h"

namespace caldrix {
namespace {

using Box = AdvObjectPropsCmd::Box;
using Check = AdvObjectPropsCmd::Check;

constexpr int kLengthKind = 1;

// The capability bit that makes each box apply (0: every kind).
constexpr uint32_t kCapability[AdvObjectPropsCmd::kBoxCount] = {
    0,
    Object::kCapAbsoluteHeight,
    Object::kCapAnimation,
    Object::kCapBlockSnow,
    Object::kCapBlockGrass,
    Object::kCapMaterialsList,
    Object::kCapPerspective,
    Object::kCapCastShadows,
    Object::kCapReceiveShadows,
    Object::kCapReceiveSnow,
    Object::kCapPlanShadow,
    Object::kCapPlanShadow,
};
constexpr uint32_t kBit[AdvObjectPropsCmd::kBoxCount] = {
    Object::kAdvShowInPlan,        Object::kAdvAbsoluteHeight, Object::kAdvAnimation,
    Object::kAdvBlockSnow,         Object::kAdvBlockGrass,     Object::kAdvMaterialsList,
    Object::kAdvShowInPerspective, Object::kAdvCastShadows,    Object::kAdvReceiveShadows,
    Object::kAdvReceiveSnow,       Object::kAdvPlanShadow,     Object::kAdvOwnPlanShadowSize,
};

// The capability that forces a box ticked (0: none).
uint32_t ForcedBy(int box) {
  switch (box) {
    case Box::kShowInPlan:
    case Box::kShowInPerspective:
      return Object::kCapNoViewOptions;
    case Box::kReceiveSnow:
      return Object::kCapNoReceiveSnow;
    case Box::kBlockGrass:
      return Object::kCapNoBlockGrass;
    default:
      return 0;
  }
}

Check ObjectState(const Object& object, int box) {
  const uint32_t forced = ForcedBy(box);
  if (forced && (object.flags & forced)) return Check::kTicked;
  const uint32_t capability = kCapability[box];
  if (capability && !(object.flags & capability)) return Check::kUnticked;
  return (object.advFlags & kBit[box]) ? Check::kTicked : Check::kUnticked;
}

int CheckStateOf(Check check) {
  switch (check) {
    case Check::kTicked:
      return 0;
    case Check::kMixed:
      return 2;
    default:
      return 1;
  }
}

Check CheckOf(int state) {
  if (state == 0) return Check::kTicked;
  return state == 2 ? Check::kMixed : Check::kUnticked;
}

// A typed length brought into the size field's range, as the field then shows it.
std::string ClampedSizeText(std::string text) {
  NormalizeNumberText(text);
  const float size =
      std::clamp(ParseLength(text), AdvObjectProps::kMinShadowSize, AdvObjectProps::kMaxShadowSize);
  return FormatUnitValue(kLengthKind, size, 1);
}

}  // namespace

AdvObjectProps::AdvObjectProps(Scene& scene) : BaseDialog(kTemplateId, kHelpTopic), scene_(scene) {
  objects = AdvObjectPropsCmd::DialogObjects(scene);
  states.fill(Check::kUnticked);
  bool first = true;
  for (Object* object : objects) {
    const std::string text = FormatUnitValue(kLengthKind, object->GetPlanShadowOffset(), 1);
    for (int box = 0; box < kBoxCount; ++box) {
      const Check state = ObjectState(*object, box);
      if (first)
        states[box] = state;
      else if (states[box] != state)
        states[box] = Check::kMixed;
    }
    if (first)
      sizeText = text;
    else if (!platform::EqualsNoCase(sizeText, text))
      sizeText.clear();
    first = false;
  }
  auto anyHas = [&](uint32_t bit) {
    return std::any_of(objects.begin(), objects.end(),
                       [bit](const Object* o) { return bit == 0 || (o->flags & bit); });
  };
  auto allHave = [&](uint32_t bit) {
    return !objects.empty() && std::all_of(objects.begin(), objects.end(),
                                           [bit](const Object* o) { return (o->flags & bit); });
  };
  for (int box = 0; box < kBoxCount; ++box) enabled[box] = anyHas(kCapability[box]);
  enabled[Box::kShowInPerspective] =
      anyHas(Object::kCapPerspective) &&
      !std::any_of(objects.begin(), objects.end(),
                   [](const Object* o) { return (o->flags & Object::kCapNoViewOptions) != 0; });
  enabled[Box::kShowInPlan] = enabled[Box::kShowInPerspective];
  if (allHave(Object::kCapNoReceiveSnow)) enabled[Box::kReceiveSnow] = false;
  if (allHave(Object::kCapNoBlockGrass)) enabled[Box::kBlockGrass] = false;
  enabled[kBoxCount] = anyHas(Object::kCapPlanShadow) && !objects.empty();
  initialSizeText_ = sizeText;
}

bool AdvObjectProps::Run(Scene& scene) {
  AdvObjectProps dialog(scene);
  if (dialog.DoModal() != platform::kIdOk) return false;
  std::unique_ptr<AdvObjectPropsCmd> command = dialog.MakeCommand();
  if (!command->records().empty()) scene.Host().ExecuteCommand(std::move(command));
  scene.Host().UpdateUI();
  scene.Host().RefreshPropertyPanel();
  return true;
}

std::unique_ptr<AdvObjectPropsCmd> AdvObjectProps::MakeCommand() const {
  AdvObjectPropsCmd::Choices choices;
  choices.boxes = states;
  // The field's text stands for the objects' sizes rounded to one decimal: only a size the
  // user typed is applied, so an OK without changes changes nothing.
  if (!sizeText.empty() && !platform::EqualsNoCase(sizeText, initialSizeText_)) {
    std::string text = sizeText;
    NormalizeNumberText(text);
    choices.planShadowSize = ParseLength(text);
  }
  return std::make_unique<AdvObjectPropsCmd>(scene_, objects, choices);
}

void AdvObjectProps::DoDataExchange(bool save) {
  for (int box = 0; box < kBoxCount; ++box) {
    Checkbox* check = Item<Checkbox>(kBoxIds[box]);
    if (!check) continue;
    if (save) {
      states[box] = CheckOf(check->checkState);
    } else {
      check->checkState = CheckStateOf(states[box]);
      check->Invalidate();
    }
  }
  Edit* edit = Item<Edit>(kSizeEditId);
  if (edit) {
    if (save)
      sizeText = edit->Text();
    else
      edit->SetText(sizeText);
  }
  // Enabling follows the states: the own size only with plan shadows, the field only with
  // the own size.
  for (int box = 0; box < kBoxCount; ++box) {
    if (platform::Wnd* check = ItemWnd(kBoxIds[box])) check->Enable(enabled[box]);
  }
  const bool ownSize = enabled[Box::kPlanShadow] && states[Box::kPlanShadow] != Check::kUnticked;
  if (platform::Wnd* check = ItemWnd(kBoxIds[Box::kOwnPlanShadowSize])) check->Enable(ownSize);
  if (edit) edit->Enable(ownSize && states[Box::kOwnPlanShadowSize] != Check::kUnticked);
}

void AdvObjectProps::ApplyViewRule(int clickedId) {
  Check& plan = states[Box::kShowInPlan];
  Check& perspective = states[Box::kShowInPerspective];
  // Every object stays shown in at least one kind of view.
  if (clickedId == kBoxIds[Box::kShowInPlan]) {
    if (!enabled[Box::kShowInPerspective])
      plan = Check::kTicked;
    else if (plan == Check::kUnticked && perspective == Check::kUnticked)
      perspective = Check::kTicked;
  } else if (clickedId == kBoxIds[Box::kShowInPerspective]) {
    if (plan == Check::kUnticked && perspective == Check::kUnticked) plan = Check::kTicked;
  }
}

void AdvObjectProps::OnSizeKillFocus() {
  Edit* edit = Item<Edit>(kSizeEditId);
  if (!edit) return;
  sizeText = ClampedSizeText(edit->Text());
  edit->SetText(sizeText);
}

void AdvObjectProps::OnCommand(const platform::CommandEvent& event) {
  if (event.id == kSizeEditId) {
    if (event.code == Edit::kKillFocus) OnSizeKillFocus();
    return;
  }
  if (event.code == 0 && std::find(kBoxIds.begin(), kBoxIds.end(), event.id) != kBoxIds.end()) {
    UpdateData(true);
    ApplyViewRule(event.id);
    UpdateData(false);
    return;
  }
  BaseDialog::OnCommand(event);
}

}  // namespace caldrix
