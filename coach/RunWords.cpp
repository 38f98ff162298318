// The coach's view of the chord on show: the ear's slots on the fretboard and every word a reader is given.

#include "coach/Coach.h"

#include "display/ShapeWords.h"
#include "display/ToneWords.h"
#include "theory/NoteName.h"
#include "theory/Voicing.h"

namespace {

// The separator goes in only once there is text before it. An empty part later in the list would
// still get one, so Snapshot drops empty parts first.
std::string Joined(const std::vector<std::string>& parts, const char* between)
{
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : between) + part;
    return text;
}

// Names keep the slots' order and empty slots are left out, so an empty result means nothing to
// say and callers then skip the whole phrase.
std::vector<std::string> SlotNames(const HintSlots& slots)
{
    std::vector<std::string> names;
    for (const HintSlot& slot : slots) {
        if (!slot.Empty())
            names.emplace_back(slot.name.data());
    }
    return names;
}

// A wrong pitch is spelled as the chord on show spells its own notes.
SpelledChord Spelled(const PracticeSession& session)
{
    SpelledChord chord;
    PitchClassName(session.Root(), session.UsesFlats(), chord.root);
    for (int position = 0; position < 4; ++position)
        chord.notes[static_cast<std::size_t>(position)] = session.Voicer().NoteAt(position).name;
    return chord;
}

} // namespace

std::string Coach::StringSetLabel() const
{
    return session.StringSet() < 0 ? std::string() : StringSetText(session.StringSet());
}

// Beyond the original three sets, the voicing first: the bass string alone does not say the shape.
std::string Coach::OuterToneText() const
{
    // A negative tone means there is no first hint to word, and Snapshot then leaves this part out
    // of shapeWords.
    if (session.FirstHintTone() < 0)
        return {};
    const std::string voicing = StringSetVoicingText(session.StringSet());
    return (voicing.empty() ? "" : voicing + ", ") +
           FirstHintText(session.FirstHintTone(), session.LegendFamily(), session.ReverseHints());
}

// Both outcomes carry a sign for the direction, and 0 for nothing to tell: a positive found gives
// "found, 12 frets up", a negative one "down". They are told only while listening, but the
// progression's place needs just follow and a running session.
std::string Coach::PlaceWords() const
{
    std::vector<std::string> parts;
    if (follow && session.Running())
        parts.push_back(progressionRun.Where());
    const auto away = [](int frets) { return std::string(frets > 0 ? "up" : "down"); };
    if (const int found = Outcome().FoundTwelveAway(); found != 0 && Listening())
        parts.push_back("found, 12 frets " + away(found));
    if (const int played = Outcome().PlayedTwelveAway(); played != 0 && Listening())
        parts.push_back("the whole chord 12 frets " + away(played) + ": play it where shown");
    return Joined(parts, ", ");
}

// Slots are filled by chord position, the same index Heard() uses, so their order follows the
// voicing and not the order in which the notes sounded.
HintSlots Coach::HeardSlots() const
{
    HintSlots heard{};
    ClearHintSlots(heard);
    for (int position = 0; position < 4; ++position) {
        if (Outcome().Heard()[static_cast<std::size_t>(position)]) {
            const VoicingNote& note = session.Voicer().NoteAt(position);
            SetHintSlot(heard, position, note.string, note.fret, note.tone, note.name);
        }
    }
    return heard;
}

// What the guitar sounded in the place of wanted notes: each at its pitch's fret on the note's string, or at the
// note's own fret when the string cannot sound it there.
HintSlots Coach::MisplayedSlots() const
{
    HintSlots marks{};
    ClearHintSlots(marks);
    for (int position = 0; position < 4; ++position) {
        const int pitch = Outcome().Marks()[static_cast<std::size_t>(position)];
        // 0 stands for no mark at this position, so its slot stays cleared.
        if (pitch == 0)
            continue;
        const VoicingNote& note = session.Voicer().NoteAt(position);
        // The pitch at fret 0 is the open string's, so the difference is the fret: pitch 62 on a
        // string open at 55 is fret 7, while pitch 50 gives -5 and takes the wanted note's fret
        // instead.
        int fret = pitch - PitchAt(note.string, 0);
        if (fret < 0 || fret > kLastFret)
            fret = note.fret;
        SetHintSlot(marks, position, note.string, fret, note.tone,
                    SlipName(pitch, PitchAt(note.string, note.fret), Spelled(session)));
    }
    return marks;
}

// These slots hold the wanted notes themselves, with their own frets and names, unlike
// MisplayedSlots, which names what sounded instead.
HintSlots Coach::MissingSlots() const
{
    HintSlots missing{};
    ClearHintSlots(missing);
    const std::array<bool, 4> notHeard = Outcome().Missing();
    for (int position = 0; position < 4; ++position) {
        const VoicingNote& note = session.Voicer().NoteAt(position);
        if (notHeard[static_cast<std::size_t>(position)])
            SetHintSlot(missing, position, note.string, note.fret, note.tone, note.name);
    }
    return missing;
}

// Empty when the position has no mark: Description relies on that to skip it, and Snapshot stores
// the empty text as it is.
std::string Coach::MarkWords(int position) const
{
    const int pitch = Outcome().Marks()[static_cast<std::size_t>(position)];
    if (pitch == 0)
        return {};
    const VoicingNote& note = session.Voicer().NoteAt(position);
    return SlipText(note.string, pitch, PitchAt(note.string, note.fret), Spelled(session));
}

std::string Coach::NotHeardWords() const
{
    const std::vector<std::string> missing = SlotNames(MissingSlots());
    return missing.empty() ? std::string() : "Not heard: " + Joined(missing, ", ");
}

std::string Coach::Description() const
{
    const std::string stringSetLabel = StringSetLabel();
    std::string description = stringSetLabel + (stringSetLabel.empty() ? "" : ", ") + OuterToneText();
    if (const std::string place = PlaceWords(); !place.empty())
        description += ". " + place;
    if (const std::vector<std::string> notes = SlotNames(session.Hints()); !notes.empty())
        description += ". Revealed: " + Joined(notes, ", ");
    // Everything after this comes from the ear's outcome, so without listening the text ends with
    // the revealed notes.
    if (!Listening())
        return description;
    if (const std::vector<std::string> heard = SlotNames(HeardSlots()); !heard.empty())
        description += ". Heard: " + Joined(heard, ", ");
    for (int position = 0; position < 4; ++position) {
        if (const std::string mark = MarkWords(position); !mark.empty())
            description += ". " + mark;
    }
    if (const std::string missing = NotHeardWords(); !missing.empty())
        description += ". " + missing;
    if (Outcome().Found())
        description += ". Found by ear";
    if (Overruled())
        description += ". " + GradeWords(Outcome().Result());
    // Unlike the phrases before it, the tally has no condition of its own: while listening it is
    // there even when no chord has been found yet.
    description += ". Chords found by ear: " + std::to_string(Outcome().ChordsFound()) + " of " +
                   std::to_string(Outcome().ChordsListened());
    return description;
}

RunSnapshot Coach::Snapshot() const
{
    const ChordOutcome& outcome = Outcome();
    RunSnapshot now;
    now.chord = session.ChordsPracticed();
    now.title = session.ChordTitle();
    // The lambda is called on the spot and hands Joined just the parts with text, so a missing
    // tone text leaves no trailing comma.
    now.shapeWords = Joined([this] {
        std::vector<std::string> parts;
        for (const std::string& part : {StringSetLabel(), OuterToneText()}) {
            if (!part.empty())
                parts.push_back(part);
        }
        return parts;
    }(), ", ");
    now.listening = Listening();
    // Without listening, the marks, the found state and their words keep the values a new
    // RunSnapshot starts with.
    if (now.listening) {
        now.marks = outcome.Marks();
        for (int position = 0; position < 4; ++position)
            now.markWords[static_cast<std::size_t>(position)] = MarkWords(position);
        now.found = outcome.Found();
        now.foundWords = FoundByEarWords(outcome.ChordsFound(), outcome.ChordsListened());
        now.missingWords = NotHeardWords();
    }
    // The grade does not depend on listening: it needs the readout that shows it and an outcome on
    // show, else it is Ungraded. The words below are taken from this value, not from the outcome,
    // so a hidden grade cannot leak out as text.
    now.grade = Readouts().showsGrade && outcome.OnShow() ? outcome.Result() : ChordResult::Ungraded;
    now.gradeWords = GradeWords(now.grade);
    return now;
}
