#pragma once
// A coarser copy of a mesh for when it stands far off: its vertices snapped together in cubes of
// one size (vertex clustering), the triangles that shrink to a line or a point dropped. A cube's
// vertices of one color and facing stay one vertex, so flat faces and color bands still read.
#include "engine/render/MeshData.h"

namespace skipper {

class MeshSimplifier {
public:
    // The mesh with its vertices merged in cubes of `cell` (> 0); the same sub-meshes, in order
    // (one may be left empty). Throws std::invalid_argument for a cell that is not positive.
    static MeshData clustered(const MeshData& mesh, float cell);
};

}  // namespace skipper
