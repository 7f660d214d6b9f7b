// Reading a symbol file: "Count", then that many "[Class]" blocks of plan objects, each read
// by its kind's own Load.
#include <memory>
#include <string>
#include <vector>

#include "drawing/cadsymbol.h"
#include "foundation/log.h"
#include "foundation/text/stringtable.h"
#include "objects/blockseek.h"
#include "objects/objecttable.h"
#include "persist/appservices.h"
#include "persist/datastream.h"
#include "persist/persiststream.h"
#include "persist/superfilemgr.h"
#include "plan/cadtext.h"
#include "platform/text.h"

namespace caldrix {

namespace {

constexpr uint32_t kReadErrorText = 7000;
constexpr uint32_t kNotFoundText = 10782;
constexpr size_t kLineCapacity = 32768;
constexpr std::string_view kNotFoundPlain = "symbol\nnot found";

// The symbol files being read, outermost first: a symbol inside a symbol reads its own file
// while the one that names it is still open.
std::vector<std::string>& OpenSymbolFiles() {
  static std::vector<std::string> files;
  return files;
}

class OpenFileEntry {
 public:
  explicit OpenFileEntry(std::string path) { OpenSymbolFiles().push_back(std::move(path)); }
  ~OpenFileEntry() { OpenSymbolFiles().pop_back(); }
  OpenFileEntry(const OpenFileEntry&) = delete;
  OpenFileEntry& operator=(const OpenFileEntry&) = delete;
};

bool IsOpenAlready(const std::string& path) {
  for (const std::string& open : OpenSymbolFiles())
    if (platform::EqualsNoCase(open, path)) return true;
  return false;
}

std::unique_ptr<DataStream> OpenDataFile(std::string_view path) {
  SuperFileMgr* files = GetSuperFileMgr();
  if (!files || path.empty()) return nullptr;
  return files->Open(path, TextMode::kDetect);
}

bool IsNotFoundText(const std::string& plain) {
  std::string lower = platform::ToLowerCase(plain);
  std::erase(lower, '\r');
  return lower == kNotFoundPlain;
}

// The fallback symbol's placeholder text reads in the user's language.
void LocalizePlaceholder(Object& part) {
  auto* text = dynamic_cast<CadText*>(&part);
  if (!text || !IsNotFoundText(text->text.GetPlainText())) return;
  text->text.LoadFromHex(GetResString(kNotFoundText));
  text->ReleaseLayout();
}

void DiscardSymbolPart(ObjectTable& table, Object* object) { table.DiscardNow(object); }

}  // namespace

void CadSymbol::LoadSymFile() {
  nestingRefused_ = false;
  std::vector<Object*> parts;
  ObjectTable* table = GetObjectTable();
  if (!table) return;
  if (IsOpenAlready(Path) || static_cast<int>(OpenSymbolFiles().size()) >= kMaxNesting) {
    LogMessage("Symbol file %s is left out: it names itself or lies nested too deep", Path.c_str());
    nestingRefused_ = true;
    return;
  }
  bool fallback = false;
  std::unique_ptr<DataStream> file = OpenDataFile(Path);
  if (!file) {
    file = OpenDataFile(kFallbackPath);
    fallback = true;
  }
  if (!file) {
    ShowErrorById(kReadErrorText, Path);
    return;
  }
  OpenFileEntry entry(Path);
  PersistStream stream(file.get(), PersistStream::kRead);
  int32_t count = 0;
  if (!stream.ReadInt("Count", count) || count == 0) {
    ShowErrorById(kReadErrorText, Path);
    return;
  }
  for (int32_t i = 0; i < count; ++i) {
    const uint64_t before = file->Tell();
    detail::SeekBlockLine(*file, "[Class]", kLineCapacity);
    std::string name;
    if (!stream.ReadString("[Class]", name)) {
      file->Seek(before);
      break;
    }
    Object* part = table->CreateDesignObject(name);
    if (!part) continue;  // the table logged the class it does not know
    if (!part->IsKindOf(kCadObjectTypeId)) {
      LogMessage("Symbol file %s: class '%s' is no plan drawing and is left out", Path.c_str(),
                 name.c_str());
      DiscardSymbolPart(*table, part);
      continue;
    }
    part->Load(stream);
    auto* nested = dynamic_cast<CadSymbol*>(part);
    if (nested && nested->nestingRefused()) {
      DiscardSymbolPart(*table, part);
      continue;
    }
    if (fallback) LocalizePlaceholder(*part);
    part->SetGroup(nullptr);
    part->SetLayer(layer);
    // SetParts below runs each part's update.
    parts.push_back(part);
  }
  SetParts(parts);
}

}  // namespace caldrix
