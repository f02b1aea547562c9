/*
 * Tests localfile::read against a fresh temporary folder that holds ordinary files of set sizes, a
 * folder, a FIFO, a bound socket and links to special files. The data function gives each row a
 * path name, a byte bound, the expected status, bytes and truncation flag, and the text
 * failureDescription must give for that status. The test function builds every entry each time,
 * reads the one row's path, closes the socket and then compares all four results.
 */
#include "base/LocalFile.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

// The one reader of the program's files: only an ordinary file is read, never past its bound,
// and whatever stands in a file's place, nothing waits on it (a FIFO with no writer would
// block a plain open for ever). Every reader of the program goes through it, so this is the
// one place the kinds of special file are tried.
class TestLocalFile : public QObject {
    Q_OBJECT

private slots:
    void readsOnlyOrdinaryFilesWithinTheBound_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("bound");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("truncated");
        QTest::addColumn<QString>("description");  // what the error report says
        using localfile::Status;
        // The same text is expected for the Opened, Missing and NotOrdinary statuses, so only the
        // two failure statuses have their own description.
        const QString notFound = QStringLiteral("File not found");
        const int opened = int(Status::Opened);
        QTest::newRow("within the bound") << "small" << 8LL << opened << QByteArray("Mali") << false << notFound;
        QTest::newRow("at the bound") << "eight" << 8LL << opened << QByteArray("Zimbabwe") << false << notFound;
        // "Djibouti!" is 9 bytes and the bound is 8, so only the first 8 bytes, "Djibouti", come
        // back, with truncated set.
        QTest::newRow("one byte past the bound") << "nine" << 8LL << opened << QByteArray("Djibouti") << true << notFound;
        QTest::newRow("empty") << "empty" << 8LL << opened << QByteArray() << false << notFound;
        // A file whose size says 0 is read on to its end, the size being only a hint.
        QTest::newRow("a size that says nothing") << "proc" << 5LL << opened << QByteArray("Name:") << true << notFound;
        QTest::newRow("missing") << "none" << 8LL << int(Status::Missing) << QByteArray() << false << notFound;
        QTest::newRow("missing folder") << "none/items.txt" << 8LL << int(Status::Missing) << QByteArray() << false << notFound;
        QTest::newRow("empty path") << "" << 8LL << int(Status::Missing) << QByteArray() << false << notFound;
        const int notOrdinary = int(Status::NotOrdinary);
        QTest::newRow("directory") << "folder" << 8LL << notOrdinary << QByteArray() << false << notFound;
        QTest::newRow("FIFO") << "fifo" << 8LL << notOrdinary << QByteArray() << false << notFound;
        QTest::newRow("link to a FIFO") << "fifo link" << 8LL << notOrdinary << QByteArray() << false << notFound;
        // /dev/zero never reaches an end, so its link must be refused by kind before any read.
        QTest::newRow("link to /dev/zero") << "zero" << 8LL << notOrdinary << QByteArray() << false << notFound;
        QTest::newRow("socket") << "socket" << 8LL << notOrdinary << QByteArray() << false << notFound;
        // The link points at its own path, so it cannot be resolved to a file to open.
        QTest::newRow("cannot be opened: a link to itself")
            << "loop" << 8LL << int(Status::Unreadable) << QByteArray() << false << "Permission denied";
        // /proc/self/mem opens, but reading from its start fails, which gives the ReadFailed
        // status.
        QTest::newRow("opens, but every read fails")
            << "mem" << 8LL << int(Status::ReadFailed) << QByteArray() << false << "Device I/O error";
    }
    void readsOnlyOrdinaryFilesWithinTheBound()
    {
        QFETCH(QString, name);
        QFETCH(qint64, bound);
        QFETCH(int, status);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, truncated);
        QFETCH(QString, description);
        // All entries are made inside this folder, and the folder is removed when it goes out of
        // scope at the end of each row.
        QTemporaryDir dir;
        const QDir folder(dir.path());
        using File = std::pair<QString, QByteArray>;
        // These contents fix the byte counts the rows expect: 4, 8, 9 and 0 bytes.
        for (const File &file : {File{"small", "Mali"}, File{"eight", "Zimbabwe"}, File{"nine", "Djibouti!"}, File{"empty", ""}}) {
            QFile f(folder.filePath(file.first));
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(file.second) == file.second.size());
        }
        QVERIFY(folder.mkdir(QStringLiteral("folder")));
        QCOMPARE(::mkfifo(QFile::encodeName(folder.filePath(QStringLiteral("fifo"))).constData(), 0600), 0);
        QVERIFY(QFile::link(folder.filePath(QStringLiteral("fifo")), folder.filePath(QStringLiteral("fifo link"))));
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), folder.filePath(QStringLiteral("zero"))));
        QVERIFY(QFile::link(QStringLiteral("/proc/self/status"), folder.filePath(QStringLiteral("proc"))));
        QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), folder.filePath(QStringLiteral("mem"))));
        QVERIFY(QFile::link(folder.filePath(QStringLiteral("loop")), folder.filePath(QStringLiteral("loop"))));
        const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray socketPath = QFile::encodeName(folder.filePath(QStringLiteral("socket")));
        // The path must be shorter than sun_path, so that the zero-initialised address keeps a
        // terminating zero after the copy.
        QVERIFY(socket >= 0 && size_t(socketPath.size()) < sizeof address.sun_path);
        std::copy(socketPath.begin(), socketPath.end(), address.sun_path);
        // Binding the socket is what leaves a socket entry at that path for the "socket" row.
        QCOMPARE(::bind(socket, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);

        // folder.filePath("") would name the folder itself, a directory, so the empty row builds
        // an empty QString instead.
        const localfile::Contents read = localfile::read(name.isEmpty() ? QString() : folder.filePath(name), bound);
        ::close(socket);
        QCOMPARE(int(read.status), status);
        QCOMPARE(read.bytes, bytes);
        QCOMPARE(read.truncated, truncated);
        QCOMPARE(QString::fromLatin1(localfile::failureDescription(read.status)), description);
    }
};

QTEST_GUILESS_MAIN(TestLocalFile)
#include "tst_localfile.moc"
