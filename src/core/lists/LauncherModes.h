#pragma once

namespace zarbin {

// How a launcher opens its editor: a new record, an existing one, or a new one copied from an
// existing one. The numbers are those the launchers have always been called with.
enum class EditMode { New = 0, Existing = 1, Copy = 2 };

// What a delete launcher does: delete (a current record is archived, an archived one removed)
// or restore from the archive.
enum class DeleteMode { Delete = 1, Restore = 2 };

} // namespace zarbin
