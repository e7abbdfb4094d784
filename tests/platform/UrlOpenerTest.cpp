// The URL check and the openers: refused links never reach a program, accepted ones arrive intact.
#include "platform/UrlOpener.h"

#include <sys/stat.h>

#include "platform/TempDir.h"
#include "testkit/SceneFixture.h"

namespace suds::platform {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::WriteFile;

TEST(CheckUrl, AcceptsWellFormedLinksOfTheExpectedScheme) {
    struct Case {
        const char* url;
        const char* scheme;
    };
    // The scheme is compared without regard to case, as the second entry shows. The https entry
    // holds characters that must stay allowed: a complete percent escape, parentheses, a
    // semicolon, a star and a fragment.
    const Case cases[] = {
        {"instagram://user?username=suds.studio_1", "instagram"},
        {"INSTAGRAM://user?username=x", "instagram"},
        {"https://example.com/a%20b?x=1&y=(2);z=*#top", "https"},
        {"mailto:team@example.com", "mailto"},
    };
    // An empty optional means the link is accepted; otherwise CheckUrl returns the reason for
    // refusing it.
    for (const Case& c : cases) EXPECT_EQ(CheckUrl(c.url, c.scheme), std::nullopt) << c.url;
}

TEST(CheckUrl, RefusesEverythingElse) {
    struct Case {
        // A std::string rather than a char pointer, so that one entry can carry a NUL byte in its
        // middle. Its explicit length of 18 counts 16 characters, the NUL and the x after it.
        std::string url;
        const char* scheme;
    };
    // The entries run from a wrong scheme through raw and percent-encoded control characters,
    // non-ASCII bytes, broken escapes and quoting characters to missing parts. Near the end the
    // expected scheme itself is malformed, so a link that matches it must still be refused. The
    // last link has 9012 characters, each of them allowed, so its length alone has to refuse it.
    const Case cases[] = {
        {"https://example.com", "instagram"},
        {"javascript:alert(1)", "instagram"},
        {"file:///etc/passwd", "instagram"},
        {"instagramx://user", "instagram"},
        {"instagram://user?username=a b", "instagram"},
        {"instagram://user?username=a\tb", "instagram"},
        {"instagram://user\n--help", "instagram"},
        {"instagram://user\r", "instagram"},
        {std::string("instagram://user\0x", 18), "instagram"},
        {"instagram://user\x7f", "instagram"},
        {"instagram://us\xc3\xa9r", "instagram"},
        {"instagram://user\xc2\xa0", "instagram"},
        {"instagram://user%0a", "instagram"},
        {"instagram://user%00", "instagram"},
        {"instagram://user%zz", "instagram"},
        {"instagram://user%2", "instagram"},
        {"instagram://user?q=\"x\"", "instagram"},
        {"instagram://user?q=<x>", "instagram"},
        {"instagram://user?q=`id`", "instagram"},
        {"instagram://user?q=a|b", "instagram"},
        {"instagram://user\\x", "instagram"},
        {"instagram:", "instagram"},
        {"instagram", "instagram"},
        {"", "instagram"},
        {"://user", "instagram"},
        {"-instagram://user", "-instagram"},
        {"instagram://user", ""},
        {"in sta://user", "in sta"},
        {"instagram://" + std::string(9000, 'a'), "instagram"},
    };
    for (const Case& c : cases) {
        auto why = CheckUrl(c.url, c.scheme);
        EXPECT_TRUE(why.has_value()) << "accepted: " << c.url;
    }
}

class UrlOpenerTest : public test::SceneFixture {
protected:
    // A stand-in opener that writes how many arguments it got, and each one, to `<itself>.out`.
    fs::path FakeOpener() {
        fs::path script = dir / "opener";
        // "$#" prints the argument count and "$@" prints the arguments on lines of their own, so a
        // link passed whole gives "1", a newline, the link and a newline.
        WriteFile(script, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$0.out\"\n");
        // Without the execute bit the script could not be started as a program.
        chmod(script.c_str(), 0755);
        return script;
    }
    test::TempDir dir;
};

TEST_F(UrlOpenerTest, RecordingOpenerKeepsAcceptedLinksAndLogsRefusalsWithoutTheLink) {
    RecordingUrlOpener opener;
    EXPECT_TRUE(opener.OpenUrl("instagram://user?username=suds", "instagram"));
    // The query text is there to be searched for below: the refusal has to be logged, but without
    // any of the link's content.
    EXPECT_FALSE(opener.OpenUrl("https://example.com/?token=hunter2", "instagram"));
    EXPECT_EQ(opener.opened, std::vector<std::string>{"instagram://user?username=suds"});
    EXPECT_EQ(opener.refused, 1);
    EXPECT_TRUE(Logged("Refused to open a URL"));
    EXPECT_FALSE(Logged("hunter2"));
}

TEST_F(UrlOpenerTest, SystemOpenerPassesTheLinkAsOneArgumentUntouchedByAnyShell) {
    fs::path script = FakeOpener();
    fs::path marker = dir / "pwned";
    // A shell would run the touch command, expand $HOME and split at the ampersand. $IFS takes the
    // place of a space, which CheckUrl would refuse before the opener was reached.
    const std::string url = "https://example.com/$(touch$IFS" + marker.string() + ");x='1'&y=$HOME*";
    SystemUrlOpener opener(script.string());
    ASSERT_TRUE(opener.OpenUrl(url, "https"));
    // Wait before reading the output, because the script runs as a separate program and may not
    // have finished writing.
    EXPECT_EQ(opener.WaitForOpeners(), 1);
    EXPECT_EQ(ReadFile(script.string() + ".out"), "1\n" + url + "\n");
    EXPECT_FALSE(fs::exists(marker));
}

TEST_F(UrlOpenerTest, SystemOpenerNeverStartsTheProgramForARefusedLink) {
    fs::path script = FakeOpener();
    SystemUrlOpener opener(script.string());
    EXPECT_FALSE(opener.OpenUrl("https://example.com/\n", "https"));
    EXPECT_FALSE(opener.OpenUrl("file:///etc/passwd", "https"));
    // Zero openers to wait for and no output file show from both sides that nothing was started.
    EXPECT_EQ(opener.WaitForOpeners(), 0);
    EXPECT_FALSE(fs::exists(script.string() + ".out"));
}

TEST_F(UrlOpenerTest, AMissingOpenerProgramIsReportedNotFatal) {
    SystemUrlOpener opener((dir / "no-such-opener").string());
    // The link is well formed, so the false result comes from failing to start the program and not
    // from CheckUrl.
    EXPECT_FALSE(opener.OpenUrl("https://example.com", "https"));
    EXPECT_TRUE(Logged("Cannot open a URL"));
}

}  // namespace
}  // namespace suds::platform
