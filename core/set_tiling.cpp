// SPDX-License-Identifier: GPL-3.0-or-later
#include "set_tiling.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
#include <numeric>
#include <utility>

namespace kavelo {

namespace {

constexpr std::uint32_t pollEvery = 4096; // placements between two looks at the flags
constexpr int manyCopies = INT_MAX / 2;   // what a piece of any number of copies has left

std::size_t at(int i) {
    return static_cast<std::size_t>(i);
}

} // namespace

SetTiling::SetTiling(BoardShape board, std::vector<SetPiece> pieces)
    : board_(std::move(board)), pieces_(std::move(pieces)), cells_(board_.cellsInScanOrder()),
      numberOf_(board_.cells.size(), -1) {
    for (std::size_t i = 0; i < cells_.size(); ++i)
        numberOf_[board_.indexOf(cells_[i].col, cells_[i].row, cells_[i].layer)] =
            static_cast<int>(i);
    for (const CellAt& c : cells_)
        for (const SpaceStep d : {SpaceStep{0, -1, 0}, SpaceStep{0, 1, 0}, SpaceStep{-1, 0, 0},
                                  SpaceStep{1, 0, 0}, SpaceStep{0, 0, -1}, SpaceStep{0, 0, 1}})
            sides_.push_back(cellNumber({c.col + d.dcol, c.row + d.drow, c.layer + d.dlayer}));
    for (const SetPiece& p : pieces_) {
        orients_.push_back(orientationsOf(normalised(p.cells), inSpace(), p.oneSided));
        smallest_ = std::min(smallest_, p.cells.size());
    }

    // For each cell, each piece in the set's order, each of its orientations
    // in the generator's order: the placement anchored there, if it lies on
    // the board.
    first_.assign(cells_.size() + 1, 0);
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        first_[i] = static_cast<std::int32_t>(placements_.size());
        for (std::size_t p = 0; p < pieces_.size(); ++p) {
            const auto pieceFirst = placements_.size();
            for (std::size_t o = 0; o < orients_[p].size(); ++o)
                addPlacement({static_cast<int>(p), static_cast<int>(o), static_cast<int>(i)});
            for (auto k = pieceFirst; k < placements_.size(); ++k)
                placements_[k].nextPiece = static_cast<std::int32_t>(placements_.size());
        }
    }
    first_[cells_.size()] = static_cast<std::int32_t>(placements_.size());
    if (windowed_) makeFitTable();

    for (const SetPiece& p : pieces_) {
        int even = 0;
        for (const SpaceStep& c : p.cells)
            even += (c.dcol + c.drow + c.dlayer) % 2 == 0 ? 1 : 0;
        imbalance_.push_back(std::abs(2 * even - static_cast<int>(p.cells.size())));
    }

    // The copies left as one number in mixed radix, the pieces of any number
    // of copies weighing nothing.
    std::uint64_t weight = 1;
    memoisable_ = windowed_;
    for (const SetPiece& p : pieces_) {
        leftWeights_.push_back(p.copies == anyNumberOfCopies ? 0 : weight);
        if (p.copies != anyNumberOfCopies &&
            __builtin_mul_overflow(weight, static_cast<std::uint64_t>(p.copies) + 1, &weight))
            memoisable_ = false;
    }
}

// An orientation's steps come after its anchor in scan order, so its cells'
// numbers rise from the anchor's.
void SetTiling::addPlacement(const LaidPiece& laid) {
    const std::vector<int> cells = cellsOf(laid);
    if (cells.empty()) return;
    const int anchor = cells.front();
    Placement pl{laid.piece, laid.orient, static_cast<std::int32_t>(masks_.size()),
                 0,          0,           static_cast<std::int32_t>(holes_.size()),
                 0};
    std::uint64_t fromAnchor = 0;
    for (const int c : cells) {
        if (c - anchor < 64)
            fromAnchor |= std::uint64_t{1} << (c - anchor);
        else
            windowed_ = false;
        const auto word = static_cast<std::uint32_t>(c / 64);
        const std::uint64_t bit = std::uint64_t{1} << (c % 64);
        if (pl.maskCount > 0 && masks_.back().word == word)
            masks_.back().mask |= bit;
        else
            masks_.push_back({word, bit}), ++pl.maskCount;
    }
    // The empty cells that laying the piece may cut off, one or two next to
    // each other (in a solid one only: there a pocket of two is rare and
    // looking for it cost more than it saved, the 3 x 4 x 5 box counted in
    // 28.8 s rather than 22.6 s), next to the piece: each with the cells
    // around it that lie
    // within the 64 from the anchor (those before the anchor are covered
    // whenever the piece is laid there; one past the 64 may be empty).
    const auto bitOf = [&](int c) { return std::uint64_t{1} << (c - anchor); };
    const auto inWindow = [&](int c) { return c >= anchor && c - anchor < 64; };
    const auto addHole = [&](std::initializer_list<int> pocket) {
        std::uint64_t inside = 0, around = 0;
        for (const int n : pocket)
            inside |= bitOf(n);
        for (const int n : pocket)
            for (int k = 0; k < 6; ++k)
                if (const int m = sides(n)[k]; inWindow(m))
                    around |= bitOf(m);
                else if (m >= anchor)
                    return;
        for (std::int32_t h = pl.holes; h < static_cast<std::int32_t>(holes_.size()); ++h)
            if (holes_[at(h)].cells == inside) return;
        holes_.push_back({inside, around & ~inside});
        ++pl.holeCount;
    };
    for (const int c : cells)
        for (int side = 0; side < 6 && smallest_ > 1; ++side)
            if (const int n = sides(c)[side]; inWindow(n) && (fromAnchor & bitOf(n)) == 0) {
                addHole({n});
                for (int k = 0; k < 6 && smallest_ > 2 && !inSpace(); ++k)
                    if (const int m = sides(n)[k]; inWindow(m) && (fromAnchor & bitOf(m)) == 0)
                        addHole({std::min(n, m), std::max(n, m)});
            }
    placements_.push_back(pl);
    fromAnchor_.push_back(fromAnchor);
}

// For each cell, for each byte of the 64 cells from it and each value of
// that byte, the placements there that leave those cells free: what fits is
// then a few words and-ed together. Not made where more placements start at
// a cell than maxFitWords words hold, nor at all when the table would be
// large.
void SetTiling::makeFitTable() {
    const auto cells = cells_.size();
    std::vector<int> bytes(cells, 0), words(cells, 0);
    std::size_t size = 0;
    for (std::size_t i = 0; i < cells; ++i) {
        const std::int32_t n = first_[i + 1] - first_[i];
        if (n == 0 || n > 64 * maxFitWords) continue;
        int bits = 0;
        for (std::int32_t k = first_[i]; k < first_[i + 1]; ++k)
            bits = std::max(bits, static_cast<int>(std::bit_width(fromAnchor_[at(k)])));
        bytes[i] = (bits + 7) / 8;
        words[i] = (n + 63) / 64;
        size += at(bytes[i]) * 256 * at(words[i]);
    }
    constexpr std::size_t largest = std::size_t{1} << 21; // words: 16 MiB
    if (size > largest) return;
    fitAt_.assign(cells, {});
    fitTable_.assign(size, 0);
    std::size_t row = 0;
    for (std::size_t i = 0; i < cells; ++i) {
        fitAt_[i] = {row, bytes[i], words[i]};
        const auto w = at(words[i]);
        for (int b = 0; b < bytes[i]; ++b, row += 256 * w) {
            // Value 0 leaves every placement; each other value what the
            // value less its lowest bit leaves, less those that need the
            // cell of that bit (free[bit]: those that leave it).
            std::vector<std::uint64_t> free(8 * w, 0);
            for (std::int32_t k = first_[i]; k < first_[i + 1]; ++k) {
                const auto j = at(k - first_[i]);
                fitTable_[row + j / 64] |= std::uint64_t{1} << (j % 64);
                for (int bit = 0; bit < 8; ++bit)
                    if ((fromAnchor_[at(k)] >> (8 * b + bit) & 1) == 0)
                        free[at(bit) * w + j / 64] |= std::uint64_t{1} << (j % 64);
            }
            for (unsigned v = 1; v < 256; ++v)
                for (std::size_t x = 0; x < w; ++x)
                    fitTable_[row + v * w + x] = fitTable_[row + (v & (v - 1)) * w + x] &
                                                 free[at(std::countr_zero(v)) * w + x];
        }
    }
}

int SetTiling::cellNumber(const CellAt& c) const {
    if (!board_.has(c.col, c.row, c.layer)) return -1;
    return numberOf_[board_.indexOf(c.col, c.row, c.layer)];
}

std::vector<int> SetTiling::cellsOf(const LaidPiece& laid) const {
    if (laid.piece < 0 || at(laid.piece) >= pieces_.size() || laid.orient < 0 ||
        at(laid.orient) >= orients_[at(laid.piece)].size() || laid.anchor < 0 ||
        at(laid.anchor) >= cells_.size())
        return {};
    const CellAt a = cells_[at(laid.anchor)];
    std::vector<int> out;
    for (const SpaceStep& s : orients_[at(laid.piece)][at(laid.orient)]) {
        const int n = cellNumber({a.col + s.dcol, a.row + s.drow, a.layer + s.dlayer});
        if (n < 0) return {};
        out.push_back(n);
    }
    return out;
}

long long SetTiling::fixedArea() const {
    long long area = 0;
    for (const SetPiece& p : pieces_)
        if (p.copies != anyNumberOfCopies)
            area += static_cast<long long>(p.copies) * static_cast<long long>(p.cells.size());
    return area;
}

bool SetTiling::anyCopies() const {
    for (const SetPiece& p : pieces_)
        if (p.copies == anyNumberOfCopies) return true;
    return false;
}

SetWalk::SetWalk(const SetTiling& t, std::span<const LaidPiece> fixed,
                 const std::atomic<bool>* interrupt)
    : t_(t), interrupt_(interrupt), fixed_(fixed.begin(), fixed.end()), covered_(t.words(), 0),
      empty_(static_cast<long long>(t.cells().size())) {
    // The bits past the last cell count as covered.
    if (const auto tail = t.cells().size() % 64; tail != 0)
        covered_.back() = ~std::uint64_t{0} << tail;
    for (const SetPiece& p : t.pieces())
        left_.push_back(p.copies == anyNumberOfCopies ? manyCopies : p.copies);
    fixedLeft_ = t.fixedArea();
    for (std::size_t p = 0; p < left_.size(); ++p) // the pieces of any number weigh nothing
        leftKey_ += t.leftWeight(static_cast<int>(p)) * static_cast<std::uint64_t>(left_[p]);
    for (const LaidPiece& f : fixed_) {
        const std::vector<int> cells = t.cellsOf(f);
        if (cells.empty() || left_[at(f.piece)] == 0) blocked_ = true;
        for (const int c : cells) {
            std::uint64_t& w = covered_[at(c / 64)];
            const std::uint64_t bit = std::uint64_t{1} << (c % 64);
            if ((w & bit) != 0) blocked_ = true;
            w |= bit;
        }
        if (blocked_) break;
        tally(f.piece, -1);
    }
    if (!blocked_ && !mayBeCovered()) blocked_ = true;
}

namespace {

// Whether the pieces' imbalances, each copy counted either way, can add up
// to `target`; copies[p] of piece p. Sums fall within [-total, total].
bool sumsTo(const std::vector<int>& imbalance, const std::vector<int>& copies, long long target) {
    long long total = 0, steps = 0;
    for (std::size_t p = 0; p < copies.size(); ++p) {
        total += static_cast<long long>(imbalance[p]) * copies[p];
        steps += imbalance[p] == 0 ? 0 : copies[p];
    }
    if (target < -total || target > total) return false;
    if (total * steps > 100'000'000) return true; // too long to look: assume it can
    std::vector<char> can(static_cast<std::size_t>(2 * total + 1), 0), next;
    can[static_cast<std::size_t>(total)] = 1;
    for (std::size_t p = 0; p < copies.size(); ++p)
        for (int k = 0; imbalance[p] != 0 && k < copies[p]; ++k) {
            next.assign(can.size(), 0);
            const auto d = static_cast<std::size_t>(imbalance[p]);
            for (std::size_t s = 0; s < can.size(); ++s)
                if (can[s]) {
                    if (s >= d) next[s - d] = 1;
                    if (s + d < can.size()) next[s + d] = 1;
                }
            can.swap(next);
        }
    return can[static_cast<std::size_t>(total + target)] != 0;
}

} // namespace

// Two quick looks at the empty cells, which answer at once where the search
// would find nothing after long: every area of empty cells cut off from the
// others must be as large as some piece left, and a multiple of what the
// pieces' sizes have in common; and coloured as a chessboard, the empty cells
// of one colour outnumber those of the other by what the pieces left can
// make up, each covering so many more of one colour than of the other.
bool SetWalk::mayBeCovered() const {
    std::size_t smallest = SIZE_MAX, common = 0;
    bool anyUneven = false; // a piece of any number of copies that is uneven
    std::vector<int> copies;
    std::vector<int> imbalance;
    for (std::size_t p = 0; p < left_.size(); ++p) {
        const SetPiece& piece = t_.pieces()[p];
        if (left_[p] > 0) {
            smallest = std::min(smallest, piece.cells.size());
            common = std::gcd(common, piece.cells.size());
        }
        const bool any = piece.copies == anyNumberOfCopies;
        anyUneven |= any && t_.imbalance(static_cast<int>(p)) != 0;
        copies.push_back(any ? 0 : left_[p]);
        imbalance.push_back(t_.imbalance(static_cast<int>(p)));
    }
    const auto n = static_cast<int>(t_.cells().size());
    const auto isEmpty = [&](int c) { return (covered_[at(c / 64)] >> (c % 64) & 1) == 0; };
    std::vector<char> seen(at(n), 0);
    std::vector<int> todo;
    long long evenMinusOdd = 0;
    for (int start = 0; start < n; ++start) {
        if (seen[at(start)] || !isEmpty(start)) continue;
        std::size_t area = 0;
        todo.assign(1, start);
        seen[at(start)] = 1;
        while (!todo.empty()) {
            const int c = todo.back();
            todo.pop_back();
            ++area;
            evenMinusOdd += t_.evenCell(c) ? 1 : -1;
            for (int k = 0; k < 6; ++k)
                if (const int d = t_.sides(c)[k]; d >= 0 && !seen[at(d)] && isEmpty(d))
                    seen[at(d)] = 1, todo.push_back(d);
        }
        if (area < smallest || area % common != 0) return false;
    }
    return anyUneven || sumsTo(imbalance, copies, evenMinusOdd);
}

bool SetWalk::fits(const SetTiling::Placement& p) const {
    const SetTiling::WordMask* m = t_.masks() + p.masks;
    for (std::int32_t j = 0; j < p.maskCount; ++j)
        if ((covered_[m[j].word] & m[j].mask) != 0) return false;
    return true;
}

void SetWalk::lay(std::int32_t k) {
    const SetTiling::Placement& p = t_.placement(k);
    const SetTiling::WordMask* m = t_.masks() + p.masks;
    for (std::int32_t j = 0; j < p.maskCount; ++j)
        covered_[m[j].word] |= m[j].mask;
    tally(p.piece, -1);
}

void SetWalk::lift(std::int32_t k) {
    const SetTiling::Placement& p = t_.placement(k);
    const SetTiling::WordMask* m = t_.masks() + p.masks;
    for (std::int32_t j = 0; j < p.maskCount; ++j)
        covered_[m[j].word] &= ~m[j].mask;
    tally(p.piece, 1);
}

// A copy of a piece back in hand (by 1) or laid (by -1).
void SetWalk::tally(int piece, int by) {
    const SetPiece& p = t_.pieces()[at(piece)];
    const auto cells = static_cast<long long>(p.cells.size()) * by;
    left_[at(piece)] += by;
    leftKey_ += t_.leftWeight(piece) * static_cast<std::uint64_t>(by);
    empty_ += cells;
    if (p.copies != anyNumberOfCopies) fixedLeft_ += cells;
}

int SetWalk::firstEmpty(int from) const {
    auto w = at(from / 64);
    if (w >= covered_.size()) return -1;
    std::uint64_t open = ~covered_[w] & (~std::uint64_t{0} << (from % 64));
    while (open == 0) {
        if (++w == covered_.size()) return -1;
        open = ~covered_[w];
    }
    return static_cast<int>(w * 64) + std::countr_zero(open);
}

std::uint64_t SetWalk::windowAt(int cell) const {
    if (!t_.windowed()) return 0;
    const auto w = at(cell / 64);
    const int shift = cell % 64;
    std::uint64_t window = covered_[w] >> shift;
    if (shift != 0 && w + 1 < covered_.size()) window |= covered_[w + 1] << (64 - shift);
    return window;
}

// Whether laying p, window the cells covered from its anchor on with p's,
// cuts off an empty cell, or two, that no piece can cover.
bool SetWalk::cutsOff(const SetTiling::Placement& p, std::uint64_t window) const {
    const SetTiling::Hole* h = t_.holes() + p.holes;
    for (std::int32_t j = 0; j < p.holeCount; ++j)
        if ((window & h[j].cells) == 0 && (window & h[j].around) == h[j].around) return true;
    return false;
}

std::int32_t SetWalk::firstFitting(std::int32_t k, std::int32_t end, std::uint64_t window) const {
    while (k < end) {
        const SetTiling::Placement& p = t_.placement(k);
        if (left_[at(p.piece)] == 0)
            k = p.nextPiece;
        else if (t_.windowed()
                     ? (window & t_.fromAnchor(k)) != 0 || cutsOff(p, window | t_.fromAnchor(k))
                     : !fits(p))
            ++k;
        else
            break;
    }
    return k;
}

bool SetWalk::pollStops() {
    if (++polls_ != pollEvery) return false;
    polls_ = 0;
    return (interrupt_ && interrupt_->load(std::memory_order_relaxed)) || (onPoll && !onPoll());
}

SetWalk::Step SetWalk::next() {
    if (done_) return Step::end;
    if (!started_) {
        started_ = true;
        const int c = firstEmpty(0);
        if (blocked_ || fixedLeft_ > empty_) {
            done_ = true;
            return Step::end;
        }
        if (c < 0) { // nothing to fill: the fixed pieces are the one tiling
            done_ = true;
            return fixedLeft_ == 0 ? Step::tiling : Step::end;
        }
        stack_.push_back({c, t_.firstAt(c), -1});
    }
    while (!stack_.empty()) {
        Frame& f = stack_.back();
        if (f.placed >= 0) lift(f.placed), f.placed = -1;
        const std::int32_t k = firstFitting(f.next, t_.firstAt(f.cell + 1), windowAt(f.cell));
        if (k >= t_.firstAt(f.cell + 1)) {
            stack_.pop_back();
            continue;
        }
        if (pollStops()) return Step::interrupted; // f.next unchanged: next() tries k again
        f.next = k + 1;
        f.placed = k;
        lay(k);
        const int c = firstEmpty(f.cell + 1);
        if (c < 0) {
            if (fixedLeft_ == 0) return Step::tiling;
            continue;
        }
        // Too few cells left for the pieces that must still be laid.
        if (fixedLeft_ > empty_) continue;
        if (stack_.size() == stopAt) return Step::part;
        stack_.push_back({c, t_.firstAt(c), -1});
    }
    done_ = true;
    return Step::end;
}

Layout SetWalk::layout() const {
    Layout out = fixed_;
    for (const Frame& f : stack_)
        if (f.placed >= 0) {
            const SetTiling::Placement& p = t_.placement(f.placed);
            out.push_back({p.piece, p.orient, f.cell});
        }
    return out;
}

} // namespace kavelo
