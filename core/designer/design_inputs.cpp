/*
 * Maps the designer's list positions to values and back, and reads the inputs as numbers. Each
 * list is a run of consecutive values from RangeOf, except the block size, which doubles from
 * 1024. Positions outside a list read as empty text or 0.
 */
#include "core/designer/design_inputs.h"

#include "core/text/number_text.h"
#include "core/text/strings.h"

namespace morvane {

namespace {

struct ListRange {
    int first, count;
};

ListRange RangeOf(DesignList list) {
    switch (list) {
        case DesignList::SectorsPerTrack:
            // Example: position 18 gives 8 + 18 = 26 sectors, and the last position, 248, gives
            // 256.
            return {8, 249};
        case DesignList::BlockSize:
            // Example: position 4 gives 1024 << 4 = 16384 bytes.
            return {0, 5};  // powers: 1024 << position
        case DesignList::DirectoryBlocks:
            return {1, 16};
        case DesignList::ReservedTracks:
            return {0, 16};
    }
    // Reached only for a value outside the enum, which then lists no items.
    return {0, 0};
}

std::int64_t ValueAt(DesignList list, int position) {
    const ListRange range = RangeOf(list);
    // The block size ignores range.first; every other list adds the position to it.
    return list == DesignList::BlockSize ? std::int64_t{1024} << position : range.first + position;
}

}  // namespace

std::vector<std::string> ListItems(DesignList list) {
    std::vector<std::string> items;
    for (int position = 0; position < RangeOf(list).count; ++position)
        items.push_back(std::to_string(ValueAt(list, position)));
    return items;
}

std::string ListText(DesignList list, int position) {
    if (position < 0 || position >= RangeOf(list).count) return {};
    return std::to_string(ValueAt(list, position));
}

int ListPosition(DesignList list, std::int64_t value) {
    for (int position = 0; position < RangeOf(list).count; ++position)
        if (ValueAt(list, position) == value) return position;
    // A linear search is enough, since a list holds at most 249 items.
    return kNoSelection;
}

std::int64_t ListValue(DesignList list, int position) {
    if (position < 0 || position >= RangeOf(list).count) return 0;
    return ValueAt(list, position);
}

DesignValues ValuesOf(const DesignInputs& inputs) {
    return {ListValue(DesignList::SectorsPerTrack, inputs.sectorsPerTrackPosition),
            ListValue(DesignList::BlockSize, inputs.blockSizePosition),
            ListValue(DesignList::DirectoryBlocks, inputs.directoryBlocksPosition),
            ListValue(DesignList::ReservedTracks, inputs.reservedTracksPosition),
            NumberInText(inputs.blocksText),
            NumberInText(inputs.checkSizeText)};
}

bool AcceptsTypedCharacter(std::string_view currentText, char32_t typed) {
    constexpr char32_t kBackspace = 8;
    // Only the trimmed text counts, so blanks at either end do not count toward the limit of 5.
    const std::size_t length = Trim(currentText).size();
    if (typed == U' ' && length == 0) return false;
    // Below 5 trimmed characters, any character passes, digit or not.
    return typed == kBackspace || length < 5;
}

}  // namespace morvane
