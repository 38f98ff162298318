/*
 * Shows the practice record in a window of figures, and writes the record out as CSV. The
 * constructor starts a read on the record's own thread and lays out empty widgets. When the
 * figures arrive, a queued call on the GUI thread runs ShowRecord, which hands each part to the
 * method that fills its grid, list or chart. Until then the window says it is reading and export
 * is disabled. Export goes through WriteCsv, either on a worker thread for the button or directly
 * for ExportCsv, and both end in SayExported. Widgets are touched only on the GUI thread; the
 * worker gets copies of the path and file name.
 */
#include "app/record/CProgressDlg.h"

#include "app/DialogBuilder.h"
#include "app/DialogTemplate.h"
#include "app/ModalSeam.h"
#include "display/ShapeWords.h"
#include "display/ToneWords.h"
#include "history/HistoryDatabase.h"
#include "history/ProgressReport.h"
#include "history/RecordText.h"
#include "theory/ChordFlavor.h"
#include "theory/StringSets.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineSeries>
#include <QPointer>
#include <QPushButton>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>
#include <utility>

namespace {

// Every string set; those beyond the original three show once the record holds a shape on them.
constexpr int kBassStrings = kStringSetCount;
// A shape's column is its string set times 4 plus its inversion, so set 1 in inversion 3 is column
// 7. The header labels, the hiding of columns and ShowGrid all count on this layout.
constexpr int kShapeColumns = kBassStrings * 4; // bass strings by inversions
constexpr std::size_t kTrendDays = 30;          // the last days with practice that the trend shows
// Caps both the list of weakest shapes and the list of slowest changes.
constexpr std::size_t kWeakest = 10;

// The local date's day number. A day's bounds are kept: nearly every record falls on the day of the one before.
ProgressReport::DayOf LocalDays()
{
    // The kept range starts out empty (from 1 to 0), so any first time falls outside it and the
    // bounds are worked out then. The range is half open: midnight itself belongs to the day it
    // begins.
    return [from = qint64(1), to = qint64(0), day = qint64(0)](std::int64_t ms) mutable {
        if (ms < from || ms >= to) {
            const QDate date = QDateTime::fromMSecsSinceEpoch(ms).date();
            day = date.toJulianDay();
            // Both bounds come from the calendar, not from adding 24 hours, so a day of 23 or 25
            // hours at a clock change still maps to one day number.
            from = date.startOfDay().toMSecsSinceEpoch();
            to = date.addDays(1).startOfDay().toMSecsSinceEpoch();
        }
        return day;
    };
}

// What follows the root in a chord symbol, as the chord box shows it: "7" in "F7".
QString SymbolSuffix(int flavor)
{
    // The flavor comes from a stored record and may lie outside the table, so it is checked before
    // it is used as an index.
    return flavor >= 0 && flavor < kFlavorCount
               ? QString::fromUtf8(kFlavorTable[static_cast<std::size_t>(flavor)].suffix)
               : QStringLiteral("?");
}

// "min7, 5th String (A), 3rd in Bass", as the chord box words a shape.
QString ShapeName(int flavor, int stringSet, int inversion)
{
    return QString::fromStdString(ShapeWords(flavor, stringSet, inversion));
}

QString Seconds(std::int64_t ms)
{
    // One decimal is shown: 2345 ms becomes "2.3 s".
    return QStringLiteral("%1 s").arg(static_cast<double>(ms) / 1000, 0, 'f', 1);
}

// "12 chords, known 10 of 11 (91 %), median time to find 2.3 s"
QString FiguresText(const PracticeFigures& figures)
{
    // The text is built up in steps and stops early: with nothing graded there is no share to
    // give, and KnownShare is not called. The last percent sign of the pattern has no digit after
    // it, so arg leaves it as it stands.
    QString text = figures.chords == 1 ? QStringLiteral("1 chord") : QStringLiteral("%1 chords").arg(figures.chords);
    if (figures.graded == 0)
        return text + QStringLiteral(", none graded");
    text += QStringLiteral(", known %1 of %2 (%3 %)")
                .arg(figures.known)
                .arg(figures.graded)
                .arg(qRound(100 * figures.KnownShare()));
    // A negative median means there is no time to show, so the phrase is left out instead of
    // printing a false zero.
    if (figures.medianFindMs >= 0)
        text += QStringLiteral(", median time to find ") + Seconds(figures.medianFindMs);
    return text;
}

// Red for little known to green for well known; pale while too few chords are graded to say.
QColor StandingColour(const ShapeSummary& shape)
{
    // Grey is kept apart from the red to green scale, so a shape never graded does not look like
    // one badly known.
    if (shape.graded == 0)
        return QColor(0xe4, 0xe4, 0xe4);
    // A standing of 0.5 gives a hue of 1/6, which is yellow. Standing must stay within 0 to 1, or
    // the hue would run past green.
    const double hue = shape.Standing() / 3; // 0 red, 1/3 green
    return shape.graded < ProgressReport::kRankedFrom ? QColor::fromHsvF(static_cast<float>(hue), 0.2f, 1.0f)
                                                      : QColor::fromHsvF(static_cast<float>(hue), 0.55f, 0.95f);
}

QString DateText(std::int64_t ms)
{
    return QLocale().toString(QDateTime::fromMSecsSinceEpoch(ms), QLocale::ShortFormat);
}

} // namespace

// Ties the history file to the local calendar's day numbers. The result is shared, so its holder
// can pass it to a window and keep it after that window has closed.
std::shared_ptr<KeptProgress> CProgressDlg::KeepRecord(const QString& historyPath)
{
    return std::make_shared<KeptProgress>(historyPath.toStdString(), LocalDays());
}

// The read is started before the widgets exist. That works because its result is only queued, and
// so cannot be delivered until the constructor has returned to the event loop.
CProgressDlg::CProgressDlg(std::shared_ptr<KeptProgress> record, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , kept(std::move(record))
{
    // What is new in the record is read while the window is made and painted, and shown when read. The reading is
    // the record's own thread's; a window closed meanwhile is not waited for, and the figures go with it.
    kept->Read([window = QPointer<CProgressDlg>(this)](ProgressFigures figures) {
        // The call is queued on the application object because the window may be gone by the time
        // the reading ends. The pointer is tested inside the queued call, on the thread that also
        // destroys the window, so it cannot go stale between the test and the use.
        QMetaObject::invokeMethod(
            qApp,
            [window, figures = std::move(figures)] {
                if (window)
                    window->ShowRecord(figures);
            },
            Qt::QueuedConnection);
    });
    setWindowTitle(QStringLiteral("Ostrel - Progress"));
    setFont(DialogFont());
    auto* layout = new QVBoxLayout(this);
    summary = new QLabel(this);
    summary->setWordWrap(true);
    layout->addWidget(summary);

    auto* middle = new QHBoxLayout;
    auto* shapesBox = new QGroupBox(QStringLiteral("Shapes"), this);
    auto* shapesLayout = new QVBoxLayout(shapesBox);
    grid = new QTableWidget(kFlavorCount, kShapeColumns, shapesBox);
    grid->setAccessibleName(QStringLiteral("Shapes"));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    QStringList columns, rows;
    // String sets run in the outer loop and inversions in the inner one, which puts each label
    // over the column that ShowGrid computes. A "drop" in the string's name is moved to a line of
    // its own to fit the narrow column.
    for (int stringSet = 0; stringSet < kBassStrings; ++stringSet) {
        for (int inversion = 0; inversion < 4; ++inversion)
            columns << QStringLiteral("%1\n%2").arg(
                QString::fromUtf8(BassStringShortWord(stringSet)).replace(QStringLiteral(" drop"), QStringLiteral("\ndrop")),
                QString::fromStdString(BassToneShortWord(inversion)));
    }
    for (int flavor = 0; flavor < kFlavorCount; ++flavor)
        rows << QString::fromUtf8(FlavorWord(flavor));
    grid->setHorizontalHeaderLabels(columns);
    // Columns beyond the original sets start hidden; ShowGrid brings back a set's four columns
    // when the record has a shape there.
    for (int column = kOriginalStringSets * 4; column < kShapeColumns; ++column)
        grid->setColumnHidden(column, true);
    grid->setVerticalHeaderLabels(rows);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->horizontalHeader()->setDefaultSectionSize(44);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->verticalHeader()->setDefaultSectionSize(20);
    // Every cell in sight: the grid is small enough to need no scrolling.
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With the scroll bars off, whatever does not fit is cut off, so the 44 and 20 here must match
    // the section sizes set above. The labels have to be set first, since the headers' size hints
    // depend on them. Hidden columns are counted too, so showing them later needs no new size.
    grid->setFixedSize(grid->verticalHeader()->sizeHint().width() + 44 * kShapeColumns + 2 * grid->frameWidth(),
                       grid->horizontalHeader()->sizeHint().height() + 20 * kFlavorCount + 2 * grid->frameWidth());
    shapesLayout->addWidget(grid);
    auto* legend = new QLabel(QStringLiteral("Columns: the bass string and the tone in the bass. Each cell: the share "
                                             "known;\nred little known, green well known, slow finds count less. Pale: "
                                             "fewer than %1 graded chords; grey: none "
                                             "graded. Point at a cell for its figures.")
                                  .arg(ProgressReport::kRankedFrom),
                              shapesBox);
    shapesLayout->addWidget(legend);
    shapesLayout->addStretch(1); // the legend stays under the grid when the window is taller
    middle->addWidget(shapesBox, 3);

    auto* side = new QVBoxLayout;
    auto* runBox = new QGroupBox(QStringLiteral("Last run"), this);
    auto* runLayout = new QVBoxLayout(runBox);
    lastRun = new QLabel(runBox);
    lastRun->setWordWrap(true);
    lastRun->setAccessibleName(QStringLiteral("Last run"));
    lastRun->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    lastRun->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lastRun->setMinimumHeight(7 * lastRun->fontMetrics().lineSpacing()); // the figures and three hardest chords
    runLayout->addWidget(lastRun);
    side->addWidget(runBox);
    // Builds one titled list of three columns and adds it to the side column. The tree's parent is
    // its group box, which lets a caller reach the box through parentWidget.
    const auto figuresBox = [this, side](const QString& title, const QString& first, int stretch) {
        auto* box = new QGroupBox(title, this);
        auto* boxLayout = new QVBoxLayout(box);
        auto* tree = new QTreeWidget(box);
        tree->setAccessibleName(title);
        tree->setRootIsDecorated(false);
        tree->setHeaderLabels({first, QStringLiteral("Known"), QStringLiteral("Time to find")});
        tree->header()->setSectionResizeMode(0, QHeaderView::Stretch);
        tree->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
        tree->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
        tree->header()->setStretchLastSection(false);
        boxLayout->addWidget(tree);
        side->addWidget(box, stretch);
        return tree;
    };
    weakest = figuresBox(QStringLiteral("Weakest shapes"), QStringLiteral("Shape"), 1);
    // Finding the bass note in F# can be the hard part, not the shape.
    roots = figuresBox(QStringLiteral("By root"), QStringLiteral("Root"), 1);
    changes = figuresBox(QStringLiteral("Slowest changes"), QStringLiteral("Change"), 1);
    // Hides the whole box, title included, until ShowChanges has a change to list.
    changes->parentWidget()->hide();
    middle->addLayout(side, 2);
    layout->addLayout(middle, 1);

    auto* trendBox = new QGroupBox(QStringLiteral("Trend over days"), this);
    auto* trendLayout = new QVBoxLayout(trendBox);
    trendNote = new QLabel(trendBox);
    trendNote->setWordWrap(true);
    trendLayout->addWidget(trendNote);
    // Its place is kept while the record is read, so the window does not jump.
    trend = new QChartView(new QChart, trendBox);
    trend->setRenderHint(QPainter::Antialiasing);
    trend->setMinimumHeight(220);
    trend->setAccessibleName(QStringLiteral("Trend over days"));
    trendLayout->addWidget(trend);
    layout->addWidget(trendBox);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // The action role keeps the window open when the button is clicked; only Close rejects the
    // dialog.
    exportButton = buttons->addButton(QStringLiteral("&Export CSV..."), QDialogButtonBox::ActionRole);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(exportButton, &QPushButton::clicked, this, &CProgressDlg::OnExport);

    // Stays off until ShowRecord has found at least one record to export.
    exportButton->setEnabled(false);
    summary->setText(QStringLiteral("Reading the practice record..."));
    resize(DialogUnitsToPixels(0, 0, 640, 400).size());
}

// Destroying the window also ends a running export: the std::jthread asks its thread to stop and
// then joins it. The wait lasts until WriteCsv has noticed the request, so the thread cannot
// outlive the window it points to.
CProgressDlg::~CProgressDlg() = default;

// Fills every part of the window from one set of figures. It is meant to run once per window,
// because ShowWeakest and ShowRoots add rows without clearing the ones already there.
void CProgressDlg::ShowRecord(const ProgressFigures& figures)
{
    shown = true;
    const std::vector<DayFigures>& days = figures.days;
    // Three outcomes are told apart: a file that exists but gave nothing but a problem, a missing
    // or empty record, and a record with figures. A problem reported for a file that does not
    // exist still reads as an empty record.
    if (figures.records == 0) {
        summary->setText(
            figures.exists && !figures.problem.empty()
                ? QStringLiteral("The practice record cannot be read: %1.").arg(QString::fromStdString(figures.problem))
                : QStringLiteral("The practice record is empty. Tick Options > Keep Practice History, and every chord "
                                 "of a run is kept here."));
    } else {
        // Takes the first day as the start of the record, so the days must be in ascending order,
        // and there must be at least one whenever there are records.
        summary->setText(QStringLiteral("%1 chords in the record, on %2 %3 since %4.")
                             .arg(QLocale().toString(figures.records))
                             .arg(days.size())
                             .arg(days.size() == 1 ? QStringLiteral("day") : QStringLiteral("days"))
                             .arg(QLocale().toString(QDate::fromJulianDay(days.front().day), QLocale::LongFormat)));
        // Figures of part of the record must not pass for the whole.
        if (!figures.problem.empty())
            summary->setText(
                summary->text() +
                QStringLiteral(" Only these could be read: %1.").arg(QString::fromStdString(figures.problem)));
    }
    exportButton->setEnabled(figures.records > 0);
    ShowGrid(figures.shapes);
    ShowLastRun(figures.lastRun);
    // An empty list of weakest shapes can mean that all is well known or that too little is
    // graded. This flag lets ShowWeakest say which.
    const bool anyRanked = std::any_of(figures.shapes.begin(), figures.shapes.end(), [](const ShapeSummary& shape) {
        return shape.graded >= ProgressReport::kRankedFrom;
    });
    ShowWeakest(ProgressReport::Weakest(figures.shapes, kWeakest), anyRanked);
    ShowRoots(ProgressReport::WeakestFirst(figures.roots));
    ShowChanges(ChangeSummaries::Slowest(figures.changes, kWeakest));
    // ShowTrend takes the days by value, since it trims its own copy to the last ones.
    ShowTrend(days);
}

void CProgressDlg::ShowGrid(const std::vector<ShapeSummary>& shapes)
{
    // Only shapes found in the record get a cell; the others stay blank, which differs from the
    // "-" of a shape practised but never graded.
    for (const ShapeSummary& shape : shapes) {
        // The three numbers come from the record and become a row and a column below, so an entry
        // out of range is skipped. An inversion of 4, for example, would otherwise land in the
        // next string set's first column.
        if (shape.flavor < 0 || shape.flavor >= kFlavorCount || shape.stringSet < 0 ||
            shape.stringSet >= kBassStrings || shape.inversion < 0 || shape.inversion > 3)
            continue; // not a shape this Ostrel knows
        const QString figures =
            ShapeName(shape.flavor, shape.stringSet, shape.inversion) + QStringLiteral(": ") + FiguresText(shape) +
            (shape.graded > 0 && shape.graded < ProgressReport::kRankedFrom ? QStringLiteral("; too few graded to say")
                                                                            : QString());
        // The number is the plain share known, while the colour follows the standing, in which
        // slow finds count less. Two cells with the same percentage can therefore differ in
        // colour.
        auto* cell = new QTableWidgetItem(
            shape.graded > 0 ? QStringLiteral("%1 %").arg(qRound(100 * shape.KnownShare())) : QStringLiteral("-"));
        cell->setTextAlignment(Qt::AlignCenter);
        cell->setBackground(StandingColour(shape));
        // The backgrounds are light whatever the desktop theme, so the text colour is fixed as
        // well; a dark theme's pale text would be hard to read here.
        cell->setForeground(Qt::black);
        cell->setToolTip(figures);
        cell->setData(Qt::AccessibleTextRole, figures);
        // The grid takes ownership of the cell. Set 2 in inversion 1 goes to column 9.
        grid->setItem(shape.flavor, shape.stringSet * 4 + shape.inversion, cell);
        // All four columns of the set are shown together, even if only one inversion has been
        // practised, so a set never appears with gaps.
        for (int inversion = 0; inversion < 4; ++inversion)
            grid->setColumnHidden(shape.stringSet * 4 + inversion, false);
    }
}

void CProgressDlg::ShowLastRun(const RunSummary& run)
{
    if (run.chords == 0) {
        lastRun->setText(QStringLiteral("No run yet."));
        return;
    }
    QString text = QStringLiteral("Started %1: %2.").arg(DateText(run.startedAt), FiguresText(run));
    if (!run.slowest.empty()) {
        text += QStringLiteral("\nHardest:");
        for (const ChordRecord& record : run.slowest) {
            // All five texts go into one arg call, so a percent sign inside one of them is not
            // mistaken for a place marker. The find time is given only for a chord that was known;
            // otherwise the result's own wording takes its place.
            text += QStringLiteral("\n%1%2 (%3, %4): %5")
                        .arg(QString::fromStdString(record.root), SymbolSuffix(record.flavor),
                             QString::fromUtf8(BassStringWord(record.stringSet)),
                             QString::fromStdString(BassToneWord(record.flavor, record.inversion)),
                             IsKnown(record.result) ? QStringLiteral("found in ") + Seconds(record.findMs)
                                                    : QString::fromUtf8(ResultText(record.result)));
        }
    }
    lastRun->setText(text);
}

void CProgressDlg::ShowWeakest(const std::vector<ShapeSummary>& shapes, bool anyRanked)
{
    // The message is added as an ordinary row, so the list is never just blank. Which of the two
    // it is depends on whether any shape has enough graded chords to be ranked.
    if (shapes.empty()) {
        weakest->addTopLevelItem(new QTreeWidgetItem(
            {anyRanked ? QStringLiteral("None: every shape was known each time, within half its guess time.")
                       : QStringLiteral("No shape has %1 graded chords yet.").arg(ProgressReport::kRankedFrom)}));
        return;
    }
    for (const ShapeSummary& shape : shapes) {
        auto* row = new QTreeWidgetItem({ShapeName(shape.flavor, shape.stringSet, shape.inversion),
                                         QStringLiteral("%1 of %2").arg(shape.known).arg(shape.graded),
                                         shape.medianFindMs >= 0 ? Seconds(shape.medianFindMs) : QString()});
        row->setToolTip(0, ShapeName(shape.flavor, shape.stringSet, shape.inversion) + QStringLiteral(": ") +
                               FiguresText(shape));
        weakest->addTopLevelItem(row);
    }
}

// Of a progression's changes, the slowest first: "G7 to Cmaj7 on the A string, 2nd to root", with the time to find.
void CProgressDlg::ShowChanges(const std::vector<ChangeSummary>& summaries)
{
    // Clearing first drops the former rows, and the box is shown only when there is something in
    // it, so a record without such changes leaves no empty list behind.
    changes->clear();
    changes->parentWidget()->setVisible(!summaries.empty());
    for (const ChangeSummary& change : summaries) {
        const QString name =
            QString::fromStdString(ChangeWords(change.fromRoot, change.fromFlavor, change.fromInversion, change.toRoot,
                                               change.toFlavor, change.toInversion, change.stringSet));
        auto* row = new QTreeWidgetItem({name, QStringLiteral("%1 of %2").arg(change.known).arg(change.graded),
                                         change.medianFindMs >= 0 ? Seconds(change.medianFindMs) : QString()});
        row->setToolTip(0, name + QStringLiteral(": ") + FiguresText(change));
        changes->addTopLevelItem(row);
    }
}

// Weakest first; a root with fewer graded chords than a rank needs is pale.
void CProgressDlg::ShowRoots(const std::vector<RootSummary>& summaries)
{
    // Indexed directly by pitch class, counted in semitones from C: 6 gives "F#/Gb". The pitch
    // class must therefore be 0 to 11.
    static constexpr std::array<const char*, 12> kNames{"C",     "C#/Db", "D",     "D#/Eb", "E",     "F",
                                                        "F#/Gb", "G",     "G#/Ab", "A",     "A#/Bb", "B"};
    if (summaries.empty()) {
        roots->addTopLevelItem(new QTreeWidgetItem({QStringLiteral("No root practised yet.")}));
        return;
    }
    for (const RootSummary& root : summaries) {
        const QString name = QString::fromUtf8(kNames[static_cast<std::size_t>(root.pitchClass)]);
        auto* row = new QTreeWidgetItem({name, QStringLiteral("%1 of %2").arg(root.known).arg(root.graded),
                                         root.medianFindMs >= 0 ? Seconds(root.medianFindMs) : QString()});
        row->setToolTip(0, name + QStringLiteral(": ") + FiguresText(root));
        // The colour of disabled text is taken from the palette, so the paler rows suit the theme
        // in use. The row itself can still be selected.
        if (root.graded < ProgressReport::kRankedFrom) {
            for (int column = 0; column < 3; ++column)
                row->setForeground(column, palette().color(QPalette::Disabled, QPalette::Text));
        }
        roots->addTopLevelItem(row);
    }
}

// Draws chords per day as bars, with the share known and the median find time as lines, each on
// its own value axis over shared days. With too few days it hides the chart and only says how many
// are still needed.
void CProgressDlg::ShowTrend(std::vector<DayFigures> days)
{
    if (days.size() < ProgressReport::kTrendFrom) {
        const QString sofar = days.empty()       ? QStringLiteral("No practice yet")
                              : days.size() == 1 ? QStringLiteral("1 day of practice so far")
                                                 : QStringLiteral("%1 days of practice so far").arg(days.size());
        trendNote->setText(
            QStringLiteral("%1: the trend shows from %2 days on.").arg(sofar).arg(ProgressReport::kTrendFrom));
        trend->hide();
        return;
    }
    // The days are in ascending order, so the oldest are dropped from the front: of 42 days the
    // first 12 go and the last 30 stay.
    if (days.size() > kTrendDays)
        days.erase(days.begin(), days.end() - static_cast<std::ptrdiff_t>(kTrendDays));
    trendNote->setText(QStringLiteral("The last %1 days with practice.").arg(days.size()));

    auto* chords = new QBarSet(QStringLiteral("Chords"));
    chords->setColor(QColor(0xb8, 0xcc, 0xe4));
    auto* bars = new QBarSeries;
    bars->append(chords);
    // A point's x is the day's index, which is also where the category axis places that day's bar,
    // so lines and bars line up.
    auto* known = new QLineSeries;
    known->setName(QStringLiteral("Known (%)"));
    auto* findTime = new QLineSeries;
    findTime->setName(QStringLiteral("Median time to find (s)"));
    QStringList dates;
    QStringList spoken;
    // Starting at 1 keeps the time axis at least one second long, even when no day has a median or
    // all finds were faster.
    double longest = 1;
    for (std::size_t i = 0; i < days.size(); ++i) {
        const DayFigures& day = days[i];
        const QString date = QLocale().toString(QDate::fromJulianDay(day.day), QStringLiteral("d MMM"));
        dates << date;
        spoken << date + QStringLiteral(": ") + FiguresText(day);
        *chords << day.chords;
        // A day with nothing graded gets no point, and the line runs straight from the day before
        // to the day after. A zero here would look like a day when nothing was known.
        if (day.graded > 0)
            known->append(static_cast<double>(i), 100 * day.KnownShare());
        if (day.medianFindMs >= 0) {
            findTime->append(static_cast<double>(i), static_cast<double>(day.medianFindMs) / 1000);
            longest = std::max(longest, static_cast<double>(day.medianFindMs) / 1000);
        }
    }

    auto* chart = new QChart;
    // Series and axes must both belong to the chart before they are attached to each other, hence
    // the order: series, axes, then attachAxis. The chart owns them from here on.
    chart->addSeries(bars);
    chart->addSeries(known);
    chart->addSeries(findTime);
    auto* dayAxis = new QBarCategoryAxis;
    dayAxis->append(dates);
    dayAxis->setLabelsAngle(-90);
    chart->addAxis(dayAxis, Qt::AlignBottom);
    auto* chordAxis = new QValueAxis;
    chordAxis->setTitleText(QStringLiteral("Chords"));
    chordAxis->setLabelFormat(QStringLiteral("%d"));
    auto* knownAxis = new QValueAxis;
    // Fixed at the full range, so a small change in the share is not stretched into a large one.
    knownAxis->setRange(0, 100);
    knownAxis->setTitleText(QStringLiteral("Known (%)"));
    knownAxis->setLabelFormat(QStringLiteral("%d"));
    auto* timeAxis = new QValueAxis;
    timeAxis->setTitleText(QStringLiteral("Find (s)"));
    timeAxis->setLabelFormat(QStringLiteral("%.1f"));
    chart->addAxis(chordAxis, Qt::AlignLeft);
    chart->addAxis(knownAxis, Qt::AlignRight);
    chart->addAxis(timeAxis, Qt::AlignRight);
    // All three series share the day axis; each then gets its own value axis, as their units
    // differ.
    for (QAbstractSeries* series : chart->series())
        series->attachAxis(dayAxis);
    bars->attachAxis(chordAxis);
    known->attachAxis(knownAxis);
    findTime->attachAxis(timeAxis);
    // Bars are compared by height, so their axis has to begin at zero. The rounding to even ticks
    // comes after, since it works on the range as it stands.
    chordAxis->setMin(0);
    chordAxis->applyNiceNumbers();
    // Ticks on round tenths or seconds: a quarter second would be labelled to one place.
    timeAxis->setRange(0, longest);
    timeAxis->applyNiceNumbers();
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setMargins(QMargins(2, 2, 2, 2));

    // Held until the end of the function, so the old chart is deleted only after the view has been
    // given the new one.
    std::unique_ptr<QChart> empty(trend->chart()); // the view lets go of the chart it had
    trend->setChart(chart);
    // The same figures as text, one line a day, for those who use a screen reader and cannot see
    // the chart.
    trend->setAccessibleDescription(spoken.join(QStringLiteral("\n")));
}

// The documents folder where there is one (a desktop without it would open the file dialog in the working folder).
void CProgressDlg::OnExport()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString folder = QFileInfo(documents).isDir() ? documents : QDir::homePath();
    QFileDialog dialog(this, QStringLiteral("Ostrel - Export Practice History"),
                       folder + QStringLiteral("/ostrel-history.csv"), QStringLiteral("CSV files (*.csv)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without an extension gets ".csv".
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    if (ModalSeam::Run(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // A million records take a second and more: written on a thread, said when done; closing the window stops it.
    const QString file = dialog.selectedFiles().constFirst();
    // One export at a time: the button comes back only when the queued call reports the end.
    // Assigning a new thread over a running one would block the window until the old one had
    // stopped.
    exportButton->setEnabled(false);
    // The path is copied here, on the GUI thread, so the worker does not reach into the shared
    // record. After a stop request nothing is reported, as the window is on its way out. Otherwise
    // the result is queued to the window, and Qt drops that call if the window is destroyed before
    // it runs.
    exporting = std::jthread([this, file, path = kept->Path()](std::stop_token stop) {
        CsvExport result = WriteCsv(path, file, stop);
        if (stop.stop_requested())
            return;
        QMetaObject::invokeMethod(
            this,
            [this, file, result] {
                exportButton->setEnabled(true);
                SayExported(file, result);
            },
            Qt::QueuedConnection);
    });
}

// Writes on the calling thread and returns when done; the empty stop token can never ask for a
// stop. A file holding only part of the record is kept but still returns false.
bool CProgressDlg::ExportCsv(const QString& file)
{
    const CsvExport result = WriteCsv(kept->Path(), file, {});
    SayExported(file, result);
    return result.written && result.whole;
}

// The record's fields, and the bass string and the tone in the bass in words: what a spreadsheet's reader reads.
CProgressDlg::CsvExport CProgressDlg::WriteCsv(const std::string& historyPath, const QString& file,
                                               std::stop_token stop)
{
    CsvExport result;
    std::string message;
    const auto history = HistoryDatabase::OpenToRead(historyPath, message);
    QSaveFile out(file);
    // The output is opened only if the record could be, which also tells the next lines whose
    // error to report. QSaveFile writes to a temporary file, so an existing file of that name
    // stays as it was until commit.
    result.written = history && out.open(QIODevice::WriteOnly);
    if (!result.written) {
        result.problem = history ? out.errorString() : QString::fromStdString(message);
        return result;
    }
    // Header and records both pass through this, so the two added columns come last in each line
    // and stay under their headings.
    const auto line = [](const RecordFields& fields, std::string bassString, std::string bassTone) {
        std::vector<std::string> all(fields.begin(), fields.end());
        all.push_back(std::move(bassString));
        all.push_back(std::move(bassTone));
        return CsvLine(all) + "\r\n"; // RFC 4180 ends its lines with CR LF
    };
    out.write(line(RecordHeader(), "bass_string", "bass_tone").c_str());
    history->ForEach(
        [&](const ChordRecord& record) {
            out.write(line(FieldsOf(record), BassStringWord(record.stringSet),
                           BassToneWord(record.flavor, record.inversion))
                          .c_str());
            ++result.count;
        },
        0, stop);
    // Checked before commit, so a stopped export leaves no half-written file under the chosen
    // name.
    if (stop.stop_requested()) {
        out.cancelWriting();
        result.written = false;
        return result;
    }
    // The results of the single writes need no check: QSaveFile remembers a failed write, and
    // commit then returns false and leaves the old file in place.
    result.written = out.commit();
    // A read error does not undo the file. The records read before it are kept, and the error is
    // passed on as the problem.
    result.whole = history->ReadError().empty();
    result.problem = result.written ? QString::fromStdString(history->ReadError()) : out.errorString();
    return result;
}

// Whether the file was written is tested first, because whether it is whole matters only once
// there is a file. The count is filled in before the texts, and file name and problem go in
// together, so a percent sign in the file name is not taken for a place marker.
void CProgressDlg::SayExported(const QString& file, const CsvExport& result)
{
    // What could be read is kept in the file, and the player is told it is not the whole record.
    const QString text =
        !result.written ? QStringLiteral("The practice record was not exported to %1: %2.").arg(file, result.problem)
        : !result.whole ? QStringLiteral("Only %1 records were exported to %2: %3.")
                              .arg(result.count)
                              .arg(file, result.problem)
                        : QStringLiteral("%1 records were exported to %2.").arg(result.count).arg(file);
    ModalSeam::ShowMessage(this, QStringLiteral("Ostrel - Export Practice History"), text);
}
