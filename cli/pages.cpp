// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/pages.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ostream>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "cli/cli.h"
#include "cli/pieces_file.h"
#include "cli/shown.h"
#include "cli/svg.h"

namespace kavelo::cli {

// Writes the pictures of a search as a run of SVG files sharing one base name, and clears away
// further pages left under it. The core writePages builds the header, works out how many pictures
// fit on a page, writes each page to a WholeFile, and commits them in a second pass, so a failure
// while writing leaves every target as it was. The page line put in the header is also what
// isOurPage later looks for, so the wording of the two must change together. pageName gives the
// names for both writing and removal.
std::string pageName(std::string_view target, std::size_t k) {
    std::string name(target);
    if (k <= 1) return name;
    const auto slash = name.rfind('/');
    const std::size_t baseStart = slash == std::string::npos ? 0 : slash + 1;
    auto dot = name.rfind('.');
    // A dot in a directory name or at the start of the base name begins no extension, so the
    // number goes at the end: page 2 of "out.d/tiles" is "out.d/tiles-2", while "tiles.svg" gives
    // "tiles-2.svg".
    if (dot == std::string::npos || dot <= baseStart) dot = name.size();
    return name.substr(0, dot) + '-' + std::to_string(k) + name.substr(dot);
}

std::string svgTitle(Options const& o, BoardShape const& board, std::uint64_t listed,
                     bool stopped) {
    const bool otherPieces = o.pieces != pieceSetNames[0];
    // A board is quoted as it was given unless it is a named one, or a box used with other pieces;
    // those two are described by their sides.
    std::string what = !namedBoard(o.board) && !(otherPieces && anyBox(o.board))
                           ? (board.isSolid() ? "the solid " : "the board ") + quote(o.board)
                       : board.isSolid() ? "the " + std::to_string(board.layers) + " \u00d7 " +
                                               std::to_string(board.rows) + " \u00d7 " +
                                               std::to_string(board.columns) + " box"
                                         : "the " + std::to_string(board.rows) + " \u00d7 " +
                                               std::to_string(board.columns) + " board";
    if (otherPieces) {
        const bool named = std::find(std::begin(pieceSetNames), std::end(pieceSetNames),
                                     o.pieces) != std::end(pieceSetNames);
        what += " with the pieces " + (named ? std::string(o.pieces) : quote(o.pieces));
    }
    if (stopped && listed == 0) return "The search was stopped before it found a tiling of " + what;
    // Three distinct tilings of a 6 by 10 board read "The first 3 tilings, one of each kind, of
    // the 6 × 10 board".
    std::string s = listed == 0   ? "No tiling"
                    : listed == 1 ? "The first tiling"
                                  : "The first " + std::to_string(listed) + " tilings";
    if (o.distinct) s += listed == 1 ? " of its kind" : ", one of each kind,";
    s += " of " + what;
    if (stopped) s += ", found before the search was stopped";
    return s;
}

int cannotWrite(std::ostream& err, std::string const& name, int why) {
    err << "kavelo-cli: cannot write " << quote(name) << ": " << std::strerror(why) << '\n'
        << std::flush;
    return exitWriteFailed;
}

namespace {

// The line of the header that numbers page k of `pages`, showing tilings
// [from, to).
std::string pageLine(std::size_t k, std::size_t pages, std::size_t from, std::size_t to) {
    // The range is half open and counts from 0, the text counts from 1 and includes both ends:
    // [20, 40) reads "tilings 21 to 40".
    return "Page " + std::to_string(k) + " of " + std::to_string(pages) + ": tilings " +
           std::to_string(from + 1) + " to " + std::to_string(to);
}

// Whether the file `name` is page k of this program's: a regular file, not
// reached through a symbolic link, that begins as every page does and says
// it is page k in its header.
bool isOurPage(std::string const& name, std::size_t k) {
    // O_NOFOLLOW makes the open fail on a symbolic link, and O_NONBLOCK keeps it from waiting on a
    // FIFO that has no writer.
    const int fd = ::open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    std::string head(4096, '\0');
    ssize_t got = -1;
    // The type is asked of the open descriptor, so the file tested is the file read.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) got = ::read(fd, head.data(), head.size());
    ::close(fd);
    if (got <= 0) return false;
    head.resize(static_cast<std::size_t>(got));
    // The " of " after the number keeps page 2 from matching "Page 20 of". The page line has to
    // lie within the first 4096 bytes to be found.
    return head.rfind(svgPageStart, 0) == 0 &&
           head.find(">Page " + std::to_string(k) + " of ") != std::string::npos;
}

} // namespace

void removeLaterPages(std::string const& target, std::size_t pages) {
    // A gap ends the removal: with pages 4 and 6 present but not 5, page 6 stays.
    for (std::size_t k = pages + 1;; ++k) {
        const std::string name = pageName(target, k);
        if (!isOurPage(name, k)) return;
        ::unlink(name.c_str());
    }
}

int writePages(Options const& opts, BoardShape const& board, std::size_t count,
               std::function<SvgPicture(std::size_t)> const& picture,
               std::vector<SvgLegendEntry> const& legend, bool hatched, bool stopped,
               WholeFile& firstPage, std::ostream& err) {
    // The header: the title, the page's number when there are several, and
    // what the pictures need said.
    std::vector<std::string> header{svgTitle(opts, board, count, stopped)};
    if (board.isSolid())
        header.emplace_back("Each solid's layers side by side, layer 0 at the left");
    if (hatched) header.emplace_back("Hatched: the pieces fixed before the search");
    const std::size_t rows = legendRows(legend.size());
    std::size_t perPage = svgPageCapacity(board, header.size(), rows);
    const bool numbered = count > perPage;
    // The page line takes room of its own, so the capacity is worked out again with one more
    // header line.
    if (numbered) perPage = svgPageCapacity(board, header.size() + 1, rows);
    // Rounds up: 45 pictures at 20 a page make (45 + 19) / 20 = 3 pages. With no picture there is
    // still one page, which carries the title.
    const std::size_t pages = std::max<std::size_t>((count + perPage - 1) / perPage, 1);

    std::vector<WholeFile> files;
    // The caller's firstPage is moved from here, whatever the outcome.
    files.push_back(std::move(firstPage));
    for (std::size_t k = 1; k <= pages; ++k) {
        if (k > 1) {
            files.emplace_back();
            if (const int why = files.back().begin(pageName(*opts.svg, k)))
                return cannotWrite(err, files.back().target(), why);
        }
        const std::size_t from = (k - 1) * perPage, to = std::min(count, k * perPage);
        std::vector<std::string> lines = header;
        // The page line goes right after the title, which is always the first entry of the header.
        if (numbered) lines.insert(lines.begin() + 1, pageLine(k, pages, from, to));
        if (const int why = files.back().write(svgPage(board, picture, from, to, lines, legend)))
            return cannotWrite(err, files.back().target(), why);
    }
    // Commits go in page order, and a failure here leaves the pages before it already in place.
    for (WholeFile& f : files)
        if (const int why = f.commit()) return cannotWrite(err, f.target(), why);
    if (files.front().besideTarget()) removeLaterPages(files.front().target(), pages);
    return exitOk;
}

int writePages(Options const& opts, BoardShape const& board, std::vector<Fix> const& fixes,
               std::vector<Tiling> const& drawn, bool stopped, WholeFile& firstPage,
               std::ostream& err) {
    std::uint32_t fixedPieces = 0;
    // Bit p stands for piece p, so fixing pieces 1 and 3 gives binary 1010.
    for (Fix const& f : fixes)
        fixedPieces |= 1u << f.piece;
    return writePages(
        opts, board, drawn.size(),
        [&](std::size_t i) { return svgPictureOf(board, drawn[i], fixedPieces); }, defaultLegend(),
        fixedPieces != 0, stopped, firstPage, err);
}

} // namespace kavelo::cli
