#pragma once

#include "app/features/TickedOption.h"

class QListWidget;

// Options > All String Sets: the Strings list has four more rows after its three, the drop voicings on the sets
// beyond them (drop-2 from the low E, drop-3 from the A, drop-2&4 from both), each drawn, led, heard and recorded as
// the three are. Unticked, the list is as it always was. Its key: allStringSets; the rows chosen go in the strings
// key with the others'.
class AllStringSetsFeature : public TickedOption {
public:
    explicit AllStringSetsFeature(FeatureHost& host);
    void AddSettingRows(SettingsTable& table) override;

protected:
    void Toggled(bool on) override;

private:
    QListWidget* Strings() const;
    void ShowRows(bool on);
};
