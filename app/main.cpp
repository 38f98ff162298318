// Ostrel: practise drop-2 and drop-3 chord shapes all over the neck.

#include "app/COstrelDlg.h"
#include "app/DialogStyle.h"
#include "app/InputDevices.h"
#include "app/QuitSignals.h"
#include "app/module/ModuleLoader.h"
#include "midi/SystemMidiOut.h"

#include <QApplication>
#include <QSessionManager>

// The application object: runs the main window modally, then the program ends.
class COstrelApp : public QApplication {
public:
    COstrelApp(int& argc, char** argv)
        : QApplication(argc, argv)
    {
        setApplicationName(QStringLiteral("Ostrel"));
        setDesktopFileName(QStringLiteral("org.ostrel.Ostrel"));
        // The layout is drawn in dialog units; Fusion keeps every control inside its rectangle on any desktop.
        setStyle(new DialogStyle);
    }

    bool InitInstance()
    {
#ifdef OSTREL_LINKED_SOUND
        SystemMidiOut midiDevices; // the start-up bench's program with the sound libraries linked in
#else
        SystemMidiOut midiDevices(SynthConfig{}, OpenSynthFromModule, ListPortsFromModule);
#endif
        mainWindow = new COstrelDlg(midiDevices, SystemInputDevices());
        // A logout, Ctrl+C or a closed terminal: as the close box, through the event loop.
        const QuitSignals quitSignals([this] { CloseAll(); });
        connect(this, &QGuiApplication::commitDataRequest, mainWindow,
                [this](QSessionManager&) { mainWindow->OnEndSession(); });
        mainWindow->exec();
        delete mainWindow;
        mainWindow = nullptr;
        return false;
    }

    COstrelDlg* mainWindow = nullptr;

private:
    // Whatever modal box or dialog is open is closed first (as Escape would), then the main window.
    void CloseAll()
    {
        for (QWidget* modal = activeModalWidget(); modal && modal != mainWindow; modal = activeModalWidget()) {
            if (!modal->close())
                break;
        }
        mainWindow->close();
    }
};

int main(int argc, char** argv)
{
    COstrelApp app(argc, argv);
    return app.InitInstance() ? COstrelApp::exec() : 0;
}
