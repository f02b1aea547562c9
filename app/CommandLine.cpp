#include "app/CommandLine.h"

#include "app/Services.h"
#include "content/Publisher.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Qt's standard options for the windowing platform and the widget style, which
// QApplication takes off the command line itself.
struct ToolkitOption {
    const char *name;
    bool takesValue;
};
constexpr ToolkitOption kToolkitOptions[] = {
    // every Qt GUI application
    {"platform", true}, {"platformpluginpath", true}, {"platformtheme", true}, {"plugin", true},
    {"qwindowgeometry", true}, {"qwindowicon", true}, {"qwindowtitle", true},
    {"session", true}, {"reverse", false},
    // the X11 platform
    {"display", true}, {"geometry", true}, {"name", true}, {"visual", true},
    {"sync", false}, {"nograb", false}, {"dograb", false},
    // widgets
    {"style", true}, {"stylesheet", true}, {"widgetcount", false},
};

void print(std::FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

int usageError(const QString &problem)
{
    print(stderr, QStringLiteral("mapvale: %1 Try 'mapvale --help'.\n").arg(problem));
    return 2;
}

// What the command line asks for: the platform it names, whether it names an X display.
struct Request {
    std::optional<int> exitStatus;
    QString platform;
    bool namesDisplay = false;
};

Request parse(int argc, char *argv[])
{
    // A core application only to read the arguments as Qt does; it opens no window. It gets
    // its own copy of the argument list, since it may take arguments off it.
    int coreArgc = argc;
    std::vector<char *> coreArgv(argv, argv + argc);
    coreArgv.push_back(nullptr);
    const QCoreApplication core(coreArgc, coreArgv.data());

    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        QStringLiteral("Mapvale, a quiz game that teaches the 48 countries of Africa: drag "
                       "each name\nfrom the pool onto its country on the map.\n\n"
                       "Home page: %1\nSupport: %2")
            .arg(homePageAddress(QCoreApplication::applicationDirPath()),
                 QString::fromLatin1(content::kSupportAddress)));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version and exit."));
    parser.addOptions({help, version});
    for (const ToolkitOption &option : kToolkitOptions) {
        QCommandLineOption toolkit(QString::fromLatin1(option.name));
        if (option.takesValue)
            toolkit.setValueName(QStringLiteral("value"));
        toolkit.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(toolkit);
    }

    Request request;
    if (!parser.parse(QCoreApplication::arguments())) {
        request.exitStatus = usageError(parser.errorText());
    } else if (parser.isSet(help)) {
        print(stdout, parser.helpText());
        request.exitStatus = 0;
    } else if (parser.isSet(version)) {
        print(stdout, QStringLiteral("Mapvale %1\n").arg(QString::fromLatin1(content::kVersion)));
        request.exitStatus = 0;
    } else if (!parser.positionalArguments().isEmpty()) {
        request.exitStatus = usageError(QStringLiteral("Unexpected argument '%1'.")
                                            .arg(parser.positionalArguments().constFirst()));
    }
    request.platform = parser.value(QStringLiteral("platform"));
    request.namesDisplay = parser.isSet(QStringLiteral("display"));
    return request;
}

// Whether the windowing platform needs a display server: X11 (xcb, Qt's default here) and
// Wayland do; offscreen, minimal, vnc and the frame buffers do not. A list of platforms to
// try ("wayland;xcb"), each maybe with options after a colon, needs one when all of them do.
bool platformNeedsDisplay(const QString &platforms)
{
    const QStringList entries = platforms.split(u';', Qt::SkipEmptyParts);
    for (const QString &entry : entries) {
        const QString name = entry.section(u':', 0, 0);
        if (name != u"xcb" && !name.startsWith(u"wayland"))
            return false;
    }
    return true;
}

QString describe(const char *variable)
{
    const QString value = qEnvironmentVariable(variable);
    return value.isEmpty() ? QStringLiteral("%1 unset").arg(QLatin1String(variable))
                           : QStringLiteral("%1=\"%2\"").arg(QLatin1String(variable), value);
}

// Whether one of Qt's Wayland platform plugins is where Qt looked for its platform plugins:
// the folder QT_QPA_PLATFORM_PLUGIN_PATH names, or a "platforms" folder in its library paths
// (Qt's own plugin folder, QT_PLUGIN_PATH, the program's folder).
bool waylandPluginInstalled()
{
    QStringList folders;
    if (const QString named = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH"); !named.isEmpty())
        folders << named;
    const QStringList libraryPaths = QCoreApplication::libraryPaths();
    for (const QString &path : libraryPaths)
        folders << path + QStringLiteral("/platforms");
    for (const QString &folder : std::as_const(folders)) {
        if (!QDir(folder).entryList({QStringLiteral("libqwayland*")}, QDir::Files).isEmpty())
            return true;
    }
    return false;
}

// Whether the program is to open its window on Wayland.
bool waylandChosen = false;

QtMessageHandler previousHandler = nullptr;

// Qt ends the program with an abort and a hint to reinstall it when the windowing platform
// cannot start while the application is made, as when the display named does not answer.
// That case (a fatal message while an application is being made, not taken down) is said in
// one line and ends the program with status 1; any other message goes on to the handler
// before.
void reportPlatformFailure(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtFatalMsg && QCoreApplication::startingUp() && !QCoreApplication::closingDown()) {
        const QString reason = waylandChosen && !waylandPluginInstalled()
            ? QStringLiteral(": Qt's Wayland platform plugin is not installed (Debian package qt6-wayland)")
            : QString();
        print(stderr, QStringLiteral("mapvale: cannot open the display%1 (%2, %3)\n")
                          .arg(reason, describe("DISPLAY"), describe("WAYLAND_DISPLAY")));
        std::_Exit(1);
    }
    previousHandler(type, context, message);
}

}  // namespace

std::optional<int> handleCommandLine(int argc, char *argv[])
{
    QCoreApplication::setApplicationVersion(QString::fromLatin1(content::kVersion));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(content::kDesktopId));

    Request request;
    if (argc > 1)
        request = parse(argc, argv);
    if (request.exitStatus)
        return request.exitStatus;

    QString platform =
        request.platform.isEmpty() ? qEnvironmentVariable("QT_QPA_PLATFORM") : request.platform;
    const bool onlyWayland = !request.namesDisplay && qEnvironmentVariableIsEmpty("DISPLAY")
        && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (platformNeedsDisplay(platform) && !request.namesDisplay
        && qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        print(stderr, QStringLiteral("mapvale: no display to open the window on: neither DISPLAY "
                                     "nor WAYLAND_DISPLAY is set\n"));
        return 1;
    }
    // With no platform chosen, Qt tries X11, which a Wayland session without an X server
    // does not have: there the game opens its window on Wayland.
    if (platform.isEmpty() && onlyWayland) {
        platform = QStringLiteral("wayland");
        qputenv("QT_QPA_PLATFORM", "wayland");
    }
    waylandChosen = platform.startsWith(u"wayland");
    previousHandler = qInstallMessageHandler(reportPlatformFailure);
    return std::nullopt;
}
