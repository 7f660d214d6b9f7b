#pragma once

#include <memory>

namespace caldrix {

class DataStream;
class Mesh;

// Reads one coloured mesh blob of the oldest photo-scene stream: a 48-byte header (magic,
// version 101, triangle count, colour, offset), a mesh record of model file version 104 and
// trailing arrays that are skipped. Returns the mesh moved by the offset with a plain material
// of the stored colour (material type 5, render group 102), or null when the header, the
// record or the trailing vertex count is wrong (the bytes read stay consumed).
std::unique_ptr<Mesh> LegacyMeshReader(DataStream& stream);

}  // namespace caldrix
