/*
 * Sends a score to the configured server on a background thread and reports progress as lines of
 * text. StartPostingThread copies the form and settings into a PostingJob, then starts a worker
 * that runs PostScoreToServer on it. Worker and menu share only that job: the worker adds lines
 * and result flags under its lock, and the menu collects them with Drain or cancels. Started
 * threads are listed in Workers until Reap joins the ended ones or CancelAndJoinAll stops the rest
 * at shutdown.
 */
#include "menus/ScorePost.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "Engine/Core/Convert.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Settings.h"
#include "Engine/Core/StringTable.h"
#include "platform/Digest.h"
#include "platform/Http.h"

// Carries the score from the high-score table and the typed comment to CurrentScoreFields; the
// other fields come from Settings.
ScorePostForm PostForm;

namespace {

// Limits in bytes, without a terminating zero. Text fields share the first, and the last bounds
// both the server's reply and a failure message.
constexpr size_t kShortField = 31;
constexpr size_t kCommentField = 255;
constexpr size_t kReplyBytes = 1023;

std::string Cut(const std::string& s, size_t n) { return s.size() > n ? s.substr(0, n) : s; }

// Cutting twice gives the same result as cutting once. BuildScoreQuery relies on this: it passes
// fields already cut to ScoreCheckValue, which cuts again, and both work on identical text.
ScoreFields CutFields(const ScoreFields& f) {
    ScoreFields c = f;
    c.name = Cut(f.name, kShortField);
    c.age = Cut(f.age, kShortField);
    c.email = Cut(f.email, kShortField);
    c.country = Cut(f.country, kShortField);
    c.comment = Cut(f.comment, kCommentField);
    return c;
}

// strnlen stops at the end of the array, so a field filled to its last byte without a zero is
// still read within bounds.
std::string FieldText(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }

std::u16string Text(const char* key) { return std::u16string(Texts.GetText(key)); }

// A reply or a library message as a line: up to the first line break, no
// control characters, widened byte for byte.
std::u16string Line(const std::string& raw) {
    std::u16string out;
    // unsigned char matters: byte 0xE9 must widen to 0x00E9 and not be sign-extended, nor count as
    // below 0x20.
    for (unsigned char c : raw) {
        if (c == '\r' || c == '\n') break;
        if (c < 0x20 || c == 0x7F) continue;
        out.push_back(char16_t(c));
    }
    return out;
}

bool IsHostChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
}

// The dot admits an IPv4 tail inside the brackets.
bool IsIpv6Char(char c) {
    return (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || (c >= '0' && c <= '9') || c == ':' || c == '.';
}

// The thread must be joined before a Worker is destroyed, since destroying a joinable std::thread
// ends the program. The job is kept beside it so that Reap can see workerDone and the shutdown can
// cancel.
struct Worker {
    std::thread thread;
    std::shared_ptr<PostingJob> job;
};

// The workers not joined yet, under their lock. Constant-initialised and
// never destroyed: a worker left running at exit must not end the program
// from a destructor; the shutdown joins them all before that.
struct WorkerList {
    std::mutex lock;
    std::vector<Worker>* all = nullptr;

    // Call with lock held. The vector is made on first use and never deleted.
    std::vector<Worker>& All() {
        if (!all) all = new std::vector<Worker>;
        return *all;
    }
};
WorkerList Workers;

// A worker's body; the worker keeps its job alive while it runs.
void RunPostingJob(std::shared_ptr<PostingJob> job) { PostScoreToServer(*job); }

// Waits ms unless the job is cancelled first.
void Wait(const PostingJob& job, int ms) {
    // Sleeps in steps of 20 ms, so 1000 ms takes 50 of them and a cancel is noticed about one step
    // later.
    for (int waited = 0; waited < ms && !job.cancelled.load(); waited += 20)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

}  // namespace

// Letters, digits and - . _ ~ pass through; other bytes become % and two hex digits, so "a b&c"
// gives "a%20b%26c". The loop needs unsigned char, as a negative value would index outside kHex.
std::string PercentEncode(const std::string& raw) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(raw.size() * 3);
    for (unsigned char c : raw) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '.' || c == '_' || c == '~') {
            out.push_back(char(c));
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    return out;
}

// Digests the raw fields, not the encoded ones, joined without separators in this order: name
// "Bob", score 1200 and age "30" start the text as "Bob120030". If the digest fails, 32 zeros
// stand in its place, as long as an MD5 in hex, and the query is still built.
std::string ScoreCheckValue(const ScoreFields& fields) {
    const ScoreFields f = CutFields(fields);
    const std::string text = f.name + std::to_string(f.score) + f.age + f.email + f.country + f.comment;
    uint8_t digest[plat::kMd5Bytes];
    if (!plat::Md5(text.data(), text.size(), digest)) {
        LogPrintf("The score's check value could not be computed\n");
        return std::string(32, '0');
    }
    return BytesToHex(digest, sizeof digest);
}

std::string BuildScoreQuery(const ScoreFields& fields) {
    const ScoreFields f = CutFields(fields);
    // The score needs no encoding: to_string yields only digits and perhaps a minus sign.
    std::string q = "name=" + PercentEncode(f.name) + "&score=" + std::to_string(f.score) +
                    "&age=" + PercentEncode(f.age) + "&e=" + PercentEncode(f.email) +
                    "&c=" + PercentEncode(f.country) + "&comm=" + PercentEncode(f.comment);
    q += "&crc=" + ScoreCheckValue(f);
    LogPrintf("Params:%s\n", q.c_str());
    return q;
}

// Runs on the caller's thread when a post starts. The worker sees only the query built from this
// copy, so later edits to the form do not touch a running post.
ScoreFields CurrentScoreFields() {
    ScoreFields f;
    f.name = FieldText(Settings.UserName, sizeof Settings.UserName);
    f.score = PostForm.score;
    f.age = FieldText(Settings.UserAge, sizeof Settings.UserAge);
    f.email = FieldText(Settings.UserEmail, sizeof Settings.UserEmail);
    f.country = FieldText(Settings.UserCountry, sizeof Settings.UserCountry);
    f.comment = FieldText(PostForm.comment, sizeof PostForm.comment);
    return f;
}

// Accepts a scheme, a host and an optional port, and gives them back in one form: the scheme in
// lower case and a single trailing slash removed, so scores:8080/ becomes scores:8080. base is
// written only on success and why only on failure; either may be null.
bool ParseScoreServer(const char* setting, std::string* base, std::string* why) {
    auto fail = [why](const char* text) {
        if (why) *why = text;
        return false;
    };
    std::string s = setting ? setting : "";
    if (s.empty()) return fail("no score server is set");
    std::string scheme;
    // The size must exceed the scheme's own length, so a bare scheme without a host is refused
    // here.
    if (s.size() > 7 && strncasecmp(s.c_str(), "http://", 7) == 0) {
        scheme = "http://";
    } else if (s.size() > 8 && strncasecmp(s.c_str(), "https://", 8) == 0) {
        scheme = "https://";
    } else {
        return fail("the score server must be an http:// or https:// address");
    }
    std::string rest = s.substr(scheme.size());
    if (!rest.empty() && rest.back() == '/') rest.pop_back();
    size_t i = 0;
    std::string host;
    if (!rest.empty() && rest[0] == '[') {
        const size_t close = rest.find(']');
        // At least two characters must stand between the brackets: "[::]" closes at index 3 and
        // passes, "[:]" closes at 2 and does not.
        if (close == std::string::npos || close < 3)
            return fail("the score server's IPv6 address is not closed");
        for (size_t k = 1; k < close; ++k)
            if (!IsIpv6Char(rest[k])) return fail("the score server's IPv6 address holds a bad character");
        // Catches two cases at once: the first colon lies behind the bracket and belongs to the
        // port, or there is none and find returns npos, which is larger than close.
        if (rest.find(':', 1) > close) return fail("the score server's IPv6 address holds no colon");
        host = rest.substr(0, close + 1);
        i = close + 1;
    } else {
        while (i < rest.size() && IsHostChar(rest[i])) ++i;
        host = rest.substr(0, i);
        if (host.empty()) return fail("the score server has no host name");
        if (host.front() == '-' || host.front() == '.' || host.find("..") != std::string::npos)
            return fail("the score server's host name is malformed");
    }
    std::string port;
    if (i < rest.size()) {
        // The host scan stops at the first character a host cannot hold. Unless that is the port's
        // colon, as with the slash in scores/top, the setting is refused.
        if (rest[i] != ':') return fail("the score server may hold only a host and a port");
        port = rest.substr(i + 1);
        if (port.empty() || port.size() > 5 ||
            !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return fail("the score server's port is not a number");
        // At most five digits get here, so stoi cannot overflow: 99999 still converts and then
        // fails the range check.
        const int n = std::stoi(port);
        if (n < 1 || n > 65535) return fail("the score server's port is out of range");
    }
    if (base) *base = scheme + host + (port.empty() ? "" : ":" + port);
    return true;
}

// Returns false and drops the line once the job is cancelled, so a screen that has given up gets
// no more text.
bool PostingJob::AddLine(std::u16string line) {
    std::lock_guard<std::mutex> g(lock);
    if (cancelled.load()) return false;
    lines.push_back(std::move(line));
    return true;
}

// Lines and flags are taken under one lock, so they belong to the same moment. Lines leave in the
// order they were added, and a null out discards them; either flag pointer may be null too.
void PostingJob::Drain(std::vector<std::u16string>* out, bool* finishedNow, bool* errorNow) {
    std::lock_guard<std::mutex> g(lock);
    while (!lines.empty()) {
        if (out) out->push_back(std::move(lines.front()));
        lines.pop_front();
    }
    if (finishedNow) *finishedNow = finished;
    if (errorNow) *errorNow = connectionError;
}

// Every path, failed or cancelled, runs on to the two closing steps, which tell the menu and Reap
// that the worker is through. On Linux, setpriority with a thread id lowers this thread alone and
// not the game's.
void PostScoreToServer(PostingJob& job) {
    // Lets the game draw first; a failure to lower it changes nothing else.
    setpriority(PRIO_PROCESS, gettid(), 19);

    // A post that may not have arrived: the player may try again. check adds
    // the advice to look at the connection and the setting.
    auto failed = [&job](const std::string& message, bool check = true) {
        LogPrintf("Score post failed: %s\n", message.c_str());
        // Pushes to lines directly because the lock is already held: AddLine would lock the same
        // std::mutex again and hang. One lock over the text and connectionError also keeps the
        // menu from seeing one without the other.
        std::lock_guard<std::mutex> g(job.lock);
        if (job.cancelled.load()) return;
        std::u16string line = Line(Cut(message, kReplyBytes));
        // Messages are written in lower case for the log; on screen the first letter becomes a
        // capital by subtracting 32, so 't' (116) becomes 'T' (84).
        if (!line.empty() && line[0] >= u'a' && line[0] <= u'z') line[0] = char16_t(line[0] - 32);
        job.lines.push_back(std::move(line));
        if (check) job.lines.push_back(Text("PostingMenu_Text_Check"));
        job.connectionError = true;
    };

    std::string base, why;
    if (!ParseScoreServer(job.server.c_str(), &base, &why)) {
        failed(why + " (\"Score server\" in [Settings] of Wobblemunk.ini)");
    } else {
        plat::HttpRequest request;
        // The same query goes into the address and into the body.
        request.url = base + kScorePagePath + "?" + job.query;
        request.body = job.query;
        request.headers = {"Accept: text/*,*/*", "User-Agent: Wobblemunk online client.",
                           "Content-type: application/x-httpd-cgi"};
        request.agent = "Wobblemunk online session";
        request.referer = "Wobblemunk game";
        request.maxReply = kReplyBytes;
        // Points into the job, which must therefore outlive the request; the shared pointer held
        // by RunPostingJob ensures that.
        request.cancel = &job.cancelled;
        request.onConnected = [&job] { job.AddLine(Text("PostingMenu_Text_Sending")); };

        job.AddLine(Text("PostingMenu_Text_Connection"));
        const plat::HttpReply reply = plat::HttpPerform(request);
        // What the server said counts before how the transfer ended: an "OK"
        // whose connection closed early was still taken.
        if (reply.cancelled || job.cancelled.load()) {
            LogPrintf("Score post cancelled\n");
        } else if (reply.status != 0 && (reply.status < 200 || reply.status > 299)) {
            // Reached only with a real status outside 200 to 299; 404, for example, shows "HTTP
            // status 404". Status 0 goes on to the branches below. The flag set here makes the
            // menu offer another try.
            LogPrintf("Score server answered with HTTP status %ld\n", reply.status);
            std::lock_guard<std::mutex> g(job.lock);
            if (!job.cancelled.load()) {
                job.lines.push_back(AnsiToWide("HTTP status " + std::to_string(reply.status)));
                job.lines.push_back(Text("PostingMenu_Text_Error"));
                job.connectionError = true;
            }
        } else if (!reply.done && reply.body.empty()) {
            // Nothing of the answer itself to show.
            if (reply.cutShort)
                failed("the server's reply was cut short", false);
            else if (reply.tooLong)
                failed("the server's reply is too long", false);
            else
                failed(reply.error);
        } else {
            if (!reply.done) LogPrintf("Score post: %s after the reply began\n", reply.error.c_str());
            // Takes the reply only up to its first line break, tab or zero byte and drops other
            // control characters, so trailing output cannot spoil the comparisons below.
            std::string first;
            for (unsigned char c : reply.body) {
                if (c == '\n' || c == '\r' || c == '\t' || c == 0) break;
                if (c < 0x20 || c == 0x7F) continue;
                first.push_back(char(c));
            }
            LogPrintf("Server returned: %s\n", first.c_str());
            job.AddLine(Text("PostingMenu_Text_ServerReturned") + AnsiToWide(first));
            // Refusals that explain themselves: the line just added already shows them, so no
            // further text follows. The whole line must match, in either case. connectionError
            // stays false for an answer like this, since the server was reached.
            static const char* const kKnown[] = {"File score.txt does not exist!", "Could not write to file!",
                                                 "CRC is wrong!", "This score is already exists."};
            bool known = false;
            for (const char* k : kKnown) known = known || strcasecmp(first.c_str(), k) == 0;
            if (known) {
            } else if (strcasecmp(first.c_str(), "OK") == 0) {
                job.AddLine(Text("PostingMenu_Text_Ok"));
                // Holds back finished for up to a second after the success text; a cancel cuts the
                // wait short.
                Wait(job, 1000);
            } else {
                job.AddLine(Text("PostingMenu_Text_Error"));
            }
        }
    }
    {
        // finished is set after the last line was added, so a Drain that reports it has also taken
        // every line. A cancelled job never reports it.
        std::lock_guard<std::mutex> g(job.lock);
        if (!job.cancelled.load()) job.finished = true;
    }
    // Set even for a cancelled job, or Reap would keep its worker in the list. It is the last
    // access to the job here, so the join that follows has little left to wait for.
    job.workerDone.store(true);
}

void StartPostingWorker(std::shared_ptr<PostingJob> job) {
    plat::HttpGlobalInit();
    // Reap takes the workers' lock itself, so it must run before the lock below.
    PostingWorkers::Reap();
    std::lock_guard<std::mutex> g(Workers.lock);
    Worker w;
    w.job = job;
    // Started and listed under one lock, so a shutdown cannot come in between and miss the new
    // thread.
    w.thread = std::thread(RunPostingJob, job);
    Workers.All().push_back(std::move(w));
}

std::shared_ptr<PostingJob> StartPostingThread() {
    auto job = std::make_shared<PostingJob>();
    // The query and the server must be complete before the worker starts, because it reads both
    // without a lock.
    job->query = BuildScoreQuery(CurrentScoreFields());
    job->server = FieldText(Settings.ScoreServer, sizeof Settings.ScoreServer);
    StartPostingWorker(job);
    return job;
}

namespace PostingWorkers {

// Includes workers that have ended but are not reaped yet.
int Count() {
    std::lock_guard<std::mutex> g(Workers.lock);
    return int(Workers.All().size());
}

void Reap() {
    std::vector<Worker> ended;
    {
        std::lock_guard<std::mutex> g(Workers.lock);
        auto& all = Workers.All();
        for (auto it = all.begin(); it != all.end();) {
            if (it->job->workerDone.load()) {
                // Moved out before the erase, so the element erased no longer owns a running or
                // joinable thread. The joins happen after the lock is released and do not hold up
                // other users of the list.
                ended.push_back(std::move(*it));
                it = all.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (Worker& w : ended) w.thread.join();
}

void CancelAndJoinAll() {
    std::vector<Worker> all;
    {
        std::lock_guard<std::mutex> g(Workers.lock);
        // The swap empties the list, so a second call finds nothing to join and logs nothing.
        all.swap(Workers.All());
    }
    // Cancels all of them before joining the first, so they wind down side by side and the wait is
    // that of the slowest, not the sum.
    for (Worker& w : all) w.job->Cancel();
    for (Worker& w : all) w.thread.join();
    if (!all.empty()) LogPrintf("Score posting stopped for the shutdown\n");
}

}  // namespace PostingWorkers
