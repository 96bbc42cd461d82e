// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: the drawing surface with the board, the title panel, the
// Solve button and the menu. Its handlers forward to the puzzle core.
#pragma once

#include <QMainWindow>
#include <cstdint>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QTimer;

namespace kavelo {

class ImageControl;

class TForm1 : public QMainWindow {
    Q_OBJECT
  public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    ImageControl* Image1;
    QPushButton* getSolutionBtn;
    QPushButton* showData;
    QPushButton* initKavState;
    QFrame* Panel1;
    QLabel* Label2; // the answer count
    QLabel* Label4; // the title's white shadow
    QLabel* Label1; // "AnswerNo."
    QLabel* Label3; // the title
    QLabel* Label5; // the version line
    QFrame* Bevel1;

    QMenu* About1;
    QAction* Kavelo1;
    QMenu* File1;
    QAction* Quit1;
    QMenu* Puzzle1;
    QAction* Break1;
    QAction* Option1;
    QAction* restartKav;
    QAction* titleSW;

    void FormCreate();
    void getSolutionBtnClick();
    void Break1Click();
    void restartKavClick();
    void Quit1Click();
    void Kavelo1Click();
    void Option1Click();
    void titleSWClick();
    void showDataClick();
    void initKavStateClick();
    // A key pressed anywhere in the window, before the focused control sees it.
    // Returns true when the key was used up here.
    bool FormKeyDown(int qtKey, Qt::KeyboardModifiers mods);

  protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void createControls();
    void createMenu();
    void connectCore();
    // Marks the piece the keys act on, when there is one and no search runs.
    void markChosenPiece();
    // The Solve button enabled or disabled, and where the keyboard goes meanwhile.
    void setSolveEnabled(bool on);
    void lendFocusToPicture();

    // Set once the window is closed: the program is ending.
    bool closed_ = false;
    // The picture has the keyboard the disabled Solve button had.
    bool focusLent_ = false;
    QTimer* lendTimer_ = nullptr;
};

extern TForm1* Form1;

} // namespace kavelo
