// Options > All String Sets through the window: the Strings list's four rows beyond the three, drawn, said, kept
// and led as the three are; unticked, everything is as it always was.

#include "WindowFixture.h"

#include "app/MainDialogTemplate.h"
#include "app/TrackBar.h"
#include "app/progressions/CProgressionsDlg.h"

#include <QCheckBox>

namespace {

using AllStringSets = WindowTest;

TEST_F(AllStringSets, TheFourSetsAreRowsOfTheStringsListOnceTicked)
{
    ASSERT_EQ(List(Ctl::Strings)->count(), 3);
    window->MenuCommand(Cmd::AllStringSets)->trigger();
    ASSERT_EQ(List(Ctl::Strings)->count(), 7);
    EXPECT_EQ(List(Ctl::Strings)->item(4)->text(), "A drop-3");
    EXPECT_EQ(List(Ctl::Strings)->item(4)->toolTip(), "Drop-3 from the 5th string: A . G B E");

    // A-string drop-3 alone: Cmaj7 is x 3 x 4 5 3, and the chord box says the voicing beside the bass string.
    window->StopTimer();
    SelectOnly(Ctl::Strings, {4});
    SelectOnly(Ctl::Roots, {0});
    SelectOnly(Ctl::ChordFlavors, {0});
    SelectOnly(Ctl::Inversions, {0});
    window->OnStart();
    EXPECT_EQ(window->ChordTitle(), "Cmaj7");
    std::vector<std::pair<int, int>> shape;
    for (int position = 0; position < 4; ++position)
        shape.emplace_back(window->Voicer().NoteAt(position).string, window->Voicer().NoteAt(position).fret);
    EXPECT_EQ(shape, (std::vector<std::pair<int, int>>{{1, 3}, {3, 4}, {4, 5}, {5, 3}}));
    EXPECT_EQ(window->StringSetLabel(), "5th String (A)");
    EXPECT_EQ(window->OuterToneText(), "Drop-3, Root in Bass");
    EXPECT_TRUE(window->ClientArea()->accessibleDescription().startsWith("5th String (A), Drop-3, Root in Bass"))
        << window->ClientArea()->accessibleDescription().toStdString();
    window->OnStop();

    window->MenuCommand(Cmd::Exit)->trigger();
    const QByteArray saved = ReadSettingsFile();
    EXPECT_TRUE(saved.contains("strings=4\n")) << saved.toStdString();
    EXPECT_TRUE(saved.contains("allStringSets=1\n"));
    Restart();
    ASSERT_EQ(List(Ctl::Strings)->count(), 7);
    EXPECT_EQ(SelectedRows(Ctl::Strings), std::vector<int>{4}) << "the row beyond the three is chosen again";

    // Unticked: the three rows, one of them chosen.
    window->MenuCommand(Cmd::AllStringSets)->trigger();
    EXPECT_EQ(List(Ctl::Strings)->count(), 3);
    EXPECT_EQ(SelectedRows(Ctl::Strings), std::vector<int>{0});
}

// A progression is led on the Strings list's first row, a set beyond the three as well.
TEST_F(AllStringSets, AProgressionIsLedOnASetBeyondTheThree)
{
    window->MenuCommand(Cmd::AllStringSets)->trigger();
    window->StopTimer();
    SelectOnly(Ctl::Strings, {6});
    SelectOnly(Ctl::Inversions, {0});
    ModalSeam::AnswerDialogsWith([](QDialog& shown) {
        auto& dialog = dynamic_cast<CProgressionsDlg&>(shown);
        dialog.FollowBox()->setChecked(true);
        dialog.accept();
        return dialog.result();
    });
    window->MenuCommand(Cmd::Progressions)->trigger();
    ModalSeam::AnswerDialogsWith({});
    window->OnStart();
    EXPECT_EQ(window->ChordTitle(), "Dmin7");
    for (int position = 0; position < 4; ++position)
        EXPECT_EQ(window->Voicer().NoteAt(position).string, (std::array<int, 4>{1, 2, 4, 5})[position]);
    EXPECT_EQ(window->OuterToneText(), "Drop-2&4, Root in Bass");
    window->OnStop();
}

} // namespace
