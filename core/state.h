#pragma once
// The program-wide shared state: one object, owned by the application, passed by reference.
#include <cstdint>
#include <string>
#include <vector>

#include "core/catalogue/catalogue.h"
#include "core/disk/open_disk.h"
#include "core/platform/environment.h"
#include "core/platform/host_files.h"
#include "core/platform/prompt.h"

namespace morvane {

// A row of the host file list: its text and the real file name it stands for
// (a name with a blank would be cut by the row's first word).
struct HostRow {
    std::string text;
    std::string fileName;
};

// A row of the image list; itemData is the file's number in the listing (from 1), -1 for message rows.
// A file row names its file by user number and listed name (a name with a blank would be cut by the
// row's first word; the same name may stand in several user areas).
struct ImageRow {
    std::string text;
    int itemData = -1;
    std::string fileName{};
    int user = 0;
};

// What the main window shows; the core fills it, the window renders it, the CLI prints it.
struct MainView {
    std::string L1 = "No File Open";
    std::vector<ImageRow> LB;
    std::string LStatus = "No File Open";
    std::vector<HostRow> LstFiles;
    bool ChkValidate = false;  // "Filter"
};

struct DragState {
    int DragFlag = 0;  // 1 host list, 2 image list, 0 none
    int DragAnchorX = 0;
    int DragAnchorY = 0;
    int DragAnchorIdx = -2;  // -2: no drag may start
    std::string DragName;
    std::string DragFileName;  // the real name of the dragged file: host file name or listed CP/M name
    int DragUser = 0;          // the user number of a dragged CP/M file
};

class AppState {
public:
    AppState(Prompt& prompt, const Environment& env, HostFiles& files) : prompt(prompt), env(env), files(files) {}
    AppState(const AppState&) = delete;
    AppState& operator=(const AppState&) = delete;

    Prompt& prompt;
    const Environment& env;
    HostFiles& files;
    std::string ThousandsSeparator = ",";  // the user's locale digit grouping

    Catalogue catalogue;
    OpenDisk disk;
    MainView view;
    std::uint16_t ImportAttr = 0;  // user number in bits 0-3, 0x100 read-only, 0x200 archive, 0x400 system
    DragState drag;
    bool LayoutBusy = true;
};

}  // namespace morvane
