#pragma once

#include <string_view>

#include "trees/leafformlibrary.h"

namespace caldrix {

class Texture;

// The bark or leaf picture at `path` from the texture cache; an empty path gives the white
// texture. A picture the data library does not hold is said once in the log and the white
// texture stands in. Null only before the texture cache exists (tools, tests).
Texture* GetTreeTexture(std::string_view path);
// What the leaf forms read of a picture: its path and aspect (1 without a texture).
LeafTexture DescribeLeafTexture(Texture* texture);
// Whether the picture's bottom edge is empty: small pictures count as open; otherwise the two
// bottom rows around the leaf's centre column must be transparent. Pictures that cannot be
// read count as closed.
bool TestLeafPictureOpenBase(std::string_view path);

}  // namespace caldrix
