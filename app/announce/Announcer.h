#pragma once

#include <QString>
#include <QWidget>

// Says a line to a screen reader as it happens: a notification (the AT-SPI role a desktop's notifications have) told
// as showing anew with the line as its name, which Orca and other readers speak as it shows. It draws nothing and
// takes no input; the line stays readable in it until the next.
class Announcer : public QWidget {
    Q_OBJECT
public:
    explicit Announcer(QWidget* parent);
    void Say(const QString& line);

Q_SIGNALS:
    void Said(const QString& line);
};
