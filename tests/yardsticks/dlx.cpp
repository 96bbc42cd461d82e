// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/yardsticks/dlx.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

namespace kavelo::dlx {

// Counts tilings by turning them into an exact-cover problem and searching it with dancing links.
// countLayouts asks layoutProblem for the rows, one for each way a turned piece fits on the board,
// where normalising and sorting the cells lets equal shapes be recognised. ExactCover keeps those
// rows, and count links them into a node array that the search unlinks and restores in place. Each
// undoing step must therefore run in exactly the reverse order of the step it undoes, or the links
// no longer match.
Cells normalised(Cells cells) {
    if (cells.empty()) return cells;
    Cell low = cells[0];
    for (Cell c : cells)
        low = {std::min(low.x, c.x), std::min(low.y, c.y), std::min(low.z, c.z)};
    for (Cell& c : cells)
        c = {c.x - low.x, c.y - low.y, c.z - low.z};
    std::sort(cells.begin(), cells.end(), [](Cell a, Cell b) {
        return std::array{a.z, a.y, a.x} < std::array{b.z, b.y, b.x};
    });
    return cells;
}

std::vector<Cells> orientations(Cells const& cells, bool inSpace, bool oneSided) {
    std::vector<Cells> out;
    if (!inSpace &&
        std::any_of(cells.begin(), cells.end(), [&](Cell c) { return c.z != cells[0].z; }))
        return out; // a piece of several layers never lies on a flat board
    // Each transform sends axis a to axis axes[a] with sign signs[a]; its
    // determinant is the permutation's sign times the signs' product.
    constexpr std::array<std::array<int, 3>, 6> permutations = {
        {{0, 1, 2}, {1, 0, 2}, {0, 2, 1}, {2, 1, 0}, {1, 2, 0}, {2, 0, 1}}};
    constexpr std::array<int, 6> permutationSign = {1, -1, -1, -1, 1, 1};
    // Six axis orders times eight sign choices give 48 transforms. The plane keeps the two orders
    // that leave z alone and the four choices with z positive, which makes eight, four of them
    // turns.
    for (std::size_t p = 0; p < permutations.size(); ++p) {
        auto const& axes = permutations[p];
        if (!inSpace && axes[2] != 2) continue; // the plane keeps z where it is
        for (int s = 0; s < 8; ++s) {
            const std::array<int, 3> signs = {s & 1 ? -1 : 1, s & 2 ? -1 : 1, s & 4 ? -1 : 1};
            if (!inSpace && signs[2] < 0) continue;
            // A determinant of -1 is a mirroring. Swapping x and y (-1) with signs (-1, 1, 1)
            // gives +1, a quarter turn that sends (1, 0) to (0, -1).
            const int det = permutationSign[p] * signs[0] * signs[1] * signs[2];
            if (oneSided && det < 0) continue;
            Cells image;
            for (Cell c : cells) {
                const std::array<int, 3> from = {c.x, c.y, c.z};
                std::array<int, 3> to{};
                for (std::size_t a = 0; a < 3; ++a)
                    to[static_cast<std::size_t>(axes[a])] = signs[a] * from[a];
                image.push_back({to[0], to[1], to[2]});
            }
            out.push_back(normalised(std::move(image)));
        }
    }
    // A symmetric piece yields the same shape under several transforms. Left in, these would add
    // identical rows and count a tiling more than once; unique only drops neighbours, so the sort
    // comes first.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// Slot 0 of capacity is a placeholder, since items are numbered from 1 inside and from 0 by
// callers.
ExactCover::ExactCover(int primaryItems)
    : primary(primaryItems), capacity(static_cast<std::size_t>(primaryItems) + 1, 1) {}

int ExactCover::addCapacity(int copies) {
    capacity.push_back(copies);
    // The new number is in the callers' count from 0: with three primary items the vector grows
    // from 4 to 5 entries, and 5 - 2 = 3 follows items 0 to 2.
    return static_cast<int>(capacity.size()) - 2;
}

void ExactCover::addRow(std::vector<int> const& items) {
    if (!items.empty()) rowList.push_back(items);
}

// Knuth's layout: the items' own nodes first (1..N), then the rows one after
// another, a spacer before, between and after them.
void ExactCover::build() {
    const int items = static_cast<int>(capacity.size()) - 1;
    // An item without rows points up and down at itself, with length 0. For two items and the
    // single row {0, 1}, nodes 1 and 2 are the items, 3 and 6 the spacers, 4 and 5 the row.
    nodes.assign(static_cast<std::size_t>(items) + 1, Node{0, 0, 0});
    for (int i = 1; i <= items; ++i)
        nodes[static_cast<std::size_t>(i)] = {0, i, i};
    std::size_t spacer = nodes.size();
    nodes.push_back({0, 0, 0});
    int rowNumber = 0;
    for (auto const& row : rowList) {
        const int first = static_cast<int>(nodes.size());
        for (int item : row) {
            const int i = item + 1;
            const int node = static_cast<int>(nodes.size());
            Node& head = nodes[static_cast<std::size_t>(i)];
            // In an empty column this is the item's own node, so the write to its down below also
            // sets the first row. The head reference must not be used after push_back, which may
            // move the nodes.
            const int above = head.up;
            head.up = node;
            ++head.top;
            nodes[static_cast<std::size_t>(above)].down = node;
            nodes.push_back({i, above, i});
        }
        // The spacers close each row into a ring: stepping right past its end lands on the later
        // spacer, whose up is the row's first node, and stepping left past its start lands on the
        // earlier one, whose down is the last.
        nodes[spacer].down = static_cast<int>(nodes.size()) - 1;
        spacer = nodes.size();
        nodes.push_back({--rowNumber, first, 0});
    }
    // The list of items to cover by branching: those covered exactly once.
    left.assign(static_cast<std::size_t>(items) + 1, 0);
    right.assign(static_cast<std::size_t>(items) + 1, 0);
    int last = 0;
    counted.clear();
    for (int i = 1; i <= items; ++i) {
        // Items of larger capacity stay off this list, so the search never branches on them and
        // copies of a piece are not told apart.
        if (capacity[static_cast<std::size_t>(i)] == 1) {
            right[static_cast<std::size_t>(last)] = i;
            left[static_cast<std::size_t>(i)] = last;
            last = i;
        } else {
            counted.push_back(i);
        }
    }
    right[static_cast<std::size_t>(last)] = 0;
    left[0] = last;
    used.assign(static_cast<std::size_t>(items) + 1, 0);
}

// Takes the rows of item away from every other item.
void ExactCover::cover(int item) {
    Node* n = nodes.data();
    // The nodes in item's own column keep their links, and so do the unlinked nodes themselves;
    // uncover finds its way back through them. The list of open items is left to the caller.
    for (int p = n[item].down; p != item; p = n[p].down) {
        for (int q = p + 1; q != p;) {
            const int x = n[q].top;
            if (x <= 0) {
                q = n[q].up;
                continue;
            }
            n[n[q].up].down = n[q].down;
            n[n[q].down].up = n[q].up;
            --n[x].top;
            ++q;
        }
    }
}

void ExactCover::uncover(int item) {
    Node* n = nodes.data();
    // Runs upwards and leftwards, the mirror of cover, so each node returns between the neighbours
    // it had when it was removed.
    for (int p = n[item].up; p != item; p = n[p].up) {
        for (int q = p - 1; q != p;) {
            const int x = n[q].top;
            if (x <= 0) {
                q = n[q].down;
                continue;
            }
            n[n[q].up].down = q;
            n[n[q].down].up = q;
            ++n[x].top;
            --q;
        }
    }
}

// Lays the row of `node`, whose own item is already covered: the other
// items it covers are covered, or counted up to their capacity.
void ExactCover::choose(int node) {
    // Covering the branching item has already taken this row out of its other columns, so a row
    // once laid cannot be laid again.
    for (int q = node + 1; q != node;) {
        const int x = nodes[static_cast<std::size_t>(q)].top;
        if (x <= 0) {
            q = nodes[static_cast<std::size_t>(q)].up;
            continue;
        }
        const auto i = static_cast<std::size_t>(x);
        if (capacity[i] == 1) {
            cover(x);
            right[static_cast<std::size_t>(left[i])] = right[i];
            left[static_cast<std::size_t>(right[i])] = left[i];
        } else if (++used[i] == capacity[i]) {
            cover(x);
        }
        ++q;
    }
}

void ExactCover::unchoose(int node) {
    for (int q = node - 1; q != node;) {
        const int x = nodes[static_cast<std::size_t>(q)].top;
        if (x <= 0) {
            q = nodes[static_cast<std::size_t>(q)].down;
            continue;
        }
        const auto i = static_cast<std::size_t>(x);
        if (capacity[i] == 1) {
            right[static_cast<std::size_t>(left[i])] = x;
            left[static_cast<std::size_t>(right[i])] = x;
            // The test uses the value before the decrement. With capacity 2, going from 2 to 1
            // uncovers the item, as reaching 2 had covered it; going from 1 to 0 does not.
            uncover(x);
        } else if (used[i]-- == capacity[i]) {
            uncover(x);
        }
        --q;
    }
}

// The depth at which the subtrees are dealt out among the parts.
constexpr int dealingDepth = 4;

// Each part walks the same tree above the dealing depth, so the subtrees get the same numbers in
// each. With three parts, part 1 searches subtrees 1, 4, 7 and so on. The number goes up for
// skipped subtrees too.
void ExactCover::search(int depth) {
    // Dealt out: the nodes at dealingDepth in turn, and a solution above
    // them to the first part alone.
    if (parts > 1 && depth == dealingDepth &&
        dealt++ % static_cast<std::uint64_t>(parts) != static_cast<std::uint64_t>(part))
        return;
    if (parts > 1 && depth < dealingDepth && right[0] == 0 && part != 0) return;
    // An item of several copies with fewer placements left than copies to
    // lay cannot be completed.
    for (int k : counted) {
        const auto i = static_cast<std::size_t>(k);
        if (used[i] < capacity[i] && nodes[i].top < capacity[i] - used[i]) return;
    }
    if (right[0] == 0) {
        ++found;
        return;
    }
    // The item with the fewest rows left.
    int best = right[0];
    // The scan stops at an item with no rows, as nothing can beat a dead end; ties go to the
    // earlier item in the list.
    for (int i = right[static_cast<std::size_t>(best)];
         i != 0 && nodes[static_cast<std::size_t>(best)].top > 0;
         i = right[static_cast<std::size_t>(i)])
        if (nodes[static_cast<std::size_t>(i)].top < nodes[static_cast<std::size_t>(best)].top)
            best = i;
    const auto b = static_cast<std::size_t>(best);
    if (nodes[b].top == 0) return;
    // The branching item is closed once for the whole loop, and each row is then tried and fully
    // undone before the next, so the column being walked is intact when r moves on.
    cover(best);
    right[static_cast<std::size_t>(left[b])] = right[b];
    left[static_cast<std::size_t>(right[b])] = left[b];
    for (int r = nodes[b].down; r != best; r = nodes[static_cast<std::size_t>(r)].down) {
        choose(r);
        search(depth + 1);
        unchoose(r);
    }
    right[static_cast<std::size_t>(left[b])] = best;
    left[static_cast<std::size_t>(right[b])] = best;
    uncover(best);
}

std::uint64_t ExactCover::count(int ofPart, int ofParts) {
    // The nodes are rebuilt from the stored rows on each call, so repeated counts, or counts of
    // different parts, do not affect one another.
    build();
    found = 0;
    dealt = 0;
    part = ofPart;
    parts = ofParts;
    search(0);
    return found;
}

std::uint64_t countLayouts(Cells const& board, std::vector<Piece> const& pieces,
                           std::optional<bool> inSpace) {
    if (board.empty()) return 0;
    return layoutProblem(board, pieces, inSpace).count();
}

ExactCover layoutProblem(Cells const& board, std::vector<Piece> const& pieces,
                         std::optional<bool> space) {
    if (board.empty()) return ExactCover(1); // one item no row covers: nothing
    const bool inSpace = space.value_or(
        std::any_of(board.begin(), board.end(), [&](Cell c) { return c.z != board[0].z; }));
    // The board's cells by place, in a box around it.
    Cell low = board[0], high = board[0];
    for (Cell c : board) {
        low = {std::min(low.x, c.x), std::min(low.y, c.y), std::min(low.z, c.z)};
        high = {std::max(high.x, c.x), std::max(high.y, c.y), std::max(high.z, c.z)};
    }
    const int w = high.x - low.x + 1, h = high.y - low.y + 1, d = high.z - low.z + 1;
    std::vector<int> cellAt(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) *
                                static_cast<std::size_t>(d),
                            -1);
    // Gives -1 both outside the box and for a hole inside it, so boards need not be rectangles.
    const auto indexOf = [&](Cell c) -> int {
        if (c.x < low.x || c.x > high.x || c.y < low.y || c.y > high.y || c.z < low.z ||
            c.z > high.z)
            return -1;
        return cellAt[static_cast<std::size_t>(((c.z - low.z) * h + (c.y - low.y)) * w +
                                               (c.x - low.x))];
    };
    int cells = 0;
    for (Cell c : board) {
        auto& at = cellAt[static_cast<std::size_t>(((c.z - low.z) * h + (c.y - low.y)) * w +
                                                   (c.x - low.x))];
        if (at < 0) at = cells++;
    }

    const int single = static_cast<int>(
        std::count_if(pieces.begin(), pieces.end(), [](Piece const& p) { return p.copies == 1; }));
    // Cells take the first item numbers and single pieces the next: 60 cells and twelve single
    // pieces make items 0 to 59 and 60 to 71. Pieces of several copies are numbered after these.
    ExactCover problem(cells + single);
    int nextSingle = cells;
    for (Piece const& piece : pieces) {
        // Stays -1 for a piece of any number, whose rows then list cells only and put no limit on
        // its use.
        int item = -1;
        if (piece.copies == 1)
            item = nextSingle++;
        else if (piece.copies > 1)
            item = problem.addCapacity(piece.copies);
        // Each shape is tried with its first cell on each board cell, which reaches every position
        // it could take.
        for (Cells const& shape : orientations(piece.cells, inSpace, piece.oneSided)) {
            for (Cell anchor : board) {
                std::vector<int> row;
                for (Cell c : shape) {
                    const int at =
                        indexOf({anchor.x + c.x - shape[0].x, anchor.y + c.y - shape[0].y,
                                 anchor.z + c.z - shape[0].z});
                    if (at < 0) break;
                    row.push_back(at);
                }
                // A cell off the board cut the loop short: a five-cell piece whose third cell
                // misses leaves two entries and is dropped.
                if (row.size() != shape.size()) continue;
                if (item >= 0) row.push_back(item);
                problem.addRow(row);
            }
        }
    }
    return problem;
}

Cells drawnCells(std::string_view drawing, char c) {
    Cells out;
    int row = 0, layer = 0;
    for (std::size_t from = 0; from < drawing.size();) {
        // A last line without a line break ends at the drawing's end, since find then gives npos,
        // the largest value.
        const std::size_t end = std::min(drawing.find('\n', from), drawing.size());
        std::string_view line = drawing.substr(from, end - from);
        from = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Rows start again at 0 in each layer, while an empty line still counts as a row. For 'A',
        // the lines "AB", "-" and "BA" give (0, 0, 0) and (1, 0, 1).
        if (!line.empty() && line.find_first_not_of('-') == std::string_view::npos) {
            ++layer;
            row = 0;
            continue;
        }
        for (std::size_t x = 0; x < line.size(); ++x)
            if (line[x] == c) out.push_back({static_cast<int>(x), row, layer});
        ++row;
    }
    return out;
}

} // namespace kavelo::dlx
