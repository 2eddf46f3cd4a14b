/*
 * Supports handling several files in turn. FileNamingPrompt wraps a Prompt and, when given
 * ToAllAnswers, puts the file's name in front of every text through TextAboutFile. AskAboutFile
 * asks through it. It stores "to all" answers in toAll->answers, keyed by the question's wording
 * with the file name removed, so the same question about a later file is answered without being
 * shown. SharedNameUserArea and CaseTwinsText build the user-area hint and the text that refuses
 * case-twin names.
 */
#include "core/transfer/several_files.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/disk/decoded_directory.h"
#include "core/disk/directory_entry.h"
#include "core/text/strings.h"

namespace morvane {

namespace {

// A question's wording without the file's name, which stands between its first and last quote
// ("Delete File 'A.TXT'"); a name may hold a quote itself. Moving to the Trash and deleting for good
// differ in wording, so an answer to one is never taken for the other.
std::string WordingOf(const std::string& text, const std::string& title) {
    const auto first = text.find('\'');
    const auto last = text.rfind('\'');
    // With no quote, or a single one, find and rfind agree and the text is kept whole. Example:
    // "Delete File 'A.TXT'" with title "Delete" gives "Delete\nDelete File ''".
    const std::string unnamed = first == last ? text : text.substr(0, first + 1) + text.substr(last);
    return title + '\n' + unnamed;
}

}  // namespace

std::string CaseTwinsText(const std::string& name, const std::vector<std::string>& twins, int user) {
    std::string text = "'" + name + "' stands for several files that differ only in case: ";
    for (std::size_t k = 0; k < twins.size(); ++k)
        text += (k == 0 ? "" : k + 1 == twins.size() ? " and " : ", ") + std::to_string(user) + ":" + twins[k];
    return text;
}

std::optional<int> SharedNameUserArea(OpenDisk& disk, const std::string& name, int user) {
    if (!disk.IsOpen()) return std::nullopt;
    // The whole directory is decoded on each call.
    const std::vector<ListedFile> files = DecodeOpenDisk(disk).files;
    const bool shared = std::any_of(files.begin(), files.end(), [&](const ListedFile& file) {
        return file.user != user && TypedNameFinds(name, file.name);
    });
    // The area returned is the one passed in, not the other area found holding the name.
    return shared ? std::optional<int>(user) : std::nullopt;
}

std::string TextAboutFile(const std::string& text, const std::string& name, std::optional<int> userArea) {
    const std::string quoted = "'" + name + "'";
    // Example: ("Replace?", "A.TXT", 3) gives "'A.TXT' (user 3)\r\n\r\nReplace?".
    if (!userArea && text.find(quoted) != std::string::npos) return text;
    std::string named = quoted;
    if (userArea) named += " (user " + std::to_string(*userArea) + ")";
    return named + "\r\n\r\n" + text;
}

std::string FileNamingPrompt::Named(const std::string& text) const {
    // Without ToAllAnswers every text passes through unchanged.
    return toAll_ ? TextAboutFile(text, toAll_->fileName, toAll_->userArea) : text;
}

void FileNamingPrompt::Message(const std::string& text, const std::string& title) {
    prompt_.Message(Named(text), title);
}

bool FileNamingPrompt::Question(const std::string& text, const std::string& title, QuestionKind kind) {
    return prompt_.Question(Named(text), title, kind);
}

Reply FileNamingPrompt::QuestionOfSeveral(const std::string& text, const std::string& title, QuestionKind kind) {
    return prompt_.QuestionOfSeveral(Named(text), title, kind);
}

std::string FileNamingPrompt::Input(const std::string& prompt, const std::string& title) {
    return prompt_.Input(Named(prompt), title);
}

bool AskAboutFile(Prompt& shown, ToAllAnswers* toAll, const std::string& text, const std::string& title,
                  QuestionKind kind) {
    FileNamingPrompt prompt(shown, toAll);
    if (!toAll) return prompt.Question(text, title, kind);
    // The wording leaves the file out, so an answer to all holds for every file.
    const std::string wording = WordingOf(text, title);
    // A stored answer is returned before anything is shown.
    if (const auto given = toAll->answers.find(wording); given != toAll->answers.end()) return given->second;
    // The last file gets a plain Yes/No, and that answer is never stored.
    if (!toAll->moreFollow) return prompt.Question(text, title, kind);
    // Only YesToAll and NoToAll are stored; Yes and No answer this file alone.
    switch (prompt.QuestionOfSeveral(text, title, kind)) {
        case Reply::YesToAll:
            toAll->answers[wording] = true;
            return true;
        case Reply::NoToAll:
            toAll->answers[wording] = false;
            return false;
        case Reply::Yes:
            return true;
        case Reply::No:
            break;
    }
    return false;
}

}  // namespace morvane
