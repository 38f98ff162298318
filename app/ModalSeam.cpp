/*
 * Sends modal dialogs and document requests through two replaceable functions held at file scope:
 * while one is empty the real Qt call is made, once set it answers instead. ShowMessage and Ask
 * hand their boxes to Run, so one replacement answers them too.
 */
#include "app/ModalSeam.h"

#include <QDesktopServices>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {
std::function<int(QDialog&)> dialogAnswer;
std::function<bool(const QUrl&)> documentOpener;
} // namespace

int ModalSeam::Run(QDialog& dialog)
{
    return dialogAnswer ? dialogAnswer(dialog) : dialog.exec();
}

void ModalSeam::ShowMessage(QWidget* owner, const QString& caption, const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok, owner);
    Run(box);
}

bool ModalSeam::Ask(QWidget* owner, const QString& caption, const QString& text, const QString& yes, const QString& no)
{
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No, owner);
    box.button(QMessageBox::Yes)->setText(yes);
    box.button(QMessageBox::No)->setText(no);
    box.setDefaultButton(QMessageBox::Yes);
    // Any result but QMessageBox::Yes counts as no, so a replacement must return that value:
    // QDialog::Accepted, which is 1, would read as no.
    return Run(box) == QMessageBox::Yes;
}

bool ModalSeam::OpenDocument(const QUrl& url)
{
    return documentOpener ? documentOpener(url) : QDesktopServices::openUrl(url);
}

void ModalSeam::AnswerDialogsWith(std::function<int(QDialog&)> answer)
{
    dialogAnswer = std::move(answer);
}

void ModalSeam::OpenDocumentsWith(std::function<bool(const QUrl&)> opener)
{
    documentOpener = std::move(opener);
}
