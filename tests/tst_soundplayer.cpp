#include "ui/SoundPlayer.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

namespace {

// A short tone as a PCM wave file: 16-bit mono at 8000 samples a second.
QByteArray waveFile(int samples)
{
    QByteArray data;
    for (int i = 0; i < samples; ++i) {
        const qint16 v = qint16(8000 * ((i / 8) % 2 ? 1 : -1));
        char raw[2];
        qToLittleEndian(v, raw);
        data.append(raw, 2);
    }
    QByteArray b("RIFF");
    auto put32 = [&b](quint32 v) { char r[4]; qToLittleEndian(v, r); b.append(r, 4); };
    auto put16 = [&b](quint16 v) { char r[2]; qToLittleEndian(v, r); b.append(r, 2); };
    put32(quint32(36 + data.size()));
    b += "WAVEfmt ";
    put32(16);
    put16(1);
    put16(1);
    put32(8000);
    put32(16000);
    put16(2);
    put16(16);
    b += "data";
    put32(quint32(data.size()));
    return b + data;
}

}  // namespace

class TestSoundPlayer : public QObject {
    Q_OBJECT

private slots:
    void prepare_makesOnePlayerAtTheGameVolume();
    void play_setsExactlyTheGivenFileAndReplacesTheLast();
    void play_ofAMissingFileIsSilentAndLeavesThePlayerUsable();
    void play_runsToTheEndOnceWithoutAnySoundDevice();
};

void TestSoundPlayer::prepare_makesOnePlayerAtTheGameVolume()
{
    MediaSoundPlayer sound;
    QVERIFY(!sound.isPrepared());  // nothing is set up before it is needed
    sound.prepare();
    QVERIFY(sound.isPrepared());
    QMediaPlayer *player = sound.player();
    sound.prepare();
    QCOMPARE(sound.player(), player);
    QVERIFY(qFuzzyCompare(player->audioOutput()->volume(), 0.37f));
    QVERIFY(!player->audioOutput()->isMuted());
    QCOMPARE(player->loops(), 1);
}

void TestSoundPlayer::play_setsExactlyTheGivenFileAndReplacesTheLast()
{
    MediaSoundPlayer sound;
    const QString first = QStringLiteral("/nowhere/app/sounds/correct.wma");
    const QString second = QStringLiteral("/nowhere/app/sounds/complete.wma");
    sound.play(first);  // made on first use when not prepared
    QCOMPARE(sound.player()->source(), QUrl::fromLocalFile(first));
    sound.play(second);
    QCOMPARE(sound.player()->source(), QUrl::fromLocalFile(second));
}

void TestSoundPlayer::play_ofAMissingFileIsSilentAndLeavesThePlayerUsable()
{
    QTemporaryDir dir;
    MediaSoundPlayer sound;
    sound.play(dir.filePath(QStringLiteral("sounds/wrong.wma")));
    QTRY_VERIFY(sound.player()->error() != QMediaPlayer::NoError
                || sound.player()->mediaStatus() == QMediaPlayer::InvalidMedia);
    QVERIFY(QApplication::topLevelWidgets().isEmpty());  // no message of its own

    const QString wave = dir.filePath(QStringLiteral("tone.wav"));
    QFile file(wave);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(waveFile(800));
    file.close();
    sound.play(wave);
    QTRY_COMPARE(sound.player()->mediaStatus(), QMediaPlayer::EndOfMedia);
}

// The tests run with no sound server: the player plays into nothing and still ends.
void TestSoundPlayer::play_runsToTheEndOnceWithoutAnySoundDevice()
{
    QTemporaryDir dir;
    const QString wave = dir.filePath(QStringLiteral("tone.wav"));
    QFile file(wave);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(waveFile(1600));
    file.close();

    MediaSoundPlayer sound;
    sound.prepare();
    QSignalSpy status(sound.player(), &QMediaPlayer::mediaStatusChanged);
    sound.play(wave);
    QTRY_COMPARE(sound.player()->mediaStatus(), QMediaPlayer::EndOfMedia);
    QCOMPARE(sound.player()->playbackState(), QMediaPlayer::StoppedState);
    QCOMPARE(status.count(QList<QVariant>{QVariant::fromValue(QMediaPlayer::EndOfMedia)}), 1);
}

QTEST_MAIN(TestSoundPlayer)
#include "tst_soundplayer.moc"
