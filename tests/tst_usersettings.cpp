// The per-user settings store: where its file lives, how a value is read from it and written
// into it, and what it refuses to write over.
#include "app/UserSettingsFile.h"
#include "base/Failure.h"

#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

class TestUserSettings : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void userSettingsLiveUnderBrackwinMapvale();
    void settingsFileIsReadAsQtWritesIt_data();
    void settingsFileIsReadAsQtWritesIt();
    void settingsFileIsWrittenLineForLine_data();
    void settingsFileIsWrittenLineForLine();
    void storeWritesTheFileOrLeavesIt_data();
    void storeWritesTheFileOrLeavesIt();
};

void TestUserSettings::initTestCase()
{
    // Keeps the real user's settings out of reach.
    QStandardPaths::setTestModeEnabled(true);
    QSettings settings(QSettings::UserScope, QStringLiteral("Brackwin"));
    QVERIFY2(settings.fileName().contains(QStringLiteral("qttest")), qPrintable(settings.fileName()));
}

// The very file Qt's settings use, section "Mapvale", so a player's earlier choice is kept:
// what the store writes Qt reads, and the other way round.
void TestUserSettings::userSettingsLiveUnderBrackwinMapvale()
{
    QSettings(QSettings::UserScope, QStringLiteral("Brackwin")).clear();
    UserSettingsFile settings;
    QCOMPARE(settings.fileName(), QSettings(QSettings::UserScope, QStringLiteral("Brackwin")).fileName());
    QVERIFY(!settings.value(QStringLiteral("ShowAgain")));
    settings.setValue(QStringLiteral("ShowAgain"), QStringLiteral("1"));
    QSettings raw(QSettings::UserScope, QStringLiteral("Brackwin"));
    QCOMPARE(raw.childGroups(), QStringList({"Mapvale"}));
    QCOMPARE(raw.value(QStringLiteral("Mapvale/ShowAgain")), QVariant(QStringLiteral("1")));
    raw.setValue(QStringLiteral("Mapvale/ShowAgain"), QStringLiteral(" 2 "));
    raw.sync();
    QCOMPARE(settings.value(QStringLiteral("ShowAgain")), std::optional<QString>(" 2 "));
    settings.remove(QStringLiteral("ShowAgain"));
    raw.sync();
    QVERIFY(!raw.contains(QStringLiteral("Mapvale/ShowAgain")));
}

// The setting as Qt's settings write it, and only as far as it is needed: one key of one
// section, with Qt's quoting undone. A value that stands for anything but a text is no number.
void TestUserSettings::settingsFileIsReadAsQtWritesIt_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<std::optional<QString>>("value");
    using Value = std::optional<QString>;
    QTest::newRow("plain") << QByteArray("[Mapvale]\nShowAgain=1\n") << Value("1");
    QTest::newRow("blanks around a plain text") << QByteArray("[Mapvale]\nShowAgain=  0 \t\n") << Value("0");
    QTest::newRow("quoted, blanks kept") << QByteArray("[Mapvale]\nShowAgain=\" 1 \"\n") << Value(" 1 ");
    QTest::newRow("escapes") << QByteArray(R"([Mapvale]
ShowAgain="a\"b\\c\x41\101\t")") << Value("a\"b\\cAA\t");
    QTest::newRow("@@ is one @") << QByteArray("[Mapvale]\nShowAgain=@@1\n") << Value("@1");
    QTest::newRow("@Variant stays as written") << QByteArray("[Mapvale]\nShowAgain=@Variant(\\0\\0\\0\\x2)\n")
                                                << Value(QStringLiteral("@Variant(") + QChar(0) + QChar(0) + QChar(0) + QChar(2) + u')');
    QTest::newRow("a list") << QByteArray("[Mapvale]\nShowAgain=1, 2\n") << Value("1, 2");
    QTest::newRow("CR LF") << QByteArray("[General]\r\nShowAgain=7\r\n[Mapvale]\r\nShowAgain=1\r\n") << Value("1");
    QTest::newRow("other sections kept apart")
        << QByteArray("[Other]\nShowAgain=1\n\n[Mapvale]\nShowAgain=0\n\n[Last]\nShowAgain=2\n") << Value("0");
    QTest::newRow("key in another section not matched") << QByteArray("[Other]\nShowAgain=1\n") << Value();
    QTest::newRow("comments") << QByteArray("[Mapvale]\n;ShowAgain=1\nShowAgain=0 ; 1\n") << Value("0");
    QTest::newRow("a tab before a comment") << QByteArray("[Mapvale]\nShowAgain=0\t;1\n") << Value("0");
    QTest::newRow("a semicolon inside quotes") << QByteArray("[Mapvale]\nShowAgain=\"1;2\"\n") << Value("1;2");
    QTest::newRow("after a byte-order mark") << QByteArray("\xEF\xBB\xBF[Mapvale]\r\nShowAgain=1\r\n") << Value("1");
    // A variant inside a variant 960,000 times (9.6 MB), which would overflow the stack if it
    // were decoded, is only looked at.
    const qsizetype depth = 960'000;
    QTest::newRow("a variant nested 960,000 deep")
        << "[Mapvale]\nShowAgain=@Variant(" + QByteArray("\\0\\0\\0\\x8a").repeated(depth) + ")\nx=1\n"
        << Value(QStringLiteral("@Variant(") + QString(QChar(0)).repeated(3).append(QChar(0x8a)).repeated(depth) + u')');
}

void TestUserSettings::settingsFileIsReadAsQtWritesIt()
{
    QFETCH(QByteArray, file);
    QFETCH(std::optional<QString>, value);
    QCOMPARE(settingsfile::valueIn(file, u"Mapvale", u"ShowAgain"), value);
}

// Storing replaces, adds or removes the one line and keeps every other byte of the file.
void TestUserSettings::settingsFileIsWrittenLineForLine_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<std::optional<QString>>("text");  // nothing: removed
    QTest::addColumn<QByteArray>("after");
    using Text = std::optional<QString>;
    QTest::newRow("replaced, other lines kept")
        << QByteArray("[General]\nx=@Variant(\\0)\n\n[Mapvale]\nShowAgain=0\nother=\"q\" ; c\n")
        << Text("1") << QByteArray("[General]\nx=@Variant(\\0)\n\n[Mapvale]\nShowAgain=1\nother=\"q\" ; c\n");
    QTest::newRow("CR LF kept") << QByteArray("[Mapvale]\r\nShowAgain=0\r\nz=1") << Text("1")
                                << QByteArray("[Mapvale]\r\nShowAgain=1\r\nz=1");
    QTest::newRow("added at the end of its section")
        << QByteArray("[Mapvale]\nother=2\n\n[Z]\na=1\n") << Text("0") << QByteArray("[Mapvale]\nother=2\nShowAgain=0\n\n[Z]\na=1\n");
    QTest::newRow("section added") << QByteArray("[Z]\nShowAgain=5") << Text("1")
                                   << QByteArray("[Z]\nShowAgain=5\n\n[Mapvale]\nShowAgain=1\n");
    QTest::newRow("removed") << QByteArray("[Mapvale]\nShowAgain=@Variant(x)\nx=1\n") << Text() << QByteArray("[Mapvale]\nx=1\n");
    QTest::newRow("a text that needs quotes") << QByteArray("[Mapvale]\n") << Text("@a \"b\"\x01" "9")
                                              << QByteArray("[Mapvale]\nShowAgain=\"@@a \\\"b\\\"\\x1\"\"9\"\n");
}

void TestUserSettings::settingsFileIsWrittenLineForLine()
{
    QFETCH(QByteArray, before);
    QFETCH(std::optional<QString>, text);
    QFETCH(QByteArray, after);
    const QByteArray written = settingsfile::withValue(before, u"Mapvale", u"ShowAgain", text);
    QCOMPARE(written, after);
    QCOMPARE(settingsfile::valueIn(written, u"Mapvale", u"ShowAgain"), text);  // read back as stored
}

// The store writes the whole file anew with the one line changed, folders made as needed;
// what it cannot read whole (a folder in its place, a file past its bound, a file whose reading
// fails) it never writes over, and says why.
void TestUserSettings::storeWritesTheFileOrLeavesIt_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<QByteArray>("before");  // an ordinary file's bytes
    QTest::addColumn<QString>("failure");    // empty: stored
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("no file, no folder") << "missing" << QByteArray() << QString() << QByteArray("[Mapvale]\nShowAgain=1\n");
    QTest::newRow("after a byte-order mark, every byte kept")
        << "file" << QByteArray("\xEF\xBB\xBF[Mapvale]\r\nShowAgain=0\r\n; note\r\n") << QString()
        << QByteArray("\xEF\xBB\xBF[Mapvale]\r\nShowAgain=1\r\n; note\r\n");
    QTest::newRow("the same value again: not written") << "same" << QByteArray("[Mapvale]\nShowAgain=1\n") << QString()
                                                       << QByteArray("[Mapvale]\nShowAgain=1\n");
    QTest::newRow("a folder in its place") << "folder" << QByteArray() << "Path/File access error" << QByteArray();
    QTest::newRow("its folder cannot be made") << "below a file" << QByteArray() << "Path/File access error" << QByteArray();
    QTest::newRow("larger than the bound") << "huge" << QByteArray("[Mapvale]\nShowAgain=0\n") << "Path/File access error"
                                           << QByteArray("[Mapvale]\nShowAgain=0\n");
    QTest::newRow("every read fails") << "read fails" << QByteArray() << "Device I/O error" << QByteArray();
}

void TestUserSettings::storeWritesTheFileOrLeavesIt()
{
    QFETCH(QString, what);
    QFETCH(QByteArray, before);
    QFETCH(QString, failure);
    QFETCH(QByteArray, after);
    QTemporaryDir config;
    QString path = config.filePath(QStringLiteral("Brackwin.conf"));
    if (what == u"missing")
        path = config.filePath(QStringLiteral("new/Brackwin.conf"));
    if (what == u"folder")
        QVERIFY(QDir().mkpath(path));
    if (what == u"below a file") {
        QFile plain(config.filePath(QStringLiteral("plain")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        path = config.filePath(QStringLiteral("plain/config/Brackwin.conf"));
    }
    if (what == u"read fails")
        QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), path));
    if (!before.isEmpty()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(before) == before.size());
        if (what == u"huge")
            QVERIFY(file.resize(settingsfile::kMaxBytes + 1));  // sparse
    }
    struct stat unchanged {};
    ::stat(QFile::encodeName(path).constData(), &unchanged);
    UserSettingsFile settings(path);
    QString refused;
    try {
        settings.setValue(QStringLiteral("ShowAgain"), QStringLiteral("1"));
    } catch (const Failure &f) {
        refused = f.description();
    }
    QCOMPARE(refused, failure);
    if (what == u"same" || what == u"read fails") {
        struct stat now {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &now), 0);
        QCOMPARE(now.st_ino, unchanged.st_ino);  // not replaced by a copy
    }
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        QCOMPARE(file.read(after.size()), after);
        QCOMPARE(file.size(), what == u"huge" ? settingsfile::kMaxBytes + 1 : after.size());
    }
}

QTEST_GUILESS_MAIN(TestUserSettings)
#include "tst_usersettings.moc"
