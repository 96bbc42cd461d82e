// SPDX-License-Identifier: GPL-3.0-or-later
// Every text of the main window, the options dialog and the About box stays
// readable under a dark desktop theme: the texts on the form's own fixed
// colours keep the form's own text colour, the rest follow the theme.
#include <QtTest>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QStyleOptionButton>
#include <cmath>
#include <map>

#include "forms_fixture.h"

using namespace kavelo;
using namespace kavelo::testing;

namespace {

// A dark theme's colours, as a desktop's dark theme hands them to Qt.
QPalette darkPalette() {
    QPalette p;
    const QColor window(53, 53, 53), base(35, 35, 35), light(238, 238, 238);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, light);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::Text, light);
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::ButtonText, light);
    p.setColor(QPalette::BrightText, Qt::red);
    p.setColor(QPalette::Highlight, QColor(42, 130, 218));
    p.setColor(QPalette::HighlightedText, Qt::black);
    p.setColor(QPalette::Light, QColor(80, 80, 80));
    p.setColor(QPalette::Midlight, QColor(66, 66, 66));
    p.setColor(QPalette::Mid, QColor(40, 40, 40));
    p.setColor(QPalette::Dark, QColor(25, 25, 25));
    p.setColor(QPalette::Shadow, Qt::black);
    return p;
}

// Relative luminance and contrast ratio as the web's accessibility
// guidelines define them: 1 (no contrast) to 21 (black on white).
double luminance(QRgb c) {
    const auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}
double contrast(QRgb a, QRgb b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast of a text's ink against what lies under it: the pixels that
// change when the text is blanked, each against what is there without the
// text; the best of them (a pixel wholly inside a stroke, not an
// anti-aliased edge). 0 if the text leaves no ink at all.
template <class Control> double inkContrast(Control* c) {
    QWidget* window = c->window();
    const QRect place(c->mapTo(window, QPoint(0, 0)), c->size());
    const QImage with = window->grab(place).toImage();
    const QString text = c->text();
    c->setText(QString());
    const QImage without = window->grab(place).toImage();
    c->setText(text);
    double best = 0;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            if (with.pixel(x, y) != without.pixel(x, y))
                best = std::max(best, contrast(with.pixel(x, y), without.pixel(x, y)));
    return best;
}

// The same for a menu title of the bar, whose width follows its text: its
// ink against the colour most of its box has.
double inkContrast(QMenuBar* bar, QAction* title) {
    const QImage box = bar->grab(bar->actionGeometry(title)).toImage();
    std::map<QRgb, int> seen;
    for (int y = 0; y < box.height(); ++y)
        for (int x = 0; x < box.width(); ++x)
            ++seen[box.pixel(x, y)];
    const QRgb ground = std::max_element(seen.begin(), seen.end(), [](auto a, auto b) {
                            return a.second < b.second;
                        })->first;
    double best = 0;
    for (const auto& [colour, n] : seen)
        best = std::max(best, contrast(colour, ground));
    return best;
}

} // namespace

class DarkThemeTest : public FormsTest {
    Q_OBJECT

    // Every text shown in window w, but for the ones listed as decoration.
    void everyTextReadable(QWidget* w, const QList<QWidget*>& decoration = {}) {
        int texts = 0;
        const auto check = [&](auto* c) {
            if (!c->isVisible() || c->text().isEmpty() || decoration.contains(c)) return;
            ++texts;
            const double ratio = inkContrast(c);
            QVERIFY2(ratio >= 4.5, qPrintable(QString("\"%1\" in %2: contrast %3:1")
                                                  .arg(c->text(), w->windowTitle())
                                                  .arg(ratio, 0, 'f', 2)));
        };
        for (QLabel* l : w->findChildren<QLabel*>())
            check(l);
        for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
            check(b);
        QVERIFY(texts > 0);
    }

  private slots:
    // The title panel (silver) and the window (light green) are the form's
    // own colours: their texts are the form's black, not the theme's light
    // text. The Solve button and the menu bar are the theme's own.
    void mainWindow() {
        QCOMPARE(QApplication::palette().color(QPalette::WindowText), QColor(238, 238, 238));
        // The white copy of the title is its shadow, not a text to be read.
        everyTextReadable(form, {form->Label4});
        for (QAction* title : form->menuBar()->actions()) {
            const double ratio = inkContrast(form->menuBar(), title);
            QVERIFY2(ratio >= 4.5, qPrintable(QString("menu \"%1\": contrast %2:1")
                                                  .arg(title->text())
                                                  .arg(ratio, 0, 'f', 2)));
        }
    }

    // The dialogs have no colours of their own: the theme's throughout.
    void optionsDialog() {
        QVERIFY(openOptions());
        everyTextReadable(dlg);
    }

    // The lines that make out the controls (not texts: 3:1 is enough) can be
    // told from the dialog: each side of an unchecked check box's box, and
    // each of the track bar's 21 tick marks.
    void optionsControlsCanBeSeen() {
        QVERIFY(openOptions());
        const QRgb window = dlg->palette().color(QPalette::Window).rgb();
        for (QCheckBox* box : dlg->findChildren<QCheckBox*>()) {
            box->setChecked(false);
            QStyleOptionButton opt;
            opt.initFrom(box);
            const QRect r = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opt, box);
            const QImage img = box->grab().toImage();
            const QPoint mid = r.center();
            for (QPoint side : {QPoint(mid.x(), r.top()), QPoint(mid.x(), r.bottom()),
                                QPoint(r.left(), mid.y()), QPoint(r.right(), mid.y())}) {
                const double ratio = contrast(img.pixel(side), window);
                QVERIFY2(ratio >= 3, qPrintable(QString("\"%1\" box's edge at (%2, %3): %4:1")
                                                    .arg(box->text())
                                                    .arg(side.x())
                                                    .arg(side.y())
                                                    .arg(ratio, 0, 'f', 2)));
            }
        }
        // The ticks lie below the groove: columns there with ink that can be seen.
        const QImage bar = dlg->waitTrkBar->grab().toImage();
        int ticks = 0;
        bool inTick = false;
        for (int x = 0; x < bar.width(); ++x) {
            bool seen = false;
            for (int y = bar.height() - 6; y < bar.height(); ++y)
                seen |= contrast(bar.pixel(x, y), window) >= 3;
            ticks += seen && !inTick;
            inTick = seen;
        }
        QCOMPARE(ticks, 21);
    }

    void aboutBox() {
        form->Kavelo1->trigger();
        QVERIFY(about->isVisible());
        everyTextReadable(about);
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setPalette(darkPalette());
    DarkThemeTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "dark_theme_test.moc"
