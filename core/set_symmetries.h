// SPDX-License-Identifier: GPL-3.0-or-later
// The symmetries of a board that map a set of pieces (core/set_tiling.h)
// onto itself, and the classes they make of its tilings (--distinct).
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "geometry.h"
#include "set_tiling.h"

namespace kavelo {

// The classes of tilings under the symmetries of the board that map the set
// of pieces onto itself: a turn always, a mirror image only when every
// one-sided piece's mirror image is a piece of the set too, one-sided, with
// as many copies (a two-sided piece is its own); and that map the fixed
// pieces, as a set of (piece, cells), onto themselves. A tiling is a set of
// (piece, cells), copies not told apart, so its image under a symmetry is a
// tiling again.
class SetSymmetries {
  public:
    SetSymmetries(const SetTiling& t, std::span<const LaidPiece> fixed);
    // The symmetries besides the identity.
    std::size_t size() const { return images_.size(); }
    // Those that map every piece onto itself, not one onto another, the
    // identity first, in the order of boardSymmetries: under each a tiling's
    // pieces keep their names.
    const std::vector<SpaceIsometry>& keepingEachPiece() const { return keepingEach_; }
    // Whether a tiling, the fixed pieces first and then the others in the
    // order the search laid them, is the first of its class in the search's
    // order: no image of it comes before it.
    bool firstOfClass(const Layout& layout) const;
    // The symmetries, the identity first: symmetry i of firstAmong.
    const std::vector<SpaceIsometry>& all() const { return all_; }
    // Whether every symmetry maps piece p onto itself.
    bool keepEach(int p) const;
    // Whether a tiling, the fixed pieces first and then the others in any
    // order, comes before its images under the symmetries `which` (numbers
    // in all(), from 1) in the search's order.
    bool firstAmong(Layout layout, std::span<const std::size_t> which) const;

  private:
    struct Image {
        std::vector<int> cell;  // [cell number] its image's
        std::vector<int> piece; // [piece] its image's
        std::vector<std::vector<int>>
            orient; // [piece][orientation] its image's, within the image piece
    };
    bool mapsFixedOntoItself(const Image& g) const;
    bool imageComesFirst(const Image& g, const Layout& layout, std::vector<LaidPiece>& image) const;
    const SetTiling& t_;
    Layout fixed_;
    std::vector<Image> images_;
    std::vector<SpaceIsometry> keepingEach_;
    std::vector<SpaceIsometry> all_; // the identity, then the isometry of each image
};

} // namespace kavelo
