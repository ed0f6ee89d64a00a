// The files a flight resumes from: the recovery record, the two route caches and the track text. The
// first byte picks the reader, the rest is the file.
#include "records/ActiveFlightRecord.h"
#include "records/JsonRead.h"
#include "records/RouteCache.h"
#include "records/TrackRecorder.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 4) {
    case 0: {
        const auto doc = vantrel::records_detail::ParseJsonText(text);
        if (doc && doc->is_object()) {
            vantrel::TActiveFlightRecord record;
            vantrel::ReadActiveFlightRecordDocument(*doc, record);
            // What was read must write back as a document.
            (void)vantrel::BuildActiveFlightRecordDocument(record).dump();
        }
        break;
    }
    case 1: {
        std::string route = R"({"origin":"LFPG","destination":"EGLL","procedures":[]})";
        vantrel::MergeRouteProceduresFromCacheText(text, route);
        break;
    }
    case 2:
        (void)vantrel::CountRouteProcedureLegs(text);
        break;
    default: {
        const vantrel::TTrackPointList points = vantrel::ParseTrackFileText(text);
        (void)vantrel::FormatTrackFileText(points);
        break;
    }
    }
    return 0;
}
