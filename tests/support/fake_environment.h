#pragma once
#include <map>
#include <string>

#include "core/platform/environment.h"

namespace morvane::testing {

class FakeEnvironment : public Environment {
public:
    std::string Variable(const std::string& name) const override {
        auto it = variables.find(name);
        return it == variables.end() ? std::string() : it->second;
    }
    std::string ProgramFolder() const override { return programFolder; }
    std::string InstalledDataFolder() const override { return dataFolder; }
    std::string SystemDiskDefinitionsPath() const override { return systemDiskDefinitions; }
    std::string ProgramStamp() const override { return programStamp; }

    std::map<std::string, std::string> variables;
    std::string programFolder = "/nonexistent-program-folder";
    std::string dataFolder;
    std::string systemDiskDefinitions;  // none: a test never reads the machine's own file
    std::string programStamp;           // none: nothing read is kept between runs
};

}  // namespace morvane::testing
