/*
 * Each Set or Clear first records the variable's value as it stood before the guard touched it.
 * Only the first record per name is kept, so repeated changes still restore the original. The
 * destructor writes back every recorded value and unsets those that were absent.
 */
#pragma once
// Sets or clears environment variables for one test and puts the old values back afterwards.

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace vantrel::test {

class TEnvGuard {
public:
    ~TEnvGuard()
    {
        for (const auto& [name, value] : FSaved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }
    void Set(const std::string& name, const std::string& value)
    {
        Save(name);
        setenv(name.c_str(), value.c_str(), 1);
    }
    void Clear(const std::string& name)
    {
        Save(name);
        unsetenv(name.c_str());
    }

private:
    void Save(const std::string& name)
    {
        if (FSaved.count(name))
            return;
        const char* v = std::getenv(name.c_str());
        FSaved[name] = v ? std::optional<std::string>(v) : std::nullopt;
    }
    std::map<std::string, std::optional<std::string>> FSaved;
};

} // namespace vantrel::test
