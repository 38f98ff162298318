#pragma once

#include <QSlider>

// A horizontal slider that reports when the mouse lets go of it, after a drag of the handle or a click on the
// groove alike; keyboard changes move it without that report.
class TrackBar : public QSlider {
    Q_OBJECT
public:
    explicit TrackBar(QWidget* parent = nullptr);

    // Sets the range and gives the page step the platform's one fifth of it.
    void SetRange(int minimum, int maximum);

Q_SIGNALS:
    void released();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool pressed = false;
};
