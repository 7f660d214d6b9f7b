/*
 * Checks that a material slot and the property row shown for it agree on row id, folders and
 * owning type. Slots are first filled directly by SetUpLibrarySlot, then read from newly created
 * objects, while the template row is made by AddLibrarySlotRow from the same sort of defaults.
 */
#include "walls/libraryslot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "materials/familyfixture.h"
#include "materials/objectmaterial.h"
#include "objects/objecttable.h"
#include "objects/prop.h"
#include "walls/guardrail.h"
#include "walls/registertypes.h"
#include "walls/rock.h"
#include "walls/rockborder.h"

namespace caldrix::test {
namespace {

class LibrarySlotTest : public FamilyTest<RegisterWalls> {};

TEST_F(LibrarySlotTest, ASlotTakesItsRowsLibraryAndTheTextureChooser) {
  ObjectMaterial slot;
  // The owner is passed apart from the defaults, whose first two values, the row id 40 and the
  // folder list, are checked below.
  SetUpLibrarySlot(slot, Rock::TypeId,
                   {40, "#material,data\\rock\\", 6321, 5333, "data\\rock\\rock176.jpg"});
  EXPECT_EQ(slot.basePropId, 40);
  EXPECT_EQ(slot.ownerTypeId, Rock::TypeId);
  EXPECT_EQ(slot.libraryFolders, "#material,data\\rock\\");
  // Neither this 2 nor the 3 below is among the arguments: the set-up supplies them itself, and
  // the kinds' own slots further down must show the same pair.
  EXPECT_EQ(slot.chooserKind, 2);
  EXPECT_EQ(slot.optionBits, 3);
}

TEST_F(LibrarySlotTest, TheTemplateRowNamesTheSameTextureLibraryAndOwner) {
  std::vector<Prop> props;
  // The vector starts empty, so the front row is the first one this call adds.
  AddLibrarySlotRow(props, RockBorder::TypeId, kRockBorderSlot);
  ASSERT_FALSE(props.empty());
  const Prop& row = props.front();
  EXPECT_EQ(row.id, RockBorder::kMaterialRow);
  EXPECT_EQ(row.type, kTexturePropType);
  EXPECT_EQ(row.unit, RockBorder::kTextureFolders);
  EXPECT_EQ(row.int1, RockBorder::TypeId);
  // The row carries the same chooser kind that SetUpLibrarySlot puts into a slot's chooserKind.
  EXPECT_EQ(row.int2, 2);
}

TEST_F(LibrarySlotTest, TheKindsSlotsStartFromTheirOwnRowsAndLibraries) {
  auto* border = dynamic_cast<RockBorder*>(table.CreateObject(RockBorder::TypeId));
  auto* rail = dynamic_cast<Guardrail*>(table.CreateObject(Guardrail::TypeId));
  ASSERT_NE(border, nullptr);
  ASSERT_NE(rail, nullptr);
  const struct {
    // Held by reference, so the loop reads the material inside the created object and not a copy.
    const ObjectMaterial& slot;
    int32_t baseId;
    int32_t ownerTypeId;
    std::string folders;
  } cases[] = {
      {border->material, RockBorder::kMaterialRow, RockBorder::TypeId, RockBorder::kTextureFolders},
      {rail->railMaterial, kGuardrailRailDefaults.baseId, Guardrail::TypeId,
       kGuardrailRailDefaults.folders},
      {rail->postMaterial, kGuardrailPostDefaults.baseId, Guardrail::TypeId,
       kGuardrailPostDefaults.folders},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.baseId);
    EXPECT_EQ(c.slot.basePropId, c.baseId);
    EXPECT_EQ(c.slot.ownerTypeId, c.ownerTypeId);
    EXPECT_EQ(c.slot.libraryFolders, c.folders);
    EXPECT_EQ(c.slot.chooserKind, 2);
    EXPECT_EQ(c.slot.optionBits, 3);
  }
}

}  // namespace
}  // namespace caldrix::test
