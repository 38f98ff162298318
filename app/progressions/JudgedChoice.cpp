/*
 * Gives a dialog its line for refusals and its OK and Cancel buttons, and decides at OK whether
 * the choice is taken. OK calls the dialog's virtual accept, whose override is expected to call
 * Take and close only on true.
 */
#include "app/progressions/JudgedChoice.h"

#include "app/ModalSeam.h"

#include <QBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>

QLabel* JudgedChoice::AddFoot(QDialog& dialog, QBoxLayout& layout)
{
    auto* refusal = new QLabel(&dialog);
    refusal->setWordWrap(true);
    refusal->setStyleSheet(QStringLiteral("color: #b00020"));
    layout.addWidget(refusal);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    layout.addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return refusal;
}

bool JudgedChoice::Take(QDialog& dialog, QLabel& refusal, const Verdict& verdict, const QString& change)
{
    // Set even when empty, which wipes a refusal left from an earlier OK.
    refusal.setText(verdict.refused);
    if (!verdict.refused.isEmpty())
        return false;
    // Reached only with nothing refused. No question counts as a yes.
    return verdict.ask.isEmpty() ||
           ModalSeam::Ask(&dialog, dialog.windowTitle(), verdict.ask, QStringLiteral("&Practise Those Keys"), change);
}
