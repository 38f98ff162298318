#pragma once

#include <QString>

class QBoxLayout;
class QDialog;
class QLabel;

// The foot of a dialog whose choice is judged at OK (Progressions..., Fret Region...): what is wrong with it, in red
// until it is right or cancelled, or a question the player answers before it is taken; then OK and Cancel.
namespace JudgedChoice {

// What is wrong with a choice, or what the player is asked before it is taken (some keys left out).
struct Verdict {
    QString refused;
    QString ask;
};

// Adds the refusal's line and the buttons under the layout's controls; the line.
QLabel* AddFoot(QDialog& dialog, QBoxLayout& layout);
// Shows the refusal, or asks the question ("Practise Those Keys" or change); true when the choice is to be taken.
bool Take(QDialog& dialog, QLabel& refusal, const Verdict& verdict, const QString& change);

} // namespace JudgedChoice
