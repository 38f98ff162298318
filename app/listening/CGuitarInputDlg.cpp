/*
 * Lets the player pick an audio input while a meter shows the highlighted one's level. The
 * constructor starts a thread that lists the inputs into a shared Listing, and a timer whose
 * ShowLevel polls for that result, so the widgets are touched on the window's thread alone.
 * ShowInputs fills the list once; selecting a row then runs MeterHighlighted, which opens that
 * input for ShowLevel to read.
 */
#include "app/listening/CGuitarInputDlg.h"

#include "app/DialogBuilder.h"
#include "app/DialogTemplate.h"
#include "app/module/ModuleLoader.h"
#include "listen/InputLevel.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QVBoxLayout>

#include <mutex>
#include <thread>

// Held by both the dialog and its thread through a shared_ptr. The destructor sets giveUp without
// the mutex while the listing may be reading it, hence the atomic.
struct CGuitarInputDlg::Listing {
    std::atomic<bool> giveUp{false};
    std::mutex mutex;
    bool done = false; // guarded by mutex, as the two below
    AudioInputList inputs;
    std::string reason;
};

namespace {

// The word on the level looks back this far: a strum's peak, not the silence after it.
constexpr qint64 kPeakHoldMs = 2500;

} // namespace

CGuitarInputDlg::CGuitarInputDlg(const std::string& chosen, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , current(chosen)
    , listing(std::make_shared<Listing>())
{
    setWindowTitle(QStringLiteral("Ostrel - Guitar Input"));
    setFont(DialogFont());
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("&Guitar input:"), this);
    inputList = new QListWidget(this);
    inputList->setAccessibleName(QStringLiteral("Guitar input"));
    label->setBuddy(inputList);
    inputList->addItem(QStringLiteral("Looking for the inputs..."));
    // Disabled until real inputs are in, which also tells ChosenInput that the row shown is a
    // message and not an input.
    inputList->setEnabled(false);
    meter = new QProgressBar(this);
    meter->setRange(0, 60); // dB above -60 dBFS
    meter->setTextVisible(false);
    meter->setAccessibleName(QStringLiteral("Input level"));
    levelWord = new QLabel(this);
    levelWord->setAccessibleName(QStringLiteral("Input level"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(label);
    layout->addWidget(inputList);
    layout->addWidget(meter);
    layout->addWidget(levelWord);
    layout->addWidget(buttons);
    resize(DialogUnitsToPixels(0, 0, 220, 150).size());

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(inputList, &QListWidget::currentRowChanged, this, &CGuitarInputDlg::MeterHighlighted);
    connect(&meterTimer, &QTimer::timeout, this, &CGuitarInputDlg::ShowLevel);

    // A hung server answers nothing for half a minute: the window must not wait for it.
    lister = std::jthread([listing = listing] {
        AudioInputList inputs;
        std::string reason;
        ListAudioInputsFromModule(inputs, reason, &listing->giveUp);
        const std::lock_guard lock(listing->mutex);
        listing->inputs = std::move(inputs);
        listing->reason = std::move(reason);
        listing->done = true;
    });
    // Twenty times a second, for the listing's result as well as the meter.
    meterTimer.start(50);
}

CGuitarInputDlg::~CGuitarInputDlg()
{
    // Set before the members are destroyed: lister joins in its own destructor, and would
    // otherwise wait for the whole listing.
    listing->giveUp = true;
}

std::string CGuitarInputDlg::ChosenInput() const
{
    const QListWidgetItem* item = inputList->currentItem();
    // Accepting the dialog before the inputs are in, or when there are none, keeps the earlier
    // choice.
    return item && inputList->isEnabled() ? item->data(Qt::UserRole).toString().toStdString() : current;
}

void CGuitarInputDlg::ShowInputs()
{
    AudioInputList found;
    QString reason;
    {
        // The result is copied out under the lock and the widgets are filled after it, so the
        // thread is not held up by them.
        const std::lock_guard lock(listing->mutex);
        if (!listing->done)
            return;
        found = listing->inputs;
        reason = QString::fromStdString(listing->reason);
        listing->done = false; // shown once
    }
    inputList->clear();
    if (found.inputs.empty()) {
        inputList->addItem(reason.isEmpty() ? QStringLiteral("The sound server has no audio input")
                                            : QStringLiteral("No inputs: ") + reason);
        // The list stays disabled here, so the message cannot be taken for an input.
        return;
    }
    QString defaultText;
    for (const AudioInput& input : found.inputs) {
        if (input.name == found.defaultName)
            defaultText = QString::fromStdString(input.description);
    }
    auto* byDefault = new QListWidgetItem(QStringLiteral("Desktop default (%1)").arg(defaultText), inputList);
    // An empty name stands for the default, the same as in current.
    byDefault->setData(Qt::UserRole, QString());
    // Row 0, the default, stays selected if the earlier input is no longer listed. Otherwise it is
    // the row just added: the second input makes three rows, so its row is 2.
    int currentRow = 0;
    for (const AudioInput& input : found.inputs) {
        QString text = QString::fromStdString(input.description);
        // Listed, for a player who routes a guitar through software, but marked: it is no microphone.
        if (input.monitor)
            text += QStringLiteral(" (what the computer plays)");
        auto* item = new QListWidgetItem(text, inputList);
        item->setData(Qt::UserRole, QString::fromStdString(input.name));
        if (input.name == current)
            currentRow = inputList->count() - 1;
    }
    // Enabled before the row is set: setCurrentRow runs MeterHighlighted, and ChosenInput would
    // still return the earlier choice from a disabled list.
    inputList->setEnabled(true);
    inputList->setCurrentRow(currentRow);
    inputList->setFocus();
}

void CGuitarInputDlg::MeterHighlighted()
{
    // The input metered before is let go before the next is opened, and its peak is forgotten so
    // that it does not colour the word for the new one.
    metered.reset();
    recentPeak = 0;
    std::string reason;
    metered = NewGuitarListeningFromModule(nullptr, ChosenInput(), reason);
    if (metered) {
        metered->Connect();
        metered->Meter();
    }
}

void CGuitarInputDlg::ShowLevel()
{
    // Costs little once the list is shown: done is false again, and it returns at once.
    ShowInputs();
    if (!metered) {
        levelWord->clear();
        return;
    }
    if (metered->GetAvailability() == GuitarListening::Availability::Unavailable ||
        metered->GetAvailability() == GuitarListening::Availability::Lost) {
        meter->setValue(0);
        levelWord->setText(QStringLiteral("Cannot listen: ") + QString::fromStdString(metered->Reason()));
        return;
    }
    const float level = metered->Level();
    meter->setValue(InputLevelDecibels(level));
    // The peak gives way to an equal or louder level at once, to a quieter one only after the hold
    // time. A strum of 0.5 followed by 0.1 is still judged as 0.5 one second later, and as 0.1
    // once more than 2.5 seconds have passed.
    if (level >= recentPeak || !sincePeak.isValid() || sincePeak.elapsed() > kPeakHoldMs) {
        recentPeak = level;
        sincePeak.start();
    }
    const QString word = QString::fromUtf8(InputLevelText(JudgeInputLevel(recentPeak)));
    if (levelWord->text() != word)
        levelWord->setText(word);
}
