#pragma once
// Opens a document with the user's default handler (the shell "open" verb). The window provides the
// real one; the core only sees this interface.

#include <string>

namespace vantrel {

class IDocumentOpener {
public:
    virtual ~IDocumentOpener() = default;
    // False when no handler accepted the document.
    virtual bool OpenDocument(const std::string& path) = 0;
};

} // namespace vantrel
