// Runs a libFuzzer target without libFuzzer (gcc builds, the test suite): every seed file as it is,
// then seeded mutations of the seeds (bit flips, byte changes, cuts, repeats, splices of two seeds).
// Built with the address and undefined-behaviour sanitizers, so a memory error aborts the run.
// Usage: <target> <runs> <seed folder> [random seed] [seconds]
// runs 0 with a time in seconds: as many inputs as fit in that time.

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

using Bytes = std::vector<uint8_t>;

std::vector<Bytes> ReadSeeds(const std::string& folder)
{
    std::vector<Bytes> seeds;
    std::vector<std::filesystem::path> paths;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        if (e.is_regular_file())
            paths.push_back(e.path());
    std::sort(paths.begin(), paths.end());
    for (const auto& p : paths) {
        std::ifstream in(p, std::ios::binary);
        seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return seeds;
}

void Run(const Bytes& input)
{
    // A heap copy of exactly the input's size, so a read past its end is caught.
    std::unique_ptr<uint8_t[]> copy(new uint8_t[input.size() + (input.empty() ? 1 : 0)]);
    std::copy(input.begin(), input.end(), copy.get());
    LLVMFuzzerTestOneInput(copy.get(), input.size());
}

Bytes Mutate(const std::vector<Bytes>& seeds, std::mt19937& rnd)
{
    const auto pick = [&rnd](std::size_t n) { return n == 0 ? std::size_t(0) : std::size_t(rnd() % n); };
    Bytes b = seeds[pick(seeds.size())];
    const int steps = 1 + int(pick(8));
    for (int s = 0; s < steps; ++s) {
        switch (pick(7)) {
        case 0:
            if (!b.empty())
                b[pick(b.size())] ^= uint8_t(1u << pick(8));
            break;
        case 1:
            if (!b.empty())
                b[pick(b.size())] = uint8_t(rnd());
            break;
        case 2:
            if (!b.empty())
                b.resize(pick(b.size()));
            break;
        case 3: {
            static const char* const kSpecial[] = {
                ";",  "\"", "\r\n",      "\n",           "{",  "}",      "[",          "]", ",", ":", "..", "/",
                "\\", "=",  "</script>", "\xEF\xBB\xBF", "\0", "-1e308", "99999999999"};
            const std::string t = kSpecial[pick(std::size(kSpecial))];
            b.insert(b.begin() + long(pick(b.size() + 1)), t.begin(), t.end());
            break;
        }
        case 4:
            if (!b.empty()) {
                const std::size_t from = pick(b.size()), len = 1 + pick(std::min<std::size_t>(64, b.size() - from));
                const Bytes part(b.begin() + long(from), b.begin() + long(from + len));
                b.insert(b.begin() + long(pick(b.size() + 1)), part.begin(), part.end());
            }
            break;
        case 5: {
            const Bytes& other = seeds[pick(seeds.size())];
            if (!other.empty()) {
                const std::size_t cut = pick(b.size() + 1), from = pick(other.size());
                b.resize(cut);
                b.insert(b.end(), other.begin() + long(from), other.end());
            }
            break;
        }
        default:
            if (!b.empty())
                b.erase(b.begin() + long(pick(b.size())));
            break;
        }
    }
    if (b.size() > 65536)
        b.resize(65536);
    return b;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <runs> <seed folder> [random seed] [seconds]\n", argv[0]);
        return 2;
    }
    const long runs = std::atol(argv[1]);
    std::vector<Bytes> seeds = ReadSeeds(argv[2]);
    if (seeds.empty())
        seeds.emplace_back();
    std::mt19937 rnd(argc > 3 ? uint32_t(std::strtoul(argv[3], nullptr, 10)) : 1u);
    for (const Bytes& s : seeds)
        Run(s);
    const long seconds = argc > 4 ? std::atol(argv[4]) : 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    long done = 0;
    while (runs > 0 ? done < runs : std::chrono::steady_clock::now() < end) {
        Run(Mutate(seeds, rnd));
        ++done;
    }
    std::printf("%zu seeds, %ld mutated inputs: no fault\n", seeds.size(), done);
    return 0;
}
