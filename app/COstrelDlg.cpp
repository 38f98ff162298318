#include "app/COstrelDlg.h"

#include "app/CAboutDlg.h"
#include "app/DialogBuilder.h"
#include "app/MainDialogTemplate.h"
#include "app/ModalSeam.h"
#include "app/TrackBar.h"
#include "app/features/FeatureMenus.h"
#include "app/features/Features.h"
#include "display/ToneWords.h"
#include "theory/ChordFlavor.h"
#include "theory/NoteName.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

#include <cstdio>
#include <utility>

// The client area: the controls' parent, painted by the main window, with the About item in its context menu
// where the platform has no extensible system menu.
class COstrelDlg::ClientWidget : public QWidget {
public:
    explicit ClientWidget(COstrelDlg& window)
        : QWidget(&window)
        , owner(window)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        owner.OnPaint(painter);
    }
    void contextMenuEvent(QContextMenuEvent* event) override { owner.clientMenu->popup(event->globalPos()); }

private:
    COstrelDlg& owner;
};

COstrelDlg::COstrelDlg(MidiOutDevices& devices, InputDevices& inputs, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint)
    , midiDevices(devices)
    , player(devices)
    , voice(player, [this] { return volume->value(); })
    , coach(std::make_unique<Coach>([this] { return ReadChoices(); }, random, voice, beats,
                                    [this](std::function<void()> call) {
                                        QMetaObject::invokeMethod(this, std::move(call), Qt::QueuedConnection);
                                    }))
{
    coach->AddListener([this](RunEvent event) { OnRunEvent(event); });
    player.SetFailureHandler(
        [this] { QMetaObject::invokeMethod(this, &COstrelDlg::OnMidiDeviceFailed, Qt::QueuedConnection); });
    windowIcon = QIcon(QStringLiteral(":/icons/ostrel.png"));
    BuildWindow();
    AddFeatures(inputs);
    ConnectHandlers();
    OnInitDialog();
}

// However the window goes (closed, Escape, a signal), the chord on show was practised too: it reaches the record
// before the features (and the record's writer) go.
COstrelDlg::~COstrelDlg()
{
    if (coach->Running())
        coach->Stop();
    features.clear();
}

QWidget* COstrelDlg::Control(int number) const
{
    const auto found = controls.find(number);
    return found == controls.end() ? nullptr : found->second;
}

QAction* COstrelDlg::MenuCommand(int command) const
{
    const auto found = commands.find(command);
    return found == commands.end() ? nullptr : found->second;
}

void COstrelDlg::BuildWindow()
{
    setWindowTitle(QStringLiteral("Ostrel"));
    setFont(DialogFont());
    setSizeGripEnabled(false);

    menuBar = new QMenuBar(this);
    const auto addCommand = [this](QMenu* menu, const char* text, int command) {
        QAction* action = menu->addAction(QString::fromUtf8(text));
        action->setData(command);
        commands[command] = action;
    };
    QMenu* file = menuBar->addMenu(QStringLiteral("&File"));
    addCommand(file, "E&xit", Cmd::Exit);
    runMenu = menuBar->addMenu(QStringLiteral("&Run"));
    addCommand(runMenu, "&Start", Cmd::Start);
    addCommand(runMenu, "Sto&p", Cmd::Stop);
    // The features' items go in after these: what is done now under Run, what stays chosen under Options.
    optionsMenu = menuBar->addMenu(QStringLiteral("&Options"));
    QMenu* midi = menuBar->addMenu(QStringLiteral("&MIDI"));
    addCommand(midi, "Select MIDI Device...", Cmd::SelectMidiDevice);
    QMenu* help = menuBar->addMenu(QStringLiteral("Help"));
    addCommand(help, "About Tesk...", Cmd::About);
    help->addSeparator();
    addCommand(help, "&Help...", Cmd::Help);
    // F1 opens the help, as in every desktop program.
    MenuCommand(Cmd::Help)->setShortcut(QKeySequence::HelpContents);

    // The client area sits under the menu bar at exactly the template's size in pixels.
    const QRect client = DialogUnitsToPixels(0, 0, kMainDialogWidth, kMainDialogHeight);
    const int menuHeight = menuBar->sizeHint().height();
    menuBar->setGeometry(0, 0, client.width(), menuHeight);
    clientArea = new ClientWidget(*this);
    clientArea->setGeometry(0, menuHeight, client.width(), client.height());
    setFixedSize(client.width(), menuHeight + client.height());

    clientMenu = new QMenu(this);
    QAction* about = clientMenu->addAction(QString::fromUtf8(kAboutMenuText));
    about->setData(Cmd::SysAbout);
    connect(about, &QAction::triggered, this, [this] { OnSysCommand(Cmd::SysAbout, 0); });

    controls = BuildControls(clientArea, kMainDialogTemplate);
    const auto get = [this](auto*& member, int number) {
        member = qobject_cast<std::remove_reference_t<decltype(*member)>*>(Control(number));
    };
    get(stopButton, Ctl::Stop);
    get(startButton, Ctl::Start);
    get(stopwatchReadout, Ctl::StopwatchReadout);
    get(counterReadout, Ctl::CounterReadout);
    get(hintIntervalReadout, Ctl::HintIntervalReadout);
    get(updateHintEvery, Ctl::UpdateHintEvery);
    get(chordIntervalReadout, Ctl::ChordIntervalReadout);
    get(changeChordEvery, Ctl::ChangeChordEvery);
    get(flatReadout, Ctl::FlatReadout);
    get(pickFlatKeys, Ctl::PickFlatKeys);
    get(reverseHintsBox, Ctl::ReverseHints);
    get(chordTonesList, Ctl::ChordTones);
    get(rootsList, Ctl::Roots);
    get(inversionsList, Ctl::Inversions);
    get(stringsList, Ctl::Strings);
    get(chordFlavorsList, Ctl::ChordFlavors);
    get(volumeReadout, Ctl::VolumeReadout);
    get(volume, Ctl::Volume);
    get(instrumentList, Ctl::Instrument);
    get(useMidiBox, Ctl::UseMidi);
    sliderReadouts = {
        SliderReadout{volume, volumeReadout, "%d"}, SliderReadout{changeChordEvery, chordIntervalReadout, "%d s"},
        SliderReadout{updateHintEvery, hintIntervalReadout, "%d s"}, SliderReadout{pickFlatKeys, flatReadout, "%d %%"}};

    // A screen reader names a list, slider or drop-down by the label the template puts beside it.
    for (const auto& [widget, name] : {std::pair<QWidget*, const char*>{chordFlavorsList, "Chord Flavors"},
                                       {stringsList, "Strings"},
                                       {inversionsList, "Inversions"},
                                       {rootsList, "Roots"},
                                       {chordTonesList, "Chord Tones"},
                                       {instrumentList, "Instrument"},
                                       {volume, "Volume"},
                                       {changeChordEvery, "Change Chord Every"},
                                       {updateHintEvery, "Update Hint Every"},
                                       {pickFlatKeys, "Pick Flat Keys"}})
        widget->setAccessibleName(QString::fromUtf8(name));
    // A drop-down announces its current row as its name; its label is announced through the label's relation.
    for (QLabel* label : clientArea->findChildren<QLabel*>()) {
        if (label->text() == QStringLiteral("Instrument"))
            label->setBuddy(instrumentList);
    }
}

// Once the client area their readouts sit in is there: the features, their menu items after the window's own, and
// the settings' rows, the window's first.
void COstrelDlg::AddFeatures(InputDevices& inputs)
{
    features = ListFeatures(*this, inputs);
    FeatureMenus menus(*runMenu, *optionsMenu, [this](int command, QAction* item) { commands[command] = item; });
    for (const std::unique_ptr<Feature>& feature : features)
        feature->AddMenuItems(menus);
    menus.Build();
    AddSettingRows();
    for (const std::unique_ptr<Feature>& feature : features)
        feature->AddSettingRows(settings);
}

void COstrelDlg::ConnectHandlers()
{
    connect(startButton, &QPushButton::clicked, this, &COstrelDlg::OnStart);
    connect(stopButton, &QPushButton::clicked, this, &COstrelDlg::OnStop);
    connect(qobject_cast<QPushButton*>(Control(Ctl::Clear)), &QPushButton::clicked, this, &COstrelDlg::OnClear);
    connect(useMidiBox, &QCheckBox::clicked, this, &COstrelDlg::OnUseMidi);
    connect(instrumentList, &QComboBox::activated, this, &COstrelDlg::OnInstrumentChange);
    for (int string = 0; string < 6; ++string) {
        connect(qobject_cast<QRadioButton*>(Control(Ctl::TuneLoE + string)), &QRadioButton::clicked, this,
                [this, string] { OnTune(string); });
    }
    // A readout shows the position in use however it was reached (keys, wheel, a drag), and again on release.
    for (const SliderReadout& entry : sliderReadouts) {
        connect(entry.slider, &TrackBar::valueChanged, this, [this, slider = entry.slider] { ShowReadout(slider); });
    }
    connect(volume, &TrackBar::released, this, &COstrelDlg::OnVolumeReleased);
    connect(changeChordEvery, &TrackBar::released, this, &COstrelDlg::OnChangeChordEveryReleased);
    connect(updateHintEvery, &TrackBar::released, this, &COstrelDlg::OnUpdateHintEveryReleased);
    connect(pickFlatKeys, &TrackBar::released, this, &COstrelDlg::OnPickFlatKeysReleased);
    // The program selects rows with the signals blocked, so these run for the user's clicks and keys only.
    connect(chordFlavorsList, &QListWidget::itemSelectionChanged, this, &COstrelDlg::OnSelChangeChordFlavors);
    connect(stringsList, &QListWidget::itemSelectionChanged, this, &COstrelDlg::OnSelChangeStrings);
    connect(inversionsList, &QListWidget::itemSelectionChanged, this, &COstrelDlg::OnSelChangeInversions);
    connect(rootsList, &QListWidget::itemSelectionChanged, this, &COstrelDlg::OnSelChangeRoots);
    connect(chordTonesList, &QListWidget::itemSelectionChanged, this, &COstrelDlg::OnSelChangeChordTones);
    // Each selection list's context menu: every row or none in one step (twelve roots are twelve clicks).
    for (QListWidget* list : {chordFlavorsList, stringsList, inversionsList, rootsList, chordTonesList}) {
        list->setContextMenuPolicy(Qt::ActionsContextMenu);
        QAction* all = new QAction(QStringLiteral("Select &All"), list);
        all->setShortcut(QKeySequence::SelectAll);
        all->setShortcutContext(Qt::WidgetShortcut);
        connect(all, &QAction::triggered, list, &QListWidget::selectAll);
        QAction* none = new QAction(QStringLiteral("Select &None"), list);
        none->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A));
        none->setShortcutContext(Qt::WidgetShortcut);
        connect(none, &QAction::triggered, list, &QListWidget::clearSelection);
        list->addActions({all, none});
    }

    connect(MenuCommand(Cmd::Exit), &QAction::triggered, this, &COstrelDlg::OnExit);
    connect(MenuCommand(Cmd::Start), &QAction::triggered, this, &COstrelDlg::OnStart);
    connect(MenuCommand(Cmd::Stop), &QAction::triggered, this, &COstrelDlg::OnStop);
    connect(MenuCommand(Cmd::SelectMidiDevice), &QAction::triggered, this, &COstrelDlg::OnSelectMidiDevice);
    connect(MenuCommand(Cmd::About), &QAction::triggered, this, &COstrelDlg::OnAbout);
    connect(MenuCommand(Cmd::Help), &QAction::triggered, this, &COstrelDlg::OnShowHelp);

    // Ticks must not drift from the wall clock over an hour of practice.
    timer999.setTimerType(Qt::PreciseTimer);
    timer999.setInterval(1000);
    connect(&timer999, &QTimer::timeout, this, [this] { OnTimer(999); });
}

void COstrelDlg::OnInitDialog()
{
    setWindowIcon(windowIcon);

    FillChordFlavorsList();
    FillStringsList();
    FillInversionsList();
    FillRootsList();
    FillChordTonesList();
    FillInstrumentList();

    timer999.start();
    random.SeedFromClock();
    instrumentList->setCurrentIndex(ToInt(KeyOf(Setting::MidiInstrument).fallback));

    // The first positions, before the settings file is read; the ranges are the settings' own.
    for (const auto& [setting, position] :
         {std::pair{Setting::MidiVolume, 127}, std::pair{Setting::ChangeChordEvery, 1},
          std::pair{Setting::UpdateHintEvery, 1}, std::pair{Setting::PickFlats, 80}}) {
        auto* slider = qobject_cast<TrackBar*>(ControlOf(setting));
        slider->SetRange(KeyOf(setting).minimum, KeyOf(setting).maximum);
        slider->setValue(position);
        ShowReadout(slider);
    }
    counterReadout->setText(QStringLiteral("0"));

    LoadSettings();
    midiOpenPending = true; // once shown
    UpdateControlStates();
    startButton->setFocus();
}

void COstrelDlg::UpdateControlStates()
{
    const bool idle = !coach->Running();
    // Enable before disable, and a button that loses its use hands the focus to the other one: otherwise Qt
    // passes it on to the next control, and the next Enter or Space (meant as Stop) quits or unticks Use Midi.
    QPushButton* usable = idle ? startButton : stopButton;
    QPushButton* unusable = idle ? stopButton : startButton;
    usable->setEnabled(true);
    if (unusable->hasFocus())
        usable->setFocus();
    unusable->setEnabled(false);
    MenuCommand(Cmd::Start)->setEnabled(idle);
    MenuCommand(Cmd::Stop)->setEnabled(!idle);

    if (midiFailed) {
        useMidiBox->setChecked(false);
        useMidiBox->setEnabled(false);
        MenuCommand(Cmd::SelectMidiDevice)->setEnabled(false);
    }
    const bool useMidi = useMidiBox->isChecked();
    instrumentList->setEnabled(useMidi);
    volume->setEnabled(useMidi);
    for (int string = 0; string < 6; ++string)
        Control(Ctl::TuneLoE + string)->setEnabled(useMidi);
    MenuCommand(Cmd::SelectMidiDevice)->setEnabled(useMidi);
}

void COstrelDlg::FillChordFlavorsList()
{
    for (int row = 0; row < kFlavorCount; ++row)
        chordFlavorsList->addItem(QString::fromUtf8(FlavorRowName(row)));
}

void COstrelDlg::FillStringsList()
{
    for (const char* name : kStringRowNames)
        stringsList->addItem(QString::fromUtf8(name));
}

void COstrelDlg::FillInversionsList()
{
    for (const char* name : kInversionRowNames)
        inversionsList->addItem(QString::fromUtf8(name));
}

void COstrelDlg::FillRootsList()
{
    std::string name;
    for (int pitchClass = 0; pitchClass < 12; ++pitchClass) {
        PitchClassName(pitchClass, false, name);
        rootsList->addItem(QString::fromStdString(name));
    }
}

void COstrelDlg::FillChordTonesList()
{
    for (const char* name : kChordToneRowNames)
        chordTonesList->addItem(QString::fromUtf8(name));
}

void COstrelDlg::ShowReadout(const TrackBar* slider)
{
    for (const SliderReadout& entry : sliderReadouts) {
        if (entry.slider != slider)
            continue;
        const bool interval = slider == changeChordEvery || slider == updateHintEvery;
        // In time the two intervals count beats, and say so.
        if (interval && coach->InTimeOn()) {
            entry.readout->setText(slider->value() == 1 ? QStringLiteral("1 beat")
                                                        : QStringLiteral("%1 beats").arg(slider->value()));
        } else {
            char text[256];
            std::snprintf(text, sizeof text, entry.format, slider->value());
            entry.readout->setText(QString::fromUtf8(text));
        }
        if (!interval)
            continue;
        // As wide as "20 beats" takes, up to the window's edge; out of time the template's width.
        const int id = slider == changeChordEvery ? Ctl::ChordIntervalReadout : Ctl::HintIntervalReadout;
        const auto place = std::find_if(kMainDialogTemplate.begin(), kMainDialogTemplate.end(),
                                        [id](const ControlTemplate& c) { return c.id == id; });
        const QRect box = DialogUnitsToPixels(place->x, place->y, place->w, place->h);
        const int width = coach->InTimeOn() ? std::clamp(entry.readout->sizeHint().width(), box.width(),
                                                clientArea->width() - box.x() - 4)
                                   : box.width();
        entry.readout->resize(width, box.height());
    }
}

// A list is never left without a selected row: when the user clears the last one, row 0 is selected again.
void COstrelDlg::KeepSelected(QListWidget* list)
{
    if (!list->selectedItems().isEmpty() || list->count() == 0)
        return;
    const QSignalBlocker quiet(list);
    list->item(0)->setSelected(true);
}

void COstrelDlg::OnSelChangeChordFlavors()
{
    KeepSelected(chordFlavorsList);
}

void COstrelDlg::OnSelChangeStrings()
{
    KeepSelected(stringsList);
}

void COstrelDlg::OnSelChangeInversions()
{
    KeepSelected(inversionsList);
}

void COstrelDlg::OnSelChangeRoots()
{
    KeepSelected(rootsList);
}

void COstrelDlg::OnSelChangeChordTones()
{
    KeepSelected(chordTonesList);
}

void COstrelDlg::OnChangeChordEveryReleased()
{
    ShowReadout(changeChordEvery);
}

void COstrelDlg::OnUpdateHintEveryReleased()
{
    ShowReadout(updateHintEvery);
}

void COstrelDlg::OnPickFlatKeysReleased()
{
    ShowReadout(pickFlatKeys);
}

void COstrelDlg::OnExit()
{
    SaveSettings();
    done(0);
}

void COstrelDlg::OnEndSession()
{
    SaveSettings();
}

// The device opens once the window is on its way to the screen, from the event loop: the soundfont and the sound
// server are reached on a thread of the synthesizer's own, and no sound is asked for before the window is shown.
void COstrelDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!midiOpenPending)
        return;
    midiOpenPending = false;
    QMetaObject::invokeMethod(this, &COstrelDlg::OpenMidiAtStart, Qt::QueuedConnection);
    for (const std::unique_ptr<Feature>& feature : features) {
        QMetaObject::invokeMethod(
            this, [feature = feature.get()] { feature->Shown(); }, Qt::QueuedConnection);
    }
}

void COstrelDlg::closeEvent(QCloseEvent* event)
{
    SaveSettings();
    timer999.stop();
    QDialog::closeEvent(event);
}

// A window kept open for an hour is not a dialog to dismiss: Escape, and Enter away from a button, would end the
// program and lose every choice since it started. Only Exit and the close box end it, and both save.
void COstrelDlg::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The keypad's Enter is Return with the keypad flag.
    if ((enter && !qobject_cast<QPushButton*>(focusWidget())) || event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    for (const std::unique_ptr<Feature>& feature : features) {
        if (feature->KeyPressed(*event))
            return;
    }
    QDialog::keyPressEvent(event);
}

void COstrelDlg::OnAbout()
{
    CAboutDlg about(this);
    ModalSeam::Run(about);
}

void COstrelDlg::OnSysCommand(int command, int)
{
    if ((command & 0xFFF0) == Cmd::SysAbout)
        OnAbout();
}

// "Help/index.html" under the working directory first, as always; else the guide installed with the program.
void COstrelDlg::OnShowHelp()
{
    const QString appDir = QCoreApplication::applicationDirPath();
    const QString installed = appDir + QStringLiteral("/../share/ostrel/help/index.html");
    for (const QString& candidate : {QDir::current().filePath(QStringLiteral("Help/index.html")), installed}) {
        if (QFileInfo::exists(candidate)) {
            const QString page = QFileInfo(candidate).absoluteFilePath();
            // Without a program to open it (no xdg-open), the user is told where the page is.
            if (!ModalSeam::OpenDocument(QUrl::fromLocalFile(page))) {
                ModalSeam::ShowMessage(this, QStringLiteral("Ostrel Help"),
                                       QStringLiteral("No program could open the help page. It is at:\n%1").arg(page));
            }
            return;
        }
    }
    ModalSeam::ShowMessage(
        this, QStringLiteral("Ostrel Help"),
        QStringLiteral("The help page is not installed. It belongs at:\n%1").arg(QDir::cleanPath(installed)));
}
