#pragma once

#include <QRect>

// A control of a dialog template, placed in dialog units as on the platform the layout was drawn for.
struct ControlTemplate {
    enum Kind {
        PushButton,
        GroupBox,
        CheckBox,
        RadioButton,
        DropDownList,
        Label,
        TrackBar,
        ListBox,
        GreyFrame,
    };
    enum Align { Left, Centre, Right };

    int id; // -1 for labels, group boxes and frames that nothing addresses
    Kind kind;
    const char* text;
    int x, y, w, h;
    Align align = Left;
    bool tabStop = true;
};

// Dialog units of the 8-point dialog font at 96 dpi to logical pixels: x * 6 / 4, y * 13 / 8, applied to the
// rectangle's edges as the platform maps them.
QRect DialogUnitsToPixels(int x, int y, int w, int h);

// A closed drop-down list is this tall; the template's height is that of the open list.
inline constexpr int kClosedDropDownHeight = 13;
