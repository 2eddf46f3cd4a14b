#include "core/transfer/import_attributes.h"

#include "core/text/typed_number.h"

namespace morvane {

std::uint16_t ImportAttributeWord(std::string_view userText, bool readOnly, bool archive, bool system) {
    // Two's complement keeps the low bits of a negative number: -1 folds to 15.
    const auto user =
        static_cast<std::uint16_t>(static_cast<std::uint64_t>(LeadingWholeNumber(userText)) & kUserNumberBits);
    return static_cast<std::uint16_t>(user | (readOnly ? kReadOnlyAttribute : 0) | (archive ? kArchiveAttribute : 0) |
                                      (system ? kSystemAttribute : 0));
}

}  // namespace morvane
