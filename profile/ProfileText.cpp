#include "profile/ProfileText.h"

#include <SimpleIni.h>

#include <algorithm>
#include <cctype>
#include <climits>

namespace {

// The parser keeps a comment only as the preamble of the entry after it, so comments at the end of the text
// would be lost: they get a section of their own with this name, which no file has and no text shows.
constexpr const char* kEndSection = "\x7f end of text";
const std::string kEndSectionLine = std::string("[") + kEndSection + "]";
// The parser drops a line that is neither a section, a key nor a comment; such a line is read as a comment
// behind this mark, and written back without it, where it stood.
const std::string kKeptLine = ";\x7f";

std::string_view Unindented(std::string_view line)
{
    return line.substr(std::min(line.find_first_not_of(" \t"), line.size()));
}

bool ParserKeeps(std::string_view line)
{
    const std::string_view text = Unindented(line);
    if (text.empty())
        return true;
    const char c = text.front();
    // A "[" without its "]" would make the parser read on into the next lines for the section's name.
    if (c == '[')
        return line.find(']') != std::string_view::npos;
    return c == ';' || c == '#' || line.find('=') != std::string_view::npos;
}

} // namespace

struct ProfileText::Impl {
    CSimpleIniA ini{false, false, false}; // plain bytes, one value per key, single-line values
};

ProfileText::ProfileText()
    : impl(std::make_unique<Impl>())
{
    impl->ini.SetSpaces(false);
}

ProfileText::~ProfileText() = default;

void ProfileText::Parse(std::string_view text)
{
    impl->ini.Reset();
    // The parser stops at a NUL byte; a damaged file is read up to there.
    text = text.substr(0, std::min(text.find('\0'), text.size()));
    std::string data;
    data.reserve(text.size() + 64);
    // Lines end at CR or LF, as the parser sees them; each ending is copied as it stands.
    while (!text.empty()) {
        const std::size_t end = std::min(text.find_first_of("\r\n"), text.size());
        const std::string_view line = text.substr(0, end);
        // A line that names the end section itself is kept as a line too, so the one at the end stays unique; so
        // is a comment that begins with the mark, also after blanks (the writer drops those), or the writing would
        // take its mark off and make it a line of another kind (a section header, say, that would take the keys
        // after it).
        if (!ParserKeeps(line) || line.find(kEndSection) != std::string_view::npos ||
            Unindented(line).substr(0, kKeptLine.size()) == kKeptLine)
            data += kKeptLine;
        data += line;
        const std::size_t next = text.find_first_not_of("\r\n", end);
        data += end < text.size() ? text.substr(end, std::min(next, text.size()) - end) : "\n";
        text.remove_prefix(std::min(next, text.size()));
    }
    data += kEndSectionLine + '\n';
    impl->ini.LoadData(data.data(), data.size());
}

int ToInt(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        value = std::min<long long>(value * 10 + (text[i] - '0'), static_cast<long long>(INT_MAX) + 1);
    value = negative ? -value : value;
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

int ProfileText::ReadInt(const char* section, const char* key, int fallback) const
{
    const char* value = impl->ini.GetValue(section, key, nullptr);
    if (!value || !*value)
        return fallback;
    return ToInt(value);
}

std::string ProfileText::ReadString(const char* section, const char* key, const char* fallback,
                                    std::size_t bufferSize) const
{
    std::string value = impl->ini.GetValue(section, key, fallback);
    if (bufferSize > 0 && value.size() > bufferSize - 1)
        value.resize(bufferSize - 1);
    return value;
}

void ProfileText::Write(const char* section, const char* key, const std::string& value)
{
    impl->ini.SetValue(section, key, value.c_str());
}

std::string ProfileText::Text() const
{
    std::string text;
    impl->ini.Save(text);
    // Out goes the end section's header, and the blank line the writer puts before every section but the first.
    const std::size_t at = text.rfind(kEndSectionLine);
    if (at != std::string::npos && (at == 0 || text[at - 1] == '\n' || text[at - 1] == '\r')) {
        std::size_t from = at;
        if (from >= 2 && text.compare(from - 2, 2, "\n\n") == 0)
            --from;
        else if (from >= 4 && text.compare(from - 4, 4, "\r\n\r\n") == 0)
            from -= 2;
        std::size_t to = at + kEndSectionLine.size();
        while (to < text.size() && (text[to] == '\r' || text[to] == '\n'))
            ++to;
        text.erase(from, to - from);
    }
    for (std::size_t mark = text.find(kKeptLine); mark != std::string::npos; mark = text.find(kKeptLine, mark + 1)) {
        if (mark == 0 || text[mark - 1] == '\n')
            text.erase(mark, kKeptLine.size());
    }
    return text;
}
