// The toolkit's floor for start-up: the smallest Qt Widgets dialog, titled "Minimal", doing nothing.
// With --text it also has what any window with words pays on top: a menu bar of four menus and a line of text.

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMenuBar>

#include <cstring>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Minimal"));
    dialog.resize(828, 496);
    if (argc > 1 && std::strcmp(argv[1], "--text") == 0) {
        auto* menuBar = new QMenuBar(&dialog);
        for (const char* title : {"&File", "&Run", "&MIDI", "Help"})
            menuBar->addMenu(QString::fromUtf8(title))->addAction(QStringLiteral("Item"));
        menuBar->setGeometry(0, 0, dialog.width(), menuBar->sizeHint().height());
        auto* label = new QLabel(QStringLiteral("Change Chord Every"), &dialog);
        label->move(12, menuBar->height() + 12);
    }
    return dialog.exec();
}
