// The telemetry text of a flight, as the reports and the live file read it.
#include "records/TelemetryFormat.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)vantrel::ReadTelemetryText(text);
    (void)vantrel::ReadLocalTimeSeconds(text);
    (void)vantrel::IsTelemetryHeaderLine(text);
    for (std::size_t c = 0; c < vantrel::kTelemetryColumnCount; ++c)
        (void)vantrel::TelemetryField(text, vantrel::ETelemetryColumn(c));
    return 0;
}
