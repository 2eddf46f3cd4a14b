#pragma once
// Several files handled in turn: a question about a file offers "Yes to all" and "No to all" while more
// files follow, and one so answered is not asked again; every text names the file it is about.
#include <optional>
#include <string>
#include <vector>

#include "core/disk/open_disk.h"
#include "core/file_choices.h"
#include "core/platform/progress.h"
#include "core/platform/prompt.h"
#include "core/result.h"

namespace morvane {

// The user area of the open image's file `name` in user area `user` when the listing holds that name
// in another user area too (a question naming only the name would not say which); none otherwise.
// The title and the text that refuse a name standing for files that differ only in case: "'FOO.TXT'
// stands for several files that differ only in case: 0:FOO.TXT and 0:foo.txt".
inline constexpr const char* kCaseTwinsTitle = "Names Differing in Case";
std::string CaseTwinsText(const std::string& name, const std::vector<std::string>& twins, int user);

std::optional<int> SharedNameUserArea(OpenDisk& disk, const std::string& name, int user);

// A question's or message's text about one file: a line naming the file ('NAME', with " (user U)"
// when a user area is given), a blank line, then the text as it is. A text that names the file in
// quotes already, and needs no user area, stays as it is.
std::string TextAboutFile(const std::string& text, const std::string& name, std::optional<int> userArea);

// The question a handler has about the file it handles (replace it? delete it?). Outside a drop of
// several files, and for the last of them, it is the plain Yes/No question. While more files follow it
// offers "Yes to all" and "No to all" too; a question of the same wording (the same title and text but
// for the file's name) that was answered so is answered the same without being shown. While several
// files are handled, the text names the file (TextAboutFile).
bool AskAboutFile(Prompt& prompt, ToAllAnswers* toAll, const std::string& text, const std::string& title,
                  QuestionKind kind);

// The prompt through which a handler speaks of the file it handles: while several files are handled in
// turn (toAll given), every text names the file (TextAboutFile); otherwise texts go out as they are.
class FileNamingPrompt : public Prompt {
public:
    FileNamingPrompt(Prompt& prompt, const ToAllAnswers* toAll) : prompt_(prompt), toAll_(toAll) {}
    void Message(const std::string& text, const std::string& title) override;
    bool Question(const std::string& text, const std::string& title, QuestionKind kind) override;
    Reply QuestionOfSeveral(const std::string& text, const std::string& title, QuestionKind kind) override;
    std::string Input(const std::string& prompt, const std::string& title) override;

private:
    std::string Named(const std::string& text) const;
    Prompt& prompt_;
    const ToAllAnswers* toAll_;
};

}  // namespace morvane
