#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/geometry/meshvertex.h"
#include "foundation/math/matrix.h"

namespace caldrix {

class DataStream;
class Model;

// One named object of a 3D Studio file: its vertices in the program's frame, its faces (three
// vertex indices and an index into the reader's group names) and its mesh matrix.
struct Import3dsObject {
  struct Face {
    int a = 0;
    int b = 0;
    int c = 0;
    int group = 0;
  };
  std::string name;
  std::vector<MeshVertex> vertices;
  std::vector<Face> faces;
  Matrix matrix;
};

// One material entry: its name, its map file (after import the data path of the copy) and its
// diffuse colour (red in bits 0-7 ... alpha in bits 24-31).
struct Import3dsMaterial {
  std::string name;
  std::string textureName;
  uint32_t colour = 0xFFFFFFFF;
};

// The state of one read of a 3D Studio file (the published binary chunk format: a u16 id and
// a u32 length that includes the 6-byte header, little-endian). Lives for one Import3ds call.
class Import3dsReader {
 public:
  // Reads one chunk at the stream's position and seeks past it. `limit` is where the chunk's
  // parent ends (the stream's size for the first chunk): a chunk shorter than its header or
  // running past its parent is refused, as is nesting deeper than any real file has, so a
  // damaged file ends the read instead of looping or recursing without end.
  bool ReadChunk(DataStream& stream, uint64_t limit);
  // Reads chunks until the stream reaches `end`; false when one fails.
  bool ReadChildChunks(DataStream& stream, uint64_t end);

  std::vector<std::unique_ptr<Import3dsObject>> objects;
  std::vector<std::string> groupNames;
  std::vector<std::unique_ptr<Import3dsMaterial>> materials;
  bool inDiffuse = false;
  // Where map files are looked for and copied to, with the prefix the copies get. An empty
  // destFolder copies nothing (map names stay as the file gives them).
  std::string sourceFolder;
  std::string destFolder;
  std::string texturePrefix;
  // The map names left out because they name a file outside sourceFolder.
  std::vector<std::string> leftOutTextures;

 private:
  bool HandleChunk(DataStream& stream, uint16_t id, uint64_t end);
  int depth_ = 0;
};

// Reads the 3D Studio file `sourcePath` into a new model, copying the map files it names
// into the folder of `destPath` under the destination's file title and "_". The model's
// base is centred on the origin; one file unit is one inch. Null on a damaged or empty file
// (one log line says which). The model is neither registered nor written.
std::unique_ptr<Model> Import3ds(Import3dsReader& reader, std::string_view sourcePath,
                                 std::string_view destPath);
// The same for a stream already open: the read, the clean-up of faces and the model build.
std::unique_ptr<Model> Import3dsFromStream(Import3dsReader& reader, DataStream& stream);

}  // namespace caldrix
