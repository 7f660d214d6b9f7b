/*
 * Drives plant labels from creation to saved keys and checks what they show: picture, names, text
 * side, leader and property rows. The fixture installs a fake renderer and points the custom data
 * folder into a scratch directory, so a model file passes through the picture cache without real
 * rendering. Labels come from the shared object table, get their points and plant path, and are
 * updated before their results are read. The render counter and the files in the cache folder
 * together tell whether a picture was rendered, read back or refused.
 */
#include "annotation/cadplantlabel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "annotation/annotationfixture.h"
#include "annotation/plantpicturecache.h"
#include "drawing/cadsymbol.h"
#include "drawing/registertypes.h"
#include "foundation/polylines/polylinemeasure.h"
#include "persist/datapaths.h"
#include "persist/defaultfolders.h"
#include "persist/nativepath.h"
#include "support/tempdir.h"

namespace caldrix::test {
namespace {

namespace fs = std::filesystem;
namespace pf = pixelformat;

// A stand-in render: transparent, with an opaque block of `w` x `h` pixels at (100, 200).
ScratchImage BlockPicture(int w, int h) {
  // Writes without a bounds check, so 100 + w and 200 + h must not exceed kRenderSize. The largest
  // block used here, 300 x 1200, ends before column 400 and row 1400.
  ScratchImage image;
  image.Initialize(pf::kR8G8B8A8Unorm, plantpicturecache::kRenderSize,
                   plantpicturecache::kRenderSize);
  std::span<uint8_t> pixels = image.Level(0);
  for (int y = 200; y < 200 + h; ++y)
    for (int x = 100; x < 100 + w; ++x) {
      uint8_t* p = &pixels[(static_cast<size_t>(y) * plantpicturecache::kRenderSize + x) * 4];
      // Alpha 200 is visible but not full: the crop test needs a value that passes 255 when
      // doubled.
      p[0] = 40, p[1] = 160, p[2] = 40, p[3] = 200;
    }
  return image;
}

class CadPlantLabelTest : public AnnotationTest {
 protected:
  void SetUp() override {
    AnnotationTest::SetUp();
    RegisterDrawing(registry);
    // CacheFiles() looks under the same "custom" directory, so both paths must change together.
    // The trailing separator is added by hand because the setting is a plain string.
    SetDefaultFolder(kFolderCustomData, PortableFromNative(folder.path() / "custom") + "\\");
    // The lambda reads renderGivesNothing at the time of the call, so a test can make rendering
    // fail halfway through, after earlier labels got their pictures.
    plantpicturecache::SetRenderer([this](std::string_view) {
      return renderGivesNothing ? ScratchImage() : BlockPicture(300, 1200);
    });
  }
  void TearDown() override {
    // The renderer holds a pointer to this fixture, which is destroyed after the test; left
    // installed, a later call would reach a dead object.
    plantpicturecache::SetRenderer({});
    SetDefaultFolder(kFolderCustomData, "");
    AnnotationTest::TearDown();
  }
  // The first point is the leader's tip and the last one the centre of the picture; points between
  // them are bends. The template is copied before the plant path is put in, so one test's plant
  // doesn't become the default for the next label.
  CadPlantLabel* MakeLabel(const std::vector<Point3>& points, const std::string& plant) {
    auto* label = dynamic_cast<CadPlantLabel*>(table.CreateObject(CadPlantLabel::TypeId));
    if (!label) return nullptr;
    std::vector<Prop> values = GetPropTemplate(CadPlantLabel::TypeId);
    PutProp(values, Prop(CadPlantLabel::kPathProp, plant, 7));
    label->SetupFromTool(points, std::vector<int32_t>(points.size(), 0), nullptr, values);
    // Outline, leader and display text are read by the tests right after this call, so the label
    // is brought up to date here.
    label->Update();
    return label;
  }
  CadPlantLabel* Loaded(const std::vector<std::string>& lines) {
    // The reader works on this stream through a raw pointer, so the stream must live until Load
    // has finished; both end with this function while the label stays.
    std::unique_ptr<DynMemStream> in = StreamOf(lines);
    PersistStream reader(in.get(), PersistStream::kRead);
    auto* label = dynamic_cast<CadPlantLabel*>(table.CreateObject(CadPlantLabel::TypeId));
    label->Load(reader);
    label->Update();
    return label;
  }
  // A plant model file of its own in the scratch folder.
  std::string PlantFile(const std::string& relative) {
    // The relative path is part of the contents, so two files called Maple differ in their bytes
    // as well as in their folder.
    return PortableFromNative(folder.Write(relative, "model " + relative));
  }
  std::vector<fs::path> CacheFiles() const {
    std::vector<fs::path> files;
    const fs::path cache = folder.path() / "custom" / "plant_label" / "cache";
    // The folder may not exist before the first picture is written, and directory_iterator would
    // throw on it; a missing folder counts as no files. The order of the entries is unspecified,
    // so a test may index the result only when it holds one file.
    if (!fs::exists(cache)) return files;
    for (const auto& entry : fs::directory_iterator(cache)) files.push_back(entry.path());
    return files;
  }

  TempDir folder;
  bool renderGivesNothing = false;
};

TEST_F(CadPlantLabelTest, ANewLabelShowsThePictureAndBothNames) {
  // The counter is compared with its value at the start, since other tests in the same process may
  // have rendered before.
  const uint64_t renders = plantpicturecache::RenderCount();
  CadPlantLabel* label = MakeLabel({{0, 0, 0}, {400, 0, 300}}, CadPlantLabel::kDefaultPath);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(plantpicturecache::RenderCount(), renders) << "a picture file is shown as it is";
  EXPECT_TRUE(CacheFiles().empty());
  ASSERT_NE(label->picture(), nullptr);
  EXPECT_EQ(label->picture()->Path, CadPlantLabel::kDefaultPath);
  EXPECT_FALSE(label->commonName.empty());
  // Without a library description: the file title, no botanical name.
  EXPECT_EQ(label->commonName, "palm_fan");
  // rfind with position 0 can match only at the start, so this is a prefix test: the shown text
  // begins with the common name.
  EXPECT_EQ(label->displayText.GetPlainText().rfind("palm_fan", 0), 0u);
  // The stored text keeps its placeholders; the names are filled in on displayText alone, so a
  // later change of plant can fill them again.
  EXPECT_EQ(label->text.GetPlainText(), "<COM>\n<BOT>");
  EXPECT_EQ(label->textOutline, CadPlantLabel::kCircle);
  EXPECT_NE(label->look().fill(), nullptr) << "a new label starts with an opaque white fill";
  EXPECT_TRUE(IsPointInPolygonXZ(label->outlineLine, {400, 300}));
  ASSERT_GE(label->leaderLine.size(), 2u);
  EXPECT_FALSE(IsPointInPolygonXZ(label->outlineLine, {label->leaderLine[0].x, 0}));
  // The picture stays within a Size x Size square about the centre.
  EXPECT_LE(label->picture()->Width, label->size + 0.01f);
  EXPECT_LE(label->picture()->Depth, label->size + 0.01f);
}

TEST_F(CadPlantLabelTest, TheTextStandsWhereItsSideAndTheLeaderSay) {
  const struct {
    const char* what;
    Point3 tip;
    int align;
    int side;
  } cases[] = {{"auto, leader from above", {400, 0, 800}, CadPlantLabel::kAuto, CadPlantLabel::kBottom},
               {"auto, leader from below", {400, 0, -500}, CadPlantLabel::kAuto, CadPlantLabel::kTop},
               {"auto, leader inside the outline", {401, 0, 301}, CadPlantLabel::kAuto,
                CadPlantLabel::kTop},
               {"left", {0, 0, 0}, CadPlantLabel::kLeft, CadPlantLabel::kLeft},
               {"right", {0, 0, 0}, CadPlantLabel::kRight, CadPlantLabel::kRight}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The centre is (400, 300) in each case and just the tip moves. A tip at z 800 lies above it
    // and sends automatic text to the bottom, z -500 sends it to the top, and (401, 301), inside
    // the outline, also gives the top.
    CadPlantLabel* label = MakeLabel({c.tip, {400, 0, 300}}, CadPlantLabel::kDefaultPath);
    label->SetProp(CadPlantLabel::kAlignProp, std::to_string(c.align), nullptr);
    label->Update();
    EXPECT_EQ(label->effectiveAlign(), c.side);
    const float x0 = label->textAnchor.x;
    const float z0 = label->textAnchor.z;
    switch (c.side) {
      case CadPlantLabel::kBottom:
        // The anchor must clear the Size square, which reaches size / 2 from the centre; with size
        // 90 the bottom limit would be 300 - 45 = 255.
        EXPECT_LT(z0, 300.0f - label->size / 2.0f);
        break;
      case CadPlantLabel::kTop:
        EXPECT_GT(z0, 300.0f + label->size / 2.0f);
        break;
      case CadPlantLabel::kLeft:
        EXPECT_LT(x0, 400.0f - label->size / 2.0f);
        EXPECT_EQ(label->displayText.alignment, 2);
        break;
      // Right is the one side of the table left for this branch; a new case with another side
      // needs its own label above.
      default:
        EXPECT_GT(x0, 400.0f + label->size / 2.0f);
        EXPECT_EQ(label->displayText.alignment, 0);
        break;
    }
  }
  // Mirroring across x swaps left and right, and leaves the automatic side.
  CadPlantLabel* label = MakeLabel({{0, 0, 0}, {400, 0, 300}}, CadPlantLabel::kDefaultPath);
  label->SetProp(CadPlantLabel::kAlignProp, "0", nullptr);
  Matrix mirror;
  // Negating the x entry alone turns x into -x and keeps z, so left and right change places while
  // top and bottom would not.
  mirror.m[0][0] = -1.0f;
  label->TransformShape(mirror);
  EXPECT_EQ(label->textAlign, CadPlantLabel::kRight);
  label->SetProp(CadPlantLabel::kAlignProp, "4", nullptr);
  label->TransformShape(mirror);
  EXPECT_EQ(label->textAlign, CadPlantLabel::kAuto);
}

TEST_F(CadPlantLabelTest, SavedKeysReadBackByteForByteAndEarlyFilesConvert) {
  CadPlantLabel* label = MakeLabel({{0, 0, 0}, {120, 0, 40}, {400, 0, 300}},
                                   CadPlantLabel::kDefaultPath);
  // Values are changed after setup so that the round trip also carries edited properties, not just
  // what the tool supplied.
  label->SetProp(CadPlantLabel::kOutlineProp, "2", nullptr);
  label->SetProp(CadPlantLabel::kFillColorProp, "255", nullptr);
  label->SetProp(CadPlantLabel::kAngleProp, "30", nullptr);
  const std::vector<std::string> saved = SavedLines(*label);
  // Without this check two empty lists would compare equal and the round trip would pass with
  // nothing saved.
  ASSERT_FALSE(saved.empty());
  EXPECT_EQ(SavedLines(*Loaded(saved)), saved);

  // An early label: plain keys, character 8 as a line break, bold in style 1; no fill key.
  CadPlantLabel* early = Loaded({"Version=0", "Path=data\\plant_picture\\fern.png",
                                 "ArrowName=no such head", "Text=Fern\bby the pond",
                                 "Font=NoSuchFont", "TextStyle=1", "TextAlign=1",
                                 "TextHeight=24", "TextColor=255"});
  EXPECT_EQ(early->text.GetPlainText(), "Fern\nby the pond");
  // A head name that isn't found falls back to index 0 instead of failing the load.
  EXPECT_EQ(early->arrowIndex, 0);
  EXPECT_EQ(early->textAlign, CadPlantLabel::kRight);
  EXPECT_FLOAT_EQ(early->textHeight, 24.0f);
  // The record has no fill key, so the label loads fully transparent and without a fill, unlike a
  // new label, which starts opaque white.
  EXPECT_FLOAT_EQ(early->fillTransp, 100.0f);
  EXPECT_EQ(early->look().fill(), nullptr);
  std::string style;
  early->GetProp(CadPlantLabel::kStyleProp, style, nullptr);
  EXPECT_EQ(style.substr(0, 2), "12") << "style 1 is italic, not bold";
  EXPECT_EQ(early->path, "data\\plant_picture\\fern.png");
}

// The first label of a model renders it once into a 1024 x 1024 DDS; later labels read it.
// Two plants of one file name get their own pictures; a failed render writes nothing.
TEST_F(CadPlantLabelTest, ModelPicturesAreRenderedOnceAndKeptPerPlantFile) {
  const std::string first = PlantFile("plant/Maple.cxm");
  const std::string other = PlantFile("tree2/Maple.hdt");
  // Expected counts below are offsets from here: 1 after the first Maple, still 1 after its second
  // label, 2 after the other Maple, and 4 after two failed tries.
  const uint64_t start = plantpicturecache::RenderCount();
  CadPlantLabel* a = MakeLabel({{0, 0, 0}, {400, 0, 300}}, first);
  ASSERT_EQ(plantpicturecache::RenderCount(), start + 1);
  std::vector<fs::path> files = CacheFiles();
  ASSERT_EQ(files.size(), 1u);
  const std::string bytes = TempDir::Read(files[0]);
  // A DDS file starts with 4 bytes of magic and a 124-byte header, 128 in all, so more than that
  // means pixel data follows. It also keeps the two reads below inside the buffer.
  ASSERT_GT(bytes.size(), 128u);
  EXPECT_EQ(bytes.substr(0, 4), "DDS ");
  uint32_t height = 0, width = 0;
  // In a DDS file the height, at byte 12, comes before the width, at byte 16. memcpy avoids an
  // unaligned read from the string's bytes.
  std::memcpy(&height, bytes.data() + 12, 4);
  std::memcpy(&width, bytes.data() + 16, 4);
  EXPECT_EQ(width, 1024u);
  EXPECT_EQ(height, 1024u);
  EXPECT_EQ(a->commonName, "Maple");
  EXPECT_EQ(a->picture()->Path, MakeRelativeDataPath(PortableFromNative(files[0])));

  MakeLabel({{0, 0, 0}, {-400, 0, 300}}, first);
  EXPECT_EQ(plantpicturecache::RenderCount(), start + 1) << "the second label reads the file";

  MakeLabel({{0, 0, 0}, {-400, 0, 300}}, other);
  EXPECT_EQ(plantpicturecache::RenderCount(), start + 2);
  EXPECT_EQ(CacheFiles().size(), 2u) << "same file name, another plant";

  // From here the renderer returns an empty image, while the two pictures already cached stay on
  // disk.
  renderGivesNothing = true;
  const std::string third = PlantFile("shrub/Box.cxm");
  MakeLabel({{0, 0, 0}, {400, 0, 300}}, third);
  MakeLabel({{0, 0, 0}, {400, 0, 300}}, third);
  EXPECT_EQ(plantpicturecache::RenderCount(), start + 4) << "each use tries again";
  EXPECT_EQ(CacheFiles().size(), 2u);
}

TEST_F(CadPlantLabelTest, TheLabelPictureIsTheCroppedPlantCentredInASquare) {
  // 300 x 1200 opaque pixels (the bounds widened by 8 on each side) become a square as high.
  const ScratchImage picture = plantpicturecache::MakeLabelPicture(BlockPicture(300, 1200), 64);
  ASSERT_EQ(picture.width(), 64u);
  ASSERT_EQ(picture.height(), 64u);
  std::span<const uint8_t> pixels = picture.Level(0);
  auto alpha = [&](int x, int y) { return pixels[(static_cast<size_t>(y) * 64 + x) * 4 + 3]; };
  EXPECT_EQ(alpha(2, 32), 0) << "transparent beside the plant";
  EXPECT_EQ(alpha(32, 32), 255) << "alpha 200 doubled, at most 255";
  EXPECT_EQ(alpha(61, 32), 0);
  EXPECT_TRUE(plantpicturecache::MakeLabelPicture(BlockPicture(0, 0), 64).IsEmpty())
      << "nothing visible gives no picture";
}

TEST_F(CadPlantLabelTest, RowsReadAndSetTheLabel) {
  CadPlantLabel* label = MakeLabel({{0, 0, 0}, {400, 0, 300}}, CadPlantLabel::kDefaultPath);
  std::vector<Prop> rows;
  label->GetProps(rows);
  // The second call into the same vector must replace the rows, not append them; appended rows
  // would give two titles below.
  label->GetProps(rows);
  int titles = 0;
  for (const Prop& row : rows) titles += row.type == Prop::kTitle;
  EXPECT_EQ(titles, 1);
  const int fill = FindPropIndex(rows, CadPlantLabel::kFillGroupProp);
  // A row that isn't found has a negative index, which the cast to size_t below would turn into a
  // huge one.
  ASSERT_GE(fill, 0);
  EXPECT_EQ(rows[static_cast<size_t>(fill)].limits, "0") << "the fill group starts closed";

  std::string value;
  label->SetProp(CadPlantLabel::kSizeProp, "90", nullptr);
  label->GetProp(CadPlantLabel::kSizeProp, value, nullptr);
  EXPECT_EQ(value, "90.000000");
  label->SetProp(CadPlantLabel::kPathProp, "data\\plant_picture\\fern.png", nullptr);
  label->GetProp(CadPlantLabel::kPathProp, value, nullptr);
  EXPECT_EQ(value, "data\\plant_picture\\fern.png");
  label->Update();
  EXPECT_EQ(label->picture()->Path, "data\\plant_picture\\fern.png");
  // A font change undone through the stored text gives the runs back.
  PropExtra before;
  // The old font name goes into value and the stored text into before. The name alone couldn't
  // restore a text whose runs had different fonts.
  label->GetProp(CadPlantLabel::kFontProp, value, &before);
  const std::string hex = label->text.SaveToHex();
  label->SetProp(CadPlantLabel::kFontProp, "Courier", nullptr);
  label->SetProp(CadPlantLabel::kFontProp, value, &before);
  EXPECT_EQ(label->text.SaveToHex(), hex);
}

}  // namespace
}  // namespace caldrix::test
