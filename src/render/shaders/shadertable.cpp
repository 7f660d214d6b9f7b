/*
 * Builds, owns and hands out the renderer's shader objects, one for each table index, from
 * constant tables that describe every entry. CreateShaders walks a fixed build order and passes
 * each row to MakeEntry, which chooses a class by index, by asking the family factories and by the
 * row's kind, then stores the result in one shared table. Children are built before their parents,
 * because a parent's Load looks its children up in that same half-filled table. GetShader and the
 * frame functions read the table until ReleaseShaders empties it, while the row information can be
 * read before any shader exists.
 */
#include "render/shaders/shadertable.h"

#include <algorithm>
#include <string_view>

#include "foundation/log.h"
#include "render/device/device.h"
#include "render/device/renderpass.h"
#include "render/globalillumination.h"
#include "render/shaders/alpha/alphashader.h"
#include "render/shaders/gi/gishaders.h"
#include "render/shaders/interfaceshaders.h"
#include "render/shaders/mesh/clothshader.h"
#include "render/shaders/lights/sunlight.h"
#include "render/shaders/mesh/facadeshader.h"
#include "render/shaders/mesh/hdplantshader.h"
#include "render/shaders/mesh/meshdepthshader.h"
#include "render/shaders/mesh/meshshader.h"
#include "render/shaders/mesh/skinshader.h"
#include "render/shaders/meshdraw.h"
#include "render/shaders/post/blendshader.h"
#include "render/shaders/post/blendshader2.h"
#include "render/shaders/post/bloom.h"
#include "render/shaders/post/calcmaxlightshader.h"
#include "render/shaders/post/calcspecularshader.h"
#include "render/shaders/post/luminance.h"
#include "render/shaders/post/picturefilter.h"
#include "render/shaders/post/posteffects.h"
#include "render/shaders/post/postprocess.h"
#include "render/shaders/post/resolve360.h"
#include "render/shaders/post/selglow.h"
#include "render/shaders/post/sharpen.h"
#include "render/shaders/post/smaa.h"
#include "render/shaders/post/transmask.h"
#include "render/shaders/snow/snowshader.h"
#include "render/shaders/sunskyshaders.h"
#include "render/shaders/terrain/tileshaders.h"
#include "render/shaders/viewshaders.h"
#include "render/shaders/water/mirrorshaders.h"
#include "render/shaders/water/watersurface.h"

namespace caldrix {

namespace gpu = platform::gpu;

namespace {

// Decides which branch of MakeEntry builds a row, once the entries picked out by index
// (high-detail plants, skin, facade, mesh depth) have been taken. kMesh rows are configured
// through MeshConfig and kParent rows gather children. kPlain and kChild rows share the last
// branch, where the difference only sets the base class of a PendingShader.
enum class RowKind { kPlain, kMesh, kParent, kChild };

// One constant description of a table entry. The text fields are never null, since the code tests
// them with *row.title or turns them straight into string views; an empty string means "none".
struct Row {
  // Equals the row's position in kRows. CreateShaders and GetShaderTableEntryInfo fetch a row with
  // kRows[index], while MakeEntry passes this field on to the factories, so the two must agree.
  int index;
  const char* className;
  const char* title;  // program file title; empty: compiles nothing itself
  // Not a unique key: rows 77 and 87 both carry "SkinDepth", and rows 80 and 89 both carry
  // "ClothDepth".
  const char* name;   // the name it reports; empty: its program file's path
  // Copied to renderModeMask as the last step of MakeEntry, whichever branch built the shader.
  // 0xFFFFFFFF sets all 32 bits, while 0x23b sets bits 0, 1, 3, 4, 5 and 9.
  uint32_t mask;
  // Passed to CreateConstantBuffer in the last branch of MakeEntry, where 0 means that no buffer
  // is created. The values in the table are multiples of 16.
  uint32_t constantBlock;
  int parent;
  // First and last index of a parent's children, both inclusive, or -1 for a row without children.
  // The children must therefore have consecutive indices: parent 2 names 119 to 122 and so takes
  // four entries.
  int firstChild;
  int lastChild;
  // Handed to the shader before it loads, because ParentShader::Load already tests it to decide
  // whether to gather children.
  bool modern;  // programs only on a device of type 2
  RowKind kind;
  // Lets several rows share one program file. Rows 34 to 37 all name "spotlight" and differ in
  // SPOTLIGHT_QUAD and SPOTLIGHT_SHADOW, and rows 146 to 148 build "blur" with NTAPS 5, 9 and 15.
  // Each part needs its "=", see Defines.
  const char* defines;   // "name=value;..."
  // Read only in the last branch of MakeEntry, which turns each title into a path under
  // data\shaders; "giinc;aodist" adds two files in that order.
  const char* includes;  // extra include file titles, ";"-separated
  // Mostly the row's own index, but related entries share one: rows 76, 78, 81, 85, 86 and 88
  // carry 75, row 87 carries 77, row 89 carries 80, row 90 carries 79 and row 178 carries 4. It
  // therefore cannot serve to find an entry in the table.
  int kindId;            // what the entry reports as its kind
  // PendingShader::NewItem compares this text and creates an object for "MeshItem" and "PlantItem"
  // alone; other names only reach the caller of GetShaderTableEntryInfo.
  const char* item;      // the class of the items it makes; empty when it queues none
};

// Sorted by index without gaps, so that a row is found by subscript. A new entry belongs at the
// end, with kShaderCount and kBuildOrder extended to match. Moving a row would also break the
// literal indices used in MeshConfig, MakePostProcessEntry and kEntryStates, and the parents'
// child ranges.
constexpr Row kRows[kShaderCount] = {
    {0, "PlanShader", "", "Plan", 0xFFFFFFFF, 0, -1, 94, 118, false, RowKind::kParent, "", "", 0,
     ""},
    {1, "TileBlockerShader", "tileblocker", "TileBlocker", 0xFFFFFFFF, 0, -1, -1, -1, false,
     RowKind::kMesh, "", "", 1, "MeshItem"},
    {2, "TileShader", "", "Tile (parent)", 0x23b, 0, -1, 119, 122, false, RowKind::kParent, "", "",
     2, ""},
    {3, "TileUnblockerShader", "tileunblocker", "TileUnblocker", 0xFFFFFFFF, 0, -1, -1, -1, false,
     RowKind::kMesh, "kUnblock=1", "", 3, "MeshItem"},
    {4, "GridShader", "grid", "", 0x1, 0, -1, -1, -1, false, RowKind::kPlain, "", "grid", 4, ""},
    {5, "TileWideLineShader", "tilewideline", "TileWideLine", 0x3, 64, -1, -1, -1, false,
     RowKind::kPlain, "", "", 5, "AlphaWideLineItem"},
    {6, "SkirtShader", "skirt", "", 0xFFFFFFFF, 0, -1, -1, -1, false, RowKind::kPlain, "", "", 6,
     "SkirtItem"},
    {7, "FacadeShader", "facade", "Facade", 0x223, 0, -1, -1, -1, false, RowKind::kPlain, "", "", 7,
     "FacadeItem"},
    {8, "MeshShader", "mesh", "mesh", 0xFFFFFFFF, 0, -1, -1, -1, false, RowKind::kMesh, "", "", 8,
     "MeshItem"},
    {9, "MeshLitShader", "mesh", "MeshLit", 0xFFFFFFFF, 0, -1, -1, -1, false, RowKind::kMesh,
     "kLit=1", "", 9, "MeshItem"},
    {10, "MeshAccentShader", "mesh", "MeshAccent", 0xFFFFFFFF, 0, -1, -1, -1, false, RowKind::kMesh,
     "kAccent=1", "", 10, "MeshItem"},
    {11, "MeshDecalShader", "meshdecal", "MeshDecal", 0xFFFFFFFF, 0, -1, -1, -1, false,
     RowKind::kMesh, "", "", 11, "MeshItem"},
    {12, "WallDecalShader", "walldecal", "WallDecal", 0xFFFFFFFF, 0, -1, -1, -1, false,
     RowKind::kMesh, "", "", 12, "MeshItem"},
    {13, "StringBulbShader", "stringbulb", "", 0x23b, 0, -1, -1, -1, false, RowKind::kPlain,
     "kBulb=1;kGlow=0;kLight=0", "stringlightinc", 13, "StringLightItem"},
    {14, "CoveringShader", "mesh", "Covering", 0xFFFFFFFF, 0, -1, -1, -1, false, RowKind::kMesh,
     "kCovering=1", "", 14, "MeshItem"},
    {15, "PlantShader", "plant", "Plant", 0xFFFFFFFF, 0, -1, -1, -1, false, RowKind::kMesh, "", "",
     15, "PlantItem"},
    {16, "GrassInstShader", "", "grassinst", 0x203, 0, -1, -1, -1, true, RowKind::kPlain, "", "",
     16, ""},
    {17, "MovieShader", "movie", "Movie", 0xFFFFFFFF, 0, -1, -1, -1, false, RowKind::kMesh,
     "kMovie=1", "", 17, "MeshItem"},
    {18, "SkinShader", "skin", "Skin", 0x23b, 0, -1, -1, -1, false, RowKind::kPlain, "", "skin", 18,
     "SkinItem"},
    {19, "SkydomeShader", "skydome", "", 0x29b, 224, -1, -1, -1, false, RowKind::kPlain, "", "", 19,
     ""},
    {20, "MoonShader", "moon", "", 0x21b, 64, -1, -1, -1, false, RowKind::kPlain, "", "", 20, ""},
    {21, "SkylineShader", "skyline", "", 0x21b, 80, -1, -1, -1, false, RowKind::kPlain, "", "", 21,
     ""},
    {22, "HorizonShader", "horizon", "", 0x203, 80, -1, -1, -1, false, RowKind::kPlain, "", "", 22,
     ""},
    {23, "PictureShader", "picture", "Picture", 0xFFFFFFFF, 0, -1, -1, -1, false, RowKind::kMesh,
     "", "", 23, "MeshItem"},
    {24, "HDPlantShader", "hdplant", "HDPlant", 0x63b, 0, -1, -1, -1, false, RowKind::kMesh, "", "",
     24, "HDPlantItem"},
    {25, "Fur0Shader", "fur", "Fur0", 0x23b, 0, -1, -1, -1, false, RowKind::kPlain,
     "kFur=1;kFurPass=0", "", 25, "FurItem"},
    {26, "Hair0Shader", "hair", "Hair0", 0x23b, 0, -1, -1, -1, false, RowKind::kPlain,
     "kHair=1;kHairPass=0", "", 26, "SkinItem"},
    {27, "Fur1Shader", "fur", "Fur1", 0x23b, 0, -1, -1, -1, false, RowKind::kPlain,
     "kFur=1;kFurPass=1", "", 27, "FurItem"},
    {28, "Hair1Shader", "hair", "Hair1", 0x23b, 0, -1, -1, -1, false, RowKind::kPlain,
     "kHair=1;kHairPass=1", "", 28, "SkinItem"},
    {29, "ClothShader", "cloth", "", 0x21b, 0, -1, -1, -1, false, RowKind::kPlain, "", "", 29,
     "ClothItem"},
    {30, "SnowShader", "snow", "", 0xFFFFFFFF, 0, -1, -1, -1, false, RowKind::kPlain, "", "pbr", 30,
     ""},
    {31, "SSAOShader", "ssao", "[ssao]", 0x3, 0, -1, -1, -1, false, RowKind::kPlain, "", "", 31,
     ""},
    {32, "SunLightShader", "sunlight", "", 0xFFFFFFFF, 0, -1, -1, -1, false, RowKind::kPlain, "",
     "", 32, ""},
    {33, "TDSunLightShader", "tdsunlight", "", 0xFFFFFFFF, 0, -1, -1, -1, false, RowKind::kPlain,
     "", "pbr", 33, ""},
    {34, "SpotLightShaderG", "spotlight", "", 0xFFFFFFFF, 0, -1, -1, -1, false, RowKind::kPlain,
     "SPOTLIGHT_QUAD=0;SPOTLIGHT_SHADOW=0", "spotlightgeom", 34, "SpotLightItem"},
    {35, "SpotLightShaderGS", "spotlight", "", 0xFFFFFFFF, 0, -1, -1, -1, false, RowKind::kPlain,
     "SPOTLIGHT_QUAD=0;SPOTLIGHT_SHADOW=1", "spotlightgeom", 35, "SpotLightItem"},
    {36, "SpotLightShaderQ", "spotlight", "", 0xFFFFFFFF, 0, -1, -1, -1, false, RowKind::kPlain,
     "SPOTLIGHT_QUAD=1;SPOTLIGHT_SHADOW=0", "spotlightquad", 36, "SpotLightItem"},
    {37, "SpotLightShaderQS", "spotlight", "", 0xFFFFFFFF, 0, -1, -1, -1, false, RowKind::kPlain,
     "SPOTLIGHT_QUAD=1;SPOTLIGHT_SHADOW=1", "spotlightquad", 37, "SpotLightItem"},
    {38, "StripLightShaderG", "striplight", "", 0x23b, 0, -1, -1, -1, false, RowKind::kPlain,
     "StripLight_QUAD=0", "striplightgeom", 38, "StripLightItem"},
    {39, "StripLightShaderQ", "striplight", "", 0xFFFFFFFF, 0, -1, -1, -1, false, RowKind::kPlain,
     "StripLight_QUAD=1", "striplightquad", 39, "StripLightItem"},
    {40, "PointLightShaderG", "pointlight", "", 0xFFFFFFFF, 0, -1, -1, -1, false, RowKind::kPlain,
     "POINTLIGHT_QUAD=0", "pointlightgeom", 40, "PointLightItem"},
    {41, "PointLightShaderQ", "pointlight", "", 0xFFFFFFFF, 0, -1, -1, -1, false, RowKind::kPlain,
     "POINTLIGHT_QUAD=1", "pointlightquad", 41, "PointLightItem"},
    {42, "StringLightShader", "stringlight", "", 0xFFFFFFFF, 0, -1, -1, -1, false, RowKind::kPlain,
     "kBulb=0;kGlow=0;kLight=1", "stringlightinc", 42, "StringLightItem"},
    {43, "StringGlowShader", "stringglow", "", 0xFFFFFFFF, 0, -1, -1, -1, false, RowKind::kPlain,
     "kBulb=0;kGlow=1;kLight=0", "stringlightinc", 43, "StringLightItem"},
    {44, "SunQueryShader", "sunquery", "", 0x3, 0, -1, -1, -1, false, RowKind::kPlain, "", "", 44,
     "SunQueryItem"},
    {45, "LumSceneShader", "lumscene", "", 0x3, 0, -1, -1, -1, true, RowKind::kPlain, "", "", 45,
     ""},
    {46, "LumPixelShader", "lumpixel", "", 0x3, 0, -1, -1, -1, true, RowKind::kPlain, "", "", 46,
     ""},
    {47, "FogShader", "fog", "", 0xFFFFFFFF, 0, -1, -1, -1, false, RowKind::kPlain, "", "", 47, ""},
    {48, "WaterRippleShader", "waterripple", "", 0x20b, 0, -1, -1, -1, false, RowKind::kPlain, "",
     "", 48, "WaterRippleItem"},
    {49, "WaterSimShader", "watersim", "", 0x20b, 0, -1, -1, -1, false, RowKind::kPlain, "", "", 49,
     "WaterSimItem"},
    {50, "WaterPoolShader", "waterpool", "", 0x21b, 0, -1, -1, -1, false, RowKind::kPlain, "",
     "sunshadow", 50, "WaterPoolItem"},
    {51, "WaterStreamShader", "waterstream", "", 0x21b, 0, -1, -1, -1, false, RowKind::kPlain, "",
     "sunshadow", 51, "WaterStreamItem"},
    {52, "WaterSpaShader", "waterspa", "", 0x21b, 0, -1, -1, -1, false, RowKind::kPlain, "",
     "sunshadow", 52, "WaterSpaItem"},
    {53, "WaterDecalShader", "waterdecal", "", 0x20b, 0, -1, -1, -1, false, RowKind::kPlain, "", "",
     53, "WaterDecalItem"},
    {54, "CausticsMeshShader", "causticsmesh", "", 0x21b, 0, -1, -1, -1, false, RowKind::kPlain, "",
     "", 54, "CausticsMeshItem"},
    {55, "WaterSheetShader", "watersheet", "", 0x21b, 0, -1, -1, -1, false, RowKind::kPlain, "", "",
     55, "WaterSheetItem"},
    {56, "AlphaShader", "", "alpha", 0x62b, 0, -1, 125, 133, false, RowKind::kParent, "", "", 56,
     ""},
    {57, "SnowflakeShader", "snowflake", "", 0xb, 0, -1, -1, -1, false, RowKind::kPlain, "", "", 57,
     ""},
    {58, "DofShader", "dof", "", 0xFFFFFFFF, 16, -1, -1, -1, false, RowKind::kPlain, "", "", 58,
     ""},
    {59, "SunrayShader", "sunray", "", 0x3, 0, -1, -1, -1, false, RowKind::kPlain, "", "", 59, ""},
    {60, "BloomShader", "bloom", "", 0x203, 16, -1, -1, -1, false, RowKind::kPlain, "", "", 60, ""},
    {61, "TonemapShader", "tonemap", "", 0x223, 48, -1, -1, -1, false, RowKind::kPlain, "", "", 61,
     ""},
    {62, "BackgroundShader", "background", "", 0x20, 0, -1, -1, -1, false, RowKind::kPlain, "",
     "sunshadow", 62, ""},
    {63, "VignetteShader", "vignette", "", 0xFFFFFFFF, 0, -1, -1, -1, false, RowKind::kPlain, "",
     "", 63, ""},
    {64, "SelGlowShader", "", "", 0x1, 0, -1, -1, -1, false, RowKind::kPlain, "", "", 64, ""},
    {65, "LineListZShader", "linelist", "LineListZ", 0x1, 0, -1, -1, -1, false, RowKind::kPlain, "",
     "", 65, "LineListItem"},
    {66, "LineStripZShader", "linestrip", "LineStripZ", 0x203, 0, -1, -1, -1, false,
     RowKind::kPlain, "", "", 66, "LineStripItem"},
    {67, "PolyUIShader", "polyui", "PolyUI", 0x203, 0, -1, -1, -1, false, RowKind::kPlain, "", "",
     67, "PolyUIItem"},
    {68, "LineListShader", "linelist", "LineList", 0x1, 0, -1, -1, -1, false, RowKind::kPlain, "",
     "", 68, "LineListItem"},
    {69, "LineStripShader", "linestrip", "LineStrip", 0x203, 0, -1, -1, -1, false, RowKind::kPlain,
     "", "", 69, "LineStripItem"},
    {70, "SelLineShader", "selline", "", 0x1, 16, -1, -1, -1, false, RowKind::kPlain, "", "", 70,
     "SelLineItem"},
    {71, "LineUIShader", "lineui", "LineUI", 0x1, 16, -1, -1, -1, false, RowKind::kPlain, "", "",
     71, "LineUIItem"},
    {72, "SpriteUIShader", "spriteui", "", 0x4203, 0, -1, -1, -1, false, RowKind::kPlain, "", "",
     72, "SpriteUIItem"},
    {73, "TextUIShader", "textui", "TextUI", 0x4203, 0, -1, -1, -1, false, RowKind::kPlain, "", "",
     73, "TextUIItem"},
    {74, "SmaaShader", "smaa", "", 0x223, 0, -1, -1, -1, false, RowKind::kPlain, "", "smaainc", 74,
     ""},
    {75, "MeshDepthShader", "meshdepth", "MeshDepth", 0xFFFFFFFF, 0, -1, -1, -1, false,
     RowKind::kPlain, "", "", 75, "MeshItem"},
    {76, "CoveringDepthShader", "coveringdepth", "CoveringDepth", 0xFFFFFFFF, 0, -1, -1, -1, false,
     RowKind::kPlain, "", "", 75, "MeshItem"},
    {77, "SkinDepthShader", "skindepth", "SkinDepth", 0xFFFFFFFF, 0, -1, -1, -1, false,
     RowKind::kPlain, "", "", 77, "SkinItem"},
    {78, "PlantDepthShader", "plantdepth", "PlantDepth", 0xFFFFFFFF, 0, -1, -1, -1, false,
     RowKind::kPlain, "", "", 75, "MeshItem"},
    {79, "HDPlantDepthShader", "hdplantdepth", "HDPlantDepth", 0xFFFFFFFF, 0, -1, -1, -1, false,
     RowKind::kPlain, "", "", 79, "HDPlantItem"},
    {80, "ClothDepthShader", "clothdepth", "ClothDepth", 0xFFFFFFFF, 0, -1, -1, -1, false,
     RowKind::kPlain, "", "", 80, "ClothItem"},
    {81, "MeshSnowDepthShader", "meshsnowdepth", "MeshSnowDepth", 0xFFFFFFFF, 0, -1, -1, -1, false,
     RowKind::kPlain, "", "", 75, "MeshItem"},
    {82, "WaterPoolSnowDepthShader", "waterpoolsnowdepth", "", 0xFFFFFFFF, 0, -1, -1, -1, false,
     RowKind::kPlain, "", "", 82, "WaterPoolSnowDepthItem"},
    {83, "WaterSheetSnowDepthShader", "watersheetsnowdepth", "", 0xFFFFFFFF, 0, -1, -1, -1, false,
     RowKind::kPlain, "", "", 83, "WaterSheetSnowDepthItem"},
    {84, "WaterStreamSnowDepthShader", "waterstreamsnowdepth", "", 0xFFFFFFFF, 0, -1, -1, -1, false,
     RowKind::kPlain, "", "", 84, "WaterStreamSnowDepthItem"},
    {85, "MeshSelGlowShader", "meshselglow", "MeshSelGlow", 0xFFFFFFFF, 0, -1, -1, -1, false,
     RowKind::kPlain, "", "", 75, "MeshItem"},
    {86, "PlantSelGlowShader", "plantselglow", "PlantSelGlow", 0xFFFFFFFF, 0, -1, -1, -1, false,
     RowKind::kPlain, "", "", 75, "MeshItem"},
    {87, "SkinSelGlowShader", "skinselglow", "SkinDepth", 0xFFFFFFFF, 0, -1, -1, -1, false,
     RowKind::kPlain, "", "", 77, "SkinItem"},
    {88, "PictureSelGlowShader", "pictureselglow", "PictureSelGlow", 0xFFFFFFFF, 0, -1, -1, -1,
     false, RowKind::kPlain, "", "", 75, "MeshItem"},
    {89, "ClothSelGlowShader", "clothselglow", "ClothDepth", 0xFFFFFFFF, 0, -1, -1, -1, false,
     RowKind::kPlain, "", "", 80, "ClothItem"},
    {90, "HDPlantSelGlowShader", "hdplantselglow", "HDPlantDepth", 0xFFFFFFFF, 0, -1, -1, -1, false,
     RowKind::kPlain, "", "", 79, "HDPlantItem"},
    {91, "SymbolSelGlowShader", "symbolselglow", "SymbolSelGlow", 0xFFFFFFFF, 96, -1, -1, -1, false,
     RowKind::kPlain, "", "", 91, "SymbolSelGlowItem"},
    {92, "MeshPSDepthShader", "meshpsdepth", "MeshPSDepth", 0xFFFFFFFF, 80, -1, -1, -1, false,
     RowKind::kPlain, "", "", 92, "MeshPSDepthItem"},
    {93, "MeshPSBlendShader", "meshpsblend", "MeshPSBlend", 0xFFFFFFFF, 160, -1, -1, -1, false,
     RowKind::kPlain, "", "", 93, "MeshPSBlendItem"},
    {94, "PlanGridShader", "plangrid", "PlanGrid", 0xFFFFFFFF, 208, 0, -1, -1, false,
     RowKind::kChild, "", "grid", 94, "PlanGridItem"},
    {95, "PlanShapeShader", "planshape", "PlanShape", 0xFFFFFFFF, 64, 0, -1, -1, false,
     RowKind::kChild, "", "", 95, "PlanShapeItem"},
    {96, "PlanWideLineShader", "planwideline", "PlanWideLine", 0xFFFFFFFF, 64, 0, -1, -1, false,
     RowKind::kChild, "", "", 96, "PlanWideLineItem"},
    {97, "PlanGradientShader", "plangradient", "PlanGradient", 0xFFFFFFFF, 64, 0, -1, -1, false,
     RowKind::kChild, "", "", 97, "PlanGradientItem"},
    {98, "PlanPhotoBackShader", "planphotoback", "PlanPhotoBack", 0xFFFFFFFF, 0, 0, -1, -1, false,
     RowKind::kChild, "", "", 98, "MeshItem"},
    {99, "PlanPhotoShadowShader", "planphotoshadow", "PlanPhotoShadow", 0xFFFFFFFF, 0, 0, -1, -1,
     false, RowKind::kChild, "", "", 99, "MeshItem"},
    {100, "PlanPhotoLightShader", "planphotolight", "PlanPhotoLight", 0xFFFFFFFF, 0, 0, -1, -1,
     false, RowKind::kChild, "", "", 100, "MeshItem"},
    {101, "PlanPhotoRegionShader", "planphotoregion", "PlanPhotoRegion", 0xFFFFFFFF, 0, 0, -1, -1,
     false, RowKind::kChild, "", "", 101, "MeshItem"},
    {102, "PlanPhotoWaterShader", "planphotowater", "PlanPhotoWater", 0xFFFFFFFF, 0, 0, -1, -1,
     false, RowKind::kChild, "", "", 102, "MeshItem"},
    {103, "PlanPhotoClipShader", "planphotoclip", "PlanPhotoClip", 0xFFFFFFFF, 0, 0, -1, -1, false,
     RowKind::kChild, "", "", 103, "MeshItem"},
    {104, "PlanMeshShader", "planmesh", "PlanMesh", 0xFFFFFFFF, 0, 0, -1, -1, false,
     RowKind::kChild, "", "", 104, "MeshItem"},
    {105, "PlanSkinShader", "planskin", "PlanSkin", 0x3, 0, 0, -1, -1, false, RowKind::kChild, "",
     "", 105, "SkinItem"},
    {106, "PlanHair0Shader", "planhair", "PlanHair0", 0x3, 0, 0, -1, -1, false, RowKind::kChild, "",
     "", 106, "SkinItem"},
    {107, "PlanHair1Shader", "planhair", "PlanHair1", 0x3, 0, 0, -1, -1, false, RowKind::kChild, "",
     "", 107, "SkinItem"},
    {108, "PlanAlphaMeshShader", "planalphamesh", "PlanAlphaMesh", 0xFFFFFFFF, 0, 0, -1, -1, false,
     RowKind::kChild, "", "", 108, "MeshItem"},
    {109, "PlanAlphaMeshUIShader", "planalphameshui", "PlanAlphaMeshUI", 0xFFFFFFFF, 0, 0, -1, -1,
     false, RowKind::kChild, "", "", 109, "MeshItem"},
    {110, "PlanMeshAccentShader", "planmesh", "PlanMeshAccent", 0xFFFFFFFF, 0, 0, -1, -1, false,
     RowKind::kChild, "kAccent=1", "", 110, "MeshItem"},
    {111, "PlanMeshDecalShader", "planmeshdecal", "PlanMeshDecal", 0xFFFFFFFF, 0, 0, -1, -1, false,
     RowKind::kChild, "", "", 111, "MeshItem"},
    {112, "PlanGradientMeshShader", "plangradientmesh", "PlanGradientMesh", 0xFFFFFFFF, 0, 0, -1,
     -1, false, RowKind::kChild, "", "", 112, "MeshItem"},
    {113, "PlanGradientMeshAccentShader", "plangradientmesh", "PlanGradientMeshAccent", 0xFFFFFFFF,
     0, 0, -1, -1, false, RowKind::kChild, "kAccent=1", "", 113, "MeshItem"},
    {114, "PlanClearDepthShader", "", "PlanClearDepth", 0xFFFFFFFF, 0, 0, -1, -1, false,
     RowKind::kChild, "", "", 114, "PlanClearDepthItem"},
    {115, "PlantSymbolShader", "plantsymbol", "PlantSymbol", 0xFFFFFFFF, 0, 0, -1, -1, false,
     RowKind::kChild, "", "", 115, "PlantSymbolItem"},
    {116, "EmbedShader", "embed", "Embed", 0xFFFFFFFF, 80, 0, -1, -1, false, RowKind::kChild, "",
     "", 116, "EmbedItem"},
    {117, "PlanSpriteUIShader", "planspriteui", "PlanSpriteUI", 0xFFFFFFFF, 80, 0, -1, -1, false,
     RowKind::kChild, "", "", 117, "PlanSpriteUIItem"},
    {118, "PlanTextShader", "plantext", "PlanText", 0xFFFFFFFF, 0, 0, -1, -1, false,
     RowKind::kChild, "", "", 118, "PlanTextItem"},
    {119, "TileBaseShader", "tilebase", "", 0xFFFFFFFF, 0, 2, -1, -1, false, RowKind::kChild, "",
     "", 119, "TileBaseItem"},
    {120, "TileRegionShader", "tileregion", "", 0xFFFFFFFF, 0, 2, -1, -1, false, RowKind::kChild,
     "kOverlay=0", "", 120, "TileRegionItem"},
    {121, "TileBorderShader", "tileborder", "", 0xFFFFFFFF, 64, 2, -1, -1, false, RowKind::kChild,
     "", "", 121, "TileBorderItem"},
    {122, "TileOverlayShader", "tileregion", "", 0xFFFFFFFF, 0, 2, -1, -1, false, RowKind::kChild,
     "kOverlay=1", "", 122, "TileRegionItem"},
    {123, "TileGIBaseShader", "tilegibase", "", 0xFFFFFFFF, 0, 134, -1, -1, true, RowKind::kChild,
     "", "giinc", 123, "TileBaseItem"},
    {124, "TileGIRegionShader", "tilegiregion", "", 0xFFFFFFFF, 0, 134, -1, -1, true,
     RowKind::kChild, "", "giinc", 124, "TileRegionItem"},
    {125, "AlphaMeshShader", "alphamesh", "", 0xFFFFFFFF, 0, 56, -1, -1, false, RowKind::kChild, "",
     "pbr", 125, "MeshItem"},
    {126, "AlphaMirrorShader", "alphamirror", "", 0xFFFFFFFF, 96, 56, -1, -1, false,
     RowKind::kChild, "", "pbr", 126, "MeshItem"},
    {127, "AlphaMeshModShader", "alphameshmod", "", 0xFFFFFFFF, 0, 56, -1, -1, false,
     RowKind::kChild, "", "pbr", 127, "MeshItem"},
    {128, "AlphaMeshUIShader", "alphameshui", "", 0xFFFFFFFF, 0, 56, -1, -1, false, RowKind::kChild,
     "", "pbr", 128, "MeshItem"},
    {129, "AlphaSymbolShader", "alphasymbol", "AlphaSymbol", 0xFFFFFFFF, 96, 56, -1, -1, false,
     RowKind::kChild, "", "", 129, "AlphaSymbolItem"},
    {130, "AlphaWideLineShader", "alphawideline", "AlphaWideLine", 0xFFFFFFFF, 64, 56, -1, -1,
     false, RowKind::kChild, "", "", 130, "AlphaWideLineItem"},
    {131, "FireShader", "fire", "", 0x21b, 144, 56, -1, -1, false, RowKind::kChild, "", "", 131,
     "FireItem"},
    {132, "ParticleShader", "particle", "", 0x20b, 16, 56, -1, -1, false, RowKind::kChild, "", "",
     132, "ParticleItem"},
    {133, "WaterCurtainShader", "watercurtain", "", 0x20b, 32, 56, -1, -1, false, RowKind::kChild,
     "", "", 133, "WaterCurtainItem"},
    {134, "TileGIShader", "", "TileGI (parent)", 0x4, 0, -1, 123, 124, true, RowKind::kParent, "",
     "", 134, ""},
    {135, "MeshGIShader", "meshgi", "meshgi", 0xFFFFFFFF, 0, -1, -1, -1, true, RowKind::kMesh, "",
     "giinc", 135, "MeshItem"},
    {136, "GIBackShader", "giback", "", 0xFFFFFFFF, 0, -1, -1, -1, true, RowKind::kPlain, "", "",
     136, ""},
    {137, "SharpenShader", "sharpen", "", 0xFFFFFFFF, 0, -1, -1, -1, false, RowKind::kPlain, "", "",
     137, ""},
    {138, "CalcMaxLightShader", "calcmaxlight", "[CalcMaxLight]", 0xFFFFFFFF, 16, -1, -1, -1, false,
     RowKind::kPlain, "", "", 138, ""},
    {139, "PlanShadowsShader", "planshadows", "", 0xFFFF7BBF, 80, -1, -1, -1, false,
     RowKind::kPlain, "", "", 139, "PlanShadowsItem"},
    {140, "SunShadowShader", "sunshadow", "", 0x6b3, 0, -1, -1, -1, false, RowKind::kPlain, "", "",
     140, ""},
    {141, "CopyShader", "copy", "", 0xFFFFFFFF, 64, -1, -1, -1, false, RowKind::kPlain, "", "", 141,
     ""},
    {142, "CopySampleShader", "copysample", "", 0xFFFFFFFF, 0, -1, -1, -1, false, RowKind::kPlain,
     "", "", 142, ""},
    {143, "CopySunShadowShader", "copysunshadow", "", 0xFFFFFFFF, 0, -1, -1, -1, false,
     RowKind::kPlain, "", "", 143, ""},
    {144, "CopyRectShader", "copyrect", "", 0xFFFFFFFF, 128, -1, -1, -1, false, RowKind::kPlain, "",
     "", 144, ""},
    {145, "CopyAAShader", "copyaa", "", 0xFFFFFFFF, 0, -1, -1, -1, false, RowKind::kPlain, "", "",
     145, ""},
    {146, "BlurShader", "blur", "", 0xFFFFFFFF, 16, -1, -1, -1, false, RowKind::kPlain, "NTAPS=5",
     "", 146, ""},
    {147, "BlurShader", "blur", "", 0xFFFFFFFF, 16, -1, -1, -1, false, RowKind::kPlain, "NTAPS=9",
     "", 147, ""},
    {148, "BlurShader", "blur", "", 0xFFFFFFFF, 16, -1, -1, -1, false, RowKind::kPlain, "NTAPS=15",
     "", 148, ""},
    {149, "CausticsShader", "caustics", "", 0x21b, 0, -1, -1, -1, false, RowKind::kPlain, "", "",
     149, ""},
    {150, "ClearMaskShader", "clearmask", "", 0xFFFFFFFF, 16, -1, -1, -1, false, RowKind::kPlain,
     "", "", 150, ""},
    {151, "CopyMaskShader", "copymask", "", 0xFFFFFFFF, 96, -1, -1, -1, false, RowKind::kPlain, "",
     "", 151, ""},
    {152, "BlendMaskShader", "blendmask", "", 0xFFFFFFFF, 0, -1, -1, -1, false, RowKind::kPlain, "",
     "", 152, ""},
    {153, "MirrorMaskShader", "mirrormask", "", 0x203, 16, -1, -1, -1, false, RowKind::kPlain, "",
     "", 153, "MirrorMaskItem"},
    {154, "WaterPoolMaskShader", "waterpoolmask", "", 0x21b, 16, -1, -1, -1, false, RowKind::kPlain,
     "", "", 154, ""},
    {155, "CalcSpecularShader", "calcspecular", "[CalcSpecular]", 0xFFFFFFFF, 16, -1, -1, -1, false,
     RowKind::kPlain, "", "", 155, ""},
    {156, "BlendShader", "blend", "", 0xFFFFFFFF, 16, -1, -1, -1, false, RowKind::kPlain, "", "",
     156, ""},
    {157, "BlendShader2", "blend2", "", 0xFFFFFFFF, 16, -1, -1, -1, false, RowKind::kPlain, "", "",
     157, ""},
    {158, "GIAddRayShader", "giaddray", "", 0xFFFFFFFF, 0, -1, -1, -1, true, RowKind::kPlain, "",
     "giinc;aodist", 158, ""},
    {159, "GISunLightShader", "gisunlight", "", 0xFFFFFFFF, 0, -1, -1, -1, true, RowKind::kPlain,
     "", "sunshadowinc;giinc;pbr", 159, ""},
    {160, "GIBlurShader", "giblur", "", 0xFFFFFFFF, 0, -1, -1, -1, true, RowKind::kPlain, "", "",
     160, ""},
    {161, "SunShadowBlurShader", "sunshadowblur", "", 0xFFFFFFFF, 16, -1, -1, -1, false,
     RowKind::kPlain, "", "", 161, ""},
    {162, "ResolveShader", "resolve", "", 0xFFFFFFFF, 16, -1, -1, -1, false, RowKind::kPlain, "",
     "", 162, ""},
    {163, "AddSampleShader", "addsample", "", 0xFFFFFFFF, 0, -1, -1, -1, false, RowKind::kPlain, "",
     "", 163, ""},
    {164, "ClearStencilShader", "clearstencil", "", 0xFFFFFFFF, 0, -1, -1, -1, false,
     RowKind::kPlain, "", "", 164, ""},
    {165, "DenoiseShader", "denoise", "", 0xFFFFFFFF, 16, -1, -1, -1, false, RowKind::kPlain, "",
     "", 165, ""},
    {166, "PlanBackgroundShader", "planbackground", "", 0xFFFFFFFF, 0, -1, -1, -1, false,
     RowKind::kPlain, "", "", 166, ""},
    {167, "RenderStyleShader", "renderstyle", "", 0xFFFFFFFF, 16, -1, -1, -1, false,
     RowKind::kPlain, "", "", 167, ""},
    {168, "MedianShader", "median", "", 0xFFFFFFFF, 16, -1, -1, -1, false, RowKind::kPlain, "", "",
     168, ""},
    {169, "GrassMapTileShader", "grassmaptile", "", 0xFFFFFFFF, 0, -1, -1, -1, true,
     RowKind::kPlain, "", "", 169, "GrassMapTileItem"},
    {170, "GrassGenShader", "grassgen", "", 0xFFFFFFFF, 0, -1, -1, -1, true, RowKind::kPlain, "",
     "", 170, ""},
    {171, "MeshGrassBlockerShader", "meshgrassblocker", "MeshGrassBlocker", 0xFFFFFFFF, 96, -1, -1,
     -1, false, RowKind::kPlain, "", "", 171, "MeshItem"},
    {172, "TransMaskShader", "transmask", "", 0xFFFFFFFF, 80, -1, -1, -1, false, RowKind::kPlain,
     "", "", 172, ""},
    {173, "TransMaskDissolveShader", "transmaskdissolve", "", 0xFFFFFFFF, 0, -1, -1, -1, false,
     RowKind::kPlain, "", "", 173, ""},
    {174, "Resolve360Shader", "resolve360", "", 0xFFFFFFFF, 0, -1, -1, -1, false, RowKind::kPlain,
     "", "", 174, ""},
    {175, "BloomDownShader", "bloomdown", "", 0xFFFFFFFF, 0, -1, -1, -1, false, RowKind::kPlain, "",
     "", 175, ""},
    {176, "BloomUpShader", "bloomup", "", 0xFFFFFFFF, 0, -1, -1, -1, false, RowKind::kPlain, "", "",
     176, ""},
    {177, "GridMaskShader", "gridmask", "", 0xFFFFFFFF, 0, -1, -1, -1, false, RowKind::kPlain, "",
     "grid", 177, ""},
    {178, "GridPlaneShader", "gridplane", "", 0xFFFFFFFF, 0, -1, -1, -1, false, RowKind::kPlain, "",
     "grid", 4, ""},
    {179, "SunrayOcclusionShader", "sunrayocclusion", "", 0xFFFFFFFF, 0, -1, -1, -1, false,
     RowKind::kPlain, "", "", 179, ""},
    {180, "SunrayAddShader", "sunrayadd", "", 0xFFFFFFFF, 0, -1, -1, -1, false, RowKind::kPlain, "",
     "", 180, ""},
    {181, "PtSunLightShader", "ptsunlight", "", 0xFFFFFFFF, 0, -1, -1, -1, false, RowKind::kPlain,
     "", "", 181, ""},
    {182, "ExpandShader", "expand", "", 0xFFFFFFFF, 0, -1, -1, -1, false, RowKind::kPlain, "", "",
     182, ""},
    {183, "ContractShader", "contract", "", 0xFFFFFFFF, 0, -1, -1, -1, false, RowKind::kPlain, "",
     "", 183, ""},
    {184, "SelGlowEdgeShader", "selglowedge", "", 0xFFFFFFFF, 32, -1, -1, -1, false,
     RowKind::kPlain, "", "", 184, ""},
    {185, "SelGlowExpandShader", "selglowexpand", "", 0xFFFFFFFF, 0, -1, -1, -1, false,
     RowKind::kPlain, "", "", 185, ""},
    {186, "GrassMaskShader", "grassmask", "", 0xFFFFFFFF, 0, -1, -1, -1, false, RowKind::kPlain, "",
     "", 186, ""},
    {187, "GrassMaskEdgeShader", "grassmaskedge", "", 0xFFFFFFFF, 0, -1, -1, -1, false,
     RowKind::kPlain, "", "", 187, ""},
};

// The order in which CreateShaders fills the table; it holds each index from 0 to 187 exactly
// once. Children stand before their parent: 94 to 118 before 0, 119 to 122 before 2, 123 and 124
// before 134, and 125 to 133 before 56. ParentShader::Load skips a child whose slot is still
// empty, so a child moved behind its parent would never be attached to it. An index left out would
// keep a null slot.
constexpr int kBuildOrder[kShaderCount] = {
    95,  96,  94,  97,  98,  99,  100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 114,
    112, 113, 115, 116, 117, 118, 119, 120, 121, 122, 123, 124, 125, 126, 128, 127, 129, 130, 131,
    132, 133, 5,   0,   166, 139, 2,   134, 6,   18,  8,   135, 9,   26,  28,  25,  27,  23,  17,
    15,  24,  10,  11,  12,  14,  7,   141, 142, 143, 144, 145, 61,  137, 74,  59,  179, 180, 60,
    175, 176, 32,  181, 47,  20,  58,  45,  46,  63,  33,  56,  70,  146, 147, 148, 160, 161, 163,
    164, 165, 68,  65,  69,  66,  71,  67,  4,   177, 178, 72,  73,  77,  87,  91,  88,  79,  90,
    86,  75,  76,  81,  85,  78,  92,  93,  140, 1,   3,   50,  154, 52,  51,  149, 54,  150, 151,
    152, 55,  84,  82,  83,  48,  49,  53,  153, 155, 158, 159, 136, 162, 31,  156, 157, 34,  35,
    36,  37,  38,  39,  42,  40,  41,  13,  43,  19,  21,  22,  138, 62,  167, 168, 169, 170, 16,
    171, 172, 173, 174, 44,  30,  57,  29,  80,  89,  182, 183, 64,  184, 185, 186, 187,
};

// The depth, stencil, blend and rasterizer states the table gives the entries it makes itself
// (the mesh family makes its own). Entries not listed keep the defaults until their family
// sets them.
enum class DepthUse { kOff, kLessEqualWrite, kLessEqualNoWrite, kLessNoWrite };
// kCovered: only where something was drawn (stencil reference 1 at most the stored value).
enum class StencilUse { kOff, kWrite, kEqual, kZeroWhereEqual, kCovered };
// Names a complete colour output: which render targets are written, which channels of target 0,
// and how source and destination are combined. BlendFor turns a value into the device's blend
// state.
enum class BlendUse {
  kGBuffer,               // targets 0 to 4 opaque
  kOpaque,                // target 0 opaque
  kAlpha,                 // target 0 alpha blending
  kAlphaKeepAlpha,        // target 0: colour blended by source alpha, destination alpha kept
  kAdd,                   // target 0: colour and alpha added
  kAddZeroAlpha,          // target 0: colour added, alpha written as 0
  kScaleDestKeepAlpha,    // target 0: destination colour x source colour, alpha kept
  kScaleSourceZeroAlpha,  // target 0: source colour x destination colour, alpha written as 0
  kClearMask,             // target 0: destination x (1 - source), alpha x (1 - source alpha)
  kRedOnly,
  kBlueOnly,
  kAlphaOnly,
  kGreenAlphaOnly,
  kNoColour,
};
// Rasterizer states of the device: screen-space passes draw both faces; programs that draw
// meshes cull back faces until their family culls per item.
constexpr int kRasterCullBack = 0;
constexpr int kRasterBothFaces = 1;

// The fixed-function states of one entry, in the compact form that ApplyEntryStates expands
// through DepthFor, StencilFor and BlendFor. The raster value is passed on unchanged.
struct EntryStates {
  int index;
  DepthUse depth;
  StencilUse stencil;
  BlendUse blend;
  int raster;
};

// Searched by the index field, so the order of the lines is free; with two lines for one index the
// first would win. It is consulted only for shaders built in the last branch of MakeEntry, so a
// line has no effect on an entry that an earlier branch has taken.
constexpr EntryStates kEntryStates[] = {
    {5, DepthUse::kLessEqualNoWrite, StencilUse::kOff, BlendUse::kGBuffer, kRasterBothFaces},
    {18, DepthUse::kLessEqualWrite, StencilUse::kWrite, BlendUse::kGBuffer, kRasterCullBack},
    {19, DepthUse::kOff, StencilUse::kEqual, BlendUse::kGBuffer, kRasterBothFaces},
    {20, DepthUse::kOff, StencilUse::kEqual, BlendUse::kAlpha, kRasterBothFaces},
    {21, DepthUse::kOff, StencilUse::kEqual, BlendUse::kAlpha, kRasterBothFaces},
    {22, DepthUse::kOff, StencilUse::kEqual, BlendUse::kAlphaKeepAlpha, kRasterBothFaces},
    {31, DepthUse::kOff, StencilUse::kOff, BlendUse::kBlueOnly, kRasterBothFaces},
    {45, DepthUse::kOff, StencilUse::kOff, BlendUse::kOpaque, kRasterBothFaces},
    {46, DepthUse::kOff, StencilUse::kOff, BlendUse::kOpaque, kRasterBothFaces},
    {47, DepthUse::kOff, StencilUse::kOff, BlendUse::kAlphaKeepAlpha, kRasterBothFaces},
    {54, DepthUse::kLessNoWrite, StencilUse::kOff, BlendUse::kAddZeroAlpha, kRasterCullBack},
    {58, DepthUse::kOff, StencilUse::kOff, BlendUse::kAlphaKeepAlpha, kRasterBothFaces},
    {59, DepthUse::kOff, StencilUse::kOff, BlendUse::kOpaque, kRasterBothFaces},
    {60, DepthUse::kOff, StencilUse::kOff, BlendUse::kOpaque, kRasterBothFaces},
    {61, DepthUse::kOff, StencilUse::kOff, BlendUse::kOpaque, kRasterBothFaces},
    {62, DepthUse::kOff, StencilUse::kEqual, BlendUse::kOpaque, kRasterBothFaces},
    {63, DepthUse::kOff, StencilUse::kOff, BlendUse::kScaleDestKeepAlpha, kRasterBothFaces},
    {71, DepthUse::kOff, StencilUse::kOff, BlendUse::kAlpha, kRasterBothFaces},
    {73, DepthUse::kOff, StencilUse::kOff, BlendUse::kAlpha, kRasterBothFaces},
    {91, DepthUse::kOff, StencilUse::kOff, BlendUse::kOpaque, kRasterBothFaces},
    {92, DepthUse::kLessEqualWrite, StencilUse::kOff, BlendUse::kOpaque, kRasterCullBack},
    {93, DepthUse::kLessEqualNoWrite, StencilUse::kOff, BlendUse::kOpaque, kRasterCullBack},
    {121, DepthUse::kLessNoWrite, StencilUse::kOff, BlendUse::kGBuffer, kRasterBothFaces},
    {74, DepthUse::kOff, StencilUse::kWrite, BlendUse::kOpaque, kRasterBothFaces},
    {137, DepthUse::kOff, StencilUse::kOff, BlendUse::kOpaque, kRasterBothFaces},
    {138, DepthUse::kOff, StencilUse::kOff, BlendUse::kOpaque, kRasterBothFaces},
    {139, DepthUse::kOff, StencilUse::kOff, BlendUse::kScaleSourceZeroAlpha, kRasterBothFaces},
    {141, DepthUse::kOff, StencilUse::kOff, BlendUse::kOpaque, kRasterBothFaces},
    {142, DepthUse::kOff, StencilUse::kOff, BlendUse::kOpaque, kRasterBothFaces},
    {143, DepthUse::kOff, StencilUse::kCovered, BlendUse::kRedOnly, kRasterBothFaces},
    {144, DepthUse::kOff, StencilUse::kOff, BlendUse::kOpaque, kRasterBothFaces},
    {145, DepthUse::kOff, StencilUse::kOff, BlendUse::kAlpha, kRasterBothFaces},
    {146, DepthUse::kOff, StencilUse::kOff, BlendUse::kOpaque, kRasterBothFaces},
    {147, DepthUse::kOff, StencilUse::kOff, BlendUse::kOpaque, kRasterBothFaces},
    {148, DepthUse::kOff, StencilUse::kOff, BlendUse::kOpaque, kRasterBothFaces},
    {150, DepthUse::kOff, StencilUse::kOff, BlendUse::kClearMask, kRasterBothFaces},
    {151, DepthUse::kOff, StencilUse::kOff, BlendUse::kOpaque, kRasterBothFaces},
    {152, DepthUse::kOff, StencilUse::kOff, BlendUse::kAlpha, kRasterBothFaces},
    {153, DepthUse::kOff, StencilUse::kOff, BlendUse::kAlphaOnly, kRasterBothFaces},
    {154, DepthUse::kLessNoWrite, StencilUse::kOff, BlendUse::kGreenAlphaOnly, kRasterBothFaces},
    {156, DepthUse::kOff, StencilUse::kOff, BlendUse::kAlpha, kRasterBothFaces},
    {155, DepthUse::kOff, StencilUse::kOff, BlendUse::kOpaque, kRasterBothFaces},
    {157, DepthUse::kOff, StencilUse::kOff, BlendUse::kOpaque, kRasterBothFaces},
    {161, DepthUse::kOff, StencilUse::kCovered, BlendUse::kRedOnly, kRasterBothFaces},
    {162, DepthUse::kOff, StencilUse::kOff, BlendUse::kOpaque, kRasterBothFaces},
    {163, DepthUse::kOff, StencilUse::kOff, BlendUse::kAdd, kRasterBothFaces},
    {164, DepthUse::kOff, StencilUse::kZeroWhereEqual, BlendUse::kNoColour, kRasterBothFaces},
    {165, DepthUse::kOff, StencilUse::kOff, BlendUse::kOpaque, kRasterBothFaces},
    {166, DepthUse::kOff, StencilUse::kOff, BlendUse::kOpaque, kRasterBothFaces},
    {167, DepthUse::kOff, StencilUse::kOff, BlendUse::kOpaque, kRasterBothFaces},
    {168, DepthUse::kOff, StencilUse::kOff, BlendUse::kOpaque, kRasterBothFaces},
    {171, DepthUse::kOff, StencilUse::kOff, BlendUse::kOpaque, kRasterBothFaces},
    {172, DepthUse::kOff, StencilUse::kOff, BlendUse::kAddZeroAlpha, kRasterBothFaces},
    {173, DepthUse::kOff, StencilUse::kOff, BlendUse::kOpaque, kRasterBothFaces},
    {174, DepthUse::kOff, StencilUse::kOff, BlendUse::kOpaque, kRasterBothFaces},
    {175, DepthUse::kOff, StencilUse::kOff, BlendUse::kOpaque, kRasterBothFaces},
    {176, DepthUse::kOff, StencilUse::kOff, BlendUse::kAlphaKeepAlpha, kRasterBothFaces},
    {179, DepthUse::kOff, StencilUse::kOff, BlendUse::kOpaque, kRasterBothFaces},
    {182, DepthUse::kOff, StencilUse::kOff, BlendUse::kOpaque, kRasterBothFaces},
    {183, DepthUse::kOff, StencilUse::kOff, BlendUse::kOpaque, kRasterBothFaces},
    {184, DepthUse::kOff, StencilUse::kOff, BlendUse::kOpaque, kRasterBothFaces},
    {185, DepthUse::kOff, StencilUse::kOff, BlendUse::kOpaque, kRasterBothFaces},
    {180, DepthUse::kOff, StencilUse::kOff, BlendUse::kAdd, kRasterBothFaces},
};

// Fills the depth state in the order test, write, comparison. The two "no write" uses still test
// against the stored depth but leave it unchanged, so surfaces drawn later are not hidden by them.
gpu::DepthState DepthFor(DepthUse use) {
  switch (use) {
    case DepthUse::kOff:
      // With the test off nothing is compared and no depth is written, so such a pass covers its
      // pixels whatever was drawn before.
      return {false, false, gpu::Compare::kAlways};
    case DepthUse::kLessEqualWrite:
      return {true, true, gpu::Compare::kLessEqual};
    case DepthUse::kLessEqualNoWrite:
      return {true, false, gpu::Compare::kLessEqual};
    case DepthUse::kLessNoWrite:
      // Strictly less: a surface at exactly the stored depth is rejected here, whereas the two
      // kLessEqual uses let it through.
      return {true, false, gpu::Compare::kLess};
  }
  // Reached only by a value outside the enumeration, which gets the default depth state.
  return {};
}

// Takes the shared stencil states from the render headers and builds only the zeroing state
// itself, since that one has a single user, entry 164.
gpu::StencilState StencilFor(StencilUse use) {
  switch (use) {
    case StencilUse::kOff:
      return {};
    case StencilUse::kWrite:
      return StencilWriteState();
    case StencilUse::kEqual:
      return StencilEqualState();
    case StencilUse::kCovered:
      return CoveredPixels();
    case StencilUse::kZeroWhereEqual: {
      // Pixels whose stencil value equals the reference have it set to zero and others keep
      // theirs. The reference value is not set here. Entry 164 pairs this with kNoColour and no
      // depth test, so its pass changes nothing but the stencil.
      gpu::StencilState stencil;
      stencil.enabled = true;
      stencil.compare = gpu::Compare::kEqual;
      stencil.passOp = gpu::StencilOp::kZero;
      return stencil;
    }
  }
  return {};
}

// Only the targets an entry names are written.
gpu::BlendState BlendFor(BlendUse use) {
  // Begins with the default state, in which a target is written without blending. That is why the
  // opaque cases below need no settings of their own.
  gpu::BlendState state;
  // The number of leading targets that stay writable: five for the G-buffer, none for kNoColour,
  // otherwise one.
  const int written = use == BlendUse::kGBuffer ? 5 : use == BlendUse::kNoColour ? 0 : 1;
  // Switches off the remaining targets up to the eighth. For kAlpha that is targets 1 to 7, for
  // kGBuffer targets 5 to 7, and for kNoColour all eight. Without it a pass could write into
  // further targets that are still bound.
  for (int i = written; i < 8; ++i) state.targets[i].writeMask = 0;
  // The cases below change target 0 alone; targets 1 to 4 of the G-buffer keep their defaults.
  gpu::TargetBlend& target = state.targets[0];
  using F = gpu::BlendFactor;
  switch (use) {
    case BlendUse::kGBuffer:
    case BlendUse::kOpaque:
    case BlendUse::kNoColour:
      break;
    case BlendUse::kAlpha:
      target = AlphaBlending();
      break;
    case BlendUse::kAlphaKeepAlpha:
      // The arguments are the source and destination factors for colour, then the same pair for
      // alpha. A source alpha of 0.25 gives a quarter of the source colour plus three quarters of
      // the destination, while the alpha factors 0 and 1 keep the stored alpha.
      target = Blending(F::kSrcAlpha, F::kInvSrcAlpha, F::kZero, F::kOne);
      break;
    case BlendUse::kAdd:
      target = Blending(F::kOne, F::kOne, F::kOne, F::kOne);
      break;
    case BlendUse::kAddZeroAlpha:
      // Colour is summed as in kAdd, but both alpha factors are zero, so the target's alpha ends
      // as 0 whatever either side held.
      target = Blending(F::kOne, F::kOne, F::kZero, F::kZero);
      break;
    case BlendUse::kScaleDestKeepAlpha:
      // The source adds nothing itself and only scales what is there: a source of 0.5 over a
      // destination of 0.8 leaves 0.4. A white source leaves the picture unchanged.
      target = Blending(F::kZero, F::kSrcColour, F::kZero, F::kOne);
      break;
    case BlendUse::kScaleSourceZeroAlpha:
      // Gives the same colour product as kScaleDestKeepAlpha, since multiplication does not care
      // which side is scaled. The difference lies in alpha, which becomes 0 here and is kept
      // there.
      target = Blending(F::kDestColour, F::kZero, F::kZero, F::kZero);
      break;
    case BlendUse::kClearMask:
      // A source channel of 1 clears that channel of the mask, 0 leaves it alone, and 0.25 keeps
      // three quarters of it.
      target = Blending(F::kZero, F::kInvSrcColour, F::kZero, F::kInvSrcAlpha);
      break;
    case BlendUse::kRedOnly:
      // The single-channel cases overwrite their channel without blending and protect the others
      // through the write mask, so several passes can each fill their own channel of one texture.
      target.writeMask = gpu::kWriteRed;
      break;
    case BlendUse::kBlueOnly:
      target.writeMask = gpu::kWriteBlue;
      break;
    case BlendUse::kAlphaOnly:
      target.writeMask = gpu::kWriteAlpha;
      break;
    case BlendUse::kGreenAlphaOnly:
      target.writeMask = gpu::kWriteGreen | gpu::kWriteAlpha;
      break;
  }
  return state;
}

// Runs after the shader's constructor and Load, so a line in kEntryStates replaces all four states
// that the class may have set itself. An index without a line returns with the shader untouched.
void ApplyEntryStates(int index, Shader* shader) {
  for (const EntryStates& entry : kEntryStates) {
    if (entry.index != index) continue;
    shader->depthState = DepthFor(entry.depth);
    shader->stencilState = StencilFor(entry.stencil);
    shader->blendState = BlendFor(entry.blend);
    shader->rasterState = entry.raster;
    // Stops at the first match, since an entry has one set of states.
    return;
  }
}

// Entries whose own programs come with their shader families compile this minimal program
// (a valid program with the shared blocks) until then.
constexpr std::string_view kStandIn = "data\\shaders\\placeholder.glsl";
// Mesh-family entries whose own programs are not written yet draw with the mesh program.
constexpr std::string_view kMeshProgram = "data\\shaders\\mesh.glsl";
// Titles of the program files that exist.
constexpr std::string_view kWritten[] = {
    "mesh", "copy", "addsample", "resolve",
    // Depth-only, snow-depth and selection-glow meshes; copies, blur and tone mapping.
    "meshdepth", "coveringdepth", "plantdepth", "meshsnowdepth", "meshselglow", "plantselglow",
    "pictureselglow", "copysample", "copyrect", "copyaa", "blur", "tonemap",
    // The view's overlay and plan shaders.
    "planshape", "planwideline", "plangradient", "plantsymbol", "planspriteui", "plantext",
    // Bloom.
    "bloom", "bloomdown", "bloomup", "sharpen",
    // Selection glow and mask dilation.
    "selglowexpand", "selglowedge", "expand", "contract", "symbolselglow",
    // High-detail plants: scene, depth and selection glow.
    "hdplant", "hdplantdepth", "hdplantselglow",
    // See-through meshes, mirrors and symbols.
    "alphamesh", "alphamirror", "alphameshmod", "alphameshui", "alphasymbol", "particle", "fire",
    // Wide lines, interface text, the snap grid and plan shadows.
    "alphawideline", "tilewideline", "textui", "grid", "gridmask", "gridplane", "plangrid",
    "meshpsdepth", "meshpsblend", "planshadows",
    // Scene luminance for automatic exposure.
    "lumscene", "lumpixel",
    // Fog, depth of field and vignette.
    "fog", "dof", "vignette",
    // Light volumes.
    "spotlight", "striplight",
    // String lights: bulbs, their light and their glow.
    "stringbulb", "stringlight", "stringglow",
    // Anti-aliasing.
    "smaa",
    // Ambient occlusion.
    "ssao",
    // The environment probes' prefilter and blend, the outline's blend and the light-profile
    // preview's brightness stretch.
    "calcspecular", "blend2", "blend", "calcmaxlight",
    // The ground's tiles.
    "tilebase", "tileregion", "tileborder",
    // The global illumination: its volume from the ground and meshes, its sun and its rays.
    "tilegibase", "tilegiregion", "meshgi", "gisunlight", "giaddray", "giback",
    // Picture filters, transition masks and the 360-degree resolve.
    "median", "renderstyle", "transmask", "transmaskdissolve", "blendmask", "resolve360",
    // Water: ripple stamps, the simulation step, pool and stream surfaces, the pools' mask,
    // falling sheets, foam on the water, spa water, curtains, caustics.
    "waterripple", "watersim", "waterpool", "waterstream", "waterpoolmask", "watersheet",
    "waterdecal", "waterspa", "watercurtain", "caustics",
    // Skinned meshes: scene, hair, fur, depth and selection glow.
    "skin", "hair", "fur", "skindepth", "skinselglow",
    // Cloth flags: scene, depth and selection glow.
    "cloth", "clothdepth", "clothselglow",
    // Planar mirrors: their masks and the masked copy; caustics on pool shells.
    "mirrormask", "copymask", "causticsmesh",
    // The rooms behind the openings of doors and windows.
    "facade"};

// Tells whether a title has its own program file, which decides between that file and a substitute
// in MakeEntry and MeshConfig. Adding a program therefore means adding its title to kWritten as
// well; otherwise the entry goes on using the substitute.
bool IsWritten(std::string_view title) {
  for (std::string_view written : kWritten)
    if (written == title) return true;
  // Titles of the sun and sky family are not repeated in kWritten; that family answers for its
  // own.
  return IsSunSkyProgram(title);
}

// Cuts at semicolons and keeps the order. "kFur=1;kFurPass=0" gives two parts, and an empty text
// gives none, so rows without defines or includes need no special case. A semicolon at the very
// end adds no empty part.
std::vector<std::string> Split(std::string_view text) {
  std::vector<std::string> parts;
  while (!text.empty()) {
    const size_t end = text.find(';');
    parts.emplace_back(text.substr(0, end));
    // The last part has no semicolon after it, and without leaving here the next line would
    // compute its length from npos.
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return parts;
}

// Turns the row's text into name and value pairs, keeping their order: "NTAPS=9" becomes the name
// NTAPS with the value 9.
std::vector<ShaderDefine> Defines(const Row& row) {
  std::vector<ShaderDefine> defines;
  for (const std::string& part : Split(row.defines)) {
    const size_t equals = part.find('=');
    // Relies on an "=" in every part. Without one, equals is npos, equals + 1 wraps to 0, and both
    // name and value would be the whole part.
    defines.push_back({part.substr(0, equals), part.substr(equals + 1)});
  }
  return defines;
}

// The path a row's title stands for, whether or not the file exists; "grid" gives
// data\shaders\grid.glsl. An empty title gives an empty path, not a path to a nameless file.
std::string PlannedSource(const Row& row) {
  if (!*row.title) return {};
  return "data\\shaders\\" + std::string(row.title) + ".glsl";
}

// An entry whose drawing belongs to its shader family: it has its program (or the stand-in),
// constant buffer, mask and states, reports the kind and name of its class and makes the
// items of its class where that class exists; its draw says once that nothing is drawn.
template <class Base>
class PendingShader : public Base {
 public:
  // Keeps a reference to the row instead of a copy, so the row must outlive the shader. The rows
  // passed in are elements of the constant kRows and meet that.
  PendingShader(const Row& row, std::string source) : Base(std::move(source)), row_(row) {}
  void Draw() override {
    // The flag belongs to the object, so each entry writes its line once, not once per frame, and
    // again only after the table has been rebuilt.
    if (said_) return;
    said_ = true;
    LogMessage("Shader %d (%s) draws nothing in this build", row_.index, row_.className);
  }
  int GetKind() const override { return row_.kindId; }
  std::string GetName() const override { return *row_.name ? row_.name : PlannedSource(row_); }
  // Creates the item with new, as a raw pointer. A row whose item class is neither of these two
  // gives null, so callers have to expect that.
  ShaderItem* NewItem() override {
    const std::string_view item = row_.item;
    if (item == "MeshItem") return new MeshItem();
    if (item == "PlantItem") return new PlantItem();
    return nullptr;
  }

 private:
  const Row& row_;
  // Set by the first Draw and never reset.
  bool said_ = false;
};

// The text a parent is constructed with: a bracketed name that compiles nothing.
const char* ParentConstruction(int index) {
  // Used only when no family factory supplies the parent. The three named parents have their own
  // text, and the default serves the remaining parent row, 134; a new parent row would need a case
  // of its own to avoid sharing that text.
  switch (index) {
    case kShaderPlanParent:
      return "[PlanParent]";
    case kShaderTileParent:
      return "[TileParent]";
    case kShaderAlphaParent:
      return "[AlphaParent]";
    default:
      return "[TileGIParent]";
  }
}

// Gathers everything the mesh-family classes need into one object, since MakeEntry sets neither
// defines nor states on them afterwards. The switch lists only the entries that differ; the
// others, such as 8, 9, 12 and 14, keep the defaults of MeshShaderConfig.
MeshShaderConfig MeshConfig(const Row& row) {
  MeshShaderConfig config;
  config.source = IsWritten(row.title) ? PlannedSource(row) : std::string(kMeshProgram);
  config.index = row.index;
  config.name = row.name;
  config.defines = Defines(row);
  // Passed through the configuration because the mesh branch of MakeEntry does not set
  // needsModernDevice on the finished shader.
  config.needsModernDevice = row.modern;
  switch (row.index) {
    case 1:  // the terrain blocker marks its pixels with 3 and writes no colour
      config.stencilReference = 3;
      config.blend = MeshBlendKind::kNoColour;
      break;
    case 3:
      // Draws the blockers again after the ground: their pixels are set back to the far depth,
      // so that what lies under the ground there (a pool's shell) shows through the hole.
      config.stencilReference = 3;
      // Uses the same reference 3 that entry 1 leaves in the stencil. The two values must be
      // changed together, or the blocked pixels would no longer be found.
      config.depth = MeshDepthKind::kUnblock;
      config.blend = MeshBlendKind::kNoColour;
      // The 1 is the table index of the blocker entry, whose items are drawn a second time; entry
      // 3 needs none of its own.
      config.itemSource = 1;
      break;
    case 10:
      config.stencilReference = 2;
      config.depth = MeshDepthKind::kAccent;
      config.blend = MeshBlendKind::kOpaque;
      break;
    case 11:
      config.depth = MeshDepthKind::kDecal;
      config.blend = MeshBlendKind::kAlphaBlend;
      break;
    case 15:
      config.plantItems = true;
      break;
    case 17:
      config.blend = MeshBlendKind::kOpaque;
      break;
    case 135:
      config.depth = MeshDepthKind::kNoDepth;
      // The entry writes neither depth nor colour, so whatever it produces has to leave its
      // program by another way than the usual targets.
      config.blend = MeshBlendKind::kNoColour;
      break;
    default:
      break;
  }
  return config;
}

// The post-processing classes that take their table index or need no more than their class.
std::unique_ptr<Shader> MakePostProcessEntry(int index) {
  // Returns null for an index it does not handle, which lets MakeEntry go on to the next factory.
  // Most classes here take no argument and therefore do not receive the source path MakeEntry
  // worked out; their defines, includes, constant buffer and states are still added there from the
  // row.
  switch (index) {
    case kShaderCopy:
      return std::make_unique<CopyShader>();
    case kShaderResolve:
      return std::make_unique<ResolveShader>();
    case kShaderAddSample:
      return std::make_unique<AddSampleShader>();
    case 61:
      return std::make_unique<TonemapShader>();
    case 142:
      return std::make_unique<CopySampleShader>();
    case 144:
      return std::make_unique<CopyRectShader>();
    case 145:
      return std::make_unique<CopyAAShader>();
    case 146:
    case 147:
    case 148:
      // One class serves three entries, so it has to be told which one it is. The number of taps
      // comes from the row's NTAPS define, which MakeEntry adds afterwards.
      return std::make_unique<BlurShader>(index);
    case kShaderCalcSpecular:
      return std::make_unique<CalcSpecularShader>();
    case kShaderCalcMaxLight:
      return std::make_unique<CalcMaxLightShader>();
    case kShaderBlend:
      return std::make_unique<BlendShader>();
    case kShaderBlend2:
      return std::make_unique<BlendShader2>();
    case 60:
      return std::make_unique<BloomShader>();
    case 175:
      return std::make_unique<BloomDownShader>();
    case 176:
      return std::make_unique<BloomUpShader>();
    case 137:
      return std::make_unique<SharpenShader>();
    case 64:
      return std::make_unique<SelGlowShader>();
    case 182:
      return std::make_unique<ExpandShader>();
    case 183:
      return std::make_unique<ContractShader>();
    case 184:
      return std::make_unique<SelGlowEdgeShader>();
    case 185:
      return std::make_unique<SelGlowExpandShader>();
    case 91:
      return std::make_unique<SymbolSelGlowShader>();
    case kShaderLumScene:
      return std::make_unique<LumSceneShader>();
    case kShaderLumPixel:
      return std::make_unique<LumPixelShader>();
    case kShaderSSAO:
      return std::make_unique<SSAOShader>();
    case kShaderFog:
      return std::make_unique<FogShader>();
    case kShaderDof:
      return std::make_unique<DofShader>();
    case kShaderVignette:
      return std::make_unique<VignetteShader>();
    case kShaderSmaa:
      return std::make_unique<SmaaShader>();
    case kShaderMedian:
      return std::make_unique<MedianShader>();
    case kShaderRenderStyle:
      return std::make_unique<RenderStyleShader>();
    case kShaderTransMask:
      return std::make_unique<TransMaskShader>();
    case kShaderTransMaskDissolve:
      return std::make_unique<TransMaskDissolveShader>();
    case kShaderBlendMask:
      return std::make_unique<BlendMaskShader>();
    case kShaderResolve360:
      return std::make_unique<Resolve360Shader>();
    default:
      return nullptr;
  }
}

// Builds one finished shader from its row and never returns null. The order of the tests matters:
// entries with a class of their own are taken by index or by a factory before the general mesh
// test, because row 24, for example, is also of kind kMesh and would otherwise become a plain
// MeshShaderBase.
std::unique_ptr<Shader> MakeEntry(const Row& row) {
  std::unique_ptr<Shader> shader;
  if (row.index == kShaderHDPlant) {
    shader = std::make_unique<HDPlantShader>(MeshConfig(row));
  } else if (row.index == kShaderHDPlantDepth) {
    shader = std::make_unique<HDPlantDepthShader>(PlannedSource(row), row.index, row.name);
  } else if (row.index == kShaderHDPlantSelGlow) {
    shader = std::make_unique<HDPlantSelGlowShader>();
  } else if (std::unique_ptr<Shader> skin = MakeSkinShader(row.index)) {
    // The skin factory was asked in the condition itself: a non-null answer is moved out here, and
    // null lets the chain continue with the next test.
    shader = std::move(skin);
  } else if (row.index == kShaderFacade) {
    // The facade row is of kind kPlain, yet it is set up like a mesh, so it has to be caught
    // before the kind is looked at.
    MeshShaderConfig config = MeshConfig(row);
    // Names the facade's own program whatever IsWritten answers. With "facade" in kWritten,
    // MeshConfig arrives at the same path.
    config.source = PlannedSource(row);
    config.blend = MeshBlendKind::kOpaque;
    shader = std::make_unique<FacadeShader>(config);
  } else if (IsMeshDepthEntry(row.index)) {
    // Like the plant depth entries above, these take their own file directly. Name and index are
    // passed in because one class serves several rows.
    shader = std::make_unique<MeshDepthShader>(PlannedSource(row), row.index, row.name);
  } else if (row.kind == RowKind::kMesh) {
    // Defines, device requirement and states travel inside the configuration, so nothing more is
    // set here except the mask at the end.
    shader = std::make_unique<MeshShaderBase>(MeshConfig(row));
  } else if (row.kind == RowKind::kParent) {
    // The family factories get the first chance, so a parent that can draw its children replaces
    // the plain ParentShader. The first factory to return a shader wins.
    shader = MakeAlphaShader(row.index);
    if (!shader) shader = MakeViewShader(row.index);
    if (!shader) shader = MakeTileShader(row.index);
    if (!shader)
      shader = std::make_unique<ParentShader>(row.index, ParentConstruction(row.index), row.name,
                                              row.firstChild, row.lastChild);
    // Must come before Load, which reads it to decide whether the children are attached.
    shader->needsModernDevice = row.modern;
    // Attaches the children, which CreateShaders has by now put into the table. Parents get no
    // defines, includes, constant buffer or listed states.
    shader->Load();
  } else {
    std::string source;
    if (*row.title) source = IsWritten(row.title) ? PlannedSource(row) : std::string(kStandIn);
    // From here each factory is asked only while shader is still null, so where two families know
    // the same index the earlier one decides.
    shader = MakePostProcessEntry(row.index);
    // The source is passed without being moved, because the pending classes further down still
    // need it if no factory answers.
    if (!shader) shader = MakeClothShader(row.index, source);
    if (!shader) shader = MakeAlphaShader(row.index);
    if (!shader) shader = MakeViewShader(row.index);
    if (!shader) shader = MakeSunSkyShader(row.index);
    if (!shader) shader = MakeInterfaceShader(row.index);
    if (!shader) shader = MakeTileShader(row.index);
    if (!shader) shader = MakeSnowShader(row.index);
    if (!shader) shader = MakeGIShader(row.index);
    if (!shader) shader = MakeWaterShader(row.index);
    if (!shader) shader = MakeMirrorShader(row.index);
    if (!shader && row.kind == RowKind::kChild) {
      // No family took the entry, so it becomes a placeholder object. A child has to derive from
      // ChildShader so that it can be used as a member of its parent's group; other rows derive
      // from Shader directly.
      shader = std::make_unique<PendingShader<ChildShader>>(row, std::move(source));
    } else if (!shader) {
      shader = std::make_unique<PendingShader<Shader>>(row, std::move(source));
    }
    // Defines and includes are added to every shader of this branch, also to those made by a
    // family factory, and before Load, so that they are known when the program is prepared.
    for (const ShaderDefine& define : Defines(row)) shader->AddDefine(define.name, define.value);
    for (const std::string& include : Split(row.includes))
      shader->AddInclude("data\\shaders\\" + include + ".glsl");
    shader->needsModernDevice = row.modern;
    shader->Load();
    // Zero means that the row asks for no buffer of its own.
    if (row.constantBlock) shader->CreateConstantBuffer(row.constantBlock);
    // Comes last in this branch, so the states listed for the entry win over those from the
    // constructor or from Load.
    ApplyEntryStates(row.index, shader.get());
  }
  // Common to all branches, so the table's mask replaces any value the class has set for itself.
  shader->renderModeMask = row.mask;
  return shader;
}

// The one shared table behind the public functions. It is empty before CreateShaders and after
// ReleaseShaders; in between, an entry's position is its index and the table is the sole owner of
// the shaders.
std::vector<std::unique_ptr<Shader>>& Table() {
  // Created at the first call, so it does not depend on the order in which globals of different
  // source files are initialised.
  static std::vector<std::unique_ptr<Shader>> table;
  return table;
}

}  // namespace

// Copies the constant order into a vector at the first call and returns that same vector from then
// on, so the reference stays valid and does not depend on the shaders having been created.
const std::vector<int>& ShaderBuildOrder() {
  static const std::vector<int> order(std::begin(kBuildOrder), std::end(kBuildOrder));
  return order;
}

// Answers from the constant rows alone, so it works before CreateShaders and after ReleaseShaders.
// An index outside the table returns the default-constructed information, which a caller can
// receive without an error being reported.
ShaderTableEntryInfo GetShaderTableEntryInfo(int index) {
  ShaderTableEntryInfo info;
  if (index < 0 || index >= kShaderCount) return info;
  const Row& row = kRows[index];
  info.index = row.index;
  info.className = row.className;
  info.plannedSource = PlannedSource(row);
  // True when the entry has a title but no program file of its own. For mesh-family rows this
  // means the shared mesh program, not the minimal placeholder. Rows without a title report false,
  // since they have nothing to replace.
  info.standIn = *row.title && !IsWritten(row.title);
  info.kindId = row.kindId;
  info.itemClass = row.item;
  return info;
}

// Only remembers the inclusive range of child indices. The children are looked up in Load, because
// the constructor runs before needsModernDevice has been set.
ParentShader::ParentShader(int index, std::string construction, std::string name, int firstChild,
                           int lastChild)
    : Shader(std::move(construction)),
      index_(index),
      name_(std::move(name)),
      firstChild_(firstChild),
      lastChild_(lastChild) {}

// The parents' drawing of their children comes with the plan, terrain and alpha families.
void ParentShader::Draw() {
  // Limits the log to one line for each parent object instead of one for each frame.
  if (saidNotDrawn_) return;
  saidNotDrawn_ = true;
  LogMessage("Shader %d (%s) draws nothing in this build", index_, name_.c_str());
}

// Links the parent with its children in both directions: each child found in the table gets its
// parent pointer and is added to the children list. The pointers do not own anything; the table
// does. Children missing from the table are passed over, so the result depends on kBuildOrder.
bool ParentShader::Load(ShaderLoadMode mode) {
  // The base result is not used: a parent is built from a bracketed name that compiles nothing,
  // and its real work is the linking below.
  Shader::Load(mode);
  // A parent that needs a modern device, row 134 here, stays without children when there is no
  // device or a lesser one. That still counts as success. Other parents link their children on any
  // device.
  if (needsModernDevice && (!Device() || Device()->deviceType < kDeviceDx11Class)) return true;
  // Both ends belong to the range: for the plan parent it runs from 94 to 118 and visits 25
  // entries.
  for (int index = firstChild_; index <= lastChild_; ++index) {
    Shader* child = GetShader(index);
    // A slot is null while its entry has not been built yet, which is why children must come first
    // in the build order.
    if (!child) continue;
    child->parent = this;
    // Load may run more than once on the same parent. The search keeps a child from being listed
    // twice and then handled twice.
    if (std::find(children.begin(), children.end(), child) == children.end())
      children.push_back(child);
  }
  return true;
}

// Fills the table from scratch and then sets up the global illumination. Pointers obtained from
// GetShader before this call are no longer valid afterwards, since the old shaders are destroyed.
void CreateShaders() {
  std::vector<std::unique_ptr<Shader>>& table = Table();
  table.clear();
  // Gives every index a null slot first. The entries arrive out of index order, and a parent's
  // Load calls GetShader during the loop, which must find the full size and a null for what is not
  // there yet.
  table.resize(kShaderCount);
  // Each shader is stored as soon as it is made, so the next entries can already find it.
  for (int index : kBuildOrder) table[static_cast<size_t>(index)] = MakeEntry(kRows[index]);
  // The global illumination needs the programs of a device of the Direct3D 11 class.
  if (RenderDevice* device = Device())
    device->globalIllumination =
        device->deviceType >= kDeviceDx11Class ? std::make_unique<GlobalIllumination>() : nullptr;
}

// Takes down in reverse what CreateShaders set up, then drops what the mesh family shares. It can
// be called on an empty table, where the loop and the clearing have nothing to do. Afterwards
// GetShader returns null for every index.
void ReleaseShaders() {
  // Goes first, while the shaders still exist, just as it was created after them.
  if (RenderDevice* device = Device()) device->globalIllumination.reset();
  std::vector<std::unique_ptr<Shader>>& table = Table();
  // Buckets collected in the current pass are discarded before any shader is destroyed, so that
  // none is left behind for a shader that is gone. Without a current pass there is nothing to
  // discard.
  if (RenderPass* pass = CurrentPass()) DiscardMeshInstanceBuckets(*pass);
  // Children first: a parent's destructor leaves its children alone, and items of a child
  // may still sit in its parent's queue.
  for (std::unique_ptr<Shader>& shader : table)
    if (shader) shader->EndFrame();
  // Runs only after EndFrame has been called on every shader. A vector does not promise the order
  // in which clear destroys its elements, so no queue may still refer to another shader's items at
  // this point.
  table.clear();
  // Follows the clearing of the table, so that no shader is left that could still use the shared
  // mesh defaults.
  ReleaseMeshDefaults();
}

// Returns a pointer that the table keeps owning; it stays valid until the next CreateShaders or
// ReleaseShaders. Null means an index out of range, an empty table or a slot not filled yet.
Shader* GetShader(int index) {
  const std::vector<std::unique_ptr<Shader>>& table = Table();
  // The negative test comes first because the cast would turn -1 into a huge unsigned number; the
  // comparison with the size also covers the empty table.
  if (index < 0 || static_cast<size_t>(index) >= table.size()) return nullptr;
  return table[static_cast<size_t>(index)].get();
}

// Gives read access to the live table, not a copy. Slots may be null while CreateShaders is
// running, and the elements change when the table is rebuilt.
const std::vector<std::unique_ptr<Shader>>& ShaderTable() { return Table(); }

// Visits the shaders by index, not in build order, so a parent such as 0 has its BeginFrame before
// its children 94 to 118. Empty slots are skipped, and an empty table makes the call do nothing.
void BeginShaderFrame() {
  for (const std::unique_ptr<Shader>& shader : Table())
    if (shader) shader->BeginFrame();
}

// The counterpart to BeginShaderFrame, in the same index order. ReleaseShaders makes the same
// calls itself before it destroys the shaders, so a frame that was cut short needs no separate
// call.
void EndShaderFrame() {
  for (const std::unique_ptr<Shader>& shader : Table())
    if (shader) shader->EndFrame();
}

}  // namespace caldrix
