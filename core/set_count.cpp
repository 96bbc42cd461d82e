// SPDX-License-Identifier: GPL-3.0-or-later
// Counting the tilings of any set, the quickest way: the order in which
// they are found does not matter, so the count is free to
//  - where pieces of any number of copies make states come back (a strip
//    tiled by a few shapes), keep the number of tilings below each state it
//    meets (the tilings below a state depend only on its first empty cell,
//    the 64 cells from there on and the copies left), and take it from there
//    when it meets the state again. With a number of copies of each piece
//    states come back too seldom to pay for the looking: the twelve with the
//    square on 8 x 8 took 3.7 s with the table rather than 2.1 s, the twelve
//    on 6 x 10 0.37 s rather than 0.14 s; only the one-sided pentominoes on
//    5 x 18, a long search on a narrow board, gained (125 s rather than 172 s);
//  - count only the tilings with one piece of a single copy in one place of
//    each class under the board's symmetries, each class's count times the
//    number of its places;
//  - search the board turned where its columns are shorter (the search's
//    front is then narrower, its states fewer);
//  - share the search out among threads, a few slots deep.
// --distinct's classes are counted the same ways: with the piece kept to one
// place of each class, a tiling there counts once, when it comes first (in
// the search's order) of its images under the symmetries that keep that
// place, so tilings are met one by one only on places some symmetry keeps
// (the twelve with the square on 8 x 8: 2.4 s rather than 47.4 s when every
// tiling was).
#include <algorithm>
#include <bit>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <map>
#include <memory>
#include <thread>

#include "catalog.h"
#include "fewest_choices.h"
#include "placement_table.h"
#include "set_symmetries.h"
#include "set_tiling.h"
#include "solid.h"
#include "tiling.h"

namespace kavelo {

// A table of states and the number of tilings below each, of a fixed size: a
// state that lands where another is kept takes its place. A state belongs to
// a generation: the walks from one set of fixed pieces (the cells those
// cover past a state's 64 are not part of its key).
class CountMemo {
  public:
    explicit CountMemo(int bits) : bits_(bits) {}
    void startGeneration(std::uint32_t g) { generation_ = std::uint64_t{g} << 32; }
    // Whether the table is worth looking at: it is not made in the first
    // warmUp look-ups (a small search is over before its pages would pay),
    // and stops being looked at once the trial after them found too few
    // states met before.
    bool pays() const { return !failed_ && (looks_ <= warmUp + trial || found_ * 16 >= trial); }
    const std::uint64_t* find(int cell, std::uint64_t window, std::uint64_t left) {
        if (++looks_ <= warmUp || !made()) return nullptr;
        const Entry& e = entries_.get()[slot(cell, window, left)];
        const bool met = e.cell == tag(cell) && e.window == window && e.left == left;
        if (looks_ <= warmUp + trial && met) ++found_;
        return met ? &e.count : nullptr;
    }
    void keep(int cell, std::uint64_t window, std::uint64_t left, std::uint64_t count) {
        if (entries_) entries_.get()[slot(cell, window, left)] = {tag(cell), window, left, count};
    }

  private:
    static constexpr std::uint64_t warmUp = std::uint64_t{1} << 16;
    // Judged on this many look-ups: a pass of a large search.
    static constexpr std::uint64_t trial = std::uint64_t{1} << 20;
    // calloc: the pages of the table not reached cost nothing.
    bool made() {
        if (!entries_ && !failed_) {
            entries_.reset(
                static_cast<Entry*>(std::calloc(std::size_t{1} << bits_, sizeof(Entry))));
            failed_ = entries_ == nullptr;
        }
        return entries_ != nullptr;
    }
    struct Entry {
        std::uint64_t cell; // tag(cell); 0 for none
        std::uint64_t window, left, count;
    };
    std::uint64_t tag(int cell) const {
        return generation_ | (static_cast<std::uint64_t>(cell) + 1);
    }
    std::size_t slot(int cell, std::uint64_t window, std::uint64_t left) const {
        std::uint64_t h = window * 0x9E3779B97F4A7C15u ^ left * 0xC2B2AE3D27D4EB4Fu ^
                          static_cast<std::uint64_t>(cell) * 0x165667B19E3779F9u;
        h ^= h >> 29;
        return static_cast<std::size_t>(h) & ((std::size_t{1} << bits_) - 1);
    }
    struct Free {
        void operator()(Entry* e) const { std::free(e); }
    };
    int bits_;
    std::unique_ptr<Entry, Free> entries_;
    bool failed_ = false;
    std::uint64_t generation_ = 0;
    std::uint64_t looks_ = 0, found_ = 0;
};

bool SetWalk::countAll(CountMemo* memo) {
    started_ = done_ = true;
    const int c = firstEmpty(0);
    if (blocked_ || fixedLeft_ > empty_) return true;
    if (c < 0) {
        found_ += fixedLeft_ == 0 ? 1 : 0;
        return true;
    }
    if (!t_.memoisable()) memo = nullptr;
    countFrom(c, memo);
    return !stopped_;
}

void SetWalk::countFrom(int cell, CountMemo* memo) {
    const std::uint64_t window = windowAt(cell);
    if (memo && !memo->pays()) memo = nullptr;
    if (memo)
        if (const std::uint64_t* n = memo->find(cell, window, leftKey_)) {
            found_ += *n;
            return;
        }
    const std::uint64_t before = found_;
    const std::int32_t first = t_.firstAt(cell), end = t_.firstAt(cell + 1);
    if (const int words = t_.fitWords(cell); words > 0) {
        std::uint64_t fit[SetTiling::maxFitWords];
        t_.fitting(cell, window, fit);
        for (int w = 0; w < words && !stopped_; ++w)
            for (std::uint64_t bits = fit[w]; bits != 0 && !stopped_; bits &= bits - 1) {
                const std::int32_t k = first + 64 * w + std::countr_zero(bits);
                const SetTiling::Placement& p = t_.placement(k);
                if (left_[static_cast<std::size_t>(p.piece)] != 0 &&
                    !cutsOff(p, window | t_.fromAnchor(k)))
                    countWith(cell, k, memo);
            }
    } else {
        for (std::int32_t k = firstFitting(first, end, window); k < end && !stopped_;
             k = firstFitting(k + 1, end, window))
            countWith(cell, k, memo);
    }
    if (memo && !stopped_) memo->keep(cell, window, leftKey_, found_ - before);
}

// Lays placement k on the cell, counts what follows and lifts it. (Measuring
// the empty areas left in the first few slots, as the default set's engine
// does, gained nothing here: the cut-off cells are most of what it finds.)
void SetWalk::countWith(int cell, std::int32_t k, CountMemo* memo) {
    if (pollStops()) {
        stopped_ = true;
        return;
    }
    lay(k);
    const int next = firstEmpty(cell + 1);
    if (next < 0)
        found_ += fixedLeft_ == 0 ? 1 : 0;
    else if (fixedLeft_ <= empty_)
        countFrom(next, memo);
    lift(k);
}

namespace {

// The states a count keeps, on one thread: 2^memoBits of 32 bytes, 32 MiB;
// shared among the threads that count.
constexpr int memoBits = 20;
// How many slots deep the search is shared out among threads.
constexpr std::size_t partDepth = 3;

// The board's symmetries that map each piece onto itself: each maps a tiling
// to a tiling, and the kept piece's places to its places. The identity first.
std::vector<SpaceIsometry> symmetriesOf(const SetTiling& t) {
    return SetSymmetries(t, {}).keepingEachPiece();
}

// A part of the count: the walk from some pieces fixed, its tilings each
// standing for `weight` tilings, its states those of one generation. With
// --distinct a tiling of it counts only when it comes before its images
// under the symmetries `keeps` (SetSymmetries::firstAmong; none: each counts).
struct Part {
    Layout fixed;
    std::uint64_t weight = 1;
    std::uint32_t generation = 0;
    std::vector<std::size_t> keeps;
};

// The places of one piece, one of each class under the symmetries, each
// with the size of its class and the symmetries (by number, the identity
// left out) that keep it; in scan order of their anchors.
std::vector<Part> placesOf(const SetTiling& t, int piece, const std::vector<SpaceIsometry>& syms) {
    const CubeBox box = boxOf(t.cells());
    std::map<std::vector<int>, std::size_t> index; // a place's cells, sorted
    std::vector<LaidPiece> places;
    for (int i = 0; i < static_cast<int>(t.cells().size()); ++i)
        for (std::int32_t k = t.firstAt(i); k < t.firstAt(i + 1); ++k)
            if (t.placement(k).piece == piece) {
                const LaidPiece laid{piece, t.placement(k).orient, i};
                std::vector<int> cells = t.cellsOf(laid);
                std::sort(cells.begin(), cells.end());
                index.emplace(std::move(cells), places.size());
                places.push_back(laid);
            }
    std::vector<Part> out;
    std::vector<bool> met(places.size(), false);
    for (std::size_t q = 0; q < places.size(); ++q) {
        if (met[q]) continue;
        Part part{{places[q]}, 0, 0, {}};
        for (std::size_t k = 0; k < syms.size(); ++k) {
            std::vector<int> image;
            for (const int c : t.cellsOf(places[q]))
                image.push_back(
                    t.cellNumber(mapCell(syms[k], box, t.cells()[static_cast<std::size_t>(c)])));
            std::sort(image.begin(), image.end());
            const std::size_t j = index.at(image);
            if (!met[j]) met[j] = true, ++part.weight;
            if (j == q && k > 0) part.keeps.push_back(k);
        }
        out.push_back(std::move(part));
    }
    return out;
}

// The piece kept to one place of each class: one of a single copy (with
// classes, one that each of their symmetries maps onto itself), the one with
// the fewest orientations, of those the one spread the widest (its box the
// largest: like the cross, it leaves the fewest ways round it); -1 for none.
int keptPiece(const SetTiling& t, const SetSymmetries* classes = nullptr) {
    int kept = -1;
    std::pair<std::size_t, int> best{};
    for (std::size_t p = 0; p < t.pieces().size(); ++p) {
        if (t.pieces()[p].copies != 1 || (classes && !classes->keepEach(static_cast<int>(p))))
            continue;
        const CubeBox box = boxOf(t.pieces()[p].cells);
        const std::pair<std::size_t, int> mark{t.orientations(static_cast<int>(p)).size(),
                                               -box.size[0] * box.size[1] * box.size[2]};
        if (kept < 0 || mark < best) kept = static_cast<int>(p), best = mark;
    }
    return kept;
}

// The parts a count of a solid is cut into before its walks: each part cut
// by the choice of fewest ways in it (core/fewest_choices.h), again and again
// until there are this many. The first empty cell of a solid has dozens of
// placements where the straight piece, or a cube standing out of the solid,
// has a few: the twelve in the 3 x 4 x 5 box took 17.1 s on one thread cut
// into their 93 parts of the cross, 6.1 s further cut into 1,544, 6.7 s into
// 12,662; a 2 x 5 x 6 box with one cube moved on top 7.7 s, 4.5 s cut into
// 1,279. A flat board gained nothing (the twelve on 6 x 10, with the square
// on 8 x 8), and is not cut.
constexpr std::size_t fewestFirstParts = 512;

// A placement of the set with the cells it covers.
struct Candidate {
    LaidPiece laid;
    std::vector<int> cells;
};

// Each part cut into one for each placement of its choice of fewest ways: a
// part where some cell or piece has none left is dropped.
std::vector<Part> cutByFewest(const SetTiling& t, const std::vector<Candidate>& all,
                              std::vector<Part> parts) {
    const std::size_t pieces = t.pieces().size();
    std::vector<Part> out;
    for (Part& part : parts) {
        std::vector<bool> empty(t.cells().size(), true);
        std::vector<long long> left(pieces);
        for (std::size_t p = 0; p < pieces; ++p)
            left[p] = t.pieces()[p].copies == anyNumberOfCopies ? LLONG_MAX : t.pieces()[p].copies;
        for (const LaidPiece& laid : part.fixed) {
            for (const int c : t.cellsOf(laid))
                empty[static_cast<std::size_t>(c)] = false;
            --left[static_cast<std::size_t>(laid.piece)];
        }
        std::vector<bool> oneLeft(pieces);
        for (std::size_t p = 0; p < pieces; ++p)
            oneLeft[p] = left[p] == 1;
        FewestChoices choices(empty, oneLeft);
        std::vector<const Candidate*> fit;
        for (const Candidate& c : all)
            if (left[static_cast<std::size_t>(c.laid.piece)] > 0 &&
                std::all_of(c.cells.begin(), c.cells.end(),
                            [&](int x) { return empty[static_cast<std::size_t>(x)]; })) {
                choices.add(c.laid.piece, c.cells);
                fit.push_back(&c);
            }
        if (choices.complete()) {
            out.push_back(std::move(part));
            continue;
        }
        for (const int k : choices.fewest().placements) {
            Part child = part;
            child.fixed.push_back(fit[static_cast<std::size_t>(k)]->laid);
            out.push_back(std::move(child));
        }
    }
    return out;
}

std::vector<Part> fewestFirst(const SetTiling& t, std::vector<Part> parts) {
    std::vector<Candidate> all;
    for (int i = 0; i < static_cast<int>(t.cells().size()); ++i)
        for (std::int32_t k = t.firstAt(i); k < t.firstAt(i + 1); ++k) {
            const LaidPiece laid{t.placement(k).piece, t.placement(k).orient, i};
            all.push_back({laid, t.cellsOf(laid)});
        }
    // Each round lays one more piece in every part that is not a tiling.
    for (std::size_t round = 0; round < t.pieces().size() && parts.size() < fewestFirstParts;
         ++round)
        parts = cutByFewest(t, all, std::move(parts));
    return parts;
}

// The parts the count is made of, each its own generation. With no pieces
// fixed, one for each class of places of the piece kept: under the
// symmetries that keep each piece, each standing for its class; under
// --distinct's, each tiling counting when it comes first of its images under
// the symmetries that keep the place (a class's tilings with the piece there
// are the images of one of them under those). Else the whole search, with
// --distinct each tiling against every symmetry. A solid's parts are cut
// further by the fewest ways.
std::vector<Part> partsOf(const SetTiling& t, const SetQuery& query, const SetSymmetries* classes) {
    std::vector<Part> parts{{query.fixed, 1, 0, {}}};
    if (classes) {
        for (std::size_t k = 1; k < classes->all().size(); ++k)
            parts[0].keeps.push_back(k);
        if (const int piece = keptPiece(t, classes); piece >= 0 && query.fixed.empty()) {
            parts = placesOf(t, piece, classes->all());
            for (Part& part : parts)
                part.weight = 1;
        }
    } else if (const int piece = keptPiece(t); piece >= 0 && query.fixed.empty()) {
        if (const std::vector<SpaceIsometry> syms = symmetriesOf(t); syms.size() > 1)
            parts = placesOf(t, piece, syms);
    }
    if (t.inSpace()) parts = fewestFirst(t, std::move(parts));
    for (std::size_t i = 0; i < parts.size(); ++i)
        parts[i].generation = static_cast<std::uint32_t>(i + 1);
    return parts;
}

// Whether a tiling found in a part counts: without classes always; with
// them when it comes first of its images under the part's symmetries.
bool counts(const SetSymmetries* classes, const Part& part, const Layout& layout) {
    return !classes || classes->firstAmong(layout, part.keeps);
}

// Each part cut into the parts below its states of partDepth more slots,
// for threads to share; the tilings found above them added to found.
std::vector<Part> split(const SetTiling& t, const std::vector<Part>& whole, const SetQuery& query,
                        const SetSymmetries* classes, std::atomic<std::uint64_t>& found,
                        bool& interrupted) {
    std::vector<Part> parts;
    for (const Part& w : whole) {
        SetWalk roots(t, w.fixed, query.interrupt);
        roots.stopAt = partDepth;
        for (SetWalk::Step s; (s = roots.next()) != SetWalk::Step::end;) {
            if (s == SetWalk::Step::interrupted) {
                interrupted = true;
                return parts;
            }
            if (s == SetWalk::Step::tiling)
                found += counts(classes, w, roots.layout()) ? w.weight : 0;
            else {
                Part below = w;
                below.fixed = roots.layout();
                parts.push_back(std::move(below));
            }
        }
    }
    return parts;
}

// The turn of the board whose search is quickest: a solid's as the default
// set's engine turns it, a flat board's with the shorter side down its
// columns; always a turn, never a mirror, so that every piece, turned over
// or not, keeps its orientations.
SpaceIsometry quickerTurn(const BoardShape& b) {
    SpaceIsometry g;
    if (b.isSolid())
        g = quickestTurn(b);
    else if (b.rows > b.columns)
        g.from = {1, 0, 2};
    if (!g.isTurn()) g.reversed[0] = true;
    return g;
}

// The tilings of a part that count (counts), added to n one by one; false
// when interrupted.
bool countFirsts(SetWalk& walk, const SetSymmetries& classes, const Part& part, std::uint64_t& n) {
    for (SetWalk::Step s; (s = walk.next()) != SetWalk::Step::end;) {
        if (s == SetWalk::Step::interrupted) return false;
        if (counts(&classes, part, walk.layout())) ++n;
    }
    return true;
}

TilingResult countParts(const SetTiling& t, const SetQuery& query, const SetSymmetries* classes);

} // namespace

TilingResult countSet(const SetTiling& t, const SetQuery& query) {
    // A turn maps the tilings onto those of the board turned, and their
    // classes onto its classes: the numbers are the same.
    const auto count = [&](const SetTiling& on) {
        if (query.distinct)
            if (const SetSymmetries classes(on, query.fixed); classes.size() > 0)
                return countParts(on, query, &classes);
        return countParts(on, query, nullptr);
    };
    if (const SpaceIsometry g = quickerTurn(t.board()); query.fixed.empty() && g != SpaceIsometry{})
        return count(SetTiling(turned(t.board(), g), t.pieces()));
    return count(t);
}

TilingResult countDefaultSet(const TilingQuery& query) {
    const CubeBox box = cubeBoxOf(query.board);
    if (!query.fixed.empty() || query.distinct || query.engine != TilingEngine::automatic ||
        box.size[0] * box.size[1] * box.size[2] <= maxTableCells)
        return solveBoard(query, {});
    std::vector<SetPiece> twelve;
    for (const PieceDrawing& d : defaultPieces)
        twelve.push_back({d.letter, shapeOfDrawing(d.rows), 1, false});
    SetQuery q;
    q.interrupt = query.interrupt;
    q.progress = query.progress;
    q.threads = query.threads > 0
                    ? query.threads
                    : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const TilingResult r = countSet(SetTiling(query.board, std::move(twelve)), q);
    if (query.limit != 0 && r.count >= query.limit) return {query.limit, TilingEnd::complete};
    return r;
}

namespace {

TilingResult countParts(const SetTiling& t, const SetQuery& query, const SetSymmetries* classes) {
    const int threads = std::max(query.threads, 1);
    std::atomic<std::uint64_t> found{0};
    bool interrupted = false;
    std::vector<Part> parts = partsOf(t, query, classes);
    // Parts enough to share already (a solid's, cut by the fewest ways) are not cut again.
    if (threads > 1 && parts.size() < fewestFirstParts)
        parts = split(t, parts, query, classes, found, interrupted);
    if (interrupted) return {found.load(), TilingEnd::interrupted};

    std::atomic<std::size_t> nextPart{0};
    std::atomic<bool> stopped{false};
    const auto work = [&](bool reports) {
        CountMemo memo(memoBits -
                       static_cast<int>(std::bit_width(static_cast<unsigned>(threads - 1))));
        for (std::size_t i; (i = nextPart++) < parts.size() && !stopped.load();) {
            const Part& part = parts[i];
            memo.startGeneration(part.generation);
            SetWalk walk(t, part.fixed, query.interrupt);
            std::uint64_t firsts = 0;
            const bool checks = classes && !part.keeps.empty();
            const auto counted = [&] { return part.weight * (checks ? firsts : walk.counted()); };
            if (reports && query.progress)
                walk.onPoll = [&] {
                    query.progress(found.load() + counted());
                    return true;
                };
            const bool whole = checks ? countFirsts(walk, *classes, part, firsts)
                                      : walk.countAll(t.anyCopies() ? &memo : nullptr);
            found += counted();
            if (!whole) stopped = true;
        }
    };
    std::vector<std::thread> running;
    for (int i = 1; i < threads; ++i)
        running.emplace_back(work, false);
    // While the threads count, one more tells the count now and then.
    std::atomic<bool> done{false};
    std::thread reporter;
    if (query.progress && threads > 1)
        reporter = std::thread([&] {
            while (!done.load()) {
                query.progress(found.load());
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
    work(threads == 1);
    for (std::thread& r : running)
        r.join();
    done = true;
    if (reporter.joinable()) reporter.join();
    const bool wasInterrupted = stopped.load() || (query.interrupt && query.interrupt->load());
    return {found.load(), wasInterrupted ? TilingEnd::interrupted : TilingEnd::complete};
}

} // namespace

} // namespace kavelo
