// What the main window does for View, Rename and Properties on an image row: the core's operation
// inside RunOperation, and the viewer or the dialog around it.
#include "core/disk/entry_kind.h"
#include "core/tools/file_view.h"
#include "core/transfer/file_properties.h"
#include "core/transfer/rename.h"
#include "ui/file_properties_dialog.h"
#include "ui/file_viewer.h"
#include "ui/list_actions.h"
#include "ui/main_window.h"

namespace morvane {

void MainWindow::ActOnImageRow(ImageRowGesture gesture, int row) {
    const auto& rows = state_.view.imageList;
    if (row < 0 || row >= static_cast<int>(rows.size())) return;
    // Copied: the list is built again by the operation.
    const ImageRow listed = rows[static_cast<std::size_t>(row)];
    const ListedFile* file = state_.view.listing.FileNumbered(listed.fileIndex);
    if (!file) return;
    switch (gesture) {
        case ImageRowGesture::View: {
            FileContents contents;
            RunOperation([&] {
                contents = ReadListedFile(state_, listed.fileName, listed.user, state_.implausibleWrites);
                return contents.outcome;
            });
            if (!contents.outcome.done()) return;
            auto* viewer = new FileViewer(listed.fileName, std::move(contents.bytes), this);
            viewer->show();
            return;
        }
        case ImageRowGesture::Rename:
            RunOperation([&] { return AskAndRenameImageFile(state_, listed.fileName, listed.user, state_.implausibleWrites); });
            return;
        case ImageRowGesture::Properties: {
            const FileProperties shown = PropertiesOf(*file);
            FilePropertiesDialog dialog(listed.fileName, shown, UserAreasOf(state_.disk).last, this);
            if (dialog.exec() != QDialog::Accepted || dialog.Chosen() == shown) return;
            const FileProperties wanted = dialog.Chosen();
            RunOperation([&] { return ChangeFileProperties(state_, listed.fileName, listed.user, wanted, state_.implausibleWrites); });
            return;
        }
    }
}

}  // namespace morvane
