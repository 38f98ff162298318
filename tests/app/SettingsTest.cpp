// The settings file through the real window: what a file puts into the controls, and what a save writes.

#include "WindowFixture.h"

#include "app/MainDialogTemplate.h"
#include "app/TrackBar.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <csignal>
#include <cstdlib>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// The tests write a settings file byte for byte, start a new window that reads it, and then look
// at the controls or save and compare the file. Restart comes between writing and looking, because
// a window reads the file when it starts; it ends the old window without a save, so the text just
// written stays intact. File > Exit saves but leaves the window object alive, so its controls can
// still be read and it can save again. SetUp removes the file first, so a test that writes none
// sees the first-run defaults.
class Settings : public WindowTest {
protected:
    // Loads the text as the settings file, then saves through File > Exit and gives what the file then holds.
    QByteArray LoadAndSave(const QByteArray& text)
    {
        WriteSettingsFile(text);
        Restart();
        return SaveNow();
    }

    QByteArray SaveNow()
    {
        window->MenuCommand(Cmd::Exit)->trigger();
        return ReadSettingsFile();
    }

    static QString Line(const QByteArray& file, const char* key)
    {
        // Gives the first line that starts with the exact key and "=", letter case included, or a
        // null string when there is none. It splits bytes at '\n', so it does not suit a file in
        // UTF-16.
        for (const QByteArray& line : file.split('\n')) {
            if (line.startsWith(QByteArray(key) + "="))
                return QString::fromUtf8(line);
        }
        return {};
    }
};

TEST_F(Settings, AFirstRunShowsTheDefaultsAndItsSaveWritesExactlyTheFourteenLines)
{
    EXPECT_TRUE(Get<QCheckBox>(Ctl::UseMidi)->isChecked());
    EXPECT_EQ(SelectedRows(Ctl::ChordFlavors), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(SelectedRows(Ctl::Roots), (std::vector<int>{0, 2, 4, 5, 7, 9, 11}));
    EXPECT_EQ(Label(Ctl::ChordIntervalReadout)->text(), "5 s");
    EXPECT_EQ(Label(Ctl::FlatReadout)->text(), "80 %");
    EXPECT_EQ(Label(Ctl::CounterReadout)->text(), "0");
    EXPECT_EQ(Label(Ctl::StopwatchReadout)->text(), "00:00:00");
    EXPECT_TRUE(window->Control(Ctl::Start)->isEnabled());
    EXPECT_FALSE(window->Control(Ctl::Stop)->isEnabled());
    EXPECT_FALSE(window->MenuCommand(Cmd::Stop)->isEnabled());

    // The whole file is compared, so the order of the keys, the separators and the last line end
    // count as well as the values. One header and 13 keys make the fourteen lines.
    EXPECT_EQ(SaveNow(), QByteArray("[tesk]\n"
                                    "useMidi=1\n"
                                    "midiDevice=0\n"
                                    "midiInstrument=26\n"
                                    "midiVolume=127\n"
                                    "reverseHints=0\n"
                                    "pickFlats=80\n"
                                    "changeChordEvery=5\n"
                                    "updateHintEvery=1\n"
                                    "chordFlavors=0 1 2\n"
                                    "strings=0 1 2\n"
                                    "inversions=0 1 2 3\n"
                                    "roots=0 2 4 5 7 9 11\n"
                                    "chordTones=0 1 2 3\n"));
}

TEST_F(Settings, StoredValuesAreTakenAsTheControlsCanHoldThem)
{
    const QByteArray saved = LoadAndSave("[tesk]\n"
                                         "useMidi=2\n"
                                         "reverseHints=2\n"
                                         "midiVolume=500\n"
                                         "changeChordEvery=0\n"
                                         "pickFlats=-7\n"
                                         "midiInstrument=200\n");
    // The load, seen before the save ended the window: flags of 2 leave their boxes clear, positions are kept
    // within the sliders' ranges and shown as kept.
    EXPECT_EQ(Line(saved, "useMidi"), "useMidi=0");
    EXPECT_EQ(Line(saved, "reverseHints"), "reverseHints=0");
    EXPECT_EQ(Line(saved, "midiVolume"), "midiVolume=127");
    EXPECT_EQ(Line(saved, "changeChordEvery"), "changeChordEvery=1");
    EXPECT_EQ(Line(saved, "pickFlats"), "pickFlats=0");
    // 200 lies past the end of the instrument list. It is not pulled back to the last entry, as a
    // slider's value would be: no entry is selected, and the save writes that index, -1.
    EXPECT_EQ(Line(saved, "midiInstrument"), "midiInstrument=-1");

    // This start reads the file just saved, not the text above, and shows that the corrected
    // values, -1 among them, load to the same state again.
    Restart();
    EXPECT_FALSE(Get<QCheckBox>(Ctl::UseMidi)->isChecked());
    EXPECT_EQ(Get<QComboBox>(Ctl::Instrument)->currentIndex(), -1);
    EXPECT_EQ(Label(Ctl::VolumeReadout)->text(), "127");
    EXPECT_EQ(Label(Ctl::ChordIntervalReadout)->text(), "1 s");
    EXPECT_EQ(Label(Ctl::FlatReadout)->text(), "0 %");
}

TEST_F(Settings, RowListsSelectTheRowsTheyName)
{
    const struct {
        const char* key;
        const char* value;
        int list;
        std::vector<int> rows;
        const char* saved;
    } cases[] = {
        {"roots", "11 0", Ctl::Roots, {0, 11}, "roots=0 11"},
        {"inversions", "1  3", Ctl::Inversions, {1, 3}, "inversions=1 3"},
        {"strings", "2 ", Ctl::Strings, {2}, "strings=2"},
        {"chordFlavors", "x", Ctl::ChordFlavors, {0}, "chordFlavors=0"},
        {"chordTones", "2x", Ctl::ChordTones, {2}, "chordTones=2"},
        {"inversions", "-1", Ctl::Inversions, {0, 1, 2, 3}, "inversions=0 1 2 3"},
        {"strings", "7 1", Ctl::Strings, {1}, "strings=1"},
        {"roots", "40", Ctl::Roots, {}, "roots="}, // nothing selected, and the never-empty rule waits for a click
        {"chordFlavors", "", Ctl::ChordFlavors, {}, "chordFlavors="},
        {"strings", " 1", Ctl::Strings, {1}, "strings=1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        // The file holds one key, so no other line can affect the list. Text that is no number
        // counts as 0, digits are read up to the first other character, and -1 selects the whole
        // list. Rows past the end are dropped, so "7 1" leaves row 1 in a list of three. An empty
        // value is not a missing key: it clears the list, where a missing key keeps the defaults.
        WriteSettingsFile(QByteArray("[tesk]\n") + c.key + "=" + c.value + "\n");
        Restart();
        EXPECT_EQ(SelectedRows(c.list), c.rows);
        EXPECT_EQ(Line(SaveNow(), c.key), c.saved);
    }
}

TEST_F(Settings, NamesMatchWithoutCaseAndEverythingElseInTheFileIsKept)
{
    const QByteArray saved = LoadAndSave("; Ostrel keeps my notes\n"
                                         "[other]\n"
                                         "foo=bar\n"
                                         "\n"
                                         "[TESK]\n"
                                         "PickFlats=33\n"
                                         "custom=7\n");
    EXPECT_TRUE(saved.contains("; Ostrel keeps my notes"));
    EXPECT_TRUE(saved.contains("[other]\nfoo=bar"));
    EXPECT_TRUE(saved.contains("custom=7"));
    // Lowering the text first means that a second key in the program's own spelling, pickFlats,
    // would be counted beside PickFlats.
    EXPECT_EQ(saved.toLower().count("pickflats="), 1) << saved.toStdString();
    EXPECT_TRUE(saved.contains("PickFlats=33")) << "the key keeps its place and spelling";
    // Keys new to the section go after the ones it had.
    EXPECT_LT(saved.indexOf("custom=7"), saved.indexOf("useMidi=1"));
    Restart();
    // 33 differs from the default 80, so the value was found under [TESK] in spite of its
    // capitals.
    EXPECT_EQ(Get<TrackBar>(Ctl::PickFlatKeys)->value(), 33);
}

TEST_F(Settings, LinesTheReaderDoesNotUnderstandStayWhereTheyStand)
{
    const QByteArray saved = LoadAndSave("[tesk]\n"
                                         "roots=1 3\n"
                                         "a line without an equals sign\n"
                                         "pickFlats=40\n"
                                         "; the last word, a comment\n");
    // In their order, between the same keys (the writer may put a blank line before a kept line, as before comments).
    EXPECT_LT(saved.indexOf("roots=1 3\n"), saved.indexOf("a line without an equals sign\n")) << saved.toStdString();
    // Positions are compared rather than the whole text, because the save also adds the keys that
    // this file lacks.
    EXPECT_LT(saved.indexOf("a line without an equals sign\n"), saved.indexOf("pickFlats=40\n"));
    EXPECT_TRUE(saved.contains("; the last word, a comment")) << saved.toStdString();
    EXPECT_EQ(Line(saved, "pickFlats"), "pickFlats=40");
}

// A comment that begins with the byte 0x7F (the mark the reader puts on lines it keeps as they stand), also after
// blanks, is written back as it was: not as a section header that would carry the keys after it away (found by
// fuzzing).
TEST_F(Settings, ACommentThatLooksLikeTheReadersOwnMarkIsKeptAsItIs)
{
    for (const char* line : {";\x7f[elsewhere]", " ;\x7f[elsewhere]", "\t;\x7f[elsewhere]"}) {
        const QByteArray saved = LoadAndSave(QByteArray("[tesk]\n") + line + "\npickFlats=40\n");
        EXPECT_TRUE(saved.contains(QByteArray("\n") + line + "\n")) << saved.toStdString();
        // This start reads what the save wrote, so a line changed on the way out would show here.
        // Were it a header by now, pickFlats would belong to [elsewhere] and the slider would
        // stand at the default 80.
        Restart();
        EXPECT_EQ(Get<TrackBar>(Ctl::PickFlatKeys)->value(), 40) << "the key stayed in its section";
        EXPECT_EQ(Line(SaveNow(), "midiVolume"), "midiVolume=127");
    }
    // The control byte had the file copied aside as unreadable before the first save; that copy is this test's.
    const QDir folder(QFileInfo(SettingsPath()).absolutePath());
    // The fixture removes tesk.ini but not the files beside it. The pattern takes the copies of
    // all three passes.
    for (const QString& copy : folder.entryList({"tesk.ini.unreadable-*"}, QDir::Files))
        QFile::remove(folder.filePath(copy));
}

// What the platform's profile functions read: UTF-8 with or without a BOM, UTF-16 with a BOM either way round.
TEST_F(Settings, UnicodeFilesAreReadAndWrittenBackInTheirOwnEncoding)
{
    const QString text = QStringLiteral("[tesk]\nuseMidi=0\npickFlats=33\n[other]\nname=Ol\u00e9\n");
    struct Case {
        const char* name;
        QStringConverter::Encoding encoding;
        QByteArray bom;
    };
    for (const Case& c : {Case{"UTF-16LE", QStringConverter::Utf16LE, QByteArray("\xFF\xFE")},
                          Case{"UTF-16BE", QStringConverter::Utf16BE, QByteArray("\xFE\xFF")},
                          Case{"UTF-8 with a BOM", QStringConverter::Utf8, QByteArray("\xEF\xBB\xBF")}}) {
        SCOPED_TRACE(c.name);
        // The encoder writes no BOM by default, so the bytes are put in front by hand. The
        // accented letter is E9 00 in UTF-16LE, 00 E9 in UTF-16BE and C3 A9 in UTF-8, so a save in
        // another encoding would not decode to the same name.
        QStringEncoder encode(c.encoding);
        const QByteArray saved = LoadAndSave(c.bom + QByteArray(encode(text)));
        ASSERT_TRUE(saved.startsWith(c.bom)) << saved.toHex().toStdString();
        QStringDecoder decode(c.encoding);
        // Line compares single bytes and would miss keys in UTF-16, so the text behind the BOM is
        // decoded before the search.
        const QString back = decode(saved.mid(c.bom.size()));
        EXPECT_TRUE(back.contains(QStringLiteral("useMidi=0"))) << back.toStdString();
        EXPECT_TRUE(back.contains(QStringLiteral("pickFlats=33")));
        EXPECT_TRUE(back.contains(QStringLiteral("[other]\nname=Ol\u00e9"))) << back.toStdString();
        // The default is on, so a clear box shows that the file was understood and not just
        // carried over.
        EXPECT_FALSE(Get<QCheckBox>(Ctl::UseMidi)->isChecked());
    }
}

TEST_F(Settings, AFileWithUnreadableContentIsCopiedAsideBeforeTheFirstSave)
{
    // The length is given because of the NUL byte inside: without it the array would end there,
    // and nothing unreadable would reach the file.
    const QByteArray old("[tesk]\npickFlats=33\n\0[mine]\nimportant=yes\n", 39);
    // The capture spans both the load and the save, so the message is caught whichever of them
    // prints it.
    testing::internal::CaptureStderr();
    const QByteArray saved = LoadAndSave(old);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Line(saved, "pickFlats"), "pickFlats=33");
    const QStringList copies = QDir(QFileInfo(SettingsPath()).absolutePath())
                                   .entryList({QStringLiteral("tesk.ini.unreadable-*")}, QDir::Files);
    ASSERT_EQ(copies.size(), 1) << said;
    QFile copy(QFileInfo(SettingsPath()).absolutePath() + "/" + copies[0]);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    // The copy holds the bytes from before the save, NUL included, although tesk.ini itself has
    // been rewritten by now.
    EXPECT_EQ(copy.readAll(), old);
    EXPECT_NE(said.find(copies[0].toStdString()), std::string::npos) << "stderr names the copy: " << said;
    // The first copy goes before the second save, so an empty listing afterwards means that no new
    // one was made.
    copy.remove();
    SaveNow();
    EXPECT_TRUE(QDir(QFileInfo(SettingsPath()).absolutePath())
                    .entryList({QStringLiteral("tesk.ini.unreadable-*")}, QDir::Files)
                    .isEmpty())
        << "a clean file is not copied again";
}

// A path that is not a regular file is neither read (which would hang or eat memory) nor written.
TEST_F(Settings, ASettingsPathThatIsNoRegularFileGivesTheDefaultsAndIsNeverWritten)
{
    const QString dir = QFileInfo(SettingsPath()).absolutePath();
    for (const char* kind : {"symlink to /dev/zero", "FIFO", "folder"}) {
        SCOPED_TRACE(kind);
        // This unlinks the link itself, not /dev/zero, and also takes away a FIFO. It cannot
        // remove a folder, so that kind is cleared at the end of its own pass.
        QFile::remove(SettingsPath());
        const std::string path = SettingsPath().toStdString();
        if (std::string(kind) == "FIFO")
            ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        else if (std::string(kind) == "folder")
            ASSERT_TRUE(QDir().mkpath(SettingsPath()));
        else
            ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), SettingsPath()));
        testing::internal::CaptureStderr();
        Restart();
        EXPECT_EQ(Get<TrackBar>(Ctl::ChangeChordEvery)->value(), 5);
        window->MenuCommand(Cmd::Exit)->trigger();
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("not a regular file"), std::string::npos) << said;
        // The path is judged by its type and not read, because ReadSettingsFile would itself wait
        // on the FIFO for a writer. A regular file here would mean that the save had replaced what
        // stood there.
        EXPECT_FALSE(QFileInfo(SettingsPath()).isFile() && !QFileInfo(SettingsPath()).isSymLink());
        if (std::string(kind) == "folder")
            QDir(SettingsPath()).removeRecursively();
    }
    QFile::remove(SettingsPath());
}

TEST_F(Settings, StoredNumbersAtTheEndsOfTheirTypeAreBroughtIntoRange)
{
    // The first two are the ends of a 32-bit int; the third does not fit in one.
    for (const char* device : {"-2147483648", "2147483647", "99999999999"}) {
        SCOPED_TRACE(device);
        const QByteArray saved = LoadAndSave(QByteArray("[tesk]\nuseMidi=1\nmidiDevice=") + device + "\n");
        window.reset(); // closing the player with that device number
        // "midiDevice=" has 11 characters, so mid(11) leaves the number. The check below accepts
        // magnitudes up to 65536 and leaves the exact value open.
        const int stored = Line(saved, "midiDevice").mid(11).toInt();
        EXPECT_LE(std::abs(stored), 1 << 16) << saved.toStdString();
    }
}

TEST_F(Settings, LoadingRunsNoHandler)
{
    WriteSettingsFile("[tesk]\nmidiInstrument=5\nstrings=\nchangeChordEvery=9\n");
    // The window from SetUp has already sent its own program change, so the record is emptied
    // before the window under test starts.
    midi.sent.clear();
    Restart();
    // Only the start-up opening's program change, with the loaded instrument.
    EXPECT_EQ(midi.sent, (std::vector<RecordingMidiOut::Message>{{0, RecordingMidiOut::Program(5)}}));
    // A selection handler would have put a row back into the empty list, and an instrument handler
    // would have sent a second program change. The readout still shows 9 s, so loading brings the
    // labels up to date without them.
    EXPECT_TRUE(SelectedRows(Ctl::Strings).empty());
    EXPECT_EQ(Label(Ctl::ChordIntervalReadout)->text(), "9 s");
}

TEST_F(Settings, ADamagedFileGivesDefaultsWhereItCannotBeReadAndIsNeverFatal)
{
    static const char start[] = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR[tesk\n=\n==\n[\n]\nroots=3\n\xff\xfe";
    // The array has NUL bytes inside, so strlen would stop early. sizeof counts the literal's
    // closing NUL too, hence the - 1.
    QByteArray junk(start, sizeof start - 1);
    // 7919 mod 256 is 239, an odd number, so the bytes run 0, 239, 222 and on through all 256
    // values before they repeat. 2000 bytes make seven full rounds and 208 more, the same on each
    // run.
    for (int i = 0; i < 2000; ++i)
        junk.append(static_cast<char>((i * 7919) % 256));
    WriteSettingsFile(junk);
    Restart();
    EXPECT_EQ(SelectedRows(Ctl::Strings), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(Get<TrackBar>(Ctl::ChangeChordEvery)->value(), 5);
    const QByteArray saved = SaveNow();
    EXPECT_TRUE(saved.contains("changeChordEvery=5"));
}

TEST_F(Settings, AFailedSaveLeavesTheOldFileWhole)
{
    const QByteArray old = "[tesk]\nroots=1 3 6 8 10\n; " + QByteArray(20, 'x') + "\n";
    WriteSettingsFile(old);
    Restart();
    // A disk that fills up after 200 bytes: the new file needs more, the line on standard error (captured in a
    // file too) less.
    std::signal(SIGXFSZ, SIG_IGN);
    // With SIGXFSZ ignored, a write past the limit fails with EFBIG, whose text is the "File too
    // large" looked for below. The signal's default action would end the test process.
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit tight = saved;
    // The old file has 47 bytes, and the 12 keys it lacks add 192, so the save needs at least 239
    // and crosses the limit. The hard limit is left alone, since a process without privileges
    // could not raise it again.
    tight.rlim_cur = 200;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
    testing::internal::CaptureStderr();
    window->MenuCommand(Cmd::Exit)->trigger();
    // The limit holds for the whole process, test output included, so it is lifted before a check
    // can print.
    setrlimit(RLIMIT_FSIZE, &saved);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("File too large"), std::string::npos) << "the real cause is named: " << said;
    // Equal content shows that the save did not empty or overwrite the old file before it failed.
    EXPECT_EQ(ReadSettingsFile(), old);
    EXPECT_EQ(QDir(QFileInfo(SettingsPath()).absolutePath()).entryList(QDir::Files), QStringList{"tesk.ini"})
        << "a half-written file was left behind";
}

TEST_F(Settings, TheCloseBoxSavesAndEscapeNeitherSavesNorEnds)
{
    Get<TrackBar>(Ctl::UpdateHintEvery)->setValue(7);
    QTest::keyClick(List(Ctl::Roots), Qt::Key_Escape);
    EXPECT_TRUE(ReadSettingsFile().isEmpty());
    EXPECT_TRUE(window->isVisible());
    window->close();
    EXPECT_EQ(Line(ReadSettingsFile(), "updateHintEvery"), "updateHintEvery=7");
}

} // namespace
