/*
 * Presents a soundfont file as if its preset tables held just the wanted presets and the
 * instruments they use, while all other data still comes from the file. Open finds the tables, has
 * SplitTables check them and TableBuilder copy the wanted part, and corrects the size in the RIFF
 * header. Read then joins four stretches into one stream: the corrected header, the file up to the
 * tables, the new tables, and the file after them. Seek and Read share one position, counted in
 * the view and not in the file. EncodeName and DecodeName carry a path and its set of presets
 * through a single string, and PresetsTried lists the presets to fall back on.
 */
#include "midi/SoundFontView.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <limits>
#include <map>

namespace {

constexpr int kDrumBank = 128;
// The amount of this preset generator is an instrument's index, so CopyZones has to renumber it.
constexpr std::uint16_t kInstrumentGenerator = 41;
// Larger preset tables than any real soundfont has; a damaged size field must not make us read gigabytes.
constexpr std::uint32_t kLargestTables = 64u << 20;
constexpr const char* kNameMark = "#presets=";

// Put together byte by byte, so neither alignment nor the host's byte order matters: 0x34 0x12
// gives 0x1234.
std::uint16_t U16(const unsigned char* p)
{
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

std::uint32_t U32(const unsigned char* p)
{
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// Stores the low 16 bits and drops the rest, which PutU32 relies on for its lower half.
void PutU16(unsigned char* p, std::size_t value)
{
    p[0] = static_cast<unsigned char>(value);
    p[1] = static_cast<unsigned char>(value >> 8);
}

void PutU32(unsigned char* p, std::size_t value)
{
    PutU16(p, value);
    PutU16(p + 2, value >> 16);
}

// The nine tables of a soundfont's preset data, in the file's order, and the size of their records. The last
// record of each but the sample headers ends the one before it.
enum Table { Phdr, Pbag, Pmod, Pgen, Inst, Ibag, Imod, Igen, Shdr, kTableCount };
// Must stay in the order of Table: SplitTables turns a position here into a Table, and the builder
// looks record sizes up by it.
constexpr std::array<std::pair<const char*, std::size_t>, kTableCount> kTableFormats{{
    {"phdr", 38}, {"pbag", 4}, {"pmod", 10}, {"pgen", 4}, {"inst", 22},
    {"ibag", 4}, {"imod", 10}, {"igen", 4}, {"shdr", 46},
}};
// Where a preset's or an instrument's first zone is given.
constexpr std::size_t kPresetBagAt = 24;
constexpr std::size_t kInstrumentBagAt = 20;

struct Records {
    const unsigned char* data = nullptr;
    std::size_t count = 0;
};

// Walks a byte vector it does not own. Take checks nothing, so each call must follow a Has for the
// same count; that also keeps the subtraction in Has from wrapping.
class Cursor {
public:
    explicit Cursor(const std::vector<unsigned char>& data) : bytes(data) {}
    bool Has(std::size_t n) const { return bytes.size() - at >= n; }
    const unsigned char* Take(std::size_t n)
    {
        const unsigned char* p = bytes.data() + at;
        at += n;
        return p;
    }

private:
    const std::vector<unsigned char>& bytes;
    std::size_t at = 0;
};

// Reads the body of the preset data: each of the nine tables once, whole records, each with its closing one.
bool SplitTables(const std::vector<unsigned char>& body, std::array<Records, kTableCount>& tables)
{
    std::array<bool, kTableCount> seen{};
    Cursor in(body);
    while (in.Has(8)) {
        const unsigned char* header = in.Take(8);
        const std::uint32_t size = U32(header + 4);
        if (!in.Has(size))
            return false;
        const auto format = std::find_if(kTableFormats.begin(), kTableFormats.end(), [&](const auto& f) {
            return std::memcmp(header, f.first, 4) == 0;
        });
        if (format == kTableFormats.end())
            return false;
        const auto table = static_cast<std::size_t>(format - kTableFormats.begin());
        // Refusing an empty table guarantees at least one record in each, which Finish needs to
        // find the closing one. A phdr of 76 bytes is two records; 77 bytes are refused.
        if (seen[table] || size % format->second != 0 || size == 0)
            return false;
        seen[table] = true;
        tables[table] = {in.Take(size), size / format->second};
    }
    // One to seven leftover bytes end the loop without being a header, and count as damage.
    return !in.Has(1) && std::all_of(seen.begin(), seen.end(), [](bool s) { return s; });
}

// Copies some presets, and the instruments they use, into tables of their own.
class TableBuilder {
public:
    // Keeps a reference to the tables, which themselves point into the body that was read; both
    // must outlive the builder.
    explicit TableBuilder(const std::array<Records, kTableCount>& file) : in(file) {}

    bool AddPreset(std::size_t preset);
    std::vector<unsigned char> Finish();

private:
    const unsigned char* Record(Table t, std::size_t i) const { return in[t].data + i * kTableFormats[t].second; }
    std::size_t Count(Table t) const { return out[t].size() / kTableFormats[t].second; }
    // Returns the new record's byte offset, not a pointer, because a later insert may move the
    // vector. The third phdr record gives 76.
    std::size_t Append(Table t, const unsigned char* record)
    {
        out[t].insert(out[t].end(), record, record + kTableFormats[t].second);
        return out[t].size() - kTableFormats[t].second;
    }
    // Where the n-th record's zones start, when it and the one after it are in range.
    bool ZoneRange(Table owners, std::size_t ownerBagAt, Table bags, std::size_t owner, std::size_t& first,
                   std::size_t& last) const;
    // A zone record whose generators and modulators start where those tables now end.
    void AppendZone(Table bags, Table generators, Table modulators);
    // A false result leaves the output half filled, so the builder must then be given up, as Open
    // does.
    bool CopyZones(Table bags, Table generators, Table modulators, std::size_t first, std::size_t last);
    bool AddInstrument(std::size_t instrument, std::size_t& index);

    const std::array<Records, kTableCount>& in;
    std::array<std::vector<unsigned char>, kTableCount> out;
    std::map<std::size_t, std::size_t> instruments; // the file's index to the view's
};

bool TableBuilder::ZoneRange(Table owners, std::size_t ownerBagAt, Table bags, std::size_t owner,
                             std::size_t& first, std::size_t& last) const
{
    // A record's zones end where the next record's start, so the closing record cannot be asked
    // for: of three records, 0 and 1 pass and 2 does not.
    if (owner + 1 >= in[owners].count)
        return false;
    first = U16(Record(owners, owner) + ownerBagAt);
    last = U16(Record(owners, owner + 1) + ownerBagAt);
    // The last index is strictly below the count because CopyZones reads the bag at that index to
    // end the final zone. Equal indexes are fine and mean no zones.
    return first <= last && last < in[bags].count;
}

void TableBuilder::AppendZone(Table bags, Table generators, Table modulators)
{
    unsigned char zone[4];
    PutU16(zone, Count(generators));
    PutU16(zone + 2, Count(modulators));
    Append(bags, zone);
}

bool TableBuilder::CopyZones(Table bags, Table generators, Table modulators, std::size_t first, std::size_t last)
{
    for (std::size_t bag = first; bag < last; ++bag) {
        const std::size_t gen0 = U16(Record(bags, bag)), gen1 = U16(Record(bags, bag + 1));
        const std::size_t mod0 = U16(Record(bags, bag) + 2), mod1 = U16(Record(bags, bag + 1) + 2);
        // The ends may reach the closing record's index but not pass it, so that record is never
        // copied as part of a zone.
        if (gen0 > gen1 || gen1 >= in[generators].count || mod0 > mod1 || mod1 >= in[modulators].count)
            return false;
        // Must come before the copying below, since it notes the current table ends as the zone's
        // start. With 5 generators and no modulators copied so far, the zone says 5 and 0.
        AppendZone(bags, generators, modulators);
        for (std::size_t m = mod0; m < mod1; ++m)
            Append(modulators, Record(modulators, m));
        for (std::size_t g = gen0; g < gen1; ++g) {
            const std::size_t at = Append(generators, Record(generators, g));
            // Instrument zones come through here with Igen and skip this branch, so the recursion
            // through AddInstrument is one level deep.
            if (generators == Pgen && U16(Record(Pgen, g)) == kInstrumentGenerator) {
                std::size_t index = 0;
                if (!AddInstrument(U16(Record(Pgen, g) + 2), index))
                    return false;
                // AddInstrument appends to the instrument tables and not to Pgen, so the offset
                // still holds. If the file's instrument 40 is the first one copied, its 40 becomes
                // 0 here.
                PutU16(out[Pgen].data() + at + 2, index);
            }
        }
    }
    return true;
}

bool TableBuilder::AddInstrument(std::size_t instrument, std::size_t& index)
{
    // An instrument shared by several zones or presets is copied once and its new index reused.
    if (const auto known = instruments.find(instrument); known != instruments.end()) {
        index = known->second;
        return true;
    }
    std::size_t first = 0, last = 0;
    if (!ZoneRange(Inst, kInstrumentBagAt, Ibag, instrument, first, last))
        return false;
    index = Count(Inst);
    instruments.emplace(instrument, index);
    const std::size_t at = Append(Inst, Record(Inst, instrument));
    // The zones copied next land at the present end of Ibag, so that end is the instrument's first
    // zone.
    PutU16(out[Inst].data() + at + kInstrumentBagAt, Count(Ibag));
    return CopyZones(Ibag, Igen, Imod, first, last);
}

bool TableBuilder::AddPreset(std::size_t preset)
{
    std::size_t first = 0, last = 0;
    if (!ZoneRange(Phdr, kPresetBagAt, Pbag, preset, first, last))
        return false;
    const std::size_t at = Append(Phdr, Record(Phdr, preset));
    PutU16(out[Phdr].data() + at + kPresetBagAt, Count(Pbag));
    return CopyZones(Pbag, Pgen, Pmod, first, last);
}

// Ends the tables and wraps them in a LIST chunk. Call it once, after the last AddPreset, because
// nothing may follow the closing records.
std::vector<unsigned char> TableBuilder::Finish()
{
    const auto closeWith = [this](Table t) { return Append(t, Record(t, in[t].count - 1)); };
    const std::size_t lastPreset = closeWith(Phdr);
    // The count is taken before the closing zone is appended, so it is that zone's index: with
    // three zones copied, the closing preset says 3.
    PutU16(out[Phdr].data() + lastPreset + kPresetBagAt, Count(Pbag));
    const std::size_t lastInstrument = closeWith(Inst);
    PutU16(out[Inst].data() + lastInstrument + kInstrumentBagAt, Count(Ibag));
    // Likewise the closing zones go in before the closing generators and modulators, whose indexes
    // they must hold.
    AppendZone(Pbag, Pgen, Pmod);
    AppendZone(Ibag, Igen, Imod);
    for (Table t : {Pmod, Pgen, Imod, Igen})
        closeWith(t);
    // The sample headers are kept whole, so the sample numbers in the copied instrument generators
    // stay right.
    out[Shdr].assign(in[Shdr].data, in[Shdr].data + in[Shdr].count * kTableFormats[Shdr].second);

    std::vector<unsigned char> list(12);
    std::memcpy(list.data(), "LIST", 4);
    std::memcpy(list.data() + 8, "pdta", 4);
    for (std::size_t t = 0; t < kTableCount; ++t) {
        unsigned char header[8];
        std::memcpy(header, kTableFormats[t].first, 4);
        PutU32(header + 4, out[t].size());
        // Every record size is even, so no table needs a padding byte.
        list.insert(list.end(), header, header + 8);
        list.insert(list.end(), out[t].begin(), out[t].end());
    }
    // A chunk's size leaves out its own 8-byte header.
    PutU32(list.data() + 4, list.size() - 8);
    return list;
}

} // namespace

// The order is the order of preference, without duplicates. Bank 8, program 5 gives 8:5, 0:5, 0:0;
// a drum channel ignores the bank, and its program 0 gives 128:0 alone.
std::vector<PresetId> PresetsTried(bool drumChannel, int bank, int program)
{
    if (drumChannel)
        bank = kDrumBank;
    std::vector<PresetId> tried{{bank, program}};
    const auto add = [&tried](PresetId id) {
        if (std::find(tried.begin(), tried.end(), id) == tried.end())
            tried.push_back(id);
    };
    if (bank == kDrumBank) {
        add({kDrumBank, 0});
    } else {
        add({0, program});
        add({0, 0});
    }
    return tried;
}

// Wanted presets the file does not have are left out without an error. The error text is set ahead
// of each group of checks, so the plain returns below report it, and is cleared on success.
std::optional<SoundFontView> SoundFontView::Open(const std::string& path, const std::set<PresetId>& presets,
                                                 std::string& error)
{
    SoundFontView view;
    view.file.reset(std::fopen(path.c_str(), "rb"));
    if (!view.file) {
        error = "cannot open " + path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    if (fseeko(view.file.get(), 0, SEEK_END) != 0) {
        error = path + " cannot be read";
        return std::nullopt;
    }
    view.fileSize = ftello(view.file.get());

    error = path + " is not a soundfont";
    unsigned char* riff = view.riffHeader;
    if (!view.ReadFile(0, riff, 12) || std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "sfbk", 4) != 0)
        return std::nullopt;
    // A RIFF size beyond the end of the file is cut back to what is there.
    const std::int64_t riffEnd = std::min<std::int64_t>(8 + std::int64_t{U32(riff + 4)}, view.fileSize);
    std::uint32_t tablesSize = 0;
    for (std::int64_t at = 12; at + 12 <= riffEnd;) {
        unsigned char header[12];
        if (!view.ReadFile(at, header, 12))
            return std::nullopt;
        const std::uint32_t size = U32(header + 4);
        if (std::memcmp(header, "LIST", 4) == 0 && std::memcmp(header + 8, "pdta", 4) == 0) {
            // The size includes the four bytes of "pdta", which are subtracted below, so a smaller
            // one would wrap around.
            if (size < 4 || size > kLargestTables || at + 8 + size > view.fileSize)
                return std::nullopt;
            view.tablesStart = at;
            // A chunk of odd size is followed by a padding byte, which is replaced along with it:
            // a size of 101 at 1000 ends at 1110. The last chunk may lack that byte, hence the
            // limit.
            view.tablesEnd = std::min<std::int64_t>(at + 8 + size + (size & 1), view.fileSize);
            tablesSize = size;
            break;
        }
        at += 8 + std::int64_t{size} + (size & 1);
    }
    // The search starts at 12, so zero can only mean that no tables were found.
    if (view.tablesStart == 0)
        return std::nullopt;

    error = path + " has damaged preset tables";
    std::vector<unsigned char> body(tablesSize - 4);
    std::array<Records, kTableCount> tables{};
    if (!view.ReadFile(view.tablesStart + 12, body.data(), static_cast<std::int64_t>(body.size())))
        return std::nullopt;
    if (!SplitTables(body, tables))
        return std::nullopt;

    TableBuilder builder(tables);
    // Stops short of the closing record, which is no preset. Presets that share a bank and program
    // are all copied.
    for (std::size_t preset = 0; preset + 1 < tables[Phdr].count; ++preset) {
        const unsigned char* header = tables[Phdr].data + preset * kTableFormats[Phdr].second;
        const PresetId id{U16(header + 22), U16(header + 20)};
        if (presets.count(id) != 0 && !builder.AddPreset(preset))
            return std::nullopt;
    }
    view.tables = builder.Finish();

    // Starts from the size in the header, not the file's: 10000 with 3000 bytes of tables replaced
    // by 400 becomes 7400.
    const std::int64_t riffSize = std::int64_t{U32(riff + 4)} - (view.tablesEnd - view.tablesStart) +
                                  static_cast<std::int64_t>(view.tables.size());
    if (riffSize < 4 || riffSize > std::numeric_limits<std::uint32_t>::max())
        return std::nullopt;
    PutU32(riff + 4, static_cast<std::size_t>(riffSize));
    error.clear();
    return view;
}

std::int64_t SoundFontView::Size() const
{
    return fileSize - (tablesEnd - tablesStart) + static_cast<std::int64_t>(tables.size());
}

// Seeks before each read, so the file's own position carries nothing over between calls. A short
// read is a failure.
bool SoundFontView::ReadFile(std::int64_t at, void* buffer, std::int64_t count)
{
    if (count == 0)
        return true;
    return fseeko(file.get(), at, SEEK_SET) == 0 &&
           std::fread(buffer, 1, static_cast<std::size_t>(count), file.get()) == static_cast<std::size_t>(count);
}

bool SoundFontView::Read(void* buffer, std::int64_t count)
{
    // A request past the end is refused whole, not cut short.
    if (count < 0 || count > Size() - position)
        return false;
    auto* out = static_cast<unsigned char*>(buffer);
    const std::int64_t tablesViewEnd = tablesStart + static_cast<std::int64_t>(tables.size());
    // Each turn serves one stretch and stops at its border, so a read across several takes several
    // turns.
    while (count > 0) {
        std::int64_t n = 0;
        if (position < 12) {
            n = std::min<std::int64_t>(count, 12 - position);
            std::memcpy(out, riffHeader + position, static_cast<std::size_t>(n));
        } else if (position < tablesStart) {
            n = std::min(count, tablesStart - position);
            if (!ReadFile(position, out, n))
                return false;
        } else if (position < tablesViewEnd) {
            n = std::min(count, tablesViewEnd - position);
            std::memcpy(out, tables.data() + (position - tablesStart), static_cast<std::size_t>(n));
        } else {
            n = count;
            // Positions after the new tables shift by the difference in size. With tables at 1000
            // to 4000 in the file and 400 bytes in the view, position 1500 reads the file at 4100.
            if (!ReadFile(tablesEnd + (position - tablesViewEnd), out, n))
                return false;
        }
        out += n;
        position += n;
        count -= n;
    }
    return true;
}

bool SoundFontView::Seek(std::int64_t offset, int origin)
{
    std::int64_t base = 0;
    if (origin == SEEK_CUR)
        base = position;
    else if (origin == SEEK_END)
        base = Size();
    else if (origin != SEEK_SET)
        return false;
    // Refuses a position before the start. One past the end is accepted, and Read then fails
    // there.
    if (offset < -base)
        return false;
    position = base + offset;
    return true;
}

// Gives names such as "a.sf2#presets=0:5,128:0". The set is ordered, so equal sets give equal
// names.
std::string SoundFontView::EncodeName(const std::string& path, const std::set<PresetId>& presets)
{
    std::string name = path + kNameMark;
    for (const PresetId& id : presets) {
        // Only the mark leaves the name ending in '='; after an entry it ends in a digit, and a
        // comma is due.
        if (name.back() != '=')
            name += ',';
        name += std::to_string(id.bank) + ':' + std::to_string(id.program);
    }
    return name;
}

// Accepts what EncodeName writes, an empty list included. The path and presets are assigned only
// once the whole list has parsed.
bool SoundFontView::DecodeName(const std::string& name, std::string& path, std::set<PresetId>& presets)
{
    // The last mark counts, so a path that contains the mark itself still comes back whole.
    const std::size_t mark = name.rfind(kNameMark);
    if (mark == std::string::npos)
        return false;
    std::set<PresetId> found;
    const char* p = name.data() + mark + std::strlen(kNameMark);
    const char* end = name.data() + name.size();
    while (p != end) {
        PresetId id;
        auto [afterBank, bankError] = std::from_chars(p, end, id.bank);
        if (bankError != std::errc{} || afterBank == end || *afterBank != ':')
            return false;
        auto [afterProgram, programError] = std::from_chars(afterBank + 1, end, id.program);
        // A number that is missing or too large for its field fails here, as does anything but a
        // comma after the program.
        if (programError != std::errc{} || (afterProgram != end && *afterProgram != ','))
            return false;
        found.insert(id);
        p = afterProgram;
        if (p != end && ++p == end)
            return false; // a list may not end in a comma
    }
    path = name.substr(0, mark);
    presets = std::move(found);
    return true;
}
