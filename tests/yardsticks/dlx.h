// SPDX-License-Identifier: GPL-3.0-or-later
// An exact-cover enumerator by dancing links, written apart from the puzzle
// core so that it can hold the core to account: its own cells, its own turns
// and reflections of pieces, its own search. Given a board (cells in the
// plane or in space) and pieces (each with its cells, a number of copies or
// any number, and whether it may be turned over), it counts the tilings as
// layouts: copies of one piece are interchangeable, so two tilings that
// differ only by swapping two copies are one.
//
// The board's cells are the primary items. A piece of one copy is a primary
// item too; a piece of several copies is an item with a capacity, covered
// (its remaining placements taken away) once that many copies are down and
// checked at the end; a piece of any number of copies has no item at all.
// The search branches only on primary items, so every set of placements
// that covers them is met once: a layout, never a labelling of its copies.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace kavelo::dlx {

// A cell: column x, row y (down) and layer z, all as drawn.
struct Cell {
    int x = 0, y = 0, z = 0;
    friend auto operator<=>(Cell const&, Cell const&) = default;
};
using Cells = std::vector<Cell>;

// The copies of a piece that a tiling uses: a number from 1, or any number
// (none included).
constexpr int anyNumber = 0;

struct Piece {
    Cells cells;
    int copies = 1;
    bool oneSided = false; // never laid mirrored
};

// The cells moved so that the least x, y and z are 0, sorted (by z, then y,
// then x).
Cells normalised(Cells cells);

// Every different placement shape of a piece, each normalised: in the plane
// (the cells all on one layer) the four turns, and with the reflections
// eight; in space the 24 rotations, and with the reflections 48 (a flat
// piece then lies in any of the three planes). Duplicates are left out; the
// order is that of the transforms and means nothing.
std::vector<Cells> orientations(Cells const& cells, bool inSpace, bool oneSided);

// The exact-cover search with counts. Items 0..primary-1 must be covered
// exactly once; an item added by addCapacity must be covered exactly
// `copies` times; a row lists the items it covers.
class ExactCover {
  public:
    explicit ExactCover(int primaryItems);
    // A further item covered exactly `copies` times (copies >= 1): its number.
    int addCapacity(int copies);
    void addRow(std::vector<int> const& items);
    // The number of sets of rows that cover every item as it must be; or,
    // with parts > 1, of those in part `part` (0..parts-1) of the search:
    // the subtrees at a small depth dealt out in turn, so that the parts,
    // each counted on a copy of the problem, add up to the whole.
    std::uint64_t count(int part = 0, int parts = 1);

  private:
    struct Node {
        int top;  // the item (from 1); for an item's own node, its length; <= 0 for a spacer
        int up;   // for a spacer, the first node of the row before
        int down; // for a spacer, the last node of the row after
    };
    void build();
    void cover(int item);
    void uncover(int item);
    void choose(int node);
    void unchoose(int node);
    void search(int depth);

    int primary;
    std::vector<int> capacity;             // per item from 1: 1 for a primary item
    std::vector<std::vector<int>> rowList; // as added, items from 0
    std::vector<Node> nodes;
    std::vector<int> left, right; // the list of primary items not yet covered, 0 its head
    std::vector<int> used;        // copies down, per item
    std::vector<int> counted;     // the items with a capacity above 1
    std::uint64_t found = 0;
    int part = 0, parts = 1;
    std::uint64_t dealt = 0; // subtrees met at the depth where they are dealt out
};

// The layouts of the pieces on the board, every cell covered once, each
// piece used as many times as it says, as an exact-cover problem. A flat
// board (one z) takes the plane's turns and a board of several layers those
// of space, unless told.
ExactCover layoutProblem(Cells const& board, std::vector<Piece> const& pieces,
                         std::optional<bool> inSpace = std::nullopt);

// Their number.
std::uint64_t countLayouts(Cells const& board, std::vector<Piece> const& pieces,
                           std::optional<bool> inSpace = std::nullopt);

// The cells drawn with character c in a drawing: one line a row, a line of
// one or more '-' between two layers, columns and rows counted from 0.
Cells drawnCells(std::string_view drawing, char c);

} // namespace kavelo::dlx
