#include "ChildProcess.h"
#include "history/HistoryDatabase.h"
#include "history/HistoryWriter.h"
#include "history/PendingRecords.h"
#include "history/KeptProgress.h"
#include "history/ShapeSummary.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <stop_token>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Problem = HistoryDatabase::Problem;

// The time shown depends on the flavor alone: flavor 2 gives 1765900002000, and two records of one
// flavor share a time. A find time of -1 stands for no find.
ChordRecord Record(const char* root, int flavor, int stringSet, int inversion, ChordResult result, long findMs = -1)
{
    ChordRecord r;
    r.shownAt = 1765900000000 + flavor * 1000;
    r.root = root;
    r.flavor = flavor;
    r.stringSet = stringSet;
    r.inversion = inversion;
    r.guessSeconds = 5;
    r.hintSeconds = 1;
    r.result = result;
    r.findMs = findMs;
    return r;
}

// Reading that breaks off at damage still returns the records met before it, so a test that cares
// must look at ReadError() as well.
std::vector<ChordRecord> ReadAll(const HistoryDatabase& history)
{
    std::vector<ChordRecord> records;
    history.ForEach([&records](const ChordRecord& r) { records.push_back(r); });
    return records;
}

// A file that cannot be opened gives an empty string, not a failure.
std::string FileText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs SQL on a file as another program would.
void RunSql(const fs::path& file, const std::string& sql)
{
    // sqlite3_open makes a file that does not exist but not its folder, so callers create the
    // folder first.
    sqlite3* db = nullptr;
    // A failed ASSERT leaves only this helper; the calling test runs on.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// The command-line view's output and exit status.
struct ToolRun {
    std::string out;
    int status = -1;
};
ToolRun RunTool(const std::string& arguments, const std::string& as = "")
{
    ToolRun run;
    if (FILE* pipe = popen((as + std::string(OSTREL_HISTORY_TOOL) + " " + arguments + " 2>&1").c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe))
            run.out += buffer;
        const int status = pclose(pipe);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return run;
}

// Gives -1 when the file cannot be opened, the SQL is refused or no row comes back, so a failed
// query does not pass for a count of 0.
int QueryInt(const fs::path& file, const char* sql)
{
    sqlite3* db = nullptr;
    int value = -1;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
        value = sqlite3_column_int(statement, 0);
    // The statement goes first: sqlite3_close refuses a connection that still has one. Both calls
    // accept null, which covers a failure at any step above.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return value;
}

class History : public ::testing::Test {
public:
    // The command-line view as a user who may read the record but not write it or its folder: root runs it as
    // nobody; anyone else takes the write bits away.
    ToolRun RunToolReadOnly(const std::string& arguments) const
    {
        const fs::path folder = File().parent_path();
        if (geteuid() == 0) {
            fs::permissions(dir, fs::perms(0755));
            fs::permissions(folder, fs::perms(0755));
            fs::permissions(File(), fs::perms(0644));
            return RunTool(arguments + " '" + File().string() + "'", "setpriv --reuid=65534 --regid=65534 --clear-groups ");
        }
        fs::permissions(File(), fs::perms(0444));
        fs::permissions(folder, fs::perms(0555));
        ToolRun run = RunTool(arguments + " '" + File().string() + "'");
        fs::permissions(folder, fs::perms(0755));
        return run;
    }

protected:
protected:
    void SetUp() override { dir = MakeTempDir(); }
    void TearDown() override { fs::remove_all(dir); }

    std::unique_ptr<HistoryDatabase> Open(Problem& problem, std::string& message) const
    {
        return HistoryDatabase::Open(File().string(), problem, message);
    }
    // The ostrel folder does not exist after SetUp. HistoryDatabase::Open makes it, while tests
    // that place a file there themselves must create it first.
    fs::path File() const { return fs::path(dir) / "ostrel" / "history.sqlite"; }

    // A record of that many chords, closed (its log folded back into the file).
    void WriteChords(int count) const
    {
        Problem problem;
        std::string message;
        auto history = Open(problem, message);
        ASSERT_TRUE(history) << message;
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(history->Append(Record("C", i % 18, i % 3, i % 4, ChordResult::Knew), message)) << message;
    }
    // Overwrites one page of the file (0 the first) with bytes no page holds.
    void DamagePage(int page) const
    {
        // Pages count from 0 here but from 1 in SQLite, so page 5 is SQLite's sixth and starts at
        // byte 20480 when pages are 4096 bytes.
        const int pageSize = QueryInt(File(), "PRAGMA page_size");
        // Opening for reading as well as writing keeps the contents; writing alone would empty the
        // file.
        std::fstream file(File(), std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(static_cast<std::streamoff>(page) * pageSize);
        const std::string garbage(static_cast<std::size_t>(pageSize), '\xff');
        file.write(garbage.data(), pageSize);
    }

    std::string dir;
};

TEST_F(History, RecordsAreKeptAcrossOpeningsInTheOrderWritten)
{
    std::vector<ChordRecord> written{Record("Eb", 2, 1, 3, ChordResult::Found, 2150),
                                     Record("F#", 0, 0, 0, ChordResult::NotFound),
                                     Record("Bbb", 5, 2, 1, ChordResult::Knew)};
    // A progression's change: F#maj7 after Bb7 in its third inversion.
    written[1].previousRoot = "Bb";
    written[1].previousFlavor = 1;
    written[1].previousInversion = 3;
    Problem problem;
    std::string message;
    {
        auto history = Open(problem, message);
        ASSERT_TRUE(history) << message;
        EXPECT_EQ(problem, Problem::None);
        for (const ChordRecord& r : written)
            ASSERT_TRUE(history->Append(r, message)) << message;
    }
    auto again = Open(problem, message);
    ASSERT_TRUE(again) << message;
    EXPECT_EQ(ReadAll(*again), written);
    EXPECT_EQ(again->Count(), 3);
}

// A file of the first schema, as it lies on disk, is read as it is and written on.
TEST_F(History, AFileOfTheFirstSchemaIsReadAndKeptOn)
{
    fs::create_directories(File().parent_path());
    RunSql(File(), FileText(fs::path(OSTREL_TEST_DATA) / "schema-v1.sql"));
    Problem problem;
    std::string message;
    auto history = Open(problem, message);
    ASSERT_TRUE(history) << message;
    const std::vector<ChordRecord> records = ReadAll(*history);
    ASSERT_EQ(records.size(), 2u);
    ChordRecord first = Record("Eb", 2, 1, 3, ChordResult::Found, 2150);
    first.shownAt = 1765900000000;
    EXPECT_EQ(records[0], first);
    EXPECT_EQ(records[1].root, "F#");
    EXPECT_EQ(records[1].result, ChordResult::Ungraded);
    EXPECT_EQ(records[1].findMs, -1);
    ChordRecord change = Record("C", 1, 0, 0, ChordResult::Missed);
    change.previousRoot = "G";
    change.previousFlavor = 1;
    change.previousInversion = 0;
    EXPECT_TRUE(history->Append(change, message)) << message;
    EXPECT_EQ(history->Count(), 3);
    EXPECT_EQ(ReadAll(*history).back(), change) << "the first schema's file takes the changes too";
    EXPECT_EQ(ReadAll(*history).front().previousRoot, "") << "its old chords have none";
    history.reset();
    EXPECT_EQ(QueryInt(File(), "PRAGMA application_id"), 0x4F737472) << "marked as a practice record";
    EXPECT_EQ(QueryInt(File(), "SELECT count(*) FROM sqlite_master WHERE type = 'index'"), 0)
        << "the index no query used is gone";
}

// Another program's SQLite file where the record belongs is moved aside as it was, byte for byte.
TEST_F(History, AnotherProgramsDatabaseIsMovedAsideUntouched)
{
    // Each file differs from a practice record in its own way: a foreign table only, a foreign
    // table with a plausible version number, and a table of the right name under another
    // application's id.
    for (const char* sql : {"CREATE TABLE notes (text TEXT); INSERT INTO notes VALUES ('mine');",
                            "CREATE TABLE notes (text TEXT); PRAGMA user_version = 1;",
                            "CREATE TABLE chords (id INTEGER PRIMARY KEY); PRAGMA application_id = 1234;"}) {
        SCOPED_TRACE(sql);
        // SetUp runs once for the whole test, so each case clears away the files of the one
        // before.
        fs::remove_all(dir);
        fs::create_directories(File().parent_path());
        RunSql(File(), sql);
        const std::string before = FileText(File());
        Problem problem;
        std::string message;
        // Comes before Open(), which moves the file: reading alone must refuse it and leave it in
        // place.
        EXPECT_FALSE(HistoryDatabase::OpenToRead(File().string(), message));
        auto history = Open(problem, message);
        ASSERT_TRUE(history) << message;
        EXPECT_EQ(problem, Problem::NotADatabase);
        EXPECT_NE(message.find("another program's file"), std::string::npos) << message;
        // Comparing inside EXPECT_TRUE keeps a failure from printing the whole binary file.
        EXPECT_TRUE(FileText(history->MovedTo()) == before) << "the other program's file was changed";
        EXPECT_TRUE(history->Append(Record("C", 0, 0, 0, ChordResult::Knew), message)) << message;
    }
}

// A FIFO, a folder or a device where the record belongs is never opened: opening a FIFO would wait for good.
TEST_F(History, WhatIsNotARegularFileIsNeverOpened)
{
    fs::create_directories(File().parent_path());
    // Nobody holds the other end of the FIFO, so a reader that opened it would hang this test
    // instead of failing it.
    ASSERT_EQ(mkfifo(File().c_str(), 0600), 0);
    Problem problem;
    std::string message;
    EXPECT_FALSE(Open(problem, message));
    EXPECT_EQ(problem, Problem::NotAFile);
    EXPECT_NE(message.find("not a regular file"), std::string::npos) << message;
    EXPECT_FALSE(HistoryDatabase::OpenToRead(File().string(), message));
    KeptProgress kept(File().string(), [](std::int64_t ms) { return ms / 86400000; });
    EXPECT_NE(kept.ReadNow().problem.find("not a regular file"), std::string::npos);
    const ToolRun tool = RunTool("'" + File().string() + "'");
    EXPECT_EQ(tool.status, 1);
    EXPECT_NE(tool.out.find("not a regular file"), std::string::npos) << tool.out;
    EXPECT_TRUE(fs::is_fifo(File())) << "left where it was";
}

// The page that holds the records overwritten: every reader says the record is damaged, none passes part of it
// for the whole.
TEST_F(History, ADamagedPageIsSaidWhereverTheRecordIsRead)
{
    WriteChords(1000);
    // Makes sure that page 5 lies well inside the file. Page 0, with the header and the schema,
    // stays whole, which is why opening still succeeds below.
    ASSERT_GT(QueryInt(File(), "PRAGMA page_count"), 8);
    DamagePage(5);
    std::string message;
    auto history = HistoryDatabase::OpenToRead(File().string(), message);
    ASSERT_TRUE(history) << message;
    const std::vector<ChordRecord> records = ReadAll(*history);
    EXPECT_LT(records.size(), 1000u);
    EXPECT_NE(history->ReadError().find("damaged"), std::string::npos) << history->ReadError();
    std::string report;
    EXPECT_FALSE(history->Check(report));
    EXPECT_NE(report.find("damaged"), std::string::npos) << report;
    history.reset();

    KeptProgress kept(File().string(), [](std::int64_t ms) { return ms / 86400000; });
    const ProgressFigures figures = kept.ReadNow();
    // The report must count just the records that ForEach could deliver, and name the damage
    // beside them.
    EXPECT_EQ(figures.records, static_cast<int>(records.size()));
    EXPECT_NE(figures.problem.find("damaged"), std::string::npos) << figures.problem;
    // Each option brings its own trailing space, so the empty one leaves the path alone on the
    // line.
    for (const char* option : {"", "--shapes ", "--check "}) {
        const ToolRun tool = RunTool(option + ("'" + File().string() + "'"));
        EXPECT_EQ(tool.status, 1) << option;
        EXPECT_NE(tool.out.find("damaged"), std::string::npos) << option << tool.out;
    }
}

// What cannot be a practice history is moved aside, whole, and a new one begins; nothing is deleted.
TEST_F(History, ADamagedFileIsMovedAsideAndANewOneBegins)
{
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"text", "these are my notes, not a database\n"},
        {"a cut-off database", std::string("SQLite format 3\0", 16) + std::string(4000, '\x5a')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir);
        fs::create_directories(File().parent_path());
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before Open() looks.
        std::ofstream(File(), std::ios::binary) << c.bytes;
        Problem problem;
        std::string message;
        auto history = Open(problem, message);
        ASSERT_TRUE(history) << message;
        // The same problem value as for another program's file; only the message tells the two
        // apart.
        EXPECT_EQ(problem, Problem::NotADatabase);
        EXPECT_NE(message.find("was damaged"), std::string::npos) << message;
        ASSERT_FALSE(history->MovedTo().empty());
        EXPECT_TRUE(FileText(history->MovedTo()) == c.bytes) << "the damaged file was not kept whole";
        EXPECT_TRUE(history->Append(Record("C", 0, 0, 0, ChordResult::Ungraded), message)) << message;
    }
}

TEST_F(History, AFileFromANewerOstrelIsLeftAsItIs)
{
    fs::create_directories(File().parent_path());
    RunSql(File(), "CREATE TABLE chords (id INTEGER PRIMARY KEY, other TEXT); PRAGMA user_version = 7;");
    const std::string before = FileText(File());
    Problem problem;
    std::string message;
    // Unlike a damaged file, a newer one is not moved aside: no database comes back, and the same
    // path must still hold the same bytes.
    EXPECT_FALSE(Open(problem, message));
    EXPECT_EQ(problem, Problem::NewerSchema);
    EXPECT_NE(message.find("newer Ostrel"), std::string::npos) << message;
    EXPECT_TRUE(FileText(File()) == before) << "the file was changed";
    EXPECT_FALSE(HistoryDatabase::OpenToRead(File().string(), message));
}

TEST_F(History, AFileThatCannotBeMadeSaysWhy)
{
    Problem problem;
    std::string message;
    // Nobody can create a folder under /proc, not even root, so this fails whatever rights the
    // tests run with.
    EXPECT_FALSE(HistoryDatabase::Open("/proc/ostrel-history/history.sqlite", problem, message));
    EXPECT_EQ(problem, Problem::ReadOnly);
    EXPECT_NE(message.find("cannot be opened"), std::string::npos) << message;
}

// Another program holding the file's write lock delays a record by at most the wait, and the record is then
// refused with a reason, not lost silently; once the lock is let go, writing goes on.
TEST_F(History, ALockHeldElsewhereRefusesTheRecordWithAReason)
{
    Problem problem;
    std::string message;
    auto history = Open(problem, message);
    ASSERT_TRUE(history) << message;
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
    // Takes the write lock and holds it until the COMMIT below.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(history->Append(Record("C", 0, 0, 0, ChordResult::Found, 900), message));
    EXPECT_NE(message.find("could not be written"), std::string::npos) << message;
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The same handle is used again: a refused record must not leave it unusable.
    EXPECT_TRUE(history->Append(Record("C", 0, 0, 0, ChordResult::Found, 900), message)) << message;
}

// Another program holds the write lock across chords' ends, and before the file is even opened: the records wait,
// the trouble is said once, and every record is in the file once the lock goes.
TEST_F(History, TheWriterKeepsWhatALockRefusesAndWritesItLater)
{
    fs::create_directories(File().parent_path());
    RunSql(File(), FileText(fs::path(OSTREL_TEST_DATA) / "schema-v1.sql")); // no WAL yet: the lock stops readers too
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    // The writer may report from a thread of its own, so the lines are guarded. Both the mutex and
    // the list are declared before the writer and so outlive it.
    std::mutex mutex;
    std::vector<std::string> said;
    {
        HistoryWriter writer(File().string(), [&](const std::string& line) {
            const std::lock_guard lock(mutex);
            said.push_back(line);
        });
        for (int i = 0; i < 4; ++i) {
            writer.Append(Record("C", i, 0, 0, ChordResult::Knew));
            // Four waits of 400 ms keep the lock in place for about 1.6 seconds while chords go on
            // ending.
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
        }
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        // In WAL mode BEGIN IMMEDIATE stops other writers but not readers, so this second lock
        // refuses records in another way than the first.
        ASSERT_EQ(sqlite3_exec(other, "PRAGMA journal_mode=WAL; BEGIN IMMEDIATE", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        writer.Append(Record("D", 5, 0, 0, ChordResult::Knew)); // refused in the middle of the run, too
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    } // closing writes what still waits
    sqlite3_close(other);
    Problem problem;
    std::string message;
    auto history = Open(problem, message);
    ASSERT_TRUE(history) << message;
    const std::vector<ChordRecord> records = ReadAll(*history);
    ASSERT_EQ(records.size(), 2u + 5u) << "two from before, five of this run";
    // Records 0 and 1 come from the sample file, 2 to 5 are the four in C, and 6 is the one in D.
    EXPECT_EQ(records[2].flavor, 0) << "in the order played";
    EXPECT_EQ(records[6].root, "D");
    const std::lock_guard lock(mutex);
    ASSERT_FALSE(said.empty());
    // There are two locks, so at most two lines; a single one is accepted, since the second lock
    // follows straight on the first.
    EXPECT_LE(said.size(), 2u) << "once for each spell of trouble";
    EXPECT_NE(said[0].find("written once it can be"), std::string::npos) << said[0];
}

// Another program holds the write lock through the exit: the exit does not wait for it, and the records are kept
// beside the file for the next writer, which writes them first, in order, once.
TEST_F(History, RecordsALockRefusesAtTheExitAreKeptForTheNextStart)
{
    WriteChords(2);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    std::chrono::steady_clock::duration closing{};
    {
        auto writer = std::make_unique<HistoryWriter>(File().string(), nullptr);
        for (int i = 0; i < 4; ++i)
            writer->Append(Record("E", i, 1, 0, ChordResult::Missed));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const auto before = std::chrono::steady_clock::now();
        testing::internal::CaptureStderr();
        writer.reset();
        closing = std::chrono::steady_clock::now() - before;
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("kept in"), std::string::npos) << said;
    }
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(closing).count(), 800)
        << "the exit waited for the lock (a second's wait at least)";
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    ASSERT_TRUE(fs::exists(PendingPath(File().string())));
    {
        HistoryWriter next(File().string(), nullptr);
        next.Append(Record("F", 2, 2, 0, ChordResult::Knew));
    }
    Problem problem;
    std::string message;
    auto history = Open(problem, message);
    ASSERT_TRUE(history) << message;
    const std::vector<ChordRecord> records = ReadAll(*history);
    ASSERT_EQ(records.size(), 2u + 4u + 1u);
    EXPECT_EQ(records[2].root, "E");
    EXPECT_EQ(records[5].flavor, 3) << "in the order played";
    EXPECT_EQ(records[5].result, ChordResult::Missed);
    EXPECT_EQ(records[6].root, "F");
    EXPECT_FALSE(fs::exists(PendingPath(File().string()))) << "written once, then gone";
}

// Damage where new records go: the writer checks the file, keeps what can be read in a new one, moves the damaged
// file aside whole, says so once, and writes on.
TEST_F(History, TheWriterRebuildsAFileDamagedWhereRecordsGo)
{
    WriteChords(1000);
    // Counting from 0, the last page is the page count less one. WriteChords() has closed the
    // file, so the damage lands in the file itself and no log can cover it.
    DamagePage(QueryInt(File(), "PRAGMA page_count") - 1); // the last leaf: where a new row goes
    // Read only after the writer's scope has closed, so it needs no lock here.
    std::vector<std::string> said;
    {
        HistoryWriter writer(File().string(), [&said](const std::string& line) { said.push_back(line); });
        writer.Append(Record("D", 5, 0, 0, ChordResult::Found, 800));
    }
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find("moved to"), std::string::npos) << said[0];
    Problem problem;
    std::string message;
    auto history = Open(problem, message);
    ASSERT_TRUE(history) << message;
    const std::vector<ChordRecord> records = ReadAll(*history);
    EXPECT_TRUE(history->ReadError().empty()) << history->ReadError();
    ASSERT_GT(records.size(), 900u) << "what could be read was kept";
    // All 1000 old records and the new one would make 1001, so at least one must have been lost
    // with the damaged page.
    EXPECT_LT(records.size(), 1001u);
    EXPECT_EQ(records.back().root, "D") << "and the new record written after it";
    int aside = 0;
    for (const auto& entry : fs::directory_iterator(File().parent_path())) {
        const std::string name = entry.path().filename().string();
        // The journal files moved along with the database share its prefix, so they are left out
        // of the count.
        aside += name.starts_with("history.sqlite.damaged-") && !name.ends_with("-wal") && !name.ends_with("-shm");
    }
    EXPECT_EQ(aside, 1) << "one damaged file moved aside (with its journal beside it)";
}

// Two Ostrels writing at once: both sets of records are kept.
TEST_F(History, TwoWritersAtOnceKeepEveryRecord)
{
    Problem problem;
    std::string message;
    // The handle closes at once. With the file already set up, the two threads compete only over
    // writing records.
    ASSERT_TRUE(Open(problem, message)) << message; // made and migrated once
    // Each thread opens its own handle and counts into its own number, so the threads share
    // nothing but the file. If opening fails, all 150 records count as failures.
    const auto write = [this](const char* root, int& failures) {
        Problem p;
        std::string m;
        auto history = Open(p, m);
        for (int i = 0; i < 150; ++i)
            failures += history && history->Append(Record(root, i % 18, i % 3, i % 4, ChordResult::Knew), m) ? 0 : 1;
    };
    int failuresA = 0, failuresB = 0;
    // std::thread copies its arguments; std::ref lets each thread reach the counter out here.
    std::thread a(write, "A", std::ref(failuresA)), b(write, "B", std::ref(failuresB));
    a.join();
    b.join();
    EXPECT_EQ(failuresA + failuresB, 0);
    int fromA = 0, fromB = 0;
    Open(problem, message)->ForEach([&](const ChordRecord& r) { (r.root == "A" ? fromA : fromB)++; });
    EXPECT_EQ(fromA, 150);
    EXPECT_EQ(fromB, 150);
}

// The report kept between readings adds what was written since, by any program, and is never counted twice: a
// replaced or vanished file is read afresh.
TEST_F(History, KeptProgressAddsWhatIsNewAndReadsAReplacedFileAfresh)
{
    // Days are whole multiples of 86400000 ms since 1970: 1765900000000 falls on day 20438. One
    // object serves every reading below, so what it keeps from one to the next is under test.
    KeptProgress kept(File().string(), [](std::int64_t ms) { return ms / 86400000; });
    const auto expect = [&kept](int records, int lastRun, const char* when) {
        const ProgressFigures figures = kept.ReadNow();
        EXPECT_EQ(figures.records, records) << when;
        EXPECT_EQ(figures.lastRun.chords, lastRun) << when;
        // Holds because the records in the file at each reading all fall on one day.
        EXPECT_EQ(figures.days.empty() ? 0 : figures.days.back().chords, records) << when;
        EXPECT_TRUE(figures.problem.empty()) << when << ": " << figures.problem;
    };
    expect(0, 0, "no file yet");

    Problem problem;
    std::string message;
    {
        auto writer = Open(problem, message);
        auto other = Open(problem, message); // another Ostrel on the same file
        ASSERT_TRUE(writer && other) << message;
        writer->Append(Record("C", 0, 0, 0, ChordResult::Found, 900), message);
        writer->Append(Record("D", 1, 0, 0, ChordResult::NotFound), message);
        expect(2, 2, "first reading");
        // Reading ahead must not make the next reading count the first two records again: it
        // expects 3, not 5.
        kept.ReadAhead();
        other->Append(Record("E", 2, 1, 0, ChordResult::Knew), message);
        expect(3, 3, "after a record of another program");
        expect(3, 3, "nothing new");
    }

    // Both handles have closed with the scope above, and removing the folder takes any journal
    // files with it.
    fs::remove_all(File().parent_path());
    {
        auto fresh = Open(problem, message);
        ASSERT_TRUE(fresh) << message;
        ChordRecord later = Record("G", 5, 2, 1, ChordResult::Missed);
        // A day later than the records before, so old figures left in the report would show beside
        // the new day.
        later.shownAt += 86400000;
        fresh->Append(later, message);
        expect(1, 1, "a new file in its place");
    }
    fs::remove_all(File().parent_path());
    expect(0, 0, "the file gone");
}

TEST(ShapeSummaries, CountEachShapeAcrossRootsWithTheMedianFind)
{
    ShapeSummaries summaries;
    for (const ChordRecord& r :
         {Record("C", 0, 1, 0, ChordResult::Found, 3000), Record("Eb", 0, 1, 0, ChordResult::Found, 1000),
          Record("G", 0, 1, 0, ChordResult::NotFound), Record("A", 0, 1, 0, ChordResult::Found, 2000),
          Record("D", 0, 1, 0, ChordResult::Found, 4000), Record("C", 2, 0, 3, ChordResult::Ungraded),
          Record("C", 2, 0, 3, ChordResult::Knew), Record("C", 2, 0, 3, ChordResult::Missed)})
        summaries.Add(r);
    // Roots do not split a shape: C, Eb, G, A and D make one entry of five chords. Knew and Found
    // count as known, so four of five give 0.8. Its finds in order are 1000, 2000, 3000 and 4000,
    // which makes 2000 the lower middle one.
    const std::vector<ShapeSummary> result = summaries.Result();
    ASSERT_EQ(result.size(), 2u);
    EXPECT_EQ(result[0].flavor, 0);
    EXPECT_EQ(result[0].chords, 5);
    EXPECT_EQ(result[0].known, 4);
    EXPECT_DOUBLE_EQ(result[0].KnownShare(), 0.8);
    EXPECT_EQ(result[0].medianFindMs, 2000) << "the lower of the two middle finds";
    EXPECT_EQ(result[1].chords, 3);
    // The ungraded chord counts among the three but not among the graded, and no chord of this
    // shape was found, so there is no median.
    EXPECT_EQ(result[1].graded, 2);
    EXPECT_EQ(result[1].known, 1);
    EXPECT_EQ(result[1].medianFindMs, -1);
}

// The command-line view prints what the file holds, and never changes it.
TEST_F(History, TheCommandLineViewPrintsRecordsAndShapes)
{
    fs::create_directories(File().parent_path());
    RunSql(File(), FileText(fs::path(OSTREL_TEST_DATA) / "schema-v1.sql"));
    const std::string before = FileText(File());
    const auto run = [](const std::string& arguments) { return RunTool(arguments).out; };
    const std::string chords = run("'" + File().string() + "'");
    EXPECT_EQ(chords.substr(0, chords.find('\n')),
              "shown_at\troot\tflavor\tstring_set\tinversion\tguess_seconds\thint_seconds\tresult\tfind_ms\tprev_root"
              "\tprev_flavor\tprev_inversion");
    // A file of the first version, read as it stands: no chord before any.
    EXPECT_NE(chords.find("\tEb\tmin7\t1\t3\t5\t1\tfound\t2150\t\t\t\n"), std::string::npos) << chords;
    EXPECT_NE(chords.find("\tF#\tmaj7\t0\t0\t5\t1\tungraded\t\t\t\t\n"), std::string::npos) << chords;
    const std::string shapes = run("--shapes '" + File().string() + "'");
    EXPECT_NE(shapes.find("min7\t1\t3\t1\t1\t1\t1.00\t2150\t5th String (A)\t7th in Bass\n"), std::string::npos)
        << shapes;
    EXPECT_NE(shapes.find("maj7\t0\t0\t1\t0\t0\t\t\t6th String (E)\tRoot in Bass\n"), std::string::npos)
        << "no graded chord, no share" << shapes;
    EXPECT_EQ(RunTool("--check '" + File().string() + "'").status, 0);
    EXPECT_TRUE(FileText(File()) == before) << "the file was changed";
    EXPECT_NE(run("'" + dir + "/none.sqlite'").find("no practice history"), std::string::npos);
    EXPECT_EQ(RunTool("'" + File().string() + "' >/dev/full").status, 1) << "output that went nowhere";
}

// A copy of a record (in WAL mode, as Ostrel keeps it) read by the command-line view is left alone in its folder.
TEST_F(History, TheCommandLineViewLeavesNoFilesBesideACopy)
{
    {
        // Closing the database at the end of this scope folds the log into the main file, so
        // copying that one file takes the record along.
        Problem problem;
        std::string message;
        auto history = Open(problem, message);
        ASSERT_TRUE(history && history->Append(Record("C", 0, 0, 0, ChordResult::Knew), message)) << message;
    }
    const fs::path copy = fs::path(dir) / "copy" / "history.sqlite";
    fs::create_directories(copy.parent_path());
    fs::copy_file(File(), copy);
    EXPECT_EQ(RunTool("'" + copy.string() + "'").status, 0);
    // An ordinary connection to a WAL file makes -wal and -shm files next to it. A count of 1
    // means that the copy is alone in its folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(copy.parent_path()), fs::directory_iterator()), 1)
        << "-wal or -shm left beside it";
}

// A record the user may read but not write (another user's, a backup's) is read, not refused for a write it never asks.
TEST_F(History, TheCommandLineViewReadsARecordItCannotWrite)
{
    WriteChords(3);
    const ToolRun run = RunToolReadOnly("");
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 4) << "the header and three chords:\n" << run.out;
    const ToolRun shapes = RunToolReadOnly("--shapes");
    EXPECT_EQ(shapes.status, 0) << shapes.out;
}

// A reading asked to stop ends at the next record and says it was read only in part.
TEST_F(History, AReadingAskedToStopEndsAtTheNextRecord)
{
    WriteChords(50);
    std::string message;
    const auto history = HistoryDatabase::OpenToRead(File().string(), message);
    ASSERT_TRUE(history) << message;
    std::stop_source stop;
    int visited = 0;
    history->ForEach(
        [&](const ChordRecord&) {
            if (++visited == 10)
                stop.request_stop();
        },
        0, stop.get_token());
    EXPECT_EQ(visited, 10);
    EXPECT_NE(history->ReadError(), "") << "partial figures must not pass for the whole record";
}

} // namespace
