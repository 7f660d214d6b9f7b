/*
 * Exercises a material look that holds two slots, one for the perspective and one for the plan,
 * with a switch, customView, that decides whether they change together. Properties are addressed
 * as a base id plus an offset, and the tests set them through SetProp, list them as rows, apply
 * template rows and pass the look through its saved text. The fixture puts two pictures and one
 * description into a test library, so that the paver has a described size of 48 while the hatch
 * has no description.
 */
#include "materials/viewmaterial.h"

#include <gtest/gtest.h>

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

constexpr const char* kPaverPicture = "data\\region\\paver726.jpg";
constexpr const char* kHatchPicture = "data\\hatch\\lines.dds";
constexpr int32_t kBase = 13;

class ViewMaterialTest : public test::MaterialLibrary {
 protected:
  void SetUp() override {
    MaterialLibrary::SetUp();
    PutPicture("data/region/paver726.jpg");
    PutPicture("data/hatch/lines.dds");
    PutInf("data/region/region.inf", "Filename\tCategory\t_Size\npaver726.jpg\tPavers\t48\n");
    // Comes last, once the pictures and the description it is to work with are in place.
    Start();
  }

  // As an owner sets its look up.
  static ViewMaterial Look() {
    ViewMaterial look;
    look.basePropId = kBase;
    look.perspective.basePropId = kBase + ViewMaterial::kPerspectiveBase;
    look.plan.basePropId = kBase + ViewMaterial::kPlanBase;
    look.perspective.optionBits = 3;
    look.plan.optionBits = 1;
    look.plan.chooserKind = 3;
    for (ObjectMaterial* slot : {&look.perspective, &look.plan}) {
      slot->SetTexture(GetTexture(kPaverPicture, 0), false);
      slot->UpdateUVTransform();
    }
    return look;
  }
  static std::string Saved(const ViewMaterial& look) {
    return test::WrittenText([&](PersistStream& writer) { look.Save(writer); });
  }
  static void LoadInto(ViewMaterial& look, const std::string& text) {
    // The reader belongs to source, which therefore has to live until Load is done.
    test::TextReader source(text);
    PersistStream& reader = source.reader();
    look.Load(reader);
  }
};

TEST_F(ViewMaterialTest, WithoutTheSwitchThePlanFollowsThePerspective) {
  ViewMaterial look = Look();
  ASSERT_TRUE(look.SetProp(kBase + 3, "60", nullptr));
  EXPECT_FLOAT_EQ(look.plan.size, 60.0f);
  // Offset 12 is the plan's picture. While the switch is off, setting it reaches the perspective
  // too, so the two cannot drift apart.
  ASSERT_TRUE(look.SetProp(kBase + 12, kHatchPicture, nullptr));
  EXPECT_EQ(look.perspective.TextureName(), kHatchPicture);

  // With it, the two looks change apart.
  ASSERT_TRUE(look.SetProp(kBase, "1", nullptr));
  EXPECT_TRUE(look.customView);
  look.SetProp(kBase + 3, "30", nullptr);
  look.SetProp(kBase + 12, kPaverPicture, nullptr);
  EXPECT_FLOAT_EQ(look.perspective.size, 30.0f);
  // Not the 60 set earlier: choosing the paver again brings its described size of 48 with it. The
  // perspective's 30 is untouched because the switch is on.
  EXPECT_FLOAT_EQ(look.plan.size, 48.0f);
  EXPECT_EQ(look.perspective.TextureName(), kHatchPicture);
}

TEST_F(ViewMaterialTest, RowsNotOfferedAnswerButKeepNothing) {
  ViewMaterial look = Look();
  look.offersPlanTransparency = false;
  look.offersPlanLineStyle = false;
  // A row that is switched off still answers true, so the caller takes the id as handled, but the
  // value is dropped. The ids 24 and 1 further down are refused with false.
  EXPECT_TRUE(look.SetProp(kBase + 22, "40", nullptr));
  EXPECT_FLOAT_EQ(look.planTransparency, 0.0f);
  EXPECT_TRUE(look.SetProp(kBase + 23, "3,2.0000,0,C4278190335,0", nullptr));
  EXPECT_EQ(look.planLineStyle, ViewMaterial::DefaultLineStyle());
  EXPECT_FALSE(look.SetProp(kBase + 24, "1", nullptr));
  EXPECT_FALSE(look.SetProp(kBase + 1, "1", nullptr));
  std::vector<Prop> props;
  look.ListProps(props);
  EXPECT_EQ(props.size(), 22u);
  look.offersPlanTransparency = look.offersPlanLineStyle = true;
  props.clear();
  look.ListProps(props);
  // The two optional rows, transparency and line style, make up the difference between 22 and 24.
  ASSERT_EQ(props.size(), 24u);
  EXPECT_EQ(props[1].type, Prop::kTabbar);
  EXPECT_EQ(props[1].limits, "5104,5105");
  EXPECT_EQ(props.back().value, "1,0.1000,1,C4278190080,0");
}

TEST_F(ViewMaterialTest, SavesBothLooksAndReadsThemBack) {
  ViewMaterial look = Look();
  look.SetProp(kBase, "1", nullptr);
  look.SetProp(kBase + 12, kHatchPicture, nullptr);
  look.SetProp(kBase + 22, "35", nullptr);
  look.SetProp(kBase + 23, "2,0.5000,0,C4278190335,1", nullptr);
  const std::string text = Saved(look);
  // "Version" three times: the perspective slot's, the look's own, the plan slot's.
  std::vector<std::string> versions;
  for (size_t at = text.find("Version="); at != std::string::npos;
       at = text.find("Version=", at + 1)) {
    // Each piece runs up to the carriage return, so the version number is compared along with the
    // order.
    versions.push_back(text.substr(at, text.find('\r', at) - at));
  }
  EXPECT_EQ(versions, (std::vector<std::string>{"Version=203", "Version=100", "Version=203"}));
  EXPECT_NE(text.find("PlanView=1\r\n"), std::string::npos);
  EXPECT_NE(text.find("CustomView=1\r\nPlanTransp=35\r\nPlanLineStyle=2,0.5000,0,C4278190335,1"),
            std::string::npos)
      << text;
  // Starts from a look whose switch is off and whose plan shows the paver, so an equal second save
  // proves that the values came from the text.
  ViewMaterial back = Look();
  LoadInto(back, text);
  EXPECT_EQ(Saved(back), text);
  EXPECT_EQ(back.plan.TextureName(), kHatchPicture);
}

TEST_F(ViewMaterialTest, ADesignWithoutPlanLooksCopiesThePerspectiveTexture) {
  ViewMaterial look;
  // The plan gets another picture beforehand; otherwise the copy from the perspective could not be
  // seen. The text below has a single material and no plan part, so the plan takes both its
  // picture and its size of 30.
  look.plan.SetTexture(GetTexture(kHatchPicture, 0), false);
  look.offersPlanLineStyle = false;
  LoadInto(look, "Version=203\r\nMaterial=data\\region\\paver726.jpg\r\nMatSize=30\r\n");
  EXPECT_EQ(look.plan.TextureName(), kPaverPicture);
  EXPECT_FLOAT_EQ(look.plan.size, 30.0f);
  EXPECT_EQ(look.planLineStyle.style, 0);
}

TEST_F(ViewMaterialTest, TemplateRowsAndApplyingThem) {
  std::vector<Prop> props;
  ViewMaterial::GetProps(kBase, kPaverPicture, "#material", "Povrch", "", props, 80, nullptr,
                         nullptr, ViewMaterial::kOfferTransparency | ViewMaterial::kOfferLineStyle);
  // Six rows because both optional ones are asked for: row 0 is the switch, row 3 the plan's
  // picture, row 4 the transparency and row 5 the line style.
  ASSERT_EQ(props.size(), 6u);
  EXPECT_EQ(props[0].value, "0");
  EXPECT_EQ(props[2].id, kBase + 2);
  EXPECT_EQ(props[3].id, kBase + 12);
  EXPECT_EQ(props[3].value, kPaverPicture);
  EXPECT_EQ(props[3].int2, 3);
  EXPECT_EQ(props[5].value, "1,0.1000,1,C4278190080,0");

  // Without the switch the plan look takes the perspective texture.
  props[3].value = kHatchPicture;
  props[4].value = "25";
  ViewMaterial look = Look();
  // Applying the rows sets the angle back to 0, so values from an earlier look do not survive a
  // template.
  look.perspective.angle = 45.0f;
  look.ApplyPropValues(props);
  EXPECT_FALSE(look.customView);
  EXPECT_EQ(look.plan.TextureName(), kPaverPicture);
  // The transparency is taken even with the switch off, unlike the plan's picture.
  EXPECT_FLOAT_EQ(look.planTransparency, 25.0f);
  EXPECT_FLOAT_EQ(look.perspective.angle, 0.0f);
  props[0].value = "1";
  look.ApplyPropValues(props);
  EXPECT_TRUE(look.customView);
  EXPECT_EQ(look.plan.TextureName(), kHatchPicture);
}

TEST_F(ViewMaterialTest, RefreshingALibraryTexture) {
  ViewMaterial look = Look();
  // A size that differs from the described 48 shows whether the refresh read the description
  // again. A picture used by neither slot changes nothing and gives false, and names are matched
  // without regard to case.
  look.perspective.size = 10.0f;
  look.plan.SetTexture(GetTexture(kHatchPicture, 0), false);
  EXPECT_FALSE(look.RefreshTexture("data\\region\\other.jpg"));
  EXPECT_FLOAT_EQ(look.perspective.size, 10.0f);
  EXPECT_TRUE(look.RefreshTexture("DATA\\REGION\\PAVER726.JPG"));
  EXPECT_FLOAT_EQ(look.perspective.size, 48.0f);
}

}  // namespace
}  // namespace caldrix
