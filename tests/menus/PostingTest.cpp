// The score post against a scripted server on the loopback: the lines the
// posting screen receives, the request the server sees, cancelling, and the
// shutdown joining a worker that is still waiting.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "Engine/Core/Convert.h"
#include "Engine/Core/Settings.h"
#include "Engine/Core/StringTable.h"
#include "Engine/Shell/Hooks.h"
#include "PostingServer.h"
#include "menus/ScoreHooks.h"
#include "menus/ScorePost.h"
#include "platform/Digest.h"
#include "platform/Http.h"
#include "tests/support/TestSupport.h"

namespace {

using wmtest::LoopbackServer;

// Short stand-out texts for the keys the posting uses, so a test can tell which key gave a line.
// ServerReturned ends in its own colon, and the reply follows it directly, as in "RETURNED:OK".
const char16_t kTable[] =
    u":>PostingMenu_Text_Check=CHECK\n:>PostingMenu_Text_Connection=CONNECT\n"
    u":>PostingMenu_Text_Error=ERROR\n:>PostingMenu_Text_Ok=OKLINE\n"
    u":>PostingMenu_Text_Sending=SENDING\n:>PostingMenu_Text_ServerReturned=RETURNED:\n";

class PostingTest : public wmtest::DataDirTest {
protected:
    void SetUp() override {
        DataDirTest::SetUp();
        // The length is in char16_t units, and the 1 taken off is the literal's closing null.
        Texts.Parse(kTable, sizeof kTable / sizeof kTable[0] - 1);
        ASSERT_TRUE(plat::HttpGlobalInit());
    }
    void TearDown() override {
        // A test that stopped at a fatal assertion may leave its worker running, so the workers
        // are joined here, before the texts their lines come from are cleared.
        PostingWorkers::CancelAndJoinAll();
        Texts.Clear();
        Texts.Allocate(StringTable::kMaxEntries);
        DataDirTest::TearDown();
    }

    // The default query serves the tests that look only at the reply. The caller keeps the job to
    // cancel it or to read its lines and flags.
    static std::shared_ptr<PostingJob> Start(const std::string& server, const std::string& query = "name=x") {
        auto job = std::make_shared<PostingJob>();
        job->server = server;
        job->query = query;
        StartPostingWorker(job);
        return job;
    }

    // Waits (bounded) for the worker's end; then its lines and flags.
    struct Outcome {
        std::vector<std::string> lines;
        bool finished = false;
        bool error = false;
    };
    // Waits up to 2000 times 10 ms, about twenty seconds. Draining only after workerDone gives the
    // full list of lines instead of those that happened to be queued so far. The check on
    // workerDone is an EXPECT because the ASSERT macros need a function that returns void.
    static Outcome Finish(PostingJob& job) {
        for (int i = 0; i < 2000 && !job.workerDone.load(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_TRUE(job.workerDone.load());
        Outcome o;
        std::vector<std::u16string> lines;
        job.Drain(&lines, &o.finished, &o.error);
        for (const auto& l : lines) o.lines.push_back(WideToAnsi(l));
        return o;
    }

    // One post to the server ends with these lines and this error flag.
    static void ExpectPost(LoopbackServer& server, const std::vector<std::string>& lines, bool error) {
        // The port stays 0 when the server could not listen; the check stops here instead of
        // posting to an address that cannot answer.
        ASSERT_GT(server.Port(), 0);
        auto job = Start(server.Base());
        Outcome o = Finish(*job);
        EXPECT_EQ(o.lines, lines);
        EXPECT_TRUE(o.finished);
        EXPECT_EQ(o.error, error);
    }

    static std::string Header(const std::string& request, const std::string& name) {
        std::string found;
        int count = 0;
        for (size_t pos = 0; pos < request.size();) {
            size_t eol = request.find("\r\n", pos);
            // An empty line, where eol equals pos, ends the headers, so text in the body is not
            // taken for one.
            if (eol == std::string::npos || eol == pos) break;
            std::string line = request.substr(pos, eol - pos);
            if (line.size() > name.size() && strncasecmp(line.c_str(), name.c_str(), name.size()) == 0 &&
                line[name.size()] == ':') {
                found = line.substr(name.size() + 2);
                ++count;
            }
            pos = eol + 2;
        }
        return count == 1 ? found : (count ? "<repeated>" : "<none>");
    }
};

// The first two fields are what the server sends; the last two are what the job must then hold.
struct ReplyCase {
    int status;
    std::string body;
    std::vector<std::string> lines;
    bool error;
};

// The "ERROR" line and the error flag are separate things. A 200 reply with unknown text, such as
// "OKAY", ends in the line but leaves the flag false, while a status like 500 sets both, even when
// its body says "OK". The server's four known refusals stand alone, with neither "OKLINE" nor
// "ERROR" after them. Only the text before a line break or tab counts, and "ok" is as good as
// "OK".
TEST_F(PostingTest, RepliesGiveTheirLines) {
    const std::vector<ReplyCase> cases = {
        {200, "OK", {"CONNECT", "SENDING", "RETURNED:OK", "OKLINE"}, false},
        {200, "ok\r\nmore text", {"CONNECT", "SENDING", "RETURNED:ok", "OKLINE"}, false},
        {200, "OK\tthen", {"CONNECT", "SENDING", "RETURNED:OK", "OKLINE"}, false},
        {200, "", {"CONNECT", "SENDING", "RETURNED:", "ERROR"}, false},
        {200, "OKAY", {"CONNECT", "SENDING", "RETURNED:OKAY", "ERROR"}, false},
        {200,
         "File score.txt does not exist!",
         {"CONNECT", "SENDING", "RETURNED:File score.txt does not exist!"},
         false},
        {200, "could not write to file!", {"CONNECT", "SENDING", "RETURNED:could not write to file!"}, false},
        {200, "CRC is wrong!", {"CONNECT", "SENDING", "RETURNED:CRC is wrong!"}, false},
        {200,
         "This score is already exists.",
         {"CONNECT", "SENDING", "RETURNED:This score is already exists."},
         false},
        // Control characters never reach the screen or the log.
        {200, "O\x1bK\x07", {"CONNECT", "SENDING", "RETURNED:OK", "OKLINE"}, false},
        // A reply is text, never a format.
        {200, "%s%n%x", {"CONNECT", "SENDING", "RETURNED:%s%n%x", "ERROR"}, false},
        {500, "OK", {"CONNECT", "SENDING", "HTTP status 500", "ERROR"}, true},
        {404, "", {"CONNECT", "SENDING", "HTTP status 404", "ERROR"}, true},
        {302, "OK", {"CONNECT", "SENDING", "HTTP status 302", "ERROR"}, true},
    };
    for (const ReplyCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.status) + " " + c.body);
        // Each case gets a new server, which is stopped and joined at the end of the round, before
        // the next one starts.
        LoopbackServer server(LoopbackServer::Mode::Reply, c.status, c.body);
        ExpectPost(server, c.lines, c.error);
    }
}

// Replies that do not end as they should: what the server said is the
// reply; without a word of it, what went wrong is said, and the player may
// try again.
TEST_F(PostingTest, BrokenRepliesSayWhatHappened) {
    // 200 KB, more than the client takes in a header or in the status line; the cases below try
    // both places.
    const std::string big(200 * 1024, 'a');
    struct RawCase {
        std::string reply;  // as sent, headers and all
        std::vector<std::string> lines;
        bool error;
    };
    // The first five cases promise 100 body bytes and close after a few or none. With status 200,
    // "OK" still counts as the whole answer, and only an empty body gives the cut-short message
    // and the error flag. With status 503 the status decides, whatever text came.
    const std::vector<RawCase> cases = {
        {"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nOK\n",
         {"CONNECT", "SENDING", "RETURNED:OK", "OKLINE"},
         false},
        {"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nOK",
         {"CONNECT", "SENDING", "RETURNED:OK", "OKLINE"},
         false},
        {"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nCRC is wrong!",
         {"CONNECT", "SENDING", "RETURNED:CRC is wrong!"},
         false},
        {"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n",
         {"CONNECT", "SENDING", "The server's reply was cut short"},
         true},
        {"HTTP/1.1 503 Busy\r\nContent-Length: 100\r\n\r\nOK",
         {"CONNECT", "SENDING", "HTTP status 503", "ERROR"},
         true},
        {"HTTP/1.1 200 OK\r\nX-Long: " + big + "\r\nContent-Length: 2\r\n\r\nOK",
         {"CONNECT", "SENDING", "The server's reply is too long"},
         true},
        {"HTTP/1.1 200 " + big + "\r\nContent-Length: 2\r\n\r\nOK",
         {"CONNECT", "SENDING", "The server's reply is too long"},
         true},
    };
    for (const RawCase& c : cases) {
        // Only the first 60 characters, which keeps the 200 KB replies out of a failure message.
        SCOPED_TRACE(c.reply.substr(0, 60));
        LoopbackServer server(LoopbackServer::Mode::Raw, 0, c.reply);
        ExpectPost(server, c.lines, c.error);
    }
}

TEST_F(PostingTest, ALongReplyIsCutAndItsFirstLineLogged) {
    LoopbackServer server(LoopbackServer::Mode::Reply, 200, std::string(5000, 'x'));
    auto job = Start(server.Base());
    Outcome o = Finish(*job);
    ASSERT_EQ(o.lines.size(), 4u);
    // Of the 5000 characters 1023 are kept; the "RETURNED:" in front is not counted among them.
    EXPECT_EQ(o.lines[2], "RETURNED:" + std::string(1023, 'x'));
    EXPECT_TRUE(LogHasLine("Server returned: " + std::string(1023, 'x')));
}

TEST_F(PostingTest, FailuresToConnectSetTheErrorFlag) {
    // One address where nobody listens and three settings that are refused for their form: empty,
    // a wrong scheme, and a path with a query. All of them must end the same way for the player.
    const std::string closed = "http://127.0.0.1:" + std::to_string(LoopbackServer::ClosedPort());
    for (const std::string& server :
         {closed, std::string(""), std::string("ftp://example.org"), std::string("http://host/path?x=1")}) {
        SCOPED_TRACE(server);
        auto job = Start(server);
        Outcome o = Finish(*job);
        ASSERT_GE(o.lines.size(), 2u);
        EXPECT_EQ(o.lines.back(), "CHECK");
        // The line before "CHECK" gives the reason. Its wording differs from case to case, so it
        // only has to be there.
        EXPECT_NE(o.lines[o.lines.size() - 2], "");
        EXPECT_TRUE(o.finished);
        EXPECT_TRUE(o.error);
    }
}

TEST_F(PostingTest, TheRequestCarriesTheQueryEncodedTwiceAndOneAgent) {
    // The values hold characters that mean something in a query (& and =), bytes above 127, and a
    // line break followed by what would read as a header if it went out unencoded.
    ScoreFields f;
    f.name = "A&B=C";
    f.score = 4321;
    f.age = "12";
    f.email = "me@example.org";
    // The literal is split because a hex escape takes every hex digit that follows, and the "e"
    // after \xE7 is one.
    f.country =
        "Fran\xE7"
        "e \xE9";
    f.comment = "x y\r\nX-Evil: 1";
    const std::string query = BuildScoreQuery(f);

    // The check value is taken over the values before encoding, run together without separators in
    // the order name, score, age, mail, country, comment.
    const std::string raw =
        "A&B=C4321"
        "12"
        "me@example.org"
        "Fran\xE7"
        "e \xE9"
        "x y\r\nX-Evil: 1";
    uint8_t digest[plat::kMd5Bytes];
    ASSERT_TRUE(plat::Md5(raw.data(), raw.size(), digest));
    // Each byte is encoded by itself, so \xE7 becomes %E7 and is not turned into UTF-8 first. A
    // space becomes %20, not a plus sign.
    EXPECT_EQ(query,
              "name=A%26B%3DC&score=4321&age=12&e=me%40example.org&c=Fran%E7e%20%E9"
              "&comm=x%20y%0D%0AX-Evil%3A%201&crc=" +
                  BytesToHex(digest, sizeof digest));
    EXPECT_TRUE(LogHasLine("Params:" + query));

    LoopbackServer server(LoopbackServer::Mode::Reply, 200, "OK");
    auto job = Start(server.Base(), query);
    // The outcome is not looked at; the call waits for the worker's end, by which time the request
    // has been recorded.
    Finish(*job);
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    const std::string& r = requests[0];
    const size_t headEnd = r.find("\r\n\r\n");
    ASSERT_NE(headEnd, std::string::npos);
    // The same query goes out in two places, in the request line and again as the body. It is
    // encoded once in each, not encoded over again.
    EXPECT_EQ(r.substr(0, r.find("\r\n")), "GET /hiscores/Wobblemunk/score.php3?" + query + " HTTP/1.1");
    EXPECT_EQ(r.substr(headEnd + 4), query);
    EXPECT_EQ(Header(r, "User-Agent"), "Wobblemunk online client.");
    EXPECT_EQ(Header(r, "Accept"), "text/*,*/*");
    EXPECT_EQ(Header(r, "Content-type"), "application/x-httpd-cgi");
    EXPECT_EQ(Header(r, "Referer"), "Wobblemunk game");
    EXPECT_EQ(Header(r, "Content-Length"), std::to_string(query.size()));
    // The scripted server sends no interim answer, so a client that asked for one with Expect
    // would hold its body back and wait.
    EXPECT_EQ(Header(r, "Expect"), "<none>");
    // The line break in the comment travels as %0D%0A, so the text after it stays part of the
    // query.
    EXPECT_EQ(Header(r, "X-Evil"), "<none>");
}

TEST_F(PostingTest, TheCheckValueIsOverTheValuesAsTyped) {
    // MD5 of "0": every text empty, score 0.
    EXPECT_EQ(ScoreCheckValue(ScoreFields{}), "cfcd208495d565ef66e7dff9f98764da");
    ScoreFields f;
    f.name = "Bob";
    f.score = -5;
    // MD5 of "Bob-5".
    uint8_t d[plat::kMd5Bytes];
    ASSERT_TRUE(plat::Md5("Bob-5", 5, d));
    EXPECT_EQ(ScoreCheckValue(f), BytesToHex(d, sizeof d));
}

// Pins the longest queries. The first set is too long in name (40) and comment (300), which are
// cut to 31 and 255. That leaves 4 * 31 + 255 = 379 characters, and each of them takes three when
// encoded: 1137. The names and separators add 34, the check value 32 and the lowest score 11,
// which gives 1214. The second set fits and needs no encoding: 379 + 77 = 456.
TEST_F(PostingTest, QueryLengthsAtTheFieldSizes) {
    ScoreFields f;
    f.name = std::string(40, '&');
    f.age = std::string(31, ' ');
    f.email = std::string(31, '\xFF');
    f.country = std::string(31, '=');
    f.comment = std::string(300, '\n');
    f.score = INT32_MIN;
    EXPECT_EQ(BuildScoreQuery(f).size(), 1214u);
    f.name = std::string(31, 'a');
    f.age = std::string(31, 'b');
    f.email = std::string(31, 'c');
    f.country = std::string(31, 'd');
    f.comment = std::string(255, 'e');
    EXPECT_EQ(BuildScoreQuery(f).size(), 456u);
}

TEST_F(PostingTest, CancelWhileTheServerIsSilentEndsWithoutAWord) {
    LoopbackServer server(LoopbackServer::Mode::Silent);
    auto job = Start(server.Base());
    // Once the request is in, the worker has only the reply left to wait for, so the cancel meets
    // it in that wait.
    ASSERT_TRUE(server.WaitForRequests(1));
    job->Cancel();
    Outcome o = Finish(*job);
    // Lines queued before the cancel may still be drained; none come after.
    for (const std::string& l : o.lines) EXPECT_TRUE(l == "CONNECT" || l == "SENDING") << l;
    // A cancelled job reports neither an end nor an error, so both flags stay false although the
    // worker is done.
    EXPECT_FALSE(o.finished);
    EXPECT_FALSE(o.error);
    // The worker has ended by now; Reap takes it off the list, so the count falls to 0 without a
    // cancel of all workers.
    PostingWorkers::Reap();
    EXPECT_EQ(PostingWorkers::Count(), 0);
}

TEST_F(PostingTest, TheShutdownCancelsAndJoinsAWaitingWorker) {
    LoopbackServer server(LoopbackServer::Mode::Silent);
    // Hooks is global, so it is put back at the end for the tests that follow.
    const ShellHooks saved = Hooks;
    RegisterScoreHooks();
    ASSERT_NE(Hooks.StopWorkers, nullptr);
    auto job = Start(server.Base());
    ASSERT_TRUE(server.WaitForRequests(1));
    Hooks.StopWorkers();
    // Read without any wait: StopWorkers has to return only when the worker has ended.
    EXPECT_TRUE(job->workerDone.load());
    EXPECT_EQ(PostingWorkers::Count(), 0);
    EXPECT_TRUE(LogHasLine("Score posting stopped for the shutdown"));
    Hooks = saved;
}

TEST_F(PostingTest, TheServerSettingTakesOnlyAHostAndAPort) {
    struct Case {
        const char* setting;
        const char* base;  // null: refused
    };
    const Case cases[] = {
        {"http://scores.example.org", "http://scores.example.org"},
        {"HTTPS://scores.example.org:8443/", "https://scores.example.org:8443"},
        {"http://[::1]:8080", "http://[::1]:8080"},
        {"http://127.0.0.1", "http://127.0.0.1"},
        {"", nullptr},
        {"scores.example.org", nullptr},
        {"ftp://scores.example.org", nullptr},
        {"file:///etc/passwd", nullptr},
        {"http://", nullptr},
        {"http://user:pw@host", nullptr},
        {"http://host/path", nullptr},
        {"http://host?x", nullptr},
        {"http://host:0", nullptr},
        {"http://host:65536", nullptr},
        {"http://host:80x", nullptr},
        {"http://-host", nullptr},
        {"http://[::1", nullptr},
        {"http://[12]", nullptr},
        {"http://[::1%25eth0]", nullptr},
        {"http://host name", nullptr},
    };
    for (const Case& c : cases) {
        std::string base, why;
        const bool ok = ParseScoreServer(c.setting, &base, &why);
        EXPECT_EQ(ok, c.base != nullptr) << c.setting << ": " << why;
        // The EXPECT above does not stop the test, so a setting accepted by mistake would get here
        // with a null base; the second condition keeps it out of the comparison.
        if (ok && c.base) {
            EXPECT_EQ(base, c.base);
        }
        if (!ok) {
            EXPECT_FALSE(why.empty()) << c.setting;
        }
    }
}

TEST_F(PostingTest, TheServerSettingIsReadAndWrittenBack) {
    wmtest::WriteFile("Wobblemunk.ini", "[Settings]\nScore server = https://scores.example.org:8443\n");
    ResetSettingsToDefaults();
    LoadSettings();
    EXPECT_STREQ(Settings.ScoreServer, "https://scores.example.org:8443");
    SaveSettings();
    // Cleared between saving and loading, so the value found afterwards can only have come from
    // the file.
    ResetSettingsToDefaults();
    EXPECT_STREQ(Settings.ScoreServer, "");
    LoadSettings();
    EXPECT_STREQ(Settings.ScoreServer, "https://scores.example.org:8443");
    // Settings is global; without this the address would stay set for later tests.
    ResetSettingsToDefaults();
}

}  // namespace
