#pragma once

#include <QString>

namespace zarbin {

// A backup folder being written. It is made under its own name followed by ".part" and locked while
// this object lives; `complete` gives it its own name, so that a folder under a backup's name always
// holds a whole copy. Left incomplete by an error it is removed at once; left by a run that was
// killed, it is removed by the next run (removeDeadPartialBackups), which finds its lock free.
class PartialBackupFolder {
public:
    // Throws Error when the folder cannot be made, or when another run is writing it.
    explicit PartialBackupFolder(const QString& folder);
    ~PartialBackupFolder();
    PartialBackupFolder(const PartialBackupFolder&) = delete;
    PartialBackupFolder& operator=(const PartialBackupFolder&) = delete;

    // Where the files go, ending with "/".
    const QString& path() const { return m_partial; }
    // Renames the folder to its own name. Throws Error when it cannot (a folder of that name exists).
    void complete();

private:
    QString m_folder;  // the backup's own name, without "/"
    QString m_partial; // ending with "/"
    int m_fd = -1;
    bool m_completed = false;
};

// "<folder>.part": the name a backup folder has while it is written.
QString partialBackupFolder(const QString& folder);
// Is this folder (by its name) a backup still being written, or left unfinished?
bool isPartialBackupFolder(const QString& name);

// Removes the folders under `root` that backups killed in the middle left behind (".part" folders
// nobody holds). Folders of backups still being written are left alone.
void removeDeadPartialBackups(const QString& root);

// What killed runs left in the data folder and beside it: the database a killed restore was
// writing ("smeta.db.restoring") and the backup folders killed backups left unfinished. Call with
// the data folder held, so that no restore is running.
void removeLeftoversOfKilledRuns(const QString& dataPath);

} // namespace zarbin
