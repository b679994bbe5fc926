#pragma once

#include <QString>

namespace zarbin {

// Puts the folder's entries on the disk: a file renamed or made in it survives a power cut only
// once they are. Does nothing when the folder cannot be opened.
void syncFolder(const QString& folder);

} // namespace zarbin
