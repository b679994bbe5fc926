#pragma once

#include <QByteArray>
#include <QString>

#include <deque>
#include <optional>
#include <vector>

struct zip;
struct zip_source;

namespace zarbin::printing {

struct ZipMember {
    QString name;
    QByteArray bytes;
    bool stored = false; // kept uncompressed
};

// A zip package made in memory: the container of OpenDocument and Office Open XML files. Members
// keep the order they are put in.
class ZipPackage {
public:
    ZipPackage();
    ~ZipPackage();
    ZipPackage(const ZipPackage&) = delete;
    ZipPackage& operator=(const ZipPackage&) = delete;

    // Adds a member. `stored`: not compressed (an OpenDocument package's "mimetype", which readers
    // look for at a fixed place).
    bool put(const QString& name, const QByteArray& bytes, bool stored = false);
    // The finished package; empty when it cannot be made. Nothing can be put after.
    QByteArray finish();

private:
    zip_source* m_source = nullptr; // the buffer the package is written into
    ::zip* m_zip = nullptr;
    std::deque<QByteArray> m_members; // alive until the package is written
};

// The members of a zip package in their order; nothing when it is not a readable zip.
std::optional<std::vector<ZipMember>> readZip(const QByteArray& bytes);

} // namespace zarbin::printing
