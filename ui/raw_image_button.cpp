// "Save as raw image" on the caption row of the main window: shown while the open image is a
// container, it writes the container's disk as a raw image in track order.
#include <QLabel>
#include <QPushButton>

#include "core/layout/caption_row.h"
#include "core/tools/raw_image_copy.h"
#include "ui/main_window.h"
#include "ui/twips.h"

namespace morvane {

void MainWindow::PlaceRawImageButton() {
    if (!RawImageCopyOffered(state_.disk)) {
        captionLine->setGeometry(TwipsToPixelRect(layout_.captionLine));
        return;
    }
    const CaptionRow row = MakeRoomOnCaptionRow(layout_.captionLine, kRawImageButtonWidth);
    captionLine->setGeometry(TwipsToPixelRect(row.captionLine));
    rawImageButton->setGeometry(TwipsToPixelRect(row.button));
}

void MainWindow::SaveRawImageOfDisk() {
    RunOperation([&] { return SaveAsRawImage(state_); });
    RefreshHostList();
}

}  // namespace morvane
