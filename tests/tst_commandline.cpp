// The program's command line, run as a process of its own without a display: it answers
// --help and --version, refuses a wrong argument with one line and status 2, and without a
// display says so in one line and ends with status 1 instead of aborting.
#include "content/Publisher.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct Outcome {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// Runs the built program with no display unless `display` names one, its settings in `home`.
QProcess *start(const QStringList &arguments, const QString &home, const QString &display = {},
               const QString &wayland = {}, const QString &program = QStringLiteral(MAPVALE_PROGRAM))
{
    auto *process = new QProcess;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    if (!display.isEmpty())
        environment.insert(QStringLiteral("DISPLAY"), display);
    if (!wayland.isEmpty())
        environment.insert(QStringLiteral("WAYLAND_DISPLAY"), wayland);
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home);
    process->setProcessEnvironment(environment);
    process->start(program, arguments);
    return process;
}

}  // namespace

class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    void answersAndEndsWithoutAWindow_data();
    void answersAndEndsWithoutAWindow();
    void helpNamesTheOptionsAndWhereToTurn_data();
    void helpNamesTheOptionsAndWhereToTurn();
    void aPlatformWithoutDisplayStartsTheGame();
    void onlyWaylandNamesItsPluginWhenMissing_data();
    void onlyWaylandNamesItsPluginWhenMissing();

private:
    QTemporaryDir m_home;
};

void TestCommandLine::answersAndEndsWithoutAWindow_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("display");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("out");
    QTest::addColumn<QByteArray>("err");  // the last line of the error output

    const QByteArray noDisplay =
        "mapvale: no display to open the window on: neither DISPLAY nor WAYLAND_DISPLAY is set\n";
    QTest::newRow("--version") << QStringList{"--version"} << "" << 0
                               << QByteArray("Mapvale " MAPVALE_VERSION "\n") << QByteArray();
    QTest::newRow("unknown option")
        << QStringList{"--frobnicate"} << "" << 2 << QByteArray()
        << QByteArray("mapvale: Unknown option 'frobnicate'. Try 'mapvale --help'.\n");
    QTest::newRow("stray argument")
        << QStringList{"africa"} << "" << 2 << QByteArray()
        << QByteArray("mapvale: Unexpected argument 'africa'. Try 'mapvale --help'.\n");
    QTest::newRow("Qt's option without its value")
        << QStringList{"-style", "fusion", "-platform"} << "" << 2 << QByteArray()
        << QByteArray("mapvale: Missing value after '-platform'. Try 'mapvale --help'.\n");
    QTest::newRow("no display") << QStringList{} << "" << 1 << QByteArray() << noDisplay;
    QTest::newRow("X11 asked for, no display")
        << QStringList{"-platform", "xcb"} << "" << 1 << QByteArray() << noDisplay;
    const QByteArray noAnswer =
        "mapvale: cannot open the display (DISPLAY=\":997\", WAYLAND_DISPLAY unset)\n";
    QTest::newRow("a display that does not answer") << QStringList{} << ":997" << 1 << QByteArray()
                                                    << noAnswer;
    QTest::newRow("a display that does not answer, with Qt's option")
        << QStringList{"-style", "fusion"} << ":997" << 1 << QByteArray() << noAnswer;
}

void TestCommandLine::answersAndEndsWithoutAWindow()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, display);
    QFETCH(int, status);
    QFETCH(QByteArray, out);
    QFETCH(QByteArray, err);

    QScopedPointer<QProcess> process(start(arguments, m_home.path(), display));
    QVERIFY2(process->waitForFinished(30000), "the program did not end");
    QCOMPARE(process->exitStatus(), QProcess::NormalExit);  // no abort
    QCOMPARE(process->exitCode(), status);
    QCOMPARE(process->readAllStandardOutput(), out);
    const QByteArray gotErr = process->readAllStandardError();
    if (display.isEmpty())
        QCOMPARE(gotErr, err);  // the whole of it: one line or nothing
    else
        QVERIFY2(gotErr.endsWith(err), gotErr.constData());  // after Qt's own warnings
}

// With only WAYLAND_DISPLAY set the window opens on Wayland; a Wayland server that does not
// answer is the display's fault, but a program whose Qt has no Wayland plugin (here a copy
// whose qt.conf points Qt at an empty plugin folder) names the plugin.
void TestCommandLine::onlyWaylandNamesItsPluginWhenMissing_data()
{
    QTest::addColumn<bool>("withoutPlugins");
    QTest::addColumn<QByteArray>("err");
    QTest::newRow("plugin installed") << false
        << QByteArray("mapvale: cannot open the display (DISPLAY unset, WAYLAND_DISPLAY=\"mapvale-none\")\n");
    QTest::newRow("plugin missing") << true
        << QByteArray("mapvale: cannot open the display: Qt's Wayland platform plugin is not installed "
                      "(Debian package qt6-wayland) (DISPLAY unset, WAYLAND_DISPLAY=\"mapvale-none\")\n");
}

void TestCommandLine::onlyWaylandNamesItsPluginWhenMissing()
{
    QFETCH(bool, withoutPlugins);
    QFETCH(QByteArray, err);
    QTemporaryDir folder;
    QString program = QStringLiteral(MAPVALE_PROGRAM);
    if (withoutPlugins) {
        program = folder.filePath(QStringLiteral("mapvale"));
        QVERIFY(QFile::copy(QStringLiteral(MAPVALE_PROGRAM), program));
        QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("plugins/platforms")));
        QFile conf(folder.filePath(QStringLiteral("qt.conf")));
        QVERIFY(conf.open(QIODevice::WriteOnly));
        conf.write("[Paths]\nPrefix=.\nPlugins=plugins\n");
    }
    QScopedPointer<QProcess> process(start({}, m_home.path(), {}, QStringLiteral("mapvale-none"), program));
    QVERIFY2(process->waitForFinished(30000), "the program did not end");
    QCOMPARE(process->exitStatus(), QProcess::NormalExit);
    QCOMPARE(process->exitCode(), 1);
    const QByteArray gotErr = process->readAllStandardError();
    QVERIFY2(gotErr.endsWith(err), gotErr.constData());
}

void TestCommandLine::helpNamesTheOptionsAndWhereToTurn_data()
{
    QTest::addColumn<QString>("option");
    QTest::newRow("--help") << "--help";
    QTest::newRow("-h") << "-h";
}

void TestCommandLine::helpNamesTheOptionsAndWhereToTurn()
{
    QFETCH(QString, option);
    QScopedPointer<QProcess> process(start({option}, m_home.path()));
    QVERIFY(process->waitForFinished(30000));
    QCOMPARE(process->exitCode(), 0);
    const QByteArray help = process->readAllStandardOutput();
    QVERIFY2(help.startsWith("Usage: "), help.constData());
    QVERIFY(help.contains("-v, --version"));
    // The home page: the web address the build names, or the page shipped beside the program.
    const QString home = content::kHomePage[0] != '\0' ? QString::fromLatin1(content::kHomePage)
        : QStringLiteral("file://%1/home.html").arg(QFileInfo(QStringLiteral(MAPVALE_PROGRAM)).canonicalPath());
    QVERIFY2(help.contains(home.toUtf8()), help.constData());
    QVERIFY(help.contains(content::kSupportAddress));
    QCOMPARE(process->readAllStandardError(), QByteArray());
}

// With a platform that needs no display (and Qt's style option beside it) the game starts
// and keeps running.
void TestCommandLine::aPlatformWithoutDisplayStartsTheGame()
{
    QScopedPointer<QProcess> process(
        start({"-platform", "offscreen", "-style", "fusion"}, m_home.path()));
    QVERIFY(process->waitForStarted());
    QVERIFY2(!process->waitForFinished(3000), process->readAllStandardError().constData());
    process->kill();
    process->waitForFinished();
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
