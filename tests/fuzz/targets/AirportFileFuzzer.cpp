// The airport database text: any bytes either load or raise the loader's own error.
#include "navdata/AirportDatabase.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vantrel::TAirportDatabase db;
    try {
        db.LoadFromText(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.dat");
    } catch (const std::exception&) {
        // A refused file is a correct answer.
    }
    return 0;
}
