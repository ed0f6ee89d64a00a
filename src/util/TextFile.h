#pragma once
// Text files as the system writes them: UTF-8, with a byte-order mark and CR LF where asked, and
// whole-file rewrites through a temporary file and a rename so that a crash never leaves half a file.

#include <string>
#include <vector>

namespace vantrel {

// Replaces the file's content atomically. False when it cannot be written (error holds the reason).
bool ReplaceFileContent(const std::string& path, const std::string& bytes, std::string* error = nullptr);
// Writes the lines, each followed by CR LF, after a UTF-8 byte-order mark, atomically.
bool WriteUtf8BomLines(const std::string& path, const std::vector<std::string>& lines, std::string* error = nullptr);
// Writes the text after a UTF-8 byte-order mark, atomically.
bool WriteUtf8BomText(const std::string& path, const std::string& text, std::string* error = nullptr);
// Appends bytes to the file (created when missing).
bool AppendToFile(const std::string& path, const std::string& bytes, std::string* error = nullptr);
// Reads the whole file; false when it cannot be read.
bool ReadFileBytes(const std::string& path, std::string& out);
// Reads a text file, dropping a leading UTF-8 byte-order mark.
bool ReadUtf8Text(const std::string& path, std::string& out);
// Splits at CR LF, LF or CR; a final line end gives no empty last line.
std::vector<std::string> SplitLines(const std::string& text);

} // namespace vantrel
