// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/aboutbox.h"

#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QShowEvent>

#include "app/controls.h"
#include "app/fonts.h"
#include "app/version.h"

namespace kavelo {

TAboutForm* AboutForm;

namespace {

// A label at its place, as wide as its text but no narrower than the width
// the box was laid out for, with the text in the middle of that width.
QLabel* makeLabel(QWidget* parent, const QString& text, QRect place, const QFont& font) {
    auto* l = new QLabel(text, parent);
    l->setFont(font);
    l->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    l->move(place.topLeft());
    l->adjustSize();
    if (l->width() < place.width()) l->resize(place.width(), l->height());
    return l;
}

} // namespace

// A fixed-size dialog frame with a close box and nothing else on its title bar.
TAboutForm::TAboutForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    AboutForm = this;
    setWindowTitle("About Kavelo");
    setFont(windowFont(12));
    setFixedSize(300, 112);

    Label1 = makeLabel(this, "Kavelo", QRect(89, 20, 113, 23), windowFont(20));
    Label2 = makeLabel(this, QString("version ") + kaveloVersion, QRect(99, 50, 63, 12), font());
    Label3 =
        makeLabel(this, "Copyright (c) 2026 the Kavelo developers", QRect(22, 71, 237, 12), font());
    Label4 = makeLabel(this, "Kavelo project repository", QRect(66, 89, 128, 12), font());
}

TAboutForm::~TAboutForm() {
    if (AboutForm == this) AboutForm = nullptr;
}

void TAboutForm::showDialog() {
    bringToFront(this);
}

void TAboutForm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (e->spontaneous()) return; // the window system restoring it is no new showing
    focusBefore_ = focusNow();
    centreOnScreen(this);
}

void TAboutForm::hideEvent(QHideEvent* e) {
    QDialog::hideEvent(e);
    if (!e->spontaneous()) giveFocusBack(focusBefore_); // not when minimised
}

void TAboutForm::keyPressEvent(QKeyEvent* e) {
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (enter || e->key() == Qt::Key_Escape || e->matches(QKeySequence::Cancel)) {
        e->accept(); // no default button, no cancel button
        return;
    }
    QDialog::keyPressEvent(e);
}

} // namespace kavelo
