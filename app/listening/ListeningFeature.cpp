#include "app/listening/ListeningFeature.h"

#include "app/DialogTemplate.h"
#include "app/MainDialogTemplate.h"
#include "app/ModalSeam.h"
#include "app/features/FeatureMenus.h"
#include "app/features/SettingsTable.h"
#include "app/listening/CGuitarInputDlg.h"
#include "app/listening/CTunerDlg.h"
#include "coach/Coach.h"
#include "listen/InputLevel.h"
#include "theory/Voicing.h"

#include <QAction>
#include <QLabel>
#include <QProgressBar>

ListeningFeature::ListeningFeature(FeatureHost& featureHost, InputDevices& inputDevices)
    : host(featureHost)
    , devices(inputDevices)
{
    // The tally in the free space between the Stop button and the counter's label, the level above it.
    found = new QLabel(host.ClientArea());
    found->setGeometry(DialogUnitsToPixels(115, 110, 85, 8));
    found->setAccessibleName(QStringLiteral("Found by ear"));
    found->hide();
    level = new QProgressBar(host.ClientArea());
    level->setGeometry(DialogUnitsToPixels(115, 101, 45, 5));
    level->setRange(0, 60);
    level->setTextVisible(false);
    level->setAccessibleName(QStringLiteral("Guitar input level"));
    level->hide();
    connect(&levelTimer, &QTimer::timeout, this, &ListeningFeature::ShowLevel);
    host.Run().AddListener([this](RunEvent event) {
        // The program's own notes start with the first hint: the guess time, and the listening, are over.
        if (event == RunEvent::ChordShown)
            Start();
        else if (event == RunEvent::GuessOver || event == RunEvent::Stopped)
            Stop();
    });
}

ListeningFeature::~ListeningFeature() = default;

void ListeningFeature::AddMenuItems(FeatureMenus& menus)
{
    item = menus.Add(MenuPlace::Listening, QStringLiteral("&Listen to Guitar"), Cmd::ListenToGuitar, true);
    connect(item, &QAction::toggled, this, &ListeningFeature::OnListen);
    QAction* choose = menus.Add(MenuPlace::Listening, QStringLiteral("Guitar &Input..."), Cmd::GuitarInput);
    connect(choose, &QAction::triggered, this, &ListeningFeature::OnGuitarInput);
    QAction* tune = menus.Add(MenuPlace::RunBeside, QStringLiteral("&Tune Guitar..."), Cmd::TuneGuitar);
    connect(tune, &QAction::triggered, this, &ListeningFeature::OnTune);
}

void ListeningFeature::AddSettingRows(SettingsTable& table)
{
    table.AddItem(Setting::ListenToGuitar, item);
    // Written only once chosen, as the menus' items.
    table.Add(SettingRow{Setting::GuitarInput, [this](const SettingValue& value) { input = value.Text(); },
                         [this](const SettingValue& value) -> std::optional<std::string> {
                             if (input.empty() && !value.InFile())
                                 return std::nullopt;
                             return input;
                         }});
}

void ListeningFeature::Loaded()
{
    host.Run().SetListening(item->isChecked());
    ShowReadout();
}

void ListeningFeature::Shown()
{
    if (Listening())
        EnsureListener();
}

void ListeningFeature::Painted(bool)
{
    ShowReadout();
}

bool ListeningFeature::Listening() const
{
    return host.Run().Listening();
}

void ListeningFeature::EnsureListener()
{
    if (listener || !item->isEnabled())
        return;
    std::string reason;
    heardOnce = false;
    listener = devices.NewGuitarListening(
        [this] { QMetaObject::invokeMethod(this, &ListeningFeature::OnHeard, Qt::QueuedConnection); }, input, reason);
    if (!listener) {
        Disable(QString::fromStdString(reason));
        return;
    }
    listener->Connect();
}

// The item's state where the player looks: in its own text, which screen readers read too, and the whole reason
// when pointed at.
void ListeningFeature::ShowItemState(const QString& state, const QString& why)
{
    item->setText(QStringLiteral("&Listen to Guitar") +
                  (state.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(state)));
    item->setToolTip(why);
    item->setStatusTip(why);
}

void ListeningFeature::Disable(const QString& reason)
{
    ShowItemState(QStringLiteral("No Audio Input"), QStringLiteral("No audio input to listen with: ") + reason);
    if (item->isChecked()) {
        const QSignalBlocker quiet(item);
        item->setChecked(false);
        host.Run().SetListening(false);
        ShowReadout();
    }
    item->setEnabled(false);
    // Ticked by the player with no input to listen with: the place to choose one opens at once.
    if (askForInput) {
        askForInput = false;
        QMetaObject::invokeMethod(this, &ListeningFeature::ChooseInputToListen, Qt::QueuedConnection);
    }
}

// The input chosen, the listening the player asked for starts with it; cancelled, the item keeps saying why not.
void ListeningFeature::ChooseInputToListen()
{
    if (!OnGuitarInput() || !item->isEnabled() || item->isChecked())
        return;
    askedForInput = true; // an input that fails again only says why
    item->setChecked(true);
}

void ListeningFeature::UpdateItem()
{
    if (!listener || !item->isEnabled())
        return;
    switch (listener->GetAvailability()) {
    case GuitarListening::Availability::Unavailable:
        Disable(QString::fromStdString(listener->Reason()));
        break;
    case GuitarListening::Availability::Lost:
        // Still ticked: each new chord looks for the input again, and listening comes back with it.
        ShowItemState(heardOnce ? QStringLiteral("Input Lost") : QStringLiteral("Input Not There Yet"),
                      QStringLiteral("Listening starts once the input is there: ") +
                          QString::fromStdString(listener->Reason()));
        break;
    case GuitarListening::Availability::Available:
        askForInput = false;
        heardOnce = true;
        ShowItemState({}, {});
        break;
    default:
        break;
    }
}

// Another input: listening starts over on it, and an item greyed out for want of an input is tried again.
bool ListeningFeature::OnGuitarInput()
{
    CGuitarInputDlg dialog(input, host.DialogParent());
    if (ModalSeam::Run(dialog) != QDialog::Accepted)
        return false;
    // The same input chosen again is tried again when it is not being heard: it may have been plugged in since.
    const bool hearing = listener && listener->GetAvailability() == GuitarListening::Availability::Available;
    if (dialog.ChosenInput() == input && hearing)
        return true;
    input = dialog.ChosenInput();
    listener.reset();
    item->setEnabled(true);
    ShowItemState({}, {});
    if (Listening()) {
        EnsureListener();
        Start();
    }
    ShowReadout();
    return true;
}

// The tuner records on a connection of its own, so a run's listening goes on untouched behind it.
void ListeningFeature::OnTune()
{
    std::string reason;
    std::unique_ptr<GuitarListening> tuning = devices.NewGuitarListening({}, input, reason);
    CTunerDlg dialog(std::move(tuning), QString::fromStdString(reason), host.DialogParent());
    ModalSeam::Run(dialog);
}

void ListeningFeature::OnListen(bool on)
{
    askForInput = on && !askedForInput;
    askedForInput = false;
    host.Run().SetListening(on);
    if (on) {
        EnsureListener();
        // A chord already waiting for its first hint is listened for at once.
        Start();
    } else {
        Stop();
    }
    // Off, what was heard of the chord goes from the fretboard.
    if (on)
        host.Redraw();
    else
        host.Repaint();
}

void ListeningFeature::Start()
{
    const Coach& run = host.Run();
    if (!Listening() || !listener || !run.Outcome().InGuessTime())
        return;
    ChordListener::Notes notes{};
    ChordListener::Flags wanted{};
    for (int position = 0; position < 4; ++position) {
        const VoicingNote& note = run.Session().Voicer().NoteAt(position);
        notes[static_cast<std::size_t>(position)] = PitchAt(note.string, note.fret);
        wanted[static_cast<std::size_t>(position)] = run.Session().ToneTicked(note.tone);
    }
    listener->Listen(notes, wanted, run.Outcome().TwelveAway());
}

void ListeningFeature::Stop()
{
    if (listener)
        listener->Stop();
}

// What the listener heard, brought to the window: from its own thread, through the event loop.
void ListeningFeature::OnHeard()
{
    UpdateItem();
    if (!Listening() || !listener)
        return;
    const ChordListener::Hearing hearing = listener->Now();
    HeardNow now;
    now.heard = hearing.heard;
    now.found = hearing.found;
    now.misplayed = hearing.misplayed;
    now.audioMs = hearing.audioMs;
    now.foundTwelveAway = hearing.foundTwelveAway;
    const bool wasFound = host.Run().Outcome().Found();
    if (host.Run().Hear(now) && !wasFound && host.Run().Outcome().Found())
        Stop();
}

void ListeningFeature::ShowLevel()
{
    const bool shown =
        Listening() && listener && listener->GetAvailability() == GuitarListening::Availability::Available;
    level->setVisible(shown);
    if (shown)
        level->setValue(InputLevelDecibels(listener->Level()));
}

// While listening, the chords found against those listened to, on a line of their own beside the Stop button (the
// counter's own place has no room for more), unless a grade stands there.
void ListeningFeature::ShowReadout()
{
    const RunReadouts readouts = host.Run().Readouts();
    found->setVisible(readouts.showsFound);
    found->setText(QString::fromStdString(readouts.found));
    // Named for what it is, so a screen reader reads its text as its description.
    found->setAccessibleDescription(found->text());
    if (Listening() != levelTimer.isActive()) {
        if (Listening())
            levelTimer.start(100);
        else
            levelTimer.stop();
        ShowLevel();
    }
}
