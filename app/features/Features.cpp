/*
 * Creates the features and hands their ownership to the caller. The constructors take the host by
 * reference and some use it at once: CountdownFeature and AnnounceFeature add listeners to
 * host.Run(), so the coach must exist before this is called, and the host must outlive the list.
 */
#include "app/features/Features.h"

#include "app/again/SameChordAgainFeature.h"
#include "app/announce/AnnounceFeature.h"
#include "app/countdown/CountdownFeature.h"
#include "app/footswitch/FootSwitchFeature.h"
#include "app/fretnumbers/FretNumbersFeature.h"
#include "app/lefthanded/LeftHandedFeature.h"
#include "app/listening/ListeningFeature.h"
#include "app/nextwhenfound/NextWhenFoundFeature.h"
#include "app/practiceview/PracticeViewFeature.h"
#include "app/progressions/ProgressionsFeature.h"
#include "app/record/RecordFeature.h"
#include "app/startstopkey/StartStopKeyFeature.h"
#include "app/stringsets/AllStringSetsFeature.h"

std::vector<std::unique_ptr<Feature>> ListFeatures(FeatureHost& host, InputDevices& inputDevices)
{
    // Until the return this list is local, so a constructor cannot reach its neighbours through
    // FeatureHost::Find; such a lookup belongs in a later call such as Loaded.
    std::vector<std::unique_ptr<Feature>> features;
    // Moving a line shifts an item only within its menu place: Countdown and Announce both use
    // Display, so Countdown's comes first.
    features.push_back(std::make_unique<SameChordAgainFeature>(host));
    features.push_back(std::make_unique<ListeningFeature>(host, inputDevices));
    features.push_back(std::make_unique<NextWhenFoundFeature>(host));
    features.push_back(std::make_unique<ProgressionsFeature>(host));
    features.push_back(std::make_unique<AllStringSetsFeature>(host));
    // Shares one InputDevices with ListeningFeature.
    features.push_back(std::make_unique<FootSwitchFeature>(host, inputDevices));
    features.push_back(std::make_unique<StartStopKeyFeature>(host));
    features.push_back(std::make_unique<RecordFeature>(host));
    features.push_back(std::make_unique<CountdownFeature>(host));
    features.push_back(std::make_unique<LeftHandedFeature>(host));
    features.push_back(std::make_unique<FretNumbersFeature>(host));
    features.push_back(std::make_unique<AnnounceFeature>(host));
    features.push_back(std::make_unique<PracticeViewFeature>(host));
    return features;
}
