// SPDX-License-Identifier: GPL-3.0-or-later
// The About box, shown from the main window's menu.
#include <QtTest>

#include <QAction>
#include <QApplication>
#include <QLabel>

#include "app/version.h"
#include "forms_fixture.h"
#include "ink.h"

using namespace kavelo;
using namespace kavelo::testing;

class AboutTest : public FormsTest {
    Q_OBJECT

  private slots:
    // "Kavelo..." shows the About box centred; again brings the same box to the
    // front; after its close box it shows again. Enter and Esc do nothing.
    void aboutBox() {
        form->Kavelo1->trigger();
        QVERIFY(about->isVisible());
        QVERIFY(hasFocus(about));
        QCOMPARE(about->windowTitle(), QString("About Kavelo"));
        QCOMPARE(about->size(), QSize(300, 112));
        QVERIFY(centredOnScreen(about));
        QCOMPARE(about->Label1->text(), QString("Kavelo"));
        QCOMPARE(about->Label1->font().pixelSize(), 20);
        QCOMPARE(about->Label2->text(), QString("version ") + kaveloVersion);
        for (QLabel* l : {about->Label1, about->Label2, about->Label3, about->Label4})
            QVERIFY2(about->rect().contains(l->geometry()), qPrintable(l->text()));

        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
            QTest::keyClick(about, key);
            QVERIFY(about->isVisible());
        }

        QVERIFY(activate(form));
        form->Kavelo1->trigger();
        QVERIFY(hasFocus(about));
        int boxes = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            boxes += qobject_cast<TAboutForm*>(w) != nullptr;
        QCOMPARE(boxes, 1);

        QVERIFY(about->close());
        QVERIFY(!about->isVisible());
        form->Kavelo1->trigger();
        QVERIFY(about->isVisible());
    }

    // No keyboard trap: Ctrl+W and Alt+F4 close the box from the keyboard
    // (Enter and Esc still do nothing), and the keyboard goes back to the window.
    void closedFromTheKeyboard_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("mods");
        QTest::addColumn<bool>("closes");
        QTest::newRow("Ctrl+W") << int(Qt::Key_W) << Qt::KeyboardModifiers(Qt::ControlModifier)
                                << true;
        QTest::newRow("Alt+F4") << int(Qt::Key_F4) << Qt::KeyboardModifiers(Qt::AltModifier)
                                << true;
        QTest::newRow("W alone") << int(Qt::Key_W) << Qt::KeyboardModifiers() << false;
        QTest::newRow("Ctrl+Shift+W")
            << int(Qt::Key_W) << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier)
            << false;
        QTest::newRow("F4 alone") << int(Qt::Key_F4) << Qt::KeyboardModifiers() << false;
    }
    void closedFromTheKeyboard() {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, mods);
        QFETCH(bool, closes);
        form->Kavelo1->trigger();
        QVERIFY(hasFocus(about));
        QTest::keyClick(about, Qt::Key(key), mods);
        QCOMPARE(about->isVisible(), !closes);
        if (closes) QVERIFY(hasFocus(form));
    }

    // Every line of the box lies inside it.
    void textsFitInTheBox() {
        form->Kavelo1->trigger();
        QVERIFY(about->isVisible());
        for (QLabel* l : {about->Label1, about->Label2, about->Label3, about->Label4}) {
            const QRect ink = inkBox(l);
            QVERIFY2(!ink.isEmpty() && about->rect().contains(ink), qPrintable(l->text()));
        }
    }
};

QTEST_MAIN(AboutTest)
#include "about_test.moc"
