/*
 * Shows which string is sounding and how far it is off, as words and as a needle. The constructor
 * takes over the listening, connects it, sets it tuning and starts a timer; each tick ShowReading
 * checks the input's availability, then takes a reading. Show passes a reading, or none, to both
 * labels and the needle, while a short gap in the readings leaves the words and greys the needle.
 */
#include "app/listening/CTunerDlg.h"

#include "app/DialogBuilder.h"
#include "app/DialogTemplate.h"
#include "listen/GuitarListening.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// A reading is held this long after the string stops sounding.
constexpr qint64 kHoldMs = 1500;
// Within this many cents the string is in tune: what the ear cannot tell apart on a held chord.
constexpr double kInTuneCents = 2;
// The needle's scale: this many cents either side.
constexpr double kScaleCents = 50;

} // namespace

// A needle over a scale of cents, green within tune; greyed when the reading is only held.
class TunerNeedle : public QWidget {
public:
    explicit TunerNeedle(QWidget* parent)
        : QWidget(parent)
    {
        setMinimumHeight(48);
        setAccessibleName(QStringLiteral("Tuning needle"));
    }

    void Set(std::optional<double> centsOff)
    {
        // A repeated reading needs no repaint, unless the needle is greyed: the same value heard
        // again must bring its colour back.
        if (cents == centsOff && !stale)
            return;
        cents = centsOff;
        stale = false;
        update();
    }

    // The string has died away: the last reading stays, greyed.
    void Hold()
    {
        if (stale)
            return;
        stale = true;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF area = QRectF(rect()).adjusted(8, 4, -8, -4);
        // Cents to pixels from the centre: in an area 200 wide and centred on 100, 25 cents lies
        // at 100 + 25 / 50 * 200 / 2 = 150.
        const auto xAt = [&](double c) { return area.center().x() + c / kScaleCents * area.width() / 2; };
        const QColor ink = palette().color(QPalette::WindowText);
        painter.setPen(QPen(ink, 1));
        for (int c = -50; c <= 50; c += 10) {
            // Zero is tested first because it divides by 50 too. The centre mark is the tallest,
            // the ones at 50 either side come next, and the rest are short.
            const double tall = c == 0 ? 0.6 : c % 50 == 0 ? 0.45 : 0.25;
            painter.drawLine(QPointF(xAt(c), area.bottom()), QPointF(xAt(c), area.bottom() - tall * area.height()));
        }
        painter.fillRect(QRectF(xAt(-kInTuneCents), area.top(), xAt(kInTuneCents) - xAt(-kInTuneCents), area.height()),
                         QColor(40, 160, 70, 60));
        // Without a reading the scale and the green band stand alone.
        if (!cents)
            return;
        // Only the place is clamped; the colour below goes by the true value. A string 80 cents
        // sharp puts the needle at the right-hand end, in red.
        const double at = std::clamp(*cents, -kScaleCents, kScaleCents);
        QColor needle = std::abs(*cents) <= kInTuneCents ? QColor(30, 150, 60) : QColor(200, 60, 40);
        if (stale)
            needle = palette().color(QPalette::Disabled, QPalette::WindowText);
        painter.setPen(QPen(needle, 4, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(xAt(at), area.top()), QPointF(xAt(at), area.bottom()));
    }

private:
    std::optional<double> cents;
    bool stale = false;
};

CTunerDlg::CTunerDlg(std::unique_ptr<GuitarListening> heard, const QString& reason, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , listening(std::move(heard))
{
    setWindowTitle(QStringLiteral("Ostrel - Tune Guitar"));
    // The labels go unnamed: a screen reader reads their text, the reading itself.
    setFont(DialogFont());
    auto* layout = new QVBoxLayout(this);
    stringText = new QLabel(this);
    stringText->setAlignment(Qt::AlignCenter);
    QFont big = font();
    big.setPointSizeF(font().pointSizeF() * 3);
    big.setBold(true);
    stringText->setFont(big);
    needle = new TunerNeedle(this);
    centsText = new QLabel(this);
    centsText->setAlignment(Qt::AlignCenter);
    QFont larger = font();
    larger.setPointSizeF(font().pointSizeF() * 1.5);
    centsText->setFont(larger);
    stateText = new QLabel(this);
    stateText->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    layout->addWidget(stringText);
    layout->addWidget(needle);
    layout->addWidget(centsText);
    layout->addWidget(stateText);
    layout->addWidget(buttons);
    resize(DialogUnitsToPixels(0, 0, 200, 130).size());
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(&readTimer, &QTimer::timeout, this, &CTunerDlg::ShowReading);

    // Fills the labels before the early return, so the dialog also looks complete when there is
    // nothing to listen with.
    Show(std::nullopt);
    // A null listening is allowed, with reason saying why. The timer is not started then, which is
    // why ShowReading can use the pointer unchecked.
    if (!listening) {
        stateText->setText(QStringLiteral("Cannot listen: ") + reason);
        return;
    }
    listening->Connect();
    listening->Tune();
    readTimer.start(50);
}

CTunerDlg::~CTunerDlg()
{
    if (listening)
        listening->Stop();
}

QString CTunerDlg::StringWords(const std::optional<Tuner::Reading>& reading)
{
    if (!reading)
        return QStringLiteral("Pluck a string");
    return QStringLiteral("%1  %2")
        .arg(reading->string)
        .arg(QString::fromStdString(Tuner::NoteText(reading->stringNote)));
}

QString CTunerDlg::CentsWords(const std::optional<Tuner::Reading>& reading)
{
    if (!reading)
        return {};
    // One decimal, as the tuner's own command prints it; a minus sign that reads as one.
    const double shown = std::round(reading->cents * 10) / 10;
    QString number = QString::number(std::abs(shown), 'f', 1);
    // The sign is put in front by hand, since the number was made from the absolute value. A
    // reading of -0.04 rounds to a zero that is not below zero, and shows as +0.0.
    number = (shown < 0 ? QStringLiteral("\u2212") : QStringLiteral("+")) + number;
    // The unrounded value decides, as it does for the needle's colour, so the two agree: 2.04 is
    // printed as +2.0 but is called sharp, beside a red needle.
    if (std::abs(reading->cents) <= kInTuneCents)
        return QStringLiteral("In tune (%1 cents)").arg(number);
    return QStringLiteral("%1 cents, %2")
        .arg(number, reading->cents < 0 ? QStringLiteral("flat: tune up") : QStringLiteral("sharp: tune down"));
}

void CTunerDlg::ShowReading()
{
    switch (listening->GetAvailability()) {
    case GuitarListening::Availability::Unavailable:
    case GuitarListening::Availability::Lost:
        // A lost input clears the reading at once, without the hold, so that an old pitch does not
        // stand beside the error.
        Show(std::nullopt);
        stateText->setText(QStringLiteral("Cannot listen: ") + QString::fromStdString(listening->Reason()));
        return;
    case GuitarListening::Availability::Unknown:
        stateText->setText(QStringLiteral("Connecting to the guitar input..."));
        // While connecting, the reading is left as it is; only the state line changes.
        return;
    default:
        break;
    }
    stateText->setText(QStringLiteral("Listening to the guitar input"));
    const std::optional<Tuner::Reading> reading = listening->Tuning();
    if (reading) {
        // Restarted by each reading, so the hold is counted from the last one. A string that fades
        // at 4.0 seconds keeps its words and a grey needle until 5.5, and then the dialog asks for
        // a string again.
        sinceReading.start();
        Show(reading);
    } else if (!sinceReading.isValid() || sinceReading.elapsed() > kHoldMs) {
        Show(std::nullopt);
    } else {
        needle->Hold();
    }
}

void CTunerDlg::Show(const std::optional<Tuner::Reading>& reading)
{
    const QString words = StringWords(reading);
    // This runs up to twenty times a second, so a label is set only when its words differ.
    if (stringText->text() != words)
        stringText->setText(words);
    const QString cents = CentsWords(reading);
    if (centsText->text() != cents)
        centsText->setText(cents);
    // A missing reading is passed on as such, which takes the needle off the scale instead of
    // resting it at zero, where it would look in tune.
    needle->Set(reading ? std::optional<double>(reading->cents) : std::nullopt);
}
