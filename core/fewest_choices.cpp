// SPDX-License-Identifier: GPL-3.0-or-later
#include "fewest_choices.h"

#include <algorithm>
#include <climits>

namespace kavelo {

FewestChoices::FewestChoices(std::vector<bool> empty, std::vector<bool> oneLeft)
    : empty_(std::move(empty)), oneLeft_(std::move(oneLeft)), perCell_(empty_.size(), 0),
      perPiece_(oneLeft_.size(), 0) {}

void FewestChoices::add(int piece, std::span<const int> cells) {
    pieceOf_.push_back(piece);
    ++perPiece_[static_cast<std::size_t>(piece)];
    for (const int c : cells) {
        ++perCell_[static_cast<std::size_t>(c)];
        cells_.push_back(c);
    }
    // Stores the end of this placement's cells, which is also where the next one's start. With the
    // initial 0 there is always one entry more than placements: two of five cells give 0, 5, 10.
    firstCell_.push_back(cells_.size());
}

bool FewestChoices::complete() const {
    return std::find(empty_.begin(), empty_.end(), true) == empty_.end();
}

FewestChoices::Choice FewestChoices::fewest() const {
    Choice out;
    int best = INT_MAX;
    for (std::size_t c = 0; c < empty_.size(); ++c)
        if (empty_[c] && perCell_[c] < best) best = perCell_[c], out.cell = static_cast<int>(c);
    // The strict comparison lets a piece win only with fewer placements than the best cell.
    // Resetting cell to -1 then leaves just one of the two set.
    for (std::size_t p = 0; p < oneLeft_.size(); ++p)
        if (oneLeft_[p] && perPiece_[p] < best)
            best = perPiece_[p], out.piece = static_cast<int>(p), out.cell = -1;
    // A count of zero is a dead end with no placements to collect, so the list stays empty.
    if (best == 0) return out;
    for (std::size_t k = 0; k < pieceOf_.size(); ++k) {
        const auto from = cells_.begin() + static_cast<std::ptrdiff_t>(firstCell_[k]);
        const auto to = cells_.begin() + static_cast<std::ptrdiff_t>(firstCell_[k + 1]);
        // A chosen piece selects the placements that lay it; otherwise those covering the chosen
        // cell are taken.
        if (out.piece >= 0 ? pieceOf_[k] == out.piece : std::find(from, to, out.cell) != to)
            out.placements.push_back(static_cast<int>(k));
    }
    return out;
}

} // namespace kavelo
