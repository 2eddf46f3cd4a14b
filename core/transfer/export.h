#pragma once
#include <string>

#include "core/file_choices.h"
#include "core/result.h"
#include "core/session.h"

namespace morvane {

// Copies the listed CP/M file of the open image into the folder toFolder (ending in a separator), up to
// its exact length. The host file is written whole or not at all, under a name the host list shows;
// when that differs from the listed name, the user is told the name used. A host file that another
// file of the same run was written to (choices.written) is not replaced: the refusal carries its reason.
Outcome ExportFile(Session& session, const ListedFile& file, const std::string& toFolder,
                   const FileChoices& choices = {});

// The host file name for a listed CP/M name: an extension-less "FOO." becomes "FOO".
std::string HostNameForCPMName(const std::string& cpmName);

// The name a host file gets so that the host list shows it: a name the host hides (a blank CP/M name
// part gives ".PRN") gets "_" in front.
std::string VisibleHostName(const std::string& hostName);

// True when the name stays inside the host folder and holds no control character.
bool SafeHostName(const std::string& name);

}  // namespace morvane
