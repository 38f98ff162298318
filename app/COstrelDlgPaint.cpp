// The main window's painting: fretboard, revealed notes, chord texts and legend.

#include "app/COstrelDlg.h"

#include "app/DisplayPainter.h"

#include <QPainter>
#include <QStringList>

void COstrelDlg::OnPaint(QPainter& painter)
{
    DisplayState state;
    state.picture = painter.device()->devicePixelRatioF() > 1.5 ? fretboardPicture2x : fretboardPicture;
    state.slots = hintSlots;
    state.chordTitle = QString::fromStdString(chordTitle);
    state.stringSetLabel = QString::fromStdString(stringSetLabel);
    state.outerToneText = QString::fromStdString(outerToneText);
    state.legendFamily = legendFamily;
    // A minimised window is never shown on this platform, so a paint always draws the whole display: a paint
    // served while the window was still flagged minimised would otherwise stay on show after it is restored.
    state.text = ClientArea()->palette().color(QPalette::WindowText);
    PaintDisplay(painter, ClientArea()->size(), state);
}

void COstrelDlg::Repaint()
{
    QStringList notes;
    for (const HintSlot& slot : hintSlots) {
        if (!slot.Empty())
            notes << QString::fromUtf8(slot.name.data());
    }
    ClientArea()->setAccessibleName(chordTitle.empty() ? QStringLiteral("Fretboard") : QString::fromStdString(chordTitle));
    QString description = QString::fromStdString(stringSetLabel + (stringSetLabel.empty() ? "" : ", ") + outerToneText);
    if (!notes.isEmpty())
        description += QStringLiteral(". Revealed: ") + notes.join(QStringLiteral(", "));
    ClientArea()->setAccessibleDescription(description);
    ClientArea()->update();
}
