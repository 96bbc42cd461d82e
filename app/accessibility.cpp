// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/accessibility.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QDialog>
#include <QElapsedTimer>
#include <QFocusFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QWindow>
#include <cmath>

#include "app/Unit1.h"
#include "model/board.h"
#include "model/search.h"
#include "model/solve.h"
#include "placement/placement.h"
#include "platform/image_control.h"
#include "scene/layout.h"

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

// A widget's place on the screen in the screen's own pixels. Qt gives a
// screen reader its own pixels, which a scale factor (QT_SCALE_FACTOR) makes
// larger than the screen's: a magnifier would look elsewhere.
QRect onScreen(const QWidget* w) {
    const double s = w->devicePixelRatioF();
    const QPoint at = w->mapToGlobal(QPoint(0, 0));
    if (s == 1) return QRect(at, w->size());
    const auto device = [s](int v) { return static_cast<int>(std::floor(v * s + 0.5)); };
    return QRect(QPoint(device(at.x()), device(at.y())),
                 QPoint(device(at.x() + w->width()) - 1, device(at.y() + w->height()) - 1));
}

// Qt's interface of a plain widget, with the unseen children left out.
class SeenChildrenOnly : public QAccessibleWidget {
  public:
    using QAccessibleWidget::QAccessibleWidget;
    QRect rect() const override { return onScreen(widget()); }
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

// What a screen reader speaks unasked: a notification of the main window,
// shown anew with each piece of news. (A screen reader speaks a change of the
// board's description only while the board has the keyboard, and Qt tells it
// the change without the new text.) It draws nothing and takes no input.
class Herald : public QAccessibleWidget {
  public:
    explicit Herald(QWidget* w) : QAccessibleWidget(w, QAccessible::Notification) {}
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? widget()->accessibleName() : QString();
    }
};
constexpr const char* heraldName = "kaveloHerald";
QWidget* herald = nullptr;

// While a search runs, how far it has come is told at most this often.
constexpr qint64 progressEveryMs = 3000;
QElapsedTimer lastProgress;

void tell(const QString& news) {
    if (!herald || news.isEmpty()) return;
    herald->setAccessibleName(news);
    QAccessibleEvent shown(herald, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

// The board's description as it was last told, and the pass of the event
// loop that tells what has changed since: one utterance for all that one
// gesture changed (a double-click resets, fixes and turns), not one for each step.
QString toldDescription;
QTimer* newsTimer = nullptr;

// The sentences of a description that were not in the one before it.
QString newsIn(const QString& before, const QString& after) {
    static const QRegularExpression endOfSentence("(?<=\\.) ");
    const QStringList old = before.split(endOfSentence);
    QStringList news;
    for (const QString& sentence : after.split(endOfSentence))
        if (!old.contains(sentence)) news << sentence;
    return news.join(' ');
}

// The drawing surface is a canvas; a plain frame (the title panel, a bevel)
// a pane and a dialog a dialog, each listing only the children that are
// seen. The application lists only the windows that are shown. Everything
// else keeps Qt's own interface.
QAccessibleInterface* interfaceFor(const QString&, QObject* o) {
    if (o == qApp) return new ShownWindowsOnly;
    auto* w = qobject_cast<QWidget*>(o);
    if (!w) return nullptr;
    if (w->objectName() == heraldName) return new Herald(w);
    if (qobject_cast<ImageControl*>(w)) return new SeenChildrenOnly(w, QAccessible::Canvas);
    if (qobject_cast<QDialog*>(w)) return new SeenChildrenOnly(w, QAccessible::Dialog);
    if (QString(w->metaObject()->className()) == "QFrame")
        return new SeenChildrenOnly(w, QAccessible::Pane);
    return nullptr;
}

// While a search runs, the board is described again a few times a second:
// its count changes far faster than anyone can listen.
QTimer* searchTicker = nullptr;
constexpr int searchTickMs = 250;

// Speaks what the board's description says that it did not when last told.
// How far a running search has come is told only every few seconds.
void tellNews() {
    if (!Form1) return;
    const QString now = Form1->Image1->accessibleDescription();
    const bool progressOnly =
        toldDescription.startsWith("Searching: ") && now.startsWith("Searching: ") && busy;
    if (progressOnly && lastProgress.isValid() && lastProgress.elapsed() < progressEveryMs) {
        newsTimer->start(int(progressEveryMs - lastProgress.elapsed()));
        return;
    }
    QString news = newsIn(toldDescription, now);
    // A search that has found nothing new for a while is still said to run.
    if (news.isEmpty() && busy) news = now.section(". ", 0, 0) + ".";
    if (now.startsWith("Searching: ")) lastProgress.start();
    tell(news);
    toldDescription = now;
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
    // The piece the keys act on, while they act on the picture (not during a search).
    const std::int16_t chosen = busy ? 0 : chosenPiece();
    if (chosen && Form1->Image1->hasFocus()) {
        // Where it lies: the cell of its first square (the top one of its
        // left column), rows and columns counted from 1; or off the grid.
        const TPieceRec& rec = pieces[chosen];
        const std::int16_t cell = cellAtCorner(rec.x, rec.y);
        text +=
            QString(" Piece %1 is chosen; it is %2, %3.")
                .arg(QLatin1Char(pieceLetter[chosen]))
                .arg(rec.placed ? "fixed" : "free")
                .arg(cell ? QString("at column %1, row %2").arg(colOf(cell)).arg(rowOf(cell) + 1)
                          : QString("off the board"));
    }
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
    // The menu bar and its menus by name; a menu is read by its title.
    form->menuBar()->setAccessibleName("Menu bar");
    for (QMenu* m : {form->About1, form->File1, form->Puzzle1})
        m->setAccessibleName(m->title());
    form->Panel1->setAccessibleName("Title");
    // Nobody sees the two invisible buttons, the white shadow only doubles
    // the title, the bevel is a line, and the caption "AnswerNo." is read as
    // part of the count's name.
    for (QWidget* w :
         {static_cast<QWidget*>(form->showData), static_cast<QWidget*>(form->initKavState),
          static_cast<QWidget*>(form->Label4), static_cast<QWidget*>(form->Bevel1),
          static_cast<QWidget*>(form->Label1)})
        w->setProperty(unseenProperty, true);
    // The notification the news is spoken from: a control of the window
    // that is there for screen readers alone, one pixel, drawing nothing.
    herald = new QWidget(form);
    herald->setObjectName(heraldName);
    herald->setGeometry(0, 0, 1, 1);
    herald->setAttribute(Qt::WA_TransparentForMouseEvents);
    herald->setAttribute(Qt::WA_NoSystemBackground);
    herald->setFocusPolicy(Qt::NoFocus);
    herald->show();
    QObject::connect(form, &QObject::destroyed, [] { herald = nullptr; });

    newsTimer = new QTimer(form);
    newsTimer->setSingleShot(true);
    QObject::connect(newsTimer, &QTimer::timeout, form, [] { tellNews(); });
    toldDescription = form->Image1->accessibleDescription();

    searchTicker = new QTimer(form);
    searchTicker->setInterval(searchTickMs);
    QObject::connect(searchTicker, &QTimer::timeout, form, [] { describeBoard(); });

    // After each of the surface's mouse handlers (connected before these).
    QObject::connect(form->Image1, &ImageControl::mousePressed, form, [] { describeBoard(); });
    QObject::connect(form->Image1, &ImageControl::mouseReleased, form, [] { describeBoard(); });
    QObject::connect(form->Image1, &ImageControl::doubleClicked, form, [] { describeBoard(); });
    QObject::connect(form->Image1, &ImageControl::keyPressed, form, [] { describeBoard(); });
    // A screen reader reads the board's description as the board gets the
    // keyboard: the news of that moment has been told.
    QObject::connect(form->Image1, &ImageControl::focusChanged, form, [] {
        if (!Form1) return; // the window is being destroyed
        describeBoard();
        if (Form1->Image1->hasFocus()) {
            toldDescription = Form1->Image1->accessibleDescription();
            newsTimer->stop();
        }
    });
}

namespace {

class FocusOnActivation : public QObject {
  public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::WindowActivate) {
            auto* window = static_cast<QWidget*>(watched);
            QTimer::singleShot(0, window, [window] {
                QWidget* focused = window->focusWidget();
                if (!window->isActiveWindow() || !focused) return;
                QAccessibleEvent focus(focused, QAccessible::Focus);
                QAccessible::updateAccessibility(&focus);
            });
        }
        return false;
    }
};

} // namespace

void readFocusOnActivation(QWidget* dialog) {
    dialog->installEventFilter(new FocusOnActivation(dialog));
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
    // Qt tells screen readers of each change of a text it is given, once.
    if (Form1->Image1->accessibleDescription() != description) {
        Form1->Image1->setAccessibleDescription(description);
        // (While a search runs, news already waiting keeps its time.)
        if (!busy || !newsTimer->isActive()) newsTimer->start(0);
    } else if (busy && !newsTimer->isActive() &&
               (!lastProgress.isValid() || lastProgress.elapsed() >= progressEveryMs)) {
        newsTimer->start(0); // how far it has come, though nothing changed
    }
    const QString name = Form1->Label1->text() + " " + Form1->Label2->text();
    if (Form1->Label2->accessibleName() != name) Form1->Label2->setAccessibleName(name);
}

} // namespace kavelo
