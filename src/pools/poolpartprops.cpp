/*
 * Lists the property rows of a pool part and carries values between those rows and the part's
 * fields. BuildTemplate fills a type's shared template once with starting values, while GetProps
 * lists a part's rows from its current ones. SetProp and GetProp find the target by row id: the
 * three materials are asked first, then the rows named in the layout, and what is left goes to
 * SetValue or GetValue. A value that is taken ends in MarkDirty, and a material change passes
 * through ApplyMaterials before that.
 */
#include <string>

#include "foundation/text/numbertext.h"
#include "foundation/text/stringtable.h"
#include "foundation/text/textutils.h"
#include "objects/prop.h"
#include "objects/proptemplates.h"
#include "objects/rowvalues.h"
#include "pools/poolpart.h"
#include "pools/poolpartkit.h"

namespace caldrix {

namespace {

constexpr int32_t kPartRowEditTitleText = 6445;
constexpr int32_t kPartRowAddTitleText = 6438;
constexpr int32_t kPartRowFinishGroupText = 30500;
constexpr int32_t kPartRowUsePoolText = 30501;
constexpr int32_t kPartRowMoreOptionsText = 6229;
constexpr int32_t kPartRowEditPointsText = 6286;
constexpr int32_t kPartRowCurveTypeText = 6121;

}  // namespace

void PoolPart::BuildTemplate(const Layout& layout, const std::vector<Prop>& valueRows) {
  std::vector<Prop>& props = GetPropTemplate(layout.typeId);
  // A filled template was built by an earlier call; going on would append every row a second time.
  if (!props.empty()) return;
  props.push_back(
      Prop(kTitleRow, FormatResString(kPartRowAddTitleText, layout.nameText), Prop::kTitle));
  // The object template has to be built before its rows are taken over in the next statement.
  // `props` is a reference held across both calls, so looking up another type's template must not
  // invalidate it.
  BuildObjectPropTemplate();
  AppendBaseTemplate(props, GetPropTemplate(kObjectTypeId));
  props.push_back(Prop(kFinishGroupRow, GetResString(kPartRowFinishGroupText), Prop::kGroup, "1",
                       layout.typeName));
  props.push_back(Prop::MakeCheck(kUsePoolMaterialRow, 1, GetResString(kPartRowUsePoolText)));
  ViewMaterial::GetProps(kFinishBase, "data\\pool\\finish\\plaster.jpg",
                         "#material,data\\pool\\finish\\,data\\pool\\tile\\,data\\retwall\\,"
                         "data\\region\\,data\\washes\\,data\\hatch\\",
                         GetResString(6321), "Pool Finishes", props, layout.typeId, nullptr,
                         nullptr, ViewMaterial::kOfferTransparency | ViewMaterial::kOfferLineStyle);
  props.push_back(Prop(kOptionsGroupRow, GetResString(kPartRowMoreOptionsText), Prop::kGroup, "1",
                       layout.typeName));
  // The kind's own rows stand between the options heading and point editing, the same place where
  // GetProps calls AppendValueRows.
  props.insert(props.end(), valueRows.begin(), valueRows.end());
  props.push_back(Prop(layout.editPointsRow, GetResString(kPartRowEditPointsText), Prop::kToggle));
  props.push_back(Prop(layout.shapeOptionsRow, "", Prop::kShapeOptions));
  props.push_back(
      Prop::MakeInt(layout.pointTypeRow, 1, Prop::kCurveType, GetResString(kPartRowCurveTypeText)));
  // Registered last, when the list holds all its rows.
  RegisterPropTemplate(layout.typeId, &props);
}

void PoolPart::GetProps(std::vector<Prop>& props) {
  // The title is added only to an empty list, so a caller that has already put rows in keeps its
  // own beginning.
  if (props.empty())
    props.push_back(
        Prop(kTitleRow, FormatResString(kPartRowEditTitleText, layout_.nameText), Prop::kTitle));
  props.push_back(Prop(kFinishGroupRow, GetResString(kPartRowFinishGroupText), Prop::kGroup, "0",
                       layout_.typeName));
  props.push_back(Prop::MakeCheck(kUsePoolMaterialRow, usePoolMaterial ? 1 : 0,
                                  GetResString(kPartRowUsePoolText)));
  finish.ListProps(props);
  props.push_back(Prop(kOptionsGroupRow, GetResString(kPartRowMoreOptionsText), Prop::kGroup, "1",
                       layout_.typeName));
  AppendValueRows(props);
  props.push_back(Prop(layout_.editPointsRow, GetResString(kPartRowEditPointsText), Prop::kToggle));
  props.push_back(Prop(layout_.shapeOptionsRow, "", Prop::kShapeOptions));
  props.push_back(Prop::MakeInt(layout_.pointTypeRow, outline.GetCommonPointType(),
                                Prop::kCurveType, GetResString(kPartRowCurveTypeText)));
}

void PoolPart::SetProp(int32_t id, const std::string& value, PropExtra* extra) {
  // The first material that claims the id ends the search and the later ones are not asked, so the
  // row ids of the three must not overlap.
  if (finish.SetProp(id, value, extra) || nosing.SetProp(id, value, extra) ||
      tile.SetProp(id, value, extra)) {
    ApplyMaterials();
    MarkDirty(kDirtyFull);
    return;
  }
  // The number is worked out before the row is known, and each branch takes the form it needs: "1"
  // gives 1 and true, "0" gives 0 and false. The point type row ignores both and reads the text
  // itself.
  const float number = RowValueNumber(value);
  const bool flag = number > 0.0f;
  if (id == layout_.pointTypeRow) {
    // A text the outline does not accept leaves without marking the part dirty.
    if (!outline.SetPointTypeFromText(value, extra)) return;
  } else if (id == kUsePoolMaterialRow) {
    usePoolMaterial = flag;
  } else if (id == layout_.addNosingRow) {
    addNosing = flag;
  } else if (id == layout_.nosingSingleTileRow) {
    nosingSingleTile = flag;
  } else if (id == layout_.nosingSizeRow) {
    nosingSize = number;
  } else if (id == layout_.addTileRow) {
    addTile = flag;
  } else if (id == layout_.tileSingleTileRow) {
    tileSingleTile = flag;
  } else if (id == layout_.tileSizeRow) {
    tileSize = number;
  } else if (!SetValue(id, number)) {
    // An id that SetValue turns down changes nothing here, so no rebuild is asked for.
    return;
  }
  // Reached for each accepted value, even one equal to the old, since the branches above do not
  // compare.
  MarkDirty(kDirtyFull);
}

void PoolPart::GetProp(int32_t id, std::string& value, PropExtra* extra) {
  if (finish.GetProp(id, value, extra) || nosing.GetProp(id, value, extra) ||
      tile.GetProp(id, value, extra))
    return;
  // Writes the same "1" and "0" that SetProp reads back as a number above zero or not.
  const auto flag = [&](bool on) { value = on ? "1" : "0"; };
  if (id == layout_.pointTypeRow) {
    // GetPointTypeText needs an object to write to, so a local one stands in when the caller
    // passes no `extra`, and its contents are then dropped.
    PropExtra scratch;
    outline.GetPointTypeText(value, extra ? *extra : scratch);
  } else if (id == kUsePoolMaterialRow) {
    flag(usePoolMaterial);
  } else if (id == layout_.addNosingRow) {
    flag(addNosing);
  } else if (id == layout_.nosingSingleTileRow) {
    flag(nosingSingleTile);
  } else if (id == layout_.nosingSizeRow) {
    value = FormatFixed(nosingSize, 6);
  } else if (id == layout_.addTileRow) {
    flag(addTile);
  } else if (id == layout_.tileSingleTileRow) {
    flag(tileSingleTile);
  } else if (id == layout_.tileSizeRow) {
    value = FormatFixed(tileSize, 6);
  } else {
    GetValue(id, value);
  }
}

}  // namespace caldrix
