// SPDX-License-Identifier: GPL-3.0-or-later
#include "set_tiling.h"

#include "solid.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <climits>
#include <optional>
#include <thread>
#include <tuple>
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
    for (const SetPiece& p : pieces_)
        orients_.push_back(orientationsOf(normalised(p.cells), inSpace(), p.oneSided));

    // For each cell, each piece in the set's order, each of its orientations
    // in the generator's order: the placement anchored there, if it lies on
    // the board. An orientation's steps come after its anchor in scan order,
    // so its cells' numbers rise from the anchor's.
    first_.assign(cells_.size() + 1, 0);
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        first_[i] = static_cast<std::int32_t>(placements_.size());
        for (std::size_t p = 0; p < pieces_.size(); ++p) {
            const auto pieceFirst = placements_.size();
            for (std::size_t o = 0; o < orients_[p].size(); ++o) {
                const std::vector<int> cells =
                    cellsOf({static_cast<int>(p), static_cast<int>(o), static_cast<int>(i)});
                if (cells.empty()) continue;
                Placement pl{static_cast<std::int32_t>(p), static_cast<std::int32_t>(o),
                             static_cast<std::int32_t>(masks_.size()), 0, 0};
                std::uint64_t fromAnchor = 0;
                for (const int c : cells) {
                    if (c - cells.front() < 64)
                        fromAnchor |= std::uint64_t{1} << (c - cells.front());
                    else
                        windowed_ = false;
                    const auto word = static_cast<std::uint32_t>(c / 64);
                    const std::uint64_t bit = std::uint64_t{1} << (c % 64);
                    if (pl.maskCount > 0 && masks_.back().word == word)
                        masks_.back().mask |= bit;
                    else
                        masks_.push_back({word, bit}), ++pl.maskCount;
                }
                placements_.push_back(pl);
                fromAnchor_.push_back(fromAnchor);
            }
            for (auto k = pieceFirst; k < placements_.size(); ++k)
                placements_[k].nextPiece = static_cast<std::int32_t>(placements_.size());
        }
    }
    first_[cells_.size()] = static_cast<std::int32_t>(placements_.size());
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
        --left_[at(f.piece)];
        empty_ -= static_cast<long long>(cells.size());
        if (t.pieces()[at(f.piece)].copies != anyNumberOfCopies)
            fixedLeft_ -= static_cast<long long>(cells.size());
    }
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
    long long cells = 0;
    for (std::int32_t j = 0; j < p.maskCount; ++j) {
        covered_[m[j].word] |= m[j].mask;
        cells += std::popcount(m[j].mask);
    }
    --left_[at(p.piece)];
    empty_ -= cells;
    if (t_.pieces()[at(p.piece)].copies != anyNumberOfCopies) fixedLeft_ -= cells;
}

void SetWalk::lift(std::int32_t k) {
    const SetTiling::Placement& p = t_.placement(k);
    const SetTiling::WordMask* m = t_.masks() + p.masks;
    long long cells = 0;
    for (std::int32_t j = 0; j < p.maskCount; ++j) {
        covered_[m[j].word] &= ~m[j].mask;
        cells += std::popcount(m[j].mask);
    }
    ++left_[at(p.piece)];
    empty_ += cells;
    if (t_.pieces()[at(p.piece)].copies != anyNumberOfCopies) fixedLeft_ += cells;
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
        std::int32_t k = f.next;
        const std::int32_t end = t_.firstAt(f.cell + 1);
        if (t_.windowed()) {
            // The 64 cells from this one on, a bit each, set where covered.
            const auto w = at(f.cell / 64);
            const int shift = f.cell % 64;
            std::uint64_t window = covered_[w] >> shift;
            if (shift != 0 && w + 1 < covered_.size()) window |= covered_[w + 1] << (64 - shift);
            while (k < end &&
                   (left_[at(t_.placement(k).piece)] == 0 || (window & t_.fromAnchor(k)) != 0))
                k = left_[at(t_.placement(k).piece)] == 0 ? t_.placement(k).nextPiece : k + 1;
        }
        while (k < end) {
            const SetTiling::Placement& p = t_.placement(k);
            if (left_[at(p.piece)] == 0)
                k = p.nextPiece;
            else if (!fits(p))
                ++k;
            else
                break;
        }
        if (k >= end) {
            stack_.pop_back();
            continue;
        }
        if (++polls_ == pollEvery) {
            polls_ = 0;
            if ((interrupt_ && interrupt_->load(std::memory_order_relaxed)) ||
                (onPoll && !onPoll()))
                return Step::interrupted; // f.next unchanged: next() tries k again
        }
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

namespace {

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
        if (g.piece.size() == t.pieces().size() && mapsFixedOntoItself(g))
            images_.push_back(std::move(g));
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

bool SetSymmetries::firstOfClass(const Layout& layout) const {
    const auto laid = layout.begin() + static_cast<std::ptrdiff_t>(fixed_.size());
    std::vector<LaidPiece> image;
    for (const Image& g : images_) {
        image.clear();
        for (auto l = laid; l != layout.end(); ++l)
            image.push_back(imageOfLaid(t_, g, *l));
        std::sort(image.begin(), image.end(),
                  [](const LaidPiece& a, const LaidPiece& b) { return a.anchor < b.anchor; });
        // The search's order: the choices slot by slot, piece, then orientation.
        for (std::size_t i = 0; i < image.size(); ++i) {
            const LaidPiece& mine = laid[static_cast<std::ptrdiff_t>(i)];
            if (std::tie(image[i].piece, image[i].orient) != std::tie(mine.piece, mine.orient)) {
                if (std::tie(image[i].piece, image[i].orient) < std::tie(mine.piece, mine.orient))
                    return false;
                break;
            }
        }
    }
    return true;
}

namespace {

// Counts on `threads` threads: the states of a few slots found in order on
// the calling thread, each one's part of the search counted by whichever
// thread is free, the fixed pieces and the state laid first.
TilingResult countOnThreads(const SetTiling& t, const SetQuery& query,
                            const SetSymmetries* classes) {
    constexpr std::size_t partDepth = 3;
    SetWalk roots(t, query.fixed, query.interrupt);
    roots.stopAt = partDepth;
    std::vector<Layout> parts;
    std::atomic<std::uint64_t> found{0};
    for (;;) {
        const SetWalk::Step s = roots.next();
        if (s == SetWalk::Step::end) break;
        if (s == SetWalk::Step::interrupted) return {found.load(), TilingEnd::interrupted};
        if (s == SetWalk::Step::tiling)
            found += !classes || classes->firstOfClass(roots.layout()) ? 1 : 0;
        else
            parts.push_back(roots.layout());
    }
    std::atomic<std::size_t> nextPart{0};
    std::atomic<bool> stopped{false};
    const auto work = [&] {
        for (std::size_t i; (i = nextPart++) < parts.size() && !stopped.load();) {
            SetWalk walk(t, parts[i], query.interrupt);
            for (SetWalk::Step s; (s = walk.next()) != SetWalk::Step::end;) {
                if (s == SetWalk::Step::interrupted) {
                    stopped = true;
                    return;
                }
                if (!classes || classes->firstOfClass(walk.layout())) ++found;
            }
        }
    };
    std::vector<std::thread> running;
    for (int i = 1; i < query.threads; ++i)
        running.emplace_back(work);
    // While the threads count, one more tells the count now and then.
    std::atomic<bool> counted{false};
    std::thread reporter;
    if (query.progress)
        reporter = std::thread([&] {
            while (!counted.load()) {
                query.progress(found.load());
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
    work();
    for (std::thread& r : running)
        r.join();
    counted = true;
    if (reporter.joinable()) reporter.join();
    const bool interrupted = stopped.load() || (query.interrupt && query.interrupt->load());
    return {found.load(), interrupted ? TilingEnd::interrupted : TilingEnd::complete};
}

} // namespace

TilingResult solveSet(const SetTiling& t, const SetQuery& query,
                      const std::function<bool(const Layout&)>& emit) {
    std::optional<SetSymmetries> classes;
    if (query.distinct) classes.emplace(t, query.fixed);
    if (classes && classes->size() == 0) classes.reset(); // every tiling its own class
    if (!emit && query.threads > 1) return countOnThreads(t, query, classes ? &*classes : nullptr);
    SetWalk walk(t, query.fixed, query.interrupt);
    TilingResult r;
    if (query.progress)
        walk.onPoll = [&] {
            query.progress(r.count);
            return true;
        };
    for (;;) {
        const SetWalk::Step s = walk.next();
        if (s == SetWalk::Step::end) return r;
        if (s == SetWalk::Step::interrupted) {
            r.end = TilingEnd::interrupted;
            return r;
        }
        if (classes && !classes->firstOfClass(walk.layout())) continue;
        ++r.count;
        if (emit && !emit(walk.layout())) {
            r.end = TilingEnd::stopped;
            return r;
        }
        if (query.limit != 0 && r.count >= query.limit) return r;
    }
}

} // namespace kavelo
