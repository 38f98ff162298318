#pragma once

#include "FakeInputDevices.h"
#include "RecordingMidiOut.h"

#include "app/COstrelDlg.h"
#include "app/ListRows.h"
#include "app/ModalSeam.h"
#include "app/countdown/CountdownFeature.h"
#include "app/footswitch/FootSwitchFeature.h"
#include "app/practiceview/PracticeViewFeature.h"
#include "app/record/RecordFeature.h"
#include "history/HistoryDatabase.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// A main window on the offscreen platform, with a recording MIDI output and dialogs answered by the test.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ModalSeam::AnswerDialogsWith([this](QDialog& dialog) {
            shownDialogs.push_back(dialog.windowTitle());
            if (auto* label = dialog.findChild<QLabel*>(QStringLiteral("version")))
                aboutVersion = label->text();
            return QDialog::Accepted;
        });
        ModalSeam::OpenDocumentsWith([this](const QUrl& url) {
            openedDocuments.push_back(url);
            return true;
        });
        // Every test starts as a first run, in a settings folder (the test's own) with nothing left by another.
        QDir folder(QFileInfo(SettingsPath()).absolutePath());
        folder.removeRecursively();
        QDir().mkpath(folder.path());
        Restart();
    }

    // Ends the window without saving (as a crash would) and starts a new one, which reads the settings file.
    void Restart()
    {
        window.reset();
        shownDialogs.clear();
        window = std::make_unique<COstrelDlg>(*outputs, *inputs);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // The device opens from the event loop once the window is shown: paint it and let the open run.
        window->grab();
        QCoreApplication::sendPostedEvents(window.get(), QEvent::MetaCall);
    }

    // The practice record's file, and what it holds now.
    static std::string HistoryPath()
    {
        return (QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/ostrel/history.sqlite")
            .toStdString();
    }
    static std::vector<ChordRecord> HistoryRecords()
    {
        std::string message;
        std::vector<ChordRecord> records;
        if (auto history = HistoryDatabase::OpenToRead(HistoryPath(), message))
            history->ForEach([&records](const ChordRecord& r) { records.push_back(r); });
        return records;
    }

    static QString SettingsPath()
    {
        return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/tesk.ini";
    }

    static void WriteSettingsFile(const QByteArray& text)
    {
        QDir().mkpath(QFileInfo(SettingsPath()).absolutePath());
        QFile file(SettingsPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    static QByteArray ReadSettingsFile()
    {
        QFile file(SettingsPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Selects exactly these rows, as a settings file would: no handler runs.
    void SelectOnly(int list, const std::vector<int>& rows)
    {
        QListWidget* widget = List(list);
        const QSignalBlocker quiet(widget);
        widget->clearSelection();
        for (int row : rows)
            widget->item(row)->setSelected(true);
    }

    void SelectAll(int list)
    {
        std::vector<int> rows(static_cast<std::size_t>(List(list)->count()));
        for (std::size_t i = 0; i < rows.size(); ++i)
            rows[i] = static_cast<int>(i);
        SelectOnly(list, rows);
    }

    void TearDown() override
    {
        window.reset();
        ModalSeam::AnswerDialogsWith({});
        ModalSeam::OpenDocumentsWith({});
    }

    template <class T> T* Get(int number) const { return qobject_cast<T*>(window->Control(number)); }
    QListWidget* List(int number) const { return Get<QListWidget>(number); }
    QLabel* Label(int number) const { return Get<QLabel>(number); }

    std::vector<int> SelectedRows(int list) const { return ::SelectedRows(List(list)); }

    // A user's click on a list row.
    void ClickRow(int list, int row)
    {
        QListWidget* widget = List(list);
        widget->scrollToItem(widget->item(row));
        const QRect rect = widget->visualItemRect(widget->item(row));
        QTest::mouseClick(widget->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    }

    void Tick(int times = 1)
    {
        for (int i = 0; i < times; ++i)
            window->OnTimer(999);
    }

    RecordingMidiOut midi;
    // The recorder by default; a test of what the player hears hands it the system's outputs before Restart.
    MidiOutDevices* outputs = &midi;
    FakeInputDevices fakeInputs;
    // The system's devices by default; a test of the window's rules hands it fakeInputs before Restart.
    InputDevices* inputs = &SystemInputDevices();
    std::unique_ptr<COstrelDlg> window;
    std::vector<QString> shownDialogs;
    QString aboutVersion;
    std::vector<QUrl> openedDocuments;
};
