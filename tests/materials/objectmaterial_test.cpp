/*
 * Checks how one material slot of an object takes a texture, maps it and passes its values on
 * through property rows, pasted text and saved keys. The fixture fills a small library with
 * pictures and two descriptions, and Slot gives a slot whose rows start at a chosen id. Tests set
 * a texture directly, by text or by row, then read the slot's fields, its UV matrix through Map or
 * its keys through Saved. Assigning a field leaves the matrix as it was, so UpdateUVTransform has
 * to run before Map is asked.
 */
#include "materials/objectmaterial.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "materials/material.h"
#include "materials/materiallibrary.h"
#include "objects/prop.h"
#include "persist/dynmemstream.h"
#include "persist/memstream.h"
#include "persist/persiststream.h"

namespace caldrix {
namespace {

constexpr const char* kWood = "data\\deck_fence\\wood8.jpg";
constexpr const char* kPaver = "data\\region\\paver726.jpg";
// Same file title as kPaver in another folder, and no description of its own: the pair shows when
// a typed size outlives a change of texture.
constexpr const char* kOtherPaver = "data\\washes\\paver726.jpg";
constexpr const char* kHatch = "data\\hatch\\lines.dds";

class ObjectMaterialTest : public test::MaterialLibrary {
 protected:
  // The sizes expected below come from here: wood8 is 96 by 24 inches and the region paver 48. The
  // washes paver and the hatch get no .inf line, so their sizes cannot come from a description.
  // The picture in the detail folder is the paver's PBR companion.
  void SetUp() override {
    MaterialLibrary::SetUp();
    PutPicture("data/deck_fence/wood8.jpg");
    PutPicture("data/region/paver726.jpg");
    PutPicture("data/washes/paver726.jpg");
    PutPicture("data/hatch/lines.dds");
    PutPicture("data/region/detail/paver726~p.jpg");
    PutInf("data/deck_fence/deck.inf", "Filename\tCategory\t_Size\nwood8.jpg\tWood\t96,24\n");
    PutInf("data/region/region.inf", "Filename\tCategory\t_Size\npaver726.jpg\tPavers\t48\n");
    Start();
  }

  // The slot owns ten rows, `base` to `base` + 9: 13 to 22 by default. No size is set, so it
  // starts at 0 and the first texture supplies it.
  ObjectMaterial Slot(int32_t base = 13) {
    ObjectMaterial slot;
    slot.basePropId = base;
    slot.ownerTypeId = 77;
    slot.libraryFolders = "#material,data\\region\\";
    slot.caption = "Povrch";
    slot.optionBits = ObjectMaterial::kOffsetRows | ObjectMaterial::kSurfaceRows;
    return slot;
  }

  // Two slots whose texts match agree in every saved key, so tests compare whole slots this way
  // instead of field by field.
  static std::string Saved(const ObjectMaterial& slot) {
    return test::WrittenText([&](PersistStream& writer) { slot.Save(writer); });
  }
  // Loads over the slot as the caller prepared it, so values set beforehand show what a text
  // without their key keeps or resets. `source` owns the reader and has to live until Load
  // returns.
  static void LoadInto(ObjectMaterial& slot, const std::string& text) {
    test::TextReader source(text);
    PersistStream& reader = source.reader();
    slot.Load(reader);
  }
  // u and v of a base coordinate through the slot's UV matrix.
  static std::pair<float, float> Map(const ObjectMaterial& slot, float x, float y) {
    // Points are row vectors: rows 0 and 1 hold the x and y factors, row 3 the shift.
    const Matrix& m = slot.uvMatrix;
    return {x * m.m[0][0] + y * m.m[1][0] + m.m[3][0], x * m.m[0][1] + y * m.m[1][1] + m.m[3][1]};
  }
};

TEST_F(ObjectMaterialTest, ANewTextureRepeatsAtItsRealWorldSize) {
  ObjectMaterial slot = Slot();
  slot.SetTexture(GetTexture(kWood, 0), false);
  slot.UpdateUVTransform();
  EXPECT_FLOAT_EQ(slot.size, 96.0f);
  // Builders give coordinates in units of 36 inches: 96 inches across is one repeat, and the
  // 24 inches down of the picture's proportions too (v runs opposite to y).
  EXPECT_NEAR(Map(slot, 96.0f / 36.0f, 0).first, 1.0f, 1e-5f);
  // The height follows from the width: 96 * 24 / 96 = 24 inches, so 24 inches down is one whole
  // repeat.
  EXPECT_NEAR(Map(slot, 0, 24.0f / 36.0f).second, -1.0f, 1e-5f);
}

// A kind's rows go to the first of its slots that holds them; a row of none is left alone.
TEST_F(ObjectMaterialTest, SlotRowsGoToTheSlotThatHoldsThem) {
  ObjectMaterial first = Slot(13);
  ObjectMaterial second = Slot(23);
  // The size is the row after the texture, so this is id 24: outside the first slot's 13 to 22 and
  // inside the second's 23 to 32.
  const int32_t secondSize = 23 + ObjectMaterial::kSizeRow;
  ASSERT_TRUE(SetSlotProp({&first, &second}, secondSize, "30", nullptr));
  EXPECT_FLOAT_EQ(second.size, 30.0f);
  EXPECT_FLOAT_EQ(first.size, 0.0f);
  std::string value;
  ASSERT_TRUE(GetSlotProp({&first, &second}, secondSize, value, nullptr));
  std::string direct;
  second.GetProp(secondSize, direct, nullptr);
  EXPECT_EQ(value, direct);

  value = "kept";
  // 40 lies past the last row of both slots, 32. The refused call must also leave the caller's
  // string untouched.
  EXPECT_FALSE(GetSlotProp({&first, &second}, 40, value, nullptr));
  EXPECT_EQ(value, "kept");
  EXPECT_FALSE(SetSlotProp({&first, &second}, 12, "30", nullptr));
  EXPECT_FALSE(SetSlotProp({}, secondSize, "30", nullptr));
}

TEST_F(ObjectMaterialTest, Mapping) {
  ObjectMaterial slot = Slot();
  slot.SetTexture(GetTexture(kPaver, 0), false);
  // Sizes below an inch (a typed 0.5, a negative one) repeat every inch.
  for (float size : {0.5f, -12.0f}) {
    // At the one-inch minimum a builder unit of 36 inches holds 36 repeats.
    slot.size = size;
    slot.UpdateUVTransform();
    EXPECT_NEAR(Map(slot, 1, 0).first, 36.0f, 1e-4f) << size;
  }

  // The angle turns and the offsets shift, in percent of a repeat.
  slot.size = 36.0f;
  slot.angle = 90.0f;
  slot.offsetX = 25.0f;
  slot.offsetY = 50.0f;
  slot.UpdateUVTransform();
  // The quarter turn takes (0, 1) to u = -1, v = 0. The offsets are added after the turn, 25 and
  // 50 percent giving 0.25 and 0.5, so they shift along u and v whatever the angle.
  const auto [u, v] = Map(slot, 0, 1);
  EXPECT_NEAR(u, -1.0f + 0.25f, 1e-5f);
  EXPECT_NEAR(v, 0.5f, 1e-5f);

  // Square mapping ignores the proportions; a texture without description is 36 inches.
  ObjectMaterial square = Slot();
  square.optionBits |= ObjectMaterial::kSquareMapping;
  square.SetTexture(GetTexture(kWood, 0), false);
  square.UpdateUVTransform();
  // With the proportions kept, wood's 96 by 24 would make the v factor four times the u factor.
  EXPECT_NEAR(square.uvMatrix.m[1][1], -square.uvMatrix.m[0][0], 1e-6f);
  ObjectMaterial plain = Slot();
  plain.SetTexture(GetTexture(kHatch, 0), false);
  plain.UpdateUVTransform();
  EXPECT_FLOAT_EQ(plain.size, 36.0f);
}

TEST_F(ObjectMaterialTest, CompanionsComeFromTheLibrary) {
  ObjectMaterial slot = Slot();
  slot.SetTexture(GetTexture(kPaver, 0), false);
  // The companion is found by name: the detail folder beside the picture, and "~p" after its
  // title.
  EXPECT_EQ(slot.pbrTex->name(), "data\\region\\detail\\paver726~p.jpg");
  EXPECT_EQ(slot.bumpTex.get(), DefaultBumpMap());
  const auto environment = slot.GetEnvironment();
  EXPECT_FLOAT_EQ(environment[0], 1.0f);  // a real PBR map gives its own values
  slot.SetTexture(GetTexture(kWood, 0), false);
  EXPECT_EQ(slot.pbrTex.get(), DefaultWhiteMap());
  // Without a PBR map the default rendering gives 0.4 here; once defaultRender is off, the slot's
  // own roughness counts, in percent: 65 becomes 0.65.
  EXPECT_FLOAT_EQ(slot.GetEnvironment()[1], 0.4f);
  slot.defaultRender = false;
  slot.roughness = 65.0f;
  EXPECT_FLOAT_EQ(slot.GetEnvironment()[1], 0.65f);
}

TEST_F(ObjectMaterialTest, SavesEightKeysAndReadsThemBack) {
  ObjectMaterial slot = Slot();
  slot.SetTexture(GetTexture(kPaver, 0), false);
  slot.size = 30.0f;
  slot.angle = 15.0f;
  slot.offsetX = 10.0f;
  slot.offsetY = 20.0f;
  slot.defaultRender = false;
  slot.metallic = 5.0f;
  slot.roughness = 55.0f;
  slot.emission = 1.5f;
  slot.transparency = 12.5f;
  slot.UpdateUVTransform();
  const std::string text = Saved(slot);
  // The whole text is compared, so key order, line ends and the short number form (30, not
  // 30.000000) are all part of the format.
  EXPECT_EQ(text,
            "Version=203\r\nMaterial=data\\region\\paver726.jpg\r\nMatSize=30\r\nMatAngle=15\r\n"
            "MatOffset=10,20\r\nDefaultRender=0\r\nPbr=5,55,1.5\r\nTransp=12.5\r\n");
  ObjectMaterial back = Slot();
  LoadInto(back, text);
  EXPECT_EQ(Saved(back), text);
  // The matrix is not among the keys and nothing here calls UpdateUVTransform on `back`, so
  // equality shows that Load rebuilds it.
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_FLOAT_EQ(back.uvMatrix.m[i][j], slot.uvMatrix.m[i][j]);
}

TEST_F(ObjectMaterialTest, ReadsEarlierKeyLists) {
  // Version 201 kept a shininess step, and its other surface values stay.
  ObjectMaterial old = Slot();
  LoadInto(old,
           "Version=201\r\nMaterial=data\\region\\paver726.jpg\r\nMatSize=40\r\nMatAngle=0\r\n"
           "MatOffset=0,0\r\nShininess=3\r\nEnableBump=1\r\n");
  // Step 3 reads as roughness 60. The text has no DefaultRender key, so that flag stays on.
  EXPECT_FLOAT_EQ(old.roughness, 60.0f);
  EXPECT_TRUE(old.defaultRender);
  EXPECT_FLOAT_EQ(old.size, 40.0f);

  // Version 202 wrote a bump scale after the transparency.
  ObjectMaterial v202 = Slot();
  LoadInto(v202,
           "Version=202\r\nMaterial=data\\region\\paver726.jpg\r\nMatSize=40\r\nMatAngle=0\r\n"
           "MatOffset=0,0\r\nDefaultRender=0\r\nPbr=1,2,3\r\nTransp=4\r\nBumpScale=1\r\n"
           "Next=1\r\n");
  EXPECT_FALSE(v202.defaultRender);
  EXPECT_FLOAT_EQ(v202.emission, 3.0f);
  EXPECT_FLOAT_EQ(v202.transparency, 4.0f);

  // Without a size the owner's stays, and 0 becomes the texture's width; without offsets
  // they are 0.
  ObjectMaterial bare = Slot();
  bare.size = 0.0f;
  bare.offsetX = 7.0f;
  LoadInto(bare, "Material=data\\region\\paver726.jpg\r\n");
  EXPECT_FLOAT_EQ(bare.size, 48.0f);
  EXPECT_FLOAT_EQ(bare.offsetX, 0.0f);
}

TEST_F(ObjectMaterialTest, TextureTexts) {
  ObjectMaterial slot = Slot();
  // A solid colour after a file name wins.
  EXPECT_FALSE(slot.SetFromText("data\\region\\paver726.jpg*0*C4278190335"));
  EXPECT_EQ(slot.TextureName(), "*0*C4278190335");
  EXPECT_FALSE(slot.SetFromText(""));
  EXPECT_EQ(slot.colorTex.get(), DefaultWhiteMap());

  // The copy form of one slot pasted into another sets all eleven values.
  ObjectMaterial source = Slot();
  source.SetTexture(GetTexture(kPaver, 0), false);
  source.size = 33.0f;
  source.angle = 45.0f;
  source.offsetX = 1.0f;
  source.offsetY = 2.0f;
  source.defaultRender = false;
  source.metallic = 10.0f;
  source.roughness = 20.0f;
  source.emission = 30.0f;
  source.transparency = 40.0f;
  // The string passed in is also a request: "copy" asks the texture row for the full form instead
  // of the plain name.
  std::string copy = "copy";
  ASSERT_TRUE(source.GetProp(13, copy, nullptr));
  // The fields are texture, form version 2, angle, size, both offsets, default rendering,
  // metallic, roughness, emission and transparency. Angle comes before size here, the reverse of
  // the saved keys.
  EXPECT_EQ(copy,
            "data\\region\\paver726.jpg?2?45.000000?33.000000?1.000000?2.000000?0?10.000000?"
            "20.000000?30.000000?40.000000");
  ObjectMaterial target = Slot();
  ASSERT_TRUE(target.SetProp(13, copy, nullptr));
  EXPECT_EQ(Saved(target), Saved(source));

  // Another field count or form version sets only the texture.
  ObjectMaterial partial = Slot();
  // Eleven fields but form version 3, so the angle of 1 is not taken; the next text has version 2
  // but only four fields. The result is false although the texture changes.
  EXPECT_FALSE(partial.SetFromText("data\\region\\paver726.jpg?3?1?2?3?4?0?1?2?3?4"));
  EXPECT_EQ(partial.TextureName(), kPaver);
  EXPECT_FLOAT_EQ(partial.angle, 0.0f);
  EXPECT_FALSE(partial.SetFromText("data\\deck_fence\\wood8.jpg?2?1?2"));
  EXPECT_EQ(partial.TextureName(), kWood);
}

TEST_F(ObjectMaterialTest, APlainNameKeepsTheSizeOfAPictureOfTheSameTitle) {
  ObjectMaterial slot = Slot();
  slot.SetProp(13, kPaver, nullptr);
  EXPECT_FLOAT_EQ(slot.size, 48.0f);
  slot.SetProp(14, "60", nullptr);
  // Taking the size afresh would give 36, as this picture has no description; the matching title
  // keeps the typed 60. Wood has another title, so its own 96 replaces it.
  slot.SetProp(13, kOtherPaver, nullptr);
  EXPECT_FLOAT_EQ(slot.size, 60.0f);
  slot.SetProp(13, kWood, nullptr);
  EXPECT_FLOAT_EQ(slot.size, 96.0f);
}

TEST_F(ObjectMaterialTest, TheTextureRowCarriesTheMappingBlock) {
  ObjectMaterial source = Slot();
  source.SetProp(13, kPaver, nullptr);
  source.angle = 30.0f;
  source.defaultRender = false;
  PropExtra extra;
  // Any text other than "copy" is simply overwritten with the plain name; the mapping values
  // travel in the extra's buffer.
  std::string value = "anything";
  ASSERT_TRUE(source.GetProp(13, value, &extra));
  EXPECT_EQ(value, kPaver);
  ASSERT_GT(extra.buffers.size(), ObjectMaterial::kMappingSlot);
  EXPECT_EQ(extra.buffers[ObjectMaterial::kMappingSlot].size(), 32u);

  ObjectMaterial target = Slot();
  // The name says wood but the block comes from the paver's slot, and the block wins: the size is
  // 48, not wood's 96.
  target.SetProp(13, kWood, &extra);
  EXPECT_FLOAT_EQ(target.angle, 30.0f);
  EXPECT_FALSE(target.defaultRender);
  EXPECT_FLOAT_EQ(target.size, 48.0f);

  // Without a block nothing else is taken.
  PropExtra empty;
  ObjectMaterial other = Slot();
  other.angle = 10.0f;
  other.SetProp(13, kPaver, &empty);
  EXPECT_FLOAT_EQ(other.angle, 10.0f);
}

TEST_F(ObjectMaterialTest, RowsAndTheirIds) {
  ObjectMaterial slot = Slot(40);
  slot.SetTexture(GetTexture(kPaver, 0), false);
  slot.UpdateUVTransform();
  std::vector<Prop> props;
  slot.GetProps(props);
  ASSERT_EQ(props.size(), 10u);
  for (int j = 0; j < 10; ++j) EXPECT_EQ(props[static_cast<size_t>(j)].id, 40 + j);
  EXPECT_EQ(props[0].type, kTexturePropType);
  EXPECT_EQ(props[0].value, kPaver);
  EXPECT_EQ(props[0].unit, slot.libraryFolders);
  EXPECT_EQ(props[0].int1, 77);
  EXPECT_EQ(props[0].int2, 2);
  // Offsets and surface rows offered, transparency withheld for good.
  EXPECT_EQ(props[3].extra, "0");
  EXPECT_EQ(props[8].extra, "1");
  // The ids just outside the slot's rows, 40 to 49, are refused for reading and writing alike.
  for (int32_t id : {39, 50}) {
    std::string value;
    EXPECT_FALSE(slot.GetProp(id, value, nullptr));
    EXPECT_FALSE(slot.SetProp(id, "1", nullptr));
  }
  std::string size;
  ASSERT_TRUE(slot.GetProp(41, size, nullptr));
  // Row values carry six decimals, unlike the saved MatSize.
  EXPECT_EQ(size, "48.000000");
}

TEST_F(ObjectMaterialTest, ApplyingAToolsValues) {
  ObjectMaterial slot = Slot();
  slot.SetTexture(GetTexture(kWood, 0), false);
  slot.angle = 20.0f;
  slot.transparency = 50.0f;
  slot.metallic = 30.0f;
  // A list with only the texture row still resets the mapping: size comes from the new texture,
  // angle and transparency go to 0, while metallic keeps its 30.
  slot.ApplyPropValues({Prop(13, kPaver, kTexturePropType)});
  EXPECT_EQ(slot.TextureName(), kPaver);
  EXPECT_FLOAT_EQ(slot.size, 48.0f);
  EXPECT_FLOAT_EQ(slot.angle, 0.0f);
  EXPECT_FLOAT_EQ(slot.transparency, 0.0f);
  EXPECT_FLOAT_EQ(slot.metallic, 30.0f);
  slot.ApplyPropValues({});
  EXPECT_EQ(slot.colorTex.get(), DefaultWhiteMap());
}

TEST_F(ObjectMaterialTest, CopiesShareTheirTextures) {
  ObjectMaterial slot = Slot();
  slot.SetTexture(GetTexture(kPaver, 0), false);
  Texture* paver = slot.colorTex.get();
  // The count is compared with this starting value, so it does not matter who else holds the
  // texture.
  const int before = paver->refCount();
  {
    // The inner block ends the copy's life before the last check, which shows that its reference
    // is given back.
    ObjectMaterial copy = slot;
    EXPECT_EQ(paver->refCount(), before + 1);
  }
  EXPECT_EQ(paver->refCount(), before);
}

}  // namespace
}  // namespace caldrix
