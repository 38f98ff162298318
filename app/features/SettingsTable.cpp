/*
 * Carries settings between the settings text and the features through rows, each with a function
 * to read a value and one to give the value to write. Read and Write walk kSettingKeys, not the
 * rows, so the order of adding rows does not set the order of writing, and a key without a row is
 * left alone.
 */
#include "app/features/SettingsTable.h"

#include "profile/ProfileText.h"

#include <QAction>

#include <algorithm>

namespace {

constexpr std::size_t kValueBuffer = 1024;

} // namespace

SettingValue::SettingValue(const ProfileText& text, const SettingKey& settingKey)
    : file(text)
    , key(settingKey)
{
}

int SettingValue::Int() const
{
    return file.ReadInt(kSettingsSection, key.name, ToInt(key.fallback));
}

int SettingValue::Clamped() const
{
    // With limits 1 and 10, a 42 in the file gives 10.
    return std::clamp(Int(), key.minimum, key.maximum);
}

std::string SettingValue::Text() const
{
    return file.ReadString(kSettingsSection, key.name, key.fallback,
                           AddedSinceTheOriginal(key.setting) ? kAddedValueBuffer : kValueBuffer);
}

bool SettingValue::InFile() const
{
    // The fallback is a marker, not the setting's default, so a key written with its default value
    // still counts as present.
    return file.ReadString(kSettingsSection, key.name, "\x01", 2) != "\x01";
}

SettingValue SettingValue::Other(Setting setting) const
{
    return SettingValue(file, KeyOf(setting));
}

std::optional<std::string> TickWritten(const QAction& item, const SettingValue& value)
{
    // A disabled item leaves the file's entry as it is. An unticked one writes 0 only over an
    // existing entry, so an option never used adds no line.
    if (!item.isEnabled() || (!item.isChecked() && !value.InFile()))
        return std::nullopt;
    return item.isChecked() ? "1" : "0";
}

void SettingsTable::AddItem(Setting setting, QAction* item)
{
    Add(SettingRow{setting,
                   [item](const SettingValue& value) {
                       // Without the blocker, loading would set off the item's toggled handlers as
                       // if the user had ticked it.
                       const QSignalBlocker quiet(item);
                       item->setChecked(value.Int() == 1);
                   },
                   [item](const SettingValue& value) { return TickWritten(*item, value); }});
}

const SettingRow* SettingsTable::RowOf(Setting setting) const
{
    const auto found = std::find_if(rows.begin(), rows.end(), [setting](const SettingRow& row) {
        return row.setting == setting;
    });
    // Should a setting have two rows, the first is used.
    return found == rows.end() ? nullptr : &*found;
}

void SettingsTable::Read(const ProfileText& file) const
{
    for (const SettingKey& key : kSettingKeys) {
        if (const SettingRow* row = RowOf(key.setting))
            row->read(SettingValue(file, key));
    }
}

void SettingsTable::Write(ProfileText& file) const
{
    for (const SettingKey& key : kSettingKeys) {
        const SettingRow* row = RowOf(key.setting);
        if (!row)
            continue;
        if (const std::optional<std::string> value = row->written(SettingValue(file, key)))
            file.Write(kSettingsSection, key.name, *value);
    }
}
