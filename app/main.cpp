// Ostrel: practise drop-2 and drop-3 chord shapes all over the neck.

#include "app/COstrelDlg.h"
#include "midi/SystemMidiOut.h"

#include <QApplication>
#include <QStyleFactory>

// The application object: runs the main window modally, then the program ends.
class COstrelApp : public QApplication {
public:
    COstrelApp(int& argc, char** argv)
        : QApplication(argc, argv)
    {
        setApplicationName(QStringLiteral("Ostrel"));
        setDesktopFileName(QStringLiteral("org.ostrel.Ostrel"));
        // The layout is drawn in dialog units; Fusion keeps every control inside its rectangle on any desktop.
        setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    }

    bool InitInstance()
    {
        SystemMidiOut midiDevices;
        mainWindow = new COstrelDlg(midiDevices);
        mainWindow->exec();
        delete mainWindow;
        mainWindow = nullptr;
        return false;
    }

    COstrelDlg* mainWindow = nullptr;
};

int main(int argc, char** argv)
{
    COstrelApp app(argc, argv);
    return app.InitInstance() ? COstrelApp::exec() : 0;
}
