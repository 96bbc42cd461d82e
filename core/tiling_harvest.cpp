// SPDX-License-Identifier: GPL-3.0-or-later
#include "tiling_harvest.h"

#include <algorithm>
#include <system_error>
#include <thread>

#include "fewest_choices.h"

namespace kavelo {
namespace {

constexpr std::uint32_t helpersAfter = 4; // polls of the calling thread before others join in

// Every tiling has the X piece somewhere; the query's symmetries move that X
// over an orbit of positions, so the tilings with X on one position of each
// orbit, and their images, are all the tilings. From a tiling T found with X
// on the orbit's chosen position r, the images under one symmetry taking r to
// each position of the orbit are each found once; the symmetries keeping r
// (its stabilizer) take T to other tilings found with X on r too, so of those
// only the first in the search's order stands for its class.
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
        for (std::size_t g = 0; g < l.symmetryCount(); ++g) {
            const auto image = static_cast<std::size_t>(l.imageOf[g][id]);
            if (image == id && g != 0) o.keeps.push_back(g);
            if (!seen[image]) o.onto.push_back(g);
            seen[image] = true;
        }
        out.push_back(std::move(o));
    }
    return out;
}

// The orbits to search from: those of X, or without symmetry one that
// places nothing and stands for the whole search.
std::vector<Orbit> startsOf(const Problem& p) {
    if (xKept(p)) return xOrbits(p);
    Orbit whole;
    whole.x = -1;
    whole.onto = {0};
    for (std::size_t g = 1; g < p.layout.symmetryCount(); ++g)
        whole.keeps.push_back(g);
    return {whole};
}

// A part of the search to give to one thread: the state after X and the
// first few placements.
struct Job {
    CellSet covered;
    std::uint32_t pieces; // not in use
    int depth;
    Slots slots;
    const Orbit* orbit;
};

// The states after X on each chosen position and `levels` placements more,
// in the search's order.
std::vector<Job> jobsOf(const Problem& p, const std::vector<Orbit>& orbits, int levels) {
    const Layout& l = p.layout;
    std::vector<Job> jobs;
    Shared none;
    const std::function<bool()> noPoll;
    Poller poller(none, noPoll);
    for (const Orbit& o : orbits) {
        auto sink = [&](const Slots& s, CellSet covered, std::uint32_t freePieces, int depth) {
            jobs.push_back({covered, freePieces, depth, s, &o});
            return true;
        };
        CellSet covered = startCells(p);
        std::uint32_t freePieces = startPieces(p);
        if (o.x >= 0) {
            covered |= l.at(o.x).cells;
            freePieces &= ~(1u << 1);
        }
        Slots slots{};
        walkFrom(l, poller, sink, slots, covered, freePieces, 0, levels);
    }
    return jobs;
}

// The search of a solid takes the choice of fewest ways first
// (core/fewest_choices.h): each job cut into one for each placement of its
// cell or piece with the fewest that fit, again and again until there are
// this many (each round lays one more piece). The slots made so are not in
// the search's order; each tiling found is put in it (Gatherer). On 3 x 4 x 5
// a count took 1.7 s cut into 128 or 512 jobs, 2.1 s into 2048, 5.8 s not cut
// (the X placements' jobs); the 2 x 5 x 6 box, a search of some 40 ms, 0.77
// times as long cut into 128 jobs as into 512.
constexpr std::size_t fewestFirstJobs = 128;

std::vector<Job> cutByFewest(const Layout& l, const std::vector<Job>& jobs) {
    std::vector<Job> out;
    for (const Job& job : jobs) {
        std::vector<bool> empty(64), oneLeft(pieceCount + 1);
        for (std::size_t c = 0; c < empty.size(); ++c)
            empty[c] = (job.covered >> c & 1) == 0;
        for (std::size_t q = 0; q < oneLeft.size(); ++q)
            oneLeft[q] = (job.pieces >> q & 1) != 0;
        FewestChoices choices(empty, oneLeft);
        std::vector<int> fit;
        for (std::size_t id = 0; id < l.placements.size(); ++id) {
            const Placement& pl = l.placements[id];
            if ((pl.cells & job.covered) != 0 || (job.pieces >> pl.piece & 1) == 0) continue;
            std::array<int, pieceCells> cells;
            CellSet bits = pl.cells;
            for (int& c : cells) {
                c = std::countr_zero(bits);
                bits &= bits - 1;
            }
            choices.add(pl.piece, cells);
            fit.push_back(static_cast<int>(id));
        }
        if (choices.complete()) {
            out.push_back(job);
            continue;
        }
        for (const int k : choices.fewest().placements) {
            const Placement& pl =
                l.placements[static_cast<std::size_t>(fit[static_cast<std::size_t>(k)])];
            Job child = job;
            child.covered |= pl.cells;
            child.pieces &= ~(1u << pl.piece);
            child.slots[static_cast<std::size_t>(child.depth++)] =
                static_cast<std::uint16_t>(fit[static_cast<std::size_t>(k)]);
            out.push_back(child);
        }
    }
    return out;
}

std::vector<Job> fewestFirst(const Problem& p, const std::vector<Orbit>& orbits) {
    std::vector<Job> jobs = jobsOf(p, orbits, 0);
    for (int round = 0; round < pieceCount && jobs.size() < fewestFirstJobs; ++round)
        jobs = cutByFewest(p.layout, jobs);
    return jobs;
}

// What one thread gathers of the tilings it finds, X on the chosen position
// of orbit: each tiling and its images under one symmetry to each position of
// the orbit, or with distinct the first of each class.
struct Gatherer {
    const Layout& l;
    const TilingQuery& q;
    Shared& shared;
    bool collect;
    int n; // the pieces placed in a tiling
    Harvest& mine;
    const Orbit* orbit = nullptr;

    bool operator()(const Slots& found, CellSet, std::uint32_t, int) {
        // X kept comes last, and a job cut by the fewest ways laid its first
        // pieces out of the search's order: the slots put back in it.
        Slots s = found;
        if (orbit->x >= 0)
            s[static_cast<std::size_t>(n - 1)] = static_cast<std::uint16_t>(orbit->x);
        toSlotOrder(l, s, n);
        const Key own = keyOf(l, s, n);
        if (q.distinct) {
            for (std::size_t h : orbit->keeps)
                if (keyOf(l, imageSlots(l, h, s, n), n) < own) return true;
            ++mine.count;
            shared.found.fetch_add(1, std::memory_order_relaxed);
            if (!collect) return true;
            Record first{own, s};
            for (std::size_t g = 1; g < l.symmetryCount(); ++g) {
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
    }
};

// The threads' harvests as one, the records sorted when collected.
Harvest merged(std::vector<Harvest>& parts, bool collect) {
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

// The placements a search from (covered, freePieces) makes, as one random
// path down it tells (Knuth's estimate of the size of a tree: the number of
// placements tried at each depth of the path, each times the product of
// those tried above it). The mean over many paths is the size.
double pathEstimate(const Layout& l, CellSet covered, std::uint32_t freePieces, std::uint64_t& seed,
                    std::uint64_t& made) {
    struct Child {
        CellSet covered;
        std::uint32_t pieces;
    };
    std::vector<Child> children;
    auto sink = [&](const Slots&, CellSet c, std::uint32_t f, int) {
        children.push_back({c, f});
        return true;
    };
    Shared none;
    const std::function<bool()> noPoll;
    Poller poller(none, noPoll);
    Slots slots{};
    double size = 0, weight = 1;
    for (int depth = 0; covered != fullBoard; ++depth) {
        children.clear();
        walkFrom(l, poller, sink, slots, covered, freePieces, depth, depth + 1);
        made += children.size();
        size += weight * static_cast<double>(children.size());
        if (children.empty()) break;
        weight *= static_cast<double>(children.size());
        seed = seed * 6364136223846793005u + 1442695040888963407u; // a fixed sequence
        const Child& c = children[(seed >> 33) % children.size()];
        covered = c.covered;
        freePieces = c.pieces;
    }
    return size;
}

} // namespace

double harvestPolls(const Problem& p) {
    const std::vector<Orbit> orbits = startsOf(p);
    std::vector<std::pair<CellSet, std::uint32_t>> roots;
    for (const Orbit& o : orbits) {
        CellSet covered = startCells(p);
        std::uint32_t freePieces = startPieces(p);
        if (o.x >= 0) {
            covered |= p.layout.at(o.x).cells;
            freePieces &= ~(1u << 1);
        }
        roots.emplace_back(covered, freePieces);
    }
    // Paths are taken in rounds, one from each orbit, until 16384 are taken
    // or those taken have made a sixteenth of the placements they estimate.
    const int rounds = std::max(64, 16384 / static_cast<int>(roots.size()));
    std::uint64_t seed = 1, made = 0;
    double sum = 0;
    int round = 1;
    for (;; ++round) {
        for (const auto& [covered, freePieces] : roots)
            sum += pathEstimate(p.layout, covered, freePieces, seed, made);
        if (round == rounds || (round % 64 == 0 && static_cast<double>(made) * 16 > sum / round))
            break;
    }
    return sum / round / pollEvery;
}

bool cutsFewestFirst(const Problem& p) {
    return p.layout.shape.isSolid();
}

bool xKept(const Problem& p) {
    return p.layout.symmetryCount() > 1 && (p.fixedPieces & 2u) == 0;
}

std::size_t threadsFor(const TilingQuery& q) {
    return q.threads > 0 ? static_cast<std::size_t>(q.threads)
                         : std::max(1u, std::thread::hardware_concurrency());
}

Harvest harvest(const Problem& p, const TilingQuery& q, Shared& shared, bool collect) {
    const Layout& l = p.layout;
    const int n = p.free;
    const std::vector<Orbit> orbits = startsOf(p);
    const std::vector<Job> jobs =
        cutsFewestFirst(p) ? fewestFirst(p, orbits) : jobsOf(p, orbits, 2);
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
        Gatherer sink{l, q, shared, collect, n, parts[me]};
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
            sink.orbit = jobs[j].orbit;
            Slots slots = jobs[j].slots;
            if (!walkFrom(l, poller, sink, slots, jobs[j].covered, jobs[j].pieces, jobs[j].depth))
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

    return merged(parts, collect);
}

} // namespace kavelo
