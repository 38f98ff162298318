#pragma once

#include "app/features/Feature.h"
#include "app/progressions/CProgressionsDlg.h"

#include <map>
#include <string>

class QAction;

// Run > Progressions... and Options > Fret Region...: the run follows a progression (each chord the shape nearest the
// one before), in time or not, within the frets chosen. Its keys: the progression's, the tempo's and the
// metronome's, written together once chosen; the two frets once chosen in either dialog.
class ProgressionsFeature : public Feature {
public:
    explicit ProgressionsFeature(FeatureHost& host);

    void AddMenuItems(FeatureMenus& menus) override;
    void AddSettingRows(SettingsTable& table) override;
    void Loaded() override;

private:
    void OnProgressions();
    void OnFretRegion();
    CProgressionsDlg::Verdict Judge(const CProgressionsDlg::Choice& choice) const;
    // The coach follows the choice from the next chord.
    void Apply();
    void ShowRegion();
    void ShowRunning(bool running);
    std::string Text(Setting setting) const;

    FeatureHost& host;
    QAction* progressionsItem = nullptr;
    QAction* regionItem = nullptr;
    CProgressionsDlg::Choice choice;
    bool chosen = false;       // once chosen, its keys are kept in the settings file
    bool regionChosen = false; // the same for the fret region's two
    struct Read {
        std::string text;
        int number = 0;
    };
    std::map<Setting, Read> read; // the keys as the file had them, until Loaded
    bool anyInFile = false;
};
