// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/fonts.h"

#include <QFontMetricsF>
#include <QStringList>

#include <algorithm>

namespace kavelo {

namespace {

// How much the Gothic stand-in is narrowed, in percent of its own width.
int gothicStretch = 100;

// The stand-in's letters are wider than those of the face the windows were
// laid out for, so it is narrowed until the texts whose widths the forms store
// come out at those widths. Everything then fits where the forms place it.
int stretchToStoredWidths() {
    struct Stored {
        const char* text;
        int pixelHeight, width;
    };
    const Stored stored[] = {
        {"wait", 12, 21}, {"Min", 12, 18}, {"Max", 12, 21}, {"AnswerNo.", 15, 69}};
    qreal measured = 0, wanted = 0;
    for (const Stored& s : stored) {
        QFont f("MS PGothic");
        f.setPixelSize(s.pixelHeight);
        measured += QFontMetricsF(f).horizontalAdvance(QLatin1String(s.text));
        wanted += s.width;
    }
    return measured > 0 ? std::clamp(qRound(100 * wanted / measured), 50, 100) : 100;
}

} // namespace

void registerFontSubstitutes() {
    QFont::insertSubstitutions("MS PGothic", QStringList() << "IPAPGothic"
                                                           << "IPAGothic"
                                                           << "Sans Serif");
    QFont::insertSubstitutions("MS Mincho", QStringList() << "IPAMincho"
                                                          << "IPAPMincho"
                                                          << "Serif");
    gothicStretch = stretchToStoredWidths();
}

QFont windowFont(int pixelHeight) {
    QFont f("MS PGothic");
    f.setPixelSize(pixelHeight);
    f.setStretch(gothicStretch);
    return f;
}

QFont titleFont() {
    QFont f("MS Mincho");
    f.setPixelSize(37);
    f.setBold(true);
    return f;
}

} // namespace kavelo
