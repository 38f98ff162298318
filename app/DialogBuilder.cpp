/*
 * Turns template entries into child widgets: each is created by its kind, placed in pixels, given
 * a focus policy and, if numbered, entered in the returned map. Two small classes change how Qt
 * answers the mouse on buttons and lists. Stacking is settled last, once all the controls exist.
 * The parent owns the widgets; the map only points at them.
 */
#include "app/DialogBuilder.h"

#include "app/TrackBar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

#include <vector>

namespace {

// A click anywhere in a check box's or radio button's rectangle toggles it, as the layout's platform does; Qt
// would take clicks on the box and its text only.
template <class Button> class WholeRectButton : public Button {
public:
    using Button::Button;

protected:
    bool hitButton(const QPoint& position) const override { return this->rect().contains(position); }
};

Qt::Alignment AlignmentOf(ControlTemplate::Align align)
{
    switch (align) {
    case ControlTemplate::Centre:
        return Qt::AlignHCenter | Qt::AlignTop;
    case ControlTemplate::Right:
        return Qt::AlignRight | Qt::AlignTop;
    case ControlTemplate::Left:
        break;
    }
    return Qt::AlignLeft | Qt::AlignTop;
}

// A list's click toggles the row pressed and leaves the others; Qt's multi-selection would also toggle every row
// that a held button drags across.
class ClickOnlySelection : public QObject {
public:
    explicit ClickOnlySelection(QObject* parent)
        : QObject(parent)
    {
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Only moves with a button held are swallowed; presses, releases and plain hovering still
        // reach the list.
        return event->type() == QEvent::MouseMove && static_cast<QMouseEvent*>(event)->buttons() != Qt::NoButton;
    }
};

// A text given for a drop-down, track bar, list box or frame is ignored.
QWidget* Create(QWidget* parent, const ControlTemplate& control)
{
    const QString text = QString::fromUtf8(control.text);
    switch (control.kind) {
    case ControlTemplate::PushButton:
        return new QPushButton(text, parent);
    case ControlTemplate::GroupBox:
        return new QGroupBox(text, parent);
    case ControlTemplate::CheckBox:
        return new WholeRectButton<QCheckBox>(text, parent);
    case ControlTemplate::RadioButton:
        return new WholeRectButton<QRadioButton>(text, parent);
    case ControlTemplate::DropDownList: {
        // A template height of 73 gives (73 - 13) / 10 = 6 rows; one below 33 gives a single row.
        auto* combo = new QComboBox(parent);
        // The open list is as tall as the template says; rows are about 10 dialog units.
        combo->setMaxVisibleItems(std::max(1, (control.h - kClosedDropDownHeight) / 10));
        return combo;
    }
    case ControlTemplate::Label: {
        auto* label = new QLabel(text, parent);
        // Left to itself, QLabel would take text that looks like markup for rich text.
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(AlignmentOf(control.align));
        return label;
    }
    case ControlTemplate::TrackBar:
        return new TrackBar(parent);
    case ControlTemplate::ListBox: {
        auto* list = new QListWidget(parent);
        list->setSelectionMode(QAbstractItemView::MultiSelection);
        list->setSortingEnabled(false);
        list->setFrameShape(QFrame::StyledPanel);
        // Mouse events of an item view arrive at its viewport, so the filter sits there; the list
        // owns it.
        list->viewport()->installEventFilter(new ClickOnlySelection(list));
        return list;
    }
    case ControlTemplate::GreyFrame: {
        auto* frame = new QFrame(parent);
        frame->setFrameStyle(QFrame::Box | QFrame::Plain);
        QPalette palette = frame->palette();
        // A plain frame draws its line in the WindowText colour.
        palette.setColor(QPalette::WindowText, QColor(128, 128, 128));
        frame->setPalette(palette);
        return frame;
    }
    }
    return new QWidget(parent);
}

} // namespace

std::map<int, QWidget*> BuildControls(QWidget* parent, std::span<const ControlTemplate> controls)
{
    std::map<int, QWidget*> byNumber;
    std::vector<QWidget*> backdrops;
    for (const ControlTemplate& control : controls) {
        QWidget* widget = Create(parent, control);
        const int height = control.kind == ControlTemplate::DropDownList ? kClosedDropDownHeight : control.h;
        widget->setGeometry(DialogUnitsToPixels(control.x, control.y, control.w, height));
        // Without a tab stop a radio button can still be focused by a click, the other kinds by
        // neither Tab nor click.
        if (!control.tabStop)
            widget->setFocusPolicy(control.kind == ControlTemplate::RadioButton ? Qt::ClickFocus : Qt::NoFocus);
        if (control.kind == ControlTemplate::GroupBox || control.kind == ControlTemplate::GreyFrame)
            backdrops.push_back(widget);
        // Should a number occur twice, both widgets exist but the map holds the later one.
        if (control.id >= 0) {
            widget->setObjectName(QString::number(control.id));
            byNumber[control.id] = widget;
        }
    }
    // New children stack above their older siblings, so a box listed after its controls would
    // cover them. Each call goes beneath everything, which leaves the last backdrop lowest.
    for (QWidget* backdrop : backdrops)
        backdrop->lower();
    return byNumber;
}

QFont DialogFont()
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial"), QStringLiteral("DejaVu Sans")});
    font.setStyleHint(QFont::SansSerif);
    // At 96 dpi this is 7.5 * 96 / 72 = 10 pixels exactly.
    font.setPointSizeF(7.5);
    return font;
}
