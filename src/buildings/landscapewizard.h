#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "buildings/housestyle.h"
#include "buildings/housewizard.h"
#include "buildings/placementwin.h"
#include "foundation/math/point3.h"

namespace caldrix {

class DesignFile;
class Fence;
class Object;
class Scene;
class Settings;

// What the landscape wizard's Finish needs of the program: the open design it replaces, and
// the plan view it centres on the new ground afterwards.
struct LandscapeWizardHost {
  DesignFile* design = nullptr;
  std::function<void()> centerOnTerrain;
};

// The choices the wizard's pages hold when it finishes.
struct LandscapeChoices {
  float lotWidth = 1200.0f;  // inches, as chosen (before the placed limits)
  float lotLength = 1200.0f;
  std::string housePath;  // empty: no house
  std::string fencePath;  // empty: no fence
  Point3 houseOffset;     // how far the style's house moves
  Point3 lotCentre;
};

// The landscape wizard: a new design for a lot of a chosen size, with a house style placed
// and a fence round the lot that joins the house. UI thread only.
class LandscapeWizard {
 public:
  static constexpr int kCommandId = 1906;
  static constexpr int kHelpTopic = 205;
  static constexpr uint32_t kCaptionString = 6059;  // "Landscape Wizard"
  static constexpr uint32_t kSaveQuestionString = 6211;

  // Runs the wizard modally; true after Finish (the design has been replaced).
  static bool Run(const LandscapeWizardHost& host);
};

// Replaces the design's content (already emptied by a new document) with the lot of
// `choices`: the design settings and ground for the lot, the compass beside it, the house
// placed and the fence. Returns the house objects added.
std::vector<Object*> BuildLandscape(Scene& scene, Settings& settings,
                                    const LandscapeChoices& choices);
// The fence of style `style` round the placed lot of width x length about `lotCentre` that
// joins the house `houseObjects` (already in place); the fence tool's settings keep the
// style and a level, unswitched fence. Null when the house covers every lot corner.
Fence* BuildLotFence(const std::string& style, const std::vector<Object*>& houseObjects,
                     const Point3& lotCentre, float width, float length);

class LsWizPage1 : public BuildingWizardPage {
 public:
  static constexpr int kTemplateId = 4018;
  LsWizPage1() : BuildingWizardPage(kTemplateId, LandscapeWizard::kCaptionString) {}
};

// The lot size: seven widths (radio buttons 3331..3337) and seven lengths (3157..3163).
class LsWizPage2 : public BuildingWizardPage {
 public:
  static constexpr int kTemplateId = 4019;
  static constexpr int kFirstWidthId = 3331;
  static constexpr int kFirstLengthId = 3157;
  LsWizPage2() : BuildingWizardPage(kTemplateId, LandscapeWizard::kCaptionString) {}

  // The chosen sides in inches (before the placed limits).
  float LotWidth() const;
  float LotLength() const;
  int widthIndex = 1;
  int lengthIndex = 1;

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(bool save) override;
};

class LsWizPage3 : public HouseStylePage {
 public:
  static constexpr int kTemplateId = 4020;
  LsWizPage3() : HouseStylePage(kTemplateId, LandscapeWizard::kCaptionString) {}
};

// The fence style, or "Do not add a fence" (check box 4391), which empties and disables the
// picker; clearing it brings the style shown before back.
class LsWizPage5 : public BuildingWizardPage {
 public:
  static constexpr int kTemplateId = 4022;
  static constexpr int kPictureId = 3301;
  static constexpr int kNoFenceId = 4391;
  LsWizPage5();

  // The fence style, empty with "Do not add a fence".
  std::string FencePath();
  FenceStyle& style() { return style_; }
  // As a click on the check box that leaves it `checked`.
  void SetNoFence(bool checked);
  bool noFence = false;

 protected:
  bool OnInitDialog() override;
  void DoDataExchange(bool save) override;
  void OnCommand(const platform::CommandEvent& event) override;

 private:
  void ApplyNoFence();
  FenceStyle style_;
  std::string savedPath_;
};

// "Set Object Positions": the map over placeholder 3215, brought up to the other pages'
// choices each time it shows.
class LsWizPage6 : public BuildingWizardPage {
 public:
  static constexpr int kTemplateId = 4023;
  static constexpr int kMapId = 3215;
  LsWizPage6(Scene& scene, LsWizPage2& lotPage, LsWizPage3& housePage, LsWizPage5& fencePage)
      : BuildingWizardPage(kTemplateId, LandscapeWizard::kCaptionString),
        scene_(scene),
        lotPage_(lotPage),
        housePage_(housePage),
        fencePage_(fencePage) {}

  bool FitHeading() override;
  void OnShowPage() override;
  // The choices as the map shows them.
  LandscapeChoices Choices() const;
  PlacementWin& map() { return map_; }

 private:
  void LoadHouse();
  void RebuildLot();

  Scene& scene_;
  LsWizPage2& lotPage_;
  LsWizPage3& housePage_;
  LsWizPage5& fencePage_;
  PlacementWin map_;
  float lastWidth_ = 0.0f;
  float lastLength_ = 0.0f;
};

class LsWizPage7 : public BuildingWizardPage {
 public:
  static constexpr int kTemplateId = 4024;
  LsWizPage7(const LandscapeWizardHost& host, LsWizPage6& mapPage)
      : BuildingWizardPage(kTemplateId, LandscapeWizard::kCaptionString),
        host_(host),
        mapPage_(mapPage) {}
  bool OnFinish() override;

 private:
  const LandscapeWizardHost& host_;
  LsWizPage6& mapPage_;
};

}  // namespace caldrix
