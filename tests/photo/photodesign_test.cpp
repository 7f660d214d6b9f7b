#include "photo/photodesign.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "foundation/text/stringtable.h"
#include "objects/objectblock.h"
#include "objects/objectsfixture.h"
#include "persist/appservices.h"
#include "persist/defaultfolders.h"
#include "persist/dynmemstream.h"
#include "persist/fileutils.h"
#include "persist/nativepath.h"
#include "persist/persiststream.h"
#include "photo/photocamera.h"
#include "photo/photodesigncommand.h"
#include "photo/photodesignedit.h"
#include "photo/photomask.h"
#include "photo/photostrings.h"
#include "photo/registertypes.h"
#include "platform/files.h"
#include "support/tempdir.h"

namespace caldrix {
namespace {

using test::LinesOf;
using test::StreamOf;

// Embedded designs whose objects are photo masks.
class PhotoDesignTest : public test::ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    RegisterPhoto(registry);
  }

  // The bytes of a design file holding masks, each a triangle with its corner at a place of
  // `places`, 10 inches along x and z.
  std::string DesignBytes(const std::vector<Point3>& places) {
    std::vector<Object*> objects;
    for (const Point3& p : places) {
      auto* mask = dynamic_cast<PhotoMask*>(table.CreateObject(kPhotoMaskTypeId));
      mask->InitFromOutline({p, {p.x + 10, 0, p.z}, {p.x, 0, p.z + 10}}, {0, 0, 0});
      objects.push_back(mask);
    }
    DynMemStream out;
    {
      PersistStream stream(&out, PersistStream::kWrite);
      stream.WriteInt("FileVersion", 3416);
      WriteObjectBlock(stream, objects);
    }
    for (Object* object : objects) table.DiscardNow(object);
    // A design file is UTF-16 text after its byte-order mark.
    std::string bytes(out.Size(), '\0');
    out.Seek(0);
    out.Read(bytes.data(), bytes.size());
    return "\xFF\xFE" + bytes;
  }

  PhotoDesign* MakeDesign(std::string bytes) {
    auto* design = dynamic_cast<PhotoDesign*>(table.CreateObject(kPhotoDesignTypeId));
    EXPECT_NE(design, nullptr);
    if (design) design->SetDesignData(std::move(bytes));
    return design;
  }

  static std::vector<std::string> SavedLines(Object& object) {
    DynMemStream out;
    PersistStream stream(&out, PersistStream::kWrite);
    object.Save(stream);
    return LinesOf(out);
  }

  PhotoDesign* Reload(const std::vector<std::string>& lines) {
    auto* loaded = dynamic_cast<PhotoDesign*>(table.CreateObject(kPhotoDesignTypeId));
    EXPECT_NE(loaded, nullptr);
    if (!loaded) return nullptr;
    std::unique_ptr<DynMemStream> in = StreamOf(lines);
    PersistStream reader(in.get(), PersistStream::kRead);
    loaded->Load(reader);
    return loaded;
  }
};

TEST_F(PhotoDesignTest, IsAPhotoObjectOfItsOwnKind) {
  PhotoDesign* design = MakeDesign({});
  ASSERT_NE(design, nullptr);
  EXPECT_STREQ(design->GetTypeName(), "PhotoDesign");
  EXPECT_TRUE(design->IsKindOf(kPhotoObjectTypeId));
}

// The embedded bytes come back exactly, whatever they hold: a design file, or bytes of every
// value (compressible or not).
TEST_F(PhotoDesignTest, TheEmbeddedBytesRoundTripByteForByte) {
  std::string everyByte;
  for (int i = 0; i < 1000; ++i) everyByte.push_back(static_cast<char>((i * 131 + 7) % 256));
  const std::vector<std::string> cases = {DesignBytes({{10, 0, 20}, {50, 0, 60}}), everyByte,
                                          std::string(3000, 'a'), std::string()};
  for (const std::string& bytes : cases) {
    PhotoDesign* saved = MakeDesign(bytes);
    ASSERT_NE(saved, nullptr);
    saved->position = {120.5f, 0, 33.25f};
    saved->angle = 0.5f;
    const std::vector<std::string> lines = SavedLines(*saved);
    PhotoDesign* loaded = Reload(lines);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->DesignData(), bytes) << bytes.size();
    EXPECT_EQ(SavedLines(*loaded), lines) << bytes.size();
    EXPECT_FLOAT_EQ(loaded->position.x, 120.5f);
    EXPECT_FLOAT_EQ(loaded->angle, 0.5f);
  }
}

TEST_F(PhotoDesignTest, ItsObjectsAreReadFromTheBytesAndPlaced) {
  const std::string bytes = DesignBytes({{10, 0, 20}, {50, 0, 60}});
  PhotoDesign* design = MakeDesign(bytes);
  ASSERT_NE(design, nullptr);
  design->Update();
  ASSERT_EQ(design->Parts().size(), 2u);
  // The design's origin stands on the ground seen at its place in the frame.
  const PhotoCamera camera = PhotoCamera::OfDesign();
  Point3 origin;
  ASSERT_TRUE(camera.GroundPoint(design->position.x, design->position.z, origin));
  EXPECT_FLOAT_EQ(design->GroundBounds().minX, origin.x + 10.0f);
  EXPECT_FLOAT_EQ(design->GroundBounds().maxZ, origin.z + 70.0f);
  for (Object* part : design->Parts()) EXPECT_FALSE(part->flags & Object::kInScene);

  // Moved and turned a quarter about its origin: every corner goes where the placement takes
  // it, on the ground under the new place.
  Matrix placement;
  placement.RotateY(std::numbers::pi_v<float> / 2);
  placement.Translate({100, 0, 50});
  design->SetXform(placement);
  EXPECT_NEAR(design->angle, std::numbers::pi_v<float> / 2, 1e-5);
  EXPECT_FLOAT_EQ(design->position.x, 100.0f);
  EXPECT_FLOAT_EQ(design->position.z, 50.0f);
  design->Update();
  ASSERT_EQ(design->Parts().size(), 2u);
  ASSERT_TRUE(camera.GroundPoint(100.0f, 50.0f, origin));
  Matrix onGround;
  onGround.RotateY(std::numbers::pi_v<float> / 2);
  onGround.Translate(origin);
  Point3 corners[] = {{10, 0, 20}, {60, 0, 60}, {50, 0, 70}};
  onGround.TransformPoints(corners, 3);
  Box3 expected;
  for (const Point3& p : corners) expected.AddPoint(p);
  const Box3 box = design->GroundBounds();
  EXPECT_NEAR(box.minX, expected.minX, 1e-2);
  EXPECT_NEAR(box.maxX, expected.maxX, 1e-2);
  EXPECT_NEAR(box.minZ, expected.minZ, 1e-2);
  EXPECT_NEAR(box.maxZ, expected.maxZ, 1e-2);
  // The photo view frames the ground bounds as the camera sees them.
  const Box3 frame = camera.FrameBoxOf(box);
  EXPECT_NEAR(design->GetBox3().minX, frame.minX, 1e-3);
  EXPECT_NEAR(design->GetBox3().maxZ, frame.maxZ, 1e-3);
  // The bytes stay as they were given.
  EXPECT_EQ(design->DesignData(), bytes);
}

// A place at or above the horizon has no ground: nothing is drawn and the page says why; the
// design can still be picked and moved down by its marker square.
TEST_F(PhotoDesignTest, APlaceAboveTheHorizonIsNotDrawnAndThePageSaysWhy) {
  PhotoDesign* design = MakeDesign(DesignBytes({{10, 0, 20}}));
  ASSERT_NE(design, nullptr);
  const PhotoCamera camera = PhotoCamera::OfDesign();
  const auto note = [&] {
    std::vector<Prop> props;
    design->GetProps(props);
    for (const Prop& prop : props)
      if (prop.value == GetResString(kAboveHorizonText)) return true;
    return false;
  };
  design->position = {100, 0, camera.HorizonZ() + 1.0f};
  design->Update();
  EXPECT_TRUE(design->stance().AboveHorizon());
  EXPECT_TRUE(note());
  const Box3 marker = design->GetBox3();
  EXPECT_NEAR(marker.maxX - marker.minX, PhotoStance::kMarkerSize, 1e-3);
  EXPECT_LT(marker.minZ, design->position.z);
  design->position = {100, 0, camera.HorizonZ() - 20.0f};
  design->Update();
  EXPECT_FALSE(design->stance().AboveHorizon());
  EXPECT_FALSE(note());
}

// Damaged bytes open as far as they can: a design cut short gives the objects before the cut;
// bytes that are no design give none, and the design can still be picked around its origin.
TEST_F(PhotoDesignTest, DamagedBytesOpenAsFarAsTheyCan) {
  const std::string whole = DesignBytes({{10, 0, 20}, {50, 0, 60}});
  struct Case {
    std::string bytes;
    size_t parts;
  };
  const std::vector<Case> cases = {
      {whole.substr(0, whole.size() / 2), 1},
      {whole.substr(0, whole.size() - 40), 2},
      {std::string("\xFF\xFEnot a design at all"), 0},
      {std::string("\x01\x02\x03", 3), 0},
  };
  for (const Case& c : cases) {
    PhotoDesign* design = MakeDesign(c.bytes);
    ASSERT_NE(design, nullptr);
    design->position = {30, 0, 40};
    design->Update();
    EXPECT_EQ(design->Parts().size(), c.parts) << c.bytes.size();
    EXPECT_FALSE(design->GetBox3().IsEmpty());
    EXPECT_EQ(design->DesignData(), c.bytes);
  }
}

// A design file whose stored blob is damaged still opens: the embedded design is empty.
TEST_F(PhotoDesignTest, ADamagedStoredBlobGivesAnEmptyDesign) {
  PhotoDesign* saved = MakeDesign(DesignBytes({{10, 0, 20}}));
  ASSERT_NE(saved, nullptr);
  std::vector<std::string> lines = SavedLines(*saved);
  for (std::string& line : lines)
    if (line.rfind("Data0=", 0) == 0) line = "Data0=ZZZZ";
  PhotoDesign* loaded = Reload(lines);
  ASSERT_NE(loaded, nullptr);
  EXPECT_TRUE(loaded->DesignData().empty());
  loaded->Update();
  EXPECT_TRUE(loaded->Parts().empty());
}

// A new design stands across the middle of the picture, its near side on the ground seen a
// tenth of the picture's height above its foot (the default frame without a photograph).
TEST_F(PhotoDesignTest, AMadeDesignStandsInTheMiddleNearThePicturesFoot) {
  PhotoDesign* design = MakePhotoDesign(DesignBytes({{10, 0, 20}, {50, 0, 60}}));
  ASSERT_NE(design, nullptr);
  design->Update();
  const PhotoCamera camera = PhotoCamera::OfDesign();
  Point3 foot;
  ASSERT_TRUE(camera.GroundPoint(camera.frameWidth() / 2.0f, camera.frameDepth() * 0.1f, foot));
  const Box3 box = design->GroundBounds();
  EXPECT_NEAR((box.minX + box.maxX) * 0.5f, foot.x, 0.05f);
  EXPECT_NEAR(box.minZ, foot.z, 0.05f);
  EXPECT_EQ(design->Parts().size(), 2u);
}

}  // namespace
}  // namespace caldrix

namespace caldrix {
namespace {

// An object of the design that asks for a rebuild after the design was built (a library part
// that finished loading) makes the design ask for one too; the rebuild keeps the objects.
TEST_F(PhotoDesignTest, AnObjectAskingForARebuildLaterIsRebuiltWithTheDesign) {
  PhotoDesign* design = MakeDesign(DesignBytes({{10, 0, 20}, {50, 0, 60}}));
  ASSERT_NE(design, nullptr);
  design->Update();
  design->ClearDirtyBits(0xFFFFFFFFu);
  const std::vector<Object*> parts = design->Parts();
  design->PostUpdate();
  EXPECT_EQ(design->GetDirtyBits(), 0u);
  parts[1]->MarkDirty(Object::kDirtyFull);
  design->PostUpdate();
  EXPECT_NE(design->GetDirtyBits(), 0u);
  design->Update();
  EXPECT_EQ(design->Parts(), parts);
  EXPECT_EQ(parts[1]->GetDirtyBits(), 0u);
}

}  // namespace
}  // namespace caldrix

namespace caldrix {
namespace {

// Whether bytes read whole decides whether a design holding them counts as damaged.
TEST_F(PhotoDesignTest, DamagedEmbeddedBytesMarkTheDesignHoldingThemDamaged) {
  const std::string whole = DesignBytes({{10, 0, 20}, {50, 0, 60}});
  using State = PhotoDesign::BytesState;
  const struct {
    std::string bytes;
    bool whole;
    State state;  // what the wizard's open tells: bytes that hold no design are not taken
  } cases[] = {
      {whole, true, State::kWhole},
      {std::string(), true, State::kWhole},
      {whole.substr(0, whole.size() / 2), false, State::kPartial},
      {whole.substr(0, whole.size() - 40), false, State::kPartial},
      {std::string("\xFF\xFEnot a design at all"), false, State::kUnreadable},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes.size());
    EXPECT_EQ(PhotoDesign::BytesReadWhole(c.bytes), c.whole);
    EXPECT_EQ(PhotoDesign::CheckBytes(c.bytes), c.state);
    PhotoDesign* saved = MakeDesign(c.bytes);
    ASSERT_NE(saved, nullptr);
    auto* loaded = dynamic_cast<PhotoDesign*>(table.CreateObject(kPhotoDesignTypeId));
    ASSERT_NE(loaded, nullptr);
    std::unique_ptr<DynMemStream> in = StreamOf(SavedLines(*saved));
    PersistStream reader(in.get(), PersistStream::kRead);
    loaded->Load(reader);
    EXPECT_EQ(reader.damaged(), !c.whole);
    EXPECT_EQ(loaded->DesignData(), c.bytes) << "kept as given";
  }
}

// Editing an embedded design: its bytes go out to the editor as a file, the design the editor
// saved comes back, and the change undoes. Temporary files do not stay behind.
class PhotoDesignEditTest : public PhotoDesignTest {
 protected:
  void SetUp() override {
    PhotoDesignTest::SetUp();
    ASSERT_TRUE(LoadStringTable(CALDRIX_SOURCE_DIR));
    SetDefaultFolder(kFolderCustomData, PortableFromNative(temp.path()) + "\\");
    SetMessagePresenter([this](MessageKind, const std::string& text) {
      messages.push_back(text);
      return static_cast<int>(kAnswerOk);
    });
    SetPhotoDesignEditor([this](std::string_view source, std::string& edited) {
      sources.push_back(source.empty() ? std::string("<new>") : ReadTemporary(source));
      if (!editorSaves) return false;
      edited = MakeUniqueTempFileName(".tmp");
      platform::WriteFileAtomic(*NativeFromPortable(edited), editedBytes);
      return true;
    });
  }
  void TearDown() override {
    SetPhotoDesignEditor({});
    SetMessagePresenter({});
    SetDefaultFolder(kFolderCustomData, {});
    PhotoDesignTest::TearDown();
  }
  static std::string ReadTemporary(std::string_view path) {
    std::string bytes;
    platform::ReadWholeFile(*NativeFromPortable(path), bytes);
    return bytes;
  }
  size_t FilesLeft() const {
    size_t count = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(temp.path()))
      count += entry.is_regular_file() ? 1 : 0;
    return count;
  }

  test::TempDir temp;
  std::vector<std::string> messages;
  std::vector<std::string> sources;
  std::string editedBytes;
  bool editorSaves = true;
};

TEST_F(PhotoDesignEditTest, TheEditedDesignComesBackAsOneUndoableChange) {
  const std::string before = DesignBytes({{10, 0, 20}});
  editedBytes = DesignBytes({{10, 0, 20}, {50, 0, 60}, {90, 0, 10}});
  PhotoDesign* design = MakeDesign(before);
  ASSERT_NE(design, nullptr);

  std::string back;
  ASSERT_TRUE(EditDesignBytes(design->DesignData(), false, back));
  ASSERT_EQ(sources.size(), 1u);
  EXPECT_EQ(sources[0], before) << "the editor gets the design's bytes";
  EXPECT_EQ(back, editedBytes) << "and its saved design comes back byte for byte";

  SetPhotoDesignDataCmd command(*design, back);
  command.Do();
  design->Update();
  EXPECT_EQ(design->Parts().size(), 3u);
  command.Undo();
  design->Update();
  EXPECT_EQ(design->DesignData(), before);
  EXPECT_EQ(design->Parts().size(), 1u);

  EXPECT_TRUE(EditPhotoDesign(*design));
  EXPECT_EQ(design->DesignData(), editedBytes);
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(FilesLeft(), 0u);
}

// Closed without saving, the design stays; a design that comes back damaged is kept as far as
// it reads, and the user is told.
TEST_F(PhotoDesignEditTest, CancelledOrDamagedEditsKeepWhatCanBeKept) {
  const std::string before = DesignBytes({{10, 0, 20}});
  PhotoDesign* design = MakeDesign(before);
  ASSERT_NE(design, nullptr);
  editorSaves = false;
  EXPECT_FALSE(EditPhotoDesign(*design));
  EXPECT_EQ(design->DesignData(), before);

  editorSaves = true;
  const std::string whole = DesignBytes({{10, 0, 20}, {50, 0, 60}});
  editedBytes = whole.substr(0, whole.size() / 2);
  EXPECT_TRUE(EditPhotoDesign(*design));
  EXPECT_EQ(design->DesignData(), editedBytes);
  design->Update();
  EXPECT_EQ(design->Parts().size(), 1u);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], GetResString(kEmbeddedDesignDamagedText));

  // Without an editor nothing starts.
  SetPhotoDesignEditor({});
  EXPECT_FALSE(EditPhotoDesign(*design));
  EXPECT_EQ(FilesLeft(), 0u);
}

}  // namespace
}  // namespace caldrix
