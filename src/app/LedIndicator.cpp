/*
 * Paints a fixed 18 by 18 round lamp, full colour when lit and dimmed when dark, repainting only
 * when the state changes.
 */
#include "app/LedIndicator.h"

#include <QPainter>

TLedIndicator::TLedIndicator(const QString& Name, QColor OnColor, QWidget* Parent)
    : QWidget(Parent), FOnColor(OnColor) {
    setObjectName(Name);
    setFixedSize(18, 18);
}

void TLedIndicator::SetState(bool On) {
    // An unchanged state schedules no repaint.
    if (FState == On) return;
    FState = On;
    update();
}

void TLedIndicator::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // darker(400) gives a quarter of the brightness.
    const QColor fill = FState ? FOnColor : FOnColor.darker(400);
    p.setPen(QPen(palette().color(QPalette::Mid), 1));
    p.setBrush(fill);
    // Inset by 2 px so the antialiased rim is not clipped.
    p.drawEllipse(rect().adjusted(2, 2, -2, -2));
}
