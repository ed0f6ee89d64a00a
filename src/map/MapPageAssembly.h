#pragma once
// The map page as the browser receives it: the four files of the Web folder beside the executable,
// joined into one HTML document (style sheets and script inlined), so the page needs neither a web
// server nor file access. The window serves that document from memory; BuildMapPageUrl gives it as a
// data: URL for a browser that takes the page as its address.

#include "util/Errors.h"

#include <string>

namespace vantrel {

// A page file that must exist is missing; the message names it ("map.js introuvable : <path>").
class EFileNotFound : public EVantrelError {
public:
    using EVantrelError::EVantrelError;
};

// <folder>/Web/map.html; the first form uses the running executable's folder.
std::string MapPageFileName();
std::string MapPageFileName(const std::string& exeFolder);

// The assembled page as "data:text/html;charset=utf-8;base64,..." (base64 in CR LF separated lines of
// 76 characters). Throws EFileNotFound for map.html, map.js or map.css; a missing map-lido.css gives an
// empty style block. The first form uses the running executable's folder.
std::string BuildMapPageUrl();
std::string BuildMapPageUrl(const std::string& exeFolder);

// The HTML document before encoding (what the data: URL carries).
std::string AssembleMapPage(const std::string& exeFolder);

} // namespace vantrel
