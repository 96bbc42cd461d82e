// SPDX-License-Identifier: GPL-3.0-or-later
// The main window and the options dialog as a screen reader finds them,
// through Qt's accessibility interfaces.
#include <QtTest>

#include <QAccessible>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSlider>

#include "forms_fixture.h"
#include "model/board.h"
#include "model/hooks.h"
#include "model/search.h"
#include "model/settings.h"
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

// The notification a screen reader speaks unasked, and what it says now.
QWidget* herald() {
    for (QWidget* w : Form1->findChildren<QWidget*>())
        if (ifaceOf(w) && ifaceOf(w)->role() == QAccessible::Notification) return w;
    return nullptr;
}
QString news() {
    return herald() ? ifaceOf(herald())->text(QAccessible::Name) : QString();
}

} // namespace

class AccessibilityTest : public FormsTest {
    Q_OBJECT

    QString boardText() { return ifaceOf(form->Image1)->text(QAccessible::Description); }

  private slots:
    // The tree holds the controls a person sees, and none that nobody sees:
    // not the two invisible buttons, not the title's white shadow, not the
    // bevel (a line, which Qt would list as a frame, a window's role), not the
    // caption "AnswerNo." beside the count that is read with it.
    void treeHoldsWhatIsSeen() {
        QList<QObject*> found;
        walk(ifaceOf(form), found);
        // (The menu bar's menus are listed closed under their titles, as Qt lists them.)
        for (QObject* o : found)
            if (auto* w = qobject_cast<QWidget*>(o); w && !qobject_cast<QMenu*>(w))
                QVERIFY2(w->isVisible(), qPrintable(w->metaObject()->className()));
        for (QWidget* unseen :
             {static_cast<QWidget*>(form->showData), static_cast<QWidget*>(form->initKavState),
              static_cast<QWidget*>(form->Label4), static_cast<QWidget*>(form->Bevel1),
              static_cast<QWidget*>(form->Label1)})
            QVERIFY(!found.contains(unseen));
        for (QWidget* seen :
             {static_cast<QWidget*>(form->Image1), static_cast<QWidget*>(form->getSolutionBtn),
              static_cast<QWidget*>(form->Panel1), static_cast<QWidget*>(form->Label2),
              static_cast<QWidget*>(form->Label3), static_cast<QWidget*>(form->Label5)})
            QVERIFY2(found.contains(seen), qPrintable(seen->metaObject()->className()));

        QAccessibleInterface* board = ifaceOf(form->Image1);
        QCOMPARE(board->role(), QAccessible::Canvas);
        QCOMPARE(board->text(QAccessible::Name), QString("Board"));
        QCOMPARE(ifaceOf(form->Panel1)->childCount(), 3); // the count, the title, the version
        QCOMPARE(ifaceOf(form->Panel1)->text(QAccessible::Name), QString("Title"));
        for (QObject* o : found)
            QVERIFY2(ifaceOf(o)->role() != QAccessible::Border,
                     qPrintable(o->metaObject()->className()));

        // The options dialog's bevel is left out too.
        QVERIFY(openOptions());
        found.clear();
        walk(ifaceOf(dlg), found);
        QVERIFY(!found.contains(dlg->Bevel1));
        QVERIFY(found.contains(dlg->OKBtn));
    }

    // The program lists the windows that are shown: a dialog once closed is gone.
    void hiddenDialogsAreNotListed() {
        QAccessibleInterface* app = ifaceOf(qApp);
        // Each listed at the index it is found at.
        const auto windows = [app] {
            QList<QObject*> w;
            for (int i = 0; i < app->childCount(); ++i)
                if (app->child(i) && app->indexOfChild(app->child(i)) == i)
                    w << app->child(i)->object();
            return w;
        };
        QCOMPARE(windows(), QList<QObject*>{form});
        QVERIFY(openOptions());
        QVERIFY(windows().contains(dlg));
        typeKey(Qt::Key_Escape); // Cancel
        QVERIFY(QTest::qWaitFor([this] { return !dlg->isVisible(); }));
        QCOMPARE(windows(), QList<QObject*>{form});
    }

    // The count is read with its caption, once.
    void countIsReadWithItsCaption() {
        QAccessibleInterface* count = ifaceOf(form->Label2);
        QCOMPARE(count->text(QAccessible::Name), QString("AnswerNo. 1"));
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
        // Solve, disabled at the end, has handed the keyboard to the picture:
        // the piece the last press grabbed is the keys' now.
        QCOMPARE(QApplication::focusWidget(), form->Image1);
        QCOMPARE(boardText(), QString("All %1 tilings have been shown. 1 piece is fixed on the "
                                      "board. Piece X is chosen; it is fixed, at column 5, row 2.")
                                  .arg(count));
        QCOMPARE(ifaceOf(form->Label2)->text(QAccessible::Name),
                 QString("AnswerNo. %1 : complete!").arg(count));
    }

    // From its first trial placement, an animated search is described as running.
    void searchIsDescribedFromItsStart() {
        prepareAnimatedSearch();
        static QString atFirst;
        atFirst.clear();
        afterPlacement = [](int n) {
            if (n == 1)
                atFirst = QAccessible::queryAccessibleInterface(Form1->Image1)
                              ->text(QAccessible::Description);
        };
        clickSolve();
        QCOMPARE(atFirst, QString("Searching: 0 tilings found so far. No piece is fixed on the "
                                  "board."));
        QCOMPARE(boardText(), QString("Tiling 1 is shown. No piece is fixed on the board."));
    }

    // A whole search, Pause off: the description follows the count a few
    // times a second, not at every tiling, and tells the end. (Looked at
    // after every tiling the search counts.)
    void searchIsDescribedAFewTimesASecond() {
        static QStringList said;
        static void (*shown)(const char*);
        said = QStringList{boardText()};
        shown = hooks.setAnswerText;
        hooks.setAnswerText = [](const char* text) {
            shown(text);
            const QString now = Form1->Image1->accessibleDescription();
            if (now != said.last()) said << now;
        };
        pauseOn = false;
        QElapsedTimer clock;
        clock.start();
        clickSolve();
        const qint64 ms = clock.elapsed();
        hooks.setAnswerText = shown;
        if (boardText() != said.last()) said << boardText();
        said.removeFirst(); // "Tiling 1 is shown."
        QVERIFY2(said.size() >= 2, qPrintable(said.join('\n')));
        // (Four a second, and once more as the picture takes the keyboard the
        // disabled Solve button had.)
        QVERIFY2(said.size() <= ms / 250 + 4,
                 qPrintable(QString("%1 descriptions in %2 ms").arg(said.size()).arg(ms)));
        QCOMPARE(said.last(), QString("All 9356 tilings have been shown. No piece is fixed on the "
                                      "board."));
        int last = -1;
        for (const QString& d : said.mid(0, said.size() - 1)) {
            QVERIFY2(d.startsWith("Searching: "), qPrintable(d));
            const int n = d.section(' ', 1, 1).toInt();
            QVERIFY(n >= last);
            last = n;
        }
    }

    // On the picture, the keys' piece is named, and whether it is fixed.
    void chosenPieceIsNamed() {
        const auto key = [](Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); };
        key(Qt::Key_Tab);
        key(Qt::Key_X);
        QCOMPARE(boardText(), QString("Tiling 1 is shown. No piece is fixed on the board. "
                                      "Piece X is chosen; it is free, at column 5, row 2."));
        key(Qt::Key_Right);
        key(Qt::Key_Left);
        QCOMPARE(boardText(), QString("No tiling is shown. 1 piece is fixed on the board. "
                                      "Piece X is chosen; it is fixed, at column 5, row 2."));
        key(Qt::Key_Tab); // back to the Solve button: the keys no longer act on X
        QCOMPARE(boardText(), QString("No tiling is shown. 1 piece is fixed on the board."));
    }

    // What changed is told unasked through a notification, once for each
    // gesture: a tiling shown, a piece chosen, fixed by Space (a whole
    // double-click: reset, fixed, turned), moved. (That each change reaches
    // the screen reader once is checked through AT-SPI, atspi_check.py.)
    void newsIsToldUnasked() {
        const auto key = [](Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); };
        QVERIFY(herald() && herald()->isVisible());
        QTRY_COMPARE(news(), QString("Tiling 1 is shown."));
        clickSolve();
        QTRY_COMPARE(news(), QString("Tiling 2 is shown."));
        key(Qt::Key_Tab); // the board's description is read as the board gets the keys
        QTest::qWait(20);
        QCOMPARE(news(), QString("Tiling 2 is shown."));
        key(Qt::Key_X);
        QTRY_COMPARE(news(), QString("Piece X is chosen; it is free, at column 5, row 2."));
        key(Qt::Key_Space);
        QTRY_COMPARE(news(), QString("No tiling is shown. 1 piece is fixed on the board. Piece X "
                                     "is chosen; it is fixed, at column 5, row 2."));
        key(Qt::Key_Up);
        QTRY_COMPARE(news(), QString("No piece is fixed on the board. Piece X is chosen; it is "
                                     "free, at column 5, row 1."));
    }

    // A whole search, Pause off, told unasked: its start, how far it has
    // come at most every three seconds, and its end. (Looked at after every
    // tiling the search counts.)
    void aSearchIsToldAsItRuns() {
        static QStringList told;
        static void (*shown)(const char*);
        told = QStringList{news()};
        shown = hooks.setAnswerText;
        hooks.setAnswerText = [](const char* text) {
            shown(text);
            if (news() != told.last()) told << news();
        };
        pauseOn = false;
        QElapsedTimer clock;
        clock.start();
        clickSolve();
        const qint64 ms = clock.elapsed();
        hooks.setAnswerText = shown;
        QTRY_COMPARE(news(), QString("All 9356 tilings have been shown."));
        told << news();
        told.removeFirst(); // "Tiling 1 is shown."
        QVERIFY2(told.size() >= 2, qPrintable(told.join('\n')));
        QVERIFY2(told.size() <= ms / 3000 + 3,
                 qPrintable(QString("%1\nin %2 ms").arg(told.join('\n')).arg(ms)));
        QVERIFY2(told.first().startsWith("Searching: "), qPrintable(told.first()));
        for (const QString& n : told.mid(0, told.size() - 1))
            QVERIFY2(n.startsWith("Searching: ") && n.endsWith(" found so far."), qPrintable(n));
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
