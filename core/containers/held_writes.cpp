/*
 * Holds the writes of one operation when the image is a ContainerImageFile, then writes them in
 * one go or drops them; other images pass through untouched.
 */
#include "core/containers/held_writes.h"

#include <utility>

#include "core/containers/container_image.h"

namespace morvane {

HeldWrites::HeldWrites(RecordFile& image) : container_(dynamic_cast<ContainerImageFile*>(&image)) {
    if (container_) container_->HoldWrites();
}

HeldWrites::~HeldWrites() {
    if (container_) container_->DropHeld();
}

Status HeldWrites::Finish(Status done) {
    if (!container_) return done;
    // Clearing container_ first means the destructor drops nothing after Finish, and a second
    // Finish just returns done.
    ContainerImageFile* container = std::exchange(container_, nullptr);
    if (!done) {
        container->DropHeld();
        return done;
    }
    return container->WriteHeld();
}

}  // namespace morvane
