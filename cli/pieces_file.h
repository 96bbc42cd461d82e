// SPDX-License-Identifier: GPL-3.0-or-later
// The pieces the command line tiles with: a named set, or any pieces drawn
// in a pieces file the way a board file draws a board.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kavelo::cli {

// The copies of a piece a tiling uses: a number from 1, or any number (none
// included).
constexpr int anyCopies = 0;

// What a pieces file may hold: each drawing (and each layer of a solid
// drawing) at most maxDrawingSide lines of maxDrawingSide characters and at
// most maxDrawingSide layers, a piece at most maxPieceCells cells, at most
// maxCopies copies of a piece. Names are one character each, so a file
// names at most 61 pieces (the letters, the digits, no small x).
constexpr int maxDrawingSide = 64;
constexpr int maxPieceCells = 64;
constexpr int maxCopies = 9999;

// A cell of a piece: column x from the left, row y from the top, layer z
// from the first.
struct PieceCell {
    int x = 0, y = 0, z = 0;
    friend bool operator==(PieceCell const&, PieceCell const&) = default;
};

struct DrawnPiece {
    char name = 0;                // a letter or a digit, never a small x
    std::vector<PieceCell> cells; // the least x, y and z 0; in reading order (layer, row, column)
    int copies = 1;               // or anyCopies
    bool oneSided = false;        // never turned over
    int line = 0, column = 0;     // where its first cell is drawn, from 1
};

// What is wrong with a pieces file, and where: line and column count from 1;
// column 0 when the problem is the whole line, line 0 when it is no one line.
struct PiecesError {
    std::string problem;
    int line = 0;
    int column = 0;
};

// Pieces drawn as text. A drawing is a run of lines, one row a line; blank
// lines (empty or spaces only) separate drawings. Each letter or digit but a
// small x names a piece, and the cells drawn with one character in one
// drawing are that piece, joined edge to edge (face to face in a solid); '.',
// '#', 'x' and spaces are nothing. Several pieces may share a drawing; a
// solid drawing has its layers separated by a line of one or more '-', rows
// and columns lining up as drawn. After the drawings, one line for each piece
// that is not one copy that may be turned over: "NAME: COUNT", COUNT a number
// from 1 or '*' for any number of copies (none included), optionally followed
// by "one-sided", or "NAME: one-sided"; spaces may stand around each part. A
// line with a colon is such a line, never a drawing. A line may end in
// "\r\n"; a UTF-8 byte-order mark at the start is skipped.
// The pieces come in the set's order: the order in which their names first
// show as the file is read, line by line, each from the left.
std::variant<std::vector<DrawnPiece>, PiecesError> parsePiecesText(std::string_view text);

// The named sets, the default first: "pentominoes" (the window's twelve, in
// its order X W T Z N F U Y V L I P), "one-sided-pentominoes" (18),
// "tetrominoes" (5), "one-sided-tetrominoes" (7), "hexominoes" (35) and
// "pentacubes" (29, for solids).
inline constexpr std::string_view pieceSetNames[] = {"pentominoes", "one-sided-pentominoes",
                                                     "tetrominoes", "one-sided-tetrominoes",
                                                     "hexominoes",  "pentacubes"};

// A named set as the pieces file that draws it, or nothing for any other name.
std::optional<std::string> pieceSetText(std::string_view name);

// A named set's pieces, or nothing for any other name.
std::optional<std::vector<DrawnPiece>> namedPieceSet(std::string_view name);

} // namespace kavelo::cli
