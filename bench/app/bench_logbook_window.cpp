// Benchmarks of the desktop shell: opening the logbook window on a 2000-flight logbook up to its first
// paint, and the two per-tick refreshes of the main window (clock banner, accent walk over every outline).

#include "FrmFlightLog.h"
#include "FrmMain.h"

#include <QApplication>
#include <QPixmap>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <unistd.h>

namespace {

using namespace vantrel;

// Reports every open request as done and opens nothing, so showing the logbook window cannot
// launch another program.
class TNoOpener final : public IDocumentOpener {
public:
    bool OpenDocument(const std::string&) override { return true; }
};

// Set once in main before any benchmark runs; the logbook file and LOCALAPPDATA both point here.
std::filesystem::path gFolder;

// Overwrites the logbook with a BOM, the header and one CRLF row per flight. For i = 30: day 30 %
// 28 + 1 = 3, LSZH to EGLL, distance 130, landing -110 fpm, score 80, and "Boeing 737-800" because
// 30 % 3 is 0.
void WriteLogbook(int flights)
{
    std::ofstream out(gFolder / "flight_history.csv", std::ios::binary);
    out << "\xEF\xBB\xBF"
        << "date_vol;flight_key;flight_number;departure_icao;departure_country;arrival_icao;arrival_country;"
           "takeoff_local;takeoff_estimated;landing_local;flight_time;flight_seconds;distance_nm;landing_fpm;"
           "landing_score;runway;ground_speed_touchdown;g_force_touchdown;pitch_touchdown;bank_touchdown;"
           "wind_direction;wind_speed;crosswind;approach_stable_1000;approach_stable_500;global_score;fuel_used_lbs;"
           "aircraft\r\n";
    // The arrival index (i + 3) % 8 never equals the departure index i % 8, so no row flies to its
    // own airport.
    const char* airports[] = {"LFPG", "EGLL", "EDDF", "LEMD", "LIRF", "EHAM", "LSZH", "LOWW"};
    for (int i = 0; i < flights; ++i) {
        char line[512];
        std::snprintf(line, sizeof line,
                      "\"2026-03-%02d\";\"K%d\";\"VT%d\";\"%s\";\"France\";\"%s\";\"France\";\"2026-03-%02d "
                      "08:00:00\";0;\"2026-03-%02d 09:%02d:00\";\"01:00:00\";3600;%d;%d;8;\"27\";130;1.25;2;0;270;10;"
                      "3;1;1;%d;2000;\"%s\"\r\n",
                      i % 28 + 1, i, i, airports[i % 8], airports[(i + 3) % 8], i % 28 + 1, i % 28 + 1, i % 60,
                      100 + i % 500, -80 - i % 600, 50 + i % 50, i % 3 ? "A320neo" : "Boeing 737-800");
        out << line;
    }
}

// Confirmations answer no, messages are dropped and modal dialogs never run, so no iteration waits
// on input. Only a pointer to the opener is kept, so it must outlive the window.
TWindowServices Services(TNoOpener& opener)
{
    TWindowServices s;
    s.Opener = &opener;
    s.Confirm = [](QWidget*, const QString&) { return false; };
    s.Message = [](QWidget*, const QString&) {};
    s.RunModal = [](QDialog&) {};
    return s;
}

void BM_OpenLogbookWindow2000Flights(benchmark::State& state)
{
    WriteLogbook(2000);
    TNoOpener opener;
    for (auto _ : state) {
        // Built inside the loop, so each iteration's time includes reading the 2000-row logbook.
        TFrmFlightLog log(nullptr, gFolder.string(), Services(opener));
        log.show();
        // Renders the whole visible window once: what the first paint costs.
        QPixmap frame = log.grab();
        benchmark::DoNotOptimize(frame);
    }
}
BENCHMARK(BM_OpenLogbookWindow2000Flights)->Unit(benchmark::kMillisecond);

void BM_MainWindowUpdateClock(benchmark::State& state)
{
    // Built before the loop, so only the refresh is timed.
    TFrmMain window;
    for (auto _ : state)
        window.Companion().UpdateClock();
}
BENCHMARK(BM_MainWindowUpdateClock)->Unit(benchmark::kMicrosecond);

void BM_MainWindowApplyAccent(benchmark::State& state)
{
    TFrmMain window;
    for (auto _ : state)
        window.Companion().ApplyAccent();
}
BENCHMARK(BM_MainWindowApplyAccent)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    std::random_device rd;
    // A random suffix keeps concurrent runs from sharing a folder.
    gFolder = std::filesystem::temp_directory_path() / ("vantrel_bench_app_" + std::to_string(rd()));
    std::filesystem::create_directories(gFolder);
    setenv("LOCALAPPDATA", gFolder.c_str(), 1);
    // The 0 leaves a platform already chosen by the caller in place; offscreen needs no display.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (geteuid() == 0)
        setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    // Qt requires this attribute before the QApplication is constructed.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // QApplication removes the arguments Qt recognises from argv before the benchmark library
    // parses the rest.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    // The error_code overload keeps a failed cleanup from throwing.
    std::filesystem::remove_all(gFolder, ec);
    return 0;
}
