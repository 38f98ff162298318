/*
 * Builds a fixed-size modal-style box showing an icon, a version line, a notice line and an OK
 * button. The constructor does all the work: it places each child by hand in dialog units
 * converted to pixels, and the dialog owns them as their parent.
 */
#include "app/CAboutDlg.h"

#include "app/DialogBuilder.h"
#include "app/MainDialogTemplate.h"

#include <QIcon>
#include <QLabel>
#include <QPushButton>

CAboutDlg::CAboutDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("About Ostrel"));
    setFont(DialogFont());
    const QRect client = DialogUnitsToPixels(0, 0, kAboutDialogWidth, kAboutDialogHeight);
    setFixedSize(client.size());

    auto* icon = new QLabel(this);
    const QRect iconRect = DialogUnitsToPixels(10, 10, 20, 20);
    icon->setGeometry(iconRect);
    // QLabel does not scale a pixmap by itself, so the icon is asked for at the label's own pixel
    // size.
    icon->setPixmap(QIcon(QStringLiteral(":/icons/ostrel.png")).pixmap(iconRect.size()));
    icon->setObjectName(QStringLiteral("icon"));

    auto* name = new QLabel(QStringLiteral("Ostrel Version " OSTREL_VERSION), this);
    // Stops QLabel from guessing at rich text, so a "<" in the version would show as typed.
    name->setTextFormat(Qt::PlainText);
    name->setGeometry(DialogUnitsToPixels(40, 10, 75, 8));
    name->setObjectName(QStringLiteral("version"));

    auto* notice = new QLabel(QStringLiteral("Copyright \u00a9 2026 the Ostrel developers"), this);
    notice->setTextFormat(Qt::PlainText);
    notice->setGeometry(DialogUnitsToPixels(40, 20, 190, 8));
    notice->setObjectName(QStringLiteral("notice"));

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setGeometry(DialogUnitsToPixels(85, 75, 50, 14));
    ok->setDefault(true);
    ok->setObjectName(QStringLiteral("1"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}
