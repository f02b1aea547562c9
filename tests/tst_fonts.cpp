#include "app/Fonts.h"

#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QRawFont>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

// The fonts shipped beside the executable, and the loader that registers them at start-up.
class TestFonts : public QObject {
    Q_OBJECT
private slots:
    void loaderRegistersBothFamilies();
    void arialNamesResolveToTheShippedFaces_data();
    void arialNamesResolveToTheShippedFaces();
    void shippedFacesHaveArialMetrics_data();
    void shippedFacesHaveArialMetrics();
    void folderWithoutFontsLoadsNothing();  // nor does one whose files are no fonts
    void onlyOrdinaryFontFilesAreLoaded();
};

static const QString assetsDir = QStringLiteral(MAPVALE_ASSETS_DIR);

void TestFonts::loaderRegistersBothFamilies()
{
    const QStringList families = loadBundledFonts(assetsDir);
    QVERIFY2(families.contains("Liberation Sans"), qPrintable(families.join(", ")));
    QVERIFY2(families.contains("Liberation Sans Narrow"), qPrintable(families.join(", ")));
    // the game's labels and buttons are bold: the bold faces must be there too
    QVERIFY(QFontDatabase::styles("Liberation Sans").contains("Bold"));
    QVERIFY(QFontDatabase::styles("Liberation Sans Narrow").contains("Bold"));
}

// The program asks for Arial and Arial Narrow; without them it must get their metric twins,
// from its own folder or, as the installed package has none there, from the system's
// fonts-liberation.
void TestFonts::arialNamesResolveToTheShippedFaces_data()
{
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QString>("twin");
    QTest::addColumn<bool>("bundled");
    QTest::newRow("Arial") << "Arial" << "Liberation Sans" << true;
    QTest::newRow("Arial Narrow") << "Arial Narrow" << "Liberation Sans Narrow" << true;
    QTest::newRow("Arial, system fonts") << "Arial" << "Liberation Sans" << false;
    QTest::newRow("Arial Narrow, system fonts") << "Arial Narrow" << "Liberation Sans Narrow" << false;
}

void TestFonts::arialNamesResolveToTheShippedFaces()
{
    QFETCH(QString, asked);
    QFETCH(QString, twin);
    QFETCH(bool, bundled);
    QFontDatabase::removeAllApplicationFonts();
    QTemporaryDir withoutFonts;
    QVERIFY(withoutFonts.isValid());
    QCOMPARE(loadBundledFonts(bundled ? assetsDir : withoutFonts.path()).isEmpty(), !bundled);
    if (QFontDatabase::families().contains(asked))
        QSKIP("the real font is installed here, so no stand-in is needed");
    QCOMPARE(QFontInfo(QFont(asked, 9, QFont::Bold)).family(), twin);
}

// Advance widths in units of a 2048-unit em: Arial's widths, and Arial Narrow's, which are
// Arial's scaled to 82 %. Names laid out for Arial fit their places only with these widths.
void TestFonts::shippedFacesHaveArialMetrics_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QChar>("glyph");
    QTest::addColumn<int>("arialAdvance");
    QTest::addColumn<double>("scale");
    const struct { const char *file; double scale; bool bold; } faces[] = {
        {"LiberationSans-Regular.ttf", 1.0, false}, {"LiberationSans-Bold.ttf", 1.0, true},
        {"LiberationSansNarrow-Regular.ttf", 0.82, false}, {"LiberationSansNarrow-Bold.ttf", 0.82, true},
    };
    for (const auto &face : faces) {
        // Arial's widths of a capital A, a small a, a W and the space
        const int capitalA = face.bold ? 1479 : 1366;
        for (const auto &[glyph, advance] : {std::pair{QChar('A'), capitalA}, {QChar('a'), 1139},
                                               {QChar('W'), 1933}, {QChar(' '), 569}}) {
            QTest::addRow("%s %c", face.file, glyph.toLatin1())
                << QString::fromLatin1(face.file) << glyph << advance << face.scale;
        }
    }
}

void TestFonts::shippedFacesHaveArialMetrics()
{
    QFETCH(QString, file);
    QFETCH(QChar, glyph);
    QFETCH(int, arialAdvance);
    QFETCH(double, scale);
    const QRawFont font(assetsDir + "/fonts/" + file, 2048);
    QVERIFY2(font.isValid(), qPrintable(file));
    const QList<quint32> indexes = font.glyphIndexesForString(QString(glyph));
    QCOMPARE(indexes.size(), 1);
    const QList<QPointF> advances = font.advancesForGlyphIndexes(indexes);
    QVERIFY(qAbs(advances.first().x() - arialAdvance * scale) <= 1.0);
}

void TestFonts::folderWithoutFontsLoadsNothing()
{
    QTemporaryDir empty;
    QVERIFY(empty.isValid());
    QDir(empty.path()).mkdir("fonts");
    QVERIFY(loadBundledFonts(empty.path()).isEmpty());
    // a file that only looks like a font is skipped
    QFile broken(empty.path() + "/fonts/Broken.ttf");
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("not a font");
    broken.close();
    QVERIFY(loadBundledFonts(empty.path()).isEmpty());
    QVERIFY(loadBundledFonts(empty.path() + "/missing").isEmpty());
}

// What the reader refuses in a font's place (here a link to a FIFO, which the folder listing
// does not leave out) is skipped without waiting on it, the font engine never opening it
// itself; a real face beside it still loads.
void TestFonts::onlyOrdinaryFontFilesAreLoaded()
{
    QFontDatabase::removeAllApplicationFonts();
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath("fonts"));
    const QString fonts = dir.path() + "/fonts/";
    QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath("fifo")).constData(), 0600), 0);
    QVERIFY(QFile::link(dir.filePath("fifo"), fonts + "AAB.ttf"));
    QVERIFY(QFile::copy(assetsDir + "/fonts/LiberationSansNarrow-Bold.ttf", fonts + "ZZZ.ttf"));
    QCOMPARE(loadBundledFonts(dir.path()), QStringList({"Liberation Sans Narrow"}));
}

QTEST_MAIN(TestFonts)
#include "tst_fonts.moc"
