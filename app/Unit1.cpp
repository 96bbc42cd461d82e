// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Unit1.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <cmath>

#include "app/Unit2.h"
#include "app/aboutbox.h"
#include "app/accessibility.h"
#include "app/controls.h"
#include "app/fonts.h"
#include "app/options.h"
#include "app/version.h"
#include "model/hooks.h"
#include "model/search.h"
#include "model/settings.h"
#include "model/solve.h"
#include "placement/placement.h"
#include "platform/events.h"
#include "platform/frame_gate.h"
#include "platform/image_control.h"
#include "platform/mouse_relay.h"
#include "platform/region.h"
#include "platform/sound.h"
#include "scene/layout.h"
#include "scene/painting.h"

namespace kavelo {

TForm1* Form1;

namespace {

// The count on the answer label changes at every solution of a Pause-off
// search, thousands of times a second. While a search runs it is shown at
// most once a display frame, the latest count a frame later at most, and at
// once when the search stops.
struct AnswerLabel {
    char text[32] = "";
    FrameGate* gate = nullptr;
} answer;

void showAnswer() {
    answer.gate->shown();
    Form1->Label2->setText(QString::fromLatin1(answer.text));
    Form1->Label2->adjustSize();
    // While a search runs the board is described a few times a second, not at every count.
    if (!busy) describeBoard();
}

void setAnswerText(const char* text) {
    qstrncpy(answer.text, text, sizeof answer.text);
    if (!Form1->Image1->frameLimited() || answer.gate->open(Form1->Image1->frameTime()))
        showAnswer();
}

} // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
    Form1 = this;
    prepareAccessibility();
    setWindowTitle(QString("Kavelo version ") + kaveloVersion);
    setWindowIconText(windowTitle()); // a minimised window's name
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(rgbFromBgr(formColorBgr)));
    setPalette(pal);
    setFont(windowFont(12));
    createControls();
    createMenu();
    makeAccessible(this);
    lendTimer_ = new QTimer(this);
    lendTimer_->setSingleShot(true);
    lendTimer_->setInterval(300);
    connect(lendTimer_, &QTimer::timeout, this, [this] { lendFocusToPicture(); });
    // The window covers the picture in device pixels too: at a scale such as
    // 1.5 the window's logical size would fall a device pixel short of it,
    // cutting the focus band along its edge. (At scale 1 it is the picture's size.)
    const int menuHeight = menuBar()->sizeHint().height();
    const double s = devicePixelRatioF();
    int w = clientWidth, h = clientHeight + menuHeight;
    while (std::floor(w * s) < toDevice(clientWidth, s))
        ++w;
    while (std::floor(h * s) < std::ceil(menuHeight * s) + toDevice(clientHeight, s))
        ++h;
    resize(w, h);
    // Scaled, Qt asks the window manager to size the window in steps of the
    // scale's whole device pixels from a base of 0, and it rounds our size
    // down to such a step: at 1.75 the last device row and column would be
    // lost. With the base at our size, the size we ask for is a whole step.
    if (s != 1) setBaseSize(w, h);
    // Key preview: the window sees every key before the focused control does.
    qApp->installEventFilter(this);
    FormCreate();
}

TForm1::~TForm1() {
    qApp->removeEventFilter(this);
    hooks = Hooks{};
    Form1 = nullptr;
}

void TForm1::createControls() {
    Image1 = new ImageControl(this);
    Image1->setAutoFillBackground(false);
    setCentralWidget(Image1);
    Image1->resize(clientWidth, clientHeight);
    // The texts on the form's own colours (the light green window, the silver
    // panel) are drawn in the form's own text colour, whatever the desktop's
    // theme: its window-text colour could be light.
    QPalette ink = Image1->palette();
    ink.setColor(QPalette::WindowText, Qt::black);
    Image1->setPalette(ink);

    getSolutionBtn = placeControl<QPushButton>(Image1, "Solve", QRect(330, 107, 75, 25));
    getSolutionBtn->setDefault(true);
    showData = placeControl<QPushButton>(Image1, "showData", QRect(31, 315, 75, 25));
    showData->hide();
    initKavState = placeControl<QPushButton>(Image1, "initKavState", QRect(118, 315, 75, 25));
    initKavState->hide();

    Panel1 = new QFrame(Image1);
    Panel1->setGeometry(30, 12, 409, 68);
    Panel1->setFrameStyle(QFrame::WinPanel | QFrame::Raised);
    Panel1->setAutoFillBackground(true);
    QPalette silver = Panel1->palette();
    silver.setColor(QPalette::Window, QColor(192, 192, 192));
    Panel1->setPalette(silver);

    // Drawn in this order: the white shadow first, the black title over it.
    Label2 = makeLabel(Panel1, "0", QRect(278, 39, 117, 16), windowFont(16), Qt::black);
    Label4 = makeLabel(Panel1, "Kavelo", QRect(35, 11, 180, 37), titleFont(), Qt::white);
    Label1 = makeLabel(Panel1, "AnswerNo.", QRect(269, 17, 69, 15), windowFont(15), Qt::black);
    Label3 = makeLabel(Panel1, "Kavelo", QRect(32, 10, 181, 37), titleFont(), Qt::black);
    Label5 = makeLabel(Panel1, QString("ver %1  a pentomino tiling solver").arg(kaveloVersion),
                       QRect(43, 46, 123, 12), windowFont(12));
    // One lowered line: shadow along the top and left, highlight along the
    // bottom and right.
    Bevel1 = new QFrame(Panel1);
    Bevel1->setGeometry(7, 8, 393, 52);
    Bevel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Bevel1->setLineWidth(1);
    QPalette lowered = Bevel1->palette();
    lowered.setColor(QPalette::Dark, QColor(128, 128, 128));
    lowered.setColor(QPalette::Light, Qt::white);
    Bevel1->setPalette(lowered);
    Bevel1->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The panel is a control of its own over the surface: the mouse on it
    // and on its labels is the panel's, and does nothing.
    Panel1->setAttribute(Qt::WA_NoMousePropagation);

    connect(getSolutionBtn, &QPushButton::clicked, this, [this] { getSolutionBtnClick(); });
    connect(showData, &QPushButton::clicked, this, [this] { showDataClick(); });
    connect(initKavState, &QPushButton::clicked, this, [this] { initKavStateClick(); });
    // The mouse on the surface moves and turns pieces. A right-button release
    // opens the options instead, also while a search runs.
    connect(Image1, &ImageControl::mousePressed, this,
            [](Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
                Image1MouseDown(button, x, y);
            });
    connect(Image1, &ImageControl::mouseMoved, this,
            [](Qt::MouseButtons held, Qt::KeyboardModifiers, int x, int y) {
                Image1MouseMove(held, x, y);
            });
    connect(Image1, &ImageControl::mouseReleased, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
                if (button == Qt::RightButton)
                    Option1Click();
                else
                    Image1MouseUp(button, x, y);
            });
    connect(Image1, &ImageControl::doubleClicked, this, [] { Image1DblClick(); });
    // Tab takes the keyboard from the Solve button to the picture and back
    // (a click does not: the mouse on the picture leaves the focus where it
    // is). There the keys choose, move and turn pieces.
    Image1->setFocusPolicy(Qt::TabFocus);
    connect(
        Image1, &ImageControl::keyPressed, this,
        [](int key, Qt::KeyboardModifiers mods, bool* used) { *used = Image1KeyDown(key, mods); });
    // The chosen piece is marked after anything that may have changed it.
    for (auto signal : {&ImageControl::mousePressed, &ImageControl::mouseReleased})
        connect(Image1, signal, this, [this] { markChosenPiece(); });
    connect(Image1, &ImageControl::keyPressed, this, [this] { markChosenPiece(); });
    // The Solve button can be dragged elsewhere, and still works as a button.
    auto* solveMouse = new MouseRelay(getSolutionBtn);
    connect(solveMouse, &MouseRelay::pressed, this, &getSolutionBtnMouseDown);
    connect(solveMouse, &MouseRelay::moved, this, &getSolutionBtnMouseMove);
    connect(solveMouse, &MouseRelay::released, this, &getSolutionBtnMouseUp);
    getSolutionBtn->setFocus();
}

void TForm1::createMenu() {
    const auto item = [this](QMenu* menu, const QString& caption, void (TForm1::*handler)()) {
        QAction* a = menu->addAction(caption);
        connect(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
        return a;
    };
    // The menu bar belongs to the window system's frame: it keeps the system's
    // colour rather than taking the form's.
    QPalette system = menuBar()->palette();
    system.setColor(QPalette::Window, QApplication::palette(menuBar()).color(QPalette::Window));
    menuBar()->setPalette(system);

    // The title the keyboard is on (after Alt or F10) is highlighted as an
    // open menu's title is; the style shows it only with its menu open.
    menuBar()->setStyleSheet("QMenuBar::item:selected { background: palette(highlight); color: "
                             "palette(highlighted-text); }");

    About1 = menuBar()->addMenu("About");
    Kavelo1 = item(About1, "Kavelo...", &TForm1::Kavelo1Click);
    File1 = menuBar()->addMenu("File");
    Quit1 = item(File1, "Quit", &TForm1::Quit1Click);
    Puzzle1 = menuBar()->addMenu("Puzzle");
    Break1 = item(Puzzle1, "Break", &TForm1::Break1Click);
    Option1 = item(Puzzle1, "Option...", &TForm1::Option1Click);
    restartKav = item(Puzzle1, "reset", &TForm1::restartKavClick);
    restartKav->setEnabled(false);
    titleSW = item(Puzzle1, "hide Title", &TForm1::titleSWClick);
}

// What the core tells the window goes to these controls.
void TForm1::connectCore() {
    hooks = Hooks{};
    hooks.animPut = animPut;
    hooks.animTake = animTake;
    hooks.showSolution = showSolution;
    hooks.redrawBoard = redrawBoard;
    hooks.eraseFreePieces = eraseFreePieces;
    hooks.processMessages = pumpMessages;
    hooks.playSound = playSound;
    hooks.setAnswerText = setAnswerText;
    answer.gate = new FrameGate(showAnswer, this);
    hooks.setSolveEnabled = [](bool on) { Form1->setSolveEnabled(on); };
    hooks.setResetEnabled = [](bool on) { Form1->restartKav->setEnabled(on); };
    hooks.setBusyCursor = [](bool on) {
        if (on)
            Form1->setCursor(Qt::WaitCursor);
        else
            Form1->unsetCursor();
        // A search starts: a screen reader is told at once. (Its end is told
        // once the Solve command has shown what it found.)
        if (on) describeBoard();
    };
}

// Disabled for a search, the Solve button loses the keyboard. The window
// holds it meanwhile (left to Qt, the picture would take it at once, and a
// screen reader would be told of the picture at every Solve); a search that
// goes on for a while, or ends with Solve disabled, hands it to the picture,
// whose band shows where it is: the keyboard is never left on nothing to be
// seen. Enabled again, the button has it back, unless the keys went
// elsewhere meanwhile.
void TForm1::setSolveEnabled(bool on) {
    if (!on && focusWidget() == getSolutionBtn) {
        setFocus(Qt::OtherFocusReason);
        lendTimer_->start();
    }
    getSolutionBtn->setEnabled(on);
    if (!on) return;
    lendTimer_->stop();
    const bool held = !focusWidget() || focusWidget() == this;
    if (held || (focusLent_ && focusWidget() == Image1)) getSolutionBtn->setFocus();
    focusLent_ = false;
}

void TForm1::lendFocusToPicture() {
    lendTimer_->stop();
    if (getSolutionBtn->isEnabled() || (focusWidget() && focusWidget() != this)) return;
    Image1->setFocus(Qt::OtherFocusReason);
    focusLent_ = true;
}

void TForm1::FormCreate() {
    connectCore();
    prepareSurface(Image1);
    takeSolveButtonPlace(getSolutionBtn);
    buildBoardAndPieces(Panel1->height());
    initSolver();
    setDefaultSettings();
    getSolutionBtnClick();
}

void TForm1::getSolutionBtnClick() {
    // Input already on its way when the window closed (an Enter, a click)
    // starts nothing: a search now would keep the program running unseen.
    if (closed_) return;
    cancelDrags(); // Enter can start a search while a mouse button is held
    // The screen shows at most one picture a frame: while the search runs,
    // more would only cost time. When it stops, what it left is shown at once.
    Image1->setFrameLimited(true);
    // The pieces move under the search: no mark follows them meanwhile.
    Image1->setMarked(nullptr);
    solveCommand();
    if (answer.gate->holding()) showAnswer();
    Image1->setFrameLimited(false);
    if (!getSolutionBtn->isEnabled()) lendFocusToPicture(); // the search is complete
    markChosenPiece();
    describeBoard();
}

void TForm1::markChosenPiece() {
    const std::int16_t p = busy ? 0 : chosenPiece();
    Image1->setMarked(p ? &pieceRgn[p] : nullptr);
}
void TForm1::Break1Click() {
    breakCommand();
}
void TForm1::restartKavClick() {
    resetCommand();
}
void TForm1::initKavStateClick() {
    resetCommand();
}

void TForm1::Quit1Click() {
    quitCommand();
    close();
}

void TForm1::Kavelo1Click() {
    if (AboutForm) AboutForm->showDialog();
}

void TForm1::Option1Click() {
    if (optionDlg) optionDlg->showDialog();
}

void TForm1::titleSWClick() {
    if (titleSW->text() == "hide Title") {
        Panel1->hide();
        titleSW->setText("show Title");
    } else {
        Panel1->show();
        titleSW->setText("hide Title");
    }
}

void TForm1::showDataClick() {
    if (Form2) Form2->show();
}

bool TForm1::FormKeyDown(int qtKey, Qt::KeyboardModifiers mods) {
    const KeyCommand command = keyCommand(KeyPlace::window, qtKey, mods);
    switch (command) {
    case KeyCommand::breakSearch:
        // The key goes on: Ctrl+C asks the search to stop and is still a key.
        breakCommand();
        return false;
    case KeyCommand::openFirstMenu:
        // F10 opens the first menu, as on every desktop; the arrows go on from there.
        menuBar()->setActiveAction(About1->menuAction());
        return true;
    default:
        break;
    }
    // While the menu bar has the keyboard (after Alt), its keys are its own.
    if (QApplication::focusWidget() == menuBar()) return false;
    if (command == KeyCommand::nextControl || command == KeyCommand::previousControl) {
        // Tab and Shift+Tab go between the two controls that take the keyboard.
        // (Qt's own order skips the picture: it is the button's parent.)
        QWidget* const next = QApplication::focusWidget() == Image1 && getSolutionBtn->isEnabled()
                                  ? static_cast<QWidget*>(getSolutionBtn)
                                  : Image1;
        next->setFocus(command == KeyCommand::nextControl ? Qt::TabFocusReason
                                                          : Qt::BacktabFocusReason);
        return true;
    }
    // Enter presses the Solve button, the window's default button.
    if (command == KeyCommand::pressSolve && getSolutionBtn->isEnabled()) {
        getSolutionBtn->click();
        return true;
    }
    return false;
}

bool TForm1::eventFilter(QObject* watched, QEvent* e) {
    // Esc closes a menu of the bar as a click elsewhere does: the keys go back
    // to the window rather than staying with the menu bar. Space closes it and
    // leaves its title highlighted, as Space on the title opened it; only
    // Return chooses an item.
    static bool closingBySpace = false;
    if (e->type() == QEvent::KeyPress && !closingBySpace) {
        auto* menu = qobject_cast<QMenu*>(watched);
        const auto* k = static_cast<QKeyEvent*>(e);
        const KeyCommand command = menu && menu->parentWidget() == menuBar()
                                       ? keyCommand(KeyPlace::menu, k->key(), k->modifiers())
                                       : KeyCommand::none;
        if (command == KeyCommand::closeMenu) {
            menu->hide();
            // Opened from the keyboard, the bar still has it: the bar's own Esc gives it back.
            if (QApplication::focusWidget() == menuBar()) {
                QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QCoreApplication::sendEvent(menuBar(), &esc);
            }
            return true;
        }
        if (command == KeyCommand::menuToTitle) {
            // The menu's own Esc: closed, back to its title on the bar.
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            closingBySpace = true;
            QCoreApplication::sendEvent(menu, &esc);
            closingBySpace = false;
            return true;
        }
    }
    if (e->type() == QEvent::KeyPress && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this) {
        // Qt offers a key to the window and then to each parent in turn; look at it once.
        QWidget* first = QApplication::focusWidget() ? QApplication::focusWidget() : this;
        auto* k = static_cast<QKeyEvent*>(e);
        if (watched == first) return FormKeyDown(k->key(), k->modifiers());
    }
    return QMainWindow::eventFilter(watched, e);
}

// Closing the window ends the program. A search still running is asked to
// stop, so that it returns and the program can end at once.
void TForm1::closeEvent(QCloseEvent* e) {
    closed_ = true;
    breakCommand();
    e->accept();
    QCoreApplication::exit(0);
}

} // namespace kavelo
