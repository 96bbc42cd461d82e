// SPDX-License-Identifier: GPL-3.0-or-later
// The main window and the options dialog as a screen reader finds them,
// through Qt's accessibility interfaces.
#include <QtTest>

#include <QAccessible>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSlider>

#include "core/catalog.h"
#include "core/search.h"
#include "core/settings.h"
#include "forms_fixture.h"
#include "platform/image_control.h"

using namespace kavelo;
using namespace kavelo::testing;

namespace {

QAccessibleInterface* ifaceOf(QObject* o) {
    return QAccessible::queryAccessibleInterface(o);
}

// Every interface under top, each checked against its parent: the parent it
// names is the one that lists it, at the index it says.
void walk(QAccessibleInterface* top, QList<QObject*>& found) {
    for (int i = 0; i < top->childCount(); ++i) {
        QAccessibleInterface* c = top->child(i);
        QVERIFY2(c, qPrintable(QString("child %1 of %2").arg(i).arg(top->text(QAccessible::Name))));
        QCOMPARE(top->indexOfChild(c), i);
        QVERIFY(c->parent() && c->parent()->object() == top->object());
        found.append(c->object());
        walk(c, found);
    }
}

} // namespace

class AccessibilityTest : public FormsTest {
    Q_OBJECT

    QString boardText() { return ifaceOf(form->Image1)->text(QAccessible::Description); }

  private slots:
    // The tree holds the controls a person sees, and none that nobody sees:
    // not the two invisible buttons, not the title's white shadow.
    void treeHoldsWhatIsSeen() {
        QList<QObject*> found;
        walk(ifaceOf(form), found);
        // (The menu bar's menus are listed closed under their titles, as Qt lists them.)
        for (QObject* o : found)
            if (auto* w = qobject_cast<QWidget*>(o); w && !qobject_cast<QMenu*>(w))
                QVERIFY2(w->isVisible(), qPrintable(w->metaObject()->className()));
        for (QWidget* unseen :
             {static_cast<QWidget*>(form->showData), static_cast<QWidget*>(form->initKavState),
              static_cast<QWidget*>(form->Label4)})
            QVERIFY(!found.contains(unseen));
        for (QWidget* seen :
             {static_cast<QWidget*>(form->Image1), static_cast<QWidget*>(form->getSolutionBtn),
              static_cast<QWidget*>(form->Panel1), static_cast<QWidget*>(form->Label1),
              static_cast<QWidget*>(form->Label2), static_cast<QWidget*>(form->Label3),
              static_cast<QWidget*>(form->Label5)})
            QVERIFY2(found.contains(seen), qPrintable(seen->metaObject()->className()));

        QAccessibleInterface* board = ifaceOf(form->Image1);
        QCOMPARE(board->role(), QAccessible::Canvas);
        QCOMPARE(board->text(QAccessible::Name), QString("Board"));
        QCOMPARE(ifaceOf(form->Panel1)->childCount(), 5); // four labels and the bevel
    }

    // The count is read with its caption, and labelled by it.
    void countIsReadWithItsCaption() {
        QAccessibleInterface* count = ifaceOf(form->Label2);
        QCOMPARE(count->text(QAccessible::Name), QString("AnswerNo. 1"));
        const auto labels = count->relations(QAccessible::Label);
        QVERIFY(std::any_of(labels.begin(), labels.end(),
                            [this](const auto& r) { return r.first->object() == form->Label1; }));
        QTest::mouseClick(form->getSolutionBtn, Qt::LeftButton);
        QCOMPARE(count->text(QAccessible::Name), QString("AnswerNo. 2"));
    }

    // The board's description says what the picture shows, and changes with
    // it: the tiling and its count, a piece being dragged, the pieces fixed
    // by hand, the end of the search.
    void boardDescriptionFollowsThePicture() {
        QCOMPARE(boardText(), QString("Tiling 1 is shown. No piece is fixed on the board."));
        QTest::mouseClick(form->getSolutionBtn, Qt::LeftButton);
        QCOMPARE(boardText(), QString("Tiling 2 is shown. No piece is fixed on the board."));

        // Piece X picked up from the tiling and put down where it lay: fixed.
        const QPoint onX(pieces[1].x + 10, pieces[1].y + 10); // its anchor cell, 20 pixels square
        QTest::mousePress(form->Image1, Qt::LeftButton, {}, onX);
        QCOMPARE(boardText(), QString("Tiling 2 is shown. No piece is fixed on the board. "
                                      "Piece X is being dragged."));
        QTest::mouseRelease(form->Image1, Qt::LeftButton, {}, onX);
        QVERIFY(pieces[1].placed);
        QCOMPARE(boardText(), QString("No tiling is shown. 1 piece is fixed on the board."));
        QCOMPARE(ifaceOf(form->Label2)->text(QAccessible::Name), QString("AnswerNo. 0"));

        // Every tiling around it, at once.
        pauseOn = false;
        QTest::mouseClick(form->getSolutionBtn, Qt::LeftButton);
        const QString count = form->Label2->text().section(' ', 0, 0);
        QVERIFY(count.toInt() > 1);
        QCOMPARE(boardText(), QString("All %1 tilings have been shown. 1 piece is fixed on the "
                                      "board.")
                                  .arg(count));
        QCOMPARE(ifaceOf(form->Label2)->text(QAccessible::Name),
                 QString("AnswerNo. %1 : complete!").arg(count));
    }

    // The options dialog's track bar is named after its caption.
    void trackBarIsNamedAfterItsCaption() {
        QVERIFY(openOptions());
        QAccessibleInterface* bar = ifaceOf(dlg->waitTrkBar);
        QCOMPARE(bar->text(QAccessible::Name), QString("wait"));
        const auto labels = bar->relations(QAccessible::Label);
        QVERIFY(std::any_of(labels.begin(), labels.end(),
                            [this](const auto& r) { return r.first->object() == dlg->Label1; }));
    }
};

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
