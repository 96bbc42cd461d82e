#include "app/aboutbox.h"

#include <QKeyEvent>
#include <QLabel>

#include "app/fonts.h"

namespace kavelo {

TAboutForm* AboutForm;

namespace {

QLabel* makeLabel(QWidget* parent, const QString& text, int left, int top, const QFont& font) {
    auto* l = new QLabel(text, parent);
    l->setFont(font);
    l->move(left, top);
    l->adjustSize(); // a label takes the size of its text
    return l;
}

} // namespace

// A fixed-size dialog frame with a close box and nothing else on its title
// bar, centred on the screen by QDialog each time it is shown.
TAboutForm::TAboutForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    AboutForm = this;
    setWindowTitle("About Kavelo");
    setFont(windowFont(12));
    setFixedSize(300, 112);

    Label1 = makeLabel(this, "Kavelo", 89, 20, windowFont(20));
    Label2 = makeLabel(this, "version 0.1.0", 99, 50, font());
    Label3 = makeLabel(this, "Copyright (c) 2026 the Kavelo developers", 22, 71, font());
    Label4 = makeLabel(this, "Kavelo project repository", 66, 89, font());
}

TAboutForm::~TAboutForm() {
    if (AboutForm == this) AboutForm = nullptr;
}

void TAboutForm::showDialog() {
    show();
    raise();
    activateWindow();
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
