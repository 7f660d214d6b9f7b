/*
 * Checks the list that replaces a model's materials, from numbering and swapping on the meshes to
 * its text and binary forms. The fixture keeps the meshes and a scene service that reports the
 * design version; Rebuild and Load both work on the meshes that exist when they are called. A test
 * therefore adds its meshes first, then names and fills the list, and finally rebuilds or loads
 * and looks at the textures the meshes show. To load over an untouched model, a test clears the
 * meshes and adds them again.
 */
#include "materials/custommateriallist.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "materials/materiallibrary.h"
#include "materials/registertypes.h"
#include "mesh/mesh.h"
#include "objects/sceneservices.h"
#include "persist/dynmemstream.h"
#include "persist/memstream.h"
#include "persist/persiststream.h"

namespace caldrix {
namespace {

constexpr const char* kModel = "data\\accessory\\bench.cxm";

// A small model: meshes over one triangle each, with materials of the library's textures.
class CustomMaterialListTest : public test::MaterialLibrary {
 protected:
  void SetUp() override {
    MaterialLibrary::SetUp();
    for (const char* name : {"wood", "metal", "paint", "glass", "decal"})
      PutPicture(std::string("data/accessory/texture/") + name + ".dds");
    Start();
    RegisterMaterials();
    SetSceneServices(&services);
  }
  // The meshes hold the library's textures, so they are cleared before the materials are
  // unregistered.
  void TearDown() override {
    SetSceneServices(nullptr);
    meshes.clear();
    UnregisterMaterials();
    MaterialLibrary::TearDown();
  }

  // The shader can be chosen because it decides whether a material is listed: decals are left out,
  // alpha materials are not.
  static Material Of(const char* texture, int shader = kMeshShader) {
    return Material::FromColor(
        {1, 1, 1, 1}, GetTexture(std::string("data\\accessory\\texture\\") + texture + ".dds", 0),
        0, shader, false);
  }
  // The fixture owns the mesh. The returned pointer survives further AddMesh calls, since the
  // vector moves only the owning pointers, but not meshes.clear(); tests that clear have to fetch
  // new ones.
  Mesh* AddMesh(const Material& material) {
    const std::vector<MeshVertex> vertices = {
        {{0, 0, 0}, {0, 1, 0}, 0, 0}, {{1, 0, 0}, {0, 1, 0}, 1, 0}, {{0, 0, 1}, {0, 1, 0}, 0, 1}};
    meshes.push_back(Mesh::Create(std::make_shared<Material>(material), {0, 1, 2}, vertices));
    return meshes.back().get();
  }
  // The order of adding is kept, and it decides the numbers the materials get.
  std::vector<Mesh*> All() const {
    std::vector<Mesh*> out;
    for (const auto& mesh : meshes) out.push_back(mesh.get());
    return out;
  }
  static std::string TextureOf(const Mesh* mesh) { return mesh->GetMaterial()->colorTex->name(); }
  static MaterialPair Pair(const Material& model, const Material& replacement) {
    return {model, replacement};
  }
  static std::string Saved(const CustomMaterialList& list) {
    return test::WrittenText([&](PersistStream& writer) { list.Save(writer); });
  }
  // Applies the text to the meshes added so far. shortKeys selects the form with O and N in place
  // of OrigTex and NewTex.
  void LoadInto(CustomMaterialList& list, const std::string& text, bool shortKeys = false) {
    test::TextReader source(text);
    PersistStream& reader = source.reader();
    list.Load(reader, All(), kModel, shortKeys);
  }

  // Tests set its loadFileVersion before loading, which picks the form that Load expects.
  BasicSceneServices services;
  std::vector<std::unique_ptr<Mesh>> meshes;
};

TEST_F(CustomMaterialListTest, RebuildNumbersTheListedMaterialsAndReplacesThem) {
  Mesh* a = AddMesh(Of("wood"));
  Material secondWood = Of("wood");
  // A different fade does not make a different listed material: both woods get number 0 and share
  // one replacement.
  secondWood.fade = 0.5f;
  Mesh* b = AddMesh(secondWood);
  Mesh* c = AddMesh(Of("metal"));
  Mesh* decal = AddMesh(Of("decal", kMeshDecalShader));
  CustomMaterialList list;
  // The name is set beforehand because Rebuild empties a list that belongs to another model, and
  // the pair would be lost.
  list.name = kModel;
  const MaterialPair woodToPaint = Pair(Of("wood"), Of("paint"));
  list.Assign({&woodToPaint});
  list.Rebuild(All(), kModel, {});
  EXPECT_EQ(list.name, kModel);
  // The numbers follow the model's materials, so the replaced meshes keep 0 although they now show
  // paint. The decal is not listed and stays at -1.
  EXPECT_EQ(a->GetMaterial()->customIndex, 0);
  EXPECT_EQ(b->GetMaterial()->customIndex, 0);
  EXPECT_EQ(c->GetMaterial()->customIndex, 1);
  EXPECT_EQ(decal->GetMaterial()->customIndex, -1);
  // Both wood meshes show the paint, each keeping its own fade and cull.
  EXPECT_EQ(TextureOf(a), "data\\accessory\\texture\\paint.dds");
  EXPECT_EQ(TextureOf(b), "data\\accessory\\texture\\paint.dds");
  EXPECT_FLOAT_EQ(a->GetMaterial()->fade, 1.0f);
  EXPECT_FLOAT_EQ(b->GetMaterial()->fade, 0.5f);
  EXPECT_EQ(TextureOf(c), "data\\accessory\\texture\\metal.dds");
}

TEST_F(CustomMaterialListTest, ReplacementsAreNeverChained) {
  Mesh* a = AddMesh(Of("wood"));
  Mesh* b = AddMesh(Of("metal"));
  CustomMaterialList list;
  list.name = kModel;
  const MaterialPair first = Pair(Of("wood"), Of("metal"));
  const MaterialPair second = Pair(Of("metal"), Of("paint"));
  list.Assign({&first, &second});
  list.Rebuild(All(), kModel, {});
  // The first mesh turns from wood to metal and stops there, although the second pair would turn
  // metal into paint. Each mesh is matched once, by the material it had before.
  EXPECT_EQ(TextureOf(a), "data\\accessory\\texture\\metal.dds");
  EXPECT_EQ(TextureOf(b), "data\\accessory\\texture\\paint.dds");
}

TEST_F(CustomMaterialListTest, AnotherModelEmptiesTheList) {
  AddMesh(Of("wood"));
  CustomMaterialList list;
  // The first call gives the new list its name, so the pair assigned next survives the following
  // Rebuild.
  list.Rebuild(All(), kModel, {});
  const MaterialPair pair = Pair(Of("wood"), Of("paint"));
  list.Assign({&pair});
  list.Rebuild(All(), kModel, {});
  // The same path in other letter case still counts as the same model, so the pair stays.
  list.Rebuild(All(), "DATA\\Accessory\\BENCH.cxm", {});
  EXPECT_EQ(list.pairs.size(), 1u);
  // A really different path drops the pair, which was made for the old model, and takes over the
  // new name.
  list.Rebuild(All(), "data\\accessory\\table.cxm", {});
  EXPECT_TRUE(list.pairs.empty());
  EXPECT_EQ(list.name, "data\\accessory\\table.cxm");
  // A name of the owner's own wins over the source path.
  list.Rebuild(All(), kModel, "Rose");
  EXPECT_EQ(list.name, "Rose");
}

TEST_F(CustomMaterialListTest, SavedListsHoldEveryListedMaterial) {
  AddMesh(Of("wood"));
  AddMesh(Of("metal"));
  AddMesh(Of("glass", kAlphaMeshShader));
  CustomMaterialList list;
  list.name = kModel;
  const MaterialPair pair = Pair(Of("metal"), Of("paint"));
  list.Assign({&pair});
  list.Rebuild(All(), kModel, {});
  EXPECT_EQ(list.CountChanged(), 1);
  const std::string text = Saved(list);
  // Rebuild has added nothing for the untouched materials, so only the assigned pair is written.
  EXPECT_EQ(text.substr(0, 9), "Count=1\r\n");

  // Loading completes the list with identity pairs of the untouched materials.
  meshes.clear();
  Mesh* wood = AddMesh(Of("wood"));
  Mesh* metal = AddMesh(Of("metal"));
  AddMesh(Of("glass", kAlphaMeshShader));
  CustomMaterialList back;
  LoadInto(back, text);
  EXPECT_EQ(TextureOf(metal), "data\\accessory\\texture\\paint.dds");
  EXPECT_EQ(TextureOf(wood), "data\\accessory\\texture\\wood.dds");
  // One pair came from the text and two were added for the wood and the glass.
  ASSERT_EQ(back.pairs.size(), 3u);
  const std::string again = Saved(back);
  EXPECT_EQ(again.substr(0, 9), "Count=3\r\n");
  // In the model's order: the untouched wood, the changed metal, the untouched glass.
  EXPECT_EQ(again.substr(0, 21), "Count=3\r\nM0=0\r\nM1=1\r\n");
  EXPECT_EQ(again.substr(again.size() - 6), "M2=0\r\n");
  // Saved again, it reads back to the same list over a fresh instance.
  meshes.clear();
  AddMesh(Of("wood"));
  AddMesh(Of("metal"));
  AddMesh(Of("glass", kAlphaMeshShader));
  CustomMaterialList third;
  LoadInto(third, again);
  // Comparing the whole text shows that neither the order nor an identity pair changes on a second
  // pass.
  EXPECT_EQ(Saved(third), again);
}

TEST_F(CustomMaterialListTest, DesignRevisionsChooseTheForm) {
  Mesh* wood = AddMesh(Of("wood"));
  // M0=1 announces a change, and two materials follow: the look to be replaced, with the wood,
  // then its replacement, with the paint.
  const std::string current =
      "Count=1\r\nM0=1\r\nVersion=101\r\nName=\r\nColor=4294967295\r\nUVMat0=1,0,0,0\r\n"
      "UVMat1=0,1,0,0\r\nPbr=0,0.4,0\r\nCull=1\r\nClamp=0\r\nNoPbrTex=0\r\nShaderParm=0\r\n"
      "ColorTex=data\\accessory\\texture\\wood.dds\r\nVersion=101\r\nName=\r\n"
      "Color=4294967295\r\nUVMat0=1,0,0,0\r\nUVMat1=0,1,0,0\r\nPbr=0,0.4,0\r\nCull=1\r\n"
      "Clamp=0\r\nNoPbrTex=0\r\nShaderParm=0\r\nColorTex=data\\accessory\\texture\\paint.dds\r\n";
  // The same text is loaded under two versions. Under 411 nothing is taken from it and the wood
  // stays; under 415 it replaces the wood.
  services.loadFileVersion = 411;
  CustomMaterialList old;
  LoadInto(old, current);
  EXPECT_TRUE(old.pairs.empty());
  EXPECT_EQ(TextureOf(wood), "data\\accessory\\texture\\wood.dds");

  services.loadFileVersion = 415;
  CustomMaterialList now;
  LoadInto(now, current);
  EXPECT_EQ(TextureOf(wood), "data\\accessory\\texture\\paint.dds");

  // Revisions 12 to 14 name the old and new pictures.
  meshes.clear();
  wood = AddMesh(Of("wood"));
  services.loadFileVersion = 1413;
  CustomMaterialList legacy;
  // The old picture is written as WOOD.dds while the mesh has wood.dds, so the match must ignore
  // letter case.
  LoadInto(legacy,
           "Path=x\r\nCount=1\r\nOrigTex=data\\accessory\\texture\\WOOD.dds\r\n"
           "NewTex=data\\accessory\\texture\\paint.dds\r\n");
  EXPECT_EQ(TextureOf(wood), "data\\accessory\\texture\\paint.dds");
  meshes.clear();
  wood = AddMesh(Of("wood"));
  CustomMaterialList plants;
  // Here the old picture is a bare file name and still has to find the wood by its full path,
  // while the new one is given in full.
  LoadInto(plants, "Path=x\r\nCount=1\r\nO=wood.dds\r\nN=data\\accessory\\texture\\metal.dds\r\n",
           true);
  EXPECT_EQ(TextureOf(wood), "data\\accessory\\texture\\metal.dds");
}

TEST_F(CustomMaterialListTest, AnImpossibleCountIsDamage) {
  AddMesh(Of("wood"));
  // The count promises two billion entries and a single one follows. Load has to refuse it as
  // damage and leave the list empty. The reader is made here instead of through LoadInto, because
  // its damaged state is checked afterwards.
  test::TextReader source("Count=2000000000\r\nM0=0\r\n");
  PersistStream& reader = source.reader();
  CustomMaterialList list;
  list.Load(reader, All(), kModel, false);
  EXPECT_TRUE(reader.damaged());
  EXPECT_TRUE(list.pairs.empty());
}

TEST_F(CustomMaterialListTest, OldDefaultsOfPanelFences) {
  Mesh* metal = AddMesh(Of("metal"));
  // One stored change against a material the model no longer has.
  std::string text = "Count=1\r\nM0=1\r\nVersion=101\r\nColor=4294967295\r\nColorTex=\r\n";
  text += "Version=101\r\nColor=4294967295\r\nColorTex=data\\accessory\\texture\\paint.dds\r\n";
  CustomMaterialList plain;
  LoadInto(plain, text);
  EXPECT_EQ(TextureOf(metal), "data\\accessory\\texture\\metal.dds");
  CustomMaterialList fence;
  // Must be set before loading. The same text, which left the metal alone for the plain list, now
  // gives its one stored change to the metal.
  fence.migrateOldDefaults = true;
  LoadInto(fence, text);
  EXPECT_EQ(TextureOf(metal), "data\\accessory\\texture\\paint.dds");
}

TEST_F(CustomMaterialListTest, StreamFormCarriesOnlyRealChanges) {
  AddMesh(Of("wood"));
  AddMesh(Of("metal"));
  CustomMaterialList list;
  // Gives the list its name, which travels in the blob and is checked after reading.
  list.Rebuild(All(), kModel, {});
  const MaterialPair same = Pair(Of("wood"), Of("wood"));
  const MaterialPair changed = Pair(Of("metal"), Of("paint"));
  list.Assign({&same, &changed});
  std::vector<std::vector<uint8_t>> blobs;
  list.WriteToStream(blobs);
  ASSERT_EQ(blobs.size(), 1u);
  CustomMaterialList back;
  back.ReadFromStream(blobs);
  EXPECT_EQ(back.name, kModel);
  // The pair of wood with wood changes nothing, so of the two assigned pairs only the metal one is
  // carried.
  ASSERT_EQ(back.pairs.size(), 1u);
  EXPECT_EQ(back.pairs[0]->replacement.colorTex->name(), "data\\accessory\\texture\\paint.dds");

  CustomMaterialList unchanged;
  unchanged.name = "n";
  std::vector<std::vector<uint8_t>> empty;
  // Even without a change one blob is written, so that the name still gets across.
  unchanged.WriteToStream(empty);
  EXPECT_EQ(empty[0].size(), 4u + 4u + 4u);  // length, "n" and its terminator, -1
  // This list still holds the pair from the first read; reading replaces its contents instead of
  // adding to them.
  back.ReadFromStream(empty);
  EXPECT_EQ(back.name, "n");
  EXPECT_TRUE(back.pairs.empty());
  // No blob at all clears the name as well.
  back.ReadFromStream({});
  EXPECT_EQ(back.name, "");
}

// A damaged blob ends the list where it breaks; nothing is allocated for lengths that do not
// fit.
TEST_F(CustomMaterialListTest, TruncatedAndLyingBlobs) {
  CustomMaterialList list;
  list.name = "model";
  const MaterialPair a = Pair(Of("wood"), Of("paint"));
  const MaterialPair b = Pair(Of("metal"), Of("paint"));
  list.Assign({&a, &b});
  std::vector<std::vector<uint8_t>> blobs;
  list.WriteToStream(blobs);
  const std::vector<uint8_t> whole = blobs[0];
  // The cuts fall at different depths: 2 lies inside the four-byte length at the start, and the
  // last one takes only five bytes off the end.
  for (size_t cut : {size_t{2}, size_t{10}, size_t{30}, whole.size() / 2, whole.size() - 5}) {
    std::vector<std::vector<uint8_t>> truncated = {
        std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<long>(cut))};
    CustomMaterialList back;
    back.ReadFromStream(truncated);
    // How many pairs survive depends on the cut, so only the upper limit is checked: never more
    // than the two that were written.
    EXPECT_LE(back.pairs.size(), 2u) << cut;
  }
  std::vector<std::vector<uint8_t>> lying = blobs;
  const int32_t huge = 0x7FFFFFFF;
  // Overwrites the length of the name, the first four bytes, with the largest int32_t. The blob is
  // far shorter, so reading has to stop there, with no name and no pairs.
  std::memcpy(lying[0].data(), &huge, 4);
  CustomMaterialList back;
  back.ReadFromStream(lying);
  EXPECT_EQ(back.name, "");
  EXPECT_TRUE(back.pairs.empty());
}

TEST_F(CustomMaterialListTest, EditListsPairTheLibraryWithTheInstance) {
  // The library model, and an instance of it restyled by its list.
  AddMesh(Of("wood"));
  AddMesh(Of("metal"));
  AddMesh(Of("wood"));
  const std::vector<Mesh*> library = All();
  std::vector<std::unique_ptr<Mesh>> instance;
  std::vector<Mesh*> instanceMeshes;
  for (Mesh* mesh : library) {
    // The instance shares the geometry but gets its materials replaced on its own; the library's
    // meshes have to keep the wood, as the first entry's model material shows.
    instance.push_back(Mesh::ShareGeometry(*mesh, mesh->GetMaterial()));
    instanceMeshes.push_back(instance.back().get());
  }
  CustomMaterialList list;
  list.name = kModel;
  const MaterialPair pair = Pair(Of("wood"), Of("paint"));
  list.Assign({&pair});
  list.Rebuild(instanceMeshes, kModel, {});
  MaterialEditList edits;
  BuildMaterialEditList(library, instanceMeshes, edits);
  // Three meshes give two entries, because both wood meshes fall under one. Its mesh list names
  // the instance's meshes 0 and 2, not the library's.
  ASSERT_EQ(edits.entries.size(), 2u);
  EXPECT_EQ(edits.entries[0]->modelMaterial.colorTex->name(), "data\\accessory\\texture\\wood.dds");
  EXPECT_EQ(edits.entries[0]->current().colorTex->name(), "data\\accessory\\texture\\paint.dds");
  EXPECT_EQ(edits.entries[0]->meshes, (std::vector<Mesh*>{instanceMeshes[0], instanceMeshes[2]}));
  EXPECT_EQ(edits.entries[1]->meshes, std::vector<Mesh*>{instanceMeshes[1]});
  // The edit list goes where pairs are expected.
  CustomMaterialList assigned;
  assigned.Assign(edits);
  // Both entries are handed over, but the metal one has the same look on both sides and does not
  // count as a change.
  EXPECT_EQ(assigned.CountChanged(), 1);
}

TEST_F(CustomMaterialListTest, TextureHashOfChangedPictures) {
  CustomMaterialList list;
  EXPECT_EQ(list.GetTextureHash(), 0u);
  const MaterialPair same = Pair(Of("wood"), Of("wood"));
  list.Assign({&same});
  // A pair that changes nothing adds nothing, so the result equals that of an empty list.
  EXPECT_EQ(list.GetTextureHash(), 0u);
  const MaterialPair changed = Pair(Of("wood"), Of("paint"));
  list.Assign({&changed});
  // Both picture names count, each with its positions starting from 0. A character adds its
  // position times its byte times 255, cut to 32 bits before it joins the 64-bit sum. The leading
  // "d" adds 0, and the "a" after it adds 1 * 97 * 255 = 24735.
  uint64_t expected = 0;
  for (std::string name :
       {"data\\accessory\\texture\\wood.dds", "data\\accessory\\texture\\paint.dds"}) {
    for (size_t i = 0; i < name.size(); ++i)
      expected += static_cast<uint32_t>(i * static_cast<unsigned char>(name[i]) * 255u);
  }
  EXPECT_EQ(list.GetTextureHash(), expected);
}

}  // namespace
}  // namespace caldrix
