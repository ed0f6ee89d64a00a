#include "StandInDatabase.h"

#include <sodium.h>

#include <stdexcept>

namespace vantrel::standin {

namespace {

// Run as one batch by Exec on every open; IF NOT EXISTS turns it into a no-op on an existing file,
// and WAL lets readers go on while a write is under way. The NOCASE collation on email makes both
// the UNIQUE check and every WHERE email=? ignore case. The UNIQUE(pilot_id, flight_key) on
// history is what AddHistoricalFlight relies on to skip repeats.
const char kSchema[] = R"SQL(
PRAGMA journal_mode=WAL;
CREATE TABLE IF NOT EXISTS pilots(id INTEGER PRIMARY KEY, email TEXT UNIQUE NOT NULL COLLATE NOCASE,
  password_hash TEXT NOT NULL, display_name TEXT NOT NULL, validated INTEGER NOT NULL DEFAULT 0,
  active_company_id INTEGER NOT NULL DEFAULT 0, created_at TEXT DEFAULT CURRENT_TIMESTAMP);
CREATE TABLE IF NOT EXISTS sessions(token TEXT PRIMARY KEY, pilot_id INTEGER NOT NULL,
  created_at TEXT DEFAULT CURRENT_TIMESTAMP);
CREATE TABLE IF NOT EXISTS companies(id INTEGER PRIMARY KEY, code TEXT NOT NULL, name TEXT NOT NULL,
  auto_accept INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS memberships(pilot_id INTEGER NOT NULL, company_id INTEGER NOT NULL,
  status TEXT NOT NULL, PRIMARY KEY(pilot_id, company_id));
CREATE TABLE IF NOT EXISTS reports(id INTEGER PRIMARY KEY, kind TEXT NOT NULL, pilot_id INTEGER,
  payload TEXT NOT NULL, received_at TEXT DEFAULT CURRENT_TIMESTAMP);
CREATE TABLE IF NOT EXISTS flights(id INTEGER PRIMARY KEY, pilot_id INTEGER NOT NULL, company_id INTEGER,
  flight_key TEXT NOT NULL, status TEXT NOT NULL, start_payload TEXT, plan_json TEXT, plan_updates INTEGER DEFAULT 0,
  finish_payload TEXT, abort_reason TEXT, started_at TEXT DEFAULT CURRENT_TIMESTAMP, finished_at TEXT);
CREATE TABLE IF NOT EXISTS history(id INTEGER PRIMARY KEY, pilot_id INTEGER NOT NULL, flight_key TEXT NOT NULL,
  payload TEXT NOT NULL, received_at TEXT DEFAULT CURRENT_TIMESTAMP, UNIQUE(pilot_id, flight_key));
)SQL";

// A prepared statement that finalizes itself.
class TStatement {
public:
    // A length of -1 makes SQLite read the text up to its terminating NUL; a failed prepare throws
    // with SQLite's own message.
    TStatement(sqlite3* db, const char* sql)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &FStmt, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
    }
    ~TStatement() { sqlite3_finalize(FStmt); }
    // Parameter indices start at 1. SQLITE_TRANSIENT makes SQLite copy the text, so temporaries
    // such as std::string(hash) may be bound. The explicit size keeps any embedded NUL bytes.
    // Returning *this lets callers chain Bind calls.
    TStatement& Bind(int i, const std::string& v)
    {
        sqlite3_bind_text(FStmt, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    TStatement& Bind(int i, int64_t v)
    {
        sqlite3_bind_int64(FStmt, i, v);
        return *this;
    }
    // True only when a row is produced; both SQLITE_DONE and any error give false, so a while
    // (Step()) loop ends on either.
    bool Step() { return sqlite3_step(FStmt) == SQLITE_ROW; }
    // Returns the raw result code: callers compare it with SQLITE_DONE or ignore it.
    int Run() { return sqlite3_step(FStmt); }
    int64_t Int(int i) { return sqlite3_column_int64(FStmt, i); }
    // A NULL column gives an empty string. The byte count is taken after the text call, so it
    // measures the text just read.
    std::string Text(int i)
    {
        auto* p = sqlite3_column_text(FStmt, i);
        return p ? std::string(reinterpret_cast<const char*>(p), sqlite3_column_bytes(FStmt, i)) : std::string();
    }
    // Exposed so Query can ask for the column count of a statement it did not write.
    sqlite3_stmt* Raw() { return FStmt; }

private:
    sqlite3_stmt* FStmt = nullptr;
};

} // namespace

TStandInDatabase::TStandInDatabase(const std::string& path)
{
    // sodium_init returns 0 on first use and 1 when it has already run; only a negative value is a
    // failure.
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium");
    if (sqlite3_open(path.c_str(), &FDb) != SQLITE_OK)
        throw std::runtime_error("cannot open " + path);
    // Waits up to 5000 ms on a locked database instead of failing at once with SQLITE_BUSY.
    sqlite3_busy_timeout(FDb, 5000);
    Exec(kSchema);
    // Files of the first version lack the count of start requests: added once, an error means it is there.
    sqlite3_exec(FDb, "ALTER TABLE flights ADD COLUMN start_requests INTEGER NOT NULL DEFAULT 1", nullptr, nullptr,
                 nullptr);
}

TStandInDatabase::~TStandInDatabase()
{
    sqlite3_close(FDb);
}

void TStandInDatabase::Exec(const char* sql)
{
    char* error = nullptr;
    // The message is copied before sqlite3_free releases it, then thrown; "sqlite" stands in when
    // SQLite gave no text.
    if (sqlite3_exec(FDb, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::string e = error ? error : "sqlite";
        sqlite3_free(error);
        throw std::runtime_error(e);
    }
}

// The slow hash is computed before FLock is taken, so other calls are not held up by it. Returns
// false when hashing fails, or when the insert does not finish with SQLITE_DONE, as with a
// constraint error on a duplicate e-mail.
bool TStandInDatabase::AddPilot(const std::string& email, const std::string& password, const std::string& displayName,
                                bool validated)
{
    char hash[crypto_pwhash_STRBYTES];
    // Light limits: this is a test bench, and logins must stay quick in the suite.
    if (crypto_pwhash_str(hash, password.data(), password.size(), crypto_pwhash_OPSLIMIT_MIN,
                          crypto_pwhash_MEMLIMIT_MIN) != 0)
        return false;
    std::lock_guard lock(FLock);
    TStatement s(FDb, "INSERT INTO pilots(email, password_hash, display_name, validated) VALUES(?,?,?,?)");
    s.Bind(1, email).Bind(2, std::string(hash)).Bind(3, displayName).Bind(4, int64_t(validated ? 1 : 0));
    return s.Run() == SQLITE_DONE;
}

bool TStandInDatabase::ValidatePilot(const std::string& email)
{
    std::lock_guard lock(FLock);
    // sqlite3_changes counts the rows the UPDATE matched, including a pilot who was already
    // validated, so this is true for any known e-mail. It is read under the same lock, so no other
    // statement can come in between.
    TStatement s(FDb, "UPDATE pilots SET validated=1 WHERE email=?");
    s.Bind(1, email).Run();
    return sqlite3_changes(FDb) > 0;
}

// Returns nullopt for an unknown e-mail with passwordOk false. For a known e-mail the pilot is
// returned whether or not the password matches, and passwordOk alone says whether it did, so
// callers must check both.
std::optional<TPilot> TStandInDatabase::CheckPassword(const std::string& email, const std::string& password,
                                                      bool& passwordOk)
{
    passwordOk = false;
    std::string hash;
    TPilot p;
    {
        std::lock_guard lock(FLock);
        TStatement s(FDb, "SELECT id, email, display_name, validated, active_company_id, password_hash FROM pilots "
                          "WHERE email=?");
        s.Bind(1, email);
        if (!s.Step())
            return std::nullopt;
        // Fills TPilot's fields in declaration order: id, email, display name, validated, active
        // company.
        p = {s.Int(0), s.Text(1), s.Text(2), s.Int(3) != 0, s.Int(4)};
        hash = s.Text(5);
    }
    // Verification runs after the lock is released, so the slow check does not block other calls.
    passwordOk = crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
    return p;
}

std::string TStandInDatabase::OpenSession(int64_t pilotId)
{
    // 28 random bytes become 56 hex characters; the 57-byte buffer leaves room for the terminating
    // NUL that sodium_bin2hex writes.
    unsigned char bytes[28];
    randombytes_buf(bytes, sizeof bytes);
    char hex[57];
    sodium_bin2hex(hex, sizeof hex, bytes, sizeof bytes);
    std::string token(hex);
    std::lock_guard lock(FLock);
    TStatement s(FDb, "INSERT INTO sessions(token, pilot_id) VALUES(?,?)");
    s.Bind(1, token).Bind(2, pilotId).Run();
    return token;
}

std::optional<TPilot> TStandInDatabase::PilotByToken(const std::string& token)
{
    // An empty token is answered without a query.
    if (token.empty())
        return std::nullopt;
    std::lock_guard lock(FLock);
    TStatement s(FDb, "SELECT p.id, p.email, p.display_name, p.validated, p.active_company_id FROM sessions t "
                      "JOIN pilots p ON p.id=t.pilot_id WHERE t.token=?");
    s.Bind(1, token);
    if (!s.Step())
        return std::nullopt;
    return TPilot{s.Int(0), s.Text(1), s.Text(2), s.Int(3) != 0, s.Int(4)};
}

void TStandInDatabase::CloseSession(const std::string& token)
{
    std::lock_guard lock(FLock);
    TStatement(FDb, "DELETE FROM sessions WHERE token=?").Bind(1, token).Run();
}

int64_t TStandInDatabase::AddCompany(const std::string& code, const std::string& name, bool autoAccept)
{
    std::lock_guard lock(FLock);
    TStatement s(FDb, "INSERT INTO companies(code, name, auto_accept) VALUES(?,?,?)");
    s.Bind(1, code).Bind(2, name).Bind(3, int64_t(autoAccept ? 1 : 0)).Run();
    return sqlite3_last_insert_rowid(FDb);
}

// The pilot condition sits in the ON clause, not in WHERE, so every company is listed. Companies
// with no membership row for this pilot get '' from COALESCE. Rows come out in id order.
std::vector<TCompany> TStandInDatabase::Companies(int64_t pilotId)
{
    std::lock_guard lock(FLock);
    TStatement s(FDb, "SELECT c.id, c.code, c.name, COALESCE(m.status,'') FROM companies c LEFT JOIN memberships m "
                      "ON m.company_id=c.id AND m.pilot_id=? ORDER BY c.id");
    s.Bind(1, pilotId);
    std::vector<TCompany> out;
    while (s.Step())
        out.push_back({s.Int(0), s.Text(1), s.Text(2), s.Text(3)});
    return out;
}

// Filters the full list, so the result carries this pilot's membership status; FLock is taken
// inside Companies.
std::optional<TCompany> TStandInDatabase::Company(int64_t companyId, int64_t pilotId)
{
    for (auto& c : Companies(pilotId))
        if (c.Id == companyId)
            return c;
    return std::nullopt;
}

std::string TStandInDatabase::RequestMembership(int64_t pilotId, int64_t companyId)
{
    std::lock_guard lock(FLock);
    TStatement c(FDb, "SELECT auto_accept FROM companies WHERE id=?");
    c.Bind(1, companyId);
    if (!c.Step())
        return {};
    // A company with auto_accept set gives "member"; any other gives "pending".
    std::string status = c.Int(0) ? "member" : "pending";
    // On a repeated request the existing row is updated only while it is not already 'member', so
    // a member is never set back to pending. The returned text is always the status computed from
    // the company.
    TStatement s(FDb, "INSERT INTO memberships(pilot_id, company_id, status) VALUES(?,?,?) "
                      "ON CONFLICT(pilot_id, company_id) DO UPDATE SET status=excluded.status WHERE status<>'member'");
    s.Bind(1, pilotId).Bind(2, companyId).Bind(3, status).Run();
    return status;
}

void TStandInDatabase::SetActiveCompany(int64_t pilotId, int64_t companyId)
{
    std::lock_guard lock(FLock);
    // Does not look at memberships; select_company.php checks membership before calling this.
    TStatement(FDb, "UPDATE pilots SET active_company_id=? WHERE id=?").Bind(1, companyId).Bind(2, pilotId).Run();
}

void TStandInDatabase::AddReport(const std::string& kind, int64_t pilotId, const std::string& payload)
{
    std::lock_guard lock(FLock);
    TStatement(FDb, "INSERT INTO reports(kind, pilot_id, payload) VALUES(?,?,?)")
        .Bind(1, kind)
        .Bind(2, pilotId)
        .Bind(3, payload)
        .Run();
}

// A repeated start for a flight that is still 'airborne' with the same pilot and key reuses that
// row and increments start_requests, the column the constructor adds. Otherwise a new airborne row
// is filed with the start payload and plan.
int64_t TStandInDatabase::StartFlight(int64_t pilotId, int64_t companyId, const std::string& flightKey,
                                      const std::string& payload, const std::string& planJson)
{
    std::lock_guard lock(FLock);
    TStatement find(FDb, "SELECT id FROM flights WHERE pilot_id=? AND flight_key=? AND status='airborne'");
    find.Bind(1, pilotId).Bind(2, flightKey);
    if (find.Step()) {
        const int64_t id = find.Int(0);
        TStatement(FDb, "UPDATE flights SET start_requests=start_requests+1 WHERE id=?").Bind(1, id).Run();
        return id;
    }
    TStatement s(FDb, "INSERT INTO flights(pilot_id, company_id, flight_key, status, start_payload, plan_json) "
                      "VALUES(?,?,?,'airborne',?,?)");
    s.Bind(1, pilotId).Bind(2, companyId).Bind(3, flightKey).Bind(4, payload).Bind(5, planJson).Run();
    return sqlite3_last_insert_rowid(FDb);
}

bool TStandInDatabase::UpdatePlan(int64_t pilotId, int64_t flightId, const std::string& planJson)
{
    std::lock_guard lock(FLock);
    // pilot_id in the WHERE clause keeps a pilot from changing another pilot's flight; false when
    // no row matched.
    TStatement(FDb, "UPDATE flights SET plan_json=?, plan_updates=plan_updates+1 WHERE id=? AND pilot_id=?")
        .Bind(1, planJson)
        .Bind(2, flightId)
        .Bind(3, pilotId)
        .Run();
    return sqlite3_changes(FDb) > 0;
}

int64_t TStandInDatabase::FinishFlight(int64_t pilotId, int64_t flightId, const std::string& flightKey,
                                       const std::string& status, const std::string& payload)
{
    std::lock_guard lock(FLock);
    int64_t id = 0;
    {
        // With flightId > 0 only that id matches; with flightId == 0 the newest flight with that
        // key matches. A negative id matches neither branch. Each ? is a separate parameter, which
        // is why flightId is bound three times.
        TStatement find(FDb, "SELECT id FROM flights WHERE pilot_id=? AND ((?>0 AND id=?) OR (?=0 AND flight_key=?)) "
                             "ORDER BY id DESC LIMIT 1");
        find.Bind(1, pilotId).Bind(2, flightId).Bind(3, flightId).Bind(4, flightId).Bind(5, flightKey);
        if (find.Step())
            id = find.Int(0);
    }
    // An unmatched positive id returns 0. A zero or negative id with no match files a new airborne
    // row, which the update below closes at once.
    if (id == 0) {
        if (flightId > 0)
            return 0; // somebody else's flight, or none
        TStatement s(FDb, "INSERT INTO flights(pilot_id, flight_key, status) VALUES(?,?,'airborne')");
        s.Bind(1, pilotId).Bind(2, flightKey).Run();
        id = sqlite3_last_insert_rowid(FDb);
    }
    // Sets the final status whatever the flight's current one is.
    TStatement s(FDb, "UPDATE flights SET status=?, finish_payload=?, finished_at=CURRENT_TIMESTAMP WHERE id=?");
    s.Bind(1, status).Bind(2, payload).Bind(3, id).Run();
    return id;
}

bool TStandInDatabase::AbortFlight(int64_t pilotId, int64_t flightId, const std::string& reason)
{
    std::lock_guard lock(FLock);
    // Only a flight of this pilot that is still 'airborne' can be aborted, so an already finished
    // or aborted flight gives false.
    TStatement(FDb, "UPDATE flights SET status='aborted', abort_reason=?, finished_at=CURRENT_TIMESTAMP "
                    "WHERE id=? AND pilot_id=? AND status='airborne'")
        .Bind(1, reason)
        .Bind(2, flightId)
        .Bind(3, pilotId)
        .Run();
    return sqlite3_changes(FDb) > 0;
}

bool TStandInDatabase::AddHistoricalFlight(int64_t pilotId, const std::string& flightKey, const std::string& payload)
{
    std::lock_guard lock(FLock);
    // A duplicate (pilot, key) is ignored by the UNIQUE constraint, leaving sqlite3_changes at 0.
    TStatement s(FDb, "INSERT OR IGNORE INTO history(pilot_id, flight_key, payload) VALUES(?,?,?)");
    s.Bind(1, pilotId).Bind(2, flightKey).Bind(3, payload).Run();
    return sqlite3_changes(FDb) > 0;
}

std::vector<TRow> TStandInDatabase::Query(const std::string& fixedSql)
{
    std::lock_guard lock(FLock);
    TStatement s(FDb, fixedSql.c_str());
    std::vector<TRow> rows;
    // The column count comes from the prepared statement, so any SELECT works. Every cell is read
    // as text, and NULL becomes "".
    int n = sqlite3_column_count(s.Raw());
    while (s.Step()) {
        TRow row;
        for (int i = 0; i < n; ++i)
            row.push_back(s.Text(i));
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace vantrel::standin
