// Run > Keep Practice History through the real window: off by default and then nothing is written; on, every
// chord of a run is one record, graded with F7 and F8 when not listening; a damaged file is moved aside with one
// message and the run goes on.

#include "WindowFixture.h"

#include "app/MainDialogTemplate.h"
#include "app/TrackBar.h"
#include "history/HistoryDatabase.h"

#include <QStandardPaths>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <tuple>

namespace {

class PracticeHistory : public WindowTest {
protected:
    void SetUp() override
    {
        std::filesystem::remove_all(std::filesystem::path(Path()).parent_path());
        WindowTest::SetUp();
    }
    static std::string Path()
    {
        return (QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/ostrel/history.sqlite")
            .toStdString();
    }
    QAction* Item() const { return window->MenuCommand(Cmd::KeepHistory); }
    QLabel* GradeReadout() const
    {
        for (QLabel* label : window->ClientArea()->findChildren<QLabel*>()) {
            if (label->accessibleName() == QStringLiteral("Grade"))
                return label;
        }
        return nullptr;
    }
    std::vector<ChordRecord> Records() const
    {
        std::string message;
        std::vector<ChordRecord> records;
        if (auto history = HistoryDatabase::OpenToRead(Path(), message))
            history->ForEach([&records](const ChordRecord& r) { records.push_back(r); });
        return records;
    }
    // One shape, so the records can be checked: Cmaj7 drop 2 from the A string, root position, sharps.
    void OneShape()
    {
        SelectOnly(Ctl::Roots, {0});
        SelectOnly(Ctl::ChordFlavors, {0});
        SelectOnly(Ctl::Strings, {1});
        SelectOnly(Ctl::Inversions, {0});
        Get<TrackBar>(Ctl::ChangeChordEvery)->setValue(2);
    }
    // Ticks until the next chord is on show.
    void NextChord()
    {
        const int practised = window->ChordsPracticed();
        for (int i = 0; i < 40 && window->ChordsPracticed() == practised; ++i)
            Tick();
    }
};

TEST_F(PracticeHistory, OffByDefaultNothingIsWritten)
{
    EXPECT_FALSE(Item()->isChecked());
    OneShape();
    window->OnStart();
    NextChord();
    window->OnStop();
    window->MenuCommand(Cmd::Exit)->trigger();
    EXPECT_FALSE(std::filesystem::exists(Path()));
    EXPECT_FALSE(ReadSettingsFile().contains("keepHistory"));
}

TEST_F(PracticeHistory, EachChordIsARecordGradedWithTheKeys)
{
    Item()->trigger();
    OneShape();
    ASSERT_TRUE(GradeReadout()->isVisible()) << "the keys are shown while not listening";
    EXPECT_EQ(GradeReadout()->text(), "F7: Knew It   F8: Missed It");
    window->OnStart();
    QTest::keyClick(window.get(), Qt::Key_F7);
    EXPECT_EQ(GradeReadout()->text(), "Graded: knew it");
    NextChord();
    EXPECT_EQ(GradeReadout()->text(), "F7: Knew It   F8: Missed It") << "a new chord, not graded yet";
    QTest::keyClick(window.get(), Qt::Key_F8);
    NextChord();
    window->OnStop(); // the third chord, ungraded
    window->MenuCommand(Cmd::Exit)->trigger();
    EXPECT_TRUE(ReadSettingsFile().contains("keepHistory=1"));
    window.reset(); // all written

    const std::vector<ChordRecord> records = Records();
    ASSERT_EQ(records.size(), 3u);
    const ChordResult results[] = {ChordResult::Knew, ChordResult::Missed, ChordResult::Ungraded};
    for (std::size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].result, results[i]) << i;
        EXPECT_EQ(records[i].root, "C");
        EXPECT_EQ(records[i].flavor, 0);
        EXPECT_EQ(records[i].stringSet, 1);
        EXPECT_EQ(records[i].inversion, 0);
        EXPECT_EQ(records[i].guessSeconds, 2);
        EXPECT_EQ(records[i].findMs, -1);
        EXPECT_GT(records[i].shownAt, 1700000000000);
    }
    EXPECT_LE(records[0].shownAt, records[1].shownAt);
}

TEST_F(PracticeHistory, ADamagedFileIsMovedAsideWithOneMessageAndTheRunGoesOn)
{
    std::filesystem::create_directories(std::filesystem::path(Path()).parent_path());
    std::ofstream(Path()) << "not a database";
    Item()->trigger();
    OneShape();
    window->OnStart();
    EXPECT_TRUE(QTest::qWaitFor([this] { return !shownDialogs.empty(); }, 3000));
    ASSERT_EQ(shownDialogs.size(), 1u);
    EXPECT_EQ(shownDialogs[0], "Ostrel - Practice History");
    NextChord();
    window->OnStop();
    window->MenuCommand(Cmd::Exit)->trigger();
    window.reset();
    EXPECT_EQ(Records().size(), 2u) << "the new file keeps the run";
    int aside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(Path()).parent_path()))
        aside += entry.path().filename().string().find("history.sqlite.damaged-") == 0;
    EXPECT_EQ(aside, 1);
}

// Run > Focus on Weak Shapes: the draw stays within the selections, tries every shape, and brings back the one
// missed before those known; off, it is the session's own.
TEST_F(PracticeHistory, FocusOnWeakShapesBringsBackTheMissedShapeFirst)
{
    EXPECT_FALSE(window->MenuCommand(Cmd::FocusWeakShapes)->isChecked()) << "off by default";
    window->MenuCommand(Cmd::FocusWeakShapes)->trigger();
    SelectOnly(Ctl::Roots, {0, 5});
    SelectOnly(Ctl::ChordFlavors, {0});
    SelectOnly(Ctl::Strings, {1});
    SelectOnly(Ctl::Inversions, {0, 3});
    Get<TrackBar>(Ctl::ChangeChordEvery)->setValue(2);
    EXPECT_TRUE(GradeReadout()->isVisible()) << "the grade keys feed the schedule";
    const auto shapeOnShow = [this] {
        return std::tuple(window->Voicer().NoteAt(0).string, window->ChordTitle(), window->Voicer().NoteAt(0).tone);
    };
    window->OnStart();
    std::vector<decltype(shapeOnShow())> shapes;
    for (int chord = 0; chord < 4; ++chord) {
        shapes.push_back(shapeOnShow());
        EXPECT_TRUE(window->ChordTitle() == "Cmaj7" || window->ChordTitle() == "Fmaj7") << window->ChordTitle();
        EXPECT_EQ(window->Voicer().NoteAt(0).string, 1) << "the A string's sets only";
        QTest::keyClick(window.get(), chord == 0 ? Qt::Key_F8 : Qt::Key_F7);
        NextChord();
    }
    std::vector<decltype(shapeOnShow())> distinct = shapes;
    std::sort(distinct.begin(), distinct.end());
    EXPECT_EQ(std::unique(distinct.begin(), distinct.end()) - distinct.begin(), 4) << "each shape tried once";
    EXPECT_EQ(shapeOnShow(), shapes[0]) << "the missed shape comes back before the known ones";
    window->OnStop();
    window->MenuCommand(Cmd::Exit)->trigger();
    EXPECT_TRUE(ReadSettingsFile().contains("focusWeakShapes=1"));
    EXPECT_FALSE(std::filesystem::exists(Path())) << "the schedule keeps no file of its own";
}

} // namespace
