/*
 * Lengthens the Strings list with further string sets while the option is ticked, and shortens it
 * again when it is not. Toggled and a ticked value from the settings both go through ShowRows,
 * which adds and removes rows at the end only, because a row's number in the list is the number of
 * its string set.
 */
#include "app/stringsets/AllStringSetsFeature.h"

#include "app/MainDialogTemplate.h"
#include "app/features/SettingsTable.h"
#include "display/ShapeWords.h"
#include "profile/RowList.h"
#include "theory/StringSets.h"

#include <QAction>
#include <QListWidget>

namespace {

// Short enough for the list's width; the whole name when pointed at.
constexpr std::array<const char*, kStringSetCount - kOriginalStringSets> kRowNames{"E drop-2", "A drop-3", "E 2&4",
                                                                                  "A 2&4"};
// In the order of kRowNames: both are indexed by the set's number less kOriginalStringSets.
constexpr std::array<const char*, kStringSetCount - kOriginalStringSets> kRowTips{
    "Drop-2 from the 6th string: E A D G", "Drop-3 from the 5th string: A . G B E",
    "Drop-2&4 from the 6th string: E A . G B", "Drop-2&4 from the 5th string: A D . B E"};

} // namespace

AllStringSetsFeature::AllStringSetsFeature(FeatureHost& featureHost)
    : TickedOption(featureHost, MenuPlace::Neck, QStringLiteral("All String Se&ts"), Cmd::AllStringSets,
                   Setting::AllStringSets)
{
}

QListWidget* AllStringSetsFeature::Strings() const
{
    return qobject_cast<QListWidget*>(host.Control(Ctl::Strings));
}

// Read after the strings key, whose row saw the list's three rows only: the rows beyond them are selected here.
void AllStringSetsFeature::AddSettingRows(SettingsTable& table)
{
    table.Add(SettingRow{Setting::AllStringSets,
                         [this](const SettingValue& value) {
                             // The tick is set silently, so nothing connected to the item runs
                             // here; the direct call below adds the rows.
                             const QSignalBlocker quiet(Item());
                             Item()->setChecked(value.Int() == 1);
                             if (!Item()->isChecked())
                                 return;
                             // The rows have to exist before the list's count bounds the row
                             // numbers and before item(row) is asked for them.
                             ShowRows(true);
                             QListWidget* list = Strings();
                             const QSignalBlocker quietList(list);
                             for (const int row : RowsNamed(value.Other(Setting::Strings).Text(), list->count())) {
                                 if (row >= kOriginalStringSets)
                                     list->item(row)->setSelected(true);
                             }
                         },
                         [this](const SettingValue& value) { return TickWritten(*Item(), value); }});
}

void AllStringSetsFeature::Toggled(bool on)
{
    ShowRows(on);
}

void AllStringSetsFeature::ShowRows(bool on)
{
    QListWidget* list = Strings();
    const QSignalBlocker quiet(list);
    if (on) {
        // Starts at the present count, so a list already lengthened is left alone. From three
        // rows, set 3 takes name 0 and set 6 takes name 3.
        for (int set = list->count(); set < kStringSetCount; ++set) {
            auto* row = new QListWidgetItem(QString::fromUtf8(kRowNames[static_cast<std::size_t>(set - kOriginalStringSets)]), list);
            row->setToolTip(QString::fromUtf8(kRowTips[static_cast<std::size_t>(set - kOriginalStringSets)]));
        }
        return;
    }
    // takeItem hands the row's ownership over, hence the delete.
    while (list->count() > kOriginalStringSets)
        delete list->takeItem(list->count() - 1);
    // A list is never left without a selected row.
    if (list->selectedItems().isEmpty())
        list->item(0)->setSelected(true);
}
