#include "app/announce/AnnounceFeature.h"

#include "app/MainDialogTemplate.h"
#include "app/announce/Announcer.h"
#include "coach/Coach.h"

#include <QStringList>

AnnounceFeature::AnnounceFeature(FeatureHost& featureHost)
    : TickedOption(featureHost, MenuPlace::Display, QStringLiteral("Announce to Screen &Reader"), Cmd::Announce,
                   Setting::Announce)
{
    host.Run().AddListener([this](RunEvent event) {
        if (event == RunEvent::ChordAgain)
            announcements.Forget(); // said again, as it comes again
    });
}

// Ticked during a run, what is on show is said at once.
void AnnounceFeature::Toggled(bool)
{
    announcements.Forget();
    if (host.Run().Running())
        host.Repaint();
}

void AnnounceFeature::Painted(bool changed)
{
    if (!changed || !On() || !host.Run().Running())
        return;
    QStringList lines;
    for (const std::string& line : announcements.Next(host.Run().Snapshot()))
        lines << QString::fromStdString(line);
    if (!announcer && !lines.isEmpty()) {
        // Made when first needed: unticked, not even an empty notification is in the screen reader's tree.
        announcer = new Announcer(host.ClientArea());
        announcer->show();
    }
    if (announcer)
        announcer->Say(lines.join(QStringLiteral(". ")));
}
