// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/aboutbox.h"

#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QShowEvent>

#include "app/accessibility.h"
#include "app/controls.h"
#include "app/fonts.h"
#include "app/version.h"
#include "placement/keymap.h"
#include "platform/window_frame.h"

namespace kavelo {

TAboutForm* AboutForm;

// A fixed-size dialog frame with a close box and nothing else on its title bar.
TAboutForm::TAboutForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    AboutForm = this;
    setWindowTitle("About Kavelo");
    setFont(windowFont(12));
    setFixedSize(300, 112);

    // Each line in the middle of the width the box was laid out for, in the
    // box's own (the desktop's) colours.
    const auto line = [this](const QString& text, QRect place, const QFont& font) {
        return makeLabel(this, text, place, font, std::nullopt, true);
    };
    Label1 = line("Kavelo", QRect(89, 20, 113, 23), windowFont(20));
    Label2 = line(QString("version ") + kaveloVersion, QRect(99, 50, 63, 12), font());
    Label3 = line("Copyright (c) 2026 the Kavelo developers", QRect(22, 71, 237, 12), font());
    Label4 = line("Kavelo project repository", QRect(66, 89, 128, 12), font());
    // Read as one line, the name with the version ("Kavelo" alone, a single
    // word, is passed over by screen readers as a caption).
    Label2->setAccessibleName(Label1->text() + " " + Label2->text());
    makeUnseen(Label1);
    // Minimised, a window is named by its icon text.
    setWindowIconText(windowTitle());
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
    askForTitleBar(this, true);
    centreOnScreen(this);
}

void TAboutForm::hideEvent(QHideEvent* e) {
    QDialog::hideEvent(e);
    if (!e->spontaneous()) giveFocusBack(focusBefore_); // not when minimised
}

void TAboutForm::keyPressEvent(QKeyEvent* e) {
    // Closed from the keyboard by keys of its own, where no window manager
    // binds one to close it (weston binds no Alt+F4).
    if (keyCommand(KeyPlace::about, e->key(), e->modifiers()) == KeyCommand::closeWindow) {
        e->accept();
        close();
        return;
    }
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (enter || e->key() == Qt::Key_Escape || e->matches(QKeySequence::Cancel)) {
        e->accept(); // no default button, no cancel button
        return;
    }
    QDialog::keyPressEvent(e);
}

} // namespace kavelo
