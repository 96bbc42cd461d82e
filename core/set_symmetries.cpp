// SPDX-License-Identifier: GPL-3.0-or-later
#include "set_symmetries.h"

#include <algorithm>
#include <climits>
#include <numeric>
#include <tuple>
#include <utility>

#include "solid.h"

namespace kavelo {

namespace {

std::size_t at(int i) {
    return static_cast<std::size_t>(i);
}

// The piece whose orientations hold `shape` that a symmetry maps piece p
// to: p itself when it does, else the first other piece not taken yet with
// as many copies and as one-sided; -1 for none.
int imagePiece(const SetTiling& t, std::size_t p, const Shape& shape,
               const std::vector<bool>& taken) {
    const auto holds = [&](std::size_t q) {
        const auto& o = t.orientations(static_cast<int>(q));
        return std::find(o.begin(), o.end(), shape) != o.end();
    };
    if (!taken[p] && holds(p)) return static_cast<int>(p);
    const SetPiece& a = t.pieces()[p];
    for (std::size_t q = 0; q < t.pieces().size(); ++q) {
        const SetPiece& b = t.pieces()[q];
        if (!taken[q] && b.copies == a.copies && b.oneSided == a.oneSided &&
            b.cells.size() == a.cells.size() && holds(q))
            return static_cast<int>(q);
    }
    return -1;
}

// A laid piece's image: its piece, orientation and anchor (the first of its
// cells in scan order, the least number).
template <class Image>
LaidPiece imageOfLaid(const SetTiling& t, const Image& g, const LaidPiece& l) {
    int anchor = INT_MAX;
    for (const int c : t.cellsOf(l))
        anchor = std::min(anchor, g.cell[at(c)]);
    return {g.piece[at(l.piece)], g.orient[at(l.piece)][at(l.orient)], anchor};
}

} // namespace

SetSymmetries::SetSymmetries(const SetTiling& t, std::span<const LaidPiece> fixed)
    : t_(t), fixed_(fixed.begin(), fixed.end()) {
    const BoardShape& board = t.board();
    const CubeBox box = cubeBoxOf(board);
    const std::vector<SpaceIsometry> all = boardSymmetries(board);
    keepingEach_.push_back(all.front());
    all_.push_back(all.front());
    for (std::size_t k = 1; k < all.size(); ++k) { // the identity first
        const SpaceIsometry& s = all[k];
        Image g;
        for (const CellAt& c : t.cells())
            g.cell.push_back(t.cellNumber(mapCell(s, box, c)));
        std::vector<bool> taken(t.pieces().size(), false);
        for (std::size_t p = 0; p < t.pieces().size() && g.piece.size() == p; ++p) {
            const auto& orients = t.orientations(static_cast<int>(p));
            const int q = imagePiece(t, p, imageOf(s, orients.front()), taken);
            if (q < 0) break;
            taken[at(q)] = true;
            g.piece.push_back(q);
            auto& byOrient = g.orient.emplace_back();
            const auto& theirs = t.orientations(q);
            for (const Shape& o : orients)
                byOrient.push_back(static_cast<int>(
                    std::find(theirs.begin(), theirs.end(), imageOf(s, o)) - theirs.begin()));
        }
        if (g.piece.size() != t.pieces().size() || !mapsFixedOntoItself(g)) continue;
        std::vector<int> same(g.piece.size());
        std::iota(same.begin(), same.end(), 0);
        if (g.piece == same) keepingEach_.push_back(s);
        images_.push_back(std::move(g));
        all_.push_back(s);
    }
}

bool SetSymmetries::mapsFixedOntoItself(const Image& g) const {
    std::vector<LaidPiece> images;
    for (const LaidPiece& f : fixed_)
        images.push_back(imageOfLaid(t_, g, f));
    const auto before = [](const LaidPiece& a, const LaidPiece& b) {
        return std::tie(a.anchor, a.piece, a.orient) < std::tie(b.anchor, b.piece, b.orient);
    };
    std::vector<LaidPiece> sorted = fixed_;
    std::sort(sorted.begin(), sorted.end(), before);
    std::sort(images.begin(), images.end(), before);
    return images == sorted;
}

namespace {

// Laid pieces in the search's order: by their anchors.
void inSearchOrder(Layout::iterator from, Layout::iterator to) {
    std::sort(from, to, [](const LaidPiece& a, const LaidPiece& b) { return a.anchor < b.anchor; });
}

} // namespace

bool SetSymmetries::firstOfClass(const Layout& layout) const {
    std::vector<LaidPiece> image;
    return std::none_of(images_.begin(), images_.end(),
                        [&](const Image& g) { return imageComesFirst(g, layout, image); });
}

bool SetSymmetries::keepEach(int p) const {
    return std::all_of(images_.begin(), images_.end(),
                       [&](const Image& g) { return g.piece[at(p)] == p; });
}

bool SetSymmetries::firstAmong(Layout layout, std::span<const std::size_t> which) const {
    inSearchOrder(layout.begin() + static_cast<std::ptrdiff_t>(fixed_.size()), layout.end());
    std::vector<LaidPiece> image;
    return std::none_of(which.begin(), which.end(), [&](std::size_t i) {
        return imageComesFirst(images_[i - 1], layout, image);
    });
}

// Whether the image of a tiling under g comes before it in the search's
// order: the choices slot by slot, piece, then orientation (image: room to
// work in).
bool SetSymmetries::imageComesFirst(const Image& g, const Layout& layout,
                                    std::vector<LaidPiece>& image) const {
    const auto laid = layout.begin() + static_cast<std::ptrdiff_t>(fixed_.size());
    image.clear();
    for (auto l = laid; l != layout.end(); ++l)
        image.push_back(imageOfLaid(t_, g, *l));
    inSearchOrder(image.begin(), image.end());
    for (std::size_t i = 0; i < image.size(); ++i) {
        const LaidPiece& mine = laid[static_cast<std::ptrdiff_t>(i)];
        if (std::tie(image[i].piece, image[i].orient) != std::tie(mine.piece, mine.orient))
            return std::tie(image[i].piece, image[i].orient) < std::tie(mine.piece, mine.orient);
    }
    return false;
}

} // namespace kavelo
