// libFuzzer entry for the flight plan parser and the EFB route handling (clang, VANTREL_BUILD_LIBFUZZER).
#include "RouteFuzzHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const vantrel::TFlightPlanParser parser;
    vantrel::fuzz::RunInput(parser, data, size);
    return 0;
}
