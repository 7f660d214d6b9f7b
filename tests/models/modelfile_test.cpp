/*
 * Checks how model trees turn into file bytes and back. Some tests build a tree in memory, save it
 * and load it again, while others lay out records by hand and pass them to ReadModelBytes, which
 * allows old format versions and damaged input. Hand-made records stand depth first, a parent
 * before its children, so the child count in one record decides how the following ones nest.
 * Failures are judged by what they leave behind: an empty root, the default model or the untouched
 * old file.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "models/model.h"
#include "models/modeltest.h"
#include "persist/dynmemstream.h"

namespace caldrix {
namespace {

// Build and ExpectSameTree work as a pair: the first puts a moved part, a level flag, nesting and
// an empty part into one tree, and the second walks two such trees side by side.
class ModelFileTest : public test::ModelLibrary {
 protected:
  // A model with a named root, a moved child holding a level-0 part, and two materials.
  static void Build(Model& model) {
    auto root = Part("Bench", &model);
    root->AddMesh(Quad(NamedMaterial("wood", 0.6f)));
    auto seat = Part("Seat", &model);
    seat->local.TranslateXYZ(1, 2, 3);
    seat->AddMesh(Quad(NamedMaterial("metal", 0.2f), 1.0f));
    auto level = Part("detail", &model);
    // A flag that differs from the other parts gives the masked comparison in ExpectSameTree
    // something to catch.
    level->flags |= kPartLod1;
    level->AddMesh(Quad(NamedMaterial("wood", 0.6f)));
    // The innermost part is attached first, because a local pointer must not be used once it has
    // been moved into its parent.
    seat->AddChild(std::move(level));
    root->AddChild(std::move(seat));
    root->AddChild(Part("fx_glow", &model));
    model.SetRootPart(std::move(root));
  }

  static void ExpectSameTree(const ModelPart& a, const ModelPart& b) {
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.local, b.local);
    // Only the level bits and the visible bit have to survive; a difference in another flag does
    // not fail the comparison.
    EXPECT_EQ(a.flags & (kPartLodBits | kPartVisible), b.flags & (kPartLodBits | kPartVisible));
    // The sizes are asserted, not just expected, because the loop below indexes both lists with
    // the count of the first. A failed assert leaves only this call, so the comparison of sibling
    // parts goes on.
    ASSERT_EQ(a.Meshes().size(), b.Meshes().size());
    for (size_t i = 0; i < a.Meshes().size(); ++i) {
      const Mesh& ma = *a.Meshes()[i];
      const Mesh& mb = *b.Meshes()[i];
      EXPECT_EQ(ma.Geometry().indices, mb.Geometry().indices);
      ASSERT_EQ(ma.VertexCount(), mb.VertexCount());
      // Comparing raw bytes demands exact floats: 0.0 and -0.0 would count as different. The
      // vertex counts were asserted equal just before, which keeps the comparison inside both
      // buffers.
      EXPECT_EQ(0, std::memcmp(ma.Geometry().vertices.data(), mb.Geometry().vertices.data(),
                               ma.VertexCount() * sizeof(MeshVertex)));
      EXPECT_TRUE(ma.GetMaterial()->Equals(*mb.GetMaterial(), Material::kExact)) << a.name;
      EXPECT_EQ(ma.GetMaterial()->name, mb.GetMaterial()->name);
    }
    ASSERT_EQ(a.Children().size(), b.Children().size());
    for (size_t i = 0; i < a.Children().size(); ++i)
      ExpectSameTree(*a.Children()[i], *b.Children()[i]);
  }
};

TEST_F(ModelFileTest, WrittenFilesReadBackToTheSameTree) {
  Model written("data/accessory/bench.cxm");
  Build(written);
  ASSERT_TRUE(written.SaveToFile("data\\accessory\\bench.cxm", nullptr));

  // Load takes no path, so the name given here decides which file is read; it must match the path
  // used for saving.
  Model read("data\\accessory\\bench.cxm");
  read.Load();
  EXPECT_NE(read.flags & kModelFileRead, 0u);
  ExpectSameTree(*written.Root(), *read.Root());

  // The same bytes again: the writer is stable.
  DynMemStream first, second;
  // One stream comes from the tree built in memory and the other from the tree read back, so a
  // value that is written but lost in reading shows up here even if ExpectSameTree ignores it.
  ASSERT_TRUE(written.WriteStream(first, nullptr));
  ASSERT_TRUE(read.WriteStream(second, nullptr));
  EXPECT_EQ(first.bytes(), second.bytes());
}

TEST_F(ModelFileTest, Version103IsOptimisedAndKeepsProtectedParts) {
  test::Bytes file;
  // The arguments of PartRecord are version, name, mesh count and child count, then optionally
  // flags, length of the bone text and matrix. The root here has no mesh and announces three
  // children, which are the next three records.
  file.Header(103).PartRecord(103, "", 0, 3);
  file.PartRecord(103, "leg_a", 1, 0).LegacyQuad("oak");
  file.PartRecord(103, "leg_b", 1, 0).LegacyQuad("oak", 2.0f);
  file.PartRecord(103, "gate_1", 1, 0).LegacyQuad("oak");
  Model model("old.cxm");
  ASSERT_TRUE(ReadModelBytes(model, file.data));
  const ModelPart& root = *model.Root();
  // Three children went in. The two legs are folded into the root, while gate_1 stays a part of
  // its own although it uses the same material.
  ASSERT_EQ(root.Children().size(), 1u);
  EXPECT_EQ(root.Children()[0]->name, "gate_1");
  ASSERT_EQ(root.Meshes().size(), 1u);  // two leaves of one material merged into the root
  // Two quads of two triangles with three indices each give 2 * 2 * 3 = 12.
  EXPECT_EQ(root.Meshes()[0]->IndexCount(), 12);
  EXPECT_EQ(root.Meshes()[0]->GetMaterial()->name, "oak");
  // Tangents were computed for the old records.
  EXPECT_NE(root.Meshes()[0]->Geometry().tangents[0], 0u);
}

TEST_F(ModelFileTest, LinkedPlaceholdersOfVersion104AreFilledButNotOf106) {
  test::Bytes v104;
  v104.Header(104).PartRecord(104, "", 0, 2);
  v104.PartRecord(104, "gate", 1, 0).LegacyQuad("oak");
  // The placeholder has no mesh of its own and finds its source by name, with case ignored: GATE
  // takes the content of gate.
  v104.PartRecord(104, "GATE", 0, 0, 0x20);
  Model old("old.cxm");
  ASSERT_TRUE(ReadModelBytes(old, v104.data));
  ASSERT_EQ(old.Root()->Children().size(), 2u);
  // These two triangles can only come from the copied quad, since the placeholder's record
  // announced no mesh.
  EXPECT_EQ(old.Root()->Children()[1]->CountTriangles(), 2);
  EXPECT_EQ(old.Root()->Children()[1]->flags & kPartLinked, 0u);

  test::Bytes v106;
  v106.Header(106).PartRecord(106, "", 0, 2);
  v106.PartRecord(106, "post", 0, 0);
  // The placeholder's mesh and child counts are not read.
  v106.PartRecord(106, "post", 5, 5, 0x20);
  Model newer("new.cxm");
  // The read succeeds although nothing follows the five meshes and five children that the
  // placeholder announces; using those counts would run past the end of the data.
  ASSERT_TRUE(ReadModelBytes(newer, v106.data));
  EXPECT_NE(newer.Root()->Children()[1]->flags & kPartLinked, 0u);
}

// Each level holds two placeholders of the level below: copied naively, 24 levels would make
// 2^25 parts. The copies stop at a size no real model reaches.
TEST_F(ModelFileTest, LinkedPlaceholdersCannotGrowWithoutEnd) {
  const int levels = 24;
  test::Bytes file;
  // The root holds gate0 to gate24, hence one child more than there are levels.
  file.Header(104).PartRecord(104, "", 0, levels + 1);
  file.PartRecord(104, "gate0", 1, 0).LegacyQuad("oak");
  for (int level = 1; level <= levels; ++level) {
    // A filled level has one part plus two copies of the level below: gate1 has 3 parts, gate2 has
    // 7 and gate3 has 15. The file itself stays small, with 1 + 1 + 24 * 3 = 74 records.
    file.PartRecord(104, "gate" + std::to_string(level), 0, 2);
    for (int copy = 0; copy < 2; ++copy)
      file.PartRecord(104, "gate" + std::to_string(level - 1), 0, 0, 0x20);
  }
  Model model("chain.cxm");
  // Reaching the limit ends the copying but does not fail the read.
  ASSERT_TRUE(ReadModelBytes(model, file.data));
  EXPECT_LE(model.Root()->CountParts(), 70000);
  // The lower bound proves that copying really ran up to a limit; without any copies the tree
  // would have only 74 parts. The range leaves the exact limit open.
  EXPECT_GT(model.Root()->CountParts(), 30000);
}

TEST_F(ModelFileTest, MirroredPartsReadWithReversedWinding) {
  Matrix mirror;
  // A negative scale on one axis turns triangles inside out, which the reader makes up for by
  // reversing their corners.
  mirror.ScaleXYZ(-1, 1, 1);
  test::Bytes file;
  file.Header(104).PartRecord(104, "", 0, 1);
  file.PartRecord(104, "gate", 1, 0, 0, 0, mirror).LegacyQuad("oak");
  Model model("m.cxm");
  ASSERT_TRUE(ReadModelBytes(model, file.data));
  // Read backwards, the two triangles are 0, 1, 2 and 0, 2, 3, the usual fan over a quad.
  const std::vector<uint32_t> expected = {2, 1, 0, 3, 2, 0};
  EXPECT_EQ(model.Root()->Children()[0]->Meshes()[0]->Geometry().indices, expected);
}

TEST_F(ModelFileTest, BoneTextsUpTo119NamesLoad) {
  // Both sides of the limit are tried: 119 names must load and 120 must fail the whole read.
  for (int names : {119, 120}) {
    std::string text;
    // The blanks and line ends around a name are not part of it, as the check for a plain bone0
    // below shows.
    for (int i = 0; i < names; ++i) text += " bone" + std::to_string(i) + " \r\n";
    test::Bytes file;
    // The record carries only the length of the bone text; the text itself must follow directly
    // after it.
    file.Header(108).PartRecord(108, "", 0, 0, 0, static_cast<uint32_t>(text.size()));
    file.data += text;
    Model model("skin.cxm");
    const bool read = ReadModelBytes(model, file.data);
    EXPECT_EQ(read, names == 119) << names;
    if (read) {
      ASSERT_TRUE(model.Root()->bones);
      EXPECT_EQ(model.Root()->bones->bones.front().name, "bone0");
      // The palette has one entry more than there are names: 119 + 1 = 120.
      EXPECT_EQ(model.Root()->bones->palette.size(), 120u);
    }
  }
}

// A skinned figure's bones survive a save: the bone part's offset and the skinned part's bone
// names, byte for byte on a second save.
TEST_F(ModelFileTest, BoneOffsetsAndBoneNamesAreWritten) {
  Model written("figure.cxm");
  auto root = Part("", &written);
  auto bone = Part("root_bone", &written);
  Matrix offset;
  offset.TranslateXYZ(0, -36, 0);
  bone->boneOffset = std::make_unique<Matrix>(offset);
  auto body = Part("body", &written);
  // No part is called arm, so the test also shows that a bone name is kept when nothing in the
  // tree matches it.
  body->bones = std::make_unique<BoneList>(std::vector<std::string>{"root_bone", "arm"});
  body->AddMesh(Quad(NamedMaterial("skin", 0.5f)));
  root->AddChild(std::move(bone));
  root->AddChild(std::move(body));
  written.SetRootPart(std::move(root));
  DynMemStream first;
  ASSERT_TRUE(written.WriteStream(first, nullptr));
  Model read("figure.cxm");
  const std::vector<uint8_t>& bytes = first.bytes();
  // Building the string from a pair of iterators keeps zero bytes, at which a plain character
  // pointer would stop.
  ASSERT_TRUE(ReadModelBytes(read, std::string(bytes.begin(), bytes.end())));
  const ModelPart* readBone = read.Root()->FindByName("root_bone");
  const ModelPart* readBody = read.Root()->FindByName("body");
  ASSERT_TRUE(readBone && readBody && readBone->boneOffset && readBody->bones);
  EXPECT_EQ(*readBone->boneOffset, offset);
  ASSERT_EQ(readBody->bones->bones.size(), 2u);
  EXPECT_EQ(readBody->bones->bones[1].name, "arm");
  DynMemStream second;
  ASSERT_TRUE(read.WriteStream(second, nullptr));
  EXPECT_EQ(first.bytes(), second.bytes());
}

// Damaged input of every kind: a failed read that leaves an empty root, never an abort.
TEST_F(ModelFileTest, DamagedFilesFailTheirRead) {
  auto good = [] {
    test::Bytes file;
    file.Header(104).PartRecord(104, "", 1, 0).LegacyQuad("oak");
    return file.data;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    std::string bytes;
  };
  // The version cases lie just outside the range, at 101 and 109. The oversized cases announce
  // counts or lengths that no data backs up.
  std::vector<Case> cases = {
      {"empty", ""},
      {"wrong magic", std::string("\x12\x11\x11\x11", 4) + good().substr(4)},
      {"version 101", test::Bytes().Header(101).PartRecord(104, "", 0, 0).data},
      {"version 109", test::Bytes().Header(109).PartRecord(108, "", 0, 0).data},
      {"truncated part", good().substr(0, 100)},
      {"truncated mesh", good().substr(0, good().size() - 3)},
      {"wrong part tag",
       [&] {
         std::string b = good();
         b[12] = 0x21;
         return b;
       }()},
      {"oversized mesh count", test::Bytes().Header(108).PartRecord(108, "", 0x7FFFFFFF, 0).data},
      {"oversized child count", test::Bytes().Header(108).PartRecord(108, "", 0, 0xFFFFFFFF).data},
      {"oversized bone text",
       test::Bytes().Header(108).PartRecord(108, "", 0, 0, 0, 0xFFFFFFF0).data},
      {"not-a-number vertex",
       test::Bytes().Header(104).PartRecord(104, "", 1, 0).LegacyQuad("oak", 0.0f, nan).data},
  };
  Matrix notANumber;
  notANumber.m[3][1] = nan;
  cases.push_back({"not-a-number matrix",
                   test::Bytes().Header(108).PartRecord(108, "", 0, 0, 0, 0, notANumber).data});
  // Parts nested past any real model.
  test::Bytes deep;
  deep.Header(108);
  // Every record announces one child and the next record is that child, so the depth grows by one
  // each time.
  for (int i = 0; i < 5000; ++i) deep.PartRecord(108, "", 0, 1);
  cases.push_back({"nested too deeply", deep.data});

  for (const Case& c : cases) {
    Model model("bad.cxm");
    EXPECT_FALSE(ReadModelBytes(model, c.bytes)) << c.what;
    ASSERT_TRUE(model.Root()) << c.what;
    // Cases such as the truncated mesh fail after a part has already been read, so this also
    // checks that nothing half-read stays in the model.
    EXPECT_EQ(model.Root()->CountParts(), 1) << c.what;
    EXPECT_EQ(model.Root()->CountMeshes(), 0) << c.what;
  }
}

TEST_F(ModelFileTest, MissingOrDamagedFilesLoadTheDefaultModel) {
  Model standIn("default");
  Build(standIn);
  // The default model must be on disk before the loads below, which fall back to it.
  ASSERT_TRUE(standIn.SaveToFile(kDefaultModelPath, nullptr));
  Put("data/accessory/broken.cxm", "not a model");
  for (const char* path : {"data\\accessory\\missing.cxm", "data\\accessory\\broken.cxm"}) {
    Model model(std::string(path) + "|3");
    model.Load();
    // The cleared flag is what tells a fallback from a real read, since the model has a filled
    // root either way.
    EXPECT_EQ(model.flags & kModelFileRead, 0u) << path;
    EXPECT_EQ(model.Root()->name, "Bench") << path;
  }
}

TEST_F(ModelFileTest, AFailedWriteLeavesTheOldFile) {
  Model model("m");
  Build(model);
  ASSERT_TRUE(model.SaveToFile("data\\accessory\\keep.cxm", nullptr));
  const std::string before = ReadBytes(programNative() / "data/accessory/keep.cxm");
  // A mesh without material services cannot be written: the write fails half-way.
  UnregisterMaterials();
  EXPECT_FALSE(model.SaveToFile("data\\accessory\\keep.cxm", nullptr));
  // The check above is an expectation, not an assertion, so a failure there cannot skip this line
  // and leave the materials unregistered.
  RegisterMaterials();
  EXPECT_EQ(ReadBytes(programNative() / "data/accessory/keep.cxm"), before);
}

}  // namespace
}  // namespace caldrix
