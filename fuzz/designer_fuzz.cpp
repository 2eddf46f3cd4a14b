// The designer's arithmetic on any inputs: list positions in and out of range, any typed block count,
// check size and file size, any thousands separator, and a catalogue of any saved types.
#include <cstddef>
#include <cstdint>

#include "core/designer/design_inputs.h"
#include "core/designer/designer.h"
#include "core/designer/size_derivation.h"
#include "core/designer/type_code.h"
#include "core/text/typed_number.h"
#include "fuzz_support.h"

using namespace morvane;
using namespace morvane::fuzz;

// Input is read in a fixed order: a separator selector, four list positions, the blocks and
// check-size texts, the file size text, a saved-type position and a typed character, with the
// remaining bytes as the catalogue.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    InputReader in(data, size);
    // One separator is several bytes long and one is empty. This puts labels through read-back
    // with a wide separator and with none.
    static const char* const kSeparators[] = {",", ".", " ", "\xE2\x80\xAF", "'", ""};
    FuzzState fuzz;
    Session& state = fuzz.state;
    state.thousandsSeparator = kSeparators[in.Byte() % 6];
    DesignInputs inputs;
    // Casting each byte to a signed byte gives positions from -128 to 127, so negative positions
    // and positions past any list's end reach the designer.
    inputs.sectorsPerTrackPosition = static_cast<std::int8_t>(in.Byte());
    inputs.blockSizePosition = static_cast<std::int8_t>(in.Byte());
    inputs.directoryBlocksPosition = static_cast<std::int8_t>(in.Byte());
    inputs.reservedTracksPosition = static_cast<std::int8_t>(in.Byte());
    inputs.blocksText = in.Text(24);
    inputs.checkSizeText = in.Text(24);
    const std::string fileSize = in.Text(40);
    const int savedTypePosition = static_cast<std::int8_t>(in.Byte());
    // U24 reaches 0xFFFFFF, past the largest Unicode code point 0x10FFFF, so typed values include
    // ones that are no character.
    const char32_t typed = in.U24();
    fuzz.files.files[std::string(kFolder) + kCatalogName] = in.Rest();

    const SizeNumbers numbers = DeriveSizeNumbers(inputs);
    const DerivedSizes labels = SizeLabels(inputs, numbers, state.thousandsSeparator);
    // The true size label, formatted with the chosen separator and parsed back with it, must equal
    // the size computed from the numbers.
    Require(FileSizeOfText(labels.trueSize, state.thousandsSeparator) == FileSizeOfNumbers(numbers),
            "the true size label reads back as the number it was made from");
    (void)EncodeTypeCode(inputs, FileSizeOfText(fileSize, state.thousandsSeparator).value);
    (void)AcceptsTypedCharacter(inputs.blocksText, typed);
    // Every list is asked for the position of whatever whole number leads the check size text,
    // including numbers no list holds.
    for (const DesignList list :
         {DesignList::SectorsPerTrack, DesignList::BlockSize, DesignList::DirectoryBlocks, DesignList::ReservedTracks})
        (void)ListPosition(list, LeadingWholeNumber(inputs.checkSizeText));

    // The designer is driven in a session's order: load the catalogue, set inputs, set the file
    // size, then choose a saved type at a possibly out-of-range position.
    Designer designer;
    designer.Load(state);
    designer.SetInputs(state, inputs);
    designer.SetFileSize(state, fileSize);
    designer.ChooseSavedType(state, savedTypePosition);
    // Setting the inputs the designer now shows feeds its own state back into it before a type is
    // saved.
    designer.SetInputs(state, designer.view().inputs);
    (void)designer.SaveType(state, std::string("fuzzed"));
    return 0;
}
