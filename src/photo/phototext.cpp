/*
 * Builds the property rows of a text on a photograph, once as the kind's creation template and
 * again for each request on an existing text. Both paths let the plan text supply its rows, then
 * put in the photo text's own size row; the title comes first in the template. The creator
 * function hands out one shared instance for the kind.
 */
#include "photo/phototext.h"

#include <string>

#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "objects/controlcreator.h"
#include "objects/kindcreator.h"
#include "objects/proptemplates.h"
#include "plan/cadtextpage.h"

namespace caldrix {

namespace {

constexpr uint32_t kPhotoTextEditTitle = 6445;
constexpr uint32_t kPhotoTextSizeCaption = 6372;
constexpr int32_t kPhotoTextLengthUnit = 1;

// The size row: the plan text's limits, with the photograph's scale on its slider.
Prop SizeRow(float height) {
  return Prop::MakeFloat(CadText::kHeightProp, kPhotoTextLengthUnit, height, 0, CadText::kMinHeight,
                         CadText::kMaxHeight, GetResString(kPhotoTextSizeCaption),
                         CadText::kMinHeight, PhotoText::kSizeSliderMax);
}

}  // namespace

PhotoText::PhotoText(const ObjectRef& handle) : CadText(handle) {}
PhotoText::~PhotoText() = default;

void PhotoText::BuildPropTemplate() {
  std::vector<Prop>& props = GetPropTemplate(TypeId);
  // A template that already has rows is left alone, so defaults changed since the first build
  // survive another call.
  if (!props.empty()) return;
  CadText::BuildPropTemplate();
  props.push_back(MakeTemplateTitle(GetResString(kPhotoNameText), kTitleProp));
  const std::vector<Prop>& base = GetPropTemplate(CadText::TypeId);
  // Starts at 1 because the title pushed above takes the place of row 0.
  for (size_t i = 1; i < base.size(); ++i) props.push_back(base[i]);
  PutProp(props, SizeRow(kDefaultHeight));
  RegisterPropTemplate(TypeId, &props);
}

void PhotoText::GetProps(std::vector<Prop>& props) {
  if (props.empty())
    props.push_back(Prop::MakeSimple(kTitleProp, Prop::kTitle,
                                     FormatResString(kPhotoTextEditTitle, kPhotoNameText)));
  CadText::GetProps(props);
  PutProp(props, SizeRow(Height));
}

PropDlg* PhotoText::CreatePropDlg(const std::vector<Object*>& selection) {
  return new CadTextPropDlg(selection);
}

ControlCreator& GetCreatorPhotoText() {
  static KindCreator<PhotoText> creator("PhotoText");
  return creator;
}

}  // namespace caldrix
