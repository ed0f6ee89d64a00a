#pragma once
// Text files as the system writes them: UTF-8, with a byte-order mark and CR LF where asked, and
// whole-file rewrites through a temporary file and a rename so that a crash never leaves half a file.
// New files are private (0600, narrowed further by the umask); a rewrite never writes through a link.

#include "util/TextLines.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace vantrel {

// What a whole-file rewrite must survive. Both go through a temporary file and a rename, so a killed
// process always leaves the previous file or the new one, never half of either.
enum class EFileDurability {
    // Also a power loss: the data reaches the disk before the rename, and the folder entry of a new
    // file is flushed. For the files that are the only copy of a flight (the recovery record, ...).
    PowerLoss,
    // The rename alone: for files regenerated from data kept elsewhere (reports, live copies, track),
    // where waiting for the disk on every rewrite would cost more than the file is worth.
    ProcessKill,
};

// Replaces the file's content atomically, durable across a power loss. False when it cannot be written
// (error holds the reason).
bool ReplaceFileContent(const std::string& path, const std::string& bytes, std::string* error = nullptr);
// Same with the durability chosen; the content is the parts one after the other.
bool ReplaceFileParts(const std::string& path, std::initializer_list<std::string_view> parts,
                      EFileDurability durability, std::string* error = nullptr);
// Same with the content handed over piece by piece, so that a long file is never whole in memory:
// nextPiece gives the next piece, an empty one once there is no more.
bool ReplaceFileByPieces(const std::string& path, const std::function<std::string_view()>& nextPiece,
                         EFileDurability durability, std::string* error = nullptr);
// Writes the lines, each followed by CR LF, after a UTF-8 byte-order mark, atomically.
bool WriteUtf8BomLines(const std::string& path, const std::vector<std::string>& lines, std::string* error = nullptr);
// Writes the text after a UTF-8 byte-order mark, atomically.
bool WriteUtf8BomText(const std::string& path, const std::string& text, std::string* error = nullptr);
bool WriteUtf8BomText(const std::string& path, std::string_view text, EFileDurability durability,
                      std::string* error = nullptr);
// Appends bytes to the file (created when missing, mode 0600 under the umask). A link at the path is
// refused rather than followed. All or nothing: a failed write leaves the file as it was.
bool AppendToFile(const std::string& path, const std::string& bytes, std::string* error = nullptr);

enum class EAppendResult { Appended, SizeMismatch, Failed };
// Appends bytes with one write only when the file exists and holds exactly expectedSize bytes, so the
// caller knows the file is the one it wrote before; SizeMismatch (nothing written) otherwise. A kill
// during the write can leave a torn tail: readers of such files drop an unterminated last line.
EAppendResult AppendToFileOfSize(const std::string& path, uint64_t expectedSize, std::string_view bytes,
                                 std::string* error = nullptr);
// Removes the file; a file already absent counts as removed. False (error holds the reason) otherwise.
bool DeleteFileIfPresent(const std::string& path, std::string* error = nullptr);
// Whether a read may go through a symbolic link at the path itself. Files of the data folder are the
// program's own: a link there was planted, so their readers refuse it.
enum class EReadLinks { Follow, Refuse };
// No file the program reads comes near this; anything larger is refused instead of filling memory.
inline constexpr std::size_t kMaxReadFileBytes = std::size_t(256) << 20;

// Reads the whole file; false when it cannot be read, is not a regular file (a folder, a FIFO, a
// device) or holds more than maxBytes.
bool ReadFileBytes(const std::string& path, std::string& out, EReadLinks links = EReadLinks::Follow,
                   std::size_t maxBytes = kMaxReadFileBytes);
// Reads the file through one buffer of about blockBytes, handing it over in pieces that each end right
// after a line feed (the last one where the file ends), so a long file is never whole in memory; a line
// longer than the buffer grows it. Same refusals as ReadFileBytes; an exception from onPiece ends the
// reading and goes on to the caller.
bool ReadFileInLinePieces(const std::string& path, const std::function<void(std::string_view)>& onPiece,
                          std::size_t blockBytes = std::size_t(256) << 10, std::size_t maxBytes = kMaxReadFileBytes);
// Reads a text file, dropping a leading UTF-8 byte-order mark.
bool ReadUtf8Text(const std::string& path, std::string& out, EReadLinks links = EReadLinks::Follow,
                  std::size_t maxBytes = kMaxReadFileBytes);

// True when nothing at all is at the path (a failure to look counts as present).
bool PathAbsent(const std::string& path);
// True for a regular file at the path itself (a link, even to a regular file, is not one).
bool IsRegularFileNoLink(const std::string& path);

// Removes the temporary files ("<name>.tmp.XXXXXX") a killed run left in the folder, when older than
// minAgeSeconds (a younger one may belong to a rewrite in progress). Returns how many were removed.
int RemoveLeftoverTemporaryFiles(const std::string& folder, int minAgeSeconds = 60);

} // namespace vantrel
