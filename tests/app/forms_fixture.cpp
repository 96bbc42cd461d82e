// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms_fixture.h"

#include <QAction>
#include <QApplication>
#include <QScreen>
#include <QWindow>

#include "app/application.h"
#include "model/hooks.h"
#include "model/search.h"
#include "model/settings.h"
#include "model/solve.h"
#include "placement/dragging.h"
#include "platform/sound.h"
#include "scene/painting.h"

namespace kavelo::testing {

// Builds a fresh set of forms for each test, tears it down afterwards, and keeps the log that
// matches sounds with drawn trial placements. The globals here are shared by the recorder, the
// placement hook and the test bodies, so init() resets them before the forms are made. Placements
// are counted only once prepareAnimatedSearch() has installed the hook, and sounds only once a
// test has installed recordSound().
std::vector<Heard> heard;
int placements;
void (*afterPlacement)(int n) = nullptr;

void recordSound(const char* name) {
    heard.push_back({name, placements});
}

int countHeard(const char* name) {
    int n = 0;
    for (const Heard& h : heard)
        n += h.name == name;
    return n;
}

bool centredOnScreen(const QWidget* w) {
    const QRect area = w->screen()->availableGeometry();
    // QRect::center() rounds to whole pixels, so even and odd sizes can differ by one.
    const QPoint off = w->frameGeometry().center() - area.center();
    return qAbs(off.x()) <= 1 && qAbs(off.y()) <= 1;
}

namespace {
// The painting's animPut, counted.
void countedAnimPut() {
    // Raised before drawing, so the first placement is number 1 for the callback.
    ++placements;
    animPut();
    if (afterPlacement) afterPlacement(placements);
}
} // namespace

bool FormsTest::hasFocus(QWidget* w) {
    return QTest::qWaitFor(
        [w] { return w->windowHandle() && QGuiApplication::focusWindow() == w->windowHandle(); });
}

bool FormsTest::activate(QWidget* w) {
    w->activateWindow();
    return hasFocus(w);
}

bool FormsTest::openOptions() {
    form->Option1->trigger();
    return dlg->isVisible() && hasFocus(dlg);
}

void FormsTest::typeKey(Qt::Key key) {
    QWidget* target = QApplication::focusWidget();
    // With the focus nowhere or in another window, the key goes to the dialog itself.
    QTest::keyClick(target && target->window() == dlg ? target : dlg, key);
}

void FormsTest::prepareAnimatedSearch() {
    animeOn = true;
    waitMs = 0;
    resetCommand();
    hooks.animPut = countedAnimPut;
}

void FormsTest::initTestCase() {
    prepareApplication();
}

void FormsTest::init() {
    soundOn = false;
    heard.clear();
    placements = 0;
    afterPlacement = nullptr;
    // Ownership passes to this raw pointer until cleanup() deletes it.
    form = createForms().release();
    data = Form2;
    about = AboutForm;
    dlg = optionDlg;
    QVERIFY(data && about && dlg);
    QCOMPARE(data->parentWidget(), form);
    QCOMPARE(about->parentWidget(), form);
    QCOMPARE(dlg->parentWidget(), form);
    QVERIFY(!data->isVisible() && !dlg->isVisible() && !about->isVisible());
    breakReq = false;
    form->show();
    QVERIFY(activate(form));
}

void FormsTest::cleanup() {
    setSoundRecorder(nullptr);
    delete form; // and the other three with it
    form = nullptr;
    QVERIFY(!Form2 && !AboutForm && !optionDlg);
    // These globals outlive the forms, and init() does not reset busy.
    busy = false;
    breakReq = false;
    // As a new program starts: no piece grabbed or chosen.
    selPiece = 0;
    pieceDragging = btnDragging = false;
}

} // namespace kavelo::testing
