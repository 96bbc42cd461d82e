// SPDX-License-Identifier: GPL-3.0-or-later
#include "checks.h"

#include <QJsonArray>
#include <QRegularExpression>

#include "model/board.h"
#include "model/search.h"
#include "support/colors.h"

namespace kavelo::testing {
namespace {

// An element that is not a number becomes 0, so positions are kept; a value that is not an array
// gives an empty list.
QList<int> intsOf(const QJsonValue& v) {
    QList<int> out;
    for (const QJsonValue& e : v.toArray())
        out.append(e.toInt());
    return out;
}

// The board laid out by hand: walls, the empty playing cells, and the given
// placements (cell, orientation) numbered by their pieces.
QList<int> boardWith(const QList<std::pair<int, int>>& placements) {
    // Laid from scratch with the model's own functions, so a comparison shows where the running
    // program's board has drifted from its placements. The orientations are numbered across all
    // pieces, and the caller must have checked their range.
    std::int16_t cells[boardCells];
    clearBoard(cells);
    for (auto [cell, orient] : placements)
        writePlacement(cells, cell, orient, pieceOfOrient[orient]);
    return QList<int>(cells, cells + boardCells);
}

// Six rows of ten columns. The cell in column 3, row 2 is number 3 * 8 + 2 = 26. An empty cell
// shows as a dot, and a number that is neither 0 nor a piece as a question mark.
QString boardText(const QList<int>& b) {
    QString s;
    for (int row = 0; row < 6; ++row) {
        s += "\n    ";
        for (int col = 1; col <= 10; ++col) {
            const int v = b.value(col * 8 + row);
            s += v > 0 && v <= pieceCount ? QChar(pieceLetter[v]) : v == 0 ? QChar('.') : '?';
        }
    }
    return s;
}

// The band two pixels wide along the inside of a region's edge.
QRegion innerBand(const QRegion& r) {
    // A pixel is inside if the points two pixels away on all four sides belong to the region too.
    // Of a square of 20 pixels the middle 16 by 16 is taken away and the band stays.
    return r.subtracted(r.translated(2, 0) & r.translated(-2, 0) & r.translated(0, 2) &
                        r.translated(0, -2));
}

} // namespace

// `orient` counts from 1 within the piece, and orientBase turns it into the number across all
// pieces. The first cell lies at (x, y) and the others at steps from it: from (100, 60), a step of
// one column right and one row up adds the square at (120, 40). Numbers out of range give an empty
// region.
QRegion pieceShape(int p, int orient, int x, int y) {
    if (p < 1 || p > pieceCount || orient < 1 || orient > orientCount[p]) return {};
    const int o = orientBase[p] + orient;
    constexpr int side = 20; // of a cell on the surface
    QRegion r(x, y, side, side);
    for (int off : orientOffsets[o]) {
        const auto [dcol, drow] = stepOf(off);
        r += QRect(x + dcol * side, y + drow * side, side, side);
    }
    return r;
}

// Compares the parts of one report with each other and returns a line for each contradiction, so
// an empty list means they agree. It goes on after most findings, so one fault in the program may
// give several lines.
QStringList checkState(const QJsonObject& s) {
    QStringList bad;
    const bool inSearch = s["inSearch"].toInt() > 0;
    const int state = s["solveState"].toInt();
    const int depth = s["depth"].toInt(), fixedCount = s["fixedCount"].toInt();
    const QList<int> board = intsOf(s["board"]), cellStack = intsOf(s["cellStack"]),
                     orientStack = intsOf(s["orientStack"]), pieceUsed = intsOf(s["pieceUsed"]);
    const QJsonArray pieces = s["pieces"].toArray();
    const QString label = s["label"].toString();

    if (state < stFresh || state > stBroken) bad << QString("solveState is %1").arg(state);
    // The depth may be one past the last piece: that is where it stands when all pieces are
    // placed.
    if (depth < 0 || depth > pieceCount + 1 || board.size() != boardCells ||
        pieces.size() != pieceCount) {
        bad << QString("depth %1 out of range, or a malformed report").arg(depth);
        // The checks below need a whole board and a record for every piece.
        return bad;
    }

    // The pieces: region, brush, and the fixed ones in the first slots.
    QList<std::pair<int, int>> fixed;
    for (int p = 1; p <= pieceCount; ++p) {
        const QJsonObject rec = pieces[p - 1].toObject();
        const int orient = rec["orient"].toInt(), x = rec["x"].toInt(), y = rec["y"].toInt();
        if (regionFrom(rec["rgn"]) != pieceShape(p, orient, x, y))
            bad << QString("piece %1's region is not its orientation %2 at (%3, %4)")
                       .arg(p)
                       .arg(orient)
                       .arg(x)
                       .arg(y);
        const bool placed = rec["placed"].toBool();
        if (rec["fill"].toString() != (placed ? "fixed" : "free"))
            bad << QString("piece %1 is %2 but its brush is %3")
                       .arg(p)
                       .arg(placed ? "fixed" : "free", rec["fill"].toString());
        // Collected in ascending order of piece number. The check of the slots below relies on
        // this: the fixed pieces must fill slots 1, 2 and so on in that same order.
        if (placed) fixed.append({rec["cell"].toInt(), orientBase[p] + orient});
    }
    if (fixedCount != fixed.size())
        bad << QString("fixedCount is %1 with %2 pieces fixed").arg(fixedCount).arg(fixed.size());
    for (int slot = 1; slot <= fixed.size() && slot < cellStack.size(); ++slot)
        if (cellStack[slot] != fixed[slot - 1].first || orientStack[slot] != fixed[slot - 1].second)
            bad << QString("slot %1 does not hold the fixed piece %2")
                       .arg(slot)
                       .arg(pieceOfOrient[fixed[slot - 1].second]);

    // The board against the slots the search has filled.
    // Stopped, slots 1..depth-1 are on the board; a complete search has gone
    // back to depth = fixedCount; inside the search the piece in slot depth is
    // placed but not yet counted.
    int lastSlot = depth - 1;
    // Capped because at depth pieceCount + 1 there is no slot of that number.
    if (inSearch)
        lastSlot = std::min<int>(depth, pieceCount);
    else if (state == stComplete)
        lastSlot = depth;
    // With 2 fixed pieces a fresh search stands at depth 3 and a complete one at depth 2; both
    // make lastSlot 2.
    if (!inSearch && (state == stFresh || state == stComplete) && lastSlot != fixedCount)
        bad << QString("a %1 search has depth %2 with %3 fixed pieces")
                   .arg(state == stFresh ? "fresh" : "complete")
                   .arg(depth)
                   .arg(fixedCount);
    if (!inSearch && state == stFound && depth != pieceCount + 1)
        bad << QString("a solution is shown with depth %1").arg(depth);
    QList<std::pair<int, int>> laid;
    QList<int> used(pieceCount + 1, 0);
    for (int slot = 1; slot <= lastSlot; ++slot) {
        const int o = orientStack.value(slot);
        // Checked before it is used as an index. A slot missing from the report reads as 0 and is
        // caught here too.
        if (o < 1 || o > orientTotal) {
            bad << QString("slot %1 holds orientation %2").arg(slot).arg(o);
            continue;
        }
        laid.append({cellStack.value(slot), o});
        used[pieceOfOrient[o]] = 1;
    }
    const QList<int> expected = boardWith(laid);
    // The whole array is compared, walls included, so a stray write outside the playing cells
    // shows as well.
    if (board != expected)
        bad << QString("the board does not hold the pieces of slots 1..%1 (%2 of them fixed): "
                       "it reads%3\n  expected%4")
                   .arg(lastSlot)
                   .arg(fixed.size())
                   .arg(boardText(board), boardText(expected));
    // The program's own marks must agree with the slots: a piece is in use exactly when one of the
    // filled slots holds it.
    for (int p = 1; p <= pieceCount; ++p)
        if ((pieceUsed.value(p) != 0) != (used[p] != 0))
            bad << QString("piece %1 is %2 in use").arg(p).arg(pieceUsed.value(p) ? "" : "not");

    // The controls.
    const bool busy = s["busy"].toBool();
    const bool solve = s["solveEnabled"].toBool(), reset = s["resetEnabled"].toBool();
    // A number, alone or followed by the words for a finished search. The second group is empty
    // when those words are missing, which the checks below use.
    static const QRegularExpression count("^(\\d+)( : complete!)?$");
    const auto m = count.match(label);
    if (!m.hasMatch()) bad << QString("the count label reads \"%1\"").arg(label);
    if (reset != (state == stComplete))
        bad << QString("\"reset\" is %1 in state %2")
                   .arg(reset ? "enabled" : "disabled")
                   .arg(state);
    if (inSearch) {
        if (!busy) bad << "a search runs with busy clear";
        if (solve) bad << "Solve is enabled while a search runs";
        if (!s["cursorBusy"].toBool()) bad << "no hourglass while a search runs";
        if (m.hasMatch() && m.captured(2).size()) bad << "\" : complete!\" during a search";
    } else {
        if (busy) bad << "busy is set while no search runs";
        if (s["cursorBusy"].toBool()) bad << "the hourglass stays after the search";
        if (solve != (state != stComplete))
            bad << QString("Solve is %1 in state %2")
                       .arg(solve ? "enabled" : "disabled")
                       .arg(state);
        // Only outside a search is the number compared with the solutions counted.
        if (m.hasMatch()) {
            if (m.captured(1).toInt() != s["answerCount"].toInt())
                bad << QString("the label reads \"%1\" with %2 solutions counted")
                           .arg(label)
                           .arg(s["answerCount"].toInt());
            if (m.captured(2).size() != 0 && state != stComplete)
                bad << QString("\"%1\" in state %2").arg(label).arg(state);
            if (m.captured(2).size() == 0 && state == stComplete)
                bad << QString("the search is complete but the label reads \"%1\"").arg(label);
        }
    }
    return bad;
}

// Looks only at pixels whose colour the report settles: the insides of pieces where no other piece
// lies, and the board's frame where it is uncovered. So it need not know which piece is drawn on
// top.
QStringList checkPicture(const QJsonObject& s, const QImage& canvas) {
    QStringList bad;
    const QJsonArray pieces = s["pieces"].toArray();
    QRegion regions[pieceCount + 1];
    for (int p = 1; p <= pieceCount; ++p)
        regions[p] = regionFrom(pieces[p - 1].toObject()["rgn"]);
    QRegion ignored;
    // While something is dragged, the edge of its region may show the drag outline, so that band
    // is left out of both checks.
    if (s["pieceDragging"].toBool() || s["btnDragging"].toBool())
        ignored = innerBand(regionFrom(s["dragRgn"]));
    // Without the alpha byte, so that colours compare as plain 0xRRGGBB.
    const auto at = [&](int x, int y) { return canvas.pixel(x, y) & 0xFFFFFFu; };

    for (int p = 1; p <= pieceCount; ++p) {
        const bool placed = pieces[p - 1].toObject()["placed"].toBool();
        QRegion others = ignored;
        for (int i = 1; i <= pieceCount; ++i)
            if (i != p) others += regions[i];
        // The inside of each cell, clear of the black edge.
        QRegion inside;
        // These are the region's own rectangles, and cells side by side may come as one: three in
        // a row, 60 by 20, shrink to 56 by 16.
        for (const QRect& r : regions[p])
            inside += r.adjusted(2, 2, -2, -2);
        // Cut to the canvas, since a piece may lie partly outside it and pixels there cannot be
        // read.
        inside = (inside & canvas.rect()).subtracted(others);
        int wrong = 0;
        QPoint first;
        for (const QRect& r : inside)
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x) {
                    const bool isBlue = at(x, y) == rgbOnly(blue);
                    // A fixed piece must be blue and a free one any other colour. All wrong pixels
                    // are counted, but only the first is kept as the example for the message.
                    if (isBlue != placed && !wrong++) first = QPoint(x, y);
                }
        if (wrong)
            bad << QString("%1 piece %2 has %3 pixels %4 blue, e.g. (%5, %6) is %7")
                       .arg(placed ? "fixed" : "free")
                       .arg(p)
                       .arg(wrong)
                       .arg(placed ? "not" : "drawn")
                       .arg(first.x())
                       .arg(first.y())
                       .arg(at(first.x(), first.y()), 6, 16, QChar('0'));
    }

    const int left = s["boardLeft"].toInt(), top = s["boardTop"].toInt();
    // The frame is 4 pixels wide around the 10 by 6 cells of 20 pixels: 200 + 2 * 4 = 208 and 120
    // + 2 * 4 = 128.
    QRegion ring = QRegion(left - 4, top - 4, 208, 128).subtracted(QRegion(left, top, 200, 120));
    for (int p = 1; p <= pieceCount; ++p)
        ring -= regions[p];
    ring -= ignored;
    for (const QRect& r : ring& canvas.rect())
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (at(x, y) != rgbOnly(gray)) {
                    bad << QString("the frame at (%1, %2) is %3 where no piece lies")
                               .arg(x)
                               .arg(y)
                               .arg(at(x, y), 6, 16, QChar('0'));
                    // One wrong pixel is enough; a badly drawn frame would otherwise give hundreds
                    // of lines.
                    return bad;
                }
    return bad;
}

// The part of the drawing surface that should be seen on the screen, in screen coordinates. It is
// empty while the main window is hidden or minimised.
QRegion exposedSurface(const QJsonObject& s, const QRect& screen) {
    const QJsonObject main = s["main"].toObject();
    if (!main["visible"].toBool() || main["minimized"].toBool()) return {};
    const QRect surface = rectFrom(s["surface"]);
    const QJsonArray canvasSize = s["canvas"].toArray();
    // Cut to the bitmap's size, and below to the screen, so that screenDiffers finds a pixel in
    // both pictures for each point of the result.
    QRegion r =
        surface & QRect(surface.topLeft(), QSize(canvasSize[0].toInt(), canvasSize[1].toInt()));
    r &= screen;
    r -= rectFrom(s["solveButton"]);
    r -= rectFrom(s["panel"]);
    // With room for the window manager's frame, which Qt may not know yet.
    for (const QJsonValue& w : s["windows"].toArray())
        r -= rectFrom(w).adjusted(-8, -32, 8, 8);
    return r;
}

// `region` is in screen coordinates and must lie within both the screen and the canvas, as the
// result of exposedSurface does; the pixels are read without a check. The answer holds every pixel
// that differs and is empty if the pictures agree.
QRegion screenDiffers(const QJsonObject& s, const QImage& canvas, const QRegion& region,
                      int screenWidth, const std::vector<std::uint32_t>& screen) {
    const QPoint origin = rectFrom(s["surface"]).topLeft();
    // The screen shows the focus band and the chosen piece's mark inverted.
    const QRegion inverted = regionFrom(s["overlay"]).translated(origin);
    QRegion differs;
    for (const QRect& r : region)
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                const std::uint32_t shown = screen[static_cast<std::size_t>(y * screenWidth + x)];
                // Exclusive or with 0xFFFFFF inverts a colour: where the overlay lies, a canvas
                // pixel of 0x0000FF must show as 0xFFFF00. The last mask drops the alpha byte,
                // which the screen's pixels do not have.
                const std::uint32_t drawn = (canvas.pixel(x - origin.x(), y - origin.y()) ^
                                             (inverted.contains(QPoint(x, y)) ? 0xFFFFFFu : 0u)) &
                                            0xFFFFFFu;
                if (shown != drawn) differs += QRect(x, y, 1, 1);
            }
    return differs;
}

} // namespace kavelo::testing
