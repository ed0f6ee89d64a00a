// Seeded random and mutated flight plan texts and EFB route texts through the route readers, built with
// the address and undefined-behaviour sanitizers. Usage: route_random [count] [seed] [seconds]

#include "RouteFuzzHarness.h"

#include <chrono>
#include <cstdio>
#include <random>
#include <vector>

namespace {

// Route texts: objects with odd field values (negative distance, null or padded airport codes, a
// string where a number goes), a non-JSON text, and deep nesting with escaped characters.
const char* const kRouteSeeds[] = {
    R"({"departure":"LFPG","destination":"LFMN","bearing": 12.5,"distance":-4e2,"legs":[{"airport":"LFPG","lat":49.0,"lon":2.5},{"airport":"LFMN","lat":43.6,"lon":7.2,"resolved":true}],"sidLegs":[],"approachLegs":[{"lat":43.7,"lon":7.1,"source":"missed"}],"departureRunwayNumber":9,"departureRunwayDesignator":1})",
    R"({"legs":[{"airport":" lfml "},{"airport":null},{"airport":"LFMN"}],"approachRunwayNumber":4,"approachRunwayDesignator":2,"destinationRunwayNumber":"x"})",
    R"(no-efb-route)",
    R"([[[[{"a":[1,2,{"b":"\u00e9\ud83d\ude00"}]}]]]])",
};

// Plan texts: a flight plan fragment with an entity and degree-minute-second positions, and a
// two-byte-character text behind a byte order mark.
const char* const kPlanSeeds[] = {
    "<Title>A &amp; B</Title><DepartureID>LFPG</DepartureID><DepartureLLA>N49° 0' 32.26\",E2° 33' 14.82\",+000392.00"
    "</DepartureLLA><ATCWaypoint id=\"X\"><ATCWaypointType>User</ATCWaypointType><WorldPosition>N45° 0' 0\",W3° 0' "
    "0\",+030000.00</WorldPosition></ATCWaypoint><ATCWaypoint><ICAOIdent>LFPO</ICAOIdent></ATCWaypoint>",
    "\xFF\xFE<\0T\0i\0t\0l\0e\0>\0A\0<\0/\0T\0i\0t\0l\0e\0>\0",
};

// Characters of JSON and of the plan tags; sizeof minus one below leaves out the terminating zero.
const char kAlphabet[] = "{}[]\",:0123456789.-+eE truefalsnul\\<>/ATCWaypointidNSEW°'";

class TGenerator {
public:
    explicit TGenerator(uint32_t seed) : FRandom(seed) {}

    std::vector<uint8_t> Next()
    {
        // The first input byte carries this choice: 1 goes to the flight plan parser and 0 to the
        // EFB route path, matching RunInput's test of bit 0.
        const bool plan = Pick(2) == 1;
        std::string text = plan ? std::string(kPlanSeeds[Pick(2)]) : std::string(kRouteSeeds[Pick(4)]);
        // One input in eight starts from an empty text.
        if (Pick(8) == 0)
            text.clear();
        // Between 0 and 11 edits, so some seeds pass through unchanged.
        const uint32_t edits = Pick(12);
        for (uint32_t i = 0; i < edits; ++i)
            Mutate(text);
        std::vector<uint8_t> input;
        input.push_back(plan ? 1 : 0);
        input.insert(input.end(), text.begin(), text.end());
        return input;
    }

private:
    // Yields 0 to n-1; n must be at least 1, because n-1 would wrap for 0, and every caller here
    // passes a nonzero n.
    uint32_t Pick(uint32_t n) { return std::uniform_int_distribution<uint32_t>(0, n - 1)(FRandom); }

    void Mutate(std::string& t)
    {
        // A position inside the text, or 0 for an empty one, so inserts and truncation stay in
        // range.
        const std::size_t at = t.empty() ? 0 : Pick(uint32_t(t.size()));
        switch (Pick(6)) {
        case 0: // insert a character of the grammar
            t.insert(t.begin() + at, kAlphabet[Pick(sizeof kAlphabet - 1)]);
            break;
        case 1: // random byte
            t.insert(t.begin() + at, char(Pick(256)));
            break;
        case 2: // delete a run
            if (!t.empty())
                t.erase(at, Pick(8) + 1);
            break;
        case 3: // duplicate a slice
            if (!t.empty())
                t.insert(at, t.substr(Pick(uint32_t(t.size())), Pick(64) + 1));
            break;
        case 4: // deep nesting
            // Up to 200 opening brackets of one kind, to drive the parsers' nesting depth.
            t.insert(at, std::string(Pick(200) + 1, Pick(2) ? '[' : '{'));
            break;
        default: // truncate
            // On a one-character text, at is 0, so this empties it.
            t.resize(at);
            break;
        }
    }

    std::mt19937 FRandom;
};

} // namespace

int main(int argc, char** argv)
{
    // <count> [seed] [seconds]: a count of 0 runs for the given seconds instead (the long runs).
    const long count = argc > 1 ? std::atol(argv[1]) : 20000;
    // A fixed default seed makes runs repeatable; the seed is printed at the end.
    const uint32_t seed = argc > 2 ? uint32_t(std::atol(argv[2])) : 20261213u;
    const long seconds = argc > 3 ? std::atol(argv[3]) : 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    const vantrel::TFlightPlanParser parser;
    TGenerator gen(seed);
    long done = 0;
    // A positive count runs that many inputs; 0 or less runs until the deadline, and with no
    // seconds given the deadline is already past, so nothing runs.
    for (; count > 0 ? done < count : std::chrono::steady_clock::now() < end; ++done) {
        const auto input = gen.Next();
        vantrel::fuzz::RunInput(parser, input.data(), input.size());
    }
    std::printf("route_random: %ld inputs, seed %u\n", done, seed);
    return 0;
}
