#include "history/HistoryDatabase.h"

#include "history/LocalTime.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// Each entry brings the schema from its index to the next version; the last is kSchemaVersion.
constexpr std::array<const char*, HistoryDatabase::kSchemaVersion> kMigrations{
    "CREATE TABLE chords ("
    " id INTEGER PRIMARY KEY,"
    " shown_at INTEGER NOT NULL,"   // milliseconds since the Unix epoch
    " root TEXT NOT NULL,"          // as spelled
    " flavor INTEGER NOT NULL,"     // row of the flavor table
    " string_set INTEGER NOT NULL," // 0 the bass on the 6th string, 1 the 5th, 2 the 4th
    " inversion INTEGER NOT NULL,"
    " guess_seconds INTEGER NOT NULL,"
    " hint_seconds INTEGER NOT NULL,"
    " result INTEGER NOT NULL," // ChordResult
    " find_ms INTEGER"          // NULL unless found by ear
    ");",
    // A progression's chord before this one: the change practised. NULL for drawn chords.
    "ALTER TABLE chords ADD COLUMN prev_root TEXT;"
    "ALTER TABLE chords ADD COLUMN prev_flavor INTEGER;"
    "ALTER TABLE chords ADD COLUMN prev_inversion INTEGER;",
};

// "Ostr": marks a file as a practice record, so another program's SQLite file is never taken for one. Files of
// the first version have none; they are known by their table and marked when next opened for writing.
constexpr int kApplicationId = 0x4F737472;

// A second is long enough for another Ostrel's write, short enough not to stall a run.
constexpr int kBusyWaitMs = 1000;

std::string ErrorText(sqlite3* db)
{
    return db ? sqlite3_errmsg(db) : "out of memory";
}

HistoryDatabase::Problem ProblemOf(int code)
{
    switch (code & 0xFF) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        return HistoryDatabase::Problem::NotADatabase;
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
        return HistoryDatabase::Problem::ReadOnly;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return HistoryDatabase::Problem::Locked;
    default:
        return HistoryDatabase::Problem::Other;
    }
}

// Runs statements without results; the SQLite result code.
int Execute(sqlite3* db, const char* sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// A prepared statement with one owner: finalized however the code that uses it ends.
class Statement {
public:
    Statement(sqlite3* db, const char* sql)
        : code(sqlite3_prepare_v2(db, sql, -1, &statement, nullptr))
    {
    }
    ~Statement() { sqlite3_finalize(statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // SQLITE_OK when it was prepared.
    int Prepared() const { return code; }
    operator sqlite3_stmt*() const { return statement; }

private:
    sqlite3_stmt* statement = nullptr;
    int code;
};

// The first column of a one-row query as a number.
int QueryInt(sqlite3* db, const char* sql, int& value)
{
    const Statement statement(db, sql);
    int code = statement.Prepared();
    if (code == SQLITE_OK) {
        code = sqlite3_step(statement);
        if (code == SQLITE_ROW) {
            value = sqlite3_column_int(statement, 0);
            code = SQLITE_OK;
        }
    }
    return code;
}

int UserVersion(sqlite3* db, int& version)
{
    return QueryInt(db, "PRAGMA user_version", version);
}

// What a file is, read from its header and its schema without changing either.
enum class Kind { New, Record, NotARecord };

int KindOf(sqlite3* db, Kind& kind)
{
    int id = 0, version = 0, objects = 0, chords = 0;
    int code = QueryInt(db, "PRAGMA application_id", id);
    if (code == SQLITE_OK)
        code = UserVersion(db, version);
    if (code == SQLITE_OK)
        code = QueryInt(db, "SELECT count(*) FROM sqlite_master", objects);
    if (code == SQLITE_OK)
        code = QueryInt(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'chords'", chords);
    if (code != SQLITE_OK)
        return code;
    if (id == kApplicationId || (id == 0 && version >= 1 && chords == 1))
        kind = Kind::Record;
    else if (id == 0 && version == 0 && objects == 0)
        kind = Kind::New;
    else
        kind = Kind::NotARecord;
    return SQLITE_OK;
}

// Another program's lock is waited for in short steps, up to kBusyWaitMs, and not at all once the owner gives up
// (the program is ending: what waits is kept elsewhere, not waited for).
int OnBusy(void* giveUp, int tries)
{
    constexpr int kStepMs = 10;
    if ((giveUp && static_cast<const std::atomic<bool>*>(giveUp)->load()) || tries * kStepMs >= kBusyWaitMs)
        return 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(kStepMs));
    return 1;
}

// The file's first page is read here: a file that is no database at all fails now, not at the first record.
sqlite3* OpenFile(const std::string& path, int flags, int& code, Kind& kind, const std::atomic<bool>* giveUp = nullptr)
{
    sqlite3* db = nullptr;
    code = sqlite3_open_v2(path.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (db)
        sqlite3_busy_handler(db, OnBusy, const_cast<std::atomic<bool>*>(giveUp));
    if (code == SQLITE_OK)
        code = KindOf(db, kind);
    if (code != SQLITE_OK && db) {
        sqlite3_close(db);
        db = nullptr;
    }
    return db;
}

// A FIFO, a device or a folder where the record belongs is never opened: opening a FIFO waits for a writer that
// never comes. A path with nothing there is fine: the record is made.
bool IsFileOrNothing(const std::string& path, std::string& message)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status) || std::filesystem::is_regular_file(status))
        return true;
    message = "the practice history " + path + " is not a regular file";
    return false;
}

// "history.sqlite.damaged-20261216-201500": beside the file, never over another.
std::string MoveAside(const std::string& path, std::string& message)
{
    const std::tm local = LocalTime(std::time(nullptr));
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string target = path + ".damaged-" + stamp;
    for (int n = 2; std::filesystem::exists(target); ++n)
        target = path + ".damaged-" + stamp + "-" + std::to_string(n);
    std::error_code error;
    std::filesystem::rename(path, target, error);
    if (error) {
        message = "the practice history " + path + " is damaged and could not be moved aside: " + error.message();
        return {};
    }
    // Its journal belongs to it, not to the new file.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        if (std::filesystem::exists(path + suffix))
            std::filesystem::rename(path + suffix, target + suffix, error);
    }
    return target;
}

// "file:/path?immutable=1", the path's own '%', '?' and '#' escaped as a URI's.
std::string ImmutableUri(const std::string& path)
{
    std::string uri = "file:";
    for (const char c : std::filesystem::absolute(path).string()) {
        if (c == '%' || c == '?' || c == '#') {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            uri += escaped;
        } else {
            uri += c;
        }
    }
    return uri + "?immutable=1";
}

} // namespace

// Where the desktop keeps a user's data: on Windows the local application data folder (what Qt's generic data
// location is there), elsewhere XDG's.
std::string DefaultHistoryPath()
{
#ifdef _WIN32
    const char* local = std::getenv("LOCALAPPDATA");
    std::string base = local && *local ? local : "";
    std::replace(base.begin(), base.end(), '\\', '/');
#else
    const char* data = std::getenv("XDG_DATA_HOME");
    std::string base = data && *data == '/' ? data : "";
    if (base.empty()) {
        const char* home = std::getenv("HOME");
        base = std::string(home ? home : "") + "/.local/share";
    }
#endif
    return base + "/ostrel/history.sqlite";
}

HistoryDatabase::HistoryDatabase(sqlite3* database)
    : db(database)
{
}

HistoryDatabase::~HistoryDatabase()
{
    sqlite3_close(db);
}

std::unique_ptr<HistoryDatabase> HistoryDatabase::Open(const std::string& path, Problem& problem, std::string& message,
                                                        const std::atomic<bool>* giveUp)
{
    problem = Problem::None;
    message.clear();
    if (!IsFileOrNothing(path, message)) {
        problem = Problem::NotAFile;
        return nullptr;
    }
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);

    constexpr int kFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    int code = SQLITE_OK;
    Kind kind = Kind::New;
    sqlite3* db = OpenFile(path, kFlags, code, kind, giveUp);
    const bool foreign = db && kind == Kind::NotARecord;
    if (foreign) {
        sqlite3_close(db); // untouched: only its header and schema were read
        db = nullptr;
    }
    std::string movedTo;
    if (foreign || (!db && ProblemOf(code) == Problem::NotADatabase)) {
        movedTo = MoveAside(path, message);
        if (movedTo.empty()) {
            problem = Problem::NotADatabase;
            return nullptr;
        }
        db = OpenFile(path, kFlags, code, kind, giveUp);
    }
    if (!db) {
        problem = ProblemOf(code);
        message = "the practice history " + path + " cannot be opened: " + sqlite3_errstr(code);
        return nullptr;
    }
    std::unique_ptr<HistoryDatabase> history(new HistoryDatabase(db));
    history->movedTo = movedTo;
    if (!history->Migrate(problem, message)) {
        message = "the practice history " + path + " " + message;
        return nullptr;
    }
    if (!movedTo.empty()) {
        problem = Problem::NotADatabase;
        message = "the practice history " + path + " was damaged or is another program's file: it was moved to " +
                  movedTo + " and a new one was started";
    }
    return history;
}

std::unique_ptr<HistoryDatabase> HistoryDatabase::Rebuild(const std::string& path, std::string& message)
{
    std::vector<ChordRecord> readable;
    std::string damage;
    if (const auto damaged = OpenToRead(path, message)) {
        damaged->ForEach([&readable](const ChordRecord& record) { readable.push_back(record); });
        damage = damaged->ReadError();
    }
    const std::string movedTo = MoveAside(path, message);
    if (movedTo.empty())
        return nullptr;
    Problem problem = Problem::None;
    std::unique_ptr<HistoryDatabase> fresh = Open(path, problem, message);
    if (!fresh)
        return nullptr;
    // One transaction: a hundred thousand records kept one by one would wait for the disk as often.
    if (!fresh->AppendAll(readable, message)) {
        message = "the practice history " + path + " was damaged and moved to " + movedTo +
                  "; its records could not be copied into the new one: " + ErrorText(fresh->db);
        return fresh;
    }
    message = "the practice history " + path + " was damaged (" + (damage.empty() ? "a page records go to" : damage) +
              "): the " + std::to_string(readable.size()) + " records that could be read are kept in a new one, and " +
              "the damaged file was moved to " + movedTo;
    return fresh;
}

std::unique_ptr<HistoryDatabase> HistoryDatabase::OpenToRead(const std::string& path, std::string& message)
{
    if (!IsFileOrNothing(path, message))
        return nullptr;
    // Opened for writing where it can be, though nothing is written: the last connection to close then folds the
    // write-ahead log back into the file and removes it, as a read-only one cannot.
    int code = SQLITE_OK;
    Kind kind = Kind::New;
    sqlite3* db = OpenFile(path, SQLITE_OPEN_READWRITE, code, kind);
    // A file in WAL mode that the user may read but not write, in a folder they cannot write (another user's record,
    // a backup): SQLite cannot make the shared-memory file a reader needs. Read as it stands on disk instead; a
    // record closed by its last writer has its log folded in.
    if (!db && (code & 0xFF) == SQLITE_READONLY)
        db = OpenFile(ImmutableUri(path), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, code, kind);
    if (!db) {
        message = (code & 0xFF) == SQLITE_CANTOPEN ? "no practice history at " + path
                  : (code & 0xFF) == SQLITE_NOTADB ? path + " is not a practice history: " + sqlite3_errstr(code)
                  : (code & 0xFF) == SQLITE_CORRUPT
                      ? "the practice history " + path + " is damaged: " + sqlite3_errstr(code)
                      : "the practice history " + path + " cannot be read: " + sqlite3_errstr(code);
        return nullptr;
    }
    std::unique_ptr<HistoryDatabase> history(new HistoryDatabase(db));
    int version = 0;
    code = UserVersion(db, version);
    if (code != SQLITE_OK || kind != Kind::Record) {
        message =
            path + " is not a practice history" + (code != SQLITE_OK ? std::string(": ") + sqlite3_errstr(code) : "");
        return nullptr;
    }
    if (version > kSchemaVersion) {
        message = path + " comes from a newer Ostrel (schema " + std::to_string(version) + ")";
        return nullptr;
    }
    return history;
}

bool HistoryDatabase::Migrate(Problem& problem, std::string& message)
{
    int version = 0;
    int code = UserVersion(db, version);
    if (code == SQLITE_OK && version > kSchemaVersion) {
        problem = Problem::NewerSchema;
        message = "comes from a newer Ostrel (schema " + std::to_string(version) + "): it is left as it is";
        return false;
    }
    // WAL lets two programs write one file and a reader read while a record is written.
    if (const Statement wal(db, "PRAGMA journal_mode=WAL"); wal.Prepared() == SQLITE_OK)
        sqlite3_step(wal);
    Execute(db, "PRAGMA synchronous=FULL"); // a record written stays written, power cut or not

    while (code == SQLITE_OK && version < kSchemaVersion) {
        // Another Ostrel may be migrating the same file: whoever gets the write lock first does it.
        code = Execute(db, "BEGIN IMMEDIATE");
        if (code != SQLITE_OK)
            break;
        int now = 0;
        code = UserVersion(db, now);
        if (code == SQLITE_OK && now == version) {
            code = Execute(db, kMigrations[static_cast<std::size_t>(version)]);
            if (code == SQLITE_OK)
                code = Execute(db, ("PRAGMA user_version=" + std::to_string(version + 1)).c_str());
        }
        if (code == SQLITE_OK)
            code = Execute(db, "COMMIT");
        if (code != SQLITE_OK) {
            Execute(db, "ROLLBACK");
            break;
        }
        code = UserVersion(db, version);
    }
    int id = 0;
    if (code == SQLITE_OK)
        code = QueryInt(db, "PRAGMA application_id", id);
    if (code == SQLITE_OK && id != kApplicationId)
        code = Execute(db, ("PRAGMA application_id=" + std::to_string(kApplicationId)).c_str());
    // The first version's index served no query and took a third of the file.
    int index = 0;
    if (code == SQLITE_OK)
        code =
            QueryInt(db, "SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = 'chords_by_shape'", index);
    if (code == SQLITE_OK && index > 0)
        code = Execute(db, "DROP INDEX chords_by_shape");
    if (code != SQLITE_OK) {
        problem = ProblemOf(code);
        message = std::string("cannot be written: ") + ErrorText(db);
        return false;
    }
    return true;
}

bool HistoryDatabase::Check(std::string& report) const
{
    const auto quickCheck = [this](std::string& first) {
        const Statement statement(db, "PRAGMA quick_check");
        int code = statement.Prepared();
        if (code == SQLITE_OK && (code = sqlite3_step(statement)) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            first = text ? text : "";
        } else {
            first = sqlite3_errstr(code);
        }
        return first == "ok";
    };
    std::string first;
    if (quickCheck(first)) {
        report = "the practice history is whole";
        return true;
    }
    report = "the practice history is damaged: " + first;
    return false;
}

bool HistoryDatabase::AppendAll(const std::vector<ChordRecord>& records, std::string& message)
{
    bool kept = Execute(db, "BEGIN IMMEDIATE") == SQLITE_OK;
    if (!kept)
        message = std::string("practice records could not be written: ") + ErrorText(db);
    for (const ChordRecord& record : records) {
        if (!kept)
            break;
        kept = Append(record, message);
    }
    if (kept && Execute(db, "COMMIT") != SQLITE_OK) {
        message = std::string("practice records could not be written: ") + ErrorText(db);
        kept = false;
    }
    if (!kept)
        Execute(db, "ROLLBACK");
    return kept;
}

bool HistoryDatabase::Append(const ChordRecord& record, std::string& message)
{
    const Statement statement(db, "INSERT INTO chords (shown_at, root, flavor, string_set, inversion, guess_seconds,"
                                  " hint_seconds, result, find_ms, prev_root, prev_flavor, prev_inversion)"
                                  " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    int code = statement.Prepared();
    if (code == SQLITE_OK) {
        sqlite3_bind_int64(statement, 1, record.shownAt);
        sqlite3_bind_text(statement, 2, record.root.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(statement, 3, record.flavor);
        sqlite3_bind_int(statement, 4, record.stringSet);
        sqlite3_bind_int(statement, 5, record.inversion);
        sqlite3_bind_int(statement, 6, record.guessSeconds);
        sqlite3_bind_int(statement, 7, record.hintSeconds);
        sqlite3_bind_int(statement, 8, static_cast<int>(record.result));
        if (record.findMs >= 0)
            sqlite3_bind_int64(statement, 9, record.findMs);
        else
            sqlite3_bind_null(statement, 9);
        if (!record.previousRoot.empty()) {
            sqlite3_bind_text(statement, 10, record.previousRoot.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(statement, 11, record.previousFlavor);
            sqlite3_bind_int(statement, 12, record.previousInversion);
        } else {
            for (int column = 10; column <= 12; ++column)
                sqlite3_bind_null(statement, column);
        }
        code = sqlite3_step(statement);
    }
    lastProblem = code == SQLITE_DONE ? Problem::None : ProblemOf(code);
    if (code != SQLITE_DONE) {
        message = std::string("a practice record could not be written: ") + ErrorText(db);
        return false;
    }
    return true;
}

std::int64_t HistoryDatabase::ForEach(const std::function<void(const ChordRecord&)>& visit, std::int64_t after,
                                      std::stop_token stop) const
{
    // A file of the first version, only read, has no changes: it is read as it stands.
    int version = kSchemaVersion;
    UserVersion(db, version);
    const Statement statement(db, version >= 2
                                      ? "SELECT shown_at, root, flavor, string_set, inversion, guess_seconds,"
                                        " hint_seconds, result, find_ms, id, prev_root, prev_flavor, prev_inversion"
                                        " FROM chords WHERE id > ? ORDER BY id"
                                      : "SELECT shown_at, root, flavor, string_set, inversion, guess_seconds,"
                                        " hint_seconds, result, find_ms, id, NULL, NULL, NULL"
                                        " FROM chords WHERE id > ? ORDER BY id");
    if (statement.Prepared() != SQLITE_OK) {
        readError = "the practice history cannot be read: " + ErrorText(db);
        return after;
    }
    sqlite3_bind_int64(statement, 1, after);
    std::int64_t last = after;
    int count = 0;
    int code = SQLITE_OK;
    readError.clear();
    while (!stop.stop_requested() && (code = sqlite3_step(statement)) == SQLITE_ROW) {
        ++count;
        ChordRecord record;
        record.shownAt = sqlite3_column_int64(statement, 0);
        const auto* root = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
        record.root = root ? root : "";
        record.flavor = sqlite3_column_int(statement, 2);
        record.stringSet = sqlite3_column_int(statement, 3);
        record.inversion = sqlite3_column_int(statement, 4);
        record.guessSeconds = sqlite3_column_int(statement, 5);
        record.hintSeconds = sqlite3_column_int(statement, 6);
        record.result = static_cast<ChordResult>(sqlite3_column_int(statement, 7));
        record.findMs = sqlite3_column_type(statement, 8) == SQLITE_NULL ? -1 : sqlite3_column_int64(statement, 8);
        last = sqlite3_column_int64(statement, 9);
        if (const auto* previous = reinterpret_cast<const char*>(sqlite3_column_text(statement, 10))) {
            record.previousRoot = previous;
            record.previousFlavor = sqlite3_column_int(statement, 11);
            record.previousInversion = sqlite3_column_int(statement, 12);
        }
        visit(record);
    }
    // Stopped short, the figures would pass for the whole record.
    if (stop.stop_requested()) {
        readError = "the practice history was read only in part (stopped)";
    } else if (code != SQLITE_DONE) {
        readError = (ProblemOf(code) == Problem::NotADatabase
                         ? "the practice history is damaged: " + std::to_string(count) + " records could be read ("
                         : "the practice history was read only in part (") +
                    ErrorText(db) + ")";
    }
    return last;
}

std::int64_t HistoryDatabase::ShownAt(std::int64_t number) const
{
    const Statement statement(db, "SELECT shown_at FROM chords WHERE id = ?");
    std::int64_t shownAt = -1;
    if (statement.Prepared() == SQLITE_OK && sqlite3_bind_int64(statement, 1, number) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        shownAt = sqlite3_column_int64(statement, 0);
    return shownAt;
}

int HistoryDatabase::Count() const
{
    int count = 0;
    return QueryInt(db, "SELECT COUNT(*) FROM chords", count) == SQLITE_OK ? count : 0;
}
