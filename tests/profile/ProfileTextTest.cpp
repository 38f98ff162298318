// The settings text as written on each platform: the keys in their order, other sections kept, and every line ended
// as the platform's own profile functions end them (CR LF on Windows, LF elsewhere), whatever the file had.

#include "profile/ProfileText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

#ifdef _WIN32
const std::string kEnd = "\r\n";
#else
const std::string kEnd = "\n";
#endif

TEST(ProfileText, AKeyWrittenGoesToTheEndOfItsSectionAndEveryLineEndsAsThePlatformsDo)
{
    for (const std::string& end : {std::string("\n"), std::string("\r\n")}) {
        ProfileText text;
        text.Parse("[tesk]" + end + "roots=3" + end + end + "[other]" + end + "kept=yes" + end);
        EXPECT_EQ(text.ReadInt("TESK", "Roots", 0), 3) << "names match without regard to case";
        text.Write("tesk", "useMidi", "1");
        text.Write("tesk", "roots", "0 2");
        const std::string written = text.Text();
        std::size_t at = 0;
        for (const char* line : {"[tesk]", "roots=0 2", "useMidi=1", "[other]", "kept=yes"}) {
            const std::size_t found = written.find(line + kEnd, at);
            ASSERT_NE(found, std::string::npos) << line << " in order in\n" << written;
            at = found + 1;
        }
        for (std::size_t i = 0; i < written.size(); ++i) {
            if (written[i] == '\n') {
                EXPECT_EQ(i > 0 && written[i - 1] == '\r', kEnd == "\r\n") << "line end at " << i;
            }
        }
    }
}

} // namespace
