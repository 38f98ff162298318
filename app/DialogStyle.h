#pragma once

#include <QProxyStyle>

// Fusion, which keeps every control inside its template rectangle on any desktop, mended where it departs from
// the dialog template: a group box's frame runs through the middle of its title (Fusion puts it a title-height
// lower, onto the controls below), and a drop-down opens as a list of the template's height with a scroll bar
// (Fusion's menu-like popup grows to the screen's height).
class DialogStyle : public QProxyStyle {
public:
    DialogStyle();

    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl subControl,
                         const QWidget* widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
};
