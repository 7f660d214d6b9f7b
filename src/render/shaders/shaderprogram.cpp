/*
 * Turns a shader source into a linked GPU program, from a disk cache where possible.
 * PreprocessShader builds one text per stage, with defines and includes written in, and both texts
 * hashed together with the driver's identity give the cache key. LinkPreprocessed looks for a
 * binary under that key, and otherwise compiles the texts and stores the result. LoadShaderProgram
 * does all of this at once, while LoadShaderProgramOnFirstUse reads the sources now and leaves the
 * link for later. The file numbers in the #line directives index the list of files read, which
 * lets a compile error be traced to its file.
 */
#include "render/shaders/shaderprogram.h"

#include <array>
#include <cstring>
#include <memory>
#include <optional>

#include "persist/datapaths.h"
#include "persist/nativepath.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/gpupipeline.h"

namespace caldrix {

namespace gpu = platform::gpu;

namespace {

// Circular includes end at the check for files already seen, so this limit bounds a chain of
// different files: 16 levels below the source are accepted, the 17th is an error.
constexpr int kMaxIncludeDepth = 16;

// The folder part of a portable path, ending with "\".
std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of("\\/");
  // A bare file name has an empty folder, so its includes are looked up by the name as written.
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Treats both slashes as equal and ignores the case of A to Z; other bytes must match exactly.
// Each character maps to one character, so different lengths can be ruled out first.
bool SamePath(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i] == '/' ? '\\' : a[i];
    char y = b[i] == '/' ? '\\' : b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

bool ReadPortable(const std::string& fullPath, std::string* text) {
  std::optional<std::filesystem::path> native = NativeFromPortable(fullPath);
  if (!native) return false;
  return platform::ReadWholeFile(*native, *text).ok();
}

// Folds ".." and "." out of a portable path so that one file included by two routes is
// recognised as the same file.
std::string Normalise(const std::string& path) {
  std::vector<std::string> parts;
  std::string part;
  // Remembered here because a leading separator only closes an empty part and would be lost from
  // the result.
  const bool rooted = !path.empty() && (path[0] == '\\' || path[0] == '/');
  auto flush = [&] {
    if (part == "..") {
      // "a\b\..\c" becomes "a\c". A ".." with nothing before it is dropped.
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    part.clear();
  };
  for (char c : path) {
    if (c == '\\' || c == '/') {
      flush();
    } else {
      part.push_back(c);
    }
  }
  // The last part has no separator after it, so it is still pending here.
  flush();
  std::string out = rooted ? "\\" : "";
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) out.push_back('\\');
    out.append(parts[i]);
  }
  return out;
}

// Expands includes into one output, taking each file once. The starting file must already be entry
// 0 of `files`, because includes are resolved against the folder of the file they stand in. The
// output object is borrowed and must outlive this one.
class Preprocessor {
 public:
  explicit Preprocessor(PreprocessedShader* out) : out_(out) {}

  // Appends `text` (file number `index`) to the output with its includes expanded.
  // `lineNumber` is the number of lines of the file before `text`.
  bool Expand(const std::string& text, int index, int depth, size_t lineNumber,
              std::string* error) {
    size_t pos = 0;
    while (pos < text.size()) {
      size_t end = text.find('\n', pos);
      if (end == std::string::npos) end = text.size();
      std::string_view line(text.data() + pos, end - pos);
      pos = end + 1;
      ++lineNumber;
      const size_t first = line.find_first_not_of(" \t");
      // Conditionals are not evaluated, so an include inside an #if is expanded whichever way the
      // condition goes. A line with a space between "#" and "include" is copied through as
      // ordinary text.
      if (first == std::string_view::npos || line.substr(first, 8) != "#include") {
        out_->text.append(line);
        // A last line without a line end gets one too, so a directive written next starts on its
        // own line.
        out_->text.push_back('\n');
        continue;
      }
      const size_t open = line.find('"', first + 8);
      const size_t close = open == std::string_view::npos ? open : line.find('"', open + 1);
      // An empty name between the quotes is refused along with missing quotes.
      if (close == std::string_view::npos || close == open + 1) {
        *error = "bad include line " + std::to_string(lineNumber) + " in " + out_->files[index];
        return false;
      }
      const std::string included = Normalise(FolderOf(out_->files[static_cast<size_t>(index)]) +
                                             std::string(line.substr(open + 1, close - open - 1)));
      if (!Include(included, index, lineNumber, depth, error)) return false;
    }
    return true;
  }

 private:
  bool Include(const std::string& path, int parent, size_t parentLine, int depth,
               std::string* error) {
    for (const std::string& seen : out_->files)
      if (SamePath(seen, path)) {
        out_->text += "\n";  // keeps the line count of the including file
        return true;
      }
    if (depth >= kMaxIncludeDepth) {
      *error = "includes nested too deeply at " + path;
      return false;
    }
    std::string text;
    if (!ReadPortable(path, &text)) {
      *error = "cannot read the included file " + path + " (from " +
               out_->files[static_cast<size_t>(parent)] + ")";
      return false;
    }
    const int index = static_cast<int>(out_->files.size());
    // Entered before its text is expanded, so a file that includes itself, directly or in a
    // circle, is found by the check above and skipped.
    out_->files.push_back(path);
    out_->text += "#line 1 " + std::to_string(index) + "\n";
    if (!Expand(text, index, depth + 1, 0, error)) return false;
    out_->text += "#line " + std::to_string(parentLine + 1) + " " + std::to_string(parent) + "\n";
    return true;
  }

  PreprocessedShader* out_;
};

// A cache file: magic, layout version, key, binary format, length, checksum, then the bytes.
constexpr std::array<char, 4> kCacheMagic = {'C', 'X', 'P', 'B'};
// ReadCached refuses files with another number, so a change to the header's fields has to come
// with a new value here.
constexpr uint32_t kCacheLayout = 1;
// 32 bytes in all, with the fields at offsets 0, 4, 8, 16, 20 and 24. ReadCached uses these
// offsets as literals, so both must change together.
constexpr size_t kCacheHeader = 4 + 4 + 8 + 4 + 4 + 8;

template <typename T>
void Put(std::string& out, T value) {
  char bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof(T));
  out.append(bytes, sizeof(T));
}
// Copies the bytes out, so the offset need not be aligned. There is no bounds check: the caller
// first makes sure that the whole header is there.
template <typename T>
T Get(const std::string& in, size_t offset) {
  T value;
  std::memcpy(&value, in.data() + offset, sizeof(T));
  return value;
}

// Whatever does not fit gives an empty program, which the caller treats as a cache miss and
// answers with a compile.
gpu::Program ReadCached(const std::filesystem::path& file, uint64_t key) {
  std::string bytes;
  if (!platform::ReadWholeFile(file, bytes).ok() || bytes.size() < kCacheHeader)
    return gpu::Program();
  if (std::memcmp(bytes.data(), kCacheMagic.data(), 4) != 0 ||
      Get<uint32_t>(bytes, 4) != kCacheLayout || Get<uint64_t>(bytes, 8) != key)
    return gpu::Program();
  const uint32_t format = Get<uint32_t>(bytes, 16);
  const uint32_t length = Get<uint32_t>(bytes, 20);
  // The length must match exactly, so a file cut short or with bytes added is refused: a length of
  // 1000 needs a file of 1032 bytes.
  if (bytes.size() != kCacheHeader + length) return gpu::Program();
  const std::string_view body(bytes.data() + kCacheHeader, length);
  // Checked before the driver sees the bytes, so that a damaged body is not passed to it.
  if (HashBytes(body) != Get<uint64_t>(bytes, 24)) return gpu::Program();
  return gpu::CreateProgramFromBinary(
      format, std::span<const std::byte>(reinterpret_cast<const std::byte*>(body.data()), length));
}

// Failing to write the cache only costs a compile at the next start, so it is not reported.
void WriteCached(const std::filesystem::path& file, uint64_t key, const gpu::Program& program) {
  const gpu::ProgramBinary binary = gpu::GetProgramBinary(program);
  if (binary.bytes.empty()) return;
  std::string out;
  out.append(kCacheMagic.data(), 4);
  Put<uint32_t>(out, kCacheLayout);
  Put<uint64_t>(out, key);
  Put<uint32_t>(out, binary.format);
  Put<uint32_t>(out, static_cast<uint32_t>(binary.bytes.size()));
  const std::string_view body(reinterpret_cast<const char*>(binary.bytes.data()),
                              binary.bytes.size());
  Put<uint64_t>(out, HashBytes(body));
  out.append(body);
  std::error_code ignored;
  std::filesystem::create_directories(file.parent_path(), ignored);
  platform::WriteFileAtomic(file, out);
}

uint64_t DriverKey() {
  // Worked out once per run, at the first call, so the GPU device has to exist by then. A change
  // in either the renderer or the version string gives new keys, and binaries made under the old
  // ones are no longer looked up.
  static const uint64_t key = [] {
    const gpu::DeviceInfo info = gpu::QueryDeviceInfo();
    return HashBytes(info.version, HashBytes(info.renderer + '\n'));
  }();
  return key;
}

}  // namespace

bool PreprocessShader(std::string_view sourcePath, ShaderStage stage,
                      std::span<const ShaderDefine> defines, PreprocessedShader* out,
                      std::string* error) {
  *out = PreprocessedShader();
  const std::string full = Normalise(GetFullDataPath(sourcePath));
  std::string text;
  if (full.empty() || !ReadPortable(full, &text)) {
    *error = "shader " + std::string(sourcePath) + " not found";
    return false;
  }
  out->files.push_back(full);
  // The #version line must stay first; the stage and defines follow it, then the rest of the
  // file with its own line numbers.
  size_t pos = 0;
  size_t versionLine = 0;
  bool found = false;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    // Blank and comment lines ahead of #version are left out of the output but still counted, so
    // later line numbers stay true to the file.
    ++versionLine;
    std::string_view line(text.data() + pos, end - pos);
    const size_t first = line.find_first_not_of(" \t\r");
    pos = end + 1;
    if (first == std::string_view::npos || line.substr(first, 2) == "//") continue;
    if (line.substr(first, 8) == "#version") {
      out->text.append(line);
      out->text.push_back('\n');
      found = true;
    }
    // The first line that is neither blank nor a comment settles the search, whether it is
    // #version or not.
    break;
  }
  if (!found) {
    *error = "shader " + full + " does not begin with a #version line";
    return false;
  }
  out->text += stage == ShaderStage::kVertex ? "#define STAGE_VS 1\n" : "#define STAGE_PS 1\n";
  for (const ShaderDefine& define : defines)
    out->text += "#define " + define.name + " " + define.value + "\n";
  out->text += "#line " + std::to_string(versionLine + 1) + " 0\n";
  Preprocessor preprocessor(out);
  // When #version is the last line and has no line end, `pos` is one past the size and substr
  // would throw.
  return preprocessor.Expand(pos < text.size() ? text.substr(pos) : std::string(), 0, 0,
                             versionLine, error);
}

// Order matters through `weight`, and `multiplier` runs on from one define to the next. A=1
// followed by B=2 gives 65 + 49 * 1000 = 49065, then 2 * 66 + 2 * 50 * 1001 = 100232, together
// 149297. The letters of a name are only summed, so AB and BA count alike; overflow wraps.
uint32_t DefineListHash(std::span<const ShaderDefine> defines) {
  uint32_t hash = 0;
  uint32_t multiplier = 1000;
  uint32_t weight = 1;
  for (const ShaderDefine& define : defines) {
    uint32_t nameSum = 0;
    for (unsigned char c : define.name) nameSum += c;
    hash += weight * nameSum;
    for (unsigned char c : define.value) hash += weight * c * multiplier++;
    ++weight;
  }
  return hash;
}

// The FNV-1a step for each byte. Passing an earlier result as the seed equals hashing the joined
// bytes, which is how the keys here are chained; empty input returns the seed.
uint64_t HashBytes(std::string_view bytes, uint64_t seed) {
  uint64_t hash = seed;
  for (unsigned char c : bytes) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return hash;
}

std::filesystem::path ShaderCacheFolder() {
  return platform::UserCacheFolder("Caldrix", "Caldrix") / "shaders";
}

namespace {

// "data\shaders\copy.glsl" gives "copy". The folder goes first, so that a dot in a folder name is
// not taken for the extension.
std::string FileTitle(std::string_view sourcePath) {
  std::string title(sourcePath);
  const size_t slash = title.find_last_of("\\/");
  if (slash != std::string::npos) title.erase(0, slash + 1);
  const size_t dot = title.rfind('.');
  if (dot != std::string::npos) title.erase(dot);
  return title;
}

std::string Hex64(uint64_t value) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text(16, '0');
  // Fills from the last digit backwards and keeps leading zeros, so 255 becomes fourteen zeros and
  // "ff" and the names all have the same length.
  for (int i = 15; i >= 0; --i, value >>= 4) text[static_cast<size_t>(i)] = kDigits[value & 15];
  return text;
}

// Programs with the same text on the same driver share one file, whatever shader uses them.
std::filesystem::path CacheFileFor(std::string_view sourcePath, uint64_t key) {
  return ShaderCacheFolder() / (FileTitle(sourcePath) + "_" + Hex64(key) + ".bin");
}

bool PreprocessBoth(std::string_view sourcePath, std::span<const ShaderDefine> defines,
                    PreprocessedShader* vertex, PreprocessedShader* pixel, std::string* error) {
  return PreprocessShader(sourcePath, ShaderStage::kVertex, defines, vertex, error) &&
         PreprocessShader(sourcePath, ShaderStage::kPixel, defines, pixel, error);
}

// The texts already contain the defines and included files, so an edit to any of them leads to
// another cache file and no dates need comparing.
uint64_t ProgramKey(const PreprocessedShader& vertex, const PreprocessedShader& pixel) {
  return HashBytes(pixel.text, HashBytes(vertex.text, DriverKey()));
}

}  // namespace

// Gives the path whether or not the file exists, and an empty path when the source cannot be
// preprocessed. The key includes the driver, so a GPU device is needed here as well.
std::filesystem::path ShaderCacheFile(std::string_view sourcePath,
                                      std::span<const ShaderDefine> defines) {
  PreprocessedShader vertex, pixel;
  std::string error;
  if (!PreprocessBoth(sourcePath, defines, &vertex, &pixel, &error)) return {};
  return CacheFileFor(sourcePath, ProgramKey(vertex, pixel));
}

namespace {

bool& OnFirstUseSwitch() {
  static bool on = false;
  return on;
}

// The cached binary, else the program compiled from the preprocessed stages (and cached).
void LinkPreprocessed(std::string_view sourcePath, const PreprocessedShader& vertex,
                      const PreprocessedShader& pixel, ShaderProgramResult& result) {
  const uint64_t key = ProgramKey(vertex, pixel);
  const std::filesystem::path cacheFile = CacheFileFor(sourcePath, key);
  const bool cacheUsable = gpu::ProgramBinariesSupported();
  if (cacheUsable) {
    result.program = ReadCached(cacheFile, key);
    if (result.program) {
      result.fromCache = true;
      return;
    }
  }
  std::string log;
  result.program = gpu::CreateProgram(vertex.text, pixel.text, &log);
  if (!result.program) {
    result.status = ShaderLoadStatus::kCompileFailed;
    // The log names files only by number, so the message adds a list such as "0 = copy.glsl, 1 =
    // utils.glsl", with full paths.
    std::string legend;
    for (size_t i = 0; i < vertex.files.size(); ++i)
      legend.append(i ? ", " : "").append(std::to_string(i)).append(" = ").append(vertex.files[i]);
    result.message = vertex.files.front() + ": " + log + " (source strings: " + legend + ")";
    return;
  }
  // Reached only after a successful compile. It writes to the name that was just tried, so a cache
  // file refused above is replaced.
  if (cacheUsable) WriteCached(cacheFile, key, result.program);
}

}  // namespace

ShaderProgramResult LoadShaderProgram(std::string_view sourcePath,
                                      std::span<const ShaderDefine> defines) {
  ShaderProgramResult result;
  PreprocessedShader vertex, pixel;
  std::string error;
  if (!PreprocessBoth(sourcePath, defines, &vertex, &pixel, &error)) {
    // Covers each way preprocessing can fail, so a bad include line or an absent #version is
    // reported with this status too.
    result.status = ShaderLoadStatus::kSourceMissing;
    result.message = error;
    return result;
  }
  // The vertex list serves for both stages: includes are expanded without regard to the stage, so
  // both read the same files.
  result.files = vertex.files;
  LinkPreprocessed(sourcePath, vertex, pixel, result);
  return result;
}

ShaderProgramResult LoadShaderProgramOnFirstUse(
    std::string_view sourcePath, std::span<const ShaderDefine> defines,
    std::function<void(const std::string& message)> failed) {
  ShaderProgramResult result;
  // Held by shared pointers because the callback below needs the texts after this function has
  // returned.
  auto vertex = std::make_shared<PreprocessedShader>();
  auto pixel = std::make_shared<PreprocessedShader>();
  std::string error;
  if (!PreprocessBoth(sourcePath, defines, vertex.get(), pixel.get(), &error)) {
    result.status = ShaderLoadStatus::kSourceMissing;
    result.message = error;
    return result;
  }
  result.files = vertex->files;
  result.program = gpu::CreateProgramOnFirstUse(
      [path = std::string(sourcePath), vertex, pixel, failed = std::move(failed)] {
        ShaderProgramResult made;
        LinkPreprocessed(path, *vertex, *pixel, made);
        // Success of the outer function means only that the sources were read. A compile failure
        // shows up here, goes to `failed`, and leaves an empty program.
        if (made.status != ShaderLoadStatus::kOk && failed) failed(made.message);
        return std::move(made.program);
      });
  return result;
}

// The two loaders do not consult this switch themselves; Shader::CompileProgram reads it to choose
// between them at start-up.
void SetShaderProgramsOnFirstUse(bool on) { OnFirstUseSwitch() = on; }
bool ShaderProgramsOnFirstUse() { return OnFirstUseSwitch(); }

}  // namespace caldrix
