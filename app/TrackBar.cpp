/*
 * Extends a horizontal slider with a press flag, so that released follows a mouse press and is
 * emitted after the base class has handled the release.
 */
#include "app/TrackBar.h"

#include <QMouseEvent>

TrackBar::TrackBar(QWidget* parent)
    : QSlider(Qt::Horizontal, parent)
{
    setTickPosition(QSlider::NoTicks);
}

void TrackBar::SetRange(int minimum, int maximum)
{
    setRange(minimum, maximum);
    // Integer division gives 0 for spans below 5, hence the minimum of 1.
    setPageStep(std::max(1, (maximum - minimum) / 5));
}

void TrackBar::mousePressEvent(QMouseEvent* event)
{
    pressed = true;
    QSlider::mousePressEvent(event);
}

void TrackBar::mouseReleaseEvent(QMouseEvent* event)
{
    QSlider::mouseReleaseEvent(event);
    if (pressed) {
        pressed = false;
        Q_EMIT released();
    }
}
