/*
 * Checks how a material is built, named, saved, read back, compared and sorted, working on
 * pictures put in place for each test. Values take three ways in: from a colour or an object's
 * material slot, from key=value text, and from binary records of several layouts. The tests often
 * go through one of these, save again and compare the results. Name rules and texture paths recur
 * throughout, because both change the shader, type, tint or maps while a material is being read.
 * The last test covers the code page decoding that the oldest records' 8-bit names depend on.
 */
#include "materials/material.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "materials/materiallibrary.h"
#include "materials/objectmaterial.h"
#include "persist/dynmemstream.h"
#include "persist/memstream.h"
#include "persist/persiststream.h"
#include "platform/codepage.h"
#include "render/textures/texturespec.h"

namespace caldrix {
namespace {

// Adds the pictures these tests use and helpers that turn a material into text or bytes and back.
// The raw record helpers also let tests damage single fields at known offsets.
class MaterialTest : public test::MaterialLibrary {
 protected:
  // The pictures are put in place before Start. The paver has companion "~b" and "~p" pictures
  // under detail and the lawn has none, so tests can tell a bump or PBR map found by name from a
  // default one.
  void SetUp() override {
    MaterialLibrary::SetUp();
    PutPicture("data/region/paver.dds");
    PutPicture("data/region/detail/paver~b.dds");
    PutPicture("data/region/detail/paver~p.dds");
    PutPicture("data/region/lawn.dds");
    Start();
  }

  // The key=value text a material saves (UTF-8, lines joined by "\n").
  static std::string SavedText(const Material& material) {
    return test::WrittenText([&](PersistStream& writer) { material.Save(writer); });
  }
  static Material LoadedFrom(const std::string& text) {
    // The reader is only a reference obtained from source, so source stays a named local until
    // Load has finished.
    test::TextReader source(text);
    PersistStream& reader = source.reader();
    Material material;
    material.Load(reader);
    return material;
  }
  static std::vector<uint8_t> Binary(const Material& material) {
    DynMemStream stream;
    // An EXPECT is used because the ASSERT macros return without a value and so do not compile in
    // a function that returns bytes.
    EXPECT_TRUE(material.WriteBinary(stream, nullptr));
    std::vector<uint8_t> bytes(static_cast<size_t>(stream.Size()));
    // Writing leaves the stream position at the end, so it goes back to the start before the bytes
    // are read out.
    stream.Seek(0);
    stream.Read(bytes.data(), bytes.size());
    return bytes;
  }
  static bool ReadBinary(const std::vector<uint8_t>& bytes, int version, Material& out) {
    MemStream stream;
    stream.Attach(static_cast<const void*>(bytes.data()), bytes.size(), TextMode::kUtf16);
    // The caller supplies the layout version. The same bytes can therefore be tried under several
    // versions, as the damaged record test does.
    return out.ReadBinary(stream, version, nullptr);
  }
  // A record of the newest layout with the given name and path.
  static std::vector<uint8_t> Record(const std::u16string& name, const std::u16string& path) {
    // The header is 124 bytes, zero unless set here: tag at 0, name length at 4, colour at 12,
    // path length at 44. The texts follow it, name first. "Brick" with the paver path gives 124 +
    // 12 + 44 = 180 bytes.
    std::vector<uint8_t> bytes(124, 0);
    auto put = [&bytes](size_t at, uint32_t value) { std::memcpy(&bytes[at], &value, 4); };
    put(0, kMaterialTag);
    // Lengths count UTF-16 units including the terminator, so "Brick" is stored as 6. The loop
    // below must then add the two zero bytes after each text, or the path would start at the wrong
    // place.
    put(4, static_cast<uint32_t>(name.size() + 1));
    const float color[4] = {0.5f, 0.25f, 1.0f, 1.0f};
    std::memcpy(&bytes[12], color, 16);
    put(44, static_cast<uint32_t>(path.size() + 1));
    put(48, 2);
    for (const std::u16string* text : {&name, &path}) {
      for (char16_t unit : *text) {
        // Each unit goes out low byte first, whatever the byte order of the machine.
        bytes.push_back(static_cast<uint8_t>(unit));
        bytes.push_back(static_cast<uint8_t>(unit >> 8));
      }
      bytes.push_back(0);
      bytes.push_back(0);
    }
    return bytes;
  }
};

TEST_F(MaterialTest, DefaultsAndConstructors) {
  Material material;
  EXPECT_EQ(material.shader, kMeshShader);
  EXPECT_EQ(material.colorTex.get(), DefaultWhiteMap());
  EXPECT_EQ(material.bumpTex.get(), DefaultBumpMap());
  EXPECT_EQ(material.pbrTex.get(), DefaultWhiteMap());
  EXPECT_FLOAT_EQ(material.pbr[1], 0.4f);

  Texture* paver = GetTexture("data\\region\\paver.dds", 0);
  // With -1 for the shader and an opaque colour, the material ends up with the mesh shader. Its
  // bump and PBR maps are found from the picture's own name.
  Material colored = Material::FromColor({1, 0, 0, 1}, paver, 46, -1, true);
  EXPECT_EQ(colored.shader, kMeshShader);
  EXPECT_EQ(colored.type, 46);
  EXPECT_EQ(colored.colorTex.get(), paver);
  EXPECT_EQ(colored.bumpTex->name(), "data\\region\\detail\\paver~b.dds");
  EXPECT_EQ(colored.pbrTex->name(), "data\\region\\detail\\paver~p.dds");
  EXPECT_TRUE(colored.HasPbrTexture());
  // The switch overrules a map that is present: pbrTex still holds the paver's picture, yet the
  // material counts as having none.
  colored.noPbrTex = true;
  EXPECT_FALSE(colored.HasPbrTexture());
}

TEST_F(MaterialTest, CopiesCountTheirTextures) {
  Texture* paver = GetTexture("data\\region\\paver.dds", 0);
  // The count is taken after the lookup, so references held elsewhere are already in it and only
  // those of the materials are measured.
  const int before = paver->refCount();
  {
    Material a = Material::FromColor({1, 1, 1, 1}, paver, 0, -1, false);
    Material b = a;
    Material c;
    c = b;
    // One reference each for the constructed, the copy-constructed and the assigned material.
    // Leaving the block must give back all three.
    EXPECT_EQ(paver->refCount(), before + 3);
  }
  EXPECT_EQ(paver->refCount(), before);
}

// Marks and "shader_" words of model-file names, as the read of a record applies them.
TEST_F(MaterialTest, NameRules) {
  // One row holds a name and opacity going in, then the name, type, shader, opacity and PBR values
  // expected after the rules.
  struct Case {
    std::string name;
    float opacity;
    std::string wantName;
    int wantType;
    int wantShader;
    float wantOpacity;
    float wantPbr[3];
  };
  // A mark after a comma is cut off together with the spaces around the comma, in either letter
  // case, while a whole name such as "roughcut" is kept. The glass and chrome words clear the
  // name; the other shader words leave it. Digits straight after "shader_fur" change the PBR
  // values, but "-3" counts as no digits. The last two rows bracket the opacity limit: 0.9
  // switches to shader 125 and 0.96 does not.
  const Case cases[] = {
      {"Stone, rc", 1.0f, "Stone", 47, 8, 1.0f, {0, 0.4f, 0}},
      {"Stone ,RF", 1.0f, "Stone", 51, 8, 1.0f, {0, 0.4f, 0}},
      {"roughcut", 1.0f, "roughcut", 47, 8, 1.0f, {0, 0.4f, 0}},
      {"ROUGHFACE", 1.0f, "ROUGHFACE", 51, 8, 1.0f, {0, 0.4f, 0}},
      {"pane shader_glass", 1.0f, "", 0, 125, 0.05f, {0, 1, 0}},
      {"coat shader_fur12", 1.0f, "coat shader_fur12", 0, 25, 1.0f, {0, 1.0f, 0.5f}},
      {"coat shader_fur", 1.0f, "coat shader_fur", 0, 25, 1.0f, {0, 0.5f, 0}},
      {"coat shader_fur-3", 1.0f, "coat shader_fur-3", 0, 25, 1.0f, {0, 0.5f, 0}},
      {"a shader_chrome", 1.0f, "", 0, 8, 1.0f, {1, 0.925f, 0}},
      {"a shader_mirror", 1.0f, "a shader_mirror", 0, 126, 1.0f, {0, 1, 0}},
      {"a shader_window", 1.0f, "a shader_window", 0, 126, 0.5f, {0, 1, 0}},
      {"a Shader_Plant", 1.0f, "a Shader_Plant", 0, 15, 1.0f, {0, 0.2f, 0}},
      {"a shader_hair", 1.0f, "a shader_hair", 0, 26, 1.0f, {0, 0.4f, 0}},
      {"a shader_unknown", 1.0f, "a shader_unknown", 0, 8, 1.0f, {0, 0.4f, 0}},
      {"translucent", 0.9f, "translucent", 0, 125, 0.9f, {0, 0.4f, 0}},
      {"nearly opaque", 0.96f, "nearly opaque", 0, 8, 0.96f, {0, 0.4f, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Material material;
    material.name = c.name;
    // The opacity must be set before the rules run, because they choose the shader from it as well
    // as from the name.
    material.color.w = c.opacity;
    material.ApplyNameRules("data\\region\\paver.dds", nullptr);
    EXPECT_EQ(material.name, c.wantName);
    EXPECT_EQ(material.type, c.wantType);
    EXPECT_EQ(material.shader, c.wantShader);
    EXPECT_FLOAT_EQ(material.color.w, c.wantOpacity);
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(material.pbr[i], c.wantPbr[i]) << i;
  }
}

TEST_F(MaterialTest, RoughStoneKindsTakeTheirBumpAndSaveName) {
  // The bump maps are fetched inside the test body, after SetUp has run.
  for (const auto& [mark, type, bump] :
       {std::tuple{"rc", 47, RoughCutBumpMap()}, std::tuple{"rf", 51, RoughFaceBumpMap()}}) {
    Material material;
    material.name = std::string("Granite,") + mark;
    material.ApplyNameRules("data\\region\\paver.dds", nullptr);
    EXPECT_EQ(material.type, type);
    EXPECT_EQ(material.bumpTex.get(), bump);
    // The save name is the word for the kind, not "Granite". Read back, "roughcut" gives type 47
    // again, as the name table above shows.
    EXPECT_EQ(material.GetSaveName(), type == 47 ? "roughcut" : "roughface");
  }
}

TEST_F(MaterialTest, ATexturePathResetsTheTint) {
  Material material;
  // Colour and opacity both differ from their defaults, so the checks show that only the colour
  // part goes back to white. The remaining 0.5 opacity then selects the alpha shader.
  material.color = {0.2f, 0.3f, 0.4f, 0.5f};
  material.ApplyNameRules("data\\region\\lawn.dds", nullptr);
  EXPECT_EQ(material.colorTex->name(), "data\\region\\lawn.dds");
  EXPECT_FLOAT_EQ(material.color.x, 1.0f);
  EXPECT_FLOAT_EQ(material.color.w, 0.5f);
  EXPECT_EQ(material.shader, kAlphaMeshShader);
}

TEST_F(MaterialTest, SaveNameRestoresTheShaderWhenReadBack) {
  // For these shaders the save name must carry a word that the name rules map back to the same
  // number. A shader added to one side only would be lost on saving.
  for (int shader : {9, 10, 11, 12, 14, 15, 23, 24, 102, 126}) {
    Material material;
    material.shader = shader;
    Material back;
    back.name = material.GetSaveName();
    // No path is given and the opacity is still 1, so the shader can come from the name alone.
    back.ApplyNameRules({}, nullptr);
    EXPECT_EQ(back.shader, shader) << material.GetSaveName();
  }
}

TEST_F(MaterialTest, KeyFormRoundTripsByteForByte) {
  // The tint has to be white here: a texture path read back resets it, so another tint would not
  // survive the round trip.
  Material textured =
      Material::FromColor({1, 1, 1, 1}, GetTexture("data\\region\\paver.dds", 0), 12, -1, true);
  textured.name = "Deck boards";
  textured.uvMat0 = {0.5f, 0.25f, 0, 0.125f};
  textured.uvMat1 = {-0.25f, 0.5f, 0, 0.75f};
  textured.pbr[0] = 0.3f;
  textured.cull = false;
  textured.clamp = true;
  textured.shaderParm = 2.5f;
  // A plain colour: no texture, so the tint stays.
  Material plain = Material::FromColor({0.2f, 0.4f, 0.6f, 1.0f}, nullptr, 0, -1, false);
  // The tint 0.2, 0.4, 0.6 becomes the bytes 0x33, 0x66, 0x99 under an alpha of 0xFF. That is
  // 0xFF336699, or 4281558681, the Color value looked for below.
  plain.name = "Paint";
  plain.noPbrTex = true;
  for (const Material* material : {&textured, &plain}) {
    const std::string text = SavedText(*material);
    const Material back = LoadedFrom(text);
    // Equal text proves only the fields the text carries, so the texture, cull and clamp are also
    // compared directly.
    EXPECT_EQ(SavedText(back), text);
    EXPECT_EQ(back.colorTex.get(), material->colorTex.get());
    EXPECT_EQ(back.cull, material->cull);
    EXPECT_EQ(back.clamp, material->clamp);
  }
  const std::string text = SavedText(textured);
  EXPECT_EQ(text.substr(0, 13), "Version=101\r\n") << text;
  EXPECT_NE(text.find("ColorTex=data\\region\\paver.dds"), std::string::npos) << text;
  // Colours are packed alpha, red, green, blue from the top byte down.
  EXPECT_NE(SavedText(plain).find("Color=4281558681\r\n"), std::string::npos);
  // The plain material does hold a texture, the default white map, but it is saved as an empty
  // path. Reading it back therefore leaves the tint alone.
  EXPECT_NE(SavedText(plain).find("ColorTex=\r\n"), std::string::npos);

  // A texture path read back resets the tint.
  Material tinted = textured;
  tinted.color = {0.5f, 0.5f, 0.5f, 1.0f};
  EXPECT_FLOAT_EQ(LoadedFrom(SavedText(tinted)).color.x, 1.0f);
}

TEST_F(MaterialTest, KeyFormDefaultsOfMissingKeys) {
  // Once the version is accepted, a missing key reads as zero or false, not as the constructor's
  // value. Opacity becomes 0 and cull becomes false, where a fresh material has 1 and true.
  const Material transparentBlack = LoadedFrom("Version=101\r\nName=x\r\n");
  EXPECT_EQ(transparentBlack.name, "x");
  EXPECT_FLOAT_EQ(transparentBlack.color.w, 0.0f);
  EXPECT_FLOAT_EQ(transparentBlack.color.x, 0.0f);
  EXPECT_FLOAT_EQ(transparentBlack.uvMat0.x, 0.0f);
  EXPECT_FALSE(transparentBlack.cull);
  EXPECT_EQ(transparentBlack.colorTex.get(), DefaultWhiteMap());

  // Without a version of at least 100 nothing is read.
  for (const std::string text : {"Name=y\r\nColor=0\r\n", "Version=99\r\nName=y\r\n"}) {
    const Material unchanged = LoadedFrom(text);
    EXPECT_EQ(unchanged.name, "");
    // "Color=0" would have made the opacity 0, so a value of 1 shows that the key was skipped.
    EXPECT_FLOAT_EQ(unchanged.color.w, 1.0f);
    EXPECT_TRUE(unchanged.cull);
  }
}

TEST_F(MaterialTest, BinaryRecordRoundTrips) {
  // A textured material: its tint is white, which a texture path read back gives.
  Material material = Material::FromColor({1.0f, 1.0f, 1.0f, 0.5f},
                                          GetTexture("data\\region\\paver.dds", 0), 0, -1, true);
  // The name takes 7 bytes in UTF-8 but 5 units in UTF-16. The record counts units, so the name
  // fills (5 + 1) * 2 = 12 bytes and the whole record 180.
  material.name = "Čedič";
  material.uvMat0 = {2, 0, 0, 0.5f};
  material.noPbrTex = true;
  material.clamp = true;
  material.cull = false;
  material.shaderParm = 3.0f;
  const std::vector<uint8_t> bytes = Binary(material);
  // Header, name and path with their terminators.
  EXPECT_EQ(bytes.size(),
            124u + (5 + 1) * 2 + (std::string("data\\region\\paver.dds").size() + 1) * 2);
  Material back;
  // Version 0 is accepted too and read in the newest layout.
  ASSERT_TRUE(ReadBinary(bytes, 0, back));
  EXPECT_EQ(back.name, "Čedič");
  EXPECT_EQ(back.colorTex.get(), material.colorTex.get());
  EXPECT_FLOAT_EQ(back.uvMat0.x, 2.0f);
  EXPECT_TRUE(back.noPbrTex);
  EXPECT_TRUE(back.clamp);
  EXPECT_FALSE(back.cull);
  EXPECT_FLOAT_EQ(back.shaderParm, 3.0f);
  EXPECT_EQ(back.shader, kAlphaMeshShader);
  // Comparing the rewritten bytes also covers record fields that have no check of their own above.
  EXPECT_EQ(Binary(back), bytes);
}

TEST_F(MaterialTest, BinaryRecordOfThePlainWhiteTextureKeepsItsTint) {
  Material material;
  material.color = {0.1f, 0.2f, 0.3f, 1.0f};
  const std::vector<uint8_t> bytes = Binary(material);
  uint32_t pathLength = 0;
  std::memcpy(&pathLength, &bytes[44], 4);
  // A length of 1 is the terminator alone: the default white map is written as an empty path. With
  // no path to read, the tint below is not reset to white.
  EXPECT_EQ(pathLength, 1u);
  Material back;
  ASSERT_TRUE(ReadBinary(bytes, 108, back));
  EXPECT_EQ(back.colorTex.get(), DefaultWhiteMap());
  EXPECT_FLOAT_EQ(back.color.y, 0.2f);
}

TEST_F(MaterialTest, OlderBinaryRecords) {
  // 105 and 106: the short header, PBR values only with flag 2 (or without a path).
  std::vector<uint8_t> record(76, 0);
  // The name length 3 is "ab" plus its terminator, while a path length of 0 means that not even a
  // terminator follows. Flag 2 is left out, so the PBR values checked below are read because there
  // is no path.
  const uint32_t tag = kMaterialTag106, nameLength = 3, pathLength = 0, flags = 1;
  std::memcpy(&record[0], &tag, 4);
  std::memcpy(&record[4], &nameLength, 4);
  const float color[4] = {1, 0, 0, 1}, pbr[3] = {0.5f, 0.6f, 0.7f};
  std::memcpy(&record[12], color, 16);
  // In this layout the PBR values follow the 16 colour bytes directly, which puts the path length
  // at 40 and the flags at 44.
  std::memcpy(&record[28], pbr, 12);
  std::memcpy(&record[40], &pathLength, 4);
  std::memcpy(&record[44], &flags, 4);
  for (char16_t unit : std::u16string(u"ab")) {
    record.push_back(static_cast<uint8_t>(unit));
    record.push_back(0);
  }
  record.push_back(0);
  record.push_back(0);
  Material m106;
  ASSERT_TRUE(ReadBinary(record, 106, m106));
  EXPECT_EQ(m106.name, "ab");
  EXPECT_FALSE(m106.cull);
  EXPECT_FLOAT_EQ(m106.pbr[2], 0.7f);
  EXPECT_FLOAT_EQ(m106.color.x, 1.0f);

  // 102 to 104: names in the 8-bit code page, paths 8-bit or UTF-16 after a mark.
  SetLegacyMaterialCodePage("CP1252");
  // This layout has a fixed size and no lengths: name at 4, path at 260, each 256 bytes wide, then
  // the colour at 516, which ends at 532. The zero fill terminates both texts.
  std::vector<uint8_t> legacy(532, 0);
  const uint32_t legacyTag = kMaterialTagLegacy;
  std::memcpy(&legacy[0], &legacyTag, 4);
  const char name[] = "Caf\xE9";
  std::memcpy(&legacy[4], name, 4);
  const std::u16string path = u"data\\region\\paver.dds";
  // 0xFF 0xFE is the UTF-16 little-endian byte order mark. The path itself starts after it, at
  // 262.
  legacy[260] = 0xFF;
  legacy[261] = 0xFE;
  std::memcpy(&legacy[262], path.data(), path.size() * 2);
  const float legacyColor[4] = {0.5f, 0.5f, 0.5f, 0.8f};
  std::memcpy(&legacy[516], legacyColor, 16);
  Material m103;
  ASSERT_TRUE(ReadBinary(legacy, 103, m103));
  EXPECT_EQ(m103.name, "Café");
  EXPECT_EQ(m103.colorTex->name(), "data\\region\\paver.dds");
  EXPECT_FLOAT_EQ(m103.color.w, 0.8f);

  std::vector<uint8_t> narrowPath = legacy;
  // The whole field is cleared first, because the UTF-16 path is longer than the 20 bytes written
  // next and its tail would otherwise remain.
  std::memset(&narrowPath[260], 0, 256);
  std::memcpy(&narrowPath[260], "data\\region\\lawn.dds", 20);
  Material m102;
  ASSERT_TRUE(ReadBinary(narrowPath, 102, m102));
  EXPECT_EQ(m102.colorTex->name(), "data\\region\\lawn.dds");
  // The code page is set outside the material and outlasts it, so the system's page is put back
  // for later tests.
  SetLegacyMaterialCodePage(platform::SystemAnsiCodePage());
}

// A bad record fails that material alone: false, one log line, the default material.
TEST_F(MaterialTest, DamagedBinaryRecordsGiveTheDefaultMaterial) {
  std::vector<uint8_t> good = Record(u"Brick", u"data\\region\\paver.dds");
  std::vector<uint8_t> wrongTag = good;
  wrongTag[0] ^= 0xFF;
  std::vector<uint8_t> hugeName = good;
  // Far more units than the 180-byte record can hold, so the reader has to refuse the length
  // rather than go by it.
  const uint32_t huge = 0x7FFFFFFF;
  std::memcpy(&hugeName[4], &huge, 4);
  std::vector<uint8_t> hugePath = good;
  std::memcpy(&hugePath[44], &huge, 4);
  // 130 bytes end inside the name, after 3 of its 6 units. The 60 bytes of the next record end
  // inside the header, past the path length.
  std::vector<uint8_t> truncated(good.begin(), good.begin() + 130);
  std::vector<uint8_t> shortHeader(good.begin(), good.begin() + 60);
  struct Case {
    const char* what;
    const std::vector<uint8_t>* bytes;
    int version;
  };
  // The two version rows use the undamaged bytes, so the version number alone must cause the
  // refusal.
  const Case cases[] = {{"wrong tag", &wrongTag, 108},       {"name length", &hugeName, 108},
                        {"path length", &hugePath, 108},     {"truncated", &truncated, 108},
                        {"short header", &shortHeader, 108}, {"version 101", &good, 101},
                        {"version 109", &good, 109}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Material material;
    // Values other than the defaults go in first. The checks then show that a failed read resets
    // the material instead of leaving it as it was.
    material.name = "before";
    material.type = 12;
    EXPECT_FALSE(ReadBinary(*c.bytes, c.version, material));
    EXPECT_EQ(material.name, "");
    EXPECT_EQ(material.type, 0);
    EXPECT_EQ(material.colorTex.get(), DefaultWhiteMap());
  }
  Material fine;
  // The record the damaged ones were made from does read, so the failures above come from the
  // damage and not from the helper.
  ASSERT_TRUE(ReadBinary(good, 107, fine));
  EXPECT_EQ(fine.name, "Brick");
}

TEST_F(MaterialTest, Comparisons) {
  Texture* paver = GetTexture("data\\region\\paver.dds", 0);
  Texture* lawn = GetTexture("data\\region\\lawn.dds", 0);
  const Material a = Material::FromColor({0.5f, 0.5f, 0.5f, 1}, paver, 0, 8, false);
  const Material b = Material::FromColor({0.5f, 0.5f, 0.5f, 1}, paver, 0, 8, false);
  EXPECT_TRUE(a.Equals(b, Material::kExact));
  Material otherBump = b;
  otherBump.SetBumpTexture(RoughCutBumpMap());
  EXPECT_FALSE(a.Equals(otherBump, Material::kExact));
  EXPECT_FALSE(a.Equals(otherBump, Material::kVisual));
  Material otherShader = b;
  // Shader and type count only in the exact comparison. The key is set to 0 so that no cached
  // value stands for the old shader.
  otherShader.shader = 125;
  otherShader.type = 5;
  otherShader.key = 0;
  EXPECT_FALSE(a.Equals(otherShader, Material::kExact));
  EXPECT_TRUE(a.Equals(otherShader, Material::kVisual));
  // The visual comparison allows one step of 255 per colour and one percent of opacity.
  Material nearly = b;
  // Red is off by exactly one step of 255 and opacity by 0.01, both just within the tolerance.
  // Three steps of red below are too many.
  nearly.color = {0.5f + 1.0f / 255.0f, 0.5f, 0.5f, 0.99f};
  EXPECT_TRUE(a.Equals(nearly, Material::kVisual));
  nearly.color.x = 0.5f + 3.0f / 255.0f;
  EXPECT_FALSE(a.Equals(nearly, Material::kVisual));
  const Material lawnMaterial = Material::FromColor({0.5f, 0.5f, 0.5f, 1}, lawn, 0, 8, false);
  EXPECT_FALSE(a.Equals(lawnMaterial, Material::kVisual));
}

TEST_F(MaterialTest, KeyIsCachedUntilCleared) {
  Material material;
  const int32_t key = material.GetKey();
  EXPECT_NE(key, 0);
  material.color.x = 0.0f;
  // Writing a field directly does not refresh the key. Code that does so must set key to 0, which
  // means "not computed"; SetColorTexture does it itself.
  EXPECT_EQ(material.GetKey(), key);
  material.key = 0;
  EXPECT_NE(material.GetKey(), key);
  material.SetColorTexture(GetTexture("data\\region\\paver.dds", 0));
  EXPECT_EQ(material.key, 0);
}

// The key picks the bucket a mesh is drawn from, so it must not depend on where a texture lies
// in memory: that changes from run to run, and with it which of two surfaces at one depth
// shows. Two textures at different addresses but of the same serial number give one key.
TEST_F(MaterialTest, KeyFollowsTheTexturesSerialNumberNotItsAddress) {
  Texture* paver = GetTexture("data\\region\\paver.dds", 0);
  Texture* lawn = GetTexture("data\\region\\lawn.dds", 0);
  ASSERT_TRUE(paver && lawn && paver != lawn);
  // A new material for each call keeps a cached key from hiding a difference.
  auto keyWith = [](Texture* texture) {
    Material material;
    material.colorTex = ResRef<Texture>(texture);
    return material.GetKey();
  };
  EXPECT_NE(keyWith(paver), keyWith(lawn));
  // The test changes the serial of the library's own texture, so the old number is kept and put
  // back afterwards.
  const int32_t lawnSerial = lawn->serial;
  lawn->serial = paver->serial;
  EXPECT_EQ(keyWith(paver), keyWith(lawn));
  lawn->serial = lawnSerial;
  // Serial 0 still counts as a texture.
  const int32_t paverSerial = paver->serial;
  paver->serial = 0;
  // A key built from the serial alone could not tell serial 0 from no texture at all, and the two
  // must differ.
  EXPECT_NE(keyWith(paver), keyWith(nullptr));
  paver->serial = paverSerial;
}

TEST_F(MaterialTest, SortDistanceOnlyForTransparentShaders) {
  Material material;
  Matrix world;
  world.TranslateXYZ(100, 200, 300);
  // The two points are about 370 apart, yet the default opaque material gives this fixed large
  // value, so the position plays no part. Whole numbers of this size are exact in a float.
  EXPECT_FLOAT_EQ(material.GetSortDistance(world, {1, 2, 3}), 9999998.0f);
}

TEST_F(MaterialTest, SolidColourTexturesBecomeTheColour) {
  TextureSpec red;
  red.kind = kTextureSolidColour;
  // Texture specs keep red in the lowest byte and alpha in the highest, so this is opaque red. The
  // key form's Color has red and blue the other way round.
  red.colour = 0xFF0000FFu;
  Material material;
  material.color.w = 0.5f;
  // The solid-colour texture is not kept: its colour moves into the tint and the default white map
  // takes its place.
  material.SetColorTexture(GetTexture(FormatTextureSpec(red), 0));
  EXPECT_EQ(material.colorTex.get(), DefaultWhiteMap());
  EXPECT_FLOAT_EQ(material.color.x, 1.0f);
  EXPECT_FLOAT_EQ(material.color.y, 0.0f);
  // Colour texts are opaque: the opacity stays.
  EXPECT_FLOAT_EQ(material.color.w, 0.5f);

  // A picture makes the tint white again; a plain colour shows as a solid-colour texture,
  // a tinted picture as the picture with that tint.
  material.color = {0, 0, 1, 1};
  // Opaque blue in the same byte order is 0xFFFF0000, which is 4294901760 in decimal.
  EXPECT_EQ(material.GetDisplayTexture()->name(), "*0*C4294901760");
  material.SetColorTexture(GetTexture("data\\region\\lawn.dds", 0));
  EXPECT_FLOAT_EQ(material.color.z, 1.0f);
  // With a white tint no new texture is needed, and the picture itself is returned.
  EXPECT_EQ(material.GetDisplayTexture(), material.colorTex.get());
  material.color = {1, 0, 0, 1};
  const TextureSpec tinted = ParseTextureSpec(material.GetDisplayTexture()->name());
  EXPECT_EQ(tinted.name, "data\\region\\lawn.dds");
  EXPECT_EQ(tinted.tint, 0xFF0000FFu);
}

TEST_F(MaterialTest, FilledFromAnObjectMaterialSlot) {
  ObjectMaterial slot;
  slot.SetTexture(GetTexture("data\\region\\paver.dds", 0), false);
  slot.size = 72.0f;
  // The size was written directly, so the transform is recomputed before the material copies
  // values from it.
  slot.UpdateUVTransform();
  // With this off, the slot's own percentages apply: transparency 30 gives opacity 0.7 and so the
  // alpha shader, metallic 20 gives 0.2 and roughness 70 gives 0.7. The PBR map is then the
  // default white one.
  slot.defaultRender = false;
  slot.transparency = 30.0f;
  slot.metallic = 20.0f;
  slot.roughness = 70.0f;
  Material material = Material::FromObjectMaterial(slot, 12, -1);
  EXPECT_EQ(material.type, 12);
  EXPECT_EQ(material.shader, kAlphaMeshShader);
  EXPECT_FLOAT_EQ(material.color.w, 0.7f);
  EXPECT_EQ(material.colorTex.get(), slot.colorTex.get());
  EXPECT_EQ(material.bumpTex.get(), slot.bumpTex.get());
  EXPECT_EQ(material.pbrTex.get(), DefaultWhiteMap());
  EXPECT_FLOAT_EQ(material.pbr[0], 0.2f);
  EXPECT_FLOAT_EQ(material.pbr[1], 0.7f);
  EXPECT_FLOAT_EQ(material.uvMat0.x, slot.uvMatrix.m[0][0]);
  EXPECT_FLOAT_EQ(material.uvMat1.y, slot.uvMatrix.m[1][1]);

  // Following the display settings: opaque, the library's PBR map, full map values.
  slot.defaultRender = true;
  // The slot still says 30 percent transparent, but that is ignored now. No type is passed, so the
  // material keeps its 12.
  material.SetFromObjectMaterial(slot, -1);
  EXPECT_EQ(material.type, 12);
  EXPECT_FLOAT_EQ(material.color.w, 1.0f);
  EXPECT_EQ(material.pbrTex.get(), slot.pbrTex.get());
  EXPECT_FLOAT_EQ(material.pbr[2], 1.0f);
}

TEST(CodePageTest, LegacyNamesAndTheSystemRule) {
  EXPECT_EQ(platform::DecodeCodePage("Caf\xE9", "CP1252"), "Café");
  EXPECT_EQ(platform::DecodeCodePage("\x9A\xE8", "CP1250"), "šč");
  // Starts as true, so the false checked below must have been written by the decoder.
  bool ok = true;
  // An unknown page reads the bytes as Latin-1 and says so.
  EXPECT_EQ(platform::DecodeCodePage("A\xE9", "NO-SUCH-PAGE", &ok), "Aé");
  EXPECT_FALSE(ok);
  // The explicit length hands over the embedded zero as well. Decoding stops there, which suits
  // the zero-filled text fields of the oldest records.
  EXPECT_EQ(platform::DecodeCodePage(std::string_view("ab\0cd", 5), "CP1252"), "ab");
  // The language chooses the page. The encoding after the dot does not, since a UTF-8 locale still
  // gives CP1250 for Czech, and "C" falls to CP1252.
  EXPECT_EQ(platform::AnsiCodePageOfLocale("cs_CZ.UTF-8"), "CP1250");
  EXPECT_EQ(platform::AnsiCodePageOfLocale("ru_RU"), "CP1251");
  EXPECT_EQ(platform::AnsiCodePageOfLocale("en_US.UTF-8"), "CP1252");
  EXPECT_EQ(platform::AnsiCodePageOfLocale("C"), "CP1252");
}

}  // namespace
}  // namespace caldrix
