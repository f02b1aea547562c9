// The skin: its file, the checks of its style sheet and of the pictures it names, and the
// skin control that applies it.
#include "app/SkinFile.h"
#include "base/Failure.h"
#include "fakes/StartUpFakes.h"
#include "ui/MainStartUp.h"
#include "ui/SkinFramework.h"

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

class TestSkin : public QObject {
    Q_OBJECT

private slots:
    void applySkinCallsTheControlInOrderAfterTheColours();
    void applySkinWithoutAnOrdinaryFileChangesNothing_data();
    void applySkinWithoutAnOrdinaryFileChangesNothing();
    void checkStyleSheet_data();
    void checkStyleSheet();
    void skinFrameworkSkinsTheWindowOnlyWhenEnabled();
    void skinFrameworkRefusesABrokenFile();
    void skinPicturesMustBeOrdinaryPictureFiles_data();
    void skinPicturesMustBeOrdinaryPictureFiles();
};

// The window takes the face colour first; then the five calls of the skin
// control, in order, with the lowest bit added to the options the control had.
void TestSkin::applySkinCallsTheControlInOrderAfterTheColours()
{
    QTemporaryDir dir;
    testfiles::writeBytes(skinPath(dir.path()), "QPushButton { color: white; }");
    FakeServices fakes;
    FakeMainWindow window(fakes.log);
    fakes.fakeSkin.options = 0x6;
    MainStartUp startUp(window, dir.path(), fakes.services());
    startUp.applySkin();
    const QString handle = QString::number(quintptr(window.window.winId()));
    QCOMPARE(fakes.log.events, QStringList({"face colour", "load o.cjs|", "get options",
                                      "set options 7", "new windows 1", "new threads 1", "apply " + handle}));
    QCOMPARE(window.face, faceColour());
    QCOMPARE(faceColour(), qApp->palette().color(QPalette::Button));
}

// No ordinary file at x/o.cjs: the window keeps its colours and the control is not called.
void TestSkin::applySkinWithoutAnOrdinaryFileChangesNothing_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("no file") << "none";
    QTest::newRow("file marked hidden") << "hidden";
}

void TestSkin::applySkinWithoutAnOrdinaryFileChangesNothing()
{
    QFETCH(QString, what);
    QTemporaryDir dir;
    if (what == "hidden")
        testfiles::writeBytes(skinPath(dir.path()), "QPushButton { color: white; }");
    FakeServices fakes;
    FakeMainWindow window(fakes.log);
    // Linux file systems other than FAT keep no hidden mark beside a fixed name, so the
    // listing's answer stands in for the attribute here.
    GameServices services = fakes.services();
    services.isListed = [&](const QFileInfo &file) { return what != "hidden" && isOrdinaryFile(file); };
    MainStartUp startUp(window, dir.path(), services);
    startUp.applySkin();
    QVERIFY2(fakes.log.events.isEmpty(), qPrintable(fakes.log.events.join(", ")));
    QVERIFY(!window.face.isValid());
}

// What counts as a usable skin file: a style sheet whose rules and declarations are whole,
// as Qt's own parser reads it.
void TestSkin::checkStyleSheet_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("usable");
    QTest::newRow("rules") << QByteArray("QPushButton { color: white; border: 1px solid #000 }\nForm1 {}") << true;
    QTest::newRow("empty file") << QByteArray() << true;
    QTest::newRow("braces inside a comment") << QByteArray("/* { */ QLabel { color: red; }") << true;
    QTest::newRow("braces inside a string") << QByteArray("QLabel { qproperty-text: \"a}b;c\"; }") << true;
    QTest::newRow("url with a colon") << QByteArray("QLabel { image: url(:/a.png); }") << true;
    QTest::newRow("UTF-8 text") << QByteArray("/* \xc3\xa9 */ QLabel { color: red; }") << true;
    QTest::newRow("unclosed rule") << QByteArray("QPushButton { color: white;") << false;
    QTest::newRow("stray closing brace") << QByteArray("QLabel { color: red; } }") << false;
    QTest::newRow("block without selector") << QByteArray("{ color: red; }") << false;
    QTest::newRow("selector without block") << QByteArray("QLabel { color: red; } QPushButton") << false;
    QTest::newRow("nested block") << QByteArray("QLabel { QPushButton { color: red; } }") << false;
    QTest::newRow("declaration without colon") << QByteArray("QLabel { color red; }") << false;
    QTest::newRow("declaration without value") << QByteArray("QLabel { color: ; }") << false;
    QTest::newRow("unterminated comment") << QByteArray("QLabel { color: red; } /* note") << false;
    QTest::newRow("unterminated string") << QByteArray("QLabel { qproperty-text: \"abc; }") << false;
    QTest::newRow("string ends with its line") << QByteArray("QLabel { qproperty-text: 'a\nb'; }") << false;
    QTest::newRow("url never closed") << QByteArray("QLabel { image: url(a.png; }") << false;
    // Qt reads "/*" inside url() as part of the path: the rules after it would be another text.
    QTest::newRow("comment opener inside a url") << QByteArray("QLabel { image: url(a/*); } B { c: d*/); }") << false;
    QTest::newRow("not UTF-8") << QByteArray("QLabel { color: \xff\xfe; }") << false;
    QTest::newRow("NUL character") << QByteArray("QLabel { color: red; }\0", 23) << false;
    QTest::newRow("binary picture") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << false;
    QTest::newRow("too large") << QByteArray(int(kMaxSkinBytes) + 1, ' ') << false;
    QFile shipped(QStringLiteral(MAPVALE_ASSETS_DIR "/x/o.cjs"));
    QVERIFY(shipped.open(QIODevice::ReadOnly));
    QTest::newRow("the skin that ships") << shipped.readAll() << true;
}

void TestSkin::checkStyleSheet()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, usable);
    try {
        const QString text = ::checkStyleSheet(bytes);
        QVERIFY(usable);
        QCOMPARE(text.toUtf8(), bytes);
        // What the check lets through, Qt's own style-sheet parser takes without a complaint.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("parse"), QRegularExpression::CaseInsensitiveOption));
        QPushButton button(QStringLiteral("Restart"));
        button.setStyleSheet(text);
        button.ensurePolished();
        button.grab();
    } catch (const Failure &f) {
        QVERIFY2(!usable, "a usable style sheet was refused");
        QCOMPARE(f.description(), QString::fromLatin1(failure::kInvalidSkinFile));
    }
}

void TestSkin::skinFrameworkSkinsTheWindowOnlyWhenEnabled()
{
    QTemporaryDir dir;
    const QByteArray sheet = "QPushButton { color: white; }";
    testfiles::writeBytes(skinPath(dir.path()), sheet);
    QWidget window;
    SkinFramework skin;
    skin.loadSkin(skinPath(dir.path()), QString());
    skin.applyWindow(quintptr(window.winId()));
    QVERIFY(window.styleSheet().isEmpty());
    skin.setApplyOptions(skin.applyOptions() | SkinControl::kApplyEnabled);
    skin.applyWindow(quintptr(window.winId()));
    QCOMPARE(window.styleSheet(), QString::fromLatin1(sheet));
}

void TestSkin::skinFrameworkRefusesABrokenFile()
{
    QTemporaryDir dir;
    testfiles::writeBytes(skinPath(dir.path()), "QPushButton { color: white;");
    SkinFramework skin;
    QVERIFY_THROWS_EXCEPTION(Failure, skin.loadSkin(skinPath(dir.path()), QString()));
    QVERIFY_THROWS_EXCEPTION(Failure, skin.loadSkin(dir.filePath("missing.cjs"), QString()));
    skin.setApplyOptions(SkinControl::kApplyEnabled);
    QWidget window;
    // Nothing loaded: applying it is a failure too, not a silent success.
    QVERIFY_THROWS_EXCEPTION(Failure, skin.applyWindow(quintptr(window.winId())));
}

// Every file a skin names by url() is checked before Qt would open it: an ordinary file holding
// a picture of an allowed size, or the program's own resource; otherwise the skin is refused
// and nothing of it is applied. A relative path is taken from the current folder, as Qt does.
void TestSkin::skinPicturesMustBeOrdinaryPictureFiles_data()
{
    QTest::addColumn<QString>("sheet");  // DIR stands for the test's folder
    QTest::addColumn<bool>("loaded");
    QTest::newRow("a picture") << "QLabel { image: url(DIR/good.png); }" << true;
    QTest::newRow("a quoted picture") << "QLabel { border-image: url( \"DIR/good.png\"); }" << true;
    QTest::newRow("a relative picture") << "QLabel { image: url(good.png); }" << true;
    QTest::newRow("a resource") << "QLabel { image: url(:/none.png); } QPushButton { image: url(qrc:/a.png); }" << true;
    QTest::newRow("missing, in a comment and a string")
        << "/* url(DIR/none.png) */ QLabel { qproperty-text: 'url(DIR/none.png)'; }" << true;
    QTest::newRow("missing") << "QLabel { color: red; } QPushButton { image: url(DIR/none.png); }" << false;
    QTest::newRow("a relative path missing from the current folder") << "QLabel { image: url(none.png); }" << false;
    QTest::newRow("a picture too wide to show") << "QLabel { image: url(DIR/wide.bmp); }" << false;
    QTest::newRow("no picture") << "QLabel { image: url(DIR/text.png); }" << false;
    QTest::newRow("a url never closed") << "QLabel { image: url(DIR/good.png; }" << false;
}

void TestSkin::skinPicturesMustBeOrdinaryPictureFiles()
{
    QFETCH(QString, sheet);
    QFETCH(bool, loaded);
    QTemporaryDir dir;
    testfiles::writePicture(dir.filePath("good.png"), QSize(16, 16));
    testfiles::writeBytes(dir.filePath("text.png"), "not a picture");
    testfiles::writePicture(dir.filePath("wide.bmp"), QSize(9000, 1), "BMP");  // too wide to show
    testfiles::writeBytes(skinPath(dir.path()), sheet.replace("DIR", dir.path()).toUtf8());
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir.path()));
    SkinFramework skin;
    QString failure;
    try {
        skin.loadSkin(skinPath(dir.path()), QString());
    } catch (const Failure &f) {
        failure = f.description();
    }
    QDir::setCurrent(previous);
    QCOMPARE(failure, loaded ? QString() : QString::fromLatin1(failure::kInvalidSkinFile));
    QCOMPARE(skin.styleSheet().isEmpty(), !loaded);
}

QTEST_MAIN(TestSkin)
#include "tst_skin.moc"
