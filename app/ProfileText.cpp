/*
 * Keeps INI settings in memory with SimpleIni and touches no file itself. Parse replaces the
 * contents, the read methods look keys up with a fallback, and Text turns everything, including
 * later writes, back into one string.
 */
#include "app/ProfileText.h"

#include <SimpleIni.h>

#include <algorithm>
#include <cctype>
#include <climits>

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
    // Without the reset, keys from an earlier text would survive, since loading merges into what
    // is there.
    impl->ini.Reset();
    // The parser stops at a NUL byte; a damaged file is read up to there.
    const std::size_t end = std::min(text.find('\0'), text.size());
    impl->ini.LoadData(text.data(), end);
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
    // Capping at INT_MAX + 1 keeps the sum from overflowing on any number of digits and still
    // leaves room for INT_MIN: "-2147483648" comes through exactly, while "2147483648" is clamped
    // to 2147483647.
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        value = std::min<long long>(value * 10 + (text[i] - '0'), static_cast<long long>(INT_MAX) + 1);
    value = negative ? -value : value;
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

int ProfileText::ReadInt(const char* section, const char* key, int fallback) const
{
    const char* value = impl->ini.GetValue(section, key, nullptr);
    // An empty value counts as missing, but text without leading digits does not: "abc" gives 0,
    // "12abc" gives 12.
    if (!value || !*value)
        return fallback;
    return ToInt(value);
}

std::string ProfileText::ReadString(const char* section, const char* key, const char* fallback,
                                    std::size_t bufferSize) const
{
    std::string value = impl->ini.GetValue(section, key, fallback);
    // The size counts a terminating NUL, so 4 cuts "abcdef" to "abc"; 0 means no limit.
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
    return text;
}
