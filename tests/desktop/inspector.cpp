// SPDX-License-Identifier: GPL-3.0-or-later
// A window into the running program for the monkey test. Linked with the
// program's own main() into kavelo_inspectable, never into kavelo: it answers
// one-line requests on standard input with one line on standard output.
//
//   state    the puzzle, the piece records, the settings, the controls and
//            where every window and control lies on the screen, as JSON
//   snapshot the same with the drawing surface's bitmap taken at the same
//            moment ("picture": base64 of its 32-bit pixels, row by row)
//
// Requests are served by the window's own event loop, so they are answered
// exactly when the window would answer a click: from the message loop, or
// from inside a running search when it serves input. "inSearch" tells which.
#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QSocketNotifier>
#include <QWindow>
#include <unistd.h>

#include "app/Unit1.h"
#include "app/aboutbox.h"
#include "app/options.h"
#include "channel.h"
#include "model/hooks.h"
#include "model/search.h"
#include "model/settings.h"
#include "model/solve.h"
#include "placement/placement.h"
#include "scene/layout.h"

namespace kavelo {
namespace {

// How many of the search's calls out to the window are on the stack: more
// than zero while a request is served from inside a search.
int servedInSearch;
void (*searchPump)();
void (*searchAnimPut)();
void pumpFromSearch() {
    ++servedInSearch;
    searchPump();
    --servedInSearch;
}
void animPutFromSearch() {
    ++servedInSearch;
    searchAnimPut();
    --servedInSearch;
}

QJsonArray rectOf(const QRect& r) {
    return {r.x(), r.y(), r.width(), r.height()};
}

QJsonArray globalRect(const QWidget* w) {
    return rectOf(QRect(w->mapToGlobal(QPoint(0, 0)), w->size()));
}

template <class T> QJsonArray arrayOf(const T* values, int count) {
    QJsonArray a;
    for (int i = 0; i < count; ++i)
        a.append(values[i]);
    return a;
}

QJsonArray rectsOf(const Region& r) {
    QJsonArray a;
    for (const QRect& rect : r.qt())
        a.append(rectOf(rect));
    return a;
}

// Where the screen shows the bitmap inverted: the focus band and the chosen
// piece's mark, while the picture has the keyboard.
QJsonArray overlayOf(TForm1* f) {
    const QImage shown = f->Image1->shownPicture();
    const QImage& img = f->Image1->canvas();
    QList<QRect> runs; // row by row, left to right: the order QRegion keeps
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            if (shown.pixel(x, y) == img.pixel(x, y)) continue;
            int end = x;
            while (end + 1 < img.width() && shown.pixel(end + 1, y) != img.pixel(end + 1, y))
                ++end;
            runs << QRect(x, y, end - x + 1, 1);
            x = end;
        }
    QRegion r;
    r.setRects(runs.constData(), int(runs.size()));
    return rectsOf(Region(r));
}

QJsonObject windowOf(const QWidget* w) {
    return {{"win", QString::number(w->winId())},  {"visible", w->isVisible()},
            {"minimized", w->isMinimized()},       {"active", w->isActiveWindow()},
            {"frame", rectOf(w->frameGeometry())}, {"client", globalRect(w)}};
}

QJsonObject controlOf(const QAbstractButton* b) {
    return {{"rect", globalRect(b)}, {"checked", b->isChecked()}, {"enabled", b->isEnabled()}};
}

QJsonObject pieceOf(int p) {
    const TPieceRec& r = pieces[p];
    const char* fill = pieceFill[p] == &fixedBrush   ? "fixed"
                       : pieceFill[p] == &pieceBrush ? "free"
                                                     : "other";
    return {{"placed", r.placed}, {"fill", fill},     {"orient", int(r.orient)},
            {"cell", r.cell},     {"x", r.x},         {"y", r.y},
            {"homeX", r.homeX},   {"homeY", r.homeY}, {"rgn", rectsOf(pieceRgn[p])}};
}

QJsonObject menusOf(TForm1* f) {
    QJsonArray titles;
    for (QAction* a : f->menuBar()->actions())
        titles.append(QJsonObject{
            {"text", a->text()},
            {"rect",
             rectOf(QRect(f->menuBar()->mapToGlobal(f->menuBar()->actionGeometry(a).topLeft()),
                          f->menuBar()->actionGeometry(a).size()))}});
    QJsonObject menus{{"titles", titles}};
    if (auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        QJsonArray items;
        for (QAction* a : popup->actions())
            items.append(QJsonObject{
                {"text", a->text()},
                {"enabled", a->isEnabled()},
                {"rect", rectOf(QRect(popup->mapToGlobal(popup->actionGeometry(a).topLeft()),
                                      popup->actionGeometry(a).size()))}});
        menus["popup"] = QJsonObject{{"title", popup->title()}, {"items", items}};
    }
    return menus;
}

QJsonObject optionsOf(ToptionDlg* d) {
    QJsonObject o = windowOf(d);
    o["OK"] = controlOf(d->OKBtn);
    o["Cancel"] = controlOf(d->CancelBtn);
    o["anime"] = controlOf(d->animeChBox);
    o["sound"] = controlOf(d->soundChBox);
    o["pause"] = controlOf(d->PauseChBox);
    o["fixed"] = controlOf(d->solBtnFixed);
    o["wait"] = QJsonObject{{"rect", globalRect(d->waitTrkBar)}, {"value", d->waitTrkBar->value()}};
    return o;
}

// Every text shown, where it is, the width it needs and the face it is drawn in.
QJsonArray textsOf(TForm1* f) {
    QJsonArray texts;
    const auto add = [&](const QWidget* w, const QString& text, int needed) {
        if (!w->isVisible()) return;
        const QWidget* top = w->window();
        texts.append(QJsonObject{{"window", top == f           ? "main"
                                            : top == optionDlg ? "options"
                                                               : "about"},
                                 {"text", text},
                                 {"rect", globalRect(w)},
                                 {"needed", needed},
                                 {"family", QFontInfo(w->font()).family()}});
    };
    QList<QWidget*> windows{f};
    if (optionDlg) windows << optionDlg;
    if (AboutForm) windows << AboutForm;
    for (QWidget* window : windows) {
        for (const QLabel* l : window->findChildren<QLabel*>())
            add(l, l->text(), l->fontMetrics().horizontalAdvance(l->text()));
        // A check box needs what its size hint says; a push button's hint has
        // a floor of its own, so for it the text and a little room around it.
        for (const QCheckBox* b : window->findChildren<QCheckBox*>())
            add(b, b->text(), b->sizeHint().width());
        for (const QPushButton* b : window->findChildren<QPushButton*>())
            add(b, b->text(), b->fontMetrics().horizontalAdvance(b->text()) + 8);
    }
    for (QAction* a : f->menuBar()->actions())
        texts.append(QJsonObject{
            {"window", "main"},
            {"text", a->text()},
            {"rect",
             rectOf(QRect(f->menuBar()->mapToGlobal(f->menuBar()->actionGeometry(a).topLeft()),
                          f->menuBar()->actionGeometry(a).size()))},
            {"needed", 0},
            {"family", QFontInfo(f->menuBar()->font()).family()}});
    return texts;
}

QJsonObject stateOf(TForm1* f) {
    QJsonArray pieceList;
    for (int p = 1; p <= pieceCount; ++p)
        pieceList.append(pieceOf(p));
    QJsonArray windows; // everything that may cover the main window
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w != f)
            windows.append(
                rectOf(w->frameGeometry() | QRect(w->mapToGlobal(QPoint(0, 0)), w->size())));
    const QWidget* focus = QApplication::focusWidget();
    QJsonObject s{
        {"ready", true},
        {"inSearch", servedInSearch},
        {"busy", busy},
        {"solveState", solveState},
        {"answerCount", answerCount},
        {"depth", depth},
        {"fixedCount", fixedCount},
        {"targetCell", targetCell},
        {"boardLeft", boardLeft},
        {"boardTop", boardTop},
        {"board", arrayOf(board, boardCells)},
        {"cellStack", arrayOf(cellStack, pieceCount + 2)},
        {"orientStack", arrayOf(orientStack, pieceCount + 2)},
        {"pieceUsed", arrayOf(pieceUsed, pieceCount + 1)},
        {"pieces", pieceList},
        {"animeOn", animeOn},
        {"pauseOn", pauseOn},
        {"soundOn", soundOn},
        {"waitMs", waitMs},
        {"solBtnFixedOn", solBtnFixedOn},
        {"label", f->Label2->text()},
        {"solveEnabled", f->getSolutionBtn->isEnabled()},
        {"resetEnabled", f->restartKav->isEnabled()},
        {"cursorBusy", f->cursor().shape() == Qt::WaitCursor},
        {"titleSW", f->titleSW->text()},
        {"pieceDragging", pieceDragging},
        {"btnDragging", btnDragging},
        {"dragRgn", rectsOf(dragRgn)},
        {"overlay", overlayOf(f)},
        {"main", windowOf(f)},
        {"surface", globalRect(f->Image1)},
        {"canvas", QJsonArray{f->Image1->canvas().width(), f->Image1->canvas().height()}},
        {"solveButton", globalRect(f->getSolutionBtn)},
        {"panel", f->Panel1->isVisible() ? globalRect(f->Panel1) : QJsonArray{}},
        {"menus", menusOf(f)},
        {"windows", windows},
        {"focus", focus ? QString(focus->metaObject()->className()) : QString()},
        {"solveFocused", f->focusWidget() == f->getSolutionBtn},
        {"texts", textsOf(f)},
    };
    if (optionDlg) s["options"] = optionsOf(optionDlg);
    if (AboutForm) s["about"] = windowOf(AboutForm);
    return s;
}

QByteArray pictureOf(TForm1* f) {
    const QImage& img = f->Image1->canvas();
    QByteArray raw;
    raw.reserve(img.width() * img.height() * 4);
    for (int y = 0; y < img.height(); ++y)
        raw.append(reinterpret_cast<const char*>(img.constScanLine(y)), img.width() * 4);
    return raw.toBase64();
}

class Inspector : public QObject {
  public:
    Inspector() : QObject(qApp), notifier_(STDIN_FILENO, QSocketNotifier::Read, this) {
        connect(&notifier_, &QSocketNotifier::activated, this, [this] { readRequests(); });
    }

  protected:
    // The main window closing (Quit, the close box) is told at once: the
    // program may end before the next request.
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched == Form1 && e->type() == QEvent::Close) reply(testing::closingLine);
        return false;
    }

  private:
    void readRequests() {
        char buf[512];
        const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
        if (n <= 0) {
            notifier_.setEnabled(false); // the test has gone
            return;
        }
        pending_.append(buf, n);
        for (qsizetype end; (end = pending_.indexOf('\n')) >= 0;) {
            const QByteArray request = pending_.left(end).trimmed();
            pending_.remove(0, end + 1);
            reply(answer(request));
        }
    }

    QByteArray answer(const QByteArray& request) {
        // Until the main window is on the screen its first search has run
        // and everything is in place; from then on the search's calls out
        // to the window are counted.
        if (!Form1 || !Form1->isVisible()) return R"({"ready":false})";
        if (!searchPump) {
            Form1->installEventFilter(this);
            searchPump = hooks.processMessages;
            searchAnimPut = hooks.animPut;
            hooks.processMessages = pumpFromSearch;
            hooks.animPut = animPutFromSearch;
        }
        if (request != "state" && request != "snapshot") return R"({"error":"unknown request"})";
        QJsonObject state = stateOf(Form1);
        if (request == "snapshot") state["picture"] = QString::fromLatin1(pictureOf(Form1));
        return QJsonDocument(state).toJson(QJsonDocument::Compact);
    }

    static void reply(QByteArray line) {
        line.append('\n');
        for (qsizetype done = 0; done < line.size();) {
            const ssize_t n = ::write(STDOUT_FILENO, line.constData() + done,
                                      static_cast<std::size_t>(line.size() - done));
            if (n <= 0) return;
            done += n;
        }
    }

    QSocketNotifier notifier_;
    QByteArray pending_;
};

} // namespace
} // namespace kavelo

// Runs as the application object is made, before the main window.
static void startInspector() {
    new kavelo::Inspector;
}
Q_COREAPP_STARTUP_FUNCTION(startInspector)
