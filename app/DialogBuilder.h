#pragma once

#include "app/DialogTemplate.h"

#include <QFont>

#include <map>
#include <span>

class QWidget;

// Creates the controls of a template as children of a widget, in template order, which is also the tab order.
// Group boxes and frames go behind the controls they enclose. Gives the numbered controls by number.
std::map<int, QWidget*> BuildControls(QWidget* parent, std::span<const ControlTemplate> controls);

// The font the dialog-unit layout was drawn for: 8 points of a plain sans face.
QFont DialogFont();
