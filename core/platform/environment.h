#pragma once
#include <string>

namespace morvane {

// Process environment as the core sees it; tests supply their own.
class Environment {
public:
    virtual ~Environment() = default;
    // The variable's value; empty when unset.
    virtual std::string Variable(const std::string& name) const = 0;
    // The running program's own folder (no trailing separator needed).
    virtual std::string ProgramFolder() const = 0;
    // Where `cmake --install` puts the bundled catalogue (<program folder>/../share/morvane for
    // the usual layout); empty when there is none.
    virtual std::string InstalledDataFolder() const = 0;
    // The disk definitions file the system's other CP/M tools read; empty when the system has none.
    virtual std::string SystemDiskDefinitionsPath() const { return {}; }
    // Tells this build of the program from any other (a rebuild, an upgrade): what it read and kept
    // counts only for itself. Empty when it cannot tell; then nothing read is kept between runs.
    virtual std::string ProgramStamp() const { return {}; }
    // The user's name for the information window: USER (LOGNAME when unset) on POSIX.
    std::string UserName() const;
};

class SystemEnvironment : public Environment {
public:
    // programFolder: the folder of the executable, as the caller found it.
    explicit SystemEnvironment(std::string programFolder);
    std::string Variable(const std::string& name) const override;
    std::string ProgramFolder() const override { return programFolder_; }
    std::string InstalledDataFolder() const override { return installedDataFolder_; }
    // /etc/cpmtools/diskdefs on POSIX.
    std::string SystemDiskDefinitionsPath() const override;
    // The running executable's path, length and modification time, taken once at the start.
    std::string ProgramStamp() const override { return programStamp_; }
    // The folder of the running executable, from the OS where it can tell, else from argv0.
    static std::string FolderOfExecutable(const char* argv0);

private:
    std::string programFolder_;
    std::string installedDataFolder_;  // made once: a small command asks for it several times
    std::string programStamp_;
};

}  // namespace morvane
