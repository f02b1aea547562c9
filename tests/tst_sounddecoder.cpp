#include <QProcess>
#include <QtEndian>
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
static QByteArray wavFile(int frames)
{
    QByteArray samples;
    for (int i = 0; i < frames; ++i) {
        for (const qint16 sample : {qint16(i), qint16(-i)}) {
            char bytes[2];
            qToLittleEndian(sample, bytes);
            samples.append(bytes, 2);
        }
    }
    QByteArray header(44, '\0');
    const auto put32 = [&](int at, quint32 value) { qToLittleEndian(value, header.data() + at); };
    const auto put16 = [&](int at, quint16 value) { qToLittleEndian(value, header.data() + at); };
    header.replace(0, 4, "RIFF").replace(8, 8, "WAVEfmt ").replace(36, 4, "data");
    put32(4, quint32(36 + samples.size()));
    put32(16, 16);      // the size of the format block
    put16(20, 1);       // integer samples
    put16(22, 2);       // channels
    put32(24, 44100);   // frames a second
    put32(28, 44100 * 4);
    put16(32, 4);       // bytes a frame
    put16(34, 16);      // bits a sample
    put32(40, quint32(samples.size()));
    return header + samples;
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
