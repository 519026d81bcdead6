#pragma once
// The online score post: the values of the form, the query the server
// reads, the server's address from the settings, and the job a worker
// thread fills while the posting screen drains it once per frame.

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// What the form sends; text fields as typed (ISO-8859-1).
struct ScoreFields {
    std::string name;  // at most 31 characters
    int score = 0;
    std::string age;      // at most 31
    std::string email;    // at most 31
    std::string country;  // at most 31
    std::string comment;  // at most 255
};

// What the form holds beside the settings, for as long as the program
// runs; never saved.
struct ScorePostForm {
    int score = 0;           // the score to post, set by the high-score table
    char comment[256] = {};  // typed into the form
};
extern ScorePostForm PostForm;

constexpr const char* kScorePagePath = "/hiscores/Wobblemunk/score.php3";
constexpr const char* kHiscorePagePath = "/games/Wobblemunk/hiscore.php";

// Letters, digits and - . _ ~ stay; every other byte becomes %XX.
std::string PercentEncode(const std::string& raw);
// 32 lowercase hex digits of the MD5 of the raw values, in the order name,
// score, age, e-mail, country, comment.
std::string ScoreCheckValue(const ScoreFields& f);
// "name=...&score=...&age=...&e=...&c=...&comm=...&crc=..." with every
// text percent-encoded (fields cut to their sizes first); logged.
std::string BuildScoreQuery(const ScoreFields& f);
// The form's values from the settings and PostForm.
ScoreFields CurrentScoreFields();

// The "Score server" setting as "scheme://host[:port]" when it is an http
// or https address of a host name or bracketed IPv6 address with an
// optional port and nothing else; false (why says what is wrong) if not.
bool ParseScoreServer(const char* setting, std::string* base, std::string* why);

// Everything the worker and the posting screen share. The worker writes
// lines and flags only under the lock and only while not cancelled.
struct PostingJob {
    std::string query;   // complete before the worker starts, read-only after
    std::string server;  // the setting as given
    std::atomic<bool> cancelled{false};
    std::atomic<bool> workerDone{false};  // the worker's very last step

    std::mutex lock;
    std::deque<std::u16string> lines;
    bool finished = false;
    bool connectionError = false;

    // Appends a line unless cancelled; false when cancelled.
    bool AddLine(std::u16string line);
    // Takes the queued lines; reports the flags as they are now.
    void Drain(std::vector<std::u16string>* out, bool* finishedNow, bool* errorNow);
    void Cancel() { cancelled.store(true); }
};

// The worker's body: one post of job.query to the server in job.server.
void PostScoreToServer(PostingJob& job);

// A new job on the current values and the setting, its worker started.
std::shared_ptr<PostingJob> StartPostingThread();
// Starts a worker on a job made by the caller (tests give their own server).
void StartPostingWorker(std::shared_ptr<PostingJob> job);

namespace PostingWorkers {
// Workers that have not been joined yet.
int Count();
// Joins the workers that have ended.
void Reap();
// Cancels every job and joins every worker (the start of the shutdown,
// while the log and the texts still stand).
void CancelAndJoinAll();
}  // namespace PostingWorkers
