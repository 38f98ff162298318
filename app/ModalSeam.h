#pragma once

#include <QString>
#include <QUrl>

#include <functional>

class QDialog;
class QWidget;

// Every modal dialog, message box and document the program opens goes through here, so that tests can answer
// them instead of a user.
namespace ModalSeam {

// Runs the dialog modally and gives its result.
int Run(QDialog& dialog);
// A message box with an OK button only, owned by the given window.
void ShowMessage(QWidget* owner, const QString& caption, const QString& text);
// A question with two answers, yes first; true for yes.
bool Ask(QWidget* owner, const QString& caption, const QString& text, const QString& yes, const QString& no);
// Opens a document with the desktop's handler; false when none took it.
bool OpenDocument(const QUrl& url);

// For tests: answer dialogs and document requests instead of showing them. An empty function restores the real
// behaviour.
void AnswerDialogsWith(std::function<int(QDialog&)> answer);
void OpenDocumentsWith(std::function<bool(const QUrl&)> opener);

} // namespace ModalSeam
