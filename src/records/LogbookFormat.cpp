#include "records/LogbookFormat.h"

#include "platform/TextFile.h"
#include "util/Csv.h"
#include "util/Errors.h"
#include "util/NumberFormat.h"
#include "util/Strings.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <filesystem>
#include <limits>

namespace vantrel {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
// The append reads the logbook through to see how it ends, one buffer of this size at a time.
constexpr std::size_t kLogbookReadBlockBytes = std::size_t(64) << 10;
// Present in every header that already has the transport columns.
constexpr std::string_view kCurrentHeaderMark = ";passengers;freight_kg;";

[[maybe_unused]] ELogbookKind KindOf(ELogbookColumn column) // read by the debug checks only
{
    return kLogbookColumns[std::size_t(column)].Kind;
}

} // namespace

TLogbookRecordWriter::TLogbookRecordWriter()
{
    for (const TLogbookColumn& c : kLogbookColumns)
        FCells[std::size_t(c.Column)] = c.Kind == ELogbookKind::Text ? CsvQuote("") : std::string("0");
}

TLogbookRecordWriter& TLogbookRecordWriter::Text(ELogbookColumn column, std::string_view value)
{
    assert(KindOf(column) == ELogbookKind::Text);
    // A line break inside a field would split the record for every reader of the logbook.
    std::string clean(value);
    for (char& c : clean)
        if (c == '\r' || c == '\n')
            c = ' ';
    FCells[std::size_t(column)] = CsvQuote(clean);
    return *this;
}

TLogbookRecordWriter& TLogbookRecordWriter::Number(ELogbookColumn column, double value)
{
    assert(KindOf(column) == ELogbookKind::Number);
    std::string& cell = FCells[std::size_t(column)];
    cell.clear();
    AppendGeneral(cell, value);
    return *this;
}

TLogbookRecordWriter& TLogbookRecordWriter::Integer(ELogbookColumn column, int64_t value)
{
    assert(KindOf(column) == ELogbookKind::Integer);
    FCells[std::size_t(column)] = std::to_string(value);
    return *this;
}

TLogbookRecordWriter& TLogbookRecordWriter::Flag(ELogbookColumn column, bool value)
{
    assert(KindOf(column) == ELogbookKind::Flag);
    FCells[std::size_t(column)] = value ? "1" : "0";
    return *this;
}

std::string TLogbookRecordWriter::Line() const
{
    std::string line;
    line.reserve(640);
    for (std::size_t i = 0; i < FCells.size(); ++i) {
        if (i > 0)
            line.push_back(';');
        line += FCells[i];
    }
    return line;
}

TLogbookRecord::TLogbookRecord(std::string_view line) : FFields(CsvSplit(line, ';')) {}

std::string TLogbookRecord::Text(ELogbookColumn column) const
{
    const std::size_t i = std::size_t(column);
    return i < FFields.size() ? Trim(FFields[i]) : std::string();
}

double TLogbookRecord::Number(ELogbookColumn column) const
{
    const std::size_t i = std::size_t(column);
    return i < FFields.size() ? ReadNumberField(FFields[i]) : NAN;
}

std::vector<TLogbookRecord> ReadLogbookRecords(std::string_view text)
{
    std::vector<TLogbookRecord> records;
    text = WithoutBom(text);
    bool header = true;
    std::size_t pos = 0;
    std::string_view line;
    while (NextLine(text, pos, line)) {
        if (header) {
            header = false;
            continue;
        }
        if (Trim(line).empty())
            continue;
        records.emplace_back(line);
    }
    return records;
}

std::vector<std::string> ReadLogbookDataLines(std::string_view text)
{
    std::vector<std::string> lines;
    text = WithoutBom(text);
    std::size_t pos = 0;
    std::string_view line;
    bool header = true;
    while (NextLine(text, pos, line)) {
        if (header) {
            header = false;
            continue;
        }
        if (!Trim(line).empty())
            lines.emplace_back(line);
    }
    return lines;
}

bool RemoveLogbookLine(const std::string& logbookPath, std::string_view line)
{
    std::string bytes;
    if (!ReadFileBytes(logbookPath, bytes))
        throw EVantrelError("Lecture du carnet de vol impossible : " + logbookPath);
    const std::string_view text = WithoutBom(bytes);
    // Byte ranges of the data lines, line end included, so the others are written back untouched.
    std::size_t pos = 0;
    std::string_view current;
    std::size_t found = std::string_view::npos, foundEnd = 0;
    NextLine(text, pos, current); // the header is never a flight
    for (std::size_t start = pos; NextLine(text, pos, current); start = pos) {
        if (current == line) {
            found = start;
            foundEnd = std::min(pos, text.size());
        }
    }
    if (found == std::string_view::npos)
        return false;
    std::string error;
    if (!ReplaceFileParts(logbookPath, {kBom, text.substr(0, found), text.substr(foundEnd)}, EFileDurability::PowerLoss,
                          &error))
        throw EVantrelError("Réécriture du carnet de vol impossible : " + error);
    return true;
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
        // A link planted at the logbook's name is replaced by a new logbook, never read nor written
        // through: its target's lines must not become flights (nor be sent with the history).
        if (!IsRegularFileNoLink(logbookPath)) {
            std::string text(kLogbookHeaderLine);
            text.append("\r\n");
            return WriteUtf8BomText(logbookPath, text);
        }
        std::string content;
        if (!ReadUtf8Text(logbookPath, content, EReadLinks::Refuse))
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
    uint64_t size = 0;
    std::string tail; // the last three bytes at most
    const bool read = ReadFileInLinePieces(
        logbookPath,
        [&](std::string_view piece) {
            size += piece.size();
            tail.append(piece.substr(piece.size() > 3 ? piece.size() - 3 : 0));
            if (tail.size() > 3)
                tail.erase(0, tail.size() - 3);
        },
        kLogbookReadBlockBytes, std::numeric_limits<std::size_t>::max());
    // A file that cannot be read through counts by what was read of it: nothing when it would not open.
    if (!read)
        tail.clear();
    if (size == 0)
        bytes.append(kBom);
    else if (!(size == 3 && tail == kBom) && !tail.empty() && tail.back() != '\n' && tail.back() != '\r')
        bytes.append("\r\n");
    bytes.append(line);
    bytes.append("\r\n");
    std::string error;
    if (!AppendToFile(logbookPath, bytes, &error))
        throw EVantrelError("Écriture du carnet de vol impossible : " + error);
}

bool LogbookHoldsFlight(const std::string& logbookPath, std::string_view flightKey, std::string_view takeoffLocal)
{
    std::string content;
    try {
        if (!ReadUtf8Text(logbookPath, content, EReadLinks::Refuse))
            return false;
    } catch (const std::exception&) {
        return false;
    }
    for (const TLogbookRecord& r : ReadLogbookRecords(content))
        if (r.Text(ELogbookColumn::FlightKey) == flightKey && r.Text(ELogbookColumn::TakeoffLocal) == takeoffLocal)
            return true;
    return false;
}

} // namespace vantrel
