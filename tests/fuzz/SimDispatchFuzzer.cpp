// libFuzzer entry over the message dispatcher (clang, -fsanitize=fuzzer,address).

#include "SimFuzzHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One manager per input keeps inputs independent (the CommBus buffer and rate flag carry state).
    vantrel::fuzz::TFuzzClock clock;
    vantrel::TSimConnectManager manager{clock};
    vantrel::fuzz::TFuzzSink sink;
    vantrel::fuzz::AttachHandlers(manager, sink);
    vantrel::fuzz::DispatchOne(manager, data, size);
    return 0;
}
