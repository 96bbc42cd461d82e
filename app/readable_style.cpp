// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/readable_style.h"

#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>

namespace kavelo {

namespace {

bool isDark(const QPalette& p) {
    return p.color(QPalette::Window).lightness() < 128;
}

// Halfway between the window and its text: a contrast of more than 3:1
// against the window under every dark palette whose text is readable.
QColor lineColour(const QPalette& p) {
    const QColor w = p.color(QPalette::Window), t = p.color(QPalette::WindowText);
    return QColor((w.red() + t.red()) / 2, (w.green() + t.green()) / 2, (w.blue() + t.blue()) / 2);
}

class ReadableStyle : public QProxyStyle {
  public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement pe, const QStyleOption* opt, QPainter* p,
                       const QWidget* w) const override {
        QProxyStyle::drawPrimitive(pe, opt, p, w);
        const bool keyboardFocus =
            (opt->state & State_HasFocus) && (opt->state & State_KeyboardFocusChange);
        if (pe != PE_IndicatorCheckBox || !isDark(opt->palette) || keyboardFocus) return;
        // The box's edge again, over the style's own.
        p->save();
        p->setPen(lineColour(opt->palette));
        p->setBrush(Qt::NoBrush);
        p->drawRect(opt->rect.adjusted(0, 0, -1, -1));
        p->restore();
    }

    void drawComplexControl(ComplexControl cc, const QStyleOptionComplex* opt, QPainter* p,
                            const QWidget* w) const override {
        const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(opt);
        if (cc != CC_Slider || !slider || !isDark(opt->palette))
            return QProxyStyle::drawComplexControl(cc, opt, p, w);
        // The groove and the handle as the style draws them, the ticks and
        // the groove's edge in a colour that can be seen.
        QStyleOptionSlider rest = *slider;
        rest.subControls &= ~SC_SliderTickmarks;
        QProxyStyle::drawComplexControl(cc, &rest, p, w);
        p->save();
        p->setPen(lineColour(opt->palette));
        p->setBrush(Qt::NoBrush);
        if (slider->subControls & SC_SliderGroove) {
            const QRect groove = subControlRect(CC_Slider, slider, SC_SliderGroove, w);
            const QRect handle = subControlRect(CC_Slider, slider, SC_SliderHandle, w);
            // Not over the handle, which the style outlines itself.
            p->setClipRegion(QRegion(slider->rect) - QRegion(handle));
            p->drawRect(groove.adjusted(1, 1, -2, -2));
            p->setClipping(false);
        }
        if (slider->subControls & SC_SliderTickmarks) drawTicks(*slider, p, w);
        p->restore();
    }

  private:
    // The tick marks where the style puts them (below or above a horizontal bar).
    void drawTicks(const QStyleOptionSlider& s, QPainter* p, const QWidget* w) const {
        const bool horizontal = s.orientation == Qt::Horizontal;
        const int tickSize = pixelMetric(PM_SliderTickmarkOffset, &s, w);
        const int length = pixelMetric(PM_SliderLength, &s, w);
        int interval = s.tickInterval > 0 ? s.tickInterval : s.pageStep;
        if (interval <= 0) interval = 1;
        const int span = (horizontal ? s.rect.width() : s.rect.height()) - length;
        p->translate(s.rect.x(), s.rect.y());
        for (int v = s.minimum; v <= s.maximum + 1; v += interval) {
            if (v == s.maximum + 1 && interval == 1) break;
            const int at = qMin(v, s.maximum);
            const int pos =
                sliderPositionFromValue(s.minimum, s.maximum, at, span, s.upsideDown) + length / 2;
            const int extra = 2 - ((at == s.minimum || at == s.maximum) ? 1 : 0);
            const int bottom = s.rect.height() - 1, right = s.rect.width() - 1;
            if (horizontal) {
                if (s.tickPosition & QSlider::TicksAbove) p->drawLine(pos, extra, pos, tickSize);
                if (s.tickPosition & QSlider::TicksBelow)
                    p->drawLine(pos, bottom - extra, pos, bottom - tickSize);
            } else {
                if (s.tickPosition & QSlider::TicksLeft) p->drawLine(extra, pos, tickSize, pos);
                if (s.tickPosition & QSlider::TicksRight)
                    p->drawLine(right - extra, pos, right - tickSize, pos);
            }
        }
    }
};

} // namespace

QStyle* readableStyle() {
    static QStyle* style = [] {
        auto* s = new ReadableStyle(QApplication::style()->name());
        s->setParent(qApp);
        return s;
    }();
    return style;
}

} // namespace kavelo
