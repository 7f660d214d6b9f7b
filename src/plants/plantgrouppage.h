#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "objects/prop.h"
#include "panels/shapepropdlg.h"

namespace caldrix {

class Object;

// The property page of plant fills and plant rows, over the selected groups or over a creation
// tool's template. To the outline page it adds: the Explode button, the custom materials of the
// current kind's plant, the custom plant size, the Plant/Symbol tabs of the kind section, and
// rows shown by the plants of the current kinds (the season for high-detail plants, the base
// clearance for seeds, terrain alignment for all but pictures). UI thread only.
class PlantGroupPropDlg : public ShapePropDlg {
 public:
  // The ids of the rows the page looks after, which differ between fills and rows.
  struct Ids {
    int32_t editPoints;
    int32_t pointType;
    int32_t explode;
    int32_t currentPlant;
    int32_t enabled;
    int32_t model;
    int32_t materialsButton;
    int32_t heading;  // -1 for none
    int32_t facing;   // -1 for none
    int32_t align;
    int32_t noLimits;
    int32_t season;
    int32_t clearance;
    int32_t tabs;
    int32_t symbol;
    int32_t symScale;
    int32_t symWidth;
    int32_t useDefSym;
    int32_t size;
    int32_t firstKindRow;
    int32_t lastKindRow;
    int32_t kindGroup;
    int32_t templateHelp;
    int32_t objectHelp;
  };
  static constexpr int kCustomMaterialDialog = 4084;

  PlantGroupPropDlg(const std::vector<Object*>& selection, const Ids& ids);
  PlantGroupPropDlg(std::vector<Prop>* props, int32_t typeId, const Ids& ids);

  // Shows and enables the kind section for the current tab; `enabled`: every selected
  // group's current kind is enabled.
  void UpdateKindSection(bool enabled, bool allPictures, bool allFacing);

  // ---- ShapePropDlg ----------------------------------------------------------------------
  int32_t GetHelpTopic() override { return isTemplate ? ids_.templateHelp : ids_.objectHelp; }
  void UpdateControls() override;
  void OnControlNotify(int32_t id) override;
  void OnControl(int32_t id, const std::string& text, bool final) override;

 protected:
  UIControl* CreateControl(const Prop& prop, UIControl* owner) override;
  // The page's own rows after the base refresh (the fill's Offset alternate rows).
  virtual void UpdateOwnRows() {}
  const Prop* Row(int32_t id) const;
  // Runs the explode command of the page's kind over the design's selection.
  virtual void Explode() = 0;

  Ids ids_;
};

class PlantFillPropDlg : public PlantGroupPropDlg {
 public:
  explicit PlantFillPropDlg(const std::vector<Object*>& selection);
  PlantFillPropDlg(std::vector<Prop>* props, int32_t typeId);

 protected:
  void UpdateOwnRows() override;
  void Explode() override;
};

class PlantRowPropDlg : public PlantGroupPropDlg {
 public:
  explicit PlantRowPropDlg(const std::vector<Object*>& selection);
  PlantRowPropDlg(std::vector<Prop>* props, int32_t typeId);

 protected:
  void Explode() override;
};

PropDlg* MakePlantFillCreationPage(std::vector<Prop>* props, int32_t typeId);
PropDlg* MakePlantRowCreationPage(std::vector<Prop>* props, int32_t typeId);

}  // namespace caldrix
