#pragma once
// The stand-in service's storage: one SQLite file, every statement prepared with bound values, so
// nothing a client sends can change a query.

#include <sqlite3.h>

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace vantrel::standin {

struct TPilot {
    int64_t Id = 0;
    std::string Email;
    std::string DisplayName;
    bool Validated = false;
    int64_t ActiveCompanyId = 0;
};

struct TCompany {
    int64_t Id = 0;
    std::string Code;
    std::string Name;
    std::string MembershipStatus; // for one pilot: "", "member", "pending", "refused"
};

// One row as text columns, for the page and for tests.
using TRow = std::vector<std::string>;

class TStandInDatabase {
public:
    explicit TStandInDatabase(const std::string& path); // ":memory:" for a throw-away store
    ~TStandInDatabase();
    TStandInDatabase(const TStandInDatabase&) = delete;
    TStandInDatabase& operator=(const TStandInDatabase&) = delete;

    // False when the e-mail is taken.
    bool AddPilot(const std::string& email, const std::string& password, const std::string& displayName,
                  bool validated);
    bool ValidatePilot(const std::string& email);
    // The pilot when the password matches.
    std::optional<TPilot> CheckPassword(const std::string& email, const std::string& password, bool& passwordOk);
    std::string OpenSession(int64_t pilotId);
    std::optional<TPilot> PilotByToken(const std::string& token);
    void CloseSession(const std::string& token);

    int64_t AddCompany(const std::string& code, const std::string& name, bool autoAccept);
    std::vector<TCompany> Companies(int64_t pilotId);
    std::optional<TCompany> Company(int64_t companyId, int64_t pilotId);
    // "member" when the company accepts at once, "pending" otherwise; "" for an unknown company.
    std::string RequestMembership(int64_t pilotId, int64_t companyId);
    void SetActiveCompany(int64_t pilotId, int64_t companyId);

    void AddReport(const std::string& kind, int64_t pilotId, const std::string& payload);
    // An open flight with the same key is returned instead of a second one.
    int64_t StartFlight(int64_t pilotId, int64_t companyId, const std::string& flightKey, const std::string& payload,
                        const std::string& planJson);
    bool UpdatePlan(int64_t pilotId, int64_t flightId, const std::string& planJson);
    // The flight finished: found by id, or by key, or filed now. Returns its id.
    int64_t FinishFlight(int64_t pilotId, int64_t flightId, const std::string& flightKey, const std::string& status,
                         const std::string& payload);
    bool AbortFlight(int64_t pilotId, int64_t flightId, const std::string& reason);
    // False when the pilot already has a flight with that key in the history.
    bool AddHistoricalFlight(int64_t pilotId, const std::string& flightKey, const std::string& payload);

    // Read-only queries for the page and the tests (fixed texts, never built from input).
    std::vector<TRow> Query(const std::string& fixedSql);

private:
    void Exec(const char* sql);
    sqlite3* FDb = nullptr;
    std::mutex FLock;
};

} // namespace vantrel::standin
