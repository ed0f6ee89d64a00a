#pragma once
// Every error the system raises carries a French message meant for the user.

#include <stdexcept>
#include <string>

namespace vantrel {

class EVantrelError : public std::runtime_error {
public:
    explicit EVantrelError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace vantrel
