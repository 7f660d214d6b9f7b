#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gpu.h"

namespace caldrix {

// One preprocessor definition handed to a shader program.
struct ShaderDefine {
  std::string name;
  std::string value;
};

// The two stages of a program file. One GLSL file holds both; the stage being compiled sees
// `STAGE_VS` or `STAGE_PS` defined.
enum class ShaderStage { kVertex, kPixel };

// A program file made ready for the driver.
struct PreprocessedShader {
  std::string text;
  // Portable full paths: the program file first, then each included file in the order first
  // met. In the driver's messages, source string k is files[k].
  std::vector<std::string> files;
};

// Reads the program file at `sourcePath` (a data path such as "data\shaders\mesh.glsl", or a
// full portable path), puts the stage and `defines` right after its `#version` line and
// replaces every `#include "file"` line by that file, found relative to the including file
// (each file at most once, so shared blocks need no guards; at most 16 levels deep). False
// with one English sentence in `error` for a missing or unreadable file, a missing
// `#version` line or a bad include line.
bool PreprocessShader(std::string_view sourcePath, ShaderStage stage,
                      std::span<const ShaderDefine> defines, PreprocessedShader* out,
                      std::string* error);

// Hash of a define list that keeps programs of one file with different defines apart in
// the cache's file names: a wrapping 32-bit sum, each define k = 1, 2, ... adding k times the
// sum of its name's characters and k times each value character times a multiplier that starts
// at 1000 and grows by one per value character across the whole list.
uint32_t DefineListHash(std::span<const ShaderDefine> defines);

// 64-bit FNV-1a, continuing from `seed`.
uint64_t HashBytes(std::string_view bytes, uint64_t seed = 14695981039346656037ull);

// Where compiled programs are kept: "shaders" in the user's cache folder.
std::filesystem::path ShaderCacheFolder();

enum class ShaderLoadStatus { kOk, kSourceMissing, kCompileFailed };

struct ShaderProgramResult {
  ShaderLoadStatus status = ShaderLoadStatus::kOk;
  platform::gpu::Program program;
  // For a failure: the file and the driver's messages (or why the file could not be read).
  std::string message;
  bool fromCache = false;
  std::vector<std::string> files;  // as PreprocessedShader::files of the vertex stage
};

// Preprocesses both stages of `sourcePath` and links them. A program binary cached for the
// same text (both stages), the same driver renderer and version is used instead of compiling;
// a binary that is missing, damaged or refused by the driver is compiled again and the cache
// file replaced, without a word in the log. Programs of the same text share one cache file.
// Writes nothing to the log; callers decide how grave a failure is. UI thread, context current.
ShaderProgramResult LoadShaderProgram(std::string_view sourcePath,
                                      std::span<const ShaderDefine> defines);

// As LoadShaderProgram, but the program is taken from the cache or compiled at its first use
// (platform::gpu::CreateProgramOnFirstUse): the files are read now, so a missing one fails
// here, while a program that then does not compile is handed to `failed` with the message.
ShaderProgramResult LoadShaderProgramOnFirstUse(
    std::string_view sourcePath, std::span<const ShaderDefine> defines,
    std::function<void(const std::string& message)> failed);

// Whether the shader table's programs are compiled when first drawn with (on) or while the
// table is built (off, the default). The program turns it on at start-up so that its first
// frame waits only for the programs it draws with.
void SetShaderProgramsOnFirstUse(bool on);
bool ShaderProgramsOnFirstUse();

// The cache file `LoadShaderProgram` uses for these inputs (it may not exist); empty when the
// source cannot be read.
std::filesystem::path ShaderCacheFile(std::string_view sourcePath,
                                      std::span<const ShaderDefine> defines);

}  // namespace caldrix
