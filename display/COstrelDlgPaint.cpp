// The main window's painting: fretboard, revealed notes, chord texts and legend.

#include "app/COstrelDlg.h"

#include <QPainter>

void COstrelDlg::OnPaint(QPainter&)
{
}
