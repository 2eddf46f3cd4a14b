#pragma once
// The main window's state: the core's session and what the window keeps besides (what it shows, the
// drag gesture, its flags and the choices its drops pass on). Free of any toolkit, so its rules are
// tested without one.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/containers/container_labels.h"
#include "core/disk/listing_rows.h"
#include "core/file_choices.h"
#include "core/host/host_list.h"
#include "core/opening/open_image.h"
#include "core/platform/environment.h"
#include "core/platform/host_files.h"
#include "core/platform/prompt.h"
#include "core/disk/listing.h"
#include "core/session.h"

namespace morvane {

// What the main window shows, made from the session by the window's handlers.
struct MainView {
    std::string captionLine = "No File Open";
    // What the last opening found, which the caption is made of, and the layout the caption and the
    // image's host row name (OpenDiskLayoutText): a format picked since reopens the image as another.
    OpenedImage opened;
    std::string layoutShown;
    Listing listing;                  // the open image's listing as the window last showed it
    std::vector<ImageRow> imageList;  // its rows (ImageListRows)
    std::vector<HostRow> hostList;
    bool filterTicked = false;  // "Filter"
};

// Which list the row being dragged comes from.
enum class DragSource { None, HostList, ImageList };

// One file a drag carries: the row's first word, the real file name (host file name or listed CP/M
// name), and a CP/M file's user number.
struct DraggedFile {
    std::string fileName;  // the host file's or the CP/M file's real name
    int user = 0;
};

struct DragState {
    DragSource source = DragSource::None;
    int anchorX = 0;  // where the last press on a list with a selected row was, in twips
    int anchorY = 0;
    std::optional<int> anchoredRow;   // the row selected at that press; empty: no drag may start
    DraggedFile dragged;              // the row pressed (or picked)
    std::vector<int> anchoredRows{};  // every row selected at the press that anchored, ascending (Shift, Ctrl)
    // Every file the drag carries, in list order, when several rows were selected; `dragged` is among
    // them. Empty or one file: a drag of one row.
    std::vector<DraggedFile> draggedFiles{};
};

// The session and what the main window keeps besides.
class AppState : public Session {
public:
    AppState(Prompt& prompt, const Environment& env, HostFiles& files) : Session(prompt, env, files) {}

    MainView view;
    ContainerLabels hostLabels;  // the host list's container labels, kept from one refresh to the next
    std::uint16_t importAttributes = 0;  // the attribute word given to imported files (user number and attribute bits)
    bool textMode = false;               // files are copied in and out as text (text_mode.h)
    DragState drag;
    bool layoutBusy = true;
    bool skewToolsShown = false;  // the viewing skew and "Save Skewed" on the main window ("Adj")
    ImplausibleWrites implausibleWrites = ImplausibleWrites::Ask;
    std::optional<ToAllAnswers> toAll;  // only while several files are handled in turn
};

// The choices the window's drop handlers pass to the operations: the guard's policy, and the answers
// "to all" while several files are handled in turn.
inline FileChoices ChoicesOf(AppState& state) {
    return {state.implausibleWrites, state.toAll ? &*state.toAll : nullptr, state.textMode,
            state.toAll ? &state.toAll->written : nullptr};
}

}  // namespace morvane
