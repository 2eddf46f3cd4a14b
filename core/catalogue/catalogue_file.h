#pragma once
// The catalogue file CPMDisks.txt: where it is found, how its lines are read, how each field of an
// entry is decoded, how an entry is looked up by image size, and how new entries are appended.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "core/catalogue/catalogue.h"
#include "core/platform/environment.h"
#include "core/platform/host_files.h"
#include "core/platform/prompt.h"
#include "core/result.h"

namespace morvane {

inline constexpr const char* kCatalogName = "CPMDisks.txt";

// Leading one bits of an AL0/AL1 hex digit: F 4, E 3, C 2, 8 1; "0" gives -1 (end of the bitmap);
// every other character 0 (invalid).
int LeadingBitsOfHexDigit(unsigned char c);

// The 16-bit value whose n most significant bits are set (AL0 high byte, AL1 low byte).
std::uint16_t DirBitmap(int n);

// The catalogue in use: the host folder's, the program folder's, the installed
// data folder's, that of each folder of the search path, else the bare name (relative to the current
// folder).
std::string FindCataloguePath(const std::string& hostFolder, const Environment& env, const HostFiles& files);

// Searches again and reads every entry line (first character a decimal digit) of the catalogue in use,
// then those of the user's own catalogue (UserCataloguePath) unless it is the one in use: a folder's
// catalogue never hides the user's saved types, nor they the folder's, and of two lines of one size
// the user's is the later. With neither file, or one that cannot be read, the catalogue keeps what
// it held (`held`, with the path found).
Catalogue ReadCatalogueFiles(Catalogue held, const std::string& hostFolder, const Environment& env,
                             const HostFiles& files);

// The decoded entry lines of one catalogue file, in file order.
Result<std::vector<DiskType>> ReadDiskTypes(const HostFiles& files, const std::string& path);
// The entry lines (first character a decimal digit) among a file's lines, each decoded with its line
// number; a byte-order mark before the first line is no part of it.
std::vector<DiskType> DecodeCatalogueLines(std::vector<std::string> lines);

// The normalised text of an entry line (size and DPB digits most significant byte first, then the
// description). Characters the line lacks read as blanks, so a short line gives zeros in place of
// its missing fields instead of shifting digits between fields; the text ends after the last
// character the line had, so missing AL0/AL1 digits stay missing.
std::string NormaliseEntryLine(const std::string& line);

// An entry line decoded. Every numeric field is read as hexadecimal up to its first non-hex
// character (none gives 0). The AL0/AL1 digits are walked as a run of one bits from the top, ended by
// the first "0" or the line's end; each digit that is none of 0, 8, C, E, F adds nothing and is a
// problem of the type (kInvalidDirectoryDigitText).
DiskType DecodeEntryLine(const std::string& line, int lineNumber = 0);

// The problem of an invalid AL0/AL1 digit, as the user is shown it.
inline constexpr const char* kInvalidDirectoryDigitText = "Invalid HEX code in Directory Allocation Block";
inline constexpr const char* kInvalidDirectoryDigitTitle = "Error";

// Shows each problem as a message, in order.
void TellProblems(const std::vector<CatalogueProblem>& problems, Prompt& prompt);

// The entry whose image size equals the length, the last such line of the file winning; 0 for none.
int FindTypeBySize(const Catalogue& catalogue, std::int64_t length);
// As FindTypeBySize, but the first such line wins (the host list's description).
int FindFirstTypeBySize(const Catalogue& catalogue, std::int64_t length);
// FindFirstTypeBySize for many lengths: every image size of the catalogue with the first entry of
// that size, each line decoded once.
std::unordered_map<std::int64_t, int> FirstTypeOfEachSize(const Catalogue& catalogue);

// The entry line of a code as the designer shows it (blanks anywhere) and a description: the first
// 8 digits, a blank, the other 30, " = ", the description.
std::string CatalogueEntryLine(const std::string& shownCode, const std::string& description);

// Appends the entry line, ended by CR LF, to the catalogue file (created when missing), then reads the
// file back: a file that does not then hold the line as an entry is a failure naming the file.
Status AppendEntryLine(HostFiles& files, const std::string& path, const std::string& line);

}  // namespace morvane
