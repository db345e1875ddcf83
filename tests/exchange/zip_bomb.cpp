/*
 * Runs an embedded Python script in a child process, which first writes a valid archive and only
 * then, if asked, falsifies the sizes in its headers.
 */
#include "tests/exchange/zip_bomb.h"

#include "tests/patience.h"

#include <QProcess>

namespace repquib::testing {

namespace {

// Offsets 22 and 24 are the uncompressed size in a ZIP local header and in a central directory
// entry; both are patched so that they agree, while the compressed data stays intact.
constexpr char kBombScript[] = R"(
import struct, sys, zipfile
path, megabytes, lying, members = sys.argv[1], int(sys.argv[2]), sys.argv[3] == "1", sys.argv[4:]
with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as archive:
    for name in members:
        with archive.open(name, "w") as member:
            for _ in range(megabytes):
                member.write(b"\0" * (1 << 20))
if lying:
    data = bytearray(open(path, "rb").read())
    for signature, offset in ((b"PK\x03\x04", 22), (b"PK\x01\x02", 24)):
        at = data.find(signature)
        while at >= 0:
            struct.pack_into("<I", data, at + offset, 100)
            at = data.find(signature, at + 4)
    open(path, "wb").write(data)
)";

} // namespace

QString zipBomb(const QString &path, const QStringList &members, int megabytes, bool lying)
{
    QProcess python;
    // With -c, sys.argv[0] is "-c", so the path arrives as argv[1] and the members must come last,
    // from argv[4] on.
    python.start(QStringLiteral("/usr/bin/python3"),
                 QStringList{QStringLiteral("-c"), QString::fromLatin1(kBombScript), path, QString::number(megabytes),
                             lying ? QStringLiteral("1") : QStringLiteral("0")}
                     + members);
    python.waitForFinished(kPatienceMs);
    return python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0 ? path : QString();
}

} // namespace repquib::testing
