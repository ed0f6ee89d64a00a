// airports_convert: builds airports_world.dat from the OurAirports CSV files (plain, not gzipped).
//   airports_convert --airports airports.csv --runways runways.csv --countries countries.csv --out airports_world.dat
//                    [--data-date YYYY-MM-DD] [--source-note TEXT] [--generated YYYY-MM-DD]

#include "AirportsConverter.h"

#include "platform/Clock.h"
#include "platform/TextFile.h"

#include <cstdio>
#include <exception>
#include <map>
#include <string>

namespace {

// Default for --generated: the first ten characters of the formatted local time.
std::string Today()
{
    return vantrel::FormatLocalDateTime(vantrel::TSystemClock().LocalNow()).substr(0, 10); // yyyy-mm-dd
}

// Exit code 2 means a bad command line; read, write and conversion failures return 1.
int Usage()
{
    std::fprintf(stderr, "usage: airports_convert --airports F --runways F --countries F --out F "
                         "[--data-date D] [--source-note T] [--generated D]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::map<std::string, std::string> args;
    // Every argument must be a --key followed by its value. A key left without a value at the end,
    // or a value without a key, stops with the usage text. A repeated key keeps its last value,
    // and unknown keys are accepted and ignored.
    for (int i = 1; i < argc; ++i) {
        const std::string key = argv[i];
        if (key.rfind("--", 0) != 0 || i + 1 >= argc)
            return Usage();
        args[key.substr(2)] = argv[++i];
    }
    for (const char* need : {"airports", "runways", "countries", "out"})
        if (!args.count(need))
            return Usage();

    std::string airports, runways, countries;
    // Each input is read whole, and the first one that cannot be read ends the run before the rest
    // are read.
    for (auto [name, buf] : {std::pair{"airports", &airports}, {"runways", &runways}, {"countries", &countries}}) {
        if (!vantrel::ReadFileBytes(args[name], *buf)) {
            std::fprintf(stderr, "cannot read %s\n", args[name].c_str());
            return 1;
        }
        // The two leading bytes are compared with the pair the message treats as gzip. The user is
        // then told to decompress rather than getting a missing-column error.
        if (buf->size() >= 2 && (*buf)[0] == '\x1f' && (*buf)[1] == '\x8b') {
            std::fprintf(stderr, "%s is gzipped: gunzip it first\n", args[name].c_str());
            return 1;
        }
    }
    // Optional keys read through operator[] come out empty when not given; only --generated falls
    // back, to today's date.
    vantrel::airports::TConvertOptions options{args["data-date"], args["source-note"],
                                               args.count("generated") ? args["generated"] : Today()};
    vantrel::airports::TConvertCounts counts;
    try {
        // A missing column throws out of the converter and is reported on stderr with exit code 1.
        const std::string text = vantrel::airports::ConvertOurAirports(airports, runways, countries, options, counts);
        std::string error;
        if (!vantrel::ReplaceFileContent(args["out"], text, &error)) {
            std::fprintf(stderr, "cannot write %s: %s\n", args["out"].c_str(), error.c_str());
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    // On success the counters go to stdout as a single JSON object line.
    std::printf("{\"large\":%d,\"medium\":%d,\"small\":%d,\"runways\":%d,\"countries\":%d,"
                "\"skippedAirports\":%d,\"closedRunways\":%d,\"orphanRunways\":%d}\n",
                counts.Large, counts.Medium, counts.Small, counts.Runways, counts.Countries, counts.SkippedAirports,
                counts.ClosedRunways, counts.OrphanRunways);
    return 0;
}
