/*
 * Gathers compile-time numbers and the small converters that turn feet, degrees and miles per hour
 * into stored units. The constants are constexpr, so their conversions run at compile time and
 * there is no start-up order to respect; inline lets many source files include them and share one
 * definition. Data flows one way, from the helpers in units to the constants below, and a few
 * constants build on earlier ones, which must stay above them. Equal numbers under different names
 * are separate values: changing one leaves the others alone.
 */
#pragma once

#include <array>
#include <cstdint>

// The program's named numeric values, each written as the expression it comes from in the
// units of the interface: lengths in inches (feet times 12), angles in radians (degrees times
// pi/180, worked out in double and then stored), speeds in inches per second (miles per hour
// times 5280/3600 times 12), squared-distance thresholds as a number squared. Every value is
// a 32-bit float unless its type says double. Values named `...Start` are the first values of
// variables that their owners later overwrite.

namespace caldrix {

namespace units {
inline constexpr double kPi = 3.14159265358979323846;
// The product is formed in double and rounded once to float: Feet(300) is 3600 and Feet(-8) is
// -96. A value already in inches must not go through it.
constexpr float Feet(double feet) { return static_cast<float>(feet * 12.0); }
// Degrees(90) gives about 1.5708. The float rounding means the result need not equal DegreesDouble
// of the same argument.
constexpr float Degrees(double degrees) { return static_cast<float>(kPi / 180.0 * degrees); }
constexpr double DegreesDouble(double degrees) { return kPi / 180.0 * degrees; }
// One mile per hour is 5280 * 12 / 3600 = 17.6 inches per second, so MilesPerHour(6) is 105.6.
constexpr float MilesPerHour(double mph) {
  return static_cast<float>(mph * 5280.0 / 3600.0 * 12.0);
}
// Meant to be held against a squared distance, which saves a square root: Squared(18) is 324, so
// points 17 inches apart, at 289, lie inside. The sign of the argument is lost.
constexpr float Squared(double value) { return static_cast<float>(value * value); }
constexpr double SquaredDouble(double value) { return value * value; }
}  // namespace units

// ---- Foundation and outlines --------------------------------------------------------
inline constexpr float kArcAngleStep = units::Degrees(5);
inline constexpr float kApplyHeightsLow = units::Feet(-300);
inline constexpr float kApplyHeightsHigh = units::Feet(300);
// The same fifteen degrees as kOffsetAngleThreshold, but rounded to float. The two differ in their
// last digits, so an angle right at the limit can fall on different sides of them.
inline constexpr float kOffsetCornerThreshold = units::Degrees(15);
inline constexpr double kOffsetAngleThreshold = units::DegreesDouble(15);
inline constexpr double kOffsetCornerTestAngle = units::DegreesDouble(10);
inline constexpr float kShapeCornerAngleLimit = units::Degrees(89.5);

// ---- Meshes and renderer --------------------------------------------------------------
inline constexpr float kStripCornerAngleLimit = units::Degrees(160);
inline constexpr float kPostSpacing = units::Feet(8);
// The four fade distances rise in order, 192, 288, 720 and 960 inches. The near band ends before
// the far band starts; values that broke this order would make the bands overlap or run backwards.
inline constexpr float kDetailFadeNearStart = units::Feet(16);
inline constexpr float kDetailFadeNearEnd = units::Feet(24);
inline constexpr float kDetailFadeFarStart = units::Feet(60);
inline constexpr float kDetailFadeFarEnd = units::Feet(80);
// Mesh picking: a box whose X and Z bounds start empty and whose Y bounds start at 0.
inline constexpr float kPickBoxMinStart = 9999999.0f;
// The maximum starts below the minimum, so folding in a first coordinate of 5 with min and max
// sets both bounds to 5.
inline constexpr float kPickBoxMaxStart = -9999999.0f;
inline constexpr float kPickBestDistanceSquaredStart = 9999999.0f * 9999999.0f;
// Rounds to the same float as kPickBestDistanceSquaredStart, 99999983599616, because floats of
// this size lie 8388608 apart. Changing one of them breaks that match.
inline constexpr float kMeshPickResetDistanceSquared = 9.999998e13f;
// 48000 inches. Several other far distances below are also 4000 feet but are written out
// separately, so a new value here does not reach them.
inline constexpr float kDefaultCameraFar = units::Feet(4000);
inline constexpr float kDefaultCameraNear = 6.0f;

// ---- Application, views and panels ------------------------------------------------------
inline constexpr float kStartupProjectionDepth = units::Feet(1200);
inline constexpr float kTypedDistanceMin = 0.1f;
inline constexpr float kTypedDistanceMax = units::Feet(6000);
inline constexpr float kNavigationDragCursorDistanceSquared = units::Squared(4);
inline constexpr float kCameraPitchMax = units::Degrees(89);
inline constexpr float kPlanZoomSpeedScale = units::Feet(2400);
inline constexpr float kZoomToBoxDistance = units::Feet(800);
inline constexpr float kCameraDistanceMax = units::Feet(2200);
inline constexpr float kCameraDistanceMin = 12.0f;
inline constexpr float kPerspectiveFar = units::Feet(4000);
// The saved-view range is narrower than kCameraPitchMax: a pitch of 87 degrees is under that
// maximum of 89 but outside these bounds of 85.
inline constexpr float kSavedViewPitchMin = units::Degrees(-85);
inline constexpr float kSavedViewPitchMax = units::Degrees(85);
inline constexpr float kPlanExtentUnit = units::Feet(2400);
// Both extents derive from kPlanExtentUnit, so they stay symmetric about zero: -57600 and 57600
// inches.
inline constexpr float kPlanExtentMin = -kPlanExtentUnit * 2;
inline constexpr float kPlanExtentMax = kPlanExtentUnit * 2;
// 500 feet less 12 feet, which leaves 5856 inches.
inline constexpr float kLandscapeWizardSizeMax = 6000.0f - 144.0f;
inline constexpr float kPanelPreviewFar = units::Feet(4000);

// ---- Terrain, plants, models and environment ------------------------------------------
inline constexpr float kAreaGraderTaperLow = 16.0f;
inline constexpr float kAreaGraderTaperLowExpanded = 24.0f;
inline constexpr float kAreaGraderTaperHigh = 128.0f;
inline constexpr float kAreaGraderTaperHighExpanded = 384.0f;
inline constexpr float kContourDefaultInterval = units::Feet(3);
inline constexpr float kGrassMapDistance = units::Feet(1200);
inline constexpr float kHeightPainterBrushSliderMax = units::Feet(50);
inline constexpr float kHeightPainterBrushSize = units::Feet(6);
// A reciprocal, so multiplying by it divides by 6: a distance of 27 inches becomes 4.5 cells.
inline constexpr float kTerrainInvCellSizeStart = 1.0f / 6.0f;
// Indexed by the top byte of a packed value whose three low bytes they scale.
inline constexpr std::array<std::array<float, 3>, 8> kTerrainByteScalesStart = {{
    {1.0f / 255, 1.0f / 255, 1.0f / 255},
    {1.0f / 255, 1.0f / 255, 1.0f / 255},
    {1.0f / 255, 1.0f / 255, 1.0f / 255},
    {1.0f / 255, 1.0f / 255, 1.0f / 255},
    {1.0f / 255, 1.0f / 255, 1.0f / 255},
    {1.0f / 255, 1.0f / 255, 1.0f / 255},
    {1.0f / 255, 1.0f / 255, 1.0f / 255},
    {1.0f / 255, 1.0f / 255, 1.0f / 255},
}};
inline constexpr float kHedgeScale = 1.0f / 24.0f;
inline constexpr float kPlantStartingAge = 10 * 12.0f;  // months
inline constexpr float kPlantSizeMax = units::Feet(100);
// Half of kPlantSizeMax: a size of 1000 inches is within the 1200 limit but past the slider's end
// at 600.
inline constexpr float kPlantSizeSliderMax = units::Feet(50);
inline constexpr float kPlantFillSpacingMax = units::Feet(50);
// Held in degrees, unlike the other angles here: 160 degrees becomes about 2.7925 radians and is
// turned back into about 160.
inline constexpr float kLightBeamAngleMax =
    static_cast<float>(units::Degrees(160) * (180.0 / units::kPi));
inline constexpr float kModelDetailHalfSizeMin = units::Feet(10);
inline constexpr float kModelDetailRecomputeDistance = units::Feet(10);
inline constexpr float kStringLightBulbFactor = static_cast<float>(1 / 0.1);
// One foot is 12 * 25.4 millimetres, or 0.3048 metres. Lengths in inches must be divided by 12
// first: 72 inches is 6 feet, or 1.8288 metres.
inline constexpr float kMetresPerFoot = static_cast<float>(25.4 / 1000 * 12);
inline constexpr float kPlanShadowHeightThreshold = units::Feet(60);
inline constexpr float kReflectionProbeFar = units::Feet(4000);
inline constexpr float kReflectionProbeUpdateThreshold = 12.0f;
inline constexpr float kPathTracerCellSize = units::Feet(30);
// Ascending limits in even steps of 1200 inches, from 1200 to 7200. Code that looks for the first
// limit above a distance depends on that order.
inline constexpr std::array<float, 6> kPathTracerDetailDistances = {
    units::Feet(100), units::Feet(200), units::Feet(300),
    units::Feet(400), units::Feet(500), units::Feet(600)};
inline constexpr float kPathTracerTileDistance = units::Feet(1200);
inline constexpr float kPathTracerThreshold = static_cast<float>(242.0 / 255.0);
// The snow map values describe one square and must change together: bounds of -600 and 600, a half
// of 600 and a size of 1200.
inline constexpr float kSnowMapExtentMin = units::Feet(-50);
inline constexpr float kSnowMapExtentMax = units::Feet(50);
inline constexpr float kSnowMapHalf = units::Feet(100) / 2;
inline constexpr float kSnowMapSize = units::Feet(100);
// Nine tenths of the half size, 540 inches, which leaves a 60 inch margin before the edge at 600.
inline constexpr float kSnowMapInner = 0.9f * (units::Feet(100) / 2);
inline constexpr float kLensFlareFar = units::Feet(4000);

// ---- Decks, paths, pools, buildings, walls and roads -----------------------------------
inline constexpr float kDeckPieceLength = units::Feet(6);
inline constexpr float kDeckHalfBoardOffset = 5.5f / 2;
inline constexpr float kDeckDistanceSquaredA = units::Squared(18);
inline constexpr float kDeckDistanceSquaredB = units::Squared(18);
inline constexpr float kDeckLength = units::Feet(6);
inline constexpr float kTextureScale36 = 1.0f / 36.0f;
inline constexpr float kPathStairsAngleLimit = units::Degrees(60);
inline constexpr float kPathStairsSliderMax = units::Feet(30);
inline constexpr float kStoneEdgingCornerThreshold = units::Degrees(35);
inline constexpr float kStoneAngleLimit = units::Degrees(70);
inline constexpr float kStonePathDistanceMax = units::Feet(50);
inline constexpr float kPoolSectionDistance = units::Feet(60);
inline constexpr float kWaterSimulationStep = 1.0f / 30.0f;
inline constexpr float kWaterSplashAngle = units::Degrees(5);
inline constexpr float kBuildingRightAngle = units::Degrees(90);
inline constexpr float kBuildingCornerAngleMin = units::Degrees(20);
inline constexpr float kBuildingCornerAngleMax = units::Degrees(150);
inline constexpr float kBuildingTextureScale18 = 1.0f / 18.0f;
inline constexpr float kBuildingRoofAngle = units::Degrees(89.5);
inline constexpr double kRoofFaceDistanceSquared = 0.0001;
inline constexpr double kVeneerDistanceSquared = units::SquaredDouble(1.5);
inline constexpr float kBuildingProperty48Max = units::Feet(400);
inline constexpr double kRoofDistanceSquared = units::SquaredDouble(0.01);
inline constexpr double kRoofTinyDistanceSquared = units::SquaredDouble(1e-5);
// Works out to 0.0001 and is not a square, unlike the thresholds above it, so it must not be mixed
// with squared distances.
inline constexpr double kRoofTolerance = 1e-5 * 10;
// Pi/2 is rounded to float and widened again, which makes it about 4.4e-8 larger than the double
// value. It equals a right angle that was stored as a float, while a pi/2 kept in double falls
// just below it.
inline constexpr double kRoofRightAngle = static_cast<double>(static_cast<float>(units::kPi / 2));
inline constexpr double kRoofAngleThreshold = units::DegreesDouble(20);
inline constexpr float kWallObjectRoomWidthMin = units::Feet(6);
inline constexpr float kWallObjectRoomWidthMax = units::Feet(48);
inline constexpr float kWallObjectOffsetMin = units::Feet(-48);
inline constexpr float kWallObjectOffsetMax = units::Feet(48);
inline constexpr float kWallObjectFacadeWidth = units::Feet(12);
inline constexpr float kAccentHeightSliderMax = units::Feet(50);
inline constexpr float kGuardrailProperty37Max = units::Feet(12);
inline constexpr float kRoadDefaultWidth = units::Feet(28);
inline constexpr float kRoadStripeLength = units::Feet(10);
inline constexpr float kRoadStripeSpacing = units::Feet(30);

// ---- Water features, trees, modelling, plan, labels, effects, walkthrough, output -----
inline constexpr float kJumpingJetPathValue = units::Feet(-32);
inline constexpr float kPlantEditorSizeMax = units::Feet(100);
inline constexpr float kTreePreviewFar = units::Feet(4000);
inline constexpr float kExtrusionSmoothAngle = units::Degrees(49);
inline constexpr float kTextSegmentDistanceSquared = units::Squared(50);
inline constexpr float kCadCloudDistanceMax = units::Feet(1000);
inline constexpr float kCadTextSliderMax = units::Feet(80);
inline constexpr float kOverlaySizeMax = units::Feet(6000);
inline constexpr float kOverlayTemplateValue = units::Feet(20);
inline constexpr float kCad3DLabelSliderMax = 6000.0f / 2;
inline constexpr float kCad3DLabelWidth = 240.0f;
// 1.3333 is a shortened 4/3, so the height is about 180.0045 rather than exactly 180.
inline constexpr float kCad3DLabelHeight = 240.0f / 1.3333f;
inline constexpr float kCad3DLabelElevation = units::Feet(6);
inline constexpr float kCad3DLabelSizeStepNear = units::Feet(50);
inline constexpr float kCad3DLabelSizeStepFar = units::Feet(100);
inline constexpr float kPlantLegendSpacingLarge = 0.4f * 24;
inline constexpr float kPlantLegendSpacingSmall = 0.2f * 24;
inline constexpr float kBirdFlockAngle = units::Degrees(45);
inline constexpr float kBirdTurnAngle = units::Degrees(180);
inline constexpr float kBirdFlyingSpeed = units::MilesPerHour(6);
inline constexpr float kBirdSlowSpeed = units::MilesPerHour(0.1);
inline constexpr float kBirdDistanceSquaredNear = units::Squared(36);
inline constexpr float kBirdDistanceSquaredFar = units::Squared(48);
inline constexpr float kButterflyRangeA = units::Feet(100);
inline constexpr float kButterflyRangeB = units::Feet(10);
inline constexpr float kButterflyRangeC = units::Feet(100);
inline constexpr float kClothStep = 1.0f / 90.0f;
inline constexpr float kFireDistanceOuter = units::Feet(240);
inline constexpr float kFireDistanceInner = units::Feet(200);
inline constexpr float kFishAngleWide = units::Degrees(45);
inline constexpr float kFishAngleNarrow = units::Degrees(15);
inline constexpr float kFishDistanceNear = units::Feet(5);
inline constexpr float kFishDistanceFar = units::Feet(15);
// Despite its name this is the smallest of the three fish distances: 36 inches, against 60 for
// near and 180 for far.
inline constexpr float kFishDistanceMid = units::Feet(3);
inline constexpr float kFishDepthValue = units::Feet(-8);
inline constexpr float kCameraRangeLow = -3600.0f;
inline constexpr float kCameraRangeHigh = units::Feet(1200);
inline constexpr float kCameraOutlineHeight = units::Feet(6);
inline constexpr float kCameraPathStep = units::Feet(8);
inline constexpr float kWalkthroughViewAngle = units::Degrees(60);
inline constexpr std::array<float, 3> kWalkSpeeds = {units::Feet(6), units::Feet(12),
                                                     units::Feet(24)};
// Indexed like kWalkSpeeds. The slowest speed here, 336 inches per second, is still above the
// fastest one there, 288.
inline constexpr std::array<float, 3> kWalkSpeedsShift = {units::Feet(28), units::Feet(40),
                                                          units::Feet(96)};
inline constexpr float kWalkPitchMin = units::Degrees(-85);
inline constexpr float kWalkPitchMax = units::Degrees(85);
inline constexpr std::array<float, 3> kWalkthroughDistanceLimits = {72000.0f, 36000.0f, 72000.0f};
inline constexpr float kCameraWindowFar = units::Feet(4000);
// The orientations (pitch, heading) of the six cube faces.
inline constexpr std::array<std::array<float, 2>, 6> kCubeFaceAngles = {{
    {0.0f, units::Degrees(-90)},
    {0.0f, units::Degrees(90)},
    {units::Degrees(90), 0.0f},
    {units::Degrees(-90), 0.0f},
    {0.0f, 0.0f},
    {0.0f, units::Degrees(180)},
}};

// ---- Building material presets --------------------------------------------------------
struct BuildingMaterialPreset {
  // The presets below fill this struct by position, with alpha before the colours, so reordering
  // the fields would silently give the bytes new meanings.
  uint8_t alpha, red, green, blue;
  float values[3];
  bool enabled;
};
// The first two entries are identical and disabled, yet both must stay, since removing one would
// shift the index of the enabled entries at 2 and 3.
inline constexpr std::array<BuildingMaterialPreset, 4> kBuildingMaterialPresets = {{
    {255, 255, 255, 255, {0.0f, 0.8f, 0.0f}, false},
    {255, 255, 255, 255, {0.0f, 0.8f, 0.0f}, false},
    {255, 83, 128, 196, {1.0f, 0.85f, 0.0f}, true},
    {255, 192, 192, 192, {1.0f, 0.8f, 0.0f}, true},
}};

}  // namespace caldrix
