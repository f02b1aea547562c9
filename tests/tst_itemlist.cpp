#include "base/Failure.h"
#include "board/ItemList.h"
#include "content/MapContent.h"

#include <QTemporaryDir>
#include <QtTest>

// Reading the item list: its code page, its line ends and what it does with odd files.
class TestItemList : public QObject {
    Q_OBJECT

    static QStringList readAll(const QByteArray &bytes)
    {
        ItemListReader reader(bytes);
        reader.open();
        QStringList lines;
        while (!reader.atEnd())
            lines << reader.readLine();
        return lines;
    }

private slots:
    void decodesWindows1252_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("circumflex") << QByteArray("C\xf4te") << QStringLiteral("C\u00f4te");
        QTest::newRow("curly quote") << QByteArray("\x92") << QStringLiteral("\u2019");
        QTest::newRow("range edges") << QByteArray("\x7f\x80\x9f\xa0") << QStringLiteral("\u007f\u20ac\u0178\u00a0");
        QTest::newRow("the five unassigned bytes")
            << QByteArray("\x81\x8d\x8f\x90\x9d") << QStringLiteral("\u0081\u008d\u008f\u0090\u009d");
        QTest::newRow("y diaeresis") << QByteArray("\xff") << QStringLiteral("\u00ff");
        QTest::newRow("byte-order mark")
            << QByteArray("\xef\xbb\xbf" "A") << QStringLiteral("\u00ef\u00bb\u00bf" "A");
    }
    void decodesWindows1252()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(decodeWindows1252(bytes), text);
    }

    // A line ends at CR LF or a lone CR; a lone LF stays in the text; a terminator at the
    // very end of the file makes no extra line.
    void splitsLines_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("empty file") << QByteArray() << QStringList{};
        QTest::newRow("CR LF") << QByteArray("Chad\r\nMali\r\n") << QStringList{"Chad", "Mali"};
        QTest::newRow("no final terminator") << QByteArray("Chad\r\nMali") << QStringList{"Chad", "Mali"};
        QTest::newRow("lone CR") << QByteArray("Chad\rMali\r") << QStringList{"Chad", "Mali"};
        QTest::newRow("LF only is one line")
            << QByteArray("Chad\nMali\n") << QStringList{"Chad\nMali\n"};
        QTest::newRow("CR CR LF") << QByteArray("Chad\r\r\nMali") << QStringList{"Chad", "", "Mali"};
        QTest::newRow("lone terminator") << QByteArray("\r\n") << QStringList{""};
        QTest::newRow("blanks kept") << QByteArray(" Chad \r\n") << QStringList{" Chad "};
    }
    void splitsLines()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QCOMPARE(readAll(bytes), lines);
    }

    // A line end split by the reader's 64 KiB chunks ends one line; the tail starts at the last byte of the first.
    void terminatorAcrossChunks_data()
    {
        QTest::addColumn<QByteArray>("tail");
        QTest::newRow("CR | LF") << QByteArray("\r\nMali");
        QTest::newRow("lone CR | the next line") << QByteArray("\rMali");
    }
    void terminatorAcrossChunks()
    {
        QFETCH(QByteArray, tail);
        QCOMPARE(readAll(QByteArray(64 * 1024 - 1, 'a') + tail), (QStringList{QString(64 * 1024 - 1, u'a'), "Mali"}));
    }

    // A file without line ends cannot fill the memory: a line keeps its first 64 KiB.
    void overlongLineIsCut()
    {
        QByteArray bytes(3 * ItemListReader::kMaxLineBytes, 'x');
        bytes += "\r\nMali";
        const QStringList lines = readAll(bytes);
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0].size(), ItemListReader::kMaxLineBytes);
        QCOMPARE(lines[1], QStringLiteral("Mali"));
    }

    // A list that cannot be read is reported as the reader says why (the kinds of special file
    // are tried at the reader, tst_localfile); a list whose reading fails is a failure to read
    // it, never an empty list.
    void onlyAnOrdinaryFileIsOpened_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("description");
        QTest::newRow("missing") << "missing" << "File not found";
        QTest::newRow("opens, but every read fails") << "mem" << "Device I/O error";
    }
    void onlyAnOrdinaryFileIsOpened()
    {
        QFETCH(QString, what);
        QFETCH(QString, description);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("items.txt"));
        if (what == "mem")
            QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), path));
        ItemListReader reader(path);
        try {
            reader.open();
            reader.atEnd();  // the first read
            QFAIL("something that is no item list was read");
        } catch (const Failure &f) {
            QCOMPARE(f.description(), description);
        }
    }

    // Reading on past the end is a failure, not an endless run of empty lines.
    void readingPastTheEndFails()
    {
        ItemListReader reader(QByteArray("Chad"));
        reader.open();
        QCOMPARE(reader.readLine(), QStringLiteral("Chad"));
        QVERIFY(reader.atEnd());
        QVERIFY_THROWS_EXCEPTION(Failure, reader.readLine());
    }

    // The shipped list names the 48 countries in slot order, spelled as their regions.
    void shippedListMatchesTheMap()
    {
        ItemListReader reader(QStringLiteral(MAPVALE_ASSETS_DIR "/items.txt"));
        reader.open();
        int k = 0;
        while (!reader.atEnd()) {
            const QString line = reader.readLine();
            QVERIFY(k < content::kCountryCount);
            QCOMPARE(line, content::kCountries[k].name.toString());
            ++k;
        }
        QCOMPARE(k, content::kCountryCount);
    }
};

QTEST_GUILESS_MAIN(TestItemList)
#include "tst_itemlist.moc"
