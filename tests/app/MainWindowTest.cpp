#include "WindowFixture.h"

#include "app/DialogTemplate.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QScrollBar>

#include "app/CAboutDlg.h"
#include "app/MainDialogTemplate.h"
#include "app/startstopkey/StartStopKeys.h"
#include "app/TrackBar.h"

#include <QDir>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QRadioButton>
#include <QTemporaryDir>

namespace {

// The expected values fit a scale of 6/4 across and 13/8 down, with fractions dropped: 552 * 6 / 4
// = 828 and 295 * 13 / 8 = 479.375, so 479.
TEST(DialogUnits, MapToLogicalPixelsOfTheEightPointFont)
{
    struct Case {
        int x, y, w, h;
        // Width and height are the distance between two converted edges, not a converted size. For
        // Start the top is 100 * 13 / 8 = 162 and the bottom 114 * 13 / 8 = 185, which gives 23,
        // while 14 converted alone would give 22. Changing the order of rounding would shift
        // controls by a pixel.
        QRect pixels;
    } cases[] = {
        {0, 0, 552, 295, QRect(0, 0, 828, 479)}, // the main window's client area
        {5, 100, 50, 14, QRect(7, 162, 75, 23)}, // Start: edges mapped one by one, truncated
        {295, 270, 50, 10, QRect(442, 438, 75, 17)},
        {0, 0, 237, 95, QRect(0, 0, 355, 154)}, // the About box
    };
    for (const Case& c : cases)
        EXPECT_EQ(DialogUnitsToPixels(c.x, c.y, c.w, c.h), c.pixels) << c.x << "," << c.y;
}

// Tells whether a widget is of the Qt class that a template kind stands for. The cast yields null
// for another class, and that pointer becomes the bool. Some kinds need more than the class, so
// they also test a property.
bool IsKind(const QWidget* widget, ControlTemplate::Kind kind)
{
    switch (kind) {
    case ControlTemplate::PushButton:
        return qobject_cast<const QPushButton*>(widget);
    case ControlTemplate::GroupBox:
        return qobject_cast<const QGroupBox*>(widget);
    case ControlTemplate::CheckBox:
        return qobject_cast<const QCheckBox*>(widget);
    case ControlTemplate::RadioButton:
        return qobject_cast<const QRadioButton*>(widget);
    case ControlTemplate::DropDownList:
        // The static_cast is reached only after qobject_cast has succeeded, so the order of the
        // two operands matters. An editable combo box does not count as a drop-down list.
        return qobject_cast<const QComboBox*>(widget) && !static_cast<const QComboBox*>(widget)->isEditable();
    case ControlTemplate::Label:
        return qobject_cast<const QLabel*>(widget);
    case ControlTemplate::TrackBar:
        return qobject_cast<const TrackBar*>(widget);
    case ControlTemplate::ListBox:
        // Multi-selection is part of the kind: the selection tests further down depend on rows
        // being toggled one by one by plain clicks.
        return qobject_cast<const QListWidget*>(widget) &&
               static_cast<const QListWidget*>(widget)->selectionMode() == QAbstractItemView::MultiSelection;
    case ControlTemplate::GreyFrame:
        // QLabel derives from QFrame, so without the second test each text label would also pass
        // for a grey frame.
        return qobject_cast<const QFrame*>(widget) && !qobject_cast<const QLabel*>(widget);
    }
    // Reached for a value that no case handles, which then matches no widget.
    return false;
}

// Returns the caption under whichever property the widget's class keeps it. QAbstractButton covers
// push buttons, check boxes and radio buttons alike. Sliders, lists and combo boxes have no
// caption and give a null string, which compares equal to an empty template text.
QString TextOf(const QWidget* widget)
{
    if (auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    if (auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (auto* box = qobject_cast<const QGroupBox*>(widget))
        return box->title();
    return {};
}

using MainWindow = WindowTest;

TEST_F(MainWindow, EveryControlOfTheTemplateIsInPlaceWithItsKindAndText)
{
    EXPECT_EQ(window->windowTitle(), "Ostrel");
    EXPECT_EQ(window->ClientArea()->size(), QSize(828, 479));
    // QRect::bottom() is top + height - 1, so this says the client area reaches the last pixel row
    // of the window, with the menu bar taking its room above it and not out of the 479 rows.
    EXPECT_EQ(window->ClientArea()->geometry().bottom(), window->height() - 1);
    // Equal minimum and maximum sizes mean that the window cannot be resized, which the fixed
    // pixel positions of its controls require.
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    EXPECT_FALSE(window->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));

    // The readouts the window sets while it starts; every other text is the template's.
    // First run: the settings' defaults.
    const std::map<int, QString> startTexts{{1022, "127"}, {1023, "80 %"}, {1024, "5 s"}, {1025, "1 s"}, {1028, "0"}};
    // Direct children only, because composite widgets hold inner widgets of their own that are no
    // part of the template and whose geometry is relative to another parent.
    const QList<QWidget*> children =
        window->ClientArea()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (const ControlTemplate& control : kMainDialogTemplate) {
        SCOPED_TRACE(std::to_string(control.id) + " " + control.text);
        const QString text = startTexts.count(control.id) ? startTexts.at(control.id) : QString(control.text);
        // A drop-down's height in the template is that of the opened list, so the closed box is
        // measured with its own constant instead.
        const int height = control.kind == ControlTemplate::DropDownList ? kClosedDropDownHeight : control.h;
        const QRect rect = DialogUnitsToPixels(control.x, control.y, control.w, height);
        const QWidget* widget = nullptr;
        // Controls with an id are looked up by number. Those with a negative id cannot be, so they
        // are searched for by kind, text and exact position together; text alone would not tell
        // two similar labels apart.
        if (control.id >= 0) {
            widget = window->Control(control.id);
        } else {
            for (const QWidget* child : children) {
                if (IsKind(child, control.kind) && TextOf(child) == text && child->geometry() == rect)
                    widget = child;
            }
        }
        // Has to be an ASSERT: the checks below dereference the widget, and a null one would crash
        // the run instead of naming the control from the trace.
        ASSERT_NE(widget, nullptr);
        EXPECT_TRUE(IsKind(widget, control.kind));
        EXPECT_EQ(widget->geometry(), rect);
        EXPECT_EQ(TextOf(widget), text);
        // TabFocus is a single bit that StrongFocus and WheelFocus contain too, so the mask
        // accepts any policy that lets Tab reach the control.
        EXPECT_EQ(bool(widget->focusPolicy() & Qt::TabFocus), control.tabStop);
    }
}

TEST_F(MainWindow, ListsAndSlidersStartAsTheWindowSetsThemUp)
{
    const std::vector<std::pair<int, std::vector<QString>>> lists{{Ctl::Strings, {"Lo E", "A", "D"}},
                                                                  {Ctl::Inversions, {"Root", "1st", "2cd", "3rd"}},
                                                                  {Ctl::ChordTones, {"Root", "3rd", "5th", "7th"}}};
    for (const auto& [number, rows] : lists) {
        // The count is asserted before the rows are read, since item() returns null past the end.
        ASSERT_EQ(List(number)->count(), static_cast<int>(rows.size()));
        for (std::size_t row = 0; row < rows.size(); ++row)
            EXPECT_EQ(List(number)->item(static_cast<int>(row))->text(), rows[row]);
    }
    EXPECT_EQ(List(Ctl::ChordFlavors)->count(), 18);
    EXPECT_EQ(List(Ctl::ChordFlavors)->item(1)->text(), "Dom7");
    EXPECT_EQ(List(Ctl::Roots)->count(), 12);
    EXPECT_EQ(List(Ctl::Roots)->item(0)->text(), "C");
    auto* instruments = Get<QComboBox>(Ctl::Instrument);
    ASSERT_EQ(instruments->count(), 128);
    // The index counts from zero, so 26 is the 27th of the 128 instruments.
    EXPECT_EQ(instruments->currentIndex(), 26);
    EXPECT_EQ(instruments->currentText(), "Electric Guitar(jazz)");
    EXPECT_EQ(instruments->itemText(23), "Tango Accordian");

    // The positions must agree with the readouts at start: 127, 5 s, 1 s and 80 % are these same
    // four values as text.
    const struct {
        int number, minimum, maximum, position;
    } sliders[] = {{Ctl::Volume, 0, 127, 127},
                   {Ctl::ChangeChordEvery, 1, 20, 5},
                   {Ctl::UpdateHintEvery, 1, 10, 1},
                   {Ctl::PickFlatKeys, 0, 100, 80}};
    for (const auto& s : sliders) {
        auto* slider = Get<TrackBar>(s.number);
        EXPECT_EQ(slider->minimum(), s.minimum);
        EXPECT_EQ(slider->maximum(), s.maximum);
        EXPECT_EQ(slider->value(), s.position);
    }
    EXPECT_EQ(Label(Ctl::StopwatchReadout)->text(), "00:00:00");
}

TEST_F(MainWindow, TheStartButtonTakesTheFocusFirstAndTabFollowsTheTemplate)
{
    EXPECT_EQ(QApplication::focusWidget(), window->Control(Ctl::Start));
    // Tab stops that are enabled at start (Stop is not), in template order; the tune buttons take no tab.
    const std::vector<int> expected{Ctl::Start,           Ctl::UseMidi,      Ctl::Instrument,   Ctl::Volume,
                                    Ctl::ChordFlavors,    Ctl::Strings,      Ctl::Inversions,   Ctl::Roots,
                                    Ctl::ChordTones,      Ctl::ReverseHints, Ctl::PickFlatKeys, Ctl::ChangeChordEvery,
                                    Ctl::UpdateHintEvery, Ctl::Clear};
    // Starts at 1 because Start, the first entry, already has the focus. Each Tab goes to the
    // widget that holds the focus at that moment, so one wrong stop usually makes the following
    // ones fail as well; the first failure is the one to look at.
    for (std::size_t i = 1; i < expected.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), window->Control(expected[i])) << "tab " << i;
    }
}

// Alternates button and menu so that each of the two commands is given once by each route, and
// after every step both pairs must agree. Exactly one of Start and Stop is enabled at any of these
// points.
TEST_F(MainWindow, StartAndStopSwapTheEnabledButtonsAndMenuCommands)
{
    auto expectIdle = [&](bool idle) {
        EXPECT_EQ(window->Control(Ctl::Start)->isEnabled(), idle);
        EXPECT_EQ(window->Control(Ctl::Stop)->isEnabled(), !idle);
        EXPECT_EQ(window->MenuCommand(Cmd::Start)->isEnabled(), idle);
        EXPECT_EQ(window->MenuCommand(Cmd::Stop)->isEnabled(), !idle);
    };
    expectIdle(true);
    QTest::mouseClick(window->Control(Ctl::Start), Qt::LeftButton);
    expectIdle(false);
    window->MenuCommand(Cmd::Stop)->trigger();
    expectIdle(true);
    window->MenuCommand(Cmd::Start)->trigger();
    expectIdle(false);
    QTest::mouseClick(window->Control(Ctl::Stop), Qt::LeftButton);
    expectIdle(true);
}

TEST_F(MainWindow, MidiControlsFollowTheUseMidiBox)
{
    auto expectMidiControls = [&](bool enabled) {
        EXPECT_EQ(window->Control(Ctl::Instrument)->isEnabled(), enabled);
        EXPECT_EQ(window->Control(Ctl::Volume)->isEnabled(), enabled);
        // The six tune buttons have consecutive numbers beginning at TuneLoE, and the loop depends
        // on that.
        for (int string = 0; string < 6; ++string)
            EXPECT_EQ(window->Control(Ctl::TuneLoE + string)->isEnabled(), enabled);
        EXPECT_EQ(window->MenuCommand(Cmd::SelectMidiDevice)->isEnabled(), enabled);
    };
    expectMidiControls(true); // a first run has MIDI on
    QTest::mouseClick(window->Control(Ctl::UseMidi), Qt::LeftButton);
    expectMidiControls(false);
    // Unticking the box has to close the port, not merely grey out the controls; ticking it again
    // opens one port, so the count returns to 1 and does not grow.
    EXPECT_EQ(midi.openPorts, 0);
    QTest::mouseClick(window->Control(Ctl::UseMidi), Qt::LeftButton);
    expectMidiControls(true);
    EXPECT_EQ(midi.openPorts, 1);
}

// A click toggles its row, but a click that would empty the selection falls back to row 0. The
// steps for each list go from nothing to {2}, {0}, {0}, {0, 1} and {1}. Row 2 is the highest used
// because Strings has just three rows.
TEST_F(MainWindow, NoListIsLeftWithoutASelectedRow)
{
    for (int list : {Ctl::ChordFlavors, Ctl::Strings, Ctl::Inversions, Ctl::Roots, Ctl::ChordTones}) {
        SCOPED_TRACE(list);
        SelectOnly(list, {});
        ClickRow(list, 2);
        EXPECT_EQ(SelectedRows(list), std::vector<int>{2});
        ClickRow(list, 2); // the last selected row, and not row 0
        EXPECT_EQ(SelectedRows(list), std::vector<int>{0});
        // Row 0 is both the row being cleared and the row fallen back to, so this click appears to
        // change nothing.
        ClickRow(list, 0);
        EXPECT_EQ(SelectedRows(list), std::vector<int>{0});
        ClickRow(list, 1);
        EXPECT_EQ(SelectedRows(list), (std::vector<int>{0, 1}));
        ClickRow(list, 0); // not the last one: the user's choice stands
        EXPECT_EQ(SelectedRows(list), std::vector<int>{1});
    }
}

// Each list's context menu selects every row, or none (and then, as ever, the first); so do Ctrl+A and
// Ctrl+Shift+A in the list; the choice is saved as any click's.
TEST_F(MainWindow, EachListSelectsAllOrNoneInOneStep)
{
    for (int number : {Ctl::ChordFlavors, Ctl::Strings, Ctl::Inversions, Ctl::Roots, Ctl::ChordTones}) {
        SCOPED_TRACE(number);
        QListWidget* list = List(number);
        const QList<QAction*> actions = list->actions();
        ASSERT_EQ(actions.size(), 2);
        EXPECT_EQ(list->contextMenuPolicy(), Qt::ActionsContextMenu);
        EXPECT_EQ(actions[0]->text(), "Select &All");
        EXPECT_EQ(actions[1]->text(), "Select &None");
        // Builds 0 to count - 1, the answer expected from Select All whatever the length of the
        // list.
        std::vector<int> every(static_cast<std::size_t>(list->count()));
        std::iota(every.begin(), every.end(), 0);
        actions[0]->trigger();
        EXPECT_EQ(SelectedRows(number), every);
        actions[1]->trigger();
        EXPECT_EQ(SelectedRows(number), std::vector<int>{0}) << "never none at all";
        // The shortcuts belong to the list, so it needs the focus before the keys are sent.
        list->setFocus();
        QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(SelectedRows(number), every);
        QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(SelectedRows(number), std::vector<int>{0});
    }
    // The loop left Roots with row 0 alone, so all twelve rows are selected again here to have
    // something distinctive in the file. The actions are used rather than clicks because it is
    // their route to the settings that is under test.
    List(Ctl::Roots)->actions()[0]->trigger();
    window->MenuCommand(Cmd::Exit)->trigger();
    EXPECT_TRUE(ReadSettingsFile().contains("roots=0 1 2 3 4 5 6 7 8 9 10 11")) << ReadSettingsFile().toStdString();
}

// Qt's own multi-selection extends over rows while the button is dragged; this holds the list to
// one toggle for one press. Row 5 starts selected to show that the press leaves earlier choices
// alone.
TEST_F(MainWindow, APressDraggedAcrossRowsTogglesOnlyTheRowPressed)
{
    SelectOnly(Ctl::Roots, {5});
    QListWidget* roots = List(Ctl::Roots);
    const QPoint first = roots->visualItemRect(roots->item(0)).center();
    const QPoint fourth = roots->visualItemRect(roots->item(3)).center();
    QTest::mousePress(roots->viewport(), Qt::LeftButton, Qt::NoModifier, first);
    // Steps of 3 pixels put several moves inside each of the rows 0 to 3, as a real drag does, so
    // that a single jump does not skip the rows between.
    for (int y = first.y(); y <= fourth.y(); y += 3) {
        // A move has no button that caused it, hence NoButton, but reports the left one as held.
        // Without the held button the list would see plain hovering and the test would prove
        // nothing. Positions are relative to the viewport, as visualItemRect() gives them.
        QMouseEvent move(QEvent::MouseMove, QPointF(first.x(), y),
                         roots->viewport()->mapToGlobal(QPointF(first.x(), y)), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(roots->viewport(), &move);
    }
    QTest::mouseRelease(roots->viewport(), Qt::LeftButton, Qt::NoModifier, fourth);
    EXPECT_EQ(SelectedRows(Ctl::Roots), (std::vector<int>{0, 5}));
}

// The template gives the Instrument drop-down 70 dialog units in all, open: a list of that height, not the screen's.
TEST_F(MainWindow, TheInstrumentListOpensToTheTemplatesHeightWithAScrollBar)
{
    auto* instruments = Get<QComboBox>(Ctl::Instrument);
    instruments->showPopup();
    // The view sits inside a separate top-level popup, and it is that window's height the user
    // sees.
    QWidget* popup = instruments->view()->window();
    ASSERT_TRUE(popup->isVisible());
    // 70 * 13 / 8 gives 113 pixels. The popup may be up to 121 high, which leaves room for its
    // frame and margins, and must be at least 56, so that a list collapsed to a row or two fails
    // too.
    const int templateHeight = DialogUnitsToPixels(0, 0, 0, 70).height();
    EXPECT_LE(popup->height(), templateHeight + 8) << "open list " << popup->height() << " px high";
    EXPECT_GE(popup->height(), templateHeight / 2);
    // 128 rows cannot fit in that height, so the rest must be reachable by scrolling.
    EXPECT_TRUE(instruments->view()->verticalScrollBar()->isVisible());
    instruments->hidePopup();
}

// The Midi group's frame runs through the middle of its title, as the template draws it, clear of "Tune:" below.
TEST_F(MainWindow, GroupFramesRunThroughTheMiddleOfTheirTitles)
{
    const QRect group = DialogUnitsToPixels(5, 120, 190, 85);
    const QRect tune = DialogUnitsToPixels(135, 130, 20, 8);
    // Widget coordinates are used directly as image coordinates, which holds at a device pixel
    // ratio of 1.
    const QImage client = window->ClientArea()->grab().toImage();
    // Sampled 3 pixels above the group, where neither its frame nor its title is drawn.
    const QRgb background = client.pixel(group.left() + 100, group.top() - 3);
    int frameRow = -1, most = 0;
    for (int y = group.top(); y < group.top() + 25; ++y) {
        int marked = 0;
        // Begins 60 pixels in to pass the title and stops 10 short of the right edge to miss the
        // corner. A horizontal line marks nearly this whole span, while text lower down marks only
        // parts of it.
        for (int x = group.left() + 60; x < group.right() - 10; ++x)
            marked += client.pixel(x, y) != background;
        // The strict comparison keeps the upper row when a frame is two equal lines thick. If
        // nothing differs from the background, frameRow stays -1 and the check below fails.
        if (marked > most) {
            most = marked;
            frameRow = y;
        }
    }
    const int expected = group.top() + QFontMetrics(window->font()).height() / 2;
    EXPECT_NEAR(frameRow, expected, 2);
    EXPECT_LT(frameRow, tune.top());
}

// The fallback to row 0 must hold for the keyboard as well as the mouse. The click selects row 1
// and makes it current, then Space toggles it off, which would leave the list empty.
TEST_F(MainWindow, SpaceOnTheLastSelectedRowKeepsTheListSelectedToo)
{
    SelectOnly(Ctl::Strings, {});
    ClickRow(Ctl::Strings, 1);
    QTest::keyClick(List(Ctl::Strings), Qt::Key_Space);
    EXPECT_EQ(SelectedRows(Ctl::Strings), std::vector<int>{0});
}

// A readout that lagged behind the value in use would tell the user a wrong number.
TEST_F(MainWindow, SliderReadoutsFollowEveryChangeOfThePosition)
{
    struct Case {
        int slider, readout;
        int target;
        QString text;
    } cases[] = {{Ctl::ChangeChordEvery, Ctl::ChordIntervalReadout, 20, "20 s"},
                 {Ctl::UpdateHintEvery, Ctl::HintIntervalReadout, 10, "10 s"},
                 {Ctl::PickFlatKeys, Ctl::FlatReadout, 100, "100 %"},
                 {Ctl::Volume, Ctl::VolumeReadout, 127, "127"}};
    for (const Case& c : cases) {
        auto* slider = Get<TrackBar>(c.slider);
        slider->setFocus();
        // Going to the minimum first makes End a real change even for Volume, which already starts
        // at its maximum.
        QTest::keyClick(slider, Qt::Key_Home);
        // The expected text is the one for the target with its number exchanged, so "20 s" becomes
        // "1 s" and "100 %" becomes "0 %"; the unit has to stay.
        EXPECT_EQ(Label(c.readout)->text(),
                  QString(c.text).replace(QString::number(c.target), QString::number(slider->minimum())));
        QTest::keyClick(slider, Qt::Key_End);
        EXPECT_EQ(slider->value(), c.target);
        EXPECT_EQ(Label(c.readout)->text(), c.text) << "the keyboard's change is shown";
        // A click on the groove, far from the handle, moves it a page and shows that too.
        QTest::mouseClick(slider, Qt::LeftButton, Qt::NoModifier, QPoint(4, slider->height() / 2));
        EXPECT_LT(slider->value(), c.target);
        EXPECT_EQ(Label(c.readout)->text(),
                  QString(c.text).replace(QString::number(c.target), QString::number(slider->value())));
    }
}

// A stray Escape, or Enter after clicking a list, ends nothing and loses nothing: the close box still saves what
// was chosen before them.
TEST_F(MainWindow, EscapeAndEnterAwayFromAButtonKeepTheWindowAndItsChoices)
{
    ClickRow(Ctl::Roots, 1);
    const std::vector<int> chosen = SelectedRows(Ctl::Roots);
    // Guards the rest of the test: if the click had changed nothing, the file would match without
    // anything having been saved.
    ASSERT_NE(chosen, (std::vector<int>{0, 2, 4, 7, 9, 11})) << "the click chose something";
    for (QWidget* focus : {window->Control(Ctl::Roots), window->Control(Ctl::ChangeChordEvery),
                           window->Control(Ctl::ReverseHints)}) {
        focus->setFocus();
        // Return and the keypad's Enter are different keys in Qt, and the latter comes with
        // KeypadModifier, so both are tried.
        for (const auto& [key, modifiers] : {std::pair{Qt::Key_Escape, Qt::KeyboardModifiers(Qt::NoModifier)},
                                             std::pair{Qt::Key_Return, Qt::KeyboardModifiers(Qt::NoModifier)},
                                             std::pair{Qt::Key_Enter, Qt::KeyboardModifiers(Qt::KeypadModifier)}}) {
            QTest::keyClick(focus, key, modifiers);
            // Must stop the test, as further keys to a closed window would only add misleading
            // failures.
            ASSERT_TRUE(window->isVisible()) << focus->accessibleName().toStdString() << ", key " << key;
        }
    }
    EXPECT_TRUE(window->Control(Ctl::Start)->isEnabled()) << "no key started a run either";
    window->Control(Ctl::Start)->setFocus();
    QTest::keyClick(window->Control(Ctl::Start), Qt::Key_Escape);
    ASSERT_TRUE(window->isVisible()) << "Escape on a button";
    EXPECT_EQ(SelectedRows(Ctl::Roots), chosen);
    window->close();
    // Builds the line as the settings file writes it, with single spaces between rows and none at
    // the end. The newline added in the check below makes the match cover the whole value: without
    // it "roots=0 1" would also be found in "roots=0 1 2".
    std::string roots = "roots=";
    for (const int row : chosen)
        roots += std::to_string(row) + (row == chosen.back() ? "" : " ");
    EXPECT_TRUE(ReadSettingsFile().contains(QByteArray::fromStdString(roots + "\n"))) << ReadSettingsFile().toStdString();
}

// The menus as a keyboard walks them: no letter twice in one menu, so Alt and a letter, then a letter, reach one item;
// every key the window answers shows beside an item.
TEST_F(MainWindow, EveryMenuItemHasALetterOfItsOwnAndEveryKeyShowsBesideItsItem)
{
    std::vector<QAction*> items;
    // The bar's own items are menus with letters too.
    const std::function<void(QWidget*)> walk = [&](QWidget* menu) {
        // Made anew for each menu, since a letter may be used again in another menu without
        // conflict.
        std::map<QChar, QString> letters;
        for (QAction* action : menu->actions()) {
            if (action->isSeparator())
                continue;
            items.push_back(action);
            const QString text = action->text();
            const qsizetype amp = text.indexOf('&');
            // An ampersand at the very end marks no letter, and reading the character after it
            // would run past the text.
            if (amp >= 0 && amp + 1 < text.size()) {
                // Lower case on both sides, because Alt and a letter ignore case: "&Start" and
                // "E&xit to &s" style letters must clash as s and s.
                const QChar letter = text[amp + 1].toLower();
                EXPECT_FALSE(letters.count(letter)) << menu->accessibleName().toStdString() << ": \"" << text.toStdString()
                                                    << "\" and \"" << letters[letter].toStdString() << "\"";
                letters[letter] = text;
            }
            if (action->menu())
                walk(action->menu());
        }
    };
    QMenuBar* bar = window->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    walk(bar);
    // A key that works is a key the player can find.
    for (QShortcut* key : window->findChildren<QShortcut*>()) {
        // A shortcut with no key assigned answers nothing. It would also pass trivially, as any
        // text contains the empty name.
        if (key->key().isEmpty())
            continue;
        // Named in the item as the Start/Stop Key Is menu names it ("Page Down").
        const auto choice = std::find_if(kStartStopKeys.begin(), kStartStopKeys.end(),
                                         [&](const StartStopKeyChoice& c) { return QKeySequence(c.key) == key->key(); });
        const QString name = choice != kStartStopKeys.end() ? QString::fromUtf8(choice->text)
                                                            : key->key().toString(QKeySequence::NativeText);
        EXPECT_TRUE(std::any_of(items.begin(), items.end(), [&](QAction* a) { return a->text().contains(name); }))
            << name.toStdString() << " is in no menu";
    }
    // These keys must be set as the shortcut of a menu action, which Qt displays beside it, so
    // they are looked up by key and not by text.
    for (const Qt::Key key : {Qt::Key_F1, Qt::Key_F7, Qt::Key_F8, Qt::Key_F9, Qt::Key_F11, Qt::Key_Backspace}) {
        EXPECT_TRUE(std::any_of(items.begin(), items.end(), [&](QAction* a) { return a->shortcut() == QKeySequence(key); }))
            << QKeySequence(key).toString().toStdString() << " shows beside no item";
    }

    // Alt+O, then L: Listen to Guitar at once, as no other item of Options starts with L.
    window->activateWindow();
    QTest::keyClick(window.get(), Qt::Key_O, Qt::AltModifier);
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr) << "Alt+O opened no menu";
    QTest::keyClick(popup, Qt::Key_L);
    EXPECT_TRUE(window->MenuCommand(Cmd::ListenToGuitar)->isChecked());
    // Puts the option back as it was found, so that listening does not stay on.
    window->MenuCommand(Cmd::ListenToGuitar)->setChecked(false);
}

// Choosing the key is choosing to use it.
TEST_F(MainWindow, ChoosingAStartStopKeyTicksStartStopKey)
{
    QMenu* keys = nullptr;
    for (QMenu* menu : window->findChildren<QMenu*>()) {
        // The ampersand is part of the title as stored, so the comparison has to include it.
        if (menu->title() == QStringLiteral("Start/Stop Key I&s"))
            keys = menu;
    }
    ASSERT_NE(keys, nullptr);
    // The option must be off beforehand, or the tick checked below would prove nothing about
    // choosing a key.
    ASSERT_FALSE(window->MenuCommand(Cmd::StartStopKey)->isChecked());
    QAction* pageUp = nullptr;
    for (QAction* action : keys->actions()) {
        // The key is recognised by the data stored on the action, which does not depend on the
        // wording shown in the menu.
        if (action->data().toString() == QStringLiteral("PageUp"))
            pageUp = action;
    }
    ASSERT_NE(pageUp, nullptr);
    pageUp->trigger();
    EXPECT_TRUE(window->MenuCommand(Cmd::StartStopKey)->isChecked());
    // Sent to a list on purpose: Page Up would normally move within it, so the run starting shows
    // that the chosen key takes precedence there.
    QTest::keyClick(window->Control(Ctl::Roots), Qt::Key_PageUp);
    EXPECT_FALSE(window->Control(Ctl::Start)->isEnabled()) << "Page Up started the run";
    window->OnStop();
}

// Enter (or Space) on Start starts a run, and the same key again must mean Stop, not whatever control comes next.
TEST_F(MainWindow, StartAndStopHandTheFocusToEachOther)
{
    QWidget* start = window->Control(Ctl::Start);
    QWidget* stop = window->Control(Ctl::Stop);
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
        start->setFocus();
        ASSERT_TRUE(start->hasFocus());
        QTest::keyClick(start, key);
        EXPECT_FALSE(start->isEnabled()) << "the run started";
        EXPECT_TRUE(stop->hasFocus());
        // Goes to whatever has the focus and not to Stop by name, as a user's key would. Start
        // loses the focus when it is disabled, and Qt then moves it along the tab order, where
        // UseMidi comes next; Space there would switch MIDI off, which the last check of the loop
        // would catch.
        QTest::keyClick(QApplication::focusWidget(), key);
        EXPECT_TRUE(start->isEnabled()) << "the run stopped";
        EXPECT_TRUE(start->hasFocus());
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(Get<QCheckBox>(Ctl::UseMidi)->isChecked());
    }
}

// The counterpart of the test in which Return must do nothing: with the focus on Start the same
// key starts a run and leaves the window open.
TEST_F(MainWindow, EnterOnAFocusedButtonPressesItInstead)
{
    window->Control(Ctl::Start)->setFocus();
    QTest::keyClick(window->Control(Ctl::Start), Qt::Key_Return);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->Control(Ctl::Start)->isEnabled()); // the run started
}

TEST_F(MainWindow, F1OpensTheHelpAndAPageNothingCanOpenIsNamedInAMessage)
{
    QTest::keyClick(window.get(), Qt::Key_F1);
    ASSERT_EQ(openedDocuments.size(), 1u) << "F1 opened nothing";
    EXPECT_TRUE(shownDialogs.empty());

    QString said;
    // Replaces the fixture's handler with one that reports failure, which is what sends the window
    // to its message.
    ModalSeam::OpenDocumentsWith([](const QUrl&) { return false; }); // no xdg-open on this desktop
    // Answers the message at once so that the modal dialog does not block the test. The handler
    // keeps a reference to said, so said must outlive any dialog it answers.
    ModalSeam::AnswerDialogsWith([&](QDialog& dialog) {
        if (auto* box = qobject_cast<QMessageBox*>(&dialog))
            said = box->text();
        return QDialog::Accepted;
    });
    window->MenuCommand(Cmd::Help)->trigger();
    EXPECT_TRUE(said.contains(QStringLiteral("share/ostrel/help/index.html"))) << said.toStdString();
}

// What a screen reader announces for each list, slider and drop-down: the label beside it.
TEST_F(MainWindow, ListsSlidersAndTheDropDownCarryTheirLabelsAsAccessibleNames)
{
    const std::pair<int, const char*> named[] = {{Ctl::ChordFlavors, "Chord Flavors"},
                                                 {Ctl::Strings, "Strings"},
                                                 {Ctl::Inversions, "Inversions"},
                                                 {Ctl::Roots, "Roots"},
                                                 {Ctl::ChordTones, "Chord Tones"},
                                                 {Ctl::Volume, "Volume"},
                                                 {Ctl::ChangeChordEvery, "Change Chord Every"},
                                                 {Ctl::UpdateHintEvery, "Update Hint Every"},
                                                 {Ctl::PickFlatKeys, "Pick Flat Keys"}};
    for (const auto& [control, name] : named) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(window->Control(control));
        ASSERT_NE(accessible, nullptr) << name;
        EXPECT_EQ(accessible->text(QAccessible::Name), QString::fromUtf8(name));
    }
    // The drop-down's name is its current row, as for any combo box; its label comes as the "labelled by" relation.
    QAccessibleInterface* instrument = QAccessible::queryAccessibleInterface(window->Control(Ctl::Instrument));
    QStringList labels;
    for (const auto& [other, relation] : instrument->relations(QAccessible::Label))
        labels << other->text(QAccessible::Name);
    // Comparing the whole list also rules out a second label attached to the same drop-down.
    EXPECT_EQ(labels, QStringList{QStringLiteral("Instrument")});
}

TEST_F(MainWindow, HelpOpensThePageUnderTheWorkingFolderElseTheInstalledGuide)
{
    // Run from the usual working folder first, where the installed guide is the page expected; the
    // second half repeats the command from a folder that has its own Help/index.html.
    window->MenuCommand(Cmd::Help)->trigger();
    ASSERT_EQ(openedDocuments.size(), 1u);
    EXPECT_TRUE(openedDocuments[0].toLocalFile().endsWith("share/ostrel/help/index.html"))
        << openedDocuments[0].toString().toStdString();
    EXPECT_TRUE(QFileInfo::exists(openedDocuments[0].toLocalFile()));

    QTemporaryDir folder;
    QDir(folder.path()).mkpath("Help");
    QFile page(folder.filePath("Help/index.html"));
    // An empty file is enough, because the choice of page rests on the file being there and not on
    // its content.
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.close();
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder.path());
    window->MenuCommand(Cmd::Help)->trigger();
    // Restored before the next ASSERT, which leaves the function when it fails and would otherwise
    // strand later tests in a temporary folder that is about to be deleted.
    QDir::setCurrent(previous);
    ASSERT_EQ(openedDocuments.size(), 2u);
    // Both paths are resolved first, since the temporary folder may be reached through a symbolic
    // link and the same file could then have two spellings.
    EXPECT_EQ(QFileInfo(openedDocuments[1].toLocalFile()).canonicalFilePath(),
              QFileInfo(folder.filePath("Help/index.html")).canonicalFilePath());
}

} // namespace
