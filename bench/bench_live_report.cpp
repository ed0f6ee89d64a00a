// One refresh of the live flight report at several lengths of flight: the five new telemetry lines read
// and the page written from the chart values kept between refreshes, next to the same page put together
// in memory first. The page's bytes grow with the flight; the reading of the lines does not.

#include "reports/LiveFlightReport.h"
#include "reports/ReportFrame.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// Lines as the companion records them, one a second of a cruise, from second `from` on.
std::string TelemetryLines(int from, int count)
{
    std::string text;
    char line[400];
    for (int i = from; i < from + count; ++i) {
        const double t = i;
        std::snprintf(line, sizeof line,
                      "2026-12-13 %02d:%02d:%02d;CRUISE;%.15g;%.15g;%.15g;%.15g;%.15g;450;%.15g;1;%.15g;%.15g;250;14;"
                      "%.15g;0;0\r\n",
                      6 + i / 3600 % 18, i / 60 % 60, i % 60, 45 + std::sin(t / 900) * 3, 2 - t * 0.0031,
                      35000 + std::sin(t / 7) * 1e-9, 34604.84 + std::cos(t / 13), 752.41 + std::sin(t / 11) * 0.3,
                      std::sin(t / 5) * 1e-8, 1.00000000000982 + std::sin(t / 3) * 1e-12, -0.0765 + std::sin(t) * 0.01,
                      45772.84 - t * 0.7);
        text += line;
    }
    return text;
}

std::string StartedReport(vantrel::TLiveFlightReport& report, int seconds)
{
    std::string text = "time;phase;lat;lon;alt_ft;agl_ft;gs_kt;ias_kt;vs_fpm;g;pitch;bank;wind_dir;wind_kt;"
                       "fuel_lbs;gear;flaps\r\n";
    text += TelemetryLines(0, seconds);
    report.FoldText(text);
    return (std::filesystem::temp_directory_path() / "vantrel-bench-live.html").string();
}

// Arg: hours of flight already in the page.
void BM_LiveReportRefreshFromKeptValues(benchmark::State& state)
{
    vantrel::TLiveFlightReport report;
    int second = int(state.range(0)) * 3600;
    const std::string path = StartedReport(report, second);
    for (auto _ : state) {
        report.FoldText(TelemetryLines(second, 5));
        second += 5;
        report.WritePage(path, "LFPO → KJFK · AF6124");
    }
    state.counters["page_MB"] = double(std::filesystem::file_size(path)) / 1e6;
    std::filesystem::remove(path);
}
BENCHMARK(BM_LiveReportRefreshFromKeptValues)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

void BM_LiveReportRefreshPageInMemory(benchmark::State& state)
{
    vantrel::TLiveFlightReport report;
    int second = int(state.range(0)) * 3600;
    const std::string path = StartedReport(report, second);
    for (auto _ : state) {
        report.FoldText(TelemetryLines(second, 5));
        second += 5;
        vantrel::WriteReportPage(path, report.BuildPage("LFPO → KJFK · AF6124"));
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_LiveReportRefreshPageInMemory)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

} // namespace
