/*
 * Each call goes to a replacement function if one is set, otherwise to Qt. Message boxes pass
 * through Run as well, so a single dialog replacement answers both kinds.
 */
#include "app/ModalSeam.h"

#include <QDesktopServices>
#include <QDialog>
#include <QMessageBox>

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
    // The box lives on the stack, which works because Run returns only once it has been answered.
    QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok, owner);
    Run(box);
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
