#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "materials/material.h"
#include "objects/resourceinfo.h"
#include "objects/resourceregistries.h"
#include "objects/resourcetags.h"
#include "persist/dynmemstream.h"
#include "persist/filemgrtestutil.h"
#include "persist/memstream.h"
#include "persist/persiststream.h"
#include "persist/superfilemgr.h"
#include "platform/text.h"
#include "render/textures/texture.h"
#include "support/tempdir.h"

namespace caldrix::test {

// The key=value lines that `write` puts into a persist stream, as UTF-8 text.
template <class Write>
std::string WrittenText(Write&& write) {
  DynMemStream stream;
  {
    PersistStream writer(&stream, PersistStream::kWrite);
    std::forward<Write>(write)(writer);
  }
  const std::vector<uint8_t>& bytes = stream.bytes();
  std::u16string units(bytes.size() / 2, u'\0');
  for (size_t i = 0; i < units.size(); ++i)
    units[i] = static_cast<char16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
  return platform::Utf16ToUtf8(units);
}

// A persist stream that reads `text` (UTF-8 key=value lines).
class TextReader {
 public:
  explicit TextReader(const std::string& text) {
    const std::u16string units = platform::Utf8ToUtf16(text);
    for (char16_t unit : units) {
      bytes_.push_back(static_cast<uint8_t>(unit));
      bytes_.push_back(static_cast<uint8_t>(unit >> 8));
    }
    stream_.Attach(static_cast<const void*>(bytes_.data()), bytes_.size(), TextMode::kUtf16);
  }
  PersistStream& reader() { return reader_; }

 private:
  std::vector<uint8_t> bytes_;
  MemStream stream_;
  PersistStream reader_{&stream_, PersistStream::kRead};
};

// A program folder with the well-known textures, the data-file stack, the resource
// registries and the resource descriptions over it, without a render device (textures keep
// their pictures). Pictures and ".inf" files are put first; Start() then builds the stack.
class MaterialLibrary : public FileLibrary {
 protected:
  void SetUp() override {
    FileLibrary::SetUp();
    for (const char* name : {"default.dds", "default_white.dds", "default_bump.dds",
                             "roughcut_bump.dds", "roughface_bump.dds"}) {
      Put(std::string("data/default/") + name, Source(name));
    }
  }
  void TearDown() override {
    ReleaseDefaultTextures();
    MaterialInfoTableOfProgram().Clear();
    SetResourceInfoTable(nullptr);
    SetResourceTags(nullptr);
    SetResourceRegistries(nullptr);
    registries.reset();
    info.reset();
    tags.reset();
    SetSuperFileMgr(nullptr);
    files.reset();
    FileLibrary::TearDown();
  }
  void Start() {
    files = std::make_unique<SuperFileMgr>();
    SetSuperFileMgr(files.get());
    registries = std::make_unique<ResourceRegistries>();
    SetResourceRegistries(registries.get());
    tags = std::make_unique<ResourceTags>();
    SetResourceTags(tags.get());
    info = std::make_unique<ResourceInfoTable>(*tags);
    LoadResourceInfo(*info);
    SetResourceInfoTable(info.get());
  }

  // A picture at `relative` ("/"-separated): a copy of the white default.
  void PutPicture(const std::string& relative) { Put(relative, Source("default_white.dds")); }
  // A description file: a header of columns and rows, fields separated by TAB.
  void PutInf(const std::string& relative, const std::string& text) { Put(relative, text); }

  static std::string Source(const std::string& name) {
    // Appended piece by piece: GCC 12 warns falsely about a chain of + on temporaries here.
    std::string path = CALDRIX_SOURCE_DIR;
    path += "/data/default/";
    path += name;
    return TempDir::Read(path);
  }

  std::unique_ptr<SuperFileMgr> files;
  std::unique_ptr<ResourceRegistries> registries;
  std::unique_ptr<ResourceTags> tags;
  std::unique_ptr<ResourceInfoTable> info;
};

}  // namespace caldrix::test
