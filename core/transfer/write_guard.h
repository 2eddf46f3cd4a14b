#pragma once
#include "core/file_choices.h"
#include "core/session.h"

namespace morvane {

inline constexpr const char* kImplausibleWriteTitle = "Directory Check";
inline constexpr const char* kFormatDoubtTitle = "Format Check";

// Before files are read from the image or written to it: true unless another layout of the image's
// length (catalogue type or disk format) reads its directory as well or better and would place files
// elsewhere, or its directory reads empty while its data area holds data (format_candidates.h). A
// format or type the user named or picked is the disk's; the one remembered for the file, while the
// disk is read as it and the memory holds, decides between layouts that read the directory alike,
// never against one that reads it better. Before a write into a blank directory opened as a format (no
// catalogue type of its length read it), other layouts reading it alike put the format in doubt too,
// for each would place the first file elsewhere. Otherwise the window
// asks for the disk's format first (the one in use picked lets the operation go on; another reopens
// the image as it and stops the operation), the command line refuses naming the
// candidates, an answer given for all lets it through.
// A format picked there for a write is remembered for the file; one picked only to read serves
// that reading and is not.
enum class FilesUse { Read, Write };
bool FormatAllowsFiles(Session& session, ImplausibleWrites guard, FilesUse use = FilesUse::Read);

// Before an import or deletion: while the format remembered for the file no longer holds
// (OpenDisk::memoryDoubt) and none was named, the window asks (No by default) and the command line
// refuses, naming it. Then FormatAllowsFiles, and true when the directory reads like a CP/M directory at the viewing
// skew and no other skew reads it clearly better. Otherwise, as the guard says, the user is
// asked (No by default), told that nothing is written, or nothing is said and the write goes on. A
// write into a directory read at the wrong skew takes blocks other files hold. A write let into a blank
// directory whose layout nobody chose or remembered is noted (OpenDisk::blankLayouts) for
// KeepWrittenDisk, which remembers the layout written at.
bool DirectoryWriteAllowed(Session& session, ImplausibleWrites guard);

}  // namespace morvane
