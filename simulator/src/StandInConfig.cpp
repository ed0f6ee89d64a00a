/*
 * Turns the VANTREL_SIM_* environment variables into a TStandInConfig and finds the scenario text
 * that configuration names. ReadConfig fills a fresh configuration and copies it into the caller's
 * only once every variable has parsed, so a malformed value leaves the caller's previous settings
 * untouched. LoadScenarioText tries the configured name as given and inside the scenarios folder
 * next to the loaded library. It uses the embedded demo when no name is set. Key flattens the
 * fields that define a simulator into one comparable string.
 */
#include "StandInConfig.h"

#include "Scenario.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace vantrel::standin {

namespace {

// An unset variable and one set to an empty string both come back empty, so every caller treats
// them alike.
std::string Env(const char* name)
{
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// Accepts only text that strtod consumes entirely and whose value is above zero: "2.5" gives 2.5,
// while "2x", "0", "-1" and "nan" fail and leave out unchanged.
bool ParsePositive(const std::string& text, double& out)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (!end || *end != '\0' || !(v > 0))
        return false;
    out = v;
    return true;
}

bool ReadFile(const std::string& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    text = ss.str();
    return true;
}

// Asks the loader which module file holds this function's own address, so the result is the
// library's folder rather than the host executable's; returns "." when the lookup fails or the
// path has no separator.
std::string LibraryFolder()
{
#if defined(_WIN32)
    HMODULE self = nullptr;
    if (GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           reinterpret_cast<LPCWSTR>(&LibraryFolder), &self)) {
        // The buffer holds the longest extended-length path Windows allows, and the result is
        // converted to UTF-8 so it joins with the narrow strings used everywhere else.
        wchar_t path[32768];
        const DWORD n = GetModuleFileNameW(self, path, DWORD(sizeof path / sizeof path[0]));
        const int bytes = n > 0 ? WideCharToMultiByte(CP_UTF8, 0, path, int(n), nullptr, 0, nullptr, nullptr) : 0;
        if (bytes > 0) {
            std::string p(std::size_t(bytes), '\0');
            WideCharToMultiByte(CP_UTF8, 0, path, int(n), p.data(), bytes, nullptr, nullptr);
            const auto slash = p.find_last_of("\\/");
            return slash == std::string::npos ? std::string(".") : p.substr(0, slash);
        }
    }
#else
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&LibraryFolder), &info) && info.dli_fname) {
        std::string p = info.dli_fname;
        const auto slash = p.find_last_of('/');
        return slash == std::string::npos ? std::string(".") : p.substr(0, slash);
    }
#endif
    return ".";
}

} // namespace

// Two configurations give the same key only when scenario, clock mode, speed, step, frame and
// start time all match; LogPath is left out, so changing only the log does not count as a
// different simulator.
std::string TStandInConfig::Key() const
{
    std::ostringstream ss;
    ss << ScenarioPath << '|' << static_cast<int>(Clock) << '|' << SpeedFactor << '|' << StepMs << '|' << FrameMs << '|'
       << StartAtSeconds;
    return ss.str();
}

bool ReadConfig(TStandInConfig& out, std::string& error)
{
    TStandInConfig cfg;
    cfg.ScenarioPath = Env("VANTREL_SIM_SCENARIO");
    cfg.LogPath = Env("VANTREL_SIM_LOG");
    const std::string clock = Env("VANTREL_SIM_CLOCK");
    // An unset clock means real time at the default speed factor of 1.
    if (clock.empty() || clock == "real") {
        cfg.Clock = TClockMode::Real;
    } else if (clock.rfind("fast:", 0) == 0) {
        cfg.Clock = TClockMode::Real;
        if (!ParsePositive(clock.substr(5), cfg.SpeedFactor)) {
            error = "VANTREL_SIM_CLOCK: bad factor in \"" + clock + "\"";
            return false;
        }
    } else if (clock.rfind("stepped:", 0) == 0) {
        // "stepped:50" advances 50 simulated ms per dispatch; substr(8) skips the eight characters
        // of "stepped:".
        cfg.Clock = TClockMode::Stepped;
        if (!ParsePositive(clock.substr(8), cfg.StepMs)) {
            error = "VANTREL_SIM_CLOCK: bad step in \"" + clock + "\"";
            return false;
        }
    } else {
        error = "VANTREL_SIM_CLOCK: expected real, fast:<factor> or stepped:<ms>, got \"" + clock + "\"";
        return false;
    }
    const std::string frame = Env("VANTREL_SIM_FRAME_MS");
    // An unset frame length keeps the default of 1000/60 ms; a set one must parse and lie in 1 ..
    // 1000, so "0.5" and "2000" are refused.
    if (!frame.empty() && (!ParsePositive(frame, cfg.FrameMs) || cfg.FrameMs < 1 || cfg.FrameMs > 1000)) {
        error = "VANTREL_SIM_FRAME_MS: expected 1 .. 1000, got \"" + frame + "\"";
        return false;
    }
    const std::string startAt = Env("VANTREL_SIM_START_AT");
    // "0" is let through explicitly because ParsePositive refuses zero; it leaves StartAtSeconds
    // at its default of 0.
    if (!startAt.empty() && startAt != "0" && !ParsePositive(startAt, cfg.StartAtSeconds)) {
        error = "VANTREL_SIM_START_AT: expected a number of seconds, got \"" + startAt + "\"";
        return false;
    }
    // The caller's configuration is written only here, after every check has passed.
    out = cfg;
    return true;
}

bool LoadScenarioText(const TStandInConfig& cfg, std::string& text, std::string& folder, std::string& error)
{
    const std::string beside = LibraryFolder() + "/scenarios/";
    if (cfg.ScenarioPath.empty()) {
        // An empty scenario name never touches the disk.
        text = EmbeddedDemoScenario();
        folder = LibraryFolder() + "/scenarios";
        return true;
    }
    const std::string& p = cfg.ScenarioPath;
    // ".json" is appended only when the name does not already end in it: "leg1" also tries
    // "leg1.json", while "leg1.json" is tried twice under the same name.
    const std::string withExt = p.size() > 5 && p.compare(p.size() - 5, 5, ".json") == 0 ? p : p + ".json";
    // Candidates are tried in this order, so a file reachable from the working directory wins over
    // one of the same name beside the library; the first readable one ends the search.
    for (const std::string& candidate : {p, withExt, beside + p, beside + withExt})
        if (ReadFile(candidate, text)) {
#if defined(_WIN32)
            const auto slash = candidate.find_last_of("/\\");
#else
            const auto slash = candidate.find_last_of('/');
#endif
            // The folder is the winning candidate's own directory: a bare name found as given
            // yields ".", and one found beside the library yields that library's scenarios folder.
            folder = slash == std::string::npos ? std::string(".") : candidate.substr(0, slash);
            return true;
        }
    error = "scenario file not found: " + p;
    return false;
}

} // namespace vantrel::standin
