#include "flight/LogbookFile.h"

#include "util/Csv.h"
#include "util/Errors.h"
#include "util/NumberFormat.h"
#include "util/TextFile.h"

#include <filesystem>
#include <fstream>

namespace vantrel {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
// Present in every header that already has the transport columns.
constexpr std::string_view kCurrentHeaderMark = ";passengers;freight_kg;";

class TLineBuilder {
public:
    explicit TLineBuilder(std::string& out) : FOut(out) {}
    TLineBuilder& Text(std::string_view v)
    {
        Sep();
        // A line break inside a field would split the record for every reader of the logbook.
        std::string clean(v);
        for (char& c : clean)
            if (c == '\r' || c == '\n')
                c = ' ';
        FOut += CsvQuote(clean);
        return *this;
    }
    TLineBuilder& Num(double v)
    {
        Sep();
        AppendGeneral(FOut, v);
        return *this;
    }
    TLineBuilder& Int(int64_t v)
    {
        Sep();
        FOut += std::to_string(v);
        return *this;
    }
    TLineBuilder& Flag(bool v)
    {
        Sep();
        FOut.push_back(v ? '1' : '0');
        return *this;
    }

private:
    void Sep()
    {
        if (FFirst)
            FFirst = false;
        else
            FOut.push_back(';');
    }
    std::string& FOut;
    bool FFirst = true;
};

bool FileExistsNoThrow(const std::string& path)
{
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

} // namespace

std::string BuildLogbookLine(const TFinishedFlight& f)
{
    const std::string landing = FormatLocalDateTime(f.FLandingTime);
    const TAircraftSample& s = f.FSample;
    std::string line;
    line.reserve(640);
    TLineBuilder b(line);
    b.Text(std::string_view(landing).substr(0, 10))
        .Text(f.FFlightMetricKey)
        .Text(f.FFlightIdentifier)
        .Text(f.FDepartureIdent)
        .Text(f.FDepartureCountry)
        .Text(f.FArrivalIdent)
        .Text(f.FArrivalCountry)
        .Text(f.FTakeoffTime ? FormatLocalDateTime(*f.FTakeoffTime) : std::string())
        .Flag(f.FTakeoffEstimated)
        .Text(landing)
        .Text(FormatFlightDuration(f.FFlightSeconds))
        .Int(f.FFlightSeconds)
        .Num(f.FFlightDistanceNm)
        .Num(f.FLastLandingFpm)
        .Int(f.FLastLandingScore)
        .Text(f.FRunway)
        .Num(s.GroundSpeed)
        .Num(s.GForce)
        .Num(s.PitchDegrees)
        .Num(s.BankDegrees)
        .Num(s.WindDirection)
        .Num(s.WindVelocity)
        .Num(f.FCrosswindKt)
        .Flag(f.FApproachStable1000)
        .Flag(f.FApproachStable500)
        .Int(f.FLastGlobalScore)
        .Num(f.FFuelUsedLbs)
        .Text(f.FAircraftTitle)
        .Int(f.FApproachScore1000)
        .Num(f.FApproachVS1000)
        .Num(f.FApproachIAS1000)
        .Num(f.FApproachBank1000)
        .Num(f.FApproachGear1000)
        .Num(f.FApproachFlaps1000)
        .Int(f.FApproachScore500)
        .Num(f.FApproachVS500)
        .Num(f.FApproachIAS500)
        .Num(f.FApproachBank500)
        .Num(f.FApproachGear500)
        .Num(f.FApproachFlaps500)
        .Int(f.FApproachFinalScore)
        .Int(f.FTransportPassengers)
        .Num(f.FTransportFreightKg)
        .Num(f.FTransportPayloadKg)
        .Flag(f.FTransportPaxEstimated)
        .Num(f.FFuelUsedKg)
        .Num(f.FFuelKgPerNm)
        .Num(f.FFuelCostEur);
    return line;
}

std::string UpgradeLogbookContent(const std::string& content)
{
    std::string header(kLogbookHeaderLine);
    header.append("\r\n");
    // An empty logbook gets its header too: every reader takes the first line for the header, so a
    // record written there would be lost to the logbook window, the reports and the upload.
    if (content.empty())
        return header;
    if (content.find(kCurrentHeaderMark) != std::string::npos)
        return content;
    // The old header is the first line, whatever its line end (a logbook saved with LF only keeps its
    // records).
    const std::size_t end = content.find_first_of("\r\n");
    if (end == std::string::npos)
        return header;
    header.resize(kLogbookHeaderLine.size());
    return header + content.substr(end);
}

bool UpkeepLogbookHeader(const std::string& logbookPath)
{
    try {
        if (!FileExistsNoThrow(logbookPath)) {
            std::string text(kLogbookHeaderLine);
            text.append("\r\n");
            return WriteUtf8BomText(logbookPath, text);
        }
        std::string content;
        if (!ReadUtf8Text(logbookPath, content))
            return false;
        const std::string upgraded = UpgradeLogbookContent(content);
        if (upgraded == content)
            return true;
        return WriteUtf8BomText(logbookPath, upgraded);
    } catch (const std::exception&) {
        // The append is tried all the same.
        return false;
    }
}

void AppendLogbookLine(const std::string& logbookPath, const std::string& line)
{
    std::string bytes;
    bytes.reserve(line.size() + 8);
    // Look at how the file ends: empty (or missing) files start with the byte-order mark, and a last line
    // without its line end is closed first so that the record does not join it.
    std::streamoff size = 0;
    std::string tail;
    {
        std::ifstream in(logbookPath, std::ios::binary | std::ios::ate);
        if (in) {
            size = in.tellg();
            const std::streamoff keep = size < 3 ? size : 3;
            if (keep > 0) {
                tail.resize(std::size_t(keep));
                in.seekg(size - keep);
                in.read(tail.data(), keep);
                if (!in)
                    tail.clear();
            }
        }
    }
    if (size <= 0)
        bytes.append(kBom);
    else if (!(size == 3 && tail == kBom) && !tail.empty() && tail.back() != '\n' && tail.back() != '\r')
        bytes.append("\r\n");
    bytes.append(line);
    bytes.append("\r\n");
    std::string error;
    if (!AppendToFile(logbookPath, bytes, &error))
        throw EVantrelError("Écriture du carnet de vol impossible : " + error);
}

} // namespace vantrel
