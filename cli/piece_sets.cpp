// SPDX-License-Identifier: GPL-3.0-or-later
// The named sets of pieces, each drawn as a pieces file and read by the one
// reader of pieces files.
#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "cli/pieces_file.h"

namespace kavelo::cli {

namespace {

// The twelve pentominoes, as the window has them: its order X W T Z N F U Y
// V L I P, each drawn in its first orientation.
constexpr std::string_view pentominoes = R"(
.X. WW. T.. ..Z N. .F.
XXX .WW TTT ZZZ N. FFF
.X. ..W T.. Z.. NN F..
                .N

UU Y. VVV LL I P.
U. YY V.. L. I PP
UU Y. V.. L. I PP
   Y.     L. I
             I
)";

// What the eighteen one-sided pentominoes add to the twelve, none of which
// is turned over: the mirror images of the six that differ from theirs,
// named by the small letters (each drawn as its capital's mirror image).
constexpr std::string_view oneSidedPentominoes = R"(
z.. .n .f. .y ll .p
zzz .n fff yy .l pp
..z nn ..f .y .l pp
    n.     .y .l

X: one-sided
W: one-sided
T: one-sided
Z: one-sided
N: one-sided
F: one-sided
U: one-sided
Y: one-sided
V: one-sided
L: one-sided
I: one-sided
P: one-sided
z: one-sided
n: one-sided
f: one-sided
y: one-sided
l: one-sided
p: one-sided
)";

// The five tetrominoes, named by the letters they look like.
constexpr std::string_view tetrominoes = R"(
IIII OO TTT .SS LLL
.... OO .T. SS. L..
)";

// The seven one-sided tetrominoes: the five, none turned over, and the
// mirror images Z of S and J of L.
constexpr std::string_view oneSidedTetrominoes = R"(
IIII OO TTT .SS ZZ. LLL JJJ
.... OO .T. SS. .ZZ L.. ..J

I: one-sided
O: one-sided
T: one-sided
S: one-sided
Z: one-sided
L: one-sided
J: one-sided
)";

// The 35 hexominoes, each lying wider than tall, named A to Z and then 1 to 9
// in order of their bounding box: the widest first, then the tallest.
constexpr std::string_view hexominoes = R"(
AAAAAA B.... CCCCC DDDDD .EEEE ..FFF
...... BBBBB ..C.. ...D. EE... FFF..

G... H... I... J... K... LLLL .MMM ..NN
GGGG H... IIII JJJJ KKKK ..L. MM.. NNN.
G... HHHH .I.. ..J. ...K ..L. M... N...

.OOO .P.. ..QQ ..R. ..SS .TTT ..UU VV..
OO.. PPPP QQQ. RRRR SSS. .T.. .UU. VVVV
.O.. .P.. .Q.. .R.. ..S. TT.. UU.. ....

WWWW X.XX Y.Y. ZZZZ .111 222 33. 444
W..W XXX. YYYY .ZZ. 111. 22. 333 4..
.... .... .... .... .... 2.. 3.. 44.

5.5 66. 77. 8.8 999
555 666 77. 888 999
5.. .6. .77 .8. ...
)";

// What the 29 pentacubes, each once, none mirrored, add to the twelve
// pentominoes lying flat (turning one over is a turn in space): the eleven
// that are not flat, each lying on two layers: A B C D E G, the six whose
// mirror image differs from them, then H J K M Q, the five others, each group
// the widest first; last the mirror images of the six, named by the small
// letters and drawn as their capital's mirror.
constexpr std::string_view pentacubes = R"(
A.. BBB CC. DDD EE. GG. HHH JJJ KKK MM
AAA .B. .CC ..D .E. ... H.. .J. ... M.
--------------------------------------
A.. B.. C.. D.. .EE .G. H.. .J. .K. M.
... ... ... ... ... .GG ... ... .K. M.

Q. ..a bbb .cc ddd .ee .gg
QQ aaa .b. cc. d.. .e. ...
--------------------------
QQ ..a ..b ..c ..d ee. .g.
.. ... ... ... ... ... gg.

A: one-sided
B: one-sided
C: one-sided
D: one-sided
E: one-sided
G: one-sided
a: one-sided
b: one-sided
c: one-sided
d: one-sided
e: one-sided
g: one-sided
)";

} // namespace

std::optional<std::string> pieceSetText(std::string_view name) {
    // Each set's drawings and lines, in order; the one-sided pentominoes and
    // the pentacubes begin with the twelve.
    const std::vector<std::string_view> parts[] = {
        {pentominoes}, {pentominoes, oneSidedPentominoes}, {tetrominoes}, {oneSidedTetrominoes},
        {hexominoes},  {pentominoes, pentacubes}};
    static_assert(std::size(parts) == std::size(pieceSetNames));
    const auto* it = std::find(std::begin(pieceSetNames), std::end(pieceSetNames), name);
    if (it == std::end(pieceSetNames)) return std::nullopt;
    std::string text;
    for (const std::string_view part : parts[it - std::begin(pieceSetNames)])
        text += part;
    return text;
}

std::optional<std::vector<DrawnPiece>> namedPieceSet(std::string_view name) {
    const auto text = pieceSetText(name);
    if (!text) return std::nullopt;
    return std::get<std::vector<DrawnPiece>>(parsePiecesText(*text));
}

} // namespace kavelo::cli
