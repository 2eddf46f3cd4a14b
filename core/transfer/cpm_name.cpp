#include "core/transfer/cpm_name.h"

#include <cstdint>

#include "core/disk/directory_entry.h"
#include "core/text/host_text.h"
#include "core/text/strings.h"

namespace morvane {

std::optional<CpmName> CpmNameOf(const std::string& hostName, Prompt& prompt) {
    const std::string upper = UpperCase(hostName);
    const auto point = upper.find('.');
    CpmName name{upper.substr(0, point), point == std::string::npos ? std::string() : upper.substr(point + 1)};
    // Counted in characters, so a name of five accented letters gets the message about its letters.
    if (HostTextWidth(name.base) > 8 || HostTextWidth(name.ext) > 3) {
        prompt.Message("Filename must be 8.3 format", "Name Error");
        return std::nullopt;
    }
    if (HasIllegalNameChar(name.base, prompt) || HasIllegalNameChar(name.ext, prompt)) return std::nullopt;
    // The name field as written: held to the rule the directory check reads names by, so a disk this
    // import wrote never looks misread to the next write.
    const std::string nameField = PadRight(name.base, 8) + PadRight(name.ext, 3);
    if (!IsSoundNameField(reinterpret_cast<const std::uint8_t*>(nameField.data()))) {
        prompt.Message("Filename must be 8.3 format", "Name Error");
        return std::nullopt;
    }
    return name;
}

}  // namespace morvane
