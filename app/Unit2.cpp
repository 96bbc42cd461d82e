// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/Unit2.h"

#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "model/board.h"
#include "model/search.h"

namespace kavelo {

// Prints the board, the search's two stacks, its depth and its answer count as plain text, a
// snapshot taken at each show event or call of refresh.
TForm2* Form2;

TForm2::TForm2(QWidget* parent) : QWidget(parent, Qt::Window) {
    Form2 = this;
    setWindowTitle("Form2");
    text_ = new QPlainTextEdit(this);
    text_->setReadOnly(true);
    text_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    resize(420, 300);
}

TForm2::~TForm2() {
    // A newer window may have taken the pointer over; it is then left alone.
    if (Form2 == this) Form2 = nullptr;
}

void TForm2::refresh() {
    QString s;
    for (int row = 0; row < 8; ++row) {
        for (int col = 0; col <= 11; ++col) {
            // Cells run down the columns, eight to each: column 3, row 2 is cell 26. An index past
            // the board prints as blanks.
            const int c = col * 8 + row;
            s += c < boardCells ? QString("%1").arg(board[c], 3) : QString("   ");
        }
        s += '\n';
    }
    s += "\ncellStack:  ";
    for (int i = 1; i <= pieceCount; ++i)
        s += QString("%1").arg(cellStack[i], 3);
    s += "\norientStack:";
    for (int i = 1; i <= pieceCount; ++i)
        s += QString("%1").arg(orientStack[i], 3);
    // Qualified because the depth() inherited through QWidget would hide the search's variable.
    s += QString("\ndepth %1, answers %2\n").arg(kavelo::depth).arg(answerCount);
    text_->setPlainText(s);
}

void TForm2::showEvent(QShowEvent* e) {
    refresh();
    QWidget::showEvent(e);
}

} // namespace kavelo
