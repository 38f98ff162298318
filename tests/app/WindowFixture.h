#pragma once

#include "RecordingMidiOut.h"

#include "app/COstrelDlg.h"
#include "app/ModalSeam.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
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
        window = std::make_unique<COstrelDlg>(midi);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    void TearDown() override
    {
        window.reset();
        ModalSeam::AnswerDialogsWith({});
        ModalSeam::OpenDocumentsWith({});
    }

    template <class T>
    T* Get(int number) const
    {
        return qobject_cast<T*>(window->Control(number));
    }
    QListWidget* List(int number) const { return Get<QListWidget>(number); }
    QLabel* Label(int number) const { return Get<QLabel>(number); }

    std::vector<int> SelectedRows(int list) const
    {
        std::vector<int> rows;
        for (int row = 0; row < List(list)->count(); ++row) {
            if (List(list)->item(row)->isSelected())
                rows.push_back(row);
        }
        return rows;
    }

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
    std::unique_ptr<COstrelDlg> window;
    std::vector<QString> shownDialogs;
    QString aboutVersion;
    std::vector<QUrl> openedDocuments;
};
