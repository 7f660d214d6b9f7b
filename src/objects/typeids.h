/*
 * Numbers the kinds at compile time, so that code can name a kind without a lookup. The numbers
 * run from 1 without a gap and double as positions: the row of id n is the n-th of the type table,
 * at offset n - 1 when counting from 0. KindDisplayName also adds the id to 19200 to find a kind's
 * text, so one number links table, strings and stored data.
 */
#pragma once

#include <cstdint>

// The type ids of every registered kind. They are part of stored formats (the "ClassID" of
// outline files, the record order of [DefaultProps]), so they never change. The type table
// (typetable.cpp) lists the same ids with their names, kind chains and template rules, and
// registration checks that the two agree.

namespace caldrix {

// Ids start at 1 because TypeInfo uses 0 for an unused kindChain entry; a kind numbered 0 could
// not be told from padding. The text of this kind is string 19200 + 1 = 19201.
inline constexpr int32_t kAccentTypeId = 1;
inline constexpr int32_t kAccentShapeTypeId = 2;
inline constexpr int32_t kAccentStripTypeId = 3;
inline constexpr int32_t kAccessoryTypeId = 4;
inline constexpr int32_t kAnimObjTypeId = 5;
inline constexpr int32_t kAreaGraderTypeId = 6;
// BuildingLight (7) stands before BoxObj (8), so the order is not strictly alphabetical. Sorting
// the names and renumbering them would make a stored 7 mean BoxObj.
inline constexpr int32_t kBuildingLightTypeId = 7;
inline constexpr int32_t kBoxObjTypeId = 8;
inline constexpr int32_t kBuildingTypeId = 9;
inline constexpr int32_t kBuildingChildTypeId = 10;
inline constexpr int32_t kButterflyTypeId = 11;
inline constexpr int32_t kCad3DLabelTypeId = 12;
inline constexpr int32_t kCadCloudTypeId = 13;
inline constexpr int32_t kCadDimTypeId = 14;
inline constexpr int32_t kCadLabelTypeId = 15;
inline constexpr int32_t kCadObjectTypeId = 16;
inline constexpr int32_t kCadOleTypeId = 17;
inline constexpr int32_t kCadPlantLabelTypeId = 18;
inline constexpr int32_t kCadPlantLegendTypeId = 19;
inline constexpr int32_t kCadRadialDimTypeId = 20;
inline constexpr int32_t kCadShapeTypeId = 21;
// Ids 22 to 29 interrupt the alphabetical run between CadShape (21) and CadSymbol (30).
// Neighbouring numbers or a shared prefix do not tell which base a kind has; that is in
// TypeInfo::kindChain, so ask IsTypeKindOf rather than test a range of ids.
inline constexpr int32_t kCadLineTypeId = 22;
inline constexpr int32_t kCadCurveTypeId = 23;
inline constexpr int32_t kCadArcTypeId = 24;
inline constexpr int32_t kCadPieTypeId = 25;
inline constexpr int32_t kCadCircleTypeId = 26;
inline constexpr int32_t kCadEllipseTypeId = 27;
inline constexpr int32_t kCadRectTypeId = 28;
inline constexpr int32_t kCadRoundRectTypeId = 29;
inline constexpr int32_t kCadSymbolTypeId = 30;
inline constexpr int32_t kCadTextTypeId = 31;
inline constexpr int32_t kCharacterTypeId = 32;
inline constexpr int32_t kColumnTypeId = 33;
inline constexpr int32_t kCompassTypeId = 34;
inline constexpr int32_t kContourTypeId = 35;
// The bases in a kindChain are listed from the nearest up to this kind. Its id lies in the middle
// of the list, so a smaller number does not mark a base, and comparing ids by size says nothing
// about descent.
inline constexpr int32_t kControlTypeId = 36;
inline constexpr int32_t kCurbTypeId = 37;
inline constexpr int32_t kCurbRampTypeId = 38;
inline constexpr int32_t kCustomModelTypeId = 39;
inline constexpr int32_t kCylinderTypeId = 40;
inline constexpr int32_t kDeckTypeId = 41;
inline constexpr int32_t kDeckStairsTypeId = 42;
inline constexpr int32_t kDimensionTypeId = 43;
inline constexpr int32_t kDoorTypeId = 44;
inline constexpr int32_t kDownspoutTypeId = 45;
inline constexpr int32_t kPlantEditorTypeId = 46;
inline constexpr int32_t kSeedEditorTypeId = 47;
inline constexpr int32_t kBuildingDetailTypeId = 48;
inline constexpr int32_t kEdgingTypeId = 49;
inline constexpr int32_t kVertDimTypeId = 50;
inline constexpr int32_t kEffectTypeId = 51;
inline constexpr int32_t kExtrusionTypeId = 52;
inline constexpr int32_t kFenceTypeId = 53;
inline constexpr int32_t kFenceGateTypeId = 54;
inline constexpr int32_t kFireEffectTypeId = 55;
inline constexpr int32_t kFishFoodTypeId = 56;
inline constexpr int32_t kFountainTypeId = 57;
inline constexpr int32_t kGeomObjTypeId = 58;
inline constexpr int32_t kGroupTypeId = 59;
inline constexpr int32_t kGuardrailTypeId = 60;
inline constexpr int32_t kHedgeTypeId = 61;
inline constexpr int32_t kHeightGridTypeId = 62;
inline constexpr int32_t kHeightMapTypeId = 63;
inline constexpr int32_t kHeightPainterTypeId = 64;
inline constexpr int32_t kHeightPainterRegionTypeId = 65;
inline constexpr int32_t kJumpingJetTypeId = 66;
inline constexpr int32_t kLatheTypeId = 67;
inline constexpr int32_t kLeafTypeId = 68;
inline constexpr int32_t kLightTypeId = 69;
inline constexpr int32_t kLoftTypeId = 70;
inline constexpr int32_t kLotBoundaryTypeId = 71;
// A row with TemplateRule::kObjectOnly builds the template of this kind and no other.
inline constexpr int32_t kObjectTypeId = 72;
inline constexpr int32_t kOverlayTypeId = 73;
inline constexpr int32_t kPanelFenceTypeId = 74;
inline constexpr int32_t kPanelFenceGateTypeId = 75;
inline constexpr int32_t kParticleEmitterTypeId = 76;
inline constexpr int32_t kPartObjTypeId = 77;
inline constexpr int32_t kPathTypeId = 78;
inline constexpr int32_t kPathGraderTypeId = 79;
inline constexpr int32_t kPathStairsTypeId = 80;
inline constexpr int32_t kPatioTypeId = 81;
inline constexpr int32_t kPatioStairsTypeId = 82;
// The Photo kinds have ids of their own beside similar names: kPhotoAccessoryTypeId is 83 while
// kAccessoryTypeId is 4, so an equality test for one does not match the other.
inline constexpr int32_t kPhotoAccessoryTypeId = 83;
inline constexpr int32_t kPhotoDesignTypeId = 84;
inline constexpr int32_t kPhotoEdgingTypeId = 85;
inline constexpr int32_t kPhotoLightTypeId = 86;
inline constexpr int32_t kPhotoMaskTypeId = 87;
inline constexpr int32_t kPhotoObjectTypeId = 88;
inline constexpr int32_t kPhotoPictureTypeId = 89;
inline constexpr int32_t kPhotoPlantTypeId = 90;
inline constexpr int32_t kPhotoRegionTypeId = 91;
inline constexpr int32_t kPhotoRetWallTypeId = 92;
inline constexpr int32_t kPhotoShapeTypeId = 93;
inline constexpr int32_t kPhotoTextTypeId = 94;
inline constexpr int32_t kPictureTypeId = 95;
inline constexpr int32_t kPlantTypeId = 96;
inline constexpr int32_t kPlantFillTypeId = 97;
inline constexpr int32_t kPlantRowTypeId = 98;
inline constexpr int32_t kPondTypeId = 99;
// For id 100, FindTypeInfo gives the hundredth row, at offset 99, and the display text is string
// 19300.
inline constexpr int32_t kPoolTypeId = 100;
inline constexpr int32_t kPoolAccessoryTypeId = 101;
inline constexpr int32_t kPoolDeckingTypeId = 102;
inline constexpr int32_t kPoolLightTypeId = 103;
inline constexpr int32_t kPoolSeatTypeId = 104;
inline constexpr int32_t kPoolStairsTypeId = 105;
inline constexpr int32_t kPoolWallTypeId = 106;
inline constexpr int32_t kPoolWaterTypeId = 107;
inline constexpr int32_t kRailingTypeId = 108;
inline constexpr int32_t kRampTypeId = 109;
inline constexpr int32_t kTervaloCamTypeId = 110;
inline constexpr int32_t kRegionTypeId = 111;
inline constexpr int32_t kRetWallTypeId = 112;
inline constexpr int32_t kRoadTypeId = 113;
inline constexpr int32_t kRoadAccessoryTypeId = 114;
inline constexpr int32_t kRoadDecalTypeId = 115;
inline constexpr int32_t kRoadStripeTypeId = 116;
inline constexpr int32_t kRockTypeId = 117;
inline constexpr int32_t kRockBorderTypeId = 118;
inline constexpr int32_t kSceneTypeId = 119;
inline constexpr int32_t kSidewalkTypeId = 120;
inline constexpr int32_t kSlopeTypeId = 121;
inline constexpr int32_t kSnowEffectTypeId = 122;
inline constexpr int32_t kSoundEffectTypeId = 123;
inline constexpr int32_t kSprinklerHeadTypeId = 124;
inline constexpr int32_t kSprinklerLineTypeId = 125;
inline constexpr int32_t kStoneEdgingTypeId = 126;
inline constexpr int32_t kStonePathTypeId = 127;
inline constexpr int32_t kStreamTypeId = 128;
inline constexpr int32_t kStreetLightTypeId = 129;
inline constexpr int32_t kStringLightTypeId = 130;
inline constexpr int32_t kStripLightTypeId = 131;
inline constexpr int32_t kTerrainTypeId = 132;
inline constexpr int32_t kTextTypeId = 133;
inline constexpr int32_t kToolMgrTypeId = 134;
inline constexpr int32_t kWallObjectTypeId = 135;
inline constexpr int32_t kWaterCurtainTypeId = 136;
inline constexpr int32_t kWaterfallTypeId = 137;
// The last id must equal kTypeCount, since FindTypeInfo gives null above it. A further kind would
// take 139, with a row at the end of the table and kTypeCount raised to 139 in the same change;
// its text would be string 19339. The compiler accepts two constants of equal value, so keep the
// sequence unique by hand.
inline constexpr int32_t kWindowTypeId = 138;

// The number of registered kinds; ids run from 1 to kTypeCount.
inline constexpr int32_t kTypeCount = 138;

}  // namespace caldrix
