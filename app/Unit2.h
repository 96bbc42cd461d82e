// SPDX-License-Identifier: GPL-3.0-or-later
// The data window: the board cells and the two search stacks as numbers.
// Nothing in the interface shows it; it is there for looking under the hood.
#pragma once

#include <QWidget>

class QPlainTextEdit;

namespace kavelo {

class TForm2 : public QWidget {
    Q_OBJECT
  public:
    explicit TForm2(QWidget* parent = nullptr);
    ~TForm2() override;
    // Writes the current numbers into the window.
    void refresh();

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    QPlainTextEdit* text_;
};

extern TForm2* Form2;

} // namespace kavelo
