// libFuzzer entry over the message dispatcher (clang, -fsanitize=fuzzer,address).
// Build: CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DVANTREL_BUILD_LIBFUZZER=ON
//        cmake --build build-fuzz --target sim_dispatch_fuzzer
// Run:   build-fuzz/bin/sim_dispatch_fuzzer -max_total_time=60 -max_len=1600 <corpus folder>

#include "SimFuzzHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // One manager per input keeps inputs independent (the CommBus buffer and rate flag carry state).
    vantrel::fuzz::TFuzzClock clock;
    vantrel::TSimConnectManager manager{clock};
    vantrel::fuzz::TFuzzSink sink;
    vantrel::fuzz::AttachHandlers(manager, sink);
    vantrel::fuzz::DispatchOne(manager, data, size);
    return 0;
}
