#pragma once

#include "profile/SettingKeys.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class ProfileText;
class QAction;

// A key's value as the settings file holds it.
class SettingValue {
public:
    SettingValue(const ProfileText& file, const SettingKey& key);
    // A missing key reads as its default.
    int Int() const;
    // A number kept in the key's range.
    int Clamped() const;
    std::string Text() const;
    bool InFile() const;
    // Another key's value in the same file, for a row that changes what that key's row could read.
    SettingValue Other(Setting setting) const;

private:
    const ProfileText& file;
    const SettingKey& key;
};

// One row of the settings: how its key is read into the program, and what is written back; nothing written leaves
// the file as it is (a key beyond the original program is written only once chosen).
struct SettingRow {
    Setting setting;
    std::function<void(const SettingValue& value)> read;
    std::function<std::optional<std::string>(const SettingValue& value)> written;
};

// A ticked item's value to write: "1" or "0" once ever ticked (in the file already, or ticked now); greyed out (no
// device for it now) it is off for now, and the file keeps the player's choice.
std::optional<std::string> TickWritten(const QAction& item, const SettingValue& value);

// The settings file's rows: the window's for its controls, each feature's for its own. Read and written in the
// keys' order, so a file of defaults is what it always was.
class SettingsTable {
public:
    void Add(SettingRow row) { rows.push_back(std::move(row)); }
    // A ticked menu item, read without running its handlers and written as TickWritten says.
    void AddItem(Setting setting, QAction* item);

    void Read(const ProfileText& file) const;
    void Write(ProfileText& file) const;

private:
    const SettingRow* RowOf(Setting setting) const;
    std::vector<SettingRow> rows;
};
