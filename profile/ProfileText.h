#pragma once

#include <memory>
#include <string>
#include <string_view>

// A settings text in the platform's profile format: "[section]" headers and "key=value" lines. Section and key
// names match without regard to case; comments, other sections and other keys are kept in their order; a key
// written for the first time goes to the end of its section. Qt-free, so it can be fuzzed on its own.
class ProfileText {
public:
    ProfileText();
    ~ProfileText();

    // Takes whatever can be read from the text; never fails.
    void Parse(std::string_view text);

    // The value as a decimal integer (leading blanks and a sign allowed, reading stops at the first other
    // character); the fallback when the key is missing or empty.
    int ReadInt(const char* section, const char* key, int fallback) const;
    // The value, or the fallback when the key is missing, cut to bufferSize - 1 characters.
    std::string ReadString(const char* section, const char* key, const char* fallback, std::size_t bufferSize) const;
    void Write(const char* section, const char* key, const std::string& value);

    std::string Text() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

// atoi as the C library does it, without its undefined overflow: out-of-range values saturate.
int ToInt(std::string_view text);
