#include "app/DialogStyle.h"

#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionGroupBox>

DialogStyle::DialogStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{
}

int DialogStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                           QStyleHintReturn* returnData) const
{
    switch (hint) {
    case SH_ComboBox_Popup:
        return 0; // a list view that honours the drop-down's visible-row count
    default:
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
}

QRect DialogStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl subControl,
                                  const QWidget* widget) const
{
    QRect rect = QProxyStyle::subControlRect(control, option, subControl, widget);
    const auto* groupBox = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    if (control != CC_GroupBox || !groupBox || groupBox->text.isEmpty())
        return rect;
    if (subControl == SC_GroupBoxFrame)
        rect.setTop(groupBox->rect.top() + groupBox->fontMetrics.height() / 2);
    else if (subControl == SC_GroupBoxLabel)
        rect.moveLeft(groupBox->rect.left() + 6); // in from the frame's corner, as the template's platform draws it
    return rect;
}

// Fusion's own group frame moves itself down by a title's height again, whatever rectangle it is given: the
// template's frame is a plain etched line around the rectangle.
void DialogStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                const QWidget* widget) const
{
    if (element != PE_FrameGroupBox) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    const QRect frame = option->rect.adjusted(0, 0, -1, -1);
    painter->save();
    painter->setBrush(Qt::NoBrush);
    painter->setPen(option->palette.color(QPalette::Window).darker(140));
    painter->drawRect(frame.adjusted(0, 0, -1, -1));
    painter->setPen(option->palette.color(QPalette::Light));
    painter->drawRect(frame.adjusted(1, 1, 0, 0));
    painter->restore();
}

// The frame now passes through the title's line, so it is drawn with the title's rectangle left out.
void DialogStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                                     const QWidget* widget) const
{
    const auto* groupBox = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    if (control != CC_GroupBox || !groupBox || groupBox->text.isEmpty()) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    QStyleOptionGroupBox frame = *groupBox;
    frame.subControls = SC_GroupBoxFrame;
    const QRect title = subControlRect(CC_GroupBox, groupBox, SC_GroupBoxLabel, widget).adjusted(-2, 0, 2, 0);
    painter->save();
    painter->setClipRegion(QRegion(groupBox->rect) - QRegion(title));
    QProxyStyle::drawComplexControl(control, &frame, painter, widget);
    painter->restore();
    QStyleOptionGroupBox label = *groupBox;
    label.subControls = groupBox->subControls & ~SC_GroupBoxFrame;
    QProxyStyle::drawComplexControl(control, &label, painter, widget);
}
