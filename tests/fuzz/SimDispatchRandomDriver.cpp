// Seeded random and mutated simulator messages through the dispatcher, built with the address and
// undefined-behaviour sanitizers: any read past a message's readable bytes aborts the run.
// Usage: sim_dispatch_random [count] [seed] [seconds]

#include "SimFuzzHarness.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

void Put32(Bytes& b, std::size_t off, uint32_t v)
{
    if (off + 4 <= b.size())
        std::memcpy(b.data() + off, &v, 4);
}

class TGenerator {
public:
    explicit TGenerator(uint32_t seed) : FRandom(seed) {}

    // [mode, trim, message...]
    Bytes Next()
    {
        Bytes input;
        input.push_back(static_cast<uint8_t>(Pick(4)));
        input.push_back(static_cast<uint8_t>(Pick(256)));
        Bytes msg = Pick(4) == 0 ? RandomBytes() : Shaped();
        if (Pick(3) == 0)
            Mutate(msg);
        input.insert(input.end(), msg.begin(), msg.end());
        return input;
    }

private:
    uint32_t Pick(uint32_t n) { return std::uniform_int_distribution<uint32_t>(0, n - 1)(FRandom); }

    Bytes RandomBytes()
    {
        Bytes b(Pick(96));
        for (auto& x : b)
            x = static_cast<uint8_t>(Pick(256));
        return b;
    }

    // A message of a kind the dispatcher knows, with sizes that are right, short or lying.
    Bytes Shaped()
    {
        static const uint32_t kinds[] = {3, 4, 7, 8, 9, 15, 45, 40, 99, 2};
        static const uint32_t ids[] = {0, 1, 100, 300, 200, 201, 210, 211, 212, 213, 215, 7};
        const uint32_t kind = kinds[Pick(10)];
        std::size_t length;
        switch (Pick(5)) {
        case 0:
            length = 40 + sizeof(vantrel::TAircraftData);
            break;
        case 1:
            length = 40 + sizeof(vantrel::TTrafficData);
            break;
        case 2:
            length = Pick(48);
            break;
        case 3:
            length = 32 + Pick(300);
            break;
        default:
            length = Pick(1400);
            break;
        }
        Bytes b(length);
        for (auto& x : b)
            x = Pick(4) ? static_cast<uint8_t>(32 + Pick(95)) : static_cast<uint8_t>(Pick(256));
        uint32_t dwSize = static_cast<uint32_t>(length);
        switch (Pick(4)) {
        case 0:
            dwSize += Pick(2000);
            break; // claims more than it holds
        case 1:
            dwSize = Pick(64);
            break; // claims less
        case 2:
            dwSize = 0xFFFFFFF0u + Pick(16);
            break;
        default:
            break;
        }
        Put32(b, 0, dwSize);
        Put32(b, 8, kind);
        Put32(b, 12, ids[Pick(12)]);
        Put32(b, 16, Pick(2) ? ids[Pick(12)] : Pick(1000));
        Put32(b, 20, Pick(4));                         // entry
        Put32(b, 24, Pick(5) ? Pick(4) : 0xFFFFFFFFu); // out-of
        Put32(b, 28, Pick(2) ? ids[Pick(12)] : 0x40800000u /* 4.0f */);
        Put32(b, 32, Pick(4));
        return b;
    }

    void Mutate(Bytes& b)
    {
        if (b.empty())
            return;
        for (uint32_t i = 0, n = 1 + Pick(8); i < n; ++i)
            b[Pick(static_cast<uint32_t>(b.size()))] ^= 1u << Pick(8);
        if (Pick(4) == 0)
            b.resize(Pick(static_cast<uint32_t>(b.size()) + 1));
    }

    std::mt19937 FRandom;
};

} // namespace

int main(int argc, char** argv)
{
    // <count> [seed] [seconds]: a count of 0 runs for the given seconds instead (the long runs).
    const long count = argc > 1 ? std::atol(argv[1]) : 200000;
    const uint32_t seed = argc > 2 ? static_cast<uint32_t>(std::atol(argv[2])) : 20240611u;
    const long seconds = argc > 3 ? std::atol(argv[3]) : 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    TGenerator generator(seed);
    vantrel::fuzz::TFuzzClock clock;
    vantrel::fuzz::TFuzzSink sink;
    // A long-lived manager, as in the product: state (route buffer, rate flag) carries across messages.
    vantrel::TSimConnectManager manager{clock};
    vantrel::fuzz::AttachHandlers(manager, sink);
    long done = 0;
    for (; count > 0 ? done < count : std::chrono::steady_clock::now() < end; ++done) {
        const Bytes input = generator.Next();
        vantrel::fuzz::DispatchOne(manager, input.data(), input.size());
    }
    std::printf("%ld messages dispatched, %zu bytes handed to handlers\n", done, sink.Bytes);
    return 0;
}
