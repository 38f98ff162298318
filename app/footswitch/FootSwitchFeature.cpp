/*
 * Links one MIDI port's pedal and keys to actions on the practice run. AddMenuItems builds the
 * dialog's item and a menu of actions per gesture, and must come before Shown, which rewrites that
 * item. Shown starts a watch on the chosen port; its events are queued to the window's thread,
 * where OnPedal does the press's action and may start the hold timer, and OnHeld asks the watch
 * about the port before the hold's action. The ports are listed on another thread, with asked,
 * listing and dialog deciding whether the result opens the dialog, refills it or is just kept.
 */
#include "app/footswitch/FootSwitchFeature.h"

#include "app/MainDialogTemplate.h"
#include "app/ModalSeam.h"
#include "app/features/FeatureMenus.h"
#include "app/features/SettingsTable.h"
#include "app/footswitch/FootSwitchWatch.h"
#include "coach/Coach.h"

#include <QAction>
#include <QActionGroup>
#include <QInputDialog>
#include <QMenu>

namespace {

// How long the Foot Switch dialog waits for the MIDI inputs before it opens without them.
constexpr int kListingWaitMs = 700;
// The list's entry for no port; ShowDialog turns it back into the empty name that port uses.
const QString kNoFootSwitch = QStringLiteral("None");

// The gesture a setting keeps the action of.
std::optional<PedalGesture> GestureOf(Setting setting)
{
    switch (setting) {
    case Setting::PedalPress:
        return PedalGesture::Press;
    case Setting::PedalHold:
        return PedalGesture::Hold;
    case Setting::PedalKey:
        return PedalGesture::Key;
    default:
        return std::nullopt;
    }
}

} // namespace

FootSwitchFeature::FootSwitchFeature(FeatureHost& featureHost, InputDevices& inputDevices)
    : devices(inputDevices)
    , host(featureHost)
{
    // Single shot, so one press brings at most one hold.
    held.setSingleShot(true);
    connect(&held, &QTimer::timeout, this, &FootSwitchFeature::OnHeld);
}

// Defined here, where FootSwitchWatch is a complete type: the header only declares it, and the
// unique_ptr member needs the full class to delete it.
FootSwitchFeature::~FootSwitchFeature() = default;

void FootSwitchFeature::AddMenuItems(FeatureMenus& menus)
{
    item = menus.Add(MenuPlace::Pedals, QStringLiteral("&Foot Switch..."), Cmd::FootSwitch);
    connect(item, &QAction::triggered, this, &FootSwitchFeature::OnChoose);
    QMenu* actions = menus.AddMenu(MenuPlace::Pedals, QStringLiteral("Foot Switch &Actions"));
    const std::array<const char*, 3> gestureTexts{"Pedal &Pressed", "Pedal &Held", "A &Key of the Foot Switch Played"};
    // The index is cast to PedalGesture and also picks the slot in actionMenus, so the texts must
    // stand in the enum's order.
    for (std::size_t gesture = 0; gesture < gestureTexts.size(); ++gesture) {
        QMenu* choices = actions->addMenu(QString::fromUtf8(gestureTexts[gesture]));
        auto* group = new QActionGroup(choices);
        for (const PedalActionChoice& choice : kPedalActions) {
            QAction* action = choices->addAction(QString::fromUtf8(choice.text));
            action->setCheckable(true);
            action->setData(static_cast<int>(choice.action));
            group->addAction(action);
            // Connected to triggered, which setChecked does not emit, so the ticks set by
            // ChoosePedalAction do not call it again.
            connect(action, &QAction::triggered, this, [this, gesture, name = std::string(choice.name)] {
                ChoosePedalAction(static_cast<PedalGesture>(gesture), name);
            });
        }
        actionMenus[gesture] = choices;
        // An empty name, as when nothing is chosen yet, puts the tick on the action the gesture
        // then has, before the settings are read.
        ChoosePedalAction(static_cast<PedalGesture>(gesture), {});
    }
}

// Each written only once chosen, as the menus' items are.
void FootSwitchFeature::AddSettingRows(SettingsTable& table)
{
    // One pair of handlers serves all four keys: a key without a gesture is the port's own.
    for (const Setting setting : {Setting::FootSwitch, Setting::PedalPress, Setting::PedalHold, Setting::PedalKey}) {
        const std::optional<PedalGesture> gesture = GestureOf(setting);
        table.Add(SettingRow{setting,
                             [this, gesture](const SettingValue& value) {
                                 if (gesture)
                                     ChoosePedalAction(*gesture, value.Text());
                                 else
                                     port = value.Text();
                             },
                             [this, gesture](const SettingValue& value) -> std::optional<std::string> {
                                 const std::string text = gesture ? gestures.ChosenName(*gesture) : port;
                                 // An empty value is left out only while the key is not in the
                                 // file. Once it is there, the empty text is written over it, or a
                                 // port given up for None would come back at the next start.
                                 if (text.empty() && !value.InFile())
                                     return std::nullopt;
                                 return text;
                             }});
    }
}

// The ports are listed on a thread. The dialog opens once they are in, or after a moment without them: a MIDI server
// that does not answer is named there, and what it lists later fills the dialog while it is open.
void FootSwitchFeature::OnChoose()
{
    asked = true;
    // Whichever comes first, this timer or the listing, opens the dialog; ShowDialog clears asked,
    // so the later one does not open a second.
    QTimer::singleShot(kListingWaitMs, this, [this] {
        if (asked)
            ShowDialog();
    });
    if (listing)
        return; // a listing still under way (a hung server) is not started again
    listing = true;
    lister.Start([this](const DeviceThread::Handle& handle) {
        std::vector<std::string> ports = devices.MidiInputs();
        // The result is handed to the window's thread by a queued call, because the members and
        // widgets it changes belong there.
        handle.Deliver([&] {
            QMetaObject::invokeMethod(
                this, [this, ports = std::move(ports)] { OnMidiInputsListed(ports); }, Qt::QueuedConnection);
        });
    });
}

void FootSwitchFeature::OnMidiInputsListed(const std::vector<std::string>& found)
{
    listing = false;
    knownInputs = found;
    // An open dialog is refilled in place, and one still waited for opens now, ahead of the timer.
    // With neither, the names are just kept for the next time.
    if (dialog)
        Fill(*dialog);
    else if (asked)
        ShowDialog();
}

// What each gesture does now, as Foot Switch Actions has it.
QString FootSwitchFeature::Label() const
{
    // Looks the text up by action in the table the menus are built from, so label and menu use the
    // same words.
    const auto does = [this](PedalGesture gesture) {
        const PedalAction action = gestures.ActionOf(gesture);
        for (const PedalActionChoice& choice : kPedalActions) {
            if (choice.action == action)
                return QString::fromUtf8(choice.text).toLower();
        }
        return QString();
    };
    QString label = QStringLiteral("MIDI input of the foot switch. Its pedal pressed: %1; held for a second: %2; "
                                   "a key of it played: %3.")
                        .arg(does(PedalGesture::Press), does(PedalGesture::Hold), does(PedalGesture::Key));
    if (listing)
        label += QStringLiteral("\n\nThe MIDI server does not answer: only the inputs known before are listed, "
                                "and the others come here once it does.");
    return label;
}

void FootSwitchFeature::Fill(QInputDialog& shown) const
{
    const QString chosenBefore = QString::fromStdString(port);
    // An empty list means the first fill, which starts from the saved port. A refill while the
    // dialog is open keeps the player's present selection: with A saved and B picked, a late
    // listing leaves B selected.
    const QString current = shown.comboBoxItems().isEmpty() ? (port.empty() ? kNoFootSwitch : chosenBefore)
                                                            : shown.textValue();
    QStringList ports{kNoFootSwitch};
    for (const std::string& input : knownInputs)
        ports << QString::fromStdString(input);
    if (!chosenBefore.isEmpty() && !ports.contains(chosenBefore))
        ports << chosenBefore; // chosen before, not plugged in now
    shown.setLabelText(Label());
    shown.setComboBoxItems(ports);
    shown.setTextValue(current);
}

void FootSwitchFeature::ShowDialog()
{
    // Cleared before the dialog runs its own event loop, in which the waiting timer or listing can
    // still arrive.
    asked = false;
    QInputDialog shown(host.DialogParent());
    shown.setWindowTitle(QStringLiteral("Ostrel - Foot Switch"));
    Fill(shown);
    // Lets a listing that ends while the dialog is open find it; reset below, before the early
    // return, as the dialog is a local.
    dialog = &shown;
    const int result = ModalSeam::Run(shown);
    dialog = nullptr;
    if (result != QDialog::Accepted)
        return;
    const QString chosen = shown.textValue();
    port = chosen == kNoFootSwitch ? std::string() : chosen.toStdString();
    // Starts the watch afresh for the port just accepted, or leaves none if it is empty.
    Shown();
}

void FootSwitchFeature::Shown()
{
    // The old watch goes first, so the two do not hold ports at the same time, and choosing None
    // simply ends here with the item's plain text.
    watch.reset();
    item->setText(QStringLiteral("&Foot Switch..."));
    item->setToolTip({});
    if (port.empty())
        return;
    watch = std::make_unique<FootSwitchWatch>(
        devices, port,
        [this](PedalEvent event) {
            // The watch calls back from other threads; the queued call moves the event to the
            // window's thread, where the run and the timer are used.
            QMetaObject::invokeMethod(
                this, [this, event] { OnPedal(event); }, Qt::QueuedConnection);
        },
        [this](bool connected, const std::string& reason) {
            QMetaObject::invokeMethod(
                this, [this, connected, why = QString::fromStdString(reason)] { ShowState(connected, why); },
                Qt::QueuedConnection);
        });
}

// The item says whether the switch works, and why not, where the player looks; a switch that comes back is used
// again by itself.
void FootSwitchFeature::ShowState(bool connected, const QString& reason)
{
    // A state queued earlier can arrive after None was chosen, and must not put a port's text back
    // on the item.
    if (!watch)
        return;
    item->setText(connected ? QStringLiteral("&Foot Switch: %1...").arg(QString::fromStdString(port))
                            : QStringLiteral("&Foot Switch (Not Connected)..."));
    item->setToolTip(connected ? QString() : reason);
    if (!connected)
        held.stop(); // a pedal pulled out while held is no hold
}

void FootSwitchFeature::OnPedal(PedalEvent event)
{
    // Each event ends the count under way: a release before the time is up cancels the hold, and a
    // new press starts counting from zero.
    held.stop();
    if (event == PedalEvent::Release || event == PedalEvent::None)
        return;
    // Taken before the action, which may itself start or stop the run; TimesHold gets the state
    // before and after to decide whether this press may become a hold.
    const bool wasRunning = host.Run().Running();
    host.Run().PedalPressed();
    Do(gestures.Pressed(event == PedalEvent::KeyPress));
    if (PedalGestures::TimesHold(wasRunning, host.Run().Running()))
        held.start(PedalGestures::kHoldMs);
}

void FootSwitchFeature::OnHeld()
{
    const PedalAction hold = gestures.ActionOf(PedalGesture::Hold);
    // Presses can come through OnPedal with no port watched; there is nothing to ask then, so the
    // hold counts at once.
    if (!watch) {
        Do(hold);
        return;
    }
    // The answer comes later, from another thread. The action and the press are captured now and
    // go back with it, so that HoldCounts judges the press that was asked about and not whatever
    // has happened since.
    watch->AskIfThere([this, hold, press = gestures.Press()](bool there) {
        QMetaObject::invokeMethod(
            this,
            [this, hold, press, there] {
                if (gestures.HoldCounts(press, there))
                    Do(hold);
            },
            Qt::QueuedConnection);
    });
}

void FootSwitchFeature::Do(PedalAction action)
{
    switch (action) {
    case PedalAction::Next:
        // Next doubles as the start: with no run under way there is no chord to move on from.
        if (!host.Run().Running())
            host.StartRun();
        else
            host.Run().NextChord(true);
        break;
    case PedalAction::StartStop:
        // Held: the chord the press itself brought was never practised, and leaves no trace.
        if (host.Run().Running())
            host.StopRun(host.Run().ChordCameByPedal());
        else
            host.StartRun();
        break;
    case PedalAction::Again:
        host.Run().Again();
        break;
    case PedalAction::KnewIt:
        host.Run().Grade(true);
        break;
    }
}

void FootSwitchFeature::ChoosePedalAction(PedalGesture gesture, const std::string& name)
{
    gestures.Choose(gesture, name);
    // Read back from gestures instead of trusting the name, so the tick shows the action that will
    // really be done.
    const PedalAction action = gestures.ActionOf(gesture);
    // The menu is null until AddMenuItems has built it; the choice is stored all the same.
    if (QMenu* menu = actionMenus[static_cast<std::size_t>(gesture)]) {
        for (QAction* choice : menu->actions())
            choice->setChecked(choice->data().toInt() == static_cast<int>(action));
    }
}
