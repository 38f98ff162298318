/*
 * Runs two chord listeners over the same samples and merges their finds into one hearing,
 * refreshed by Listen and Feed.
 */
#include "listen/ShapeListener.h"

ShapeListener::ShapeListener(double sampleRate)
    : here(sampleRate)
    , away(sampleRate)
{
}

void ShapeListener::Listen(const ChordListener::Notes& notes, const ChordListener::Flags& wanted, int twelveAway)
{
    here.Listen(notes, wanted);
    listeningAway = twelveAway != 0;
    if (listeningAway) {
        ChordListener::Notes moved = notes;
        for (int& note : moved)
            note += twelveAway;
        away.Listen(moved, wanted);
    }
    // Without this copy, Now would still give the previous chord's hearing until the next Feed.
    hearing = here.Now();
}

void ShapeListener::Feed(const float* samples, std::size_t count)
{
    here.Feed(samples, count);
    hearing = here.Now();
    if (!listeningAway)
        return;
    away.Feed(samples, count);
    // The hearing was just overwritten, so this merge is redone at each Feed; a find here wins.
    if (away.Found() && !hearing.found) {
        hearing.foundTwelveAway = true;
        hearing.misplayed = {};
    }
}
