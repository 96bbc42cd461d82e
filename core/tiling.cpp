// SPDX-License-Identifier: GPL-3.0-or-later
#include "tiling.h"

#include "search.h"
#include "solid.h"

#include <algorithm>
#include <bit>
#include <optional>
#include <system_error>
#include <thread>

namespace kavelo {
namespace {

// A set of board cells, bit b for the cell numbered b in scan order.
using Mask = std::uint64_t;

constexpr int tilingCells = pieceCount * 5;
constexpr Mask fullBoard = ~Mask{0};
constexpr std::uint32_t pollEvery = 4096; // placements between two looks at the flags
constexpr std::uint32_t helpersAfter = 4; // polls of the calling thread before others join in

// The five cells of each orientation relative to its anchor, the anchor first.
constexpr auto orientCells = [] {
    std::array<std::array<Step, 5>, orientTotal + 1> t{};
    for (int o = 1; o <= orientTotal; ++o)
        for (int j = 0; j < 4; ++j) {
            t[static_cast<std::size_t>(o)][static_cast<std::size_t>(j + 1)] =
                stepOf(orientOffsets[o][j]);
        }
    return t;
}();

// One orientation with its anchor on one cell, lying wholly on the board.
struct Placement {
    Mask cells;
    std::int16_t piece, orient, col, row, layer;
    int anchor;  // the anchor's bit: the lowest of cells
    Mask around; // the cells next to it (sharing a face with one of its cells)
};

// A set of orientations, bit o for orientation o.
using OrientSet = std::uint64_t;

// The fast form of a board whose cells' bounding box has at most 64 cells:
// the box numbered column by column, so that a placement is its shape
// shifted to its anchor and every orientation that fits at a cell comes from
// a few table look-ups (the cells of the board there, and each byte of the
// board after the anchor). Cells of the box off the board count as covered.
struct Grid {
    bool usable = false;
    int left = 0, top = 0, height = 0;
    int bytes = 0;                // bytes of the board after an anchor that a placement reaches
    Mask offBoard = 0;            // the box's cells that are not the board's, and bits past it
    std::array<Mask, 64> shape{}; // an orientation anchored at bit 0
    std::array<OrientSet, 64> onBoard{}; // the orientations lying on the board, anchored at a bit
    std::array<std::array<OrientSet, 256>, 8> clearOf{}; // none of whose cells is set in byte k
    std::array<int, 64> compactOf{}; // the scan-order bit of a grid bit on the board
    std::array<int, 64> gridOf{};    // and back
    std::vector<std::int16_t> idAt;  // [grid bit * 64 + orientation]: the placement
    int columnHeight = 0;
    Mask topRow = 0, bottomRow = 0; // the box's cells in its top and bottom rows
};

// The board's cells numbered in scan order and every placement on them,
// with what the query's symmetries make of each.
struct Layout {
    BoardShape shape;
    int cells = 0;
    std::vector<int> bitAt;            // by the shape's indexOf: the cell's bit, -1 off the board
    std::vector<Placement> placements; // by anchor, then orientation
    std::array<int, 65> firstAt{};     // those anchored at bit b: [firstAt[b], firstAt[b + 1])
    std::vector<int> idAt;             // [anchor bit * 256 + orientation]: the placement, or -1
    // [symmetry index][placement]: the image placement under each of the
    // query's symmetries, identity first
    std::vector<std::vector<int>> imageOf;
    std::array<Mask, 64> neighbours{}; // [bit]: the cells sharing a face with it
    // The placements by anchor and piece: those of piece p anchored at bit b
    // are byPiece[pieceFirst[b * 13 + p] .. pieceFirst[b * 13 + p + 1]).
    std::vector<std::uint16_t> byPiece;
    std::vector<int> pieceFirst;
    Grid grid;

    int bitOf(int col, int row, int layer = 0) const {
        return shape.has(col, row, layer) ? bitAt[shape.indexOf(col, row, layer)] : -1;
    }
    int find(const Placed& p) const {
        const int a = bitOf(p.col, p.row, p.layer);
        if (a < 0) return -1;
        for (int id = firstAt[static_cast<std::size_t>(a)];
             id < firstAt[static_cast<std::size_t>(a + 1)]; ++id)
            if (placements[static_cast<std::size_t>(id)].orient == p.orient) return id;
        return -1;
    }
    const Placement& at(int id) const { return placements[static_cast<std::size_t>(id)]; }
};

struct Box {
    int left = 0, top = 0, width = 0, height = 0;
};

Box boxOf(const BoardShape& b) {
    int left = b.columns, top = b.rows, right = -1, bottom = -1;
    for (int row = 0; row < b.rows; ++row)
        for (int col = 0; col < b.columns; ++col)
            if (b.has(col, row)) {
                left = std::min(left, col);
                right = std::max(right, col);
                top = std::min(top, row);
                bottom = std::max(bottom, row);
            }
    if (right < 0) return {};
    return {left, top, right - left + 1, bottom - top + 1};
}

bool swapsAxes(Symmetry s) {
    return s >= Symmetry::transpose;
}

// Where s takes the cell (col, row) of a board whose cells fill box.
void mapCell(Symmetry s, const Box& box, int& col, int& row) {
    const int x = col - box.left, y = row - box.top;
    const int w = box.width - 1, h = box.height - 1;
    int nx = x, ny = y;
    switch (s) {
    case Symmetry::identity:
        break;
    case Symmetry::halfTurn:
        nx = w - x, ny = h - y;
        break;
    case Symmetry::mirrorColumns:
        nx = w - x;
        break;
    case Symmetry::mirrorRows:
        ny = h - y;
        break;
    case Symmetry::transpose:
        nx = y, ny = x;
        break;
    case Symmetry::quarterTurn:
        nx = h - y, ny = x;
        break;
    case Symmetry::threeQuarterTurn:
        nx = y, ny = w - x;
        break;
    case Symmetry::antiTranspose:
        nx = h - y, ny = w - x;
        break;
    }
    col = nx + box.left;
    row = ny + box.top;
}

std::vector<Symmetry> symmetriesOf(const BoardShape& b) {
    const Box box = boxOf(b);
    std::vector<Symmetry> out;
    for (int i = 0; i < 8; ++i) {
        const auto s = static_cast<Symmetry>(i);
        if (swapsAxes(s) && box.width != box.height) continue;
        bool onto = true;
        for (int row = 0; row < b.rows && onto; ++row)
            for (int col = 0; col < b.columns && onto; ++col) {
                if (!b.has(col, row)) continue;
                int c = col, r = row;
                mapCell(s, box, c, r);
                onto = b.has(c, r);
            }
        if (onto) out.push_back(s);
    }
    return out;
}

void buildGrid(Layout& l) {
    Grid& g = l.grid;
    const Box box = boxOf(l.shape);
    if (box.width * box.height > 64) return;
    g.usable = true;
    g.left = box.left;
    g.top = box.top;
    g.height = box.height;
    const int size = box.width * box.height;
    g.offBoard = size == 64 ? 0 : ~Mask{0} << size;
    g.idAt.assign(64 * 64, -1);
    g.columnHeight = box.height;
    for (int b = 0; b < size; ++b) {
        if (b % box.height == 0) g.topRow |= Mask{1} << b;
        if (b % box.height == box.height - 1) g.bottomRow |= Mask{1} << b;
    }
    for (int b = 0; b < size; ++b) {
        const int col = box.left + b / box.height, row = box.top + b % box.height;
        const int c = l.bitOf(col, row);
        g.compactOf[static_cast<std::size_t>(b)] = c;
        if (c < 0)
            g.offBoard |= Mask{1} << b;
        else
            g.gridOf[static_cast<std::size_t>(c)] = b;
    }
    int reach = 0;
    for (int o = 1; o <= orientTotal; ++o) {
        // Only the orientations no taller and no wider than the box: the
        // others never fit, and their shapes would fold over.
        int low = 0, high = 0, wide = 0;
        for (const Step& d : orientCells[static_cast<std::size_t>(o)]) {
            low = std::min(low, d.drow);
            high = std::max(high, d.drow);
            wide = std::max(wide, d.dcol);
        }
        if (high - low >= box.height || wide >= box.width) continue;
        Mask m = 0;
        for (const Step& d : orientCells[static_cast<std::size_t>(o)]) {
            const int bit = d.dcol * box.height + d.drow;
            reach = std::max(reach, bit);
            m |= Mask{1} << bit;
        }
        g.shape[static_cast<std::size_t>(o)] = m;
    }
    g.bytes = (reach + 7) / 8;
    for (std::size_t id = 0; id < l.placements.size(); ++id) {
        const Placement& pl = l.placements[id];
        const int b = g.gridOf[static_cast<std::size_t>(pl.anchor)];
        g.onBoard[static_cast<std::size_t>(b)] |= OrientSet{1} << pl.orient;
        g.idAt[static_cast<std::size_t>(b * 64 + pl.orient)] = static_cast<std::int16_t>(id);
    }
    // Each table from the orientations clear of each single bit.
    for (std::size_t k = 0; k < static_cast<std::size_t>(g.bytes); ++k) {
        std::array<OrientSet, 8> clearOfBit{};
        for (int o = 1; o <= orientTotal; ++o)
            for (std::size_t i = 0; i < 8; ++i)
                if ((g.shape[static_cast<std::size_t>(o)] >> (1 + 8 * k + i) & 1) == 0)
                    clearOfBit[i] |= OrientSet{1} << o;
        auto& table = g.clearOf[k];
        table[0] = ~OrientSet{0};
        for (std::size_t byte = 1; byte < 256; ++byte)
            table[byte] = table[byte & (byte - 1)] &
                          clearOfBit[static_cast<std::size_t>(std::countr_zero(byte))];
    }
}

// The layout of a board of 60 cells; without symmetries yet. On a solid the
// pieces take every orientation in space, numbered on from the catalogue's.
Layout layoutOf(const BoardShape& shape) {
    Layout l;
    l.shape = shape;
    l.bitAt.assign(shape.cells.size(), -1);
    const int orients = shape.isSolid() ? spaceOrientTotal : orientTotal;
    for (int layer = 0; layer < shape.layers; ++layer)
        for (int col = 0; col < shape.columns; ++col)
            for (int row = 0; row < shape.rows; ++row)
                if (shape.has(col, row, layer)) l.bitAt[shape.indexOf(col, row, layer)] = l.cells++;
    for (int layer = 0; layer < shape.layers; ++layer)
        for (int col = 0; col < shape.columns; ++col)
            for (int row = 0; row < shape.rows; ++row) {
                const int a = l.bitOf(col, row, layer);
                if (a < 0) continue;
                l.firstAt[static_cast<std::size_t>(a)] = static_cast<int>(l.placements.size());
                for (int o = 1; o <= orients; ++o) {
                    Mask m = 0;
                    for (const SpaceStep& d : spaceCatalogue.shape[static_cast<std::size_t>(o)]) {
                        const int b = l.bitOf(col + d.dcol, row + d.drow, layer + d.dlayer);
                        if (b < 0) {
                            m = 0;
                            break;
                        }
                        m |= Mask{1} << b;
                    }
                    if (m != 0)
                        l.placements.push_back(
                            {m, spaceCatalogue.pieceOf[static_cast<std::size_t>(o)],
                             static_cast<std::int16_t>(o), static_cast<std::int16_t>(col),
                             static_cast<std::int16_t>(row), static_cast<std::int16_t>(layer), a,
                             0});
                }
            }
    for (int b = l.cells; b <= 64; ++b)
        l.firstAt[static_cast<std::size_t>(b)] = static_cast<int>(l.placements.size());
    for (int layer = 0; layer < shape.layers; ++layer)
        for (int col = 0; col < shape.columns; ++col)
            for (int row = 0; row < shape.rows; ++row) {
                const int a = l.bitOf(col, row, layer);
                if (a < 0) continue;
                for (const SpaceStep& d :
                     {SpaceStep{1, 0, 0}, SpaceStep{-1, 0, 0}, SpaceStep{0, 1, 0},
                      SpaceStep{0, -1, 0}, SpaceStep{0, 0, 1}, SpaceStep{0, 0, -1}}) {
                    const int n = l.bitOf(col + d.dcol, row + d.drow, layer + d.dlayer);
                    if (n >= 0) l.neighbours[static_cast<std::size_t>(a)] |= Mask{1} << n;
                }
            }
    l.pieceFirst.assign(64 * 13 + 1, 0);
    for (int b = 0; b < 64; ++b)
        for (int piece = 0; piece < 13; ++piece) {
            l.pieceFirst[static_cast<std::size_t>(b * 13 + piece)] =
                static_cast<int>(l.byPiece.size());
            if (b >= l.cells) continue;
            for (int id = l.firstAt[static_cast<std::size_t>(b)];
                 id < l.firstAt[static_cast<std::size_t>(b + 1)]; ++id)
                if (l.at(id).piece == piece) l.byPiece.push_back(static_cast<std::uint16_t>(id));
        }
    l.pieceFirst.back() = static_cast<int>(l.byPiece.size());
    for (Placement& pl : l.placements) {
        for (Mask m = pl.cells; m != 0; m &= m - 1)
            pl.around |= l.neighbours[static_cast<std::size_t>(std::countr_zero(m))];
        pl.around &= ~pl.cells;
    }
    l.idAt.assign(64 * 256, -1);
    for (std::size_t id = 0; id < l.placements.size(); ++id)
        l.idAt[static_cast<std::size_t>(l.placements[id].anchor * 256 + l.placements[id].orient)] =
            static_cast<int>(id);
    if (!shape.isSolid()) buildGrid(l);
    return l;
}

// The image placement of every placement under s, -1 where there is none
// (only when s is not a symmetry of the board).
// What s makes of orientation o wherever it lies: the orientation of the
// image, and which of o's cells (orientCells order) becomes its anchor.
std::pair<int, int> orientImage(Symmetry s, int o) {
    const Box anywhere{0, 0, 16, 16};
    std::array<Step, 5> cells{};
    std::size_t anchor = 0;
    for (std::size_t j = 0; j < 5; ++j) {
        const Step d = orientCells[static_cast<std::size_t>(o)][j];
        int c = 8 + d.dcol, r = 8 + d.drow;
        mapCell(s, anywhere, c, r);
        cells[j] = {c, r};
        if (c < cells[anchor].dcol || (c == cells[anchor].dcol && r < cells[anchor].drow))
            anchor = j;
    }
    const int p = pieceOfOrient[o];
    for (int q = orientBase[p] + 1; q <= orientBase[p + 1]; ++q) {
        bool same = true;
        for (const Step& d : orientCells[static_cast<std::size_t>(q)])
            same = same && std::any_of(cells.begin(), cells.end(), [&](const Step& e) {
                       return e.dcol == cells[anchor].dcol + d.dcol &&
                              e.drow == cells[anchor].drow + d.drow;
                   });
        if (same) return {q, static_cast<int>(anchor)};
    }
    return {0, 0};
}

// The image placement of every placement under s, -1 where there is none
// (only when s is not a symmetry of the board).
std::vector<int> placementImages(const Layout& l, Symmetry s) {
    const Box box = boxOf(l.shape);
    std::array<std::pair<int, int>, orientTotal + 1> images{};
    for (int o = 1; o <= orientTotal; ++o)
        images[static_cast<std::size_t>(o)] = orientImage(s, o);
    std::vector<int> out(l.placements.size(), -1);
    for (std::size_t id = 0; id < l.placements.size(); ++id) {
        const Placement& pl = l.placements[id];
        const auto [orient, j] = images[static_cast<std::size_t>(pl.orient)];
        const Step d =
            orientCells[static_cast<std::size_t>(pl.orient)][static_cast<std::size_t>(j)];
        int c = pl.col + d.dcol, r = pl.row + d.drow;
        mapCell(s, box, c, r);
        const int a = l.bitOf(c, r);
        if (a >= 0) out[id] = l.idAt[static_cast<std::size_t>(a * 256 + orient)];
    }
    return out;
}

// The image placement of every placement under s, a symmetry of the solid:
// the placement of the same piece on the image cubes.
std::vector<int> placementImages(const Layout& l, const SpaceIsometry& s) {
    const CubeBox box = cubeBoxOf(l.shape);
    std::vector<int> out(l.placements.size(), -1);
    for (std::size_t id = 0; id < l.placements.size(); ++id) {
        const Placement& pl = l.placements[id];
        Mask image = 0;
        for (CellAt c : cellsOf(pl.orient, pl.col, pl.row, pl.layer)) {
            const auto [col, row, layer] = mapCube(s, box, {c.col, c.row, c.layer});
            image |= Mask{1} << l.bitOf(col, row, layer);
        }
        const int a = std::countr_zero(image);
        for (int q = l.firstAt[static_cast<std::size_t>(a)];
             q < l.firstAt[static_cast<std::size_t>(a + 1)]; ++q)
            if (l.at(q).cells == image && l.at(q).piece == pl.piece) out[id] = q;
    }
    return out;
}

// A query made ready to search: its layout, and its fixed pieces as
// placements, in piece order.
struct Problem {
    Layout layout;
    bool solvable = false;
    std::vector<int> fixedIds;
    Mask fixedCells = 0;
    std::uint32_t fixedPieces = 0; // bit p for piece p
    int free = 0;                  // pieces left to place
};

Problem problemOf(const TilingQuery& q) {
    Problem p;
    const BoardShape& b = q.board;
    if (b.columns < 0 || b.rows < 0 || b.layers < 1 || b.columns > maxBoardSide ||
        b.rows > maxBoardSide || b.layers > maxBoardSide ||
        b.cells.size() != static_cast<std::size_t>(b.columns * b.rows * b.layers) ||
        b.cellCount() != tilingCells)
        return p;
    p.layout = layoutOf(q.board);
    std::vector<Placed> fixed = q.fixed;
    std::sort(fixed.begin(), fixed.end(),
              [](const Placed& x, const Placed& y) { return x.piece < y.piece; });
    for (const Placed& f : fixed) {
        const int id = p.layout.find(f);
        if (id < 0 || f.piece != p.layout.at(id).piece || (p.fixedPieces >> f.piece & 1) != 0 ||
            (p.layout.at(id).cells & p.fixedCells) != 0)
            return p;
        p.fixedIds.push_back(id);
        p.fixedCells |= p.layout.at(id).cells;
        p.fixedPieces |= 1u << f.piece;
    }
    p.free = pieceCount - static_cast<int>(fixed.size());
    // The query's symmetries: those of the board keeping each fixed piece.
    const auto keep = [&](std::vector<int> images) {
        bool keeps = true;
        for (int id : p.fixedIds)
            keeps = keeps && images[static_cast<std::size_t>(id)] == id;
        if (keeps) p.layout.imageOf.push_back(std::move(images));
    };
    if (b.isSolid())
        for (const SpaceIsometry& s : solidSymmetries(b))
            keep(placementImages(p.layout, s));
    else
        for (Symmetry s : symmetriesOf(b))
            keep(placementImages(p.layout, s));
    p.solvable = true;
    return p;
}

// The placements of the pieces that are not fixed, in slot order.
using Slots = std::array<std::uint16_t, pieceCount>;

// A tiling's place in the search's order: the orientations of its slots,
// eight bits each, the first slot highest. The fixed pieces, the same in every
// tiling of a query, are left out.
struct Key {
    std::uint64_t high = 0; // slots 1..8
    std::uint64_t low = 0;  // slots 9..12
    friend auto operator<=>(const Key&, const Key&) = default;
};
static_assert(spaceOrientTotal < 256);

Key keyOf(const Layout& l, const Slots& s, int n) {
    Key k;
    for (int i = 0; i < n; ++i) {
        auto& part = i < 8 ? k.high : k.low;
        part = part << 8 | static_cast<std::uint64_t>(l.at(s[static_cast<std::size_t>(i)]).orient);
    }
    return k;
}

// Puts n placements in slot order: by anchor.
void toSlotOrder(const Layout& l, Slots& s, int n) {
    std::array<std::uint16_t, 64> byAnchor;
    Mask anchors = 0;
    for (int i = 0; i < n; ++i) {
        const int a = l.at(s[static_cast<std::size_t>(i)]).anchor;
        byAnchor[static_cast<std::size_t>(a)] = s[static_cast<std::size_t>(i)];
        anchors |= Mask{1} << a;
    }
    for (int i = 0; anchors != 0; ++i, anchors &= anchors - 1)
        s[static_cast<std::size_t>(i)] =
            byAnchor[static_cast<std::size_t>(std::countr_zero(anchors))];
}

// The image of n placements in slot order under the query's symmetry g, in slot order.
Slots imageSlots(const Layout& l, std::size_t g, const Slots& s, int n) {
    Slots t{};
    const std::vector<int>& image = l.imageOf[g];
    for (int i = 0; i < n; ++i)
        t[static_cast<std::size_t>(i)] =
            static_cast<std::uint16_t>(image[s[static_cast<std::size_t>(i)]]);
    toSlotOrder(l, t, n);
    return t;
}

// Whether no image of the tiling comes before it in the search's order: it
// is the first of its class.
bool firstOfClass(const Layout& l, const Slots& s, int n) {
    const Key own = keyOf(l, s, n);
    for (std::size_t g = 1; g < l.imageOf.size(); ++g)
        if (keyOf(l, imageSlots(l, g, s, n), n) < own) return false;
    return true;
}

Tiling tilingOf(const Problem& p, const Slots& s) {
    Tiling t{};
    std::size_t i = 0;
    const auto put = [&](int id) {
        const Placement& pl = p.layout.at(id);
        t[i++] = {pl.piece, pl.orient, pl.col, pl.row, pl.layer};
    };
    for (int id : p.fixedIds)
        put(id);
    for (int k = 0; k < p.free; ++k)
        put(s[static_cast<std::size_t>(k)]);
    return t;
}

// What every thread of one search shares: whether to stop, and how many
// tilings have been found.
struct Shared {
    const std::atomic<bool>* interrupt = nullptr;
    std::atomic<bool> stop{false};
    std::atomic<std::uint64_t> found{0};
};

// Looks at the flags every pollEvery placements.
class Poller {
  public:
    Poller(Shared& shared, const std::function<bool()>& onPoll)
        : shared_(shared), onPoll_(onPoll) {}
    bool tick() { return ++polls_ != pollEvery || poll(); }

  private:
    bool poll() {
        polls_ = 0;
        if (shared_.stop.load(std::memory_order_relaxed)) return false;
        if (shared_.interrupt && shared_.interrupt->load(std::memory_order_relaxed)) {
            shared_.stop.store(true, std::memory_order_relaxed);
            return false;
        }
        return !onPoll_ || onPoll_();
    }
    Shared& shared_;
    const std::function<bool()>& onPoll_;
    std::uint32_t polls_ = 0;
};

// The largest empty area the search looks for behind a placement: larger
// ones are left to be found dead deeper down, where they are smaller.
#ifndef DEAD_AREA_BOUND
#define DEAD_AREA_BOUND 9
#endif
constexpr int deadAreaBound = DEAD_AREA_BOUND;

// Whether a placement just made (the cells next to it: around) cut off an
// empty area of at most deadAreaBound cells whose size is no multiple of
// five: no pieces can fill it.
inline bool cutsOffDeadArea(const Layout& l, Mask covered, Mask around) {
    const Mask empty = ~covered;
    for (Mask seeds = around & empty; seeds != 0;) {
        Mask area = seeds & (~seeds + 1);
        int size = 0;
        for (Mask frontier = area; frontier != 0 && size <= deadAreaBound; ++size) {
            const int b = std::countr_zero(frontier);
            frontier &= frontier - 1;
            const Mask more = l.neighbours[static_cast<std::size_t>(b)] & empty & ~area;
            area |= more;
            frontier |= more;
        }
        if (size <= deadAreaBound && size % 5 != 0) return true;
        seeds &= ~area;
    }
    return false;
}

// The depth-first search from one state: the first empty cell in scan order,
// the placements there in catalogue order. Sink is called with each tiling's
// placements in slot order and returns false to stop. This one works on any
// board, one placement at a time; with Prune (in a solid) it passes over a
// placement that cuts off an area of the wrong size.
template <class Sink, bool Prune = false> class Walk {
  public:
    Walk(const Layout& l, Poller& poller, Sink& sink, Slots& slots)
        : l_(l), poller_(poller), sink_(sink), slots_(slots) {}

    // Returns false when stopped.
    bool run(Mask covered, std::uint32_t used, int depth) { return step(covered, used, depth); }

  private:
    bool step(Mask covered, std::uint32_t used, int depth) {
        if (covered == fullBoard) return sink_(slots_);
        const int b = std::countr_zero(~covered);
        const Placement* const all = l_.placements.data();
        const Placement* p = all + l_.firstAt[static_cast<std::size_t>(b)];
        const Placement* const end = all + l_.firstAt[static_cast<std::size_t>(b + 1)];
        for (; p != end; ++p) {
            if ((used >> p->piece & 1) != 0 || (p->cells & covered) != 0) continue;
            if (!poller_.tick()) return false;
            if (Prune && cutsOffDeadArea(l_, covered | p->cells, p->around)) continue;
            slots_[static_cast<std::size_t>(depth)] = static_cast<std::uint16_t>(p - all);
            if (!step(covered | p->cells, used | 1u << p->piece, depth + 1)) return false;
        }
        return true;
    }

    const Layout& l_;
    Poller& poller_;
    Sink& sink_;
    Slots& slots_;
};

// The same search in a solid, for the harvest, which sorts what it finds:
// at each cell the placements of each piece not in use, so that those of the
// pieces in use cost nothing, passing over those that cut off an area of the
// wrong size. The tilings come in another order than the search's.
template <class Sink> class SolidWalk {
  public:
    SolidWalk(const Layout& l, Poller& poller, Sink& sink, Slots& slots)
        : l_(l), poller_(poller), sink_(sink), slots_(slots) {}

    bool run(Mask covered, std::uint32_t used, int depth) { return step(covered, used, depth); }

  private:
    bool step(Mask covered, std::uint32_t used, int depth) {
        if (covered == fullBoard) return sink_(slots_);
        const int b = std::countr_zero(~covered);
        const int* const first = l_.pieceFirst.data() + b * 13;
        for (std::uint32_t free = ~used & 0x1ffeu; free != 0; free &= free - 1) {
            const int piece = std::countr_zero(free);
            for (int i = first[piece]; i < first[piece + 1]; ++i) {
                const std::uint16_t id = l_.byPiece[static_cast<std::size_t>(i)];
                const Placement& p = l_.placements[id];
                if ((p.cells & covered) != 0) continue;
                if (!poller_.tick()) return false;
                const Mask c = covered | p.cells;
                if (cutsOffDeadArea(l_, c, p.around)) continue;
                slots_[static_cast<std::size_t>(depth)] = id;
                if (!step(c, used | 1u << piece, depth + 1)) return false;
            }
        }
        return true;
    }

    const Layout& l_;
    Poller& poller_;
    Sink& sink_;
    Slots& slots_;
};

// The orientations of every piece but o's own.
constexpr auto ofOtherPieces = [] {
    std::array<OrientSet, orientTotal + 1> t{};
    for (int o = 1; o <= orientTotal; ++o)
        for (int q = 1; q <= orientTotal; ++q)
            if (pieceOfOrient[q] != pieceOfOrient[o])
                t[static_cast<std::size_t>(o)] |= OrientSet{1} << q;
    return t;
}();

// The same search on a grid: at each cell every orientation that fits comes
// from Bytes + 1 table look-ups, and for each of them what fits at the cell
// after it, so that a placement after which nothing fits, or which cuts off
// an empty cell or two, is never made.
template <int Bytes, class Sink> class GridWalk {
  public:
    GridWalk(const Grid& g, Poller& poller, Sink& sink, Slots& slots)
        : g_(g), poller_(poller), sink_(sink), slots_(slots) {}

    bool run(Mask covered, OrientSet free, int depth) {
        if (covered == fullBoard) return sink_(slots_);
        const int b = std::countr_zero(~covered);
        return step(covered, free, depth, b, fitting(b, covered) & free);
    }

  private:
    // Whether an empty cell, or two next to each other, are cut off from the
    // other empty cells: no piece can cover them.
    bool isolatedCell(Mask covered) const {
        const Mask e = ~covered;
        const Mask down = e >> 1 & ~g_.bottomRow, up = e << 1 & ~g_.topRow;
        const Mask right = e >> g_.columnHeight, left = e << g_.columnHeight;
        const Mask any = down | up | right | left;
        if ((e & ~any) != 0) return true;
        const Mask two = (down & up) | (right & left) | ((down | up) & (right | left));
        const Mask one = e & ~two;
        return (one & (one >> 1) & ~g_.bottomRow & down) != 0 ||
               (one & (one >> g_.columnHeight) & right) != 0;
    }
    OrientSet fitting(int b, Mask covered) const {
        const Mask after = covered >> b >> 1;
        OrientSet r = g_.onBoard[static_cast<std::size_t>(b)];
        for (int k = 0; k < Bytes; ++k)
            r &= g_.clearOf[static_cast<std::size_t>(k)][after >> (8 * k) & 255];
        return r;
    }
    bool step(Mask covered, OrientSet free, int depth, int b, OrientSet fits) {
        for (; fits != 0; fits &= fits - 1) {
            const int o = std::countr_zero(fits);
            const Mask c = covered | g_.shape[static_cast<std::size_t>(o)] << b;
            if (!poller_.tick()) return false;
            slots_[static_cast<std::size_t>(depth)] =
                static_cast<std::uint16_t>(g_.idAt[static_cast<std::size_t>(b * 64 + o)]);
            if (c == fullBoard) {
                if (!sink_(slots_)) return false;
                continue;
            }
            const OrientSet rest = free & ofOtherPieces[static_cast<std::size_t>(o)];
            const int next = std::countr_zero(~c);
            const OrientSet nextFits = fitting(next, c) & rest;
            if (nextFits == 0 || isolatedCell(c)) continue;
            if (!step(c, rest, depth + 1, next, nextFits)) return false;
        }
        return true;
    }

    const Grid& g_;
    Poller& poller_;
    Sink& sink_;
    Slots& slots_;
};

template <int Bytes, class Sink>
bool gridWalk(const Grid& g, Poller& poller, Sink& sink, Slots& slots, Mask covered, OrientSet free,
              int depth) {
    return GridWalk<Bytes, Sink>(g, poller, sink, slots).run(covered, free, depth);
}

// The search from a state: the cells covered (scan-order bits), the pieces
// in use, and the first depth slots made. Returns false when stopped.
template <class Sink>
bool walkFrom(const Layout& l, Poller& poller, Sink& sink, Slots& slots, Mask covered,
              std::uint32_t used, int depth, bool inOrder = true) {
    if (l.shape.isSolid() && !inOrder)
        return SolidWalk<Sink>(l, poller, sink, slots).run(covered, used, depth);
    const Grid& g = l.grid;
    if (l.shape.isSolid())
        return Walk<Sink, true>(l, poller, sink, slots).run(covered, used, depth);
    if (!g.usable) return Walk<Sink>(l, poller, sink, slots).run(covered, used, depth);
    Mask onGrid = g.offBoard;
    for (int b = 0; b < l.cells; ++b)
        if ((covered >> b & 1) != 0) onGrid |= Mask{1} << g.gridOf[static_cast<std::size_t>(b)];
    OrientSet free = ~OrientSet{1};
    for (int o = 1; o <= orientTotal; ++o)
        if ((used >> pieceOfOrient[o] & 1) != 0) free &= ~(OrientSet{1} << o);
    switch (g.bytes) {
    case 1:
        return gridWalk<1>(g, poller, sink, slots, onGrid, free, depth);
    case 2:
        return gridWalk<2>(g, poller, sink, slots, onGrid, free, depth);
    case 3:
        return gridWalk<3>(g, poller, sink, slots, onGrid, free, depth);
    case 4:
        return gridWalk<4>(g, poller, sink, slots, onGrid, free, depth);
    case 5:
        return gridWalk<5>(g, poller, sink, slots, onGrid, free, depth);
    case 6:
        return gridWalk<6>(g, poller, sink, slots, onGrid, free, depth);
    case 7:
        return gridWalk<7>(g, poller, sink, slots, onGrid, free, depth);
    default:
        return gridWalk<8>(g, poller, sink, slots, onGrid, free, depth);
    }
}

Mask startCells(const Problem& p) {
    const Mask offBoard = p.layout.cells >= 64 ? 0 : ~Mask{0} << p.layout.cells;
    return offBoard | p.fixedCells;
}

// The search itself, emitting in its own order.
// With a budget (a number of polls), gives up when it is spent: *budget is
// then 0 and *last the key of the last tiling emitted.
TilingResult searchInOrder(const Problem& p, const TilingQuery& q,
                           const std::function<bool(const Tiling&)>& emit, Shared& shared,
                           std::uint32_t* budget = nullptr, Key* last = nullptr) {
    TilingResult r;
    const Layout& l = p.layout;
    bool stoppedByEmit = false;
    auto sink = [&](const Slots& s) {
        if (q.distinct && !firstOfClass(l, s, p.free)) return true;
        shared.found.fetch_add(1, std::memory_order_relaxed);
        ++r.count;
        if (last) *last = keyOf(l, s, p.free);
        if (emit && !emit(tilingOf(p, s))) {
            stoppedByEmit = true;
            return false;
        }
        return q.limit == 0 || r.count < q.limit;
    };
    std::function<bool()> onPoll;
    if (q.progress || budget)
        onPoll = [&] {
            if (q.progress) q.progress(shared.found.load(std::memory_order_relaxed));
            return !budget || --*budget != 0;
        };
    Slots slots{};
    Poller poller(shared, onPoll);
    walkFrom(l, poller, sink, slots, startCells(p), p.fixedPieces, 0);
    if (stoppedByEmit)
        r.end = TilingEnd::stopped;
    else if (shared.stop.load())
        r.end = TilingEnd::interrupted;
    return r;
}

// The polls the search in its own order may take, when a limit is given,
// before the symmetric engine takes over: enough for a short list, and
// little beside what the symmetric engine takes to find all.
constexpr std::uint32_t inOrderBudget = 64;

// The symmetric engine. Every tiling has the X piece somewhere; the query's
// symmetries move that X over an orbit of positions, so the tilings with X on
// one position of each orbit, and their images, are all the tilings. From a
// tiling T found with X on the orbit's chosen position r, the images under
// one symmetry taking r to each position of the orbit are each found once;
// the symmetries keeping r (its stabilizer) take T to other tilings found
// with X on r too, so of those only the first in the search's order stands
// for its class.
struct Orbit {
    int x = 0;                      // the chosen placement of X
    std::vector<std::size_t> onto;  // one symmetry to each placement of the orbit, identity first
    std::vector<std::size_t> keeps; // the symmetries keeping x, identity left out
};

std::vector<Orbit> xOrbits(const Problem& p) {
    const Layout& l = p.layout;
    std::vector<Orbit> out;
    std::vector<bool> seen(l.placements.size(), false);
    for (std::size_t id = 0; id < l.placements.size(); ++id) {
        if (l.placements[id].piece != 1 || (l.placements[id].cells & p.fixedCells) != 0 || seen[id])
            continue;
        Orbit o;
        o.x = static_cast<int>(id);
        for (std::size_t g = 0; g < l.imageOf.size(); ++g) {
            const auto image = static_cast<std::size_t>(l.imageOf[g][id]);
            if (image == id && g != 0) o.keeps.push_back(g);
            if (!seen[image]) o.onto.push_back(g);
            seen[image] = true;
        }
        out.push_back(std::move(o));
    }
    return out;
}

// Whether X can be kept to one position of each orbit: the query has
// symmetries and X is not fixed.
bool xKept(const Problem& p) {
    return p.layout.imageOf.size() > 1 && (p.fixedPieces & 2u) == 0;
}

std::size_t threadsFor(const TilingQuery& q) {
    return q.threads > 0 ? static_cast<std::size_t>(q.threads)
                         : std::max(1u, std::thread::hardware_concurrency());
}

// The orbits to search from: those of X, or without symmetry one that
// places nothing and stands for the whole search.
std::vector<Orbit> startsOf(const Problem& p) {
    if (xKept(p)) return xOrbits(p);
    Orbit whole;
    whole.x = -1;
    whole.onto = {0};
    for (std::size_t g = 1; g < p.layout.imageOf.size(); ++g)
        whole.keeps.push_back(g);
    return {whole};
}

// A part of the search to give to one thread: the state after X and the
// first few placements.
struct Job {
    Mask covered;
    std::uint32_t used;
    int depth;
    Slots slots;
    const Orbit* orbit;
};

// The states after X on each chosen position and `levels` placements more,
// in the search's order.
std::vector<Job> jobsOf(const Problem& p, const std::vector<Orbit>& orbits, int levels) {
    const Layout& l = p.layout;
    std::vector<Job> jobs;
    const auto split = [&](auto& self, const Job& j) -> void {
        if (j.depth == levels || j.covered == fullBoard) {
            jobs.push_back(j);
            return;
        }
        const int b = std::countr_zero(~j.covered);
        for (int id = l.firstAt[static_cast<std::size_t>(b)];
             id < l.firstAt[static_cast<std::size_t>(b + 1)]; ++id) {
            const Placement& pl = l.at(id);
            if ((j.used >> pl.piece & 1) != 0 || (pl.cells & j.covered) != 0) continue;
            Job next = j;
            next.covered |= pl.cells;
            next.used |= 1u << pl.piece;
            next.slots[static_cast<std::size_t>(j.depth)] = static_cast<std::uint16_t>(id);
            ++next.depth;
            self(self, next);
        }
    };
    for (const Orbit& o : orbits)
        if (o.x < 0)
            split(split, {startCells(p), p.fixedPieces, 0, {}, &o});
        else
            split(split, {startCells(p) | l.at(o.x).cells, p.fixedPieces | 2u, 0, {}, &o});
    return jobs;
}

struct Record {
    Key key;
    Slots slots;
};

struct Harvest {
    std::uint64_t count = 0;
    std::vector<Record> records;
};

// Runs every job on `threads` threads, the calling one among them. With
// collect, gathers the tilings to emit (with distinct, the first of each
// class), else only counts them.
Harvest harvest(const Problem& p, const TilingQuery& q, Shared& shared, bool collect) {
    const Layout& l = p.layout;
    const int n = p.free;
    const std::vector<Orbit> orbits = startsOf(p);
    const std::vector<Job> jobs = jobsOf(p, orbits, 2);
    const std::size_t threads = std::min(jobs.size(), threadsFor(q));
    std::atomic<std::size_t> nextJob{0};
    std::vector<Harvest> parts(std::max<std::size_t>(threads, 1));

    // The other threads start only once the search has run a while: on a
    // small board it is over before they would be.
    std::function<void(std::size_t)> work;
    std::vector<std::thread> helpers;
    const auto startHelpers = [&] {
        try {
            for (std::size_t t = 1; t < threads; ++t)
                helpers.emplace_back(work, t);
        } catch (const std::system_error&) {
            // No more threads to be had: those started and this one do it all.
        }
    };
    work = [&](std::size_t me) {
        Harvest& mine = parts[me];
        const Orbit* orbit = nullptr;
        auto sink = [&](const Slots& found) {
            Slots s = found;
            if (orbit->x >= 0) {
                s[static_cast<std::size_t>(n - 1)] = static_cast<std::uint16_t>(orbit->x);
                toSlotOrder(l, s, n);
            }
            const Key own = keyOf(l, s, n);
            if (q.distinct) {
                for (std::size_t h : orbit->keeps)
                    if (keyOf(l, imageSlots(l, h, s, n), n) < own) return true;
                ++mine.count;
                shared.found.fetch_add(1, std::memory_order_relaxed);
                if (!collect) return true;
                Record first{own, s};
                for (std::size_t g = 1; g < l.imageOf.size(); ++g) {
                    const Slots image = imageSlots(l, g, s, n);
                    const Key k = keyOf(l, image, n);
                    if (k < first.key) first = {k, image};
                }
                mine.records.push_back(first);
                return true;
            }
            mine.count += orbit->onto.size();
            shared.found.fetch_add(orbit->onto.size(), std::memory_order_relaxed);
            if (!collect) return true;
            mine.records.push_back({own, s});
            for (std::size_t i = 1; i < orbit->onto.size(); ++i) {
                const Slots image = imageSlots(l, orbit->onto[i], s, n);
                mine.records.push_back({keyOf(l, image, n), image});
            }
            return true;
        };
        std::function<bool()> onPoll;
        std::uint32_t polls = 0;
        if (me == 0)
            onPoll = [&] {
                if (++polls == helpersAfter) startHelpers();
                if (q.progress) q.progress(shared.found.load(std::memory_order_relaxed));
                return true;
            };
        Poller poller(shared, onPoll);
        for (;;) {
            const std::size_t j = nextJob.fetch_add(1, std::memory_order_relaxed);
            if (j >= jobs.size() || shared.stop.load(std::memory_order_relaxed)) break;
            if (q.interrupt && q.interrupt->load(std::memory_order_relaxed)) {
                shared.stop.store(true, std::memory_order_relaxed);
                break;
            }
            orbit = jobs[j].orbit;
            Slots slots = jobs[j].slots;
            if (!walkFrom(l, poller, sink, slots, jobs[j].covered, jobs[j].used, jobs[j].depth,
                          false))
                break;
        }
    };
    try {
        work(0);
    } catch (...) { // from the progress callback: stop the others first
        shared.stop.store(true);
        for (std::thread& t : helpers)
            t.join();
        throw;
    }
    for (std::thread& t : helpers)
        t.join();

    Harvest all;
    for (Harvest& h : parts) {
        all.count += h.count;
        if (all.records.empty())
            all.records = std::move(h.records);
        else
            all.records.insert(all.records.end(), h.records.begin(), h.records.end());
    }
    if (collect)
        std::sort(all.records.begin(), all.records.end(),
                  [](const Record& a, const Record& b) { return a.key < b.key; });
    return all;
}

// A solid's search is quickest (measured on the boxes) when it fills a slab
// two cubes thick layer by layer, and any other solid across its smallest
// cross-section: the side of two, or else the longest side, running through
// the layers, the shortest of the others down the columns. The tilings are
// found on the solid so turned and turned back, each then one of the solid's
// own.
struct Turned {
    std::array<std::size_t, 3> from{0, 1, 2}; // the turned solid's axis i is the solid's from[i]
    Problem problem;
    TilingQuery query;
    std::vector<int> back; // [turned placement]: the solid's placement
};

// The placement of a piece on given cells in l, or -1.
int placementOn(const Layout& l, int piece, Mask cells) {
    const int a = std::countr_zero(cells);
    for (int id = l.firstAt[static_cast<std::size_t>(a)];
         id < l.firstAt[static_cast<std::size_t>(a + 1)]; ++id)
        if (l.at(id).cells == cells && l.at(id).piece == piece) return id;
    return -1;
}

// The cells of a placement of `from` moved onto `to`'s, each axis i of `to`
// being axis axes[i] of `from`.
Mask movedCells(const Placement& pl, const Layout& to, const std::array<std::size_t, 3>& axes) {
    Mask m = 0;
    for (CellAt c : cellsOf(pl.orient, pl.col, pl.row, pl.layer)) {
        const std::array<int, 3> at{c.col, c.row, c.layer};
        m |= Mask{1} << to.bitOf(at[axes[0]], at[axes[1]], at[axes[2]]);
    }
    return m;
}

std::optional<Turned> turnedSolid(const Problem& p, const TilingQuery& q) {
    const BoardShape& b = p.layout.shape;
    const std::array<int, 3> size{b.columns, b.rows, b.layers};
    Turned t;
    std::array<std::size_t, 3> bySize{2, 1, 0};
    std::stable_sort(bySize.begin(), bySize.end(),
                     [&](std::size_t x, std::size_t y) { return size[x] < size[y]; });
    if (size[bySize[0]] == 2)
        t.from = {bySize[2], bySize[1], bySize[0]};
    else
        t.from = {bySize[1], bySize[0], bySize[2]};
    if (t.from == std::array<std::size_t, 3>{0, 1, 2}) return std::nullopt;
    std::array<std::size_t, 3> to{};
    for (std::size_t i = 0; i < 3; ++i)
        to[t.from[i]] = i;
    t.query = q;
    BoardShape& tb = t.query.board;
    tb.columns = size[t.from[0]];
    tb.rows = size[t.from[1]];
    tb.layers = size[t.from[2]];
    for (int layer = 0; layer < tb.layers; ++layer)
        for (int row = 0; row < tb.rows; ++row)
            for (int col = 0; col < tb.columns; ++col) {
                const std::array<int, 3> at{col, row, layer};
                std::array<int, 3> was{};
                for (std::size_t i = 0; i < 3; ++i)
                    was[t.from[i]] = at[i];
                tb.cells[tb.indexOf(col, row, layer)] = b.has(was[0], was[1], was[2]) ? 1 : 0;
            }
    const Layout turnedLayout = layoutOf(tb);
    t.query.fixed.clear();
    for (int id : p.fixedIds) {
        const Placement& pl = p.layout.at(id);
        const Placement& image = turnedLayout.at(
            placementOn(turnedLayout, pl.piece, movedCells(pl, turnedLayout, t.from)));
        t.query.fixed.push_back({image.piece, image.orient, image.col, image.row, image.layer});
    }
    t.problem = problemOf(t.query);
    const Layout& tl = t.problem.layout;
    t.back.resize(tl.placements.size());
    for (std::size_t id = 0; id < tl.placements.size(); ++id)
        t.back[id] = placementOn(p.layout, tl.placements[id].piece,
                                 movedCells(tl.placements[id], p.layout, to));
    return t;
}

// The harvest of a solid, made on it turned: the same count, and with
// collect the same records.
Harvest harvestSolid(const Problem& p, const TilingQuery& q, Shared& shared, bool collect) {
    std::optional<Turned> t = turnedSolid(p, q);
    if (!t) return harvest(p, q, shared, collect);
    if (!collect) return harvest(t->problem, t->query, shared, false);
    const Layout& l = p.layout;
    const int n = p.free;
    t->query.distinct = false;
    Harvest h = harvest(t->problem, t->query, shared, true);
    Harvest out;
    for (Record& r : h.records) {
        for (int i = 0; i < n; ++i)
            r.slots[static_cast<std::size_t>(i)] =
                static_cast<std::uint16_t>(t->back[r.slots[static_cast<std::size_t>(i)]]);
        toSlotOrder(l, r.slots, n);
        if (q.distinct && !firstOfClass(l, r.slots, n)) continue;
        out.records.push_back({keyOf(l, r.slots, n), r.slots});
    }
    out.count = out.records.size();
    std::sort(out.records.begin(), out.records.end(),
              [](const Record& a, const Record& b) { return a.key < b.key; });
    return out;
}

} // namespace

TilingResult solveBoard(const TilingQuery& query, const std::function<bool(const Tiling&)>& emit) {
    const Problem p = problemOf(query);
    if (!p.solvable) return {};
    Shared shared;
    shared.interrupt = query.interrupt;
    const auto harvestOf = p.layout.shape.isSolid() ? harvestSolid : harvest;
    // The search in its own order on one thread, or the parts of the search
    // (with X kept to one position of each orbit where there are symmetries)
    // on as many threads as asked, sorted into that order.
    if (query.engine == TilingEngine::searchOrder || (!xKept(p) && threadsFor(query) == 1))
        return searchInOrder(p, query, emit, shared);
    if (!emit) {
        TilingResult r;
        r.count = harvestOf(p, query, shared, false).count;
        if (shared.stop.load()) r.end = TilingEnd::interrupted;
        if (query.limit != 0 && r.count >= query.limit) r = {query.limit, TilingEnd::complete};
        return r;
    }
    // A short list comes soonest from the search itself: it goes first, and
    // the symmetric engine goes on after the last tiling it emitted.
    TilingResult r;
    Key last{};
    bool resumed = false;
    if (query.engine == TilingEngine::automatic && query.limit != 0) {
        std::uint32_t budget = inOrderBudget;
        r = searchInOrder(p, query, emit, shared, &budget, &last);
        if (budget != 0) return r;
        resumed = r.count != 0;
    }
    const Harvest h = harvestOf(p, query, shared, true);
    if (shared.stop.load()) return {r.count, TilingEnd::interrupted};
    for (const Record& rec : h.records) {
        if (resumed && !(last < rec.key)) continue;
        if (query.limit != 0 && r.count == query.limit) break;
        ++r.count;
        if (!emit(tilingOf(p, rec.slots))) return {r.count, TilingEnd::stopped};
        if (query.interrupt && query.interrupt->load(std::memory_order_relaxed))
            return {r.count, TilingEnd::interrupted};
    }
    return r;
}

std::vector<Symmetry> boardSymmetries(const BoardShape& shape) {
    return symmetriesOf(shape);
}

namespace {

// The image of one piece under s, with its anchor and orientation.
Placed imagePlaced(const Box& box, Symmetry s, const Placed& pl) {
    if (pl.orient < 1 || pl.orient > orientTotal || pl.piece != pieceOfOrient[pl.orient]) return {};
    std::array<std::pair<int, int>, 5> cells{};
    int minCol = 1 << 20, minRow = 1 << 20;
    for (std::size_t j = 0; j < 5; ++j) {
        const Step d = orientCells[static_cast<std::size_t>(pl.orient)][j];
        int c = pl.col + d.dcol, r = pl.row + d.drow;
        mapCell(s, box, c, r);
        cells[j] = {c, r};
        if (c < minCol || (c == minCol && r < minRow)) minCol = c, minRow = r;
    }
    for (int o = orientBase[pl.piece] + 1; o <= orientBase[pl.piece + 1]; ++o) {
        bool same = true;
        for (const Step& d : orientCells[static_cast<std::size_t>(o)])
            same = same && std::find(cells.begin(), cells.end(),
                                     std::pair{minCol + d.dcol, minRow + d.drow}) != cells.end();
        if (same)
            return {pl.piece, static_cast<std::int16_t>(o), static_cast<std::int16_t>(minCol),
                    static_cast<std::int16_t>(minRow)};
    }
    return {};
}

} // namespace

std::vector<Symmetry> querySymmetries(const TilingQuery& query) {
    const Box box = boxOf(query.board);
    std::vector<Symmetry> out;
    for (Symmetry s : symmetriesOf(query.board)) {
        bool keeps = true;
        for (const Placed& f : query.fixed)
            keeps = keeps && imagePlaced(box, s, f) == f;
        if (keeps) out.push_back(s);
    }
    return out;
}

Tiling imageOf(const TilingQuery& query, Symmetry s, const Tiling& t) {
    const Box box = boxOf(query.board);
    std::uint32_t fixedPieces = 0;
    for (const Placed& f : query.fixed)
        fixedPieces |= 1u << f.piece;
    std::vector<Placed> fixedOnes, others;
    for (const Placed& pl : t) {
        const Placed q = imagePlaced(box, s, pl);
        ((fixedPieces >> pl.piece & 1) != 0 ? fixedOnes : others).push_back(q);
    }
    std::sort(fixedOnes.begin(), fixedOnes.end(),
              [](const Placed& a, const Placed& b) { return a.piece < b.piece; });
    std::sort(others.begin(), others.end(), [](const Placed& a, const Placed& b) {
        return a.col != b.col ? a.col < b.col : a.row < b.row;
    });
    Tiling image{};
    std::size_t i = 0;
    for (const Placed& f : fixedOnes)
        image[i++] = f;
    for (const Placed& o : others)
        image[i++] = o;
    return image;
}

bool searchOrderBefore(const Tiling& a, const Tiling& b) {
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].orient != b[i].orient) return a[i].orient < b[i].orient;
    return false;
}

int classSize(const TilingQuery& query, const Tiling& t) {
    std::vector<Tiling> images;
    for (Symmetry s : querySymmetries(query)) {
        const Tiling image = imageOf(query, s, t);
        if (std::find(images.begin(), images.end(), image) == images.end()) images.push_back(image);
    }
    return static_cast<int>(images.size());
}

Tiling tilingOfSearch() {
    Tiling t{};
    for (int slot = 1; slot <= pieceCount; ++slot) {
        const std::int16_t cell = cellStack[slot], orient = orientStack[slot];
        t[static_cast<std::size_t>(slot - 1)] =
            Placed{pieceOfOrient[orient], orient, static_cast<std::int16_t>(colOf(cell) - 1),
                   static_cast<std::int16_t>(rowOf(cell))};
    }
    return t;
}

} // namespace kavelo
