#include "app/fonts.h"

#include <QStringList>

namespace kavelo {

void registerFontSubstitutes() {
    QFont::insertSubstitutions("MS PGothic", QStringList() << "IPAPGothic"
                                                           << "IPAGothic"
                                                           << "Sans Serif");
    QFont::insertSubstitutions("MS Mincho", QStringList() << "IPAMincho"
                                                          << "IPAPMincho"
                                                          << "Serif");
}

QFont windowFont(int pixelHeight) {
    QFont f("MS PGothic");
    f.setPixelSize(pixelHeight);
    return f;
}

QFont titleFont() {
    QFont f("MS Mincho");
    f.setPixelSize(37);
    f.setBold(true);
    return f;
}

} // namespace kavelo
