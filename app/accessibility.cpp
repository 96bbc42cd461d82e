// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFocusFrame>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include "app/Unit1.h"
#include "core/catalog.h"
#include "core/search.h"
#include "core/solve.h"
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

// The drawing surface is a canvas; a plain widget with unseen children (the
// title panel) a pane. Everything else keeps Qt's own interface.
QAccessibleInterface* interfaceFor(const QString&, QObject* o) {
    auto* w = qobject_cast<QWidget*>(o);
    if (!w) return nullptr;
    if (qobject_cast<ImageControl*>(w)) return new SeenChildrenOnly(w, QAccessible::Canvas);
    if (QString(w->metaObject()->className()) != "QFrame") return nullptr;
    for (QObject* c : w->children())
        if (unseen(c)) return new SeenChildrenOnly(w, QAccessible::Pane);
    return nullptr;
}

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
    return text;
}

} // namespace

void makeAccessible(TForm1* form) {
    static bool installed = false;
    if (!installed) QAccessible::installFactory(interfaceFor);
    installed = true;

    form->Image1->setAccessibleName("Board");
    // Nobody sees the two invisible buttons, and the white shadow only
    // doubles the title.
    for (QWidget* w :
         {static_cast<QWidget*>(form->showData), static_cast<QWidget*>(form->initKavState),
          static_cast<QWidget*>(form->Label4)})
        w->setProperty(unseenProperty, true);
    // The count is read with its caption.
    form->Label1->setBuddy(form->Label2);

    // After each of the surface's mouse handlers (connected before these).
    QObject::connect(form->Image1, &ImageControl::mousePressed, form, [] { describeBoard(); });
    QObject::connect(form->Image1, &ImageControl::mouseReleased, form, [] { describeBoard(); });
    QObject::connect(form->Image1, &ImageControl::doubleClicked, form, [] { describeBoard(); });
}

void describeBoard() {
    if (!Form1) return;
    const QString description = boardDescription();
    if (Form1->Image1->accessibleDescription() != description)
        Form1->Image1->setAccessibleDescription(description);
    const QString name = Form1->Label1->text() + " " + Form1->Label2->text();
    if (Form1->Label2->accessibleName() != name) Form1->Label2->setAccessibleName(name);
}

} // namespace kavelo
