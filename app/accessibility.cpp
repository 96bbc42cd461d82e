// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/accessibility.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QDialog>
#include <QFocusFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include "app/Unit1.h"
#include "model/board.h"
#include "model/search.h"
#include "model/solve.h"
#include "placement/placement.h"
#include "platform/image_control.h"

namespace kavelo {
namespace {

// Set on a widget that is not there for a screen reader.
constexpr const char* unseenProperty = "kaveloUnseen";

bool unseen(const QObject* o) {
    return o->property(unseenProperty).toBool();
}

// A widget's children as a screen reader sees them: as Qt lists them (no
// windows, menus or focus frames), less the unseen ones.
QList<QWidget*> seenChildren(const QWidget* w) {
    QList<QWidget*> seen;
    for (QObject* o : w->children()) {
        auto* c = qobject_cast<QWidget*>(o);
        if (c && !c->isWindow() && !qobject_cast<QMenu*>(c) && !qobject_cast<QFocusFrame*>(c) &&
            !unseen(c))
            seen.append(c);
    }
    return seen;
}

// Qt's interface of a plain widget, with the unseen children left out.
class SeenChildrenOnly : public QAccessibleWidget {
  public:
    using QAccessibleWidget::QAccessibleWidget;
    int childCount() const override { return int(seenChildren(widget()).size()); }
    QAccessibleInterface* child(int index) const override {
        const QList<QWidget*> seen = seenChildren(widget());
        return index >= 0 && index < seen.size()
                   ? QAccessible::queryAccessibleInterface(seen[index])
                   : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* c) const override {
        return c ? int(seenChildren(widget()).indexOf(qobject_cast<QWidget*>(c->object()))) : -1;
    }
};

// The windows a screen reader finds in the program: those that are shown.
// (Qt's own list keeps a dialog that has been closed.)
QList<QObject*> shownWindows() {
    QList<QObject*> shown;
    for (QWindow* w : QGuiApplication::topLevelWindows()) {
        if (!w->isVisible() || w->type() == Qt::Popup || w->type() == Qt::Desktop) continue;
        if (QAccessibleInterface* root = w->accessibleRoot())
            if (root->object()) shown.append(root->object());
    }
    return shown;
}

class ShownWindowsOnly : public QAccessibleApplication {
  public:
    int childCount() const override { return int(shownWindows().size()); }
    QAccessibleInterface* child(int index) const override {
        const QList<QObject*> shown = shownWindows();
        return index >= 0 && index < shown.size()
                   ? QAccessible::queryAccessibleInterface(shown[index])
                   : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* c) const override {
        return c ? int(shownWindows().indexOf(c->object())) : -1;
    }
};

// The drawing surface is a canvas; a plain frame (the title panel, a bevel)
// a pane and a dialog a dialog, each listing only the children that are
// seen. The application lists only the windows that are shown. Everything
// else keeps Qt's own interface.
QAccessibleInterface* interfaceFor(const QString&, QObject* o) {
    if (o == qApp) return new ShownWindowsOnly;
    auto* w = qobject_cast<QWidget*>(o);
    if (!w) return nullptr;
    if (qobject_cast<ImageControl*>(w)) return new SeenChildrenOnly(w, QAccessible::Canvas);
    if (qobject_cast<QDialog*>(w)) return new SeenChildrenOnly(w, QAccessible::Dialog);
    if (QString(w->metaObject()->className()) == "QFrame")
        return new SeenChildrenOnly(w, QAccessible::Pane);
    return nullptr;
}

// Tells a screen reader that a text of w changed (Qt does not, for the
// texts a program sets).
void announce(QWidget* w, QAccessible::Event what) {
    QAccessibleEvent e(w, what);
    QAccessible::updateAccessibility(&e);
}

// While a search runs, the board is described again a few times a second:
// its count changes far faster than anyone can listen.
QTimer* searchTicker = nullptr;
constexpr int searchTickMs = 250;

QString countOf(int n, const char* one, const char* many) {
    return n == 1 ? QString("1 %1").arg(one) : QString("%1 %2").arg(n).arg(many);
}

// What the picture shows, from the state its owners keep.
QString boardDescription() {
    QString text;
    if (busy)
        text =
            QString("Searching: %1 found so far.").arg(countOf(answerCount, "tiling", "tilings"));
    else if (solveState == stFound)
        text = QString("Tiling %1 is shown.").arg(answerCount);
    else if (solveState == stComplete)
        text = QString("All %1 have been shown.").arg(countOf(answerCount, "tiling", "tilings"));
    else if (solveState == stBroken)
        text = QString("The search was stopped after %1.")
                   .arg(countOf(answerCount, "tiling", "tilings"));
    else
        text = "No tiling is shown.";
    int fixed = 0;
    for (int p = 1; p <= pieceCount; ++p)
        fixed += pieces[p].placed;
    text += fixed == 0 ? QString(" No piece is fixed on the board.")
                       : QString(" %1 fixed on the board.")
                             .arg(fixed == 1 ? QString("1 piece is")
                                             : QString("%1 pieces are").arg(fixed));
    if (pieceDragging && selPiece >= 1 && selPiece <= pieceCount)
        text += QString(" Piece %1 is being dragged.").arg(QLatin1Char(pieceLetter[selPiece]));
    // The piece the keys act on, while they act on the picture.
    const std::int16_t chosen = chosenPiece();
    if (chosen && Form1->Image1->hasFocus())
        text += QString(" Piece %1 is chosen; it is %2.")
                    .arg(QLatin1Char(pieceLetter[chosen]))
                    .arg(pieces[chosen].placed ? "fixed" : "free");
    return text;
}

} // namespace

void prepareAccessibility() {
    static bool installed = false;
    if (!installed) QAccessible::installFactory(interfaceFor);
    installed = true;
}

void makeAccessible(TForm1* form) {
    prepareAccessibility();

    form->Image1->setAccessibleName("Board");
    form->Panel1->setAccessibleName("Title");
    // Nobody sees the two invisible buttons, the white shadow only doubles
    // the title, the bevel is a line, and the caption "AnswerNo." is read as
    // part of the count's name.
    for (QWidget* w :
         {static_cast<QWidget*>(form->showData), static_cast<QWidget*>(form->initKavState),
          static_cast<QWidget*>(form->Label4), static_cast<QWidget*>(form->Bevel1),
          static_cast<QWidget*>(form->Label1)})
        w->setProperty(unseenProperty, true);
    searchTicker = new QTimer(form);
    searchTicker->setInterval(searchTickMs);
    QObject::connect(searchTicker, &QTimer::timeout, form, [] { describeBoard(); });

    // After each of the surface's mouse handlers (connected before these).
    QObject::connect(form->Image1, &ImageControl::mousePressed, form, [] { describeBoard(); });
    QObject::connect(form->Image1, &ImageControl::mouseReleased, form, [] { describeBoard(); });
    QObject::connect(form->Image1, &ImageControl::doubleClicked, form, [] { describeBoard(); });
    QObject::connect(form->Image1, &ImageControl::keyPressed, form, [] { describeBoard(); });
    QObject::connect(form->Image1, &ImageControl::focusChanged, form, [] { describeBoard(); });
}

void makeUnseen(QWidget* w) {
    w->setProperty(unseenProperty, true);
}

void describeBoard() {
    if (!Form1) return;
    if (busy && !searchTicker->isActive())
        searchTicker->start();
    else if (!busy)
        searchTicker->stop();
    const QString description = boardDescription();
    if (Form1->Image1->accessibleDescription() != description) {
        Form1->Image1->setAccessibleDescription(description);
        announce(Form1->Image1, QAccessible::DescriptionChanged);
    }
    const QString name = Form1->Label1->text() + " " + Form1->Label2->text();
    if (Form1->Label2->accessibleName() != name) {
        Form1->Label2->setAccessibleName(name);
        announce(Form1->Label2, QAccessible::NameChanged);
    }
}

} // namespace kavelo
