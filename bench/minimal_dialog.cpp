// The toolkit's floor for start-up: the smallest Qt Widgets dialog, titled "Minimal", doing nothing.

#include <QApplication>
#include <QDialog>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Minimal"));
    dialog.resize(828, 496);
    return dialog.exec();
}
