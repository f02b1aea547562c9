#include <QDataStream>
#include <QProcess>
#include <QtTest>

// The sound decoder program, run as the sound player runs it: a file's bytes on its standard
// input, its samples on its standard output, on whichever media back end the system's Qt has.
class TestSoundDecoder : public QObject {
    Q_OBJECT
private slots:
    void decodesOrEndsWithAnError_data();
    void decodesOrEndsWithAnError();
};

// A WAV file of 16-bit stereo samples at 44,100 a second, the format the decoder writes, so
// that its samples come out as they went in: frame i holds i and -i.
static QByteArray wavFile(quint32 frames)
{
    QByteArray wav;
    QDataStream out(&wav, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + frames * 4);
    out.writeRawData("WAVEfmt ", 8);
    // integer samples, 2 channels, 44,100 frames a second, 4 bytes a frame, 16 bits a sample
    out << quint32(16) << quint16(1) << quint16(2) << quint32(44100) << quint32(44100 * 4)
        << quint16(4) << quint16(16);
    out.writeRawData("data", 4);
    out << quint32(frames * 4);
    for (quint32 i = 0; i < frames; ++i)
        out << qint16(i) << qint16(-qint16(i));
    return wav;
}

// A sound comes out whole, with status 0; bytes that are no sound end the decoder with status
// 1 and nothing written, on its own and not at the end of the hang guard below.
void TestSoundDecoder::decodesOrEndsWithAnError_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("samples");
    const QByteArray wav = wavFile(22050);
    QTest::newRow("half a second of WAV") << wav << 0 << wav.mid(44);
    QTest::newRow("3,000 bytes of junk") << QByteArray("not a sound ").repeated(250) << 1 << QByteArray();
    QTest::newRow("nothing") << QByteArray() << 1 << QByteArray();
}

void TestSoundDecoder::decodesOrEndsWithAnError()
{
    QFETCH(QByteArray, input);
    QFETCH(int, status);
    QFETCH(QByteArray, samples);
    QProcess decoder;
    decoder.start(QStringLiteral(MAPVALE_SOUND_DECODER), {});
    QVERIFY(decoder.waitForStarted());
    decoder.write(input);
    decoder.closeWriteChannel();
    QVERIFY2(decoder.waitForFinished(20000), "the decoder never ended");
    QCOMPARE(decoder.exitStatus(), QProcess::NormalExit);
    QCOMPARE(decoder.exitCode(), status);
    const QByteArray written = decoder.readAllStandardOutput();
    QCOMPARE(written.size(), samples.size());
    QVERIFY(written == samples);
}

QTEST_GUILESS_MAIN(TestSoundDecoder)
#include "tst_sounddecoder.moc"
