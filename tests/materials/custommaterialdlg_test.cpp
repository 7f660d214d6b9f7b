/*
 * Checks the custom material dialog from the edit lists it is given to the command it leaves in
 * the undo list. A small library model and ModelOwner stand in for real accessories: each owner
 * keeps its own mesh instance and rebuilds it whenever its list of replacements changes. The
 * dialogs run modally, so a test first registers a callback with OnNextModal, which then works the
 * controls and has to end the dialog before DoModal can return. The fixture wires the object
 * table, scene, settings and host into global services and takes them down in a fixed order, since
 * meshes hold textures and commands act on owners.
 */
#include "materials/custommaterialdlg.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/text/stringtable.h"
#include "materials/custommateriallist.h"
#include "materials/editmaterialscmd.h"
#include "materials/materiallibrary.h"
#include "materials/registertypes.h"
#include "mesh/mesh.h"
#include "objects/undolist.h"
#include "persist/nativepath.h"
#include "persist/settings.h"
#include "platform/editbox.h"
#include "platform/listview.h"
#include "platform/testing/testkit.h"
#include "scene/designfile.h"
#include "scene/scenefixture.h"
#include "ui/checkbox.h"
#include "ui/uihost.h"

namespace caldrix {
namespace {

namespace kit = platform::testkit;

// The backslash form matters: tests compare these strings directly with the names the textures
// report.
std::string TexturePath(const char* name) {
  return std::string("data\\accessory\\texture\\") + name + ".dds";
}
Material Of(const char* name) {
  return Material::FromColor({1, 1, 1, 1}, GetTexture(TexturePath(name), 0), 0, -1, false);
}

// A library model: its path and meshes, which every owner's instance shares.
struct TestModel {
  std::string path;
  std::vector<std::unique_ptr<Mesh>> meshes;
  // The pointers stay owned by the model and are good only while its meshes are kept.
  std::vector<Mesh*> Meshes() const {
    std::vector<Mesh*> out;
    for (const auto& mesh : meshes) out.push_back(mesh.get());
    return out;
  }
  // The material is copied for each mesh, so two meshes of the same look still hold separate
  // material objects. The edit lists have to join them by look, not by address.
  void Add(const Material& material) {
    const std::vector<MeshVertex> vertices = {
        {{0, 0, 0}, {0, 1, 0}, 0, 0}, {{1, 0, 0}, {0, 1, 0}, 1, 0}, {{0, 0, 1}, {0, 1, 0}, 0, 1}};
    meshes.push_back(Mesh::Create(std::make_shared<Material>(material), {0, 1, 2}, vertices));
  }
};
// The factory creates owners from a handle alone, so the model reaches their constructor through
// this global. It must be set before an owner is created, also when a design is opened.
TestModel* gModel = nullptr;

// An owner of custom materials as accessories are: its own instance of the library model,
// rebuilt with its list whenever the list changes, and the list among its keys.
class ModelOwner : public test::SceneTestObject {
 public:
  // The pointer is copied here, so switching gModel later does not change the model of an existing
  // owner.
  explicit ModelOwner(const ObjectRef& handle) : SceneTestObject(handle, kAccessoryTypeId) {
    model = gModel;
    MakeInstance();
  }
  // Starts again from the library's materials and lets the list replace them, so a replacement
  // that was taken out of the list falls back to the model's look. The old instance meshes are
  // destroyed, and pointers from an earlier InstanceMeshes call must not be used afterwards.
  void MakeInstance() {
    instance.clear();
    for (Mesh* mesh : model->Meshes())
      instance.push_back(Mesh::ShareGeometry(*mesh, mesh->GetMaterial()));
    custom.Rebuild(InstanceMeshes(), model->path, {});
  }
  std::vector<Mesh*> InstanceMeshes() const {
    std::vector<Mesh*> out;
    for (const auto& mesh : instance) out.push_back(mesh.get());
    return out;
  }
  // The caller owns the returned list; Restyle, for one, puts it in a unique_ptr. The library's
  // meshes and the instance's are passed in the same order, because MakeInstance creates one
  // instance mesh for each library mesh.
  MaterialEditList* GetCustomMaterialEdits() override {
    auto* list = new MaterialEditList;
    list->owner = this;
    BuildMaterialEditList(model->Meshes(), InstanceMeshes(), *list);
    return list;
  }
  void SetCustomMaterials(const MaterialEditList& edits) override {
    // The list has to be changed first, because MakeInstance applies what it holds at that moment.
    custom.Assign(edits);
    MakeInstance();
  }
  void Save(PersistStream& stream) override {
    Object::Save(stream);
    // An owner without changes writes neither the marker nor a list, and Load then keeps the
    // model's look because its marker stays 0.
    if (custom.CountChanged() != 0) {
      stream.WriteEntry("CustMats", "1");
      custom.Save(stream);
    }
  }
  void Load(PersistStream& stream) override {
    Object::Load(stream);
    // The list is applied to the instance's meshes as it loads, so a fresh instance has to exist
    // before that.
    MakeInstance();
    int32_t marker = 0;
    if (stream.ReadInt("CustMats", marker) && marker != 0)
      custom.Load(stream, InstanceMeshes(), model->path, false);
  }
  std::string TextureOf(size_t mesh) const {
    return instance[mesh]->GetMaterial()->colorTex->name();
  }

  TestModel* model;
  std::vector<std::unique_ptr<Mesh>> instance;
  CustomMaterialList custom;
};

// A host that keeps executed commands in an undo list and counts immediate view draws.
class DialogHost : public UiHost {
 public:
  void ExecuteCommand(std::unique_ptr<Cmd> command) override { undo.Execute(std::move(command)); }
  void DrawViewNow() override { ++draws; }
  UndoList undo;
  int draws = 0;
};

class CustomMaterialDlgTest : public test::MaterialLibrary {
 protected:
  void SetUp() override {
    MaterialLibrary::SetUp();
    // A function static loads the strings once for the whole run, while each test still asserts
    // that the load succeeded.
    static const bool strings = LoadStringTable(CALDRIX_SOURCE_DIR);
    ASSERT_TRUE(strings);
    kit::App();
    for (const char* name : {"wood", "metal", "paint", "glass"})
      PutPicture("data/accessory/texture/" + std::string(name) + ".dds");
    // The real dialog resources are copied from the source tree into the test's own data folder.
    for (const char* rc : {"dialog_4010.rc", "dialog_4084.rc", "dialog_13790.rc"}) {
      Put(std::string("data/ui/resources/") + rc,
          test::TempDir::Read(std::string(CALDRIX_SOURCE_DIR) + "/data/ui/resources/" + rc));
    }
    Start();
    RegisterMaterials();
    model_.path = "data\\accessory\\bench.cxm";
    // Meshes 0 and 2 share the wood and mesh 1 is metal. Three meshes therefore give two entries:
    // entry 0 for the wood and entry 1 for the metal.
    model_.Add(Of("wood"));
    model_.Add(Of("metal"));
    model_.Add(Of("wood"));
    gModel = &model_;
    ClearPropTemplates();
    ASSERT_TRUE(RegisterObjectTypes(registry_));
    ASSERT_TRUE(registry_.AttachFactory(kAccessoryTypeId, &ownerCreator_));
    table_.emplace(registry_);
    SetObjectTable(&*table_);
    scene_ = std::make_unique<Scene>(table_->AllocHandle(), &sceneHost_);
    SetSceneServices(scene_.get());
    settings_ = std::make_unique<Settings>();
    SetUiHost(&host_);
  }
  void TearDown() override {
    SetUiHost(nullptr);
    // The commands act on owners, so the undo list is emptied while the table and the scene still
    // stand.
    host_.undo.Clear();
    settings_.reset();
    SetSceneServices(nullptr);
    scene_.reset();
    // The owners' meshes hold references on the library's textures: they go before the
    // texture registry does.
    SetObjectTable(nullptr);
    table_.reset();
    ClearPropTemplates();
    gModel = nullptr;
    // The library model's own meshes hold textures too and go before the materials are
    // unregistered.
    model_.meshes.clear();
    UnregisterMaterials();
    MaterialLibrary::TearDown();
  }

  ModelOwner* AddOwner() {
    // The cast holds because SetUp attached the ModelOwner factory to this type id.
    auto* owner = static_cast<ModelOwner*>(table_->CreateObject(kAccessoryTypeId));
    scene_->AddObject(owner);
    return owner;
  }
  // Gives an owner a custom material through the command the dialog executes.
  static void Restyle(ModelOwner& owner, size_t entry, const char* texture) {
    std::unique_ptr<MaterialEditList> edits(owner.GetCustomMaterialEdits());
    // Changes the entry's current material only; the model's look stays beside it, and the two
    // together form the replacement. The list goes straight to SetCustomMaterials, so host_.undo
    // stays untouched.
    edits->entries[entry]->current().SetColorTexture(GetTexture(TexturePath(texture), 0));
    owner.SetCustomMaterials(*edits);
  }
  std::string PortableOf(const std::string& name) const {
    return PortableFromNative(temp().path() / name);
  }
  static std::string EditText(platform::Dialog& d, int id) {
    return d.Item<platform::EditBox>(id)->Text();
  }

  TestModel model_;
  CreatorRegistry registry_;
  std::optional<ObjectTable> table_;
  test::TestCreatorOf<ModelOwner> ownerCreator_{kAccessoryTypeId};
  test::RecordingHost sceneHost_;
  std::unique_ptr<Scene> scene_;
  std::unique_ptr<Settings> settings_;
  DialogHost host_;
};

TEST_F(CustomMaterialDlgTest, OnlyObjectsOfOneModelAreEditedTogether) {
  ModelOwner* a = AddOwner();
  ModelOwner* b = AddOwner();
  Restyle(*b, 1, "paint");
  // The owners differ in their custom materials but share the model path, and that is enough to
  // edit them together.
  EXPECT_EQ(CollectMaterialEditLists({a, b}).size(), 2u);
  // One null object among the selection leaves nothing to edit at all.
  EXPECT_TRUE(CollectMaterialEditLists(std::vector<Object*>{a, nullptr}).empty());
  // Another model.
  TestModel other;
  other.path = "data\\accessory\\table.cxm";
  other.Add(Of("glass"));
  // Switched only while c is created, so that c alone belongs to the other model.
  gModel = &other;
  ModelOwner* c = AddOwner();
  gModel = &model_;
  EXPECT_TRUE(CollectMaterialEditLists({a, c}).empty());
  EXPECT_FALSE(EditCustomMaterials(CustomMaterialDlg::kFullLayout, {a, c}));
}

TEST_F(CustomMaterialDlgTest, DifferingValuesShowEmptyAndResetIsOffered) {
  ModelOwner* a = AddOwner();
  ModelOwner* b = AddOwner();
  Restyle(*b, 0, "paint");
  const auto lists = CollectMaterialEditLists({a, b});
  CustomMaterialDlg dialog(CustomMaterialDlg::kFullLayout, lists);
  kit::OnNextModal([&](platform::Dialog& d) {
    // Entry 0 is wood on one owner and paint on the other, so there is no common texture to show.
    EXPECT_EQ(dialog.settings()[0].texture.get(), nullptr);
    EXPECT_NE(d.ItemWnd(CustomMaterialDlg::kResetOneId), nullptr);
    EXPECT_TRUE(d.ItemWnd(CustomMaterialDlg::kResetOneId)->IsEnabled());
    EXPECT_TRUE(d.ItemWnd(CustomMaterialDlg::kResetAllId)->IsEnabled());
    auto* list = d.Item<platform::ListView>(CustomMaterialDlg::kListId);
    ASSERT_NE(list, nullptr);
    // Rows stand for materials, not meshes: three meshes with two looks. The rows count from 0 but
    // their labels from 1, so row 1 reads 2.
    EXPECT_EQ(list->RowCount(), 2);
    EXPECT_EQ(list->CellText(1, 0), "Materiál 2");
    // The model's look: its values greyed; clearing the box enables them.
    EXPECT_FALSE(d.ItemWnd(4401)->IsEnabled());
    // Writing the state sends no notice by itself; the command after it makes the dialog react.
    d.Item<Checkbox>(CustomMaterialDlg::kUseModelLookId)->checkState = 1;
    d.SendCommand(CustomMaterialDlg::kUseModelLookId);
    EXPECT_TRUE(d.ItemWnd(4401)->IsEnabled());
    EXPECT_FALSE(d.ItemWnd(3068)->IsEnabled());  // emission stays greyed
    d.EndDialog(platform::kIdCancel);
  });
  dialog.DoModal();
}

TEST_F(CustomMaterialDlgTest, TypedValuesAreClampedAndTransparencyMovesTheShader) {
  ModelOwner* a = AddOwner();
  const auto lists = CollectMaterialEditLists({a});
  CustomMaterialDlg dialog(CustomMaterialDlg::kFullLayout, lists);
  kit::OnNextModal([&](platform::Dialog& d) {
    const struct {
      int edit;
      const char* typed;
      // Values beyond the range go to its nearer end: 0 becomes 1 and 900 becomes 500. The 400
      // also stops at 359 and does not wrap round to 40. Text that is no number shows 0 in this
      // box.
      const char* shown;
    } cases[] = {{3236, "0", "1"}, {3236, "900", "500"}, {3413, "400", "359°"}, {3006, "abc", "0"}};
    for (const auto& c : cases) {
      auto* edit = d.Item<platform::EditBox>(c.edit);
      edit->SetFocus();
      edit->SetText(c.typed);
      // Tab takes the focus off the box, and the corrected text is read only after that.
      kit::Key(platform::Vk::kTab);
      EXPECT_EQ(EditText(d, c.edit), c.shown) << c.typed;
    }
    d.EndDialog(platform::kIdCancel);
  });
  dialog.DoModal();

  const MaterialEditEntry& entry = *lists[0]->entries[0];
  MaterialEditSettings settings =
      MaterialEditSettings::FromMaterials(entry.modelMaterial, entry.current());
  // Leaves the model's look, so that the transparency set below takes effect in ApplyTo.
  settings.useModelLook = 0;
  // The two values sit on either side of the switch: 6 needs the alpha shader, 5 still uses the
  // plain one.
  for (const auto& [transparency, shader] : {std::pair{6, kAlphaMeshShader}, {5, kMeshShader}}) {
    settings.transparency = transparency;
    // Works on a copy, so each round starts from the same material and the entry stays unchanged.
    Material applied = entry.current();
    settings.ApplyTo(entry, applied);
    EXPECT_EQ(applied.shader, shader) << transparency;
  }
}

TEST_F(CustomMaterialDlgTest, TextureTextsWithAndWithoutSettings) {
  ModelOwner* a = AddOwner();
  const auto lists = CollectMaterialEditLists({a});
  const MaterialEditEntry& entry = *lists[0]->entries[0];
  const MaterialEditSettings before =
      MaterialEditSettings::FromMaterials(entry.modelMaterial, entry.current());
  const std::string paint = TexturePath("paint");
  MaterialEditSettings full = before;
  // Nine values follow the 9. The first sets the scale to 50, and each -1 leaves its setting
  // alone, which is why the angle stays as before.
  full.TakeText(paint + "?9?50?-1?-1?-1?-1?-1?-1?-1?-1");
  EXPECT_EQ(full.texture->name(), paint);
  EXPECT_EQ(full.scale, 50);
  EXPECT_EQ(full.angle, before.angle);
  // The first text announces 8 but carries nine values, and the second announces 9 but carries
  // one. Both still give their texture, while the 50 is ignored.
  for (const std::string& text : {paint + "?8?50?-1?-1?-1?-1?-1?-1?-1?-1", paint + "?9?50"}) {
    MaterialEditSettings partial = before;
    partial.TakeText(text);
    EXPECT_EQ(partial.texture->name(), paint);
    EXPECT_EQ(partial.scale, before.scale) << text;
  }
  // Written out, the settings have their actual values where the text that was read had -1.
  EXPECT_EQ(full.ToText(), paint + "?9?50?0?0?0?1?0?40?0?0");
}

TEST_F(CustomMaterialDlgTest, CancelRestoresTheLookAndOkIsOneUndoStep) {
  ModelOwner* a = AddOwner();
  ModelOwner* b = AddOwner();
  // Turned on first, so that both the switching off inside the dialog and the return afterwards
  // can be seen.
  settings_->SelGlowEnabled = true;
  // Cancel after a change: every mesh shows what it showed before.
  {
    const auto lists = CollectMaterialEditLists({a, b});
    CustomMaterialDlg dialog(CustomMaterialDlg::kFullLayout, lists);
    kit::OnNextModal([&](platform::Dialog& d) {
      EXPECT_FALSE(settings_->SelGlowEnabled);
      dialog.SetTextureText(TexturePath("paint"), true);
      // The change shows on the owner's mesh while the dialog is still open, before anything is
      // confirmed.
      EXPECT_EQ(a->TextureOf(0), TexturePath("paint"));
      // Sent as a command rather than through EndDialog, so that the dialog's own cancel handling
      // runs and puts the look back.
      d.SendCommand(platform::kIdCancel);
    });
    EXPECT_EQ(dialog.DoModal(), platform::kIdCancel);
  }
  EXPECT_TRUE(settings_->SelGlowEnabled);
  EXPECT_EQ(a->TextureOf(0), TexturePath("wood"));
  // Mesh 2 belongs to the same wood entry as mesh 0, so it has to be restored with it, on the
  // second owner as well.
  EXPECT_EQ(b->TextureOf(2), TexturePath("wood"));

  // "Použít": the change becomes one command; undo and redo switch it.
  kit::OnNextModal([&](platform::Dialog& d) {
    d.Item<platform::ListView>(CustomMaterialDlg::kListId)->SelectRow(1);
    // EditCustomMaterials creates this dialog itself, so the callback can reach it only through
    // its argument.
    auto& dialog = static_cast<CustomMaterialDlg&>(d);
    dialog.SelectMaterial(1);
    dialog.SetTextureText(TexturePath("glass"), true);
    d.SendCommand(platform::kIdOk);
  });
  ASSERT_TRUE(EditCustomMaterials(CustomMaterialDlg::kFullLayout, {a, b}));
  // Two owners were changed, yet a single undo step has to cover both.
  EXPECT_EQ(host_.undo.Count(), 1);
  for (ModelOwner* owner : {a, b}) {
    EXPECT_EQ(owner->TextureOf(1), TexturePath("glass"));
    // Only entry 1 was edited, so the wood stays and each owner counts one change.
    EXPECT_EQ(owner->TextureOf(0), TexturePath("wood"));
    EXPECT_EQ(owner->custom.CountChanged(), 1);
  }
  host_.undo.Undo();
  EXPECT_EQ(a->TextureOf(1), TexturePath("metal"));
  EXPECT_EQ(b->custom.CountChanged(), 0);
  host_.undo.Redo();
  EXPECT_EQ(b->TextureOf(1), TexturePath("glass"));
}

TEST_F(CustomMaterialDlgTest, TheSelectionOutlineStaysOffWhenItWasOff) {
  ModelOwner* a = AddOwner();
  settings_->SelGlowEnabled = false;
  {
    const auto lists = CollectMaterialEditLists({a});
    // The dialog is created and destroyed without being shown; even then it must not switch on an
    // outline that was off.
    CustomMaterialDlg dialog(CustomMaterialDlg::kPictureLayout, lists);
  }
  EXPECT_FALSE(settings_->SelGlowEnabled);
}

TEST_F(CustomMaterialDlgTest, TheListRoundTripsThroughADesignFile) {
  ModelOwner* a = AddOwner();
  Restyle(*a, 1, "paint");
  const std::string file = PortableOf("restyled.oyp");
  DesignFile design(*scene_, *settings_);
  ASSERT_TRUE(design.SaveDesign(file, false, false, false, true));
  ASSERT_TRUE(design.OpenDesign(file, false, false));
  std::vector<ModelOwner*> owners;
  // The owner is looked up again, because opening the design replaces the scene's objects and the
  // old pointer must not be used. Finding exactly one owner also shows that the earlier one is
  // gone.
  for (Object* object : scene_->Objects().UpdateOrder()) {
    if (auto* owner = dynamic_cast<ModelOwner*>(object)) owners.push_back(owner);
  }
  ASSERT_EQ(owners.size(), 1u);
  EXPECT_EQ(owners[0]->TextureOf(1), TexturePath("paint"));
  EXPECT_EQ(owners[0]->TextureOf(0), TexturePath("wood"));
  EXPECT_EQ(owners[0]->custom.CountChanged(), 1);
}

}  // namespace
}  // namespace caldrix
