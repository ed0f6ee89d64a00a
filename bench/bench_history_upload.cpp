// The logbook upload against the stand-in service on loopback: a 2000-flight history sent flight by
// flight, as the account window does, through the real HTTP client.

#include "StandInServer.h"
#include "platform/IniFile.h"
#include "records/LogbookFormat.h"
#include "service/CurlTransport.h"
#include "service/HistoryUpload.h"
#include "service/VantrelAccount.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

namespace {

using namespace vantrel;

// Only SyncHistoricalFlights is timed: writing the logbook happens once beforehand, and server
// start, account setup and login are paused out of each round.
void BM_UploadLogbookToStandIn(benchmark::State& state)
{
    const int flights = int(state.range(0));
    std::random_device rd;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("vantrel-bench-upload-" + std::to_string(rd()));
    std::filesystem::create_directories(folder);
    const std::string logbook = (folder / "flight_history.csv").string();
    {
        std::ofstream out(logbook, std::ios::binary);
        // Each following row comes from TLogbookRecordWriter, so it follows the header's column
        // layout.
        out << "\xEF\xBB\xBF" << kLogbookHeaderLine << "\r\n";
        for (int i = 1; i <= flights; ++i) {
            TLogbookRecordWriter w;
            // Keys K1 to Kn are unique, and FlightSeconds 1800 + i gives each flight a different
            // duration.
            w.Text(ELogbookColumn::FlightKey, "K" + std::to_string(i)).Text(ELogbookColumn::DepartureIcao, "LFML");
            w.Text(ELogbookColumn::ArrivalIcao, "LFMN").Text(ELogbookColumn::Aircraft, "Airbus A320 Neo");
            w.Integer(ELogbookColumn::FlightSeconds, 1800 + i).Number(ELogbookColumn::DistanceNm, 102.4);
            w.Number(ELogbookColumn::LandingFpm, -142).Integer(ELogbookColumn::GlobalScore, 88);
            out << w.Line() << "\r\n";
        }
    }
    THistoryUploadResult result;
    for (auto _ : state) {
        state.PauseTiming();
        // A fresh service each round, so every flight is new to it.
        standin::TStandInServer server{standin::TStandInOptions{}};
        server.Start();
        server.Database().AddPilot("bench@vantrel.test", "bench-password", "Banc", true);
        const std::string settings = (folder / "settings.ini").string();
        // Deleted before writing, so no earlier round's settings carry over to this server.
        std::filesystem::remove(settings);
        TIniFile(settings).WriteString("Server", "BaseUrl", server.HttpBaseUrl());
        TVantrelAccount account(settings, std::make_shared<TCurlTransport>(), folder.string());
        std::string message;
        account.Login("bench@vantrel.test", "bench-password", message);
        state.ResumeTiming();
        result = SyncHistoricalFlights(*account.Transport(), account.Target(), logbook);
        state.PauseTiming();
        server.Stop();
        state.ResumeTiming();
    }
    // These counters hold the last round's result; with Iterations(1) that is the only round.
    state.counters["imported"] = result.Imported;
    state.counters["errors"] = result.Errors;
    // kIsRate divides by the measured time, real time here, without the paused setup: 2000 flights
    // in 4 s would read 500.
    state.counters["flights_per_s"] =
        benchmark::Counter(double(flights) * double(state.iterations()), benchmark::Counter::kIsRate);
    std::filesystem::remove_all(folder);
}
// A single round, because every round starts its own server.
BENCHMARK(BM_UploadLogbookToStandIn)->Arg(2000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
