#include "photo/plantcatalogue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "foundation/programstrings.h"
#include "foundation/text/stringtable.h"
#include "materials/materiallibrary.h"
#include "persist/appservices.h"
#include "persist/defaultfolders.h"
#include "persist/opendocument.h"
#include "photo/photoplant.h"
#include "plants/plant.h"
#include "plants/plantdefaults.h"
#include "plants/plantvariants.h"
#include "scene/sceneobjectlist.h"
#include "support/tempdir.h"

namespace caldrix {
namespace {

constexpr const char* kCatalogueTarget =
    "post_https://catalogue.example/orvek/pdfform_p.asp?lang=it&imag=<_IMAG>&botanic=<Botanical "
    "Name>";

size_t OccurrencesIn(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// Plant pictures described with catalogue codes (one folder) and without (another), and the
// photo plants of a design showing them.
class PlantCatalogueTest : public test::MaterialLibrary {
 protected:
  void SetUp() override {
    MaterialLibrary::SetUp();
    ASSERT_TRUE(test::UseProgramStrings());
    SetDefaultFolder(kFolderCustomData, userData() + "Custom Data\\");
    for (const char* name : {"rose", "abies", "nodesc"})
      PutPicture(std::string("data/plant_picture/") + name + ".dds");
    PutInf("data/plant_picture/plants.inf",
           "Filename\tCategory\tBotanical Name\tZones\t_imag\n"
           "rose.dds\tKeře\tRosa canina\t5,6\tR-1\n"
           "abies.dds\tStromy\tAbies alba\t3,4\t\n");
    PutInf("data/plant/plants.inf",
           "Filename\tCategory\tBotanical Name\tZones\t_imag\n"
           "acer.cxm\tStromy\tAcer rubrum\t3,4\tA-7\n");
    for (const char* name : {"betula", "betula2", "carpinus", "fagus"})
      PutPicture(std::string("data/plant_picture2/") + name + ".dds");
    PutInf("data/plant_picture2/more.inf",
           "Filename\tCategory\tBotanical Name\tZones\n"
           "betula.dds\tStromy\tBetula pendula\t2,3\n"
           "betula2.dds\tStromy\tbetula PENDULA\t2,3\n"
           "carpinus.dds\tStromy\tCarpinus betulus\t5\n"
           "fagus.dds\tStromy\tFagus sylvatica\t5\n");
    Start();
    SetMessagePresenter([this](MessageKind, const std::string& text) {
      shown.push_back(text);
      return 1;
    });
    DesktopHandlers desktop;
    desktop.open = [this](const std::string& target) {
      opened.push_back(target);
      return true;
    };
    desktop.openFile = [this](const std::string& file) {
      opened.push_back(file);
      return true;
    };
    SetDesktopHandlers(desktop);
  }
  void TearDown() override {
    for (auto& plant : plants_) {
      objects.Remove(plant.get());
      while (plant->IsInChange()) plant->EndChange();
    }
    plants_.clear();
    SetDesktopHandlers({});
    SetMessagePresenter(nullptr);
    MaterialLibrary::TearDown();
  }
  PhotoPlant& Add(const std::string& picture, const std::string& ownName = {}) {
    plants_.push_back(std::make_unique<PhotoPlant>(ObjectRef{}));
    PhotoPlant& plant = *plants_.back();
    plant.SetPicture(picture);
    plant.custBot = ownName;
    objects.Insert(&plant, false);
    return plant;
  }
  // A design of every case the request tells apart (each insert goes in front of the list).
  void AddDesign() {
    Add("data\\plant_picture\\rose.dds*2*20*0*0*0");
    Add("data\\plant_picture\\ROSE.dds");   // the same code again: once
    Add("data\\plant_picture\\abies.dds");  // a code column without a code: left out
    Add("data\\plant_picture\\rose.dds", "Rosa <x>&\"y\"");  // the user's name wins
    Add("data\\plant_picture2\\betula.dds");                 // no code column: by name
    Add("data\\plant_picture2\\betula2.dds");                // the same name in other letters: once
    Add("data\\plant_picture\\nodesc.dds");                  // not described: left out
    Add("data\\plant_picture2\\carpinus.dds").advFlags &= ~Object::kAdvMaterialsList;
    Add("data\\plant_picture2\\fagus.dds").BeginChange();  // in the middle of a change
  }

  SceneObjectList objects;
  std::vector<std::string> shown;
  std::vector<std::string> opened;

 private:
  std::vector<std::unique_ptr<PhotoPlant>> plants_;
};

TEST_F(PlantCatalogueTest, CollectsCodesOnceAndNamesWhereThereIsNoCode) {
  AddDesign();
  const std::vector<PlantCode> expected = {
      {"betula PENDULA", ""},  // the first of the two in list order
      {"Rosa <x>&\"y\"", ""},
      {"Rosa canina", "R-1"},
  };
  EXPECT_EQ(PlantCatalogue::Collect(objects, *info), expected);
}

// The design's 3D plants are asked for beside its photo plants: by their library code unless
// the user named the plant otherwise (a plant carries its library's botanical name from the
// start); a design of 3D plants alone is not a design without plants.
TEST_F(PlantCatalogueTest, ThreeDimensionalPlantsAreAskedForToo) {
  std::vector<std::unique_ptr<Plant>> trees;
  auto addTree = [&](const char* path, const char* ownName) {
    trees.push_back(std::make_unique<Plant>(ObjectRef{}));
    Plant& tree = *trees.back();
    tree.Setup(path, {0, 0, 0}, 0, 0);
    if (ownName) tree.CustBot = ownName;
    objects.Insert(&tree, false);
  };
  addTree("data\\plant\\acer.cxm", nullptr);
  addTree("data\\plant\\acer.cxm", "Javor u branky");
  addTree("data\\plant\\ACER.cxm", "acer RUBRUM");  // the library's name in other letters
  const std::vector<PlantCode> expected = {{"Acer rubrum", "A-7"}, {"Javor u branky", ""}};
  EXPECT_EQ(PlantCatalogue::Collect(objects, *info), expected);
  EXPECT_TRUE(PlantCatalogue::Request(objects, kCatalogueTarget));
  EXPECT_TRUE(shown.empty());
  for (auto& tree : trees) objects.Remove(tree.get());
  GetPlantModelCache().Clear();
  GetPlantDefaults().Clear();
}

TEST_F(PlantCatalogueTest, TheFormHoldsEveryNameEscapedInItsOwnField) {
  AddDesign();
  const std::string target =
      PlantCatalogue::BuildTarget(kCatalogueTarget, PlantCatalogue::Collect(objects, *info));
  EXPECT_EQ(target,
            "post_https://catalogue.example/orvek/pdfform_p.asp?lang=it&imag=R-1"
            "&botanic=betula%20PENDULA;Rosa%20%3Cx%3E%26%22y%22");
  const std::string page = BuildPostFormHtml(target.substr(5));
  EXPECT_EQ(OccurrencesIn(page, "<input"), 3u) << page;
  EXPECT_NE(page.find("name=botanic value=\"betula%20PENDULA%3BRosa%20%3Cx%3E%26%22y%22\""),
            std::string::npos)
      << page;
  EXPECT_EQ(page.find("<x"), std::string::npos);
  EXPECT_EQ(OccurrencesIn(page, "&"), 0u) << "no raw ampersand in the page";
}

TEST_F(PlantCatalogueTest, TheRequestOpensOnlyAWebFormAndSaysWhenItCannot) {
  // No photo plants: the user is told, nothing opens.
  EXPECT_FALSE(PlantCatalogue::Request(objects, kCatalogueTarget));
  EXPECT_EQ(shown, std::vector<std::string>{GetResString(PlantCatalogue::kNoPlantsString)});
  EXPECT_TRUE(opened.empty());

  AddDesign();
  shown.clear();
  for (const char* refused : {"post_ftp://catalogue.example/x?botanic=<Botanical Name>",
                              "post_javascript:alert(1)//?botanic=<Botanical Name>",
                              "file:///etc/passwd?botanic=<Botanical Name>"}) {
    SCOPED_TRACE(refused);
    EXPECT_FALSE(PlantCatalogue::Request(objects, refused));
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(shown.size(), 1u);
    shown.clear();
  }

  // No program takes the page: the user hears which site could not be shown.
  DesktopHandlers none;
  none.openFile = [](const std::string&) { return false; };
  SetDesktopHandlers(none);
  EXPECT_FALSE(PlantCatalogue::Request(objects, kCatalogueTarget));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find("https://catalogue.example "), std::string::npos) << shown[0];
  shown.clear();

  DesktopHandlers desktop;
  desktop.openFile = [this](const std::string& file) {
    opened.push_back(file);
    return true;
  };
  SetDesktopHandlers(desktop);
  ASSERT_TRUE(PlantCatalogue::Request(objects, kCatalogueTarget));
  ASSERT_EQ(opened.size(), 1u);
  const std::string page = test::TempDir::Read(opened[0]);
  EXPECT_NE(page.find("action=\"https://catalogue.example/orvek/pdfform_p.asp\""),
            std::string::npos);
  EXPECT_NE(page.find("name=imag value=\"R-1\""), std::string::npos);
  EXPECT_TRUE(shown.empty());
}

}  // namespace
}  // namespace caldrix
